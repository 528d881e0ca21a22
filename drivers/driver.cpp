/*
 * Drives a headless program through scenario steps as a user would. Each window step settles first
 * (waits until every application thread waits again), refuses to act while a dialog shows, takes
 * the active window (the last entry of the scheduler's z-order), and resolves the named control.
 * It then checks that the control can take the input, posts an Input and settles again, so the
 * next step sees the program's reaction. Dialogs come from the headless backend's pending list,
 * and dialog steps first let timers fire until a dialog shows or the screen stops changing. finish
 * closes what is open under a wall-clock limit, and the destructor calls it again only if it has
 * not already given up.
 */
#include "drivers/driver.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <mutex>
#include <sstream>

#include "runtime/text/ascii_case.h"
#include "runtime/text/fixed_text.h"
#include "runtime/ui/codes.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/popup_menu.h"
#include "runtime/ui/scheduler.h"

namespace rt {
namespace {

// A program that does not wait within this hangs (unless a scenario sets its own limit). A
// step may run a whole print run of thousands of pages, under the sanitizers, on a loaded
// machine.
constexpr int kSettleMs = 60000;
// letTimePass gives up once quiet exceeds kTimerRounds (101 unchanged rounds) or total reaches
// kTimerLimit; kTimerRoundAwakeMicros is the awake part passed to waitIdle after each timer.
constexpr int kTimerRounds = 100;             // quiet rounds before a wait gives up
constexpr int kTimerLimit = 100000;           // rounds at most, even while things change
constexpr int kTimerRoundAwakeMicros = 3000;  // a timer's round waited for awake

// Like clipped, but leading blanks are dropped as well, so a right-aligned number such as "   12"
// compares equal to "12".
std::string trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    return std::string(clip(s));
}

std::string clipped(std::string_view s) {
    return std::string(clip(s));
}

// Only these kinds can be found by their caption in findControl; every other kind is found only by
// bound field name or use.
bool namedByText(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button:
        case ControlKind::Item:
        case ControlKind::Tab:
        case ControlKind::Check:
        case ControlKind::Radio:
            return true;
        default:
            return false;
    }
}

struct ButtonName {
    int code;
    const char* name;
};
// The order of this table fixes the order in buttonList and which button answer() matches first;
// codes are bits tested against a dialog's button mask.
constexpr ButtonName kButtons[] = {{BUTTON::Ok, "OK"},         {BUTTON::Yes, "Yes"},
                                   {BUTTON::No, "No"},         {BUTTON::Abort, "Abort"},
                                   {BUTTON::Retry, "Retry"},   {BUTTON::Ignore, "Ignore"},
                                   {BUTTON::Cancel, "Cancel"}, {BUTTON::Help, "Help"}};

// Buttons Yes|No give "Yes, No"; a mask with no known bit gives an empty list.
std::string buttonList(int buttons) {
    std::string out;
    for (const auto& b : kButtons)
        if (buttons & b.code) out += (out.empty() ? "" : ", ") + std::string(b.name);
    return out;
}

// The text used in error messages and dump; the return after the switch covers a kind value
// outside the listed enumerators.
std::string describeDialog(const Dialog& d) {
    switch (d.kind) {
        case DialogKind::Message:
            return "message box \"" + d.caption + "\": \"" + d.text + "\" [" +
                   buttonList(d.buttons) + "]";
        case DialogKind::Popup:
            return "popup menu \"" + d.menu + "\"";
        case DialogKind::File:
            return "file dialog \"" + d.title + "\"";
        case DialogKind::PrinterSetup:
            return "printer dialog \"" + d.title + "\"";
    }
    return "dialog";
}

