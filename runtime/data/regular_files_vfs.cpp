#include "runtime/data/regular_files_vfs.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <mutex>

#include "runtime/text/user_files.h"

namespace rt::detail {
namespace {

sqlite3_vfs* real = nullptr;

int openRegular(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    struct stat entry {};
    if (name && ::lstat(name, &entry) == 0 && !notRegularKind(entry.st_mode).empty()) {
        // Told through xGetLastError, as SQLite tells its own failures.
        errno = S_ISLNK(entry.st_mode) ? ELOOP : ENXIO;
        file->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    return real->xOpen(real, name, file, flags, outFlags);
}
int removeFile(sqlite3_vfs*, const char* name, int syncDir) {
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
