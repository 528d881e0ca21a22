// The list engine: opening, the refresh, row selection, the popup menu, keys and locators,
// buttons and the update call.
#include "frame/browse_engine.h"

#include <algorithm>
#include <chrono>

#include "frame/codes.h"
#include "frame/globals.h"
#include "frame/quick_scan_walk.h"
#include "frame/tag_writes.h"
#include "frame/tagging.h"
#include "records/tag_file.h"
#include "runtime/data/errors.h"
#include "runtime/data/field_snapshot.h"
#include "runtime/data/read_batch.h"
#include "runtime/text/fixed_text.h"
#include "runtime/text/number_text.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/program.h"

namespace {

// This caps incremental and entry locator texts. setLocatorText cuts at the same 30 characters.
constexpr std::size_t kLocatorLength = 30;
// How long a whole walk (Tag All) works before the program's other threads get a turn.
constexpr auto kWalkSlice = std::chrono::milliseconds(50);
// Records a field snapshot reads in one go (a millisecond or two) before it looks at the time.
constexpr long kSnapshotPart = 1000;

// The list's own file comes first. The tag file follows only when tagging has a table. Then come
// the extra files, skipping any that is the list's own file.
std::vector<rt::RecordFile*> filesOf(const BrowseSheet& sheet, std::vector<rt::RecordFile*> more) {
    std::vector<rt::RecordFile*> files{sheet.file};
    // A tagging list keeps the tag file open, so that marking each row costs one read.
    if (sheet.tagging.table) files.push_back(&records::tagFile());
    for (rt::RecordFile* f : more)
        if (f != sheet.file) files.push_back(f);
    return files;
}

// Assigns a locator text to the key field, converted to a number for a numeric key.
void assignKeyText(rt::RecordFile& file, int field, std::string_view text) {
    // A negative field means the order has no key field (record order without a locatorField), so
    // there is nothing to assign.
    if (field < 0) return;
    // Non-text keys go through textToNumber. For example, the locator "12" is assigned as the
    // number 12.
    if (file.decl().fields()[field].type == rt::FieldType::String)
        file.buf().setText(field, text);
    else
        file.buf().setNumber(field, rt::textToNumber(text));
}

}  // namespace

// An empty order list gets one default order (key -1, record order). This means order() and
// orders_ always have at least one entry. orders_ runs parallel to sheet_.orders.
BrowseProcedure::BrowseProcedure(const rt::WindowStructure& window, BrowseSheet sheet,
                                 std::vector<rt::RecordFile*> moreFiles)
    : Procedure(window, filesOf(sheet, std::move(moreFiles))), sheet_(std::move(sheet)) {
    if (sheet_.orders.empty()) sheet_.orders.push_back(BrowseOrder{});
    orders_.resize(sheet_.orders.size());
    view_ = std::make_unique<rt::View>(*sheet_.file);
}

BrowseProcedure::~BrowseProcedure() = default;

const BrowseOrder& BrowseProcedure::order() const {
    // order_ is 0 until the first Refresh; until then order 1 stands in.
    return sheet_.orders.at(order_ >= 1 ? order_ - 1 : 0);
}

const std::string& BrowseProcedure::locatorText() const {
    // This is a static empty string, so a reference can be returned before the first Refresh.
    static const std::string none;
    return order_ >= 1 ? orders_[order_ - 1].locator : none;
}

void BrowseProcedure::setLocatorText(std::string_view text) {
    // This does nothing before the first Refresh, because order_ is still 0.
    if (order_ >= 1) orders_[order_ - 1].locator = std::string(text.substr(0, 30));
}

// An explicit locatorField wins. Otherwise this uses the first component of the order's key.
// Record order (key -1) yields -1.
int BrowseProcedure::keyField(const BrowseOrder& o) const {
    if (o.locatorField >= 0) return o.locatorField;
    if (o.key < 0) return -1;
    return sheet_.file->decl().keys().at(o.key).components.front().field;
}

void BrowseProcedure::OnButton(int control, std::function<void()> action) {
    // Registering the same control again replaces its earlier action.
    ownButtons_[control] = std::move(action);
}