// The value a step reads from a control. A Check gives "1" or "0", a bound Option gives its bound
// value's text and an unbound one its choice number. A List gives the selected row's columns, each
// trimmed and joined by " | " (columns " 12" and "Smith" give "12 | Smith"). An Image gives its
// icon name, or a marker when it only has bytes.
std::string controlValue(const Window& w, const ControlState& c) {
    switch (c.structure.kind) {
        case ControlKind::Entry:
        case ControlKind::Text:
        case ControlKind::Spin:
        case ControlKind::Combo:
        case ControlKind::DropList:
            return c.shown;
        case ControlKind::String:
            return c.binding ? c.shown : c.structure.text;
        case ControlKind::Check:
            return c.checked ? "1" : "0";
        case ControlKind::Option:
            return c.binding ? c.binding->get().asText() : std::to_string(c.choice);
        case ControlKind::List: {
            std::string out;
            for (const std::string& col : w.rowTexts(c.structure.number, c.selectedRow))
                out += (out.empty() ? "" : " | ") + trimmed(col);
            return out;
        }
        case ControlKind::Progress:
            return std::to_string(c.progress);
        case ControlKind::Image:
            return c.structure.icon.empty() ? (c.imageBytes.empty() ? "" : "(picture from memory)")
                                            : c.structure.icon;
        case ControlKind::Sheet:
            return std::to_string(c.choice);
        default:
            return c.structure.text;
    }
}

}  // namespace

// A quoted token is found by text (the token "OK" in quotes gives name OK), an all-digit token by
// number ("12" gives 12), anything else by field; a lone quote character is only one long, so it
// counts as a field name.
ControlName ControlName::parse(std::string_view token) {
    ControlName n;
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"') {
        n.by = By::Text;
        n.name = std::string(token.substr(1, token.size() - 2));
    } else if (!token.empty() && std::all_of(token.begin(), token.end(), [](char c) {
                   return std::isdigit(static_cast<unsigned char>(c));
               })) {
        n.by = By::Number;
        n.number = std::stoi(std::string(token));
    } else {
        n.by = By::Field;
        n.name = std::string(token);
    }
    return n;
}

// Field and TextOrField names fall to the default and are shown without quotes.
std::string ControlName::describe() const {
    switch (by) {
        case By::Number:
            return "control " + std::to_string(number);
        case By::Text:
            return "control \"" + name + "\"";
        default:
            return "control " + name;
    }
}

Driver::Driver() = default;

// finish runs here only if the program was started, has not ended, and an earlier finish did not
// give up.
Driver::~Driver() {
    try {
        if (started_ && !gaveUp_ && !ended()) finish();
    } catch (const DriverError&) {
        // A program that hangs cannot be ended from here; its threads stay blocked.
    }
}

// The settle makes start return only once the program waits for input; a program that does not
// wait within settleMs_ raises DriverError.
void Driver::start(std::function<void()> programMain) {
    Scheduler::instance().startProgram(backend_, std::move(programMain));
    started_ = true;
    settle();
}

bool Driver::ended() {
    return Scheduler::instance().programEnded();
}

// settleMs_ is 60000 unless setLimit changed it for the scenario.
void Driver::settle() {
    if (!Scheduler::instance().waitIdle(settleMs_))
        throw DriverError("the program did not come back to wait for input");
}

namespace {

// The button a close question gets when it comes back after its default was given: the
// default kept the window open (a save that fails, say), so the discarding answer is tried,
// then the others in turn.
int nextAnswer(const Dialog& d, int timesAsked) {
    // Buttons Yes|No|Cancel with default Yes: asked 0 times gives Yes, then the order built below
    // is No, Cancel, so asked 1 gives No, 2 gives Cancel and 3 gives No again; a box whose only
    // button is its default always gets the default.
    if (timesAsked == 0) return d.defaultButton;
    std::vector<int> order;
    for (int b : {BUTTON::No, BUTTON::Cancel, BUTTON::Ok, BUTTON::Ignore, BUTTON::Abort,
                  BUTTON::Yes, BUTTON::Retry})
        if ((d.buttons & b) && b != d.defaultButton) order.push_back(b);
    if (order.empty()) return d.defaultButton;
    return order[static_cast<std::size_t>(timesAsked - 1) % order.size()];
}

}  // namespace

