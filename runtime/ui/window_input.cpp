// User input on a window: presses, typing, choices, keys and the mouse become events;
// bound variables are shown and stored through their pictures.
#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

#include "runtime/text/fixed_text.h"
#include "runtime/text/number_text.h"
#include "runtime/text/picture.h"
#include "runtime/ui/backend.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/popup_menu.h"
#include "runtime/ui/scheduler.h"
#include "runtime/ui/window.h"

namespace rt {
namespace {

// An empty picture shows the value's own text; any other picture formats the value through it.
// `showValue` displays through this, and `showsItsOwnText` compares against it.
std::string shownText(const Value& value, const std::string& picture) {
    return picture.empty() ? value.asText() : format(value, picture);
}

// A number grouped in thousands, with the range's places: "99,999.99".
std::string rangeNumber(const Decimal& value, int places) {
    // The value is formatted with `places` decimals, and the padding spaces in front are dropped.
    // When the result is all spaces, `find_first_not_of` gives npos, and the `min` with `size()`
    // turns that into an empty string instead of an out-of-range `substr`.
    const std::string text = format(Value(value), "@n-40." + std::to_string(places));
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

// What a number entry takes, for the message that refuses a typed value: the numbers both
// its picture shows and its variable holds.
std::string numberRefusal(const std::string& picture, const Binding* binding) {
    // A picture with no number range gives an empty message; callers treat an empty message as "no
    // refusal to report".
    std::optional<NumberRange> range = numberPictureRange(picture);
    if (!range) return {};
    // The range is narrowed to what both the picture and the variable take. Example: the picture
    // allows 0 to 99999.99 with 2 places, and the variable holds up to 9999.9 with 1 place. The
    // message then uses 9999.9 as the top, with 1 place, and the singular "decimal place".
    if (binding)
        if (const std::optional<NumberRange> held = binding->numberRange()) {
            range->lowest = std::max(range->lowest, held->lowest);
            range->highest = std::min(range->highest, held->highest);
            range->places = std::min(range->places, held->places);
        }
    const std::string from = rangeNumber(range->lowest, range->places);
    const std::string to = rangeNumber(range->highest, range->places);
    // With no places the message asks for a whole number and says nothing about decimals.
    if (range->places == 0) return "Type a whole number from " + from + " to " + to + ".";
    return "Type a number from " + from + " to " + to + ", with at most " +
           std::to_string(range->places) +
           (range->places == 1 ? " decimal place." : " decimal places.");
}

// Empty or all-space text gives an empty string. Otherwise the text from its first non-space
// character is passed through `clip`. This quotes the user's text in messages and compares shown
// texts.
std::string trimmedText(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : std::string(clip(text.substr(first)));
}

// What a pattern entry takes ("###-###-####"), from its picture ("@P###-###-####Pb").
std::string patternLayout(std::string_view picture) {
    // After an optional '@', the first character opens the pattern, and the last 'P' or 'p' closes
    // it; the layout lies between them. Example: "@P###-###-####Pb" becomes "P###-###-####Pb"; the
    // last 'P' is at index 13, so `substr(1, 12)` gives "###-###-####". With no closing 'P', or
    // only the opening one, the layout is empty.
    if (!picture.empty() && picture.front() == '@') picture.remove_prefix(1);
    const std::size_t last = picture.find_last_of("Pp");
    return last == 0 || last == std::string_view::npos ? std::string()
                                                       : std::string(picture.substr(1, last - 1));
}

// A pattern entry's refusal: what it shows and how many digits it holds.
std::string patternRefusal(const std::string& text, std::string_view picture) {
    const std::string layout = patternLayout(picture);
    // Each '#' in the layout is one digit place; the example layout counts 10.
    const auto digits = std::count(layout.begin(), layout.end(), '#');
    return trimmedText(text) + " does not fit " + layout + ": it holds at most " +
           std::to_string(digits) + " digits.";
}

// Why an entry refuses the text typed or shown in it; empty for entries other than number,
// date and pattern entries (they only beep). `held` is the value the entry's variable holds when
// the text shown is its own (the check of every entry on OK), so that the message can say which end
// of the range it passes.
std::string entryRefusal(const ControlStructure& s, const Binding* binding, const std::string& text,
                         const DeformatResult& read,
                         const std::optional<Decimal>& held = std::nullopt) {
    // Date pictures are checked first, then pattern pictures (except on spins). Spins and pictures
    // other than numbers get an empty message, so they are refused silently.
    const PictureKind kind = describePicture(s.picture).kind;
    if (kind == PictureKind::Date)
        return "There is no date " + trimmedText(text) +
               ": type the month, day and year of a day that exists, such as 12/31/2026.";
    if (kind == PictureKind::Pattern && s.kind != ControlKind::Spin)
        return patternRefusal(text, s.picture);
    if (kind != PictureKind::Number || s.kind == ControlKind::Spin) return {};
    // A comma in the wrong place gets its own message instead of the range.
    if (read.commaMisplaced)
        return "The comma in " + trimmedText(text) +
               " stands where no thousands separator can: commas only group the digits before "
               "the point in threes (1,234.50), and the decimal point is \".\".";
    std::string why = numberRefusal(s.picture, binding);
    const std::optional<NumberRange> range = numberPictureRange(s.picture);
    // `held` is passed only by `checkControl`, so only the accept-all check says which end was
    // crossed. It compares against the picture's own range, not the range narrowed by the
    // variable.
    if (held && range && !why.empty()) {
        if (*held < range->lowest)
            why = trimmedText(text) + " is less than " + rangeNumber(range->lowest, range->places) +
                  ". " + why;
        else if (*held > range->highest)
            why = trimmedText(text) + " is more than " +
                  rangeNumber(range->highest, range->places) + ". " + why;
    }
    return why;
}

// A pattern entry that still shows its text variable's own value as it is (a phone number
// copied with its country code, shown as typed) refuses nothing: nobody typed it, and taking
// it changes nothing.
bool showsItsOwnText(const ControlState& c, const std::string& text) {
    // All four must hold: a bound variable, a value that is not a number, a pattern picture, and
    // shown text that equals (trimmed) the variable's formatted value.
    return c.binding && !c.binding->get().isNumber() &&
           describePicture(c.structure.picture).kind == PictureKind::Pattern &&
           trimmedText(text) == trimmedText(shownText(c.binding->get(), c.structure.picture));
}

// Equality as `compareText` judges it. Item texts, radio texts and a check box's true value are
// all matched through this.
bool sameText(std::string_view a, std::string_view b) {
    return compareText(a, b) == 0;
}

// Maps a list's scroll keys to their scroll events through `event`. For any other key it answers
// false and leaves `event` untouched. Ctrl+PgUp and Ctrl+Home both go to the top; Ctrl+PgDn and
// Ctrl+End both go to the bottom.
bool isListScrollKey(int key, int& event) {
    switch (key) {
        case KEY::Up:
            event = EVENT::ScrollUp;
            return true;
        case KEY::Down:
            event = EVENT::ScrollDown;
            return true;
        case KEY::PgUp:
            event = EVENT::PageUp;
            return true;
        case KEY::PgDn:
            event = EVENT::PageDown;
            return true;
        case KEY::CtrlPgUp:
        case KEY::CtrlHome:
            event = EVENT::ScrollTop;
            return true;
        case KEY::CtrlPgDn:
        case KEY::CtrlEnd:
            event = EVENT::ScrollBottom;
            return true;
        default:
            return false;
    }
}

}  // namespace

// Copies the bound variable's value into the control's display state; an unbound control is left
// as it is.
void Window::showValue(ControlState& c) {
    if (!c.binding) return;
    Value v = c.binding->get();
    switch (c.structure.kind) {
        case ControlKind::Check:
            // With `checkedUnlessBlank`, any non-blank value checks the box. Otherwise only a
            // value matching `trueValue` checks it.
            c.checked = c.structure.checkedUnlessBlank
                            ? !clip(v.asText()).empty()
                            : sameText(v.asText(), c.structure.trueValue);
            break;
        case ControlKind::Option: {
            // The option's choice is the 1-based position, in `controls_` order, of the radio
            // among its own radios whose text (mnemonic removed) matches the value. It is 0 when
            // none matches. If two radios match, the later one wins.
            c.choice = 0;
            int index = 0;
            for (const auto& r : controls_)
                if (r.structure.kind == ControlKind::Radio &&
                    r.structure.parent == c.structure.number) {
                    ++index;
                    if (sameText(withoutMnemonic(r.structure.text), v.asText())) c.choice = index;
                }
            break;
        }
        case ControlKind::Combo:
        case ControlKind::DropList: {
            c.shown = shownText(v, c.structure.picture);
            // `choice` is the 1-based index of the item matching the value, and 0 when the value
            // is not among the items; the text is shown either way.
            c.choice = 0;
            for (std::size_t i = 0; i < c.items.size(); ++i)
                if (sameText(c.items[i], v.asText())) c.choice = static_cast<int>(i) + 1;
            break;
        }
        case ControlKind::Progress:
            // A progress bar keeps only the whole-number part of the value.
            c.progress = static_cast<int>(v.asNumber().toInteger());
            break;
        case ControlKind::List:
        // Lists draw from their row source and images from their picture, so the binding's value
        // is not shown here.
        case ControlKind::Image:
            break;
        default:
            c.shown = shownText(v, c.structure.picture);
            break;
    }
}

namespace {

// Controls that take the focus when clicked, before the click's own effect. Lists set the focus in
// their own branch of `applyInput`. Regions, menu items and tabs leave the focus where it is.
bool takesFocusOnClick(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button:
        case ControlKind::Entry:
        case ControlKind::Text:
        case ControlKind::Spin:
        case ControlKind::Combo:
        case ControlKind::DropList:
        case ControlKind::Check:
        case ControlKind::Radio:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Turns one piece of user input into state changes and queued events. Input aimed at a control
// that is missing, hidden or disabled is dropped.
void Window::applyInput(const Input& in) {
    ControlState* c = find(in.control);
    auto usable = [&] {
        return c && isVisible(c->structure.number) && isEnabled(c->structure.number);
    };
    switch (in.kind) {
        case Input::Kind::Press:
            // A press always acts as a left click, whatever key the input carries.
            if (usable()) press(*c, KEY::LeftClick);
            break;
        case Input::Kind::Type:
            if (usable() && !c->structure.readOnly) typeInto(*c, in.text, in.stay);
            break;
        case Input::Kind::Choose:
            if (usable()) choose(*c, in.number);
            break;
        case Input::Kind::Key:
            // Keys go to the focused control, not to `in.control`.
            applyKey(in.key, in.character);
            break;
        case Input::Kind::Click:
            // A click with no control can only raise one of the window's alert keys.
            if (in.control == 0) {
                if (isAlertKey(0, in.key)) queue({EVENT::AlertKey, 0, in.key, 0, 0});
            } else if (usable()) {
                if (c->structure.kind == ControlKind::Region) {
                    // The position is stored before any event is queued, so the region's
                    // MouseDown, MouseUp and Accepted (or an AlertKey) all see this click's
                    // position.
                    mouseX_ = in.x;
                    mouseY_ = in.y;
                }
                if (c->structure.kind == ControlKind::List) {
                    int rows = c->rows ? c->rows->rowCount() : 0;
                    // A click outside rows 1..rowCount keeps the old selection, but the list still
                    // takes the focus and the event is still queued.
                    if (in.number >= 1 && in.number <= rows) c->selectedRow = in.number;
                    setFocus(c->structure.number);
                    // An alert key takes precedence over the double click's Accepted. A plain
                    // click on a list raises NewSelection and, unlike other clicked controls here,
                    // queues no Selected event.
                    if (in.key == KEY::LeftDoubleClick || isAlertKey(c->structure.number, in.key)) {
                        if (isAlertKey(c->structure.number, in.key))
                            queue({EVENT::AlertKey, c->structure.number, in.key, 0, 0});
                        else
                            queue({EVENT::Accepted, c->structure.number, in.key, 0, 0});
                    } else {
                        queue({EVENT::NewSelection, c->structure.number, in.key, 0, 0});
                    }
                } else if (isAlertKey(c->structure.number, in.key)) {
                    queue({EVENT::AlertKey, c->structure.number, in.key, 0, 0});
                } else if (isAlertKey(0, in.key)) {
                    queue({EVENT::AlertKey, 0, in.key, 0, 0});
                } else {
                    // A clicked control takes the focus first, as on the desktop: Selected,
                    // then what the click does (a button's Accepted). A pressed button, by
                    // its key or the driver's press step, leaves the focus where it is.
                    if (takesFocusOnClick(c->structure.kind) && focus_ != c->structure.number) {
                        setFocus(c->structure.number);
                        queue({EVENT::Selected, focus_, 0, 0, 0});
                    }
                    press(*c, in.key);
                }
            }
            break;
        case Input::Kind::Thumb:
            if (usable() && c->structure.kind == ControlKind::List) {
                // The thumb position is held to 0..100 whatever the backend sends.
                c->thumb = std::clamp(in.number, 0, 100);
                queue({EVENT::ScrollDrag, c->structure.number, 0, 0, 0});
            }
            break;
        case Input::Kind::Wheel:
            // A zero `number` counts as downward, since only a positive number scrolls up.
            if (usable() && c->structure.kind == ControlKind::List)
                queue({in.number > 0 ? EVENT::ScrollUp : EVENT::ScrollDown, c->structure.number, 0,
                       0, 0});
            break;
        case Input::Kind::Focus:
            // The user's Tab left a field whose acceptance the program answered by selecting
            // a control: the focus stays there, and the screen is told so again.
            if (in.at != std::chrono::steady_clock::time_point{} && in.at < selectedAt_) {
                std::lock_guard lock(Scheduler::instance().mutex());
                if (open_) Scheduler::instance().backend().focusChanged(*this, focus_);
                break;
            }
            if (usable() && focus_ != c->structure.number) {
                setFocus(c->structure.number);
                queue({EVENT::Selected, focus_, 0, 0, 0});
            }
            break;
        case Input::Kind::Close:
            queue({EVENT::CloseWindow, 0, 0, 0, 0});
            break;
        case Input::Kind::Timer:
            queue({EVENT::Timer, 0, 0, 0, 0});
            break;
        case Input::Kind::Resize:
            // The new size never goes below the structure's minimum width and height.
            structure_.at.width = std::max(in.number, structure_.minWidth);
            structure_.at.height = std::max(in.number2, structure_.minHeight);
            changed(0);
            queue({EVENT::Sized, 0, 0, 0, 0});
            break;
        case Input::Kind::Move:
            structure_.at.x = in.number;
            structure_.at.y = in.number2;
            // After a move, the stored x and y hold instead of centring. A move changes the model
            // but queues no event.
            structure_.centered = false;
            changed(0);
            break;
    }
}

// Performs what pressing a control does: each kind updates its state and binding and queues its
// events. Kinds not listed do nothing.
void Window::press(ControlState& c, int key) {
    int number = c.structure.number;
    switch (c.structure.kind) {
        case ControlKind::Button:
            queue({EVENT::Accepted, number, key, 0, 0});
            break;
        case ControlKind::Region:
            // A click on a region: the mouse goes down and up, then the region is accepted.
            queue({EVENT::MouseDown, number, key, 0, 0});
            queue({EVENT::MouseUp, number, key, 0, 0});
            queue({EVENT::Accepted, number, key, 0, 0});
            break;
        case ControlKind::Item:
            // Separators ignore presses. Check items flip their mark before Accepted is queued.
            if (c.structure.separator) return;
            if (c.structure.checkItem) {
                c.checked = !c.checked;
                changed(number);
            }
            queue({EVENT::Accepted, number, key, 0, 0});
            break;
        case ControlKind::Check:
            c.checked = !c.checked;
            // The variable receives `trueValue` or `falseValue`, whichever matches the new state.
            if (c.binding)
                c.binding->set(Value(c.checked ? c.structure.trueValue : c.structure.falseValue));
            changed(number);
            setFocus(number);
            queue({EVENT::Accepted, number, key, 0, 0});
            break;
        case ControlKind::Radio:
            // The choice is the clicked radio's 1-based position among the option's radios. The
            // variable gets the radio's text without its mnemonic. Accepted is raised on the
            // option, while the focus goes to the radio. A radio with no option parent does
            // nothing.
            if (ControlState* option = find(c.structure.parent)) {
                int index = 0;
                for (const auto& r : controls_)
                    if (r.structure.kind == ControlKind::Radio &&
                        r.structure.parent == option->structure.number) {
                        ++index;
                        if (r.structure.number == number) option->choice = index;
                    }
                if (option->binding) option->binding->set(Value(withoutMnemonic(c.structure.text)));
                changed(option->structure.number);
                setFocus(number);
                queue({EVENT::Accepted, option->structure.number, key, 0, 0});
            }
            break;
        case ControlKind::Tab:
            if (ControlState* sheet = find(c.structure.parent)) {
                int index = 0, chosen = 0;
                for (const auto& t : controls_)
                    if (t.structure.kind == ControlKind::Tab &&
                        t.structure.parent == sheet->structure.number) {
                        ++index;
                        if (t.structure.number == number) chosen = index;
                    }
                // Pressing the tab already in front does nothing. Otherwise TabChanging is queued
                // before the sheet's choice changes, and NewSelection after it, both on the sheet.
                if (chosen == sheet->choice) return;
                queue({EVENT::TabChanging, sheet->structure.number, key, 0, 0});
                sheet->choice = chosen;
                changed(sheet->structure.number);
                queue({EVENT::NewSelection, sheet->structure.number, key, 0, 0});
            }
            break;
        default:
            break;
    }
}

std::string Window::takeRefusal(int control) {
    // Only the control the refusal was recorded for can take it; asking for another control leaves
    // it waiting.
    if (control != refusalControl_) return {};
    refusalControl_ = 0;
    return std::exchange(refusal_, {});
}

// Validates one control's current shown text without storing it. It answers false on failure, and
// `detail` says which end of a spin's range was crossed.
bool Window::checkControl(ControlState& c, int& detail) {
    detail = 0;
    // Check boxes always pass. An option fails only when it is required and no radio is chosen.
    if (c.structure.kind == ControlKind::Check || c.structure.kind == ControlKind::Option) {
        return !(c.structure.required && c.structure.kind == ControlKind::Option && c.choice == 0);
    }
    std::string text = c.shown;
    Value value(text);
    // A pattern entry still showing its variable's own text is not read back through the picture.
    // Any other picture must deformat, or the refusal is recorded along with the variable's
    // current numeric value.
    if (!c.structure.picture.empty() && !showsItsOwnText(c, text)) {
        DeformatResult r = deformat(text, c.structure.picture);
        if (!r.ok) {
            std::optional<Decimal> held;
            if (c.binding && c.binding->get().isNumber()) held = c.binding->get().number();
            refusal_ = entryRefusal(c.structure, c.binding.get(), text, r, held);
            if (!refusal_.empty()) refusalControl_ = c.structure.number;
            return false;
        }
        value = r.value;
    }
    // Equal `rangeLow` and `rangeHigh` mean the spin has no range. Otherwise a value below the
    // range gives detail -1, and one above gives +1.
    if (c.structure.kind == ControlKind::Spin && c.structure.rangeLow != c.structure.rangeHigh) {
        Decimal n = value.asNumber();
        if (n < Decimal(static_cast<long long>(c.structure.rangeLow))) {
            detail = -1;
            return false;
        }
        if (n > Decimal(static_cast<long long>(c.structure.rangeHigh))) {
            detail = 1;
            return false;
        }
    }
    // A required drop list with items fails when nothing is chosen.
    if (c.structure.kind == ControlKind::DropList && !c.items.empty() && c.choice == 0 &&
        c.structure.required)
        return false;
    // A required control fails when it shows no text at all (a zero shown as "0.00" is
    // text; a picture that blanks zero shows none).
    if (c.structure.required && clip(text).empty()) return false;
    return true;
}

// Takes text the user typed and accepted. It validates the text, stores it into the bound
// variable, and queues Accepted or Rejected.
void Window::typeInto(ControlState& c, const std::string& typed, bool stay) {
    int number = c.structure.number;
    std::string text = c.structure.upper ? upper(typed) : typed;
    // With `stay` unset, the control takes the focus, even for kinds that do not take typing and
    // return just below.
    if (!stay) setFocus(number);
    switch (c.structure.kind) {
        case ControlKind::Entry:
        case ControlKind::Text:
        case ControlKind::Spin:
        case ControlKind::Combo:
            break;
        default:
            return;
    }
    // The typed text stays shown even when it is refused, so the user sees what was rejected.
    c.shown = text;
    int detail = 0;
    Value value(text);
    bool ok = true;
    // A number entry refuses what its picture cannot show and places it does not keep, and
    // says what it takes.
    const bool numberEntry = c.structure.kind != ControlKind::Spin &&
                             describePicture(c.structure.picture).kind == PictureKind::Number;
    // A pattern entry showing its variable's own text keeps the variable's value as it is, instead
    // of deformatting it.
    if (showsItsOwnText(c, text)) {
        value = c.binding->get();
    } else if (!c.structure.picture.empty()) {
        DeformatResult r = deformat(text, c.structure.picture);
        // A number entry also refuses text with more decimals than its picture keeps, rather than
        // silently losing places.
        ok = r.ok && !(numberEntry && r.placesDropped);
        value = r.value;
        if (!ok) {
            refusal_ = entryRefusal(c.structure, c.binding.get(), text, r);
            if (!refusal_.empty()) refusalControl_ = number;
        }
    } else if (c.structure.kind == ControlKind::Spin) {
        value = Value(textToNumber(text));
    }
    if (ok && c.structure.kind == ControlKind::Spin) {
        // Out of range: rejected, telling the procedure which way.
        ControlStructure& s = c.structure;
        if (s.rangeLow != s.rangeHigh) {
            Decimal n = value.asNumber();
            if (n < Decimal(static_cast<long long>(s.rangeLow))) detail = -1;
            if (n > Decimal(static_cast<long long>(s.rangeHigh))) detail = 1;
            ok = detail == 0;
        }
    }
    // A value its variable cannot hold (a number too large for its field) is refused too.
    if (ok && c.binding) {
        // The variable itself may refuse the value. For a number entry, the message then states
        // the range narrowed by the variable, with no "less than" or "more than" prefix.
        ok = c.binding->set(value);
        if (!ok && numberEntry) {
            refusalControl_ = number;
            refusal_ = numberRefusal(c.structure.picture, c.binding.get());
        }
    }
    if (!ok) {
        // The focus leaves as the user tabs away; the Rejected event brings it back.
        moveFocus(1, 0, false);
        changed(number);
        queue({EVENT::Rejected, number, 0, 0, detail});
        return;
    }
    if (c.binding) {
        // A bound control shows the stored value reformatted from the variable. An unbound one
        // with a picture shows the deformatted value reformatted, so typed text takes its
        // canonical form.
        showValue(c);
    } else if (!c.structure.picture.empty()) {
        c.shown = format(value, c.structure.picture);
    }
    if (c.structure.kind == ControlKind::Combo) {
        // A combo's choice follows the typed text (uppercased when the combo uppercases), and is 0
        // when it matches no item.
        c.choice = 0;
        for (std::size_t i = 0; i < c.items.size(); ++i)
            if (sameText(c.items[i], text)) c.choice = static_cast<int>(i) + 1;
    }
    changed(number);
    // Accepted is queued before the Selected of the next control, so the procedure handles this
    // control first.
    queue({EVENT::Accepted, number, 0, 0, 0});
    if (!stay) moveFocus(1, 0, true);
}

void Window::choose(ControlState& c, int row) {
    int number = c.structure.number;
    // The control takes the focus even when the row turns out to be out of range.
    setFocus(number);
    if (c.structure.kind == ControlKind::List) {
        int rows = c.rows ? c.rows->rowCount() : 0;
        if (row < 1 || row > rows) return;
        c.selectedRow = row;
        changed(number);
        // Choosing a list row raises only NewSelection, not Accepted.
        queue({EVENT::NewSelection, number, KEY::LeftClick, 0, 0});
        return;
    }
    if (c.structure.kind != ControlKind::Combo && c.structure.kind != ControlKind::DropList) return;
    if (row < 1 || row > static_cast<int>(c.items.size())) return;
    c.choice = row;
    const std::string& item = c.items[row - 1];
    if (c.binding) {
        // `showValue` recomputes `choice` by matching the text, which would land on an earlier
        // duplicate item or on 0. The chosen row is therefore set again afterwards.
        c.binding->set(Value(item));
        showValue(c);
        c.choice = row;
    } else {
        c.shown = item;
    }
    changed(number);
    // NewSelection comes before Accepted.
    queue({EVENT::NewSelection, number, 0, 0, 0});
    queue({EVENT::Accepted, number, 0, 0, 0});
}

// Kinds that Tab, Shift+Tab and Enter can move the focus to. Lists and sheets are included here,
// though a click does not give them the focus through `takesFocusOnClick`.
bool Window::focusable(const ControlState& c) const {
    switch (c.structure.kind) {
        case ControlKind::Button:
        case ControlKind::Entry:
        case ControlKind::Text:
        case ControlKind::Check:
        case ControlKind::Radio:
        case ControlKind::Spin:
        case ControlKind::Combo:
        case ControlKind::DropList:
        case ControlKind::List:
        case ControlKind::Sheet:
            return true;
        default:
            return false;
    }
}

// The first visible, enabled default button in `controls_` order; 0 when there is none.
int Window::defaultButton() const {
    for (const auto& c : controls_)
        if (c.structure.kind == ControlKind::Button && c.structure.isDefault &&
            isVisible(c.structure.number) && isEnabled(c.structure.number))
            return c.structure.number;
    return 0;
}

// Steps through `controls_` from the focused control in `direction`, wrapping around. The first
// focusable, visible, enabled control takes the focus. If none qualifies, the focus is unchanged.
void Window::moveFocus(int direction, int key, bool announce) {
    if (controls_.empty()) return;
    int n = static_cast<int>(controls_.size());
    int start = 0;
    // When the focus matches no control (such as 0), the search starts from index 0, so that
    // control is tried last.
    for (int i = 0; i < n; ++i)
        if (controls_[i].structure.number == focus_) start = i;
    for (int step = 1; step <= n; ++step) {
        // The `+ n` corrects C++'s negative remainder. Example: with n = 5, start 0 and direction
        // -1, (0 - 1) % 5 is -1, and (-1 + 5) % 5 gives index 4.
        const ControlState& c = controls_[((start + direction * step) % n + n) % n];
        if (focusable(c) && isVisible(c.structure.number) && isEnabled(c.structure.number)) {
            setFocus(c.structure.number);
            if (announce) queue({EVENT::Selected, focus_, key, 0, 0});
            return;
        }
    }
}

// Routes a key to whatever it triggers, in a fixed order of precedence. The first match consumes
// the key.
void Window::applyKey(int key, char character) {
    key = substitutedKey(key);
    // Alert keys come first (the focused control's, then the window's), then the keys
    // that press buttons and menu items.
    ControlState* f = find(focus_);
    if (f && isAlertKey(f->structure.number, key)) {
        queue({EVENT::AlertKey, f->structure.number, key, character, 0});
        return;
    }
    if (isAlertKey(0, key)) {
        queue({EVENT::AlertKey, 0, key, character, 0});
        return;
    }
    // While the focused control takes the key as editing, the key presses no button or menu item.
    // Otherwise the first visible, enabled button or item with that key, in `controls_` order, is
    // pressed.
    const bool textKey = f && editsText(f->structure.kind, key);
    for (auto& c : controls_)
        if (!textKey && c.structure.key == key && isVisible(c.structure.number) &&
            isEnabled(c.structure.number) &&
            (c.structure.kind == ControlKind::Button || c.structure.kind == ControlKind::Item)) {
            press(c, key);
            return;
        }
    if (f && f->structure.kind == ControlKind::List) {
        int event = 0;
        if (isListScrollKey(key, event)) {
            queue({event, f->structure.number, key, 0, 0});
            return;
        }
        // With a character and that list flag set, typing into a list raises AlertKey on the list.
        if (character != 0 && (f->structure.listFlags & 0x800)) {
            queue({EVENT::AlertKey, f->structure.number, key, character, 0});
            return;
        }
    }
    switch (key) {
        case KEY::Enter:
            // In a text box, Enter is left alone to start a new line.
            if (f && f->structure.kind == ControlKind::Text) return;  // a new line in the text
            // A button with the focus answers Enter itself, so Enter on "Cancel" cancels.
            if (f && f->structure.kind == ControlKind::Button && focusable(*f)) {
                press(*f, key);
                return;
            }
            // Without a focused button, Enter presses the default button. Without one, it moves on
            // to the next control, announcing the move.
            if (int b = defaultButton()) {
                press(*find(b), key);
                return;
            }
            moveFocus(1, key, true);
            return;
        case KEY::Tab:
            moveFocus(1, key, true);
            return;
        case KEY::ShiftTab:
            moveFocus(-1, key, true);
            return;
        case KEY::Esc:
        // Esc and Alt+F4 both queue a close request carrying the key.
        case KEY::AltF4:
            queue({EVENT::CloseWindow, 0, key, 0, 0});
            return;
        case KEY::Space:
            // Space presses the focused button, check box or radio; other kinds ignore it.
            if (f && (f->structure.kind == ControlKind::Button ||
                      f->structure.kind == ControlKind::Check ||
                      f->structure.kind == ControlKind::Radio))
                press(*f, key);
            return;
        default:
            return;
    }
}

}  // namespace rt