void BrowseProcedure::setUpWindow() {
    rows_.clear();
    // Rows are served lazily from rows_ with 1-based row numbers. A field beyond a row's width
    // comes back as empty text, so narrower rows still display.
    window().setRows(sheet_.list, rt::rowsFrom([this] { return rowCount(); },
                                               [this](int row, int field) {
                                                   const auto& f = rows_.at(row - 1).fields;
                                                   return field < static_cast<int>(f.size())
                                                              ? f[field]
                                                              : rt::Value(std::string());
                                               }));
    const BrowseButtons& b = sheet_.buttons;
    // Outside select mode the Select button is disabled. It is also hidden unless
    // selectStaysVisible is set.
    if (b.select && !selectMode()) {
        window().setProp(b.select, PROP::Disable, 1);
        if (!sheet_.selectStaysVisible) window().setProp(b.select, PROP::Hide, 1);
    }
    if (sheet_.resizable) {
        // No smallest size: the resizer scales the controls down with the window.
        InitWindowResizer(resizer_, window(), RESIZE::ByControlType);
        if (sheet_.resizeStrategies) sheet_.resizeStrategies(*resizer_.CONTROLQUEUE);
    }
    const int list = sheet_.list;
    // Alert keys reach the list as EVENT::AlertKey, which alertKey handles. Backspace and Space
    // are added only when some order takes typed locator text.
    window().addAlertKey(list, KEY::LeftDoubleClick);
    if (b.insert) window().addAlertKey(list, KEY::Insert);
    if (b.remove) window().addAlertKey(list, KEY::Delete);
    if (b.change) window().addAlertKey(list, KEY::CtrlEnter);
    bool typed = std::any_of(sheet_.orders.begin(), sheet_.orders.end(), [](const BrowseOrder& o) {
        return o.locator == LocatorKind::Incremental || o.locator == LocatorKind::Entry;
    });
    if (typed) {
        window().addAlertKey(list, KEY::Backspace);
        window().addAlertKey(list, KEY::Space);
    }
}

void BrowseProcedure::finishing() {
    view_->close();
}

int BrowseProcedure::selectedOrder() {
    const int count = static_cast<int>(sheet_.orders.size());
    // Without tabs the order is 1. A mapped tab outside 1..count also falls back to 1; for
    // example, tab 5 with 3 orders gives order 1.
    if (!sheet_.tabs) return 1;
    const int tab = window().choice(sheet_.tabs);
    int o = sheet_.orderOfTab ? sheet_.orderOfTab(tab) : tab;
    return o >= 1 && o <= count ? o : 1;
}

void BrowseProcedure::clearLocator() {
    if (order_ < 1) return;
    const BrowseOrder& o = order();
    // Only typed locators have text to clear. The key field is blanked as well, so a later locate
    // starts from the beginning.
    if (o.locator != LocatorKind::Incremental && o.locator != LocatorKind::Entry) return;
    orders_[order_ - 1].locator.clear();
    assignKeyText(file(), keyField(o), "");
}

void BrowseProcedure::assignLocator() {
    const BrowseOrder& o = order();
    if (o.locator != LocatorKind::Incremental && o.locator != LocatorKind::Entry) return;
    assignKeyText(file(), keyField(o), orders_[order_ - 1].locator);
}