// At most 200 rounds, each answering one dialog or posting one Close, and every round waits idle
// only for the time left before the deadline. Rounds spent running a timer are not counted, so
// those are bounded by the deadline alone.
bool Driver::finish() {
    if (!started_) return true;
    // A failed scenario must end promptly, so the closing rounds have a wall-clock limit.
    constexpr auto kFinishLimit = std::chrono::seconds(3);
    auto deadline = std::chrono::steady_clock::now() + kFinishLimit;
    // The key joins caption and text, so the same text under two captions is counted apart.
    std::map<std::string, int> asked;  // message text -> times answered
    std::uint64_t askedToClose = 0;    // the opening of the last window asked to close
    for (int round = 0; round < 200 && !ended(); ++round) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        // A program busy past the limit (a long pass) is given up rather than waited for.
        if (!Scheduler::instance().waitIdle(static_cast<int>(left.count()))) break;
        if (ended()) break;
        auto dialogs = backend_.pendingDialogs();
        if (!dialogs.empty()) {
            const Dialog& d = *dialogs.front();
            // Dialogs other than message boxes get 0, the same answer cancel() gives them.
            int answer = 0;
            if (d.kind == DialogKind::Message)
                answer = nextAnswer(d, asked[d.caption + "\n" + d.text]++);
            answerDialog(dialogs.front(), answer);
            continue;
        }
        if (Window* w = active()) {
            // A window that stays after a close request (a printing's progress, which only
            // Cancel stops) is let work on: its timer runs until it goes. Those rounds are
            // bounded by the wall-clock limit alone.
            if (w->openingId() == askedToClose && backend_.fireNextTimer()) {
                --round;
                continue;
            }
            // Each Close remembers the opening it went to, so a window that survives its own close
            // request is recognised in the next round.
            askedToClose = w->openingId();
            Input in;
            in.kind = Input::Kind::Close;
            Window::postInputIfOpen(w, in);
        } else {
            break;
        }
    }
    // Once the program has ended its threads are only joined; a program still running
    // after the rounds will not end, and is given up at once.
    bool done = Scheduler::instance().waitEnded(ended() ? kSettleMs : 200);
    started_ = !done;
    gaveUp_ = !done;
    return done;
}

// The z-order is read under the scheduler's mutex; its last entry is the topmost window.
Window* Driver::active() {
    std::lock_guard lock(Scheduler::instance().mutex());
    auto& z = Scheduler::instance().zOrder();
    return z.empty() ? nullptr : z.back();
}

// Settling first lets the previous step's effects finish, and a showing dialog turns any window
// step into an error that names the dialog.
Window& Driver::activeOrFail() {
    settle();
    noDialogShowing();
    Window* w = active();
    if (!w) throw DriverError("no window is open");
    return *w;
}

void Driver::noDialogShowing() {
    auto dialogs = backend_.pendingDialogs();
    if (!dialogs.empty())
        throw DriverError("a " + describeDialog(*dialogs.front()) + " is showing");
}

// A number only has to exist. Any other name matches by caption (text-named kinds, mnemonics
// removed and clipped), by bound field name, or by the use of an unbound control, with fields and
// uses compared case-insensitively. Visible controls are tried first and hidden ones only when
// none fits, so a hidden namesake does not make a name ambiguous. TextOrField "Save" matching both
// a button "&Save" and an entry bound to SAVE is an error.
int findControl(Window& w, const ControlName& name) {
    if (name.by == ControlName::By::Number) {
        if (!w.hasControl(name.number))
            throw DriverError("window \"" + w.title() + "\" has no " + name.describe());
        return name.number;
    }
    auto matches = [&](bool visibleOnly) {
        std::vector<int> found;
        for (int n : w.controlNumbers()) {
            const ControlState* c = w.control(n);
            if (visibleOnly && !w.isVisible(n)) continue;
            bool byText =
                name.by != ControlName::By::Field && namedByText(c->structure.kind) &&
                clipped(withoutMnemonic(c->structure.text)) == clipped(withoutMnemonic(name.name));
            bool byField = name.by != ControlName::By::Text && c->binding &&
                           equalNoCaseAscii(c->binding->name(), name.name);
            bool byUse = name.by != ControlName::By::Text && !c->binding &&
                         equalNoCaseAscii(c->structure.use, name.name) && !c->structure.use.empty();
            if (byText || byField || byUse) found.push_back(n);
        }
        return found;
    };
    std::vector<int> found = matches(true);
    if (found.empty()) found = matches(false);
    if (found.empty()) throw DriverError("window \"" + w.title() + "\" has no " + name.describe());
    if (found.size() > 1)
        throw DriverError(name.describe() + " fits " + std::to_string(found.size()) +
                          " controls of window \"" + w.title() + "\"");
    return found.front();
}

