// A record file keeps a rollback journal beside it. A write-ahead log needs memory shared by
// every station that opens the file, which stations on other machines reaching the folder
// through a network share do not have: a file switched to one (by a program that opened it
// on its own) is set back before it is used.

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "runtime/data/errors.h"
#include "runtime/data/file_instance.h"
#include "runtime/data/regular_files_vfs.h"

namespace rt::detail {
namespace {

// Whether the file's header says it keeps a write-ahead log (its read and write versions 2);
// a file too short for a header, or not SQLite's, is left for the opening to judge.
bool keepsWriteAheadLog(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    std::array<char, 20> header{};
    const ssize_t got = ::pread(fd, header.data(), header.size(), 0);
    ::close(fd);
    if (got != static_cast<ssize_t>(header.size())) return false;
    if (std::memcmp(header.data(), "SQLite format 3", 16) != 0) return false;
    return header[18] == 2 || header[19] == 2;
}

std::string folderOf(const std::string& name) {
    std::error_code ignored;
    return std::filesystem::absolute(std::filesystem::path(name), ignored).parent_path().string();
}

// Whether this thread's user may make and remove files in `folder`: checked with the rights
// the file system judges it by.
bool mayWrite(const std::string& folder) {
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace

int FileInstance::keepRollbackJournal(int waitMs) {
    if (!keepsWriteAheadLog(name)) return 0;
    // The log and its shared memory are judged as a journal is: only the record file's own.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (std::string why = foreignCompanion(name, name + suffix); !why.empty())
            return failAccess(0, why);
    }
    if (std::string why = refusalBeside(name); !why.empty()) return failAccess(0, why);
    std::string said;
    bool readOnly = false;
    {
        WriteAheadLogAllowed allowed;
        if (int code = openConnection(SQLITE_OPEN_READWRITE, waitMs)) return code;
        // SQLite opens a file the user may not write (or one on a read-only mount) to read.
        readOnly = sqlite3_db_readonly(db, "main") == 1;
        Statement mode(db, "PRAGMA journal_mode = DELETE");
        if (mode && mode.step() == SQLITE_ROW && mode.blob(0) == "delete") {
            mode = Statement();
            sqlite3_close(db);
            db = nullptr;
            if (!keepsWriteAheadLog(name)) return 0;
        } else {
            said = sqlite3_errmsg(db);
            mode = Statement();
            sqlite3_close(db);
            db = nullptr;
        }
    }
    // Setting it back writes the file and removes the log from its folder: a user who may
    // not do both is refused as any write of such a user is, whatever SQLite said.
    const std::string folder = folderOf(name);
    if (readOnly || !mayWrite(folder)) {
        return setError(FileError::AccessDenied, name, SQLITE_READONLY,
                        "the file keeps a write-ahead log, and this user may not write " +
                            (readOnly ? name : "the folder " + folder) +
                            " to set it back to a rollback journal");
    }
    return setError(FileError::FileSystemError, name, SQLITE_CANTOPEN,
                    "the file keeps a write-ahead log and could not be set back to a rollback "
                    "journal" +
                        (said.empty() || said == "not an error" ? std::string() : ": " + said));
}

}  // namespace rt::detail
