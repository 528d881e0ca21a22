/*
 * Runs one record's update form: opening the form, adding a record, changing one and deleting one.
 * setUpRecords keeps a copy of the record at opening and either primes a new record or deletes
 * without showing a window. takeEvent routes window events to completion, close questions, lookups
 * and resizing, then passes each unconsumed event on to takeOwnEvent. copy_ lets RecordChanged
 * tell user edits from the defaults. claimedNumber_ links primeAutoNumbered, completeInsert and
 * confirmClose, so a number claimed at opening is given back if the insert is cancelled.
 */
#include "frame/form_engine.h"

#include <algorithm>

#include "frame/codes.h"
#include "frame/file_hooks.h"
#include "frame/globals.h"
#include "frame/guarded_write.h"
#include "frame/input_controls.h"
#include "frame/open_data_file.h"
#include "frame/saved_error.h"
#include "frame/warnings.h"
#include "runtime/data/errors.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/keys.h"

namespace {

// Builds the list with the sheet's file first, then each extra file except the sheet's own.
// Repeats among the extra files are not removed.
std::vector<rt::RecordFile*> filesOf(const FormSheet& sheet, std::vector<rt::RecordFile*> more) {
    std::vector<rt::RecordFile*> files{sheet.file};
    for (rt::RecordFile* f : more)
        if (f != sheet.file) files.push_back(f);
    return files;
}

// Compares the fixed record bytes and the memos only; BLOBs are not compared, which is why
// ownChanges exists.
bool sameRecord(const rt::RecordBuffer& a, const rt::RecordBuffer& b) {
    return std::ranges::equal(a.image(), b.image()) && a.memos() == b.memos();
}

void emptyBlobs(rt::RecordBuffer& buffer) {
    for (std::string& blob : buffer.blobs())
        blob.clear();
}

}  // namespace

// The Procedure base is built first, so filesOf reads the sheet before it is moved into sheet_.
FormProcedure::FormProcedure(const rt::WindowStructure& window, FormSheet sheet,
                             std::vector<rt::RecordFile*> moreFiles)
    : Procedure(window, filesOf(sheet, std::move(moreFiles))), sheet_(std::move(sheet)) {}

FormProcedure::~FormProcedure() = default;

std::string FormProcedure::name() const {
    return sheet_.displayName.empty() ? DisplayName(*sheet_.file) : sheet_.displayName;
}

// When no copy has been taken yet, the record counts as changed.
bool FormProcedure::RecordChanged() {
    return !copy_ || !sameRecord(file().buf(), *copy_);
}

void FormProcedure::TakeCopy() {
    copy_ = file().buf();
}

// An explicit firstField wins. Otherwise the first value control in structure order that is
// neither hidden nor disabled is chosen, and 0 means there is none.
int FormProcedure::firstControl() const {
    if (sheet_.firstField) return sheet_.firstField;
    for (const rt::ControlStructure& c :
         const_cast<FormProcedure*>(this)->window().structure().controls)
        if (isValueControl(c.kind) && !c.hidden && !c.disabled) return c.number;
    return 0;
}

void FormProcedure::FocusFirstField() {
    if (int first = firstControl()) window().select(first);
}

// Calls the list as a Select request and takes its answer from GLO::Response. It then puts back
// LOC.Response, so the lookup never changes how this form ends.
long FormProcedure::CallLookup(const std::function<void()>& selectList) {
    const long response = LOC.Response;
    Call(selectList, REQ::Select, Redisplay::No);
    const long answer = GLO::Response;
    LOC.Response = response;
    SyncWindow();
    return answer;
}

// The copy is taken right after PrepareEdit, so it holds the record as it was at opening.
void FormProcedure::setUpRecords() {
    PrepareEdit(file());
    TakeCopy();
    // Completed is preset, and a priming path sets Cancelled only on failure, which ends the
    // procedure. Response is then reset to Cancelled, so closing without OK counts as a cancel.
    if (LOC.EntryRequest == REQ::Insert) {
        LOC.Response = RESP::Completed;
        if (sheet_.insertPath == InsertPath::AutoNumbered)
            primeAutoNumbered();
        else
            primeAddOnCompletion();
        if (LOC.Response == RESP::Cancelled) FinishProcedure();
        LOC.Response = RESP::Cancelled;
    } else if (LOC.EntryRequest == REQ::Delete) {
        // A delete request shows no window: the procedure finishes whether or not the delete
        // happened.
        deleteRequest();
        FinishProcedure();
    }
}