int Driver::resolve(Window& w, const ControlName& name) {
    return findControl(w, name);
}

// Settling after posting means the step returns only when the program handled the input and waits
// again.
void Driver::deliver(Window& w, Input input) {
    Window::postInputIfOpen(&w, std::move(input));
    settle();
}

// What the user sees of the active window, to tell whether a timer round changed anything.
std::string Driver::fingerprint() {
    std::ostringstream out;
    Window* w = active();
    out << w;
    if (!w) return out.str();
    out << '\n' << w->title() << '\n' << w->status(1) << '\n' << w->status(2);
    for (int n : w->controlNumbers()) {
        const ControlState* c = w->control(n);
        out << '\n' << n << ' ' << controlValue(*w, *c) << ' ' << c->structure.hidden;
    }
    return out.str();
}

// Lets time pass while every thread waits, until `done` holds; gives up after
// kTimerRounds timer rounds in which nothing the user sees changed (or no timer is left).
template <typename Done>
bool Driver::letTimePass(Done done) {
    // Each round settles, tests done, fires the next timer, waits awake for its round and compares
    // fingerprints. done is tested before the first timer, so a condition that already holds
    // returns at once. It returns false when the program ended, no timer is left, or the rounds
    // ran out.
    std::string last = fingerprint();
    for (int quiet = 0, total = 0; quiet <= kTimerRounds && total < kTimerLimit; ++total) {
        settle();
        if (done()) return true;
        if (ended() || !backend_.fireNextTimer()) return false;
        // A timer's round (a progress window's step) is mostly over within milliseconds: the
        // driver waits for it awake, as a sleep and wake-up would cost as much again.
        if (!Scheduler::instance().waitIdle(settleMs_, kTimerRoundAwakeMicros))
            throw DriverError("the program did not come back to wait for input");
        std::string now = fingerprint();
        quiet = now == last ? quiet + 1 : 0;
        last = std::move(now);
    }
    return false;
}

// The result of letTimePass is not needed; callers test whether the returned list is empty.
std::vector<DialogPtr> Driver::waitForDialog() {
    // A dialog may come only after the program's timers have run (a report's progress
    // window).
    letTimePass([this] { return !backend_.pendingDialogs().empty(); });
    return backend_.pendingDialogs();
}

// A window with an empty title is known by its first status text. A dialog ends the wait at once
// and is reported, while lastSeen keeps the last title seen for the error.
void Driver::waitWindow(std::string_view title) {
    std::string want = clipped(title);
    std::string lastSeen = "(no window)";
    bool dialog = false;
    bool found = letTimePass([&] {
        // The assignment records why the wait ended, so the dialog is reported rather than a
        // missing window.
        if (!backend_.pendingDialogs().empty()) return dialog = true;
        Window* w = active();
        if (!w) return false;
        std::string seen = w->title().empty() ? clipped(w->status(1)) : clipped(w->title());
        lastSeen = "\"" + seen + "\"";
        return seen == want;
    });
    if (dialog)
        throw DriverError("a " + describeDialog(*backend_.pendingDialogs().front()) +
                          " is showing, not window \"" + want + "\"");
    if (found) return;
    if (ended()) throw DriverError("the program has ended; last window: " + lastSeen);
    throw DriverError("window \"" + want + "\" did not come; the active window is " + lastSeen);
}