void BrowseProcedure::Refresh() {
    // Once Select or Close has read the highlighted record for the caller, events still
    // queued (a new selection posted with the double-click) must not overwrite it.
    if (window().acceptAllActive() || failed_ || handedBack_) return;
    // old is 0 on the first Refresh, which is how the opening branches are told apart.
    const int old = order_;
    order_ = selectedOrder();
    // A select list opens on the caller's record (its key values stay for the locate),
    // unless it opens at the start of its order.
    const bool opensOnCaller = old == 0 && selectMode() && !sheet_.selectOpensAtStart;
    // clearLocator works on the new order_, so it blanks the new order's text, not the old one's.
    if (order_ != old && !opensOnCaller) clearLocator();
    // The page is rebuilt only on an order change or a pending refresh. Otherwise only the current
    // row's record is read again.
    if (order_ != old || LOC.RefreshPending) {
        // The highlighted record, the located page and the order's ends for the scroll
        // stops: one read transaction instead of one per seek.
        rt::ReadBatch reads(file());
        // This is captured before ResetView. ReadHighlightedRecord puts the highlighted record
        // where an exact locate can find it.
        const bool highlighted = !rows_.empty();
        if (highlighted) ReadHighlightedRecord();
        ResetView();
        // The first Refresh of an ordinary list opens on its first page.
        if (old == 0 && !selectMode()) {
            rows_.clear();
            RefreshPage(Refill::FirstPage);
            PostNewSelection();
        } else if ((opensOnCaller || highlighted) && file().pointer() != 0) {
            // The very record (the caller's, or the one highlighted), among equal keys too.
            LocateRecord(Locate::ExactRecord);
        } else {
            LocateRecord(Locate::ByKeyValue);
        }
        // Scroll stops depend on the new order and page, so they are rebuilt after the locate.
        ComputeScrollStops();
        if (!rows_.empty()) RecordFromRow(current_);
    } else if (!rows_.empty()) {
        RecordFromRow(current_);
    }
    // A read failure during the rebuild leaves the window as it was.
    if (failed_) return;
    // This puts the locator text back into the key field after the current row's record was read.
    assignLocator();
    window().setProp(sheet_.list, PROP::VerticalThumb, thumb_);
    SyncWindow();
}

bool BrowseProcedure::takeEvent() {
    const int event = window().event();
    const int control = window().field();
    if (control == 0) {
        switch (event) {
            case EVENT::Sized:
                if (sheet_.resizable) ResizeWindowControls(resizer_);
                // A new size changes how many rows fit. RefreshPending forces Refresh into its
                // rebuild branch.
                if (sheet_.handleSized || sheet_.resizable) {
                    LOC.RefreshPending = 1;
                    Refresh();
                }
                break;
            case EVENT::CloseDown:
                if (sheet_.resizable) KillWindowResizer(resizer_);
                break;
            default:
                break;
        }
        // Window-level events still reach the list's own hook.
        return takeOwnEvent();
    }
    if (control == sheet_.list) {
        switch (event) {
            case EVENT::NewSelection:
                newSelection();
                break;
            case EVENT::ScrollUp:
            case EVENT::ScrollDown:
            case EVENT::PageUp:
            case EVENT::PageDown:
            case EVENT::ScrollTop:
            case EVENT::ScrollBottom:
                scroll(event);
                break;
            case EVENT::AlertKey:
                alertKey();
                break;
            case EVENT::ScrollDrag:
                thumbDrag();
                break;
            default:
                break;
        }
    } else if (sheet_.tabs && control == sheet_.tabs) {
        // Any of these tab events makes Refresh re-read the selected order.
        if (event == EVENT::Accepted || event == EVENT::NewSelection ||
            event == EVENT::TabChanging || event == EVENT::Selected)
            Refresh();
    } else if (event == EVENT::Accepted) {
        // Accepted on the entry locator's control runs entryLocator. Any other Accepted goes to
        // button().
        if (order_ >= 1 && order().locator == LocatorKind::Entry && control == order().entryControl)
            entryLocator();
        else
            button(control);
    }
    // The own hook sees every event, including those handled above, and its answer is takeEvent's
    // answer.
    return takeOwnEvent();
}

void BrowseProcedure::newSelection() {
    newSelectionPosted_ = false;
    // After Select or Close has handed the record back, selection events are ignored.
    if (handedBack_) return;
    if (rt::keyCode() == KEY::RightClick) {
        if (!sheet_.noPopup) popupMenu();
        return;
    }
    if (rows_.empty()) return;
    const int selected = static_cast<int>(window().prop(sheet_.list, PROP::SelectedRow));
    // An out-of-range selected row keeps the previous current_.
    if (selected >= 1 && selected <= rowCount()) current_ = selected;
    RecordFromRow(current_);
    // The scroll bar shows only when the rows fill the visible page.
    const bool full = rowCount() >= visible();
    window().setProp(sheet_.list, PROP::VerticalScrollBar, full ? 1 : 0);
    if (full) thumbFromStops();
    Refresh();
}

