#include "frame/guarded_write.h"

#include <string>

#include "frame/codes.h"
#include "frame/file_hooks.h"
#include "frame/globals.h"
#include "frame/saved_error.h"
#include "frame/warnings.h"
#include "runtime/data/errors.h"
#include "runtime/data/transaction.h"

namespace {

// The saved error of this thread's last guarded write that failed.
struct SavedFailure {
    long code = 0, fileCode = 0;
    std::string text, fileText;
};
thread_local SavedFailure lastFailure;

// Saves the file error for the warning (rolling the write back), and keeps it for a later one.
void SaveFailure() {
    SaveFileError();
    lastFailure = {GLO::SavedErrorCode, GLO::SavedFileErrorCode, GLO::SavedErrorText,
                   GLO::SavedFileErrorText};
}

}  // namespace

void SaveGuardedWriteFailure() {
    GLO::SavedErrorCode = lastFailure.code;
    GLO::SavedErrorText = lastFailure.text;
    GLO::SavedFileErrorCode = lastFailure.fileCode;
    GLO::SavedFileErrorText = lastFailure.fileText;
}

void SaveChangedElsewhere() {
    GLO::SavedErrorCode = rt::FileError::RecordChanged;
    GLO::SavedErrorText = std::string(rt::errorTextOf(rt::FileError::RecordChanged));
}

void ShowChangedElsewhere() {
    SaveChangedElsewhere();
    ShowWarningText(WARN::UpdateOperationError, "Record Changed by Another Station");
}

int GuardedUpdate(rt::RecordFile& file, int flag) {
    const std::string name = DisplayName(file);
    if (rt::logout(kGuardedWaitSeconds, {&file}) != 0) {
        SaveFailure();
        ShowWarning(WARN::TransactionFramingError, name, "Update");
        FinishUpdate(file);
        return GUARDED::Failed;
    }
    // The position stays with this call: a warning shown below lets other threads run, and
    // their writes must not change which record is reloaded here.
    const std::string position = file.position();
    GLO::SavedPosition = position;
    if (file.put() != 0) {
        SaveFailure();
        if (GLO::SavedErrorCode == rt::FileError::RecordChanged) {
            if (flag == 1)
                ShowWarningPlain(WARN::RecordWasNotUpdated);
            else
                ShowChangedElsewhere();
            file.watch();
            file.reget(position);
            FinishUpdate(file);
            return GUARDED::ChangedElsewhere;
        }
        ShowWarningText(WARN::UpdateOperationError, name);
        FinishUpdate(file);
        return GUARDED::Failed;
    }
    // A commit that fails wrote nothing and must not be reported as written.
    if (rt::commit() != 0) {
        SaveFailure();
        ShowWarningText(WARN::UpdateOperationError, name);
        FinishUpdate(file);
        return GUARDED::Failed;
    }
    FinishUpdate(file);
    return GUARDED::Done;
}

int GuardedDelete(rt::RecordFile& file) {
    const std::string name = DisplayName(file);
    const bool hasKey = !file.decl().keys().empty();
    const std::string position = hasKey ? file.position(0) : file.position();
    if (rt::logout(kGuardedWaitSeconds, {&file}) != 0) {
        SaveFailure();
        ShowWarning(WARN::TransactionFramingError, name, "Delete");
        FinishDelete(file);
        return GUARDED::Failed;
    }
    // The record is deleted as it was read, never read again first: a version another
    // station wrote since (a check it printed meanwhile) is refused as a stale PUT is, and
    // that version is loaded for the caller to show.
    if (file.deleteRecord() != 0) {
        SaveFailure();
        if (GLO::SavedErrorCode == rt::FileError::RecordChanged) {
            ShowChangedElsewhere();
            file.reget(position);
            FinishDelete(file);
            return GUARDED::ChangedElsewhere;
        }
        ShowWarningText(WARN::DeleteOperationError, name);
        FinishDelete(file);
        return GUARDED::Failed;
    }
    if (rt::commit() != 0) {
        SaveFailure();
        ShowWarningText(WARN::DeleteOperationError, name);
        FinishDelete(file);
        return GUARDED::Failed;
    }
    FinishDelete(file);
    return GUARDED::Done;
}