void FormProcedure::primeAddOnCompletion() {
    file().buf() = *copy_;
    primeRecord();
    // Taking the copy after primeRecord means the form's defaults alone do not count as changes
    // when the form is closed.
    TakeCopy();
}

void FormProcedure::primeAutoNumbered() {
    rt::RecordBuffer& buf = file().buf();
    buf = *copy_;
    emptyBlobs(buf);
    primeRecord();
    TakeCopy();
    for (;;) {
        long long number = 0;
        bool writeFailed = false;
        const int code = claimNextNumber(number, writeFailed);
        if (code == 0) {
            // The read of the highest record in claimNextNumber replaced the buffer, so the primed
            // copy is restored before the claimed number is written into it.
            buf = *copy_;
            emptyBlobs(buf);
            buf.setInteger(sheet_.numberField, number);
            // Copied again after the number is set, so the number alone does not make the record
            // count as changed.
            TakeCopy();
            claimedNumber_ = number;
            return;
        }
        if (code != rt::FileError::FileLocked) {
            // Claiming the number writes to the file (a full disk fails it): that is an
            // insert that failed, not a record that could not be read.
            if (writeFailed)
                ShowWarningPlain(WARN::RecordInsertError);
            else
                ShowWarningText(WARN::RecordRetrievalError, name());
            if (code == rt::FileError::KeysMustBeRebuilt) OfferKeyRebuild(file());
            LOC.Response = RESP::Cancelled;
            return;
        }
        // Only a lock failure can be retried; Retry claims a new number from the start.
        if (ShowWarningPlain(WARN::AutoIncrementError) == BTN::Retry) continue;
        LOC.Response = RESP::Cancelled;
        return;
    }
}

// The number one above the highest in the file and above every number other stations have
// claimed for records they are still adding: the record stays this station's alone until
// OK adds it. The error is kept for the warning (32: the file could not be locked).
int FormProcedure::claimNextNumber(long long& number, bool& writeFailed) {
    rt::RecordFile& f = file();
    // The lock is held across the read and the claim, so the highest number and the claim agree.
    if (const int locked = f.lock(kGuardedWaitSeconds); locked != 0) {
        SaveFileError();
        return locked;
    }
    f.set(sheet_.numberKey);
    // previous() on the number key from its start reads the record with the highest number.
    // RecordNotAvailable below means the key holds no record, and that counts as success.
    int code = f.previous();
    if (code == rt::FileError::RecordNotAvailable) code = 0;
    std::int64_t claimed = 0;
    if (code == 0) {
        // With no record read, highest is 0 and the first claim asks for 1. With 41 as the
        // highest, it asks for 42.
        const long long highest = f.pointer() != 0 ? f.buf().integer(sheet_.numberField) : 0;
        code = f.claimNumber(numberCounter(), highest + 1, claimed);
        writeFailed = code != 0;
    }
    if (code != 0) SaveFileError();
    // An unlock failure counts only when the claim itself succeeded; otherwise the earlier error
    // is kept.
    if (const int unlocked = f.unlock(); unlocked != 0 && code == 0) {
        // The claim's commit failed: another station's lock is tried again on Retry, any
        // other failure (a full disk) is the claim's own.
        SaveFileError();
        writeFailed = unlocked != rt::FileError::FileLocked;
        code = writeFailed ? unlocked : rt::FileError::FileLocked;
    }
    number = claimed;
    return code;
}

// The counter is named after the number key's declaration. Claim and release both use this name,
// so they refer to the same counter.
std::string FormProcedure::numberCounter() const {
    return sheet_.file->decl().keys()[sheet_.numberKey].name;
}

void FormProcedure::deleteRequest() {
    // Nothing is deleted unless the user answers OK.
    if (ShowWarningPlain(WARN::ConfirmDelete) != BTN::Ok) return;
    for (;;) {
        rt::setCursor(CURSOR::Wait);
        const int result = GuardedDelete(file());
        rt::setCursor(CURSOR::Normal);
        // Completed is set only after a delete that succeeded; every other way out leaves Response
        // as it was.
        if (result == GUARDED::Done) {
            LOC.Response = RESP::Completed;
            return;
        }
        // Another station's version is not what the user agreed to delete.
        if (result == GUARDED::ChangedElsewhere) return;
        if (ShowWarningPlain(WARN::RecordDeleteRetry) != BTN::Yes) return;
    }
}