// Region can be pressed although findControl never finds it by caption. The checks run in this
// order: kind, hidden, disabled, separator.
void Driver::press(const ControlName& name) {
    Window& w = activeOrFail();
    int n = resolve(w, name);
    const ControlState* c = w.control(n);
    switch (c->structure.kind) {
        case ControlKind::Button:
        case ControlKind::Item:
        case ControlKind::Tab:
        case ControlKind::Check:
        case ControlKind::Radio:
        case ControlKind::Region:
            break;
        default:
            throw DriverError(name.describe() + " is a " + controlKindName(c->structure.kind) +
                              ", which cannot be pressed");
    }
    if (!w.isVisible(n)) throw DriverError(name.describe() + " is hidden");
    if (!w.isEnabled(n)) throw DriverError(name.describe() + " is disabled");
    if (c->structure.separator) throw DriverError(name.describe() + " is a separator");
    Input in;
    in.kind = Input::Kind::Press;
    in.control = n;
    deliver(w, in);
}

// The Focus input goes first only when the control lacks the focus; if the program reacts to it by
// opening another window or a box, typingStillInto stops the step before any text is typed.
void Driver::type(const ControlName& name, std::string_view text) {
    Window& w = activeOrFail();
    int n = resolve(w, name);
    const ControlState* c = w.control(n);
    switch (c->structure.kind) {
        case ControlKind::Entry:
        case ControlKind::Spin:
        case ControlKind::Combo:
        case ControlKind::Text:
            break;
        default:
            throw DriverError(name.describe() + " is a " + controlKindName(c->structure.kind) +
                              ", which takes no typing");
    }
    if (!w.isVisible(n)) throw DriverError(name.describe() + " is hidden");
    if (!w.isEnabled(n)) throw DriverError(name.describe() + " is disabled");
    if (c->structure.readOnly) throw DriverError(name.describe() + " is read-only");
    // The user clicks into the field first: a field that gains the focus is Selected, and
    // what the program does then (a look-up on entry) happens before the typing.
    if (w.focus() != n) {
        Input focus;
        focus.kind = Input::Kind::Focus;
        focus.control = n;
        deliver(w, focus);
        typingStillInto(w, name);
    }
    Input in;
    in.kind = Input::Kind::Type;
    in.control = n;
    in.text = std::string(text);
    deliver(w, in);
}

void Driver::typingStillInto(Window& w, const ControlName& name) {
    if (!backend_.pendingDialogs().empty() || active() != &w)
        throw DriverError("clicking into " + name.describe() +
                          " opened another window: the typing has no field (click the field "
                          "instead, and go on in that window)");
}

// Rows are counted from 1. A list counts the rows of its row source (0 without one), a combo or
// drop list its items; a combo with 3 items and row 4 gives "has 3 rows, not row 4".
void Driver::choose(const ControlName& name, int row) {
    Window& w = activeOrFail();
    int n = resolve(w, name);
    const ControlState* c = w.control(n);
    int rows = 0;
    if (c->structure.kind == ControlKind::List) {
        rows = c->rows ? c->rows->rowCount() : 0;
    } else if (c->structure.kind == ControlKind::Combo ||
               c->structure.kind == ControlKind::DropList) {
        rows = static_cast<int>(c->items.size());
    } else {
        throw DriverError(name.describe() + " is a " + controlKindName(c->structure.kind) +
                          ", which has no rows");
    }
    if (!w.isVisible(n) || !w.isEnabled(n))
        throw DriverError(name.describe() + " is hidden or disabled");
    if (row < 1 || row > rows)
        throw DriverError(name.describe() + " has " + std::to_string(rows) + " rows, not row " +
                          std::to_string(row));
    Input in;
    in.kind = Input::Kind::Choose;
    in.control = n;
    in.number = row;
    deliver(w, in);
}

// keyFromName gives 0 for an unknown name. A one-character name such as "a" also carries that
// character, and Space gets ' ' because its name is longer than one character.
void Driver::key(std::string_view keyName) {
    Window& w = activeOrFail();
    int code = keyFromName(keyName);
    if (code == 0) throw DriverError("unknown key \"" + std::string(keyName) + "\"");
    Input in;
    in.kind = Input::Kind::Key;
    in.key = code;
    if (keyName.size() == 1) in.character = keyName[0];
    if (code == KEY::Space) in.character = ' ';
    deliver(w, in);
}