void BrowseProcedure::popupMenu() {
    const BrowseButtons& b = sheet_.buttons;
    const bool rows = !rows_.empty();
    std::string text;
    std::vector<int> targets;
    if (!sheet_.popupText.empty()) {
        // Selecting belongs to select mode: outside it the menu is the empty list's, with
        // its items greyed.
        const bool selectOnly = std::all_of(sheet_.popupButtons.begin(), sheet_.popupButtons.end(),
                                            [&](int button) { return button == b.select; });
        // selectOnly is also true when popupButtons is empty. The empty-list text is used only
        // when the sheet gives one.
        const bool offered = rows && (selectMode() || !selectOnly);
        text = offered || sheet_.popupTextEmpty.empty() ? sheet_.popupText : sheet_.popupTextEmpty;
        targets = sheet_.popupButtons;
    } else {
        // A "~" greys an item. For example, with no rows the menu is "Add|~Open|~&Delete".
        text = rows ? "Add|Open|&Delete" : "Add|~Open|~&Delete";
        targets = {b.insert, b.change, b.remove};
        if (b.select) {
            text += "|-|";
            // Select follows a separator. It is active only in select mode with rows.
            text += selectMode() && rows ? "&Select" : "~&Select";
            targets.push_back(b.select);
        }
    }
    // A list without any of these buttons has no popup commands to show.
    if (std::none_of(targets.begin(), targets.end(), [](int button) { return button != 0; }))
        return;
    const int item = rt::popup(text);
    // An item outside the targets, or one mapped to control 0, posts nothing.
    if (item >= 1 && item <= static_cast<int>(targets.size()) && targets[item - 1])
        window().post(EVENT::Accepted, targets[item - 1]);
}

void BrowseProcedure::alertKey() {
    const BrowseButtons& b = sheet_.buttons;
    const int key = rt::keyCode();
    const char character = rt::keyChar();
    // On an empty list only Insert acts. The selection is still posted so the window stays in
    // step.
    if (rows_.empty()) {
        if (key == KEY::Insert && b.insert) window().post(EVENT::Accepted, b.insert);
        PostNewSelection();
        return;
    }
    const int selected = static_cast<int>(window().prop(sheet_.list, PROP::SelectedRow));
    if (selected >= 1 && selected <= rowCount()) current_ = selected;
    // A double-click selects in select mode. Otherwise it opens the change form on the row's
    // record.
    if (key == KEY::LeftDoubleClick) {
        if (selectMode() && b.select) {
            window().post(EVENT::Accepted, b.select);
        } else if (b.change) {
            RecordFromRow(current_);
            window().post(EVENT::Accepted, b.change);
        }
    } else if (key == KEY::Insert && b.insert) {
        window().post(EVENT::Accepted, b.insert);
    } else if (key == KEY::Delete && b.remove) {
        window().post(EVENT::Accepted, b.remove);
    } else if (key == KEY::CtrlEnter && b.change) {
        window().post(EVENT::Accepted, b.change);
    } else {
        // Any other key goes to the order's locator.
        locatorKey(key, character);
    }
    // The selection is posted after every key, whether or not the key did anything.
    PostNewSelection();
}

void BrowseProcedure::locatorKey(int key, char character) {
    const BrowseOrder& o = order();
    switch (o.locator) {
        case LocatorKind::Step:
            // A step locator ignores blanks and keys that produce no character.
            if (character != 0 && character != ' ') stepLocator(character);
            return;
        case LocatorKind::Incremental:
        case LocatorKind::Entry: {
            std::string& text = orders_[order_ - 1].locator;
            if (key == KEY::Backspace) {
                if (text.empty()) return;
                text.pop_back();
            } else if (key == KEY::Space || character == ' ') {
                if (text.size() >= kLocatorLength) return;
                text += ' ';
            } else if (static_cast<unsigned char>(character) > ' ') {
                if (text.size() >= kLocatorLength) return;
                text += character;
            } else {
                return;
            }
            // The full text is assigned on each key, then the hook runs, then the locate. For
            // example, "Sm" locates on "Sm", not on "m".
            assignKeyText(file(), keyField(o), text);
            locatorAssigned();
            LocateRecord(Locate::ByKeyValue);
            return;
        }
        case LocatorKind::None:
            return;
    }
}

