#include "runtime/data/regular_files_vfs.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/data/journal_match.h"
#include "runtime/text/user_files.h"

namespace rt::detail {
namespace {

sqlite3_vfs* real = nullptr;
thread_local int writeAheadLogsAllowed = 0;
thread_local bool refusedWriteAheadLog = false;
// The journal this thread's connection opened to play back; its deletion ends the playback.
thread_local std::string journalPlayedBack;

// Whether the user database counts `uid` among the members of `group`; nothing for a user
// it does not know.
std::optional<bool> inGroup(uid_t uid, gid_t group) {
    std::vector<char> text(16384);
    passwd entry{}, *found = nullptr;
    if (::getpwuid_r(uid, &entry, text.data(), text.size(), &found) != 0 || !found)
        return std::nullopt;
    if (found->pw_gid == group) return true;
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
        groups.resize(static_cast<std::size_t>(count));
        if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) return false;
    }
    groups.resize(static_cast<std::size_t>(count));
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// Whether only the owner of the folder holding `entry` and the members of `group` may make
// files in it: then a user other than the folder's owner who left `entry` there belonged to the
// group. This tells the group of a user the user database does not know (a station of another
// machine reaching the folder through a share). A folder with an access list may grant the
// right beyond its mode bits, and one that cannot be read is not relied on.
bool onlyGroupMayMakeFilesBeside(const std::string& entry, uid_t uid, gid_t group) {
    const std::string::size_type slash = entry.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : entry.substr(0, slash);
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0 || dir.st_uid == uid || dir.st_gid != group) return false;
    if ((dir.st_mode & S_IWOTH) != 0 || (dir.st_mode & S_IWGRP) == 0) return false;
    if (::getxattr(folder.c_str(), "system.posix_acl_access", nullptr, 0) >= 0) return false;
    return errno == ENODATA || errno == ENOTSUP;
}

// Whether the user who left `companion` may write the record file `file`: root, the file's
// owner (who may give themselves the right at any time, and to whom SQLite, run by root,
// gives the journals it makes), and the others by the file's rights for its group and for
// everyone else.
bool mayWrite(uid_t uid, const struct stat& file, const std::string& companion) {
    if (uid == 0 || uid == file.st_uid) return true;
    const std::optional<bool> member = inGroup(uid, file.st_gid);
    if (member ? *member : onlyGroupMayMakeFilesBeside(companion, uid, file.st_gid))
        return (file.st_mode & S_IWGRP) != 0;
    return (file.st_mode & S_IWOTH) != 0;
}

// The record file a journal or write-ahead log belongs to, by SQLite's names for them.
std::string recordFileOf(std::string_view companion) {
    for (std::string_view suffix : {std::string_view("-journal"), std::string_view("-wal")}) {
        if (companion.size() > suffix.size() &&
            companion.substr(companion.size() - suffix.size()) == suffix)
            return std::string(companion.substr(0, companion.size() - suffix.size()));
    }
    return {};
}

// A record file opened through SQLite's own file system. Closing a descriptor of the file
// would let go of every lock this process's connections hold on it; SQLite's keeps such a
// descriptor open until they are let go.
class DatabaseFile {
  public:
    DatabaseFile(const std::string& path, int flags)
        : path_(path), storage_((real->szOsFile + sizeof(Slot) - 1) / sizeof(Slot)) {
        file_ = reinterpret_cast<sqlite3_file*>(storage_.data());
        int out = 0;
        open_ = real->xOpen(real, path_.c_str(), file_, flags | SQLITE_OPEN_MAIN_DB, &out) ==
                    SQLITE_OK &&
                file_->pMethods;
    }
    ~DatabaseFile() {
        if (open_) file_->pMethods->xClose(file_);
    }
    DatabaseFile(const DatabaseFile&) = delete;
    DatabaseFile& operator=(const DatabaseFile&) = delete;

