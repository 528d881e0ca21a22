/*
 * Keeps the calling thread's last failure in one per-thread record and answers every query from
 * it. setError overwrites all of its fields at once, so nothing of an earlier error survives, and
 * clearError empties them. Once the thread's state is gone, errors are dropped and each getter
 * answers 0 or an empty text.
 */
#include "runtime/data/errors.h"

#include <sqlite3.h>

#include "runtime/data/thread_state.h"

namespace rt {
namespace {

struct LastError {
    int code = 0;
    std::string text;
    std::string file;
    int engineCode = 0;
    std::string engineText;
    std::string key;
};

// Null once the thread's state is gone (thread end): errors are then dropped.
LastError* last() {
    return detail::ThreadState<LastError>::get();
}

// A static empty string lets the getters return a reference even when the thread has no state.
const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

}  // namespace

// Codes not listed here answer "Unknown Error"; only 0 answers an empty text.
std::string_view errorTextOf(int code) {
    switch (code) {
        case FileError::None:
            return "";
        case FileError::FileNotFound:
            return "File Not Found";
        case FileError::AccessDenied:
            return "Access Denied";
        case FileError::EntryNotFound:
            return "Entry Not Found";
        case FileError::FileLocked:
            return "File Is Already Locked";
        case FileError::RecordNotAvailable:
            return "Record Not Available";
        case FileError::FileNotOpen:
            return "File Not Open";
        case FileError::DuplicateKey:
            return "Creates Duplicate Key";
        case FileError::KeysMustBeRebuilt:
            return "Key File Must Be Rebuilt";
        case FileError::InvalidDeclaration:
            return "Invalid Record Declaration";
        case FileError::FileAlreadyOpen:
            return "File Already Open";
        case FileError::LogoutActive:
            return "LOGOUT Already Active";
        case FileError::RecordChanged:
            return "Record Changed By Another Station";
        case FileError::FileSystemError:
            return "File System Error";
        case FileError::InvalidFilter:
            return "Invalid Filter Expression";
        default:
            return "Unknown Error";
    }
}

int errorCode() {
    return last() ? last()->code : 0;
}
const std::string& errorText() {
    return last() ? last()->text : emptyText();
}
const std::string& errorFile() {
    return last() ? last()->file : emptyText();
}
int fileErrorCode() {
    return last() ? last()->engineCode : 0;
}
const std::string& fileErrorText() {
    return last() ? last()->engineText : emptyText();
}
// Trailing blanks go before the cause is added: code 90 with the engine text "disk I/O error"
// gives "File System Error (disk I/O error)".
std::string errorTextWithCause() {
    std::string text(errorText());
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    if (errorCode() == FileError::FileSystemError && !fileErrorText().empty())
        text += " (" + fileErrorText() + ")";
    return text;
}
// The low byte of an extended code is its primary code, so every extended variant of SQLITE_FULL
// counts; with no error code set the answer is false.
bool errorFromFullDisk() {
    return errorCode() != 0 && (fileErrorCode() & 0xFF) == SQLITE_FULL;
}
const std::string& errorKey() {
    return last() ? last()->key : emptyText();
}

namespace detail {

void clearError() {
    LastError* e = last();
    if (!e) return;
    e->code = 0;
    e->text.clear();
    e->file.clear();
    e->engineCode = 0;
    e->engineText.clear();
    e->key.clear();
}

namespace {

// A look-up that finds nothing sets an error per record of a walk, and most of its texts
// are empty: clearing costs less than assigning nothing.
inline void assignText(std::string& to, std::string_view text) {
    if (text.empty())
        to.clear();
    else
        to.assign(text.data(), text.size());
}

}  // namespace

// The code comes back so that a failing operation can end with return setError(...), even when the
// thread's state is gone and nothing is stored.
int setError(int code, std::string_view file, int engineCode, std::string_view engineText,
             std::string_view key) {
    LastError* e = last();
    if (!e) return code;
    e->code = code;
    assignText(e->text, errorTextOf(code));
    assignText(e->file, file);
    e->engineCode = engineCode;
    assignText(e->engineText, engineText);
    assignText(e->key, key);
    return code;
}

int setErrorSaying(int code, std::string_view text, std::string_view file, int engineCode,
                   std::string_view engineText) {
    // setError first stores the code's usual text; the given text then replaces it.
    setError(code, file, engineCode, engineText);
    if (last()) last()->text = text;
    return code;
}

}  // namespace detail
}  // namespace rt