void FormProcedure::setUpWindow() {
    const bool insert = LOC.EntryRequest == REQ::Insert;
    // Captions are set only for insert and change requests. For example, WindowTitle with display
    // name Zip on an insert gives "Adding a Zip Record".
    if (insert || LOC.EntryRequest == REQ::Change) {
        std::string text = insert ? sheet_.insertCaption : sheet_.changeCaption;
        if (text.empty()) {
            if (sheet_.caption == CaptionStyle::StringControl)
                text = insert ? "Record will be Added" : "Record will be Changed";
            else
                text = (insert ? "Adding a " : "Changing a ") + name() + " Record";
        }
        switch (sheet_.caption) {
            case CaptionStyle::StringControl:
                // A StringControl caption with no control given is not shown at all.
                if (sheet_.captionControl)
                    window().setProp(sheet_.captionControl, PROP::Text, text);
                break;
            case CaptionStyle::WindowTitle:
                window().setProp(0, PROP::Text, text);
                break;
            case CaptionStyle::StatusText:
                window().setProp(0, PROP::StatusText, text);
                break;
            case CaptionStyle::None:
                break;
        }
    }
    if (sheet_.resizable) {
        // No smallest size: the resizer scales the controls down with the window.
        InitWindowResizer(resizer_, window(), RESIZE::ByControlType);
    }
    // Ctrl+' is registered only when the sheet has a history, which recall relies on.
    if (sheet_.history)
        for (int control : sheet_.dittoControls)
            window().addAlertKey(control, KEY::CtrlQuote);
}

// Returns true only for an event the engine consumed; every other event, including ones the engine
// acted on, then goes to takeOwnEvent.
bool FormProcedure::takeEvent() {
    const int event = window().event();
    const int control = window().field();
    switch (event) {
        case EVENT::AlertKey:
            if (rt::keyCode() == KEY::CtrlQuote && sheet_.history) {
                recall();
                return true;
            }
            break;
        case EVENT::CloseWindow:
        case EVENT::CloseDown:
            // A true answer from confirmClose keeps the window open. The resizer is released on
            // CloseDown only when the close goes ahead.
            if (confirmClose()) return true;
            if (event == EVENT::CloseDown && sheet_.resizable) KillWindowResizer(resizer_);
            break;
        case EVENT::Completed:
            complete();
            return true;
        case EVENT::Sized:
            if (sheet_.resizable) ResizeWindowControls(resizer_);
            if (sheet_.handleSized || sheet_.resizable) {
                // The refresh flag is raised before SyncWindow, so that call redisplays the
                // window.
                LOC.RefreshPending = 1;
                SyncWindow();
            }
            break;
        case EVENT::NewSelection:
        case EVENT::TabChanging:
            if (sheet_.tabs && control == sheet_.tabs) SyncWindow();
            break;
        case EVENT::Selected:
            if (sheet_.tabs && control == sheet_.tabs) SyncWindow();
            lookup(control, true);
            break;
        case EVENT::Accepted:
            if (control == 0) break;
            if (sheet_.tabs && control == sheet_.tabs) {
                SyncWindow();
                break;
            }
            // For insert and change, OK starts the accept-all pass instead of completing at once;
            // any other request completes directly.
            if (control == sheet_.okButton) {
                if (LOC.EntryRequest == REQ::Insert || LOC.EntryRequest == REQ::Change)
                    window().acceptAll();
                else
                    window().post(EVENT::Completed);
            } else if (control == sheet_.cancelButton) {
                // Cancel only marks the response; confirmClose can still ask about unsaved changes
                // before the window closes.
                LOC.Response = RESP::Cancelled;
                PostCloseWindow();
            } else if (control == sheet_.helpButton && sheet_.help) {
                Call(sheet_.help);
            } else {
                lookup(control, false);
            }
            break;
        default:
            break;
    }
    return takeOwnEvent();
}

void FormProcedure::complete() {
    // The history takes the buffer before the write, whatever its outcome.
    if (sheet_.history) sheet_.history->record(file().decl()) = file().buf();
    if (LOC.EntryRequest == REQ::Insert)
        completeInsert();
    else if (LOC.EntryRequest == REQ::Change)
        completeChange();
    else
        PostCloseWindow();
}