void Driver::click(const ControlName& name, int row, std::string_view keyName) {
    Window& w = activeOrFail();
    int code = keyFromName(keyName);
    if (code == 0) throw DriverError("unknown click \"" + std::string(keyName) + "\"");
    Input in;
    in.kind = Input::Kind::Click;
    // A By::Number name of 0 is posted as control 0 without resolve, so it need not be among the
    // window's controls.
    in.control = name.by == ControlName::By::Number && name.number == 0 ? 0 : resolve(w, name);
    in.number = row;
    in.key = code;
    deliver(w, in);
}

// Only a Region takes a position; x and y are posted as given, without a range check.
void Driver::clickAt(const ControlName& name, int x, int y, std::string_view keyName) {
    Window& w = activeOrFail();
    int code = keyFromName(keyName);
    if (code == 0) throw DriverError("unknown click \"" + std::string(keyName) + "\"");
    Input in;
    in.kind = Input::Kind::Click;
    in.control = resolve(w, name);
    if (w.kind(in.control) != ControlKind::Region)
        throw DriverError(name.describe() + " is no region to click at a position");
    in.key = code;
    in.x = x;
    in.y = y;
    deliver(w, in);
}

// No kind, visibility or range check: the position is posted as it stands.
void Driver::thumb(const ControlName& name, int position) {
    Window& w = activeOrFail();
    Input in;
    in.kind = Input::Kind::Thumb;
    in.control = resolve(w, name);
    in.number = position;
    deliver(w, in);
}

// The choice is compared without mnemonic and clipped. Message buttons match case-insensitively in
// kButtons order, so "yes" picks Yes. Popup items match case-sensitively, separators are skipped,
// a greyed match is an error, and the answer is the item's number. A file dialog stores the choice
// unclipped; a printer dialog gets 1 for OK and 0 for any other text.
void Driver::answer(std::string_view choice) {
    auto dialogs = waitForDialog();
    if (dialogs.empty()) throw DriverError("no dialog is showing to answer");
    DialogPtr d = dialogs.front();
    std::string want = clipped(withoutMnemonic(choice));
    switch (d->kind) {
        case DialogKind::Message:
            for (const auto& b : kButtons)
                if ((d->buttons & b.code) && equalNoCaseAscii(want, b.name)) {
                    answerDialog(d, b.code);
                    settle();
                    return;
                }
            throw DriverError("the " + describeDialog(*d) + " has no button \"" + want + "\"");
        case DialogKind::Popup:
            for (const PopupItem& item : parsePopupMenu(d->menu))
                if (!item.separator && clipped(withoutMnemonic(item.text)) == want) {
                    if (item.greyed) throw DriverError("popup item \"" + want + "\" is greyed");
                    answerDialog(d, item.number);
                    settle();
                    return;
                }
            throw DriverError("the " + describeDialog(*d) + " has no item \"" + want + "\"");
        case DialogKind::File:
            d->fileName = std::string(choice);
            answerDialog(d, 1);
            settle();
            return;
        case DialogKind::PrinterSetup:
            answerDialog(d, equalNoCaseAscii(want, "OK") ? 1 : 0);
            settle();
            return;
    }
}

// A message box gets Cancel when it has that button, otherwise its default; every other dialog
// gets 0.
void Driver::cancel() {
    auto dialogs = waitForDialog();
    if (dialogs.empty()) throw DriverError("no dialog is showing to cancel");
    DialogPtr d = dialogs.front();
    int answer = 0;
    if (d->kind == DialogKind::Message)
        answer = (d->buttons & BUTTON::Cancel) ? BUTTON::Cancel : d->defaultButton;
    answerDialog(d, answer);
    settle();
}

// Every pending message box is checked, not only the front one; the error names the front dialog.
void Driver::expectMessage(std::string_view text) {
    auto dialogs = waitForDialog();
    for (const DialogPtr& d : dialogs)
        if (d->kind == DialogKind::Message && clipped(d->text) == clipped(text)) return;
    throw DriverError(dialogs.empty() ? "no message box is showing"
                                      : "showing instead: " + describeDialog(*dialogs.front()));
}

// The value is returned untrimmed, as controlValue gives it.
std::string Driver::text(const ControlName& name) {
    Window& w = activeOrFail();
    int n = resolve(w, name);
    return controlValue(w, *w.control(n));
}