void BrowseProcedure::stepLocator(char c) {
    const int field = keyField(order());
    if (field < 0) return;
    // The match ignores case: both the typed character and the key's first letter are upper-cased.
    const char wanted = rt::upper(std::string(1, c))[0];
    auto startsWith = [&] {
        std::string text = file().buf().text(field);
        return !text.empty() && rt::upper(text.substr(0, 1))[0] == wanted;
    };
    RecordFromRow(current_);
    // If the current row already starts with the letter, the list steps one row down. If that row
    // matches too, it stays there, so repeated presses walk through the group. Otherwise the list
    // locates on the single letter.
    if (startsWith()) {
        scroll(EVENT::ScrollDown);
        RecordFromRow(current_);
        if (startsWith()) return;
    }
    file().buf().setText(field, std::string(1, wanted));
    locatorAssigned();
    LocateRecord(Locate::ByKeyValue);
}

void BrowseProcedure::entryLocator() {
    const BrowseOrder& o = order();
    const int field = keyField(o);
    if (field < 0) return;
    // The entry is bound to the key field, so the typed value is read from the buffer.
    const rt::Value value = file().buf().value(field);
    const std::string text(rt::clip(value.asText()));
    // An entry that shows nothing does nothing. One that shows a number, 0 included
    // (a blank typed into an entry of the picture "n-13" shows "0"), locates on it.
    const std::string shown = window().propText(o.entryControl, PROP::Text);
    if (shown.find_first_not_of(' ') == std::string::npos) return;
    locatorAssigned();
    LocateRecord(Locate::ByKeyValue);
    std::string located = text;
    // With locatorFromFound, the text becomes the found record's key. Without it, the text stays
    // what was typed. Either way it is cut to 30 characters.
    if (o.locatorFromFound && current_ >= 1 && current_ <= rowCount()) {
        RecordFromRow(current_);
        located = rt::clip(file().buf().value(field).asText());
    }
    orders_[order_ - 1].locator = located.substr(0, kLocatorLength);
    window().select(sheet_.list);
    PostNewSelection();
}

void BrowseProcedure::button(int control) {
    if (control == 0) return;
    const BrowseButtons& b = sheet_.buttons;
    // Select and Close both read the record the caller gets. They then set handedBack_, so later
    // Refresh and selection events leave it untouched. Only the response differs.
    if (control == b.select) {
        // Disabled outside select mode: a popup item or a posted event cannot press it.
        if (!selectMode()) return;
        ReadHighlightedRecord();
        LOC.Response = RESP::Completed;
        handedBack_ = true;
        PostCloseWindow();
    } else if (control == b.close) {
        ReadHighlightedRecord();
        LOC.Response = RESP::Cancelled;
        handedBack_ = true;
        PostCloseWindow();
    } else if (control == b.insert) {
        ReadHighlightedRecord();
        // Pointer 0 and a cleared buffer give the form an empty record that is not yet stored.
        file().getPointer(0);
        file().clear();
        CallUpdateForm(REQ::Insert);
    } else if (control == b.copy) {
        if (rows_.empty()) return;
        ReadHighlightedRecord();
        CallUpdateForm(REQ::Insert);
    } else if (control == b.change || control == b.remove) {
        // Change and Delete do nothing when the list has no rows.
        if (rows_.empty()) return;
        ReadHighlightedRecord();
        // The user deletes the record as its row shows it: when another station wrote it
        // since (a check printed meanwhile), the delete is refused as a stale write is.
        if (control == b.remove) KeepRowVersion();
        CallUpdateForm(control == b.change ? REQ::Change : REQ::Delete);
    } else if (control == b.help && sheet_.help) {
        ReadHighlightedRecord();
        Call(sheet_.help, std::nullopt, Redisplay::No);
        Refresh();
    } else if (tagButton(control)) {
        LOC.Request = LOC.EntryRequest;
        Refresh();
    } else if (auto own = ownButtons_.find(control); own != ownButtons_.end()) {
        ReadHighlightedRecord();
        own->second();
        LOC.Request = LOC.EntryRequest;
        Refresh();
    }
}

