/*
 * Checks and opens the files a user names, and prepares a file written in place of one of them.
 * notRegularKind is the single mode test behind every refusal. openUserFile applies it to the
 * descriptor after opening, and userFileKind applies it to the name without opening.
 * mayReplaceUserFile, replaceRefusal and replacedFileFacts judge an existing target through lstat,
 * so a link under the name counts as replaceable and is never followed. partNameBeside and
 * keepRightsOf serve the write-beside step: the part file gets a name within NAME_MAX and the
 * rights of the file it will replace.
 */
#include "runtime/text/user_files.h"

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "runtime/text/file_names.h"
#include "runtime/text/own_files.h"

namespace rt {

std::string_view notRegularKind(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "no regular file";
}

std::string_view userFileKind(const std::filesystem::path& path) {
    struct stat about {};
    if (::stat(path.c_str(), &about) != 0) return {};
    return notRegularKind(about.st_mode);
}

int openUserFile(const std::filesystem::path& path, int flags, std::string* kind) {
    if (kind) kind->clear();
    // O_NONBLOCK keeps the open from waiting on a pipe with no writer or on a device; 0666 less
    // the umask matters only when flags include O_CREAT.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A pipe without a reader opened for writing, a device without its driver.
        if (errno == ENXIO && kind) *kind = userFileKind(path);
        return -1;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
        // close may change errno, so the open's failure reason is saved and restored for the
        // caller.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    // The kind is tested on the opened descriptor, not the name, so the file judged is the one
    // actually opened.
    if (const std::string_view what = notRegularKind(opened.st_mode); !what.empty()) {
        ::close(fd);
        if (kind) *kind = what;
        errno = S_ISDIR(opened.st_mode) ? EISDIR : ENXIO;
        return -1;
    }
    // The caller's own O_NONBLOCK is kept; otherwise it is cleared, because it was needed only to
    // get through the open.
    if ((flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int mayReplaceUserFile(const std::filesystem::path& target) {
    struct stat there {};
    // A missing name answers 0, since nothing stands there to replace; any other lstat failure
    // answers its own errno.
    if (::lstat(target.c_str(), &there) != 0) return errno == ENOENT ? 0 : errno;
    if (S_ISLNK(there.st_mode)) return 0;
    if (S_ISDIR(there.st_mode)) return EISDIR;
    if (!notRegularKind(there.st_mode).empty()) return ENXIO;
    // The file system judges the rights (owner, group, mode, access lists, root) as it would
    // for writing into the file: a rename in the folder would replace it without asking.
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    // flock is only a probe: it fails when another process holds any flock on the file, and close
    // releases this lock at once.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free ? 0 : EWOULDBLOCK;
}

std::string replaceRefusal(std::string_view fileSystemName) {
    const std::filesystem::path target = givenFilePath(fileSystemName);
    struct stat there {};
    // Only a regular file gets a refusal here; a folder, a pipe, a device or a missing name
    // answers empty.
    if (::lstat(target.c_str(), &there) != 0 || !S_ISREG(there.st_mode)) return {};
    const int refused = mayReplaceUserFile(target);
    if (refused == 0) return {};
    // Rights, read-only media, locks and busy executables all read as "Access Denied"; any other
    // errno is given in strerror's words.
    const std::string why = refused == EACCES || refused == EPERM || refused == EROFS ||
                                    refused == EWOULDBLOCK || refused == ETXTBSY
                                ? "Access Denied"
                                : std::strerror(refused);
    return shownFileName(fileSystemName) + " cannot be replaced: " + why + ".";
}

std::string userNameOf(uid_t uid) {
    // When the buffer is too small or the account is unknown, the fallback applies: uid 1001
    // without an entry reads "user 1001".
    std::vector<char> text(16384);
    passwd entry{}, *found = nullptr;
    if (::getpwuid_r(uid, &entry, text.data(), text.size(), &found) == 0 && found)
        return found->pw_name;
    return "user " + std::to_string(uid);
}

std::string replacedFileFacts(const std::filesystem::path& target) {
    struct stat there {};
    if (::lstat(target.c_str(), &there) != 0 || !S_ISREG(there.st_mode)) return {};
    std::string facts;
    // A file is read-only only when none of the owner, group and other write bits is set.
    if ((there.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) facts += " and is read-only";
    if (there.st_uid != ::geteuid()) facts += " and belongs to " + userNameOf(there.st_uid);
    return facts;
}

std::string partNameBeside(const std::string& target, std::string_view suffix) {
    const std::size_t slash = target.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    // With NAME_MAX 255 and a 10-byte suffix, the last part keeps at most 245 bytes; a suffix of
    // NAME_MAX bytes or more still keeps 1 byte.
    const std::size_t longest = NAME_MAX > suffix.size() ? NAME_MAX - suffix.size() : 1;
    std::size_t keep = target.size() - start;
    if (keep > longest) {
        keep = longest;
        // Not in the middle of a UTF-8 character: back over its continuation bytes.
        while (keep > 1 && (static_cast<unsigned char>(target[start + keep]) & 0xC0) == 0x80)
            --keep;
    }
    return target.substr(0, start + keep) + std::string(suffix);
}

void keepRightsOf(const std::string& target, int partFd) {
    struct stat replaced {};
    // For nothing or a link under the name there are no rights to copy, so the part file takes the
    // default creation mode.
    if (::lstat(target.c_str(), &replaced) != 0 || !S_ISREG(replaced.st_mode)) {
        ::fchmod(partFd, fileCreationMode());
        return;
    }
    // The group alone where the owner cannot be given (any user may give a group of theirs);
    // the mode last, since a change of owner drops the set-user and set-group bits.
    if (::fchown(partFd, replaced.st_uid, replaced.st_gid) != 0) {
        // The result of the group-only fchown is ignored: if it also fails, the part keeps this
        // user's owner and group.
        [[maybe_unused]] const int group =
            ::fchown(partFd, static_cast<uid_t>(-1), replaced.st_gid);
    }
    ::fchmod(partFd, replaced.st_mode & 07777);
}

}  // namespace rt