    bool read(std::string& out, std::size_t size, sqlite3_int64 offset) {
        out.assign(size, '\0');
        return open_ && file_->pMethods->xRead(file_, out.data(), static_cast<int>(size), offset) ==
                            SQLITE_OK;
    }
    bool write(std::string_view bytes, sqlite3_int64 offset) {
        return open_ && file_->pMethods->xWrite(file_, bytes.data(), static_cast<int>(bytes.size()),
                                                offset) == SQLITE_OK;
    }
    bool sync() { return open_ && file_->pMethods->xSync(file_, SQLITE_SYNC_NORMAL) == SQLITE_OK; }
    std::uint64_t size() {
        sqlite3_int64 bytes = 0;
        if (!open_ || file_->pMethods->xFileSize(file_, &bytes) != SQLITE_OK) return 0;
        return static_cast<std::uint64_t>(bytes);
    }

  private:
    using Slot = std::max_align_t;
    std::string path_;  // the open file keeps a pointer to its name
    std::vector<Slot> storage_;
    sqlite3_file* file_ = nullptr;
    bool open_ = false;
};

enum class JournalKind { NotHot, FilesOwn, Stray };

// Whether the journal beside `recordFile` is one SQLite would play back, and if so whether it
// was written against the file as it now stands. A journal whose first byte is zero was never
// synced, is not played back and is taken over by the next write.
JournalKind kindOfJournal(const std::string& recordFile, const std::string& journal) {
    if (!real) return JournalKind::NotHot;
    const int fd = ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return JournalKind::NotHot;
    struct stat entry {};
    char first = 0;
    if (::fstat(fd, &entry) != 0 || !S_ISREG(entry.st_mode) || ::pread(fd, &first, 1, 0) != 1 ||
        first == 0) {
        ::close(fd);
        return JournalKind::NotHot;
    }
    const JournalReader read = [fd](std::uint64_t offset, std::size_t size, std::string& out) {
        out.assign(size, '\0');
        return ::pread(fd, out.data(), size, static_cast<off_t>(offset)) ==
               static_cast<ssize_t>(size);
    };
    DatabaseFile file(recordFile, SQLITE_OPEN_READONLY);
    const std::uint64_t fileSize = file.size();
    std::string header, firstPage;
    bool fits = false;
    if (file.read(header, 100, 0)) {
        const std::uint32_t pageSize = pageSizeOf(header);
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(pageSize, fileSize));
        fits = pageSize != 0 && file.read(firstPage, wanted, 0) &&
               journalFitsFile(read, static_cast<std::uint64_t>(entry.st_size), firstPage);
    }
    ::close(fd);
    return fits ? JournalKind::FilesOwn : JournalKind::Stray;
}

// A journal was played back into `recordFile`: its change counter is moved on, so that the
// state put back differs from every state a writer killed in its next transaction can leave,
// and a copy of the journal put back after the next save no longer fits the file. The size
// in the header stays valid, its counter moved with it.
void markPlayedBack(const std::string& recordFile) {
    DatabaseFile file(recordFile, SQLITE_OPEN_READWRITE);
    std::string counter;
    if (!file.read(counter, 4, 24)) return;
    std::uint32_t value = 0;
    for (char c : counter)
        value = value << 8 | static_cast<unsigned char>(c);
    ++value;
    for (int i = 3; i >= 0; --i, value >>= 8)
        counter[static_cast<std::size_t>(i)] = static_cast<char>(value & 0xFF);
    if (file.write(counter, 24) && file.write(counter, 92)) file.sync();
}

int refuse(sqlite3_file* file, int systemError) {
    // Told through xGetLastError, as SQLite tells its own failures.
    errno = systemError;
    file->pMethods = nullptr;
    return SQLITE_CANTOPEN;
}