void BrowseProcedure::CallUpdateForm(long request) {
    // This does nothing when the sheet has no update form. The view is closed while the form runs
    // and reset afterwards.
    if (!sheet_.updateForm) return;
    view_->close();
    LOC.Request = request;
    Call(sheet_.updateForm, request, Redisplay::No);
    const long response = GLO::Response;
    ResetView();
    // A completed insert or change locates that very record. A completed delete drops its row.
    // Anything else keeps the page.
    if (response == RESP::Completed && (request == REQ::Insert || request == REQ::Change)) {
        LocateRecord(Locate::ExactRecord);
    } else {
        if (response == RESP::Completed && request == REQ::Delete && current_ >= 1 &&
            current_ <= rowCount())
            rows_.erase(rows_.begin() + (current_ - 1));
        RefreshPage(Refill::KeepPage);
    }
    ComputeScrollStops();
    if (!rows_.empty()) RecordFromRow(current_);
    PostNewSelection();
    window().select(sheet_.list);
    // The request and response are restored, so the next event sees the list's own state.
    LOC.Request = LOC.EntryRequest;
    LOC.Response = RESP::Cancelled;
    Refresh();
}

void BrowseProcedure::ForEachRecord(const std::function<void()>& action,
                                    std::optional<int> onlyField) {
    rt::setCursor(CURSOR::Wait);
    {
        QuickScanWalk quick(file());
        // The program's other threads get their turn once a slice of time has passed (the
        // walk's open read and tag batch end first), not after every record.
        auto sliceEnd = std::chrono::steady_clock::now() + kWalkSlice;
        auto turnWhenDue = [&] {
            if (std::chrono::steady_clock::now() < sliceEnd) return;
            rt::yieldEvents();
            sliceEnd = std::chrono::steady_clock::now() + kWalkSlice;
        };
        // A walk that needs the pointer and one field alone reads that field of every record
        // in record order first, and then the order's key alone.
        std::optional<rt::FieldSnapshot> snapshot;
        // The snapshot path is used only when the record test needs nothing beyond the pointer.
        if (onlyField && !recordTestReadsFields()) {
            snapshot.emplace(file(), *onlyField);
            while (!snapshot->complete()) {
                snapshot->readOn(kSnapshotPart);
                turnWhenDue();
            }
        }
        ResetView();
        for (;;) {
            int code = snapshot ? view_->nextListed(*snapshot) : view_->nextFields();
            // RecordNotAvailable is the normal end of the walk. Any other code is a failure, which
            // leaves the page unrefilled.
            if (code == rt::FileError::RecordNotAvailable) break;
            if (code != 0) {
                rt::setCursor(CURSOR::Normal);
                readFailure();
                return;
            }
            // Records the test rejects are skipped. The time check runs only after an action.
            if (!takes()) continue;
            action();
            turnWhenDue();
        }
    }
    rt::setCursor(CURSOR::Normal);
    RefreshPage(Refill::KeepPage);
    window().select(sheet_.list);
}

void BrowseProcedure::GoToNextTagged(long tagTable, bool forward) {
    std::int64_t found = 0;
    const bool any = FindFromHighlighted(forward, [&] {
        // The found record's pointer is kept, so that record can be read again by pointer once the
        // walk is over.
        if (GetTag_(tagTable, static_cast<long>(file().pointer())) == 0) return false;
        found = file().pointer();
        return true;
    });
    if (!any) {
        rt::message("There are no more tagged records!", "", ICON::Exclamation);
        return;
    }
    // If reading the found record by pointer fails, no locate follows.
    if (file().getPointer(found) == 0) LocateRecord(Locate::ExactRecord);
}