void FormProcedure::completeInsert() {
    if (file().add() == 0) {
        // Clearing the claimed number stops confirmClose from giving back a number that is now in
        // use.
        claimedNumber_ = 0;
        LOC.Response = RESP::Completed;
        PostCloseWindow();
        return;
    }
    const auto& keys = file().decl().keys();
    const bool anyUnique =
        std::any_of(keys.begin(), keys.end(), [](const rt::KeyDecl& k) { return k.unique(); });
    if (rt::errorCode() == rt::FileError::DuplicateKey && anyUnique) {
        // The first unique key that reports a duplicate is named. A matching entry in
        // duplicateKeyTexts replaces the declared name, and the last matching entry wins.
        for (int k = 0; k < static_cast<int>(keys.size()); ++k) {
            if (!keys[k].unique() || !file().duplicate(k)) continue;
            std::string text = keys[k].name;
            for (const auto& [key, spelled] : sheet_.duplicateKeyTexts)
                if (key == k) text = spelled;
            ShowWarningText(WARN::DuplicateKeyError, text);
            break;
        }
    } else {
        ShowWarningPlain(WARN::RecordInsertError);
    }
    // After any failed add the form stays open with the focus on its first field.
    FocusFirstField();
}

void FormProcedure::completeChange() {
    for (;;) {
        LOC.Response = RESP::Cancelled;
        rt::setCursor(CURSOR::Wait);
        // A record with no changes is not written and counts as done.
        const bool changed = RecordChanged() || ownChanges();
        const int result = changed ? GuardedUpdate(file(), sheet_.conflictFlag) : GUARDED::Done;
        rt::setCursor(CURSOR::Normal);
        if (result == GUARDED::Done) {
            LOC.Response = RESP::Completed;
            PostCloseWindow();
            return;
        }
        // On a failed write, Yes tries again and No closes with the response still Cancelled.
        // Cancel falls through, like every other result.
        if (result == GUARDED::Failed) {
            const int answer = ShowWarningPlain(WARN::RecordUpdateRetry);
            if (answer == BTN::Yes) continue;
            if (answer == BTN::No) {
                PostCloseWindow();
                return;
            }
        }
        // Cancel on the retry, or another station's version now in the buffer.
        window().display();
        FocusFirstField();
        return;
    }
}

bool FormProcedure::confirmClose() {
    // After a completed write, closing asks nothing and gives no number back.
    if (LOC.Response == RESP::Completed) return false;
    const bool editing = LOC.Request == REQ::Insert || LOC.Request == REQ::Change;
    const bool changed = editing && RecordChanged();
    if (changed && sheet_.closeQuestion == CloseQuestion::SaveChanges) {
        const int answer = ShowWarningPlain(WARN::SaveChanges);
        if (answer == BTN::Yes) {
            // Yes reposts OK, so the save goes through the normal accept-and-complete path while
            // the window stays open for now.
            window().post(EVENT::Accepted, sheet_.okButton);
            return true;
        }
        if (answer != BTN::No) {
            FocusFirstField();
            return true;
        }
    } else if (changed && sheet_.closeQuestion == CloseQuestion::ConfirmCancel) {
        if (ShowWarningPlain(WARN::ConfirmCancel) != BTN::Yes) {
            FocusFirstField();
            return true;
        }
    }
    // The number goes back only when the form ends cancelled, and claimedNumber_ is cleared so it
    // is not given back twice.
    if (claimedNumber_ != 0 && LOC.Response == RESP::Cancelled) {
        // Never added: the number goes back unless another station claimed one since.
        file().releaseNumber(numberCounter(), claimedNumber_);
        claimedNumber_ = 0;
    }
    return false;
}

void FormProcedure::recall() {
    const rt::ControlState* c = window().control(window().focus());
    // Only ditto controls recall. The control's use names the field, and a negative index means it
    // is not a field of this file.
    if (!c || std::find(sheet_.dittoControls.begin(), sheet_.dittoControls.end(),
                        c->structure.number) == sheet_.dittoControls.end())
        return;
    const int field = file().decl().fieldIndex(c->structure.use);
    if (field < 0) return;
    const rt::RecordBuffer& saved = sheet_.history->record(file().decl());
    file().buf().setValue(field, saved.value(field));
    window().display();
}

bool FormProcedure::lookup(int control, bool entrySelected) {
    // The first lookup matching the control and the kind of event is the only one run; the return
    // value says whether any matched.
    for (const FormLookup& l : sheet_.lookups) {
        if (l.control != control || l.onEntry != entrySelected || !l.selectList) continue;
        if (l.onEntry) {
            if (l.prepare) l.prepare();
            // On entry, a value found by key in the other file needs no list.
            if (l.file && l.key >= 0 && l.file->get(l.key) == 0) return true;
        }
        const long answer = CallLookup(l.selectList);
        // The chosen values are taken when the list completed, or always when
        // takeOnlyWhenCompleted is false.
        if ((answer == RESP::Completed || !l.takeOnlyWhenCompleted) && l.take) l.take();
        SyncWindow();
        return true;
    }
    return false;
}