int openRegular(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    struct stat entry {};
    const bool exists = name && ::lstat(name, &entry) == 0;
    if (exists && !notRegularKind(entry.st_mode).empty())
        return refuse(file, S_ISLNK(entry.st_mode) ? ELOOP : ENXIO);
    if (name && (flags & SQLITE_OPEN_WAL) && writeAheadLogsAllowed == 0) {
        refusedWriteAheadLog = true;
        return refuse(file, EPERM);
    }
    if (exists && (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL))) {
        const std::string recordFile = recordFileOf(name);
        if (!recordFile.empty() && !foreignCompanion(recordFile, name).empty())
            return refuse(file, EPERM);
        if (!recordFile.empty() && (flags & SQLITE_OPEN_MAIN_JOURNAL)) {
            const JournalKind kind = kindOfJournal(recordFile, name);
            if (kind == JournalKind::Stray) return refuse(file, EPERM);
            // Opened to write, a journal SQLite found hot is opened to be played back.
            if (kind == JournalKind::FilesOwn && (flags & SQLITE_OPEN_READWRITE))
                journalPlayedBack = name;
        }
    }
    return real->xOpen(real, name, file, flags, outFlags);
}
int removeFile(sqlite3_vfs*, const char* name, int syncDir) {
    // Marked before the journal goes: a station stopped between the two plays it back again,
    // which puts back what it holds already.
    if (name && !journalPlayedBack.empty() && journalPlayedBack == name) {
        journalPlayedBack.clear();
        markPlayedBack(recordFileOf(name));
    }
    return real->xDelete(real, name, syncDir);
}
int accessFile(sqlite3_vfs*, const char* name, int flags, int* out) {
    return real->xAccess(real, name, flags, out);
}
int fullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return real->xFullPathname(real, name, size, out);
}
void* dlOpen(sqlite3_vfs*, const char* name) {
    return real->xDlOpen(real, name);
}
void dlError(sqlite3_vfs*, int size, char* out) {
    real->xDlError(real, size, out);
}
void (*dlSym(sqlite3_vfs*, void* handle, const char* symbol))() {
    return real->xDlSym(real, handle, symbol);
}
void dlClose(sqlite3_vfs*, void* handle) {
    real->xDlClose(real, handle);
}
int randomness(sqlite3_vfs*, int size, char* out) {
    return real->xRandomness(real, size, out);
}
int sleepFor(sqlite3_vfs*, int microseconds) {
    return real->xSleep(real, microseconds);
}
int currentTime(sqlite3_vfs*, double* out) {
    return real->xCurrentTime(real, out);
}
int lastError(sqlite3_vfs*, int size, char* out) {
    return real->xGetLastError(real, size, out);
}
int currentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return real->xCurrentTimeInt64(real, out);
}

sqlite3_vfs layer{2,        0,           0,          nullptr,          "tovik-regular-files",
                  nullptr,  openRegular, removeFile, accessFile,       fullPathname,
                  dlOpen,   dlError,     dlSym,      dlClose,          randomness,
                  sleepFor, currentTime, lastError,  currentTimeInt64, nullptr,
                  nullptr,  nullptr};

}  // namespace

std::string foreignCompanion(const std::string& recordFile, const std::string& companion) {
    struct stat file {
    }, left{};
    if (::lstat(companion.c_str(), &left) != 0 || !S_ISREG(left.st_mode)) return {};
    if (::stat(recordFile.c_str(), &file) != 0 || mayWrite(left.st_uid, file, companion)) return {};
    return companion + " belongs to " + userNameOf(left.st_uid) + ", who may not write " +
           recordFile;
}

WriteAheadLogAllowed::WriteAheadLogAllowed() {
    ++writeAheadLogsAllowed;
}

WriteAheadLogAllowed::~WriteAheadLogAllowed() {
    --writeAheadLogsAllowed;
}

std::string refusalBeside(const std::string& recordFile) {
    const bool refusedLog = std::exchange(refusedWriteAheadLog, false);
    for (const char* suffix : {"-journal", "-wal"}) {
        if (std::string why = foreignCompanion(recordFile, recordFile + suffix); !why.empty())
            return why;
    }
    if (const std::string journal = recordFile + "-journal";
        kindOfJournal(recordFile, journal) == JournalKind::Stray)
        return journal +
               " is not this file's journal as it now stands: an older copy, or another "
               "file's";
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string beside = recordFile + suffix;
        struct stat entry {};
        if (::lstat(beside.c_str(), &entry) != 0) continue;
        if (S_ISLNK(entry.st_mode)) return beside + " is a symbolic link, which is not followed";
        if (const std::string_view kind = notRegularKind(entry.st_mode); !kind.empty())
            return beside + " is " + std::string(kind) + ", not a file";
    }
    if (refusedLog)
        return recordFile + "-wal is a write-ahead log, which a record file never keeps";
    return {};
}

void openRegularFilesOnly() {
    static std::once_flag once;
    std::call_once(once, [] {
        real = sqlite3_vfs_find(nullptr);
        if (!real || real->iVersion < 2) return;
        layer.szOsFile = real->szOsFile;
        layer.mxPathname = real->mxPathname;
        sqlite3_vfs_register(&layer, 1);
    });
}

}  // namespace rt::detail