void Driver::expectText(const ControlName& name, std::string_view text) {
    std::string actual = this->text(name);
    // Numbers stand right-aligned in their pictures: blanks on either side do not count.
    if (trimmed(actual) != trimmed(text))
        throw DriverError(name.describe() + " shows \"" + clipped(actual) + "\", not \"" +
                          clipped(text) + "\"");
}

// Each column is trimmed before joining and the whole row is clipped, so columns " 12" and "Smith
// " match "12 | Smith".
void Driver::expectRow(const ControlName& name, int row, std::string_view text) {
    Window& w = activeOrFail();
    int n = resolve(w, name);
    const ControlState* c = w.control(n);
    if (c->structure.kind != ControlKind::List)
        throw DriverError(name.describe() + " is not a list");
    int rows = c->rows ? c->rows->rowCount() : 0;
    if (row < 1 || row > rows)
        throw DriverError(name.describe() + " has " + std::to_string(rows) + " rows, not row " +
                          std::to_string(row));
    std::string actual;
    for (const std::string& col : w.rowTexts(n, row))
        actual += (actual.empty() ? "" : " | ") + trimmed(col);
    if (clipped(actual) != clipped(text))
        throw DriverError("row " + std::to_string(row) + " of " + name.describe() + " is \"" +
                          actual + "\", not \"" + clipped(text) + "\"");
}

// A list without a row source counts as having 0 rows.
void Driver::expectRowCount(const ControlName& name, int count) {
    Window& w = activeOrFail();
    int n = resolve(w, name);
    const ControlState* c = w.control(n);
    if (c->structure.kind != ControlKind::List)
        throw DriverError(name.describe() + " is not a list");
    const int rows = c->rows ? c->rows->rowCount() : 0;
    if (rows != count)
        throw DriverError(name.describe() + " has " + std::to_string(rows) + " rows, not " +
                          std::to_string(count));
}

void Driver::close() {
    Window& w = activeOrFail();
    Input in;
    in.kind = Input::Kind::Close;
    deliver(w, in);
}

// Settling before firing makes the timer run against a program that waits; the second settle waits
// for the timer's round to finish.
void Driver::timer() {
    settle();
    if (!backend_.fireNextTimer()) throw DriverError("no window has a timer");
    settle();
}

// Unlike the other steps, dump does not fail while a dialog shows or when no window is open. It
// lists the showing dialogs, then the window's title, status and focus. Each control follows with
// its kind, its binding name or use, its trimmed value and its flags, and a list also prints its
// rows, with "> " before the selected one.
std::string Driver::dump() {
    settle();
    std::ostringstream out;
    for (const DialogPtr& d : backend_.pendingDialogs())
        out << "showing: " << describeDialog(*d) << "\n";
    Window* w = active();
    if (!w) {
        out << "no window is open\n";
        return out.str();
    }
    out << "window \"" << w->title() << "\"";
    if (!w->status(1).empty()) out << " status \"" << clipped(w->status(1)) << "\"";
    out << " focus " << w->focus() << "\n";
    for (int n : w->controlNumbers()) {
        const ControlState* c = w->control(n);
        out << "  " << n << " " << controlKindName(c->structure.kind);
        if (c->binding && !c->binding->name().empty()) {
            out << " " << c->binding->name();
        } else if (!c->structure.use.empty()) {
            out << " " << c->structure.use;
        }
        out << " \"" << trimmed(controlValue(*w, *c)) << "\"";
        if (!w->isVisible(n)) out << " hidden";
        if (!w->isEnabled(n)) out << " disabled";
        if (c->structure.required) out << " required";
        out << "\n";
        if (c->structure.kind == ControlKind::List && c->rows) {
            int rows = c->rows->rowCount();
            for (int r = 1; r <= rows; ++r) {
                std::string line;
                for (const std::string& col : w->rowTexts(n, r))
                    line += (line.empty() ? "" : " | ") + trimmed(col);
                out << "    " << (r == c->selectedRow ? "> " : "  ") << r << ": " << line << "\n";
            }
        }
    }
    return out.str();
}

}  // namespace rt