bool BrowseProcedure::FindFromHighlighted(bool forward, const std::function<bool()>& wanted) {
    // The walk starts at the highlighted row's position. Reads then go forward or backward from
    // there.
    if (rows_.empty()) return false;
    rt::setCursor(CURSOR::Wait);
    const std::string from = rows_[current_ - 1].position;
    bool found = false;
    {
        // A walk that may cross the whole file: under QUICKSCAN, the other threads' turn
        // after each slice of time.
        QuickScanWalk quick(file());
        view_->reset(from);
        auto sliceEnd = std::chrono::steady_clock::now() + kWalkSlice;
        for (bool first = true;; first = false) {
            int code = forward ? view_->next() : view_->previous();
            if (code == rt::FileError::RecordNotAvailable) break;
            if (code != 0) {
                rt::setCursor(CURSOR::Normal);
                readFailure();
                return false;
            }
            // The first read may return the starting record itself. It is passed over, so a search
            // never finds the row it began on.
            if (first && view_->position() == from) continue;
            if (takes() && wanted()) {
                found = true;
                break;
            }
            if (std::chrono::steady_clock::now() >= sliceEnd) {
                rt::yieldEvents();
                sliceEnd = std::chrono::steady_clock::now() + kWalkSlice;
            }
        }
    }
    rt::setCursor(CURSOR::Normal);
    if (found) {
        // The very record found: among equal key values a locate by value would land on
        // the first of them and the next search would start from there again.
        LocateRecord(Locate::ExactRecord);
    } else {
        // When nothing is found, the view goes back to where it started and the buffer back to the
        // current row.
        view_->reset(from);
        if (!rows_.empty()) RecordFromRow(current_);
        window().select(sheet_.list);
    }
    return found;
}

// --- tagging ---

bool BrowseProcedure::tagged() {
    return GetTag_(sheet_.tagging.table, static_cast<long>(file().pointer())) != 0;
}

bool BrowseProcedure::takes() {
    // Show-tagged-only filters before the list's own record test.
    if (showTaggedOnly_ && !tagged()) return false;
    return recordTaken();
}

bool BrowseProcedure::tagButton(int control) {
    const BrowseTagging& t = sheet_.tagging;
    // Without a tag table no control is a tagging control.
    if (!t.table) return false;
    auto value = [&] {
        // The tag value is at most 10 characters, or empty when there is no value field.
        return t.valueField >= 0 ? file().buf().text(t.valueField).substr(0, 10) : std::string();
    };
    if (control == t.tag || control == t.untag) {
        if (rows_.empty()) return true;
        ReadHighlightedRecord();
        if (control == t.tag)
            SetTag_(t.table, static_cast<long>(file().pointer()), value());
        else
            ClrTag_(t.table, static_cast<long>(file().pointer()));
        // The row is rebuilt for its new mark. ScrollDown then moves the highlight on, so repeated
        // presses tag successive rows.
        UpdateRowInPlace(current_);
        window().select(sheet_.list);
        window().post(EVENT::ScrollDown, sheet_.list);
    } else if (control == t.tagAll || control == t.untagAll) {
        const bool set = control == t.tagAll;
        ReadHighlightedRecord();
        TagWriteBatch batch;
        // Tag all needs the value field and the pointer. Untag all passes -1, meaning the pointer
        // alone. All writes of the walk go through one batch, finished after it.
        ForEachRecord(
            [&] {
                const long pointer = static_cast<long>(file().pointer());
                if (set)
                    SetTag_(t.table, pointer, value());
                else
                    ClrTag_(t.table, pointer);
            },
            set ? t.valueField : -1);
        batch.finish();
    } else if (control == t.nextTagged || control == t.previousTagged) {
        if (rows_.empty()) return true;
        ReadHighlightedRecord();
        if (!FindFromHighlighted(control == t.nextTagged, [this] { return tagged(); }))
            rt::message("There are no more tagged records!", "", t.noMoreTaggedIcon);
    } else if (control == t.showTagged) {
        // Toggling changes which records count. The button's text swaps, and the list relocates
        // from the highlighted record's key.
        showTaggedOnly_ = !showTaggedOnly_;
        window().setProp(control, PROP::Text, showTaggedOnly_ ? t.showAllText : t.showTaggedText);
        ReadHighlightedRecord();
        LocateRecord(Locate::ByKeyValue);
        window().select(sheet_.list);
    } else {
        return false;
    }
    return true;
}
