/*
 * Reads and writes a text file through the descriptor a LineFile holds, either as fixed-width
 * records padded with blanks (next, add) or as whole lines (readLine, appendLine). Reads go
 * through a 64 KiB chunk cache, byteAt, that compares each refill against the size and
 * modification time taken at open, so a file changed by another program ends reading with an error
 * instead of mixing old and new contents. Writes either append CR LF-ended lines to the opened
 * file, or go to a uniquely named part file beside the target that replace() syncs and renames
 * over it and discard() removes. Read, write and sync can be swapped process-wide through atomic
 * function pointers, where null means the system calls. Most calls clear the error first and
 * report failures through detail::setError.
 */
#include "runtime/data/line_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "runtime/data/errors.h"
#include "runtime/text/file_names.h"
#include "runtime/text/user_files.h"

namespace rt {
namespace {

// Size of each read into chunk_ and of holdsCrLf's scan buffer.
constexpr std::size_t kChunk = 65536;

// Shared by every LineFile in the process and atomic, so a setter on one thread and a reader on
// another do not race on the pointer; null selects pread, write and fsync.
std::atomic<LineFile::ReadFunction> readFunction{nullptr};
std::atomic<LineFile::WriteFunction> writeFunction{nullptr};
std::atomic<LineFile::SyncFunction> syncFunction{nullptr};
// Increased on every naming attempt, so part names made by one process differ; the pid in the name
// keeps them apart across processes.
std::atomic<unsigned> besideCount{0};

// One write call, which may write fewer bytes than asked; EINTR and short writes are left to the
// caller's loop in appendLine.
ssize_t writeSome(int fd, const void* buffer, std::size_t count) {
    const LineFile::WriteFunction write = writeFunction.load();
    return write ? write(fd, buffer, count) : ::write(fd, buffer, count);
}

int syncFile(int fd) {
    const LineFile::SyncFunction sync = syncFunction.load();
    return sync ? sync(fd) : ::fsync(fd);
}

// Only EINTR is retried; a short read is returned as is, and 0 means the end of the file.
ssize_t readAt(int fd, void* buffer, std::size_t count, off_t offset) {
    const LineFile::ReadFunction read = readFunction.load();
    for (;;) {
        const ssize_t n = read ? read(fd, buffer, count, offset) : pread(fd, buffer, count, offset);
        if (n >= 0 || errno != EINTR) return n;
    }
}

// A pipe, a device or a folder where a line file was named, said as what it is.
int refuseNotRegular(const std::string& name, std::string_view kind) {
    return detail::setError(FileError::AccessDenied, name, 0,
                            "it is " + std::string(kind) + ", not a file");
}

}  // namespace

void LineFile::setReadFunction(ReadFunction read) {
    readFunction.store(read);
}

void LineFile::setWriteFunctions(WriteFunction write, SyncFunction sync) {
    writeFunction.store(write);
    syncFunction.store(sync);
}

// The record starts as kRecordSize blanks.
LineFile::LineFile() : record_(kRecordSize, ' ') {}

LineFile::~LineFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!besideName_.empty()) ::unlink(besideName_.c_str());
}

// Longer text is cut and shorter text blank-padded, so record_ always holds exactly kRecordSize
// bytes.
void LineFile::setRecord(std::string_view text) {
    record_.assign(text.substr(0, kRecordSize));
    record_.resize(kRecordSize, ' ');
}

// EWOULDBLOCK is what a non-blocking flock returns when another process holds the lock, so it
// reads as access denied; unlisted errors keep errno and its strerror text.
int LineFile::failErrno(int error) {
    switch (error) {
        case ENOENT:
            return detail::setError(FileError::FileNotFound, name_);
        case EACCES:
        case EPERM:
        case EROFS:
        case EBADF:
        case EWOULDBLOCK:
        case EISDIR:
            return detail::setError(FileError::AccessDenied, name_);
        default:
            return detail::setError(FileError::FileSystemError, name_, error, std::strerror(error));
    }
}

int LineFile::create() {
    detail::clearError();
    if (isOpen()) return detail::setError(FileError::FileAlreadyOpen, name_);
    // Never through a link nor waiting on a pipe: only a regular file is emptied.
    std::string kind;
    // No O_TRUNC here: the file is emptied only after the lock below is taken.
    int fd = openUserFile(givenFilePath(name_), O_WRONLY | O_CREAT | O_NOFOLLOW, &kind);
    if (fd < 0 && errno == ELOOP)
        return detail::setError(FileError::AccessDenied, name_, 0,
                                "it is a symbolic link, which is not followed");
    if (fd < 0 && !kind.empty()) return refuseNotRegular(name_, kind);
    if (fd < 0) return failErrno(errno);
    // Another program holding the file with others denied keeps its contents.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ftruncate(fd, 0) != 0) {
        // errno is saved before close can overwrite it.
        int error = errno;
        ::close(fd);
        return failErrno(error);
    }
    ::close(fd);
    // The file is left closed; open() must follow to write to it.
    return 0;
}

int LineFile::createBeside() {
    detail::clearError();
    if (isOpen()) return detail::setError(FileError::FileAlreadyOpen, name_);
    const std::string target = givenFilePath(name_).string();
    // Another program holding the file with others denied keeps it; so does a file that may
    // not be written.
    if (const int refused = mayReplaceUserFile(target); refused == ENXIO)
        return refuseNotRegular(name_, userFileKind(target));
    else if (refused != 0)
        return failErrno(refused);
    // O_EXCL never reuses an existing name; up to 100 further names are tried on EEXIST. For
    // example, pid 4242 and count 7 give the suffix ".part-4242-7".
    for (int attempt = 0;; ++attempt) {
        std::string beside = partNameBeside(target, ".part-" + std::to_string(getpid()) + "-" +
                                                        std::to_string(besideCount.fetch_add(1)));
        const int fd = ::open(
            beside.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST && attempt < 100) continue;
            return failErrno(errno);
        }
        // The file replaced keeps what the user set: its mode, group and owner; a new one
        // takes its mode from the umask.
        keepRightsOf(target, fd);
        flock(fd, LOCK_EX | LOCK_NB);
        // From here the destructor removes the part file if neither replace() nor discard() does.
        besideName_ = std::move(beside);
        fd_ = fd;
        offset_ = 0;
        lastBytes_ = 0;
        readSinceOpen_ = false;
        chunk_.clear();
        return 0;
    }
}

// Order matters: the data is synced and closed before the rename, so the target name moves to a
// file whose bytes were flushed; on any failure the part file is removed and the target is left
// untouched.
int LineFile::replace() {
    detail::clearError();
    if (!isOpen() || besideName_.empty()) return detail::setError(FileError::FileNotOpen, name_);
    // The first error is kept: a close failure does not hide a sync failure.
    int error = syncFile(fd_) == 0 ? 0 : errno;
    if (::close(fd_) != 0 && error == 0) error = errno;
    fd_ = -1;
    const std::string target = givenFilePath(name_).string();
    if (error == 0 && ::rename(besideName_.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(besideName_.c_str());
        besideName_.clear();
        return failErrno(error);
    }
    besideName_.clear();
    // The rename itself reaches the disk with its folder.
    const std::string folder = std::filesystem::path(target).parent_path().string();
    // A target with no folder part gives an empty parent, and "." is synced instead.
    const int dir =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

// Closes whatever is open and removes the part file if there is one; with nothing open it
// succeeds.
int LineFile::discard() {
    detail::clearError();
    if (isOpen()) ::close(fd_);
    fd_ = -1;
    if (besideName_.empty()) return 0;
    const int rc = ::unlink(besideName_.c_str());
    besideName_.clear();
    return rc == 0 ? 0 : failErrno(errno);
}

// The low nibble of access picks the mode (0 read, 1 write-append, anything else
// read-write-append); a high nibble of 0x10 asks for an exclusive lock, otherwise shared. For
// example, 0x12 opens read-write-append under LOCK_EX.
int LineFile::open(int access) {
    detail::clearError();
    if (isOpen()) return detail::setError(FileError::FileAlreadyOpen, name_);
    int mode = access & 0x0F;
    int flags = mode == 0 ? O_RDONLY : mode == 1 ? O_WRONLY | O_APPEND : O_RDWR | O_APPEND;
    // Never waits for a pipe's writer or a device: only a regular file is read or written.
    std::string kind;
    int fd = openUserFile(givenFilePath(name_), flags, &kind);
    // A folder is exempted here and reaches failErrno, which reports EISDIR as access denied.
    if (fd < 0 && errno != EISDIR && !kind.empty()) return refuseNotRegular(name_, kind);
    if (fd < 0) return failErrno(errno);
    int lock = (access & 0xF0) == 0x10 ? LOCK_EX : LOCK_SH;
    if (flock(fd, lock | LOCK_NB) != 0) {
        ::close(fd);
        return detail::setError(FileError::AccessDenied, name_);
    }
    // Size and modification time are kept for byteAt's check that the file has not changed since
    // opening.
    struct stat opened;
    if (fstat(fd, &opened) != 0) {
        const int error = errno;
        ::close(fd);
        return failErrno(error);
    }
    fd_ = fd;
    offset_ = 0;
    lastBytes_ = 0;
    readSinceOpen_ = false;
    utf8_ = false;
    readErrno_ = 0;
    changed_ = false;
    openedSize_ = opened.st_size;
    openedTime_ = opened.st_mtim;
    // -1 means holdsCrLf has not looked yet.
    crLfSeen_ = -1;
    tooLong_ = false;
    chunk_.clear();
    chunkStart_ = 0;
    return 0;
}

int LineFile::close() {
    detail::clearError();
    if (!isOpen()) return detail::setError(FileError::FileNotOpen, name_);
    int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0 ? 0 : failErrno(errno);
}

// Rewinds to the start; the chunk is dropped so the next read fetches again.
int LineFile::set() {
    detail::clearError();
    if (!isOpen()) return detail::setError(FileError::FileNotOpen, name_);
    offset_ = 0;
    chunk_.clear();
    return 0;
}

// The byte (0 to 255) at offset, or -1 at the end, on a read error or after a change. A miss reads
// a new chunk starting at offset: with a chunk of 65536 bytes at 65536, offset 131072 misses and
// refills from there. Once readErrno_ or changed_ is set, every miss returns -1 until open()
// resets them.
int LineFile::byteAt(std::int64_t offset) {
    if (offset < chunkStart_ || offset >= chunkStart_ + static_cast<std::int64_t>(chunk_.size())) {
        if (readErrno_ != 0 || changed_) return -1;
        chunk_.resize(kChunk);
        const ssize_t n = readAt(fd_, chunk_.data(), kChunk, offset);
        if (n < 0) readErrno_ = errno;
        // A failed or empty read leaves the chunk empty, which returns -1 below.
        chunk_.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        chunkStart_ = offset;
        // Each chunk is held against the file as it was opened: a file shortened, grown or
        // rewritten meanwhile is not read on as if nothing had happened.
        struct stat now;
        if (readErrno_ == 0 && fstat(fd_, &now) == 0 &&
            (now.st_size != openedSize_ || now.st_mtim.tv_sec != openedTime_.tv_sec ||
             now.st_mtim.tv_nsec != openedTime_.tv_nsec))
            changed_ = true;
        if (readErrno_ != 0 || changed_) chunk_.clear();
        if (chunk_.empty()) return -1;
    }
    return static_cast<unsigned char>(chunk_[static_cast<std::size_t>(offset - chunkStart_)]);
}

// Reports why a read stopped: a read error first, then a change by another program, otherwise a
// plain end as RecordNotAvailable.
int LineFile::endOrReadError() {
    if (readErrno_ != 0)
        return detail::setError(
            FileError::FileSystemError, name_, readErrno_,
            "reading the file failed: " + std::string(std::strerror(readErrno_)));
    if (changed_)
        return detail::setError(FileError::FileSystemError, name_, 0,
                                "the file was changed by another program while it was read");
    return detail::setError(FileError::RecordNotAvailable, name_);
}

// Fills record_ from column 0 up to CR LF, the end or byte 26; a tab moves to the next multiple of
// 8, and a lone CR or LF is kept as a character. For example, "ab\tc" puts a at 0, b at 1 and c at
// 8.
int LineFile::next() {
    detail::clearError();
    if (!isOpen()) return detail::setError(FileError::FileNotOpen, name_);
    std::int64_t pos = offset_;
    int first = byteAt(pos);
    // Byte 26 ends the data as the end of the file does.
    if (first < 0 || first == 26) return endOrReadError();
    record_.assign(kRecordSize, ' ');
    int column = 0;
    for (;;) {
        int c = byteAt(pos);
        if (c < 0 || c == 26) break;
        if (c == '\r' && byteAt(pos + 1) == '\n') {
            pos += 2;
            break;
        }
        if (column == kRecordSize) break;  // the rest reads as a line of its own
        ++pos;
        if (c == '\t') {
            column = std::min(kRecordSize, (column / 8 + 1) * 8);
        } else {
            record_[static_cast<std::size_t>(column++)] = static_cast<char>(c);
        }
    }
    // A record interrupted by a read error or change is dropped and the offset stays where it was.
    if (readErrno_ != 0 || changed_) return endOrReadError();
    // Counts the bytes consumed, line end included, for bytes().
    lastBytes_ = pos - offset_;
    offset_ = pos;
    readSinceOpen_ = true;
    return 0;
}

// A line ends at LF, at CR LF, or at a lone CR only in files without CR LF; a line reaching
// longestLine_ is cut with tooLong_ set, and the rest is read as the next line.
int LineFile::readLine(std::string& line) {
    detail::clearError();
    if (!isOpen()) return detail::setError(FileError::FileNotOpen, name_);
    std::int64_t pos = offset_;
    // The byte-order mark is checked only when reading from offset 0, so a rewind through set()
    // checks it again.
    if (pos == 0) {
        utf8_ = byteAt(0) == 0xEF && byteAt(1) == 0xBB && byteAt(2) == 0xBF;
        if (utf8_) pos = 3;
    }
    int first = byteAt(pos);
    if (first < 0 || first == 26) return endOrReadError();
    // For example, "a\rb\r\n" holds CR LF, so the lone CR stays in the line "a\rb"; in a file
    // without any CR LF, "a\rb" reads as two lines.
    const bool loneCrEnds = !holdsCrLf();
    line.clear();
    lineEnd_ = "";
    tooLong_ = false;
    for (;;) {
        int c = byteAt(pos);
        if (c < 0 || c == 26) break;
        // The line's end is looked for before its length: a line of the longest length
        // followed by its end is whole.
        if (c == '\n') {
            ++pos;
            lineEnd_ = "\n";
            break;
        }
        if (c == '\r') {
            const bool pair = byteAt(pos + 1) == '\n';
            if (pair || loneCrEnds) {
                pos += pair ? 2 : 1;
                lineEnd_ = pair ? "\r\n" : "\r";
                break;
            }
        }
        if (line.size() >= longestLine_) {
            // The byte that did not fit is not consumed; it starts the next read.
            tooLong_ = true;
            break;
        }
        ++pos;
        line.push_back(static_cast<char>(c));
    }
    if (readErrno_ != 0 || changed_) return endOrReadError();
    lastBytes_ = pos - offset_;
    offset_ = pos;
    readSinceOpen_ = true;
    return 0;
}

// Looked for once per opening, from the file's start up to its first CR LF. The look stops
// where the data ends (byte 26, the end of the file), and at a stretch longer than the
// longest line without any line end, which no reading goes past.
bool LineFile::holdsCrLf() {
    // Cached as 1 (found) or 0 (not found). The scan reads through readAt directly, leaving chunk_
    // untouched; a read error or the end also gives false.
    if (crLfSeen_ >= 0) return crLfSeen_ == 1;
    crLfSeen_ = 0;
    std::vector<char> buffer(kChunk);
    std::int64_t at = 0;
    std::size_t sinceEnd = 0;
    bool lastCr = false;
    for (;;) {
        const ssize_t n = readAt(fd_, buffer.data(), buffer.size(), at);
        if (n <= 0) return false;
        for (ssize_t i = 0; i < n; ++i) {
            const char c = buffer[static_cast<std::size_t>(i)];
            if (c == '\n' && lastCr) {
                crLfSeen_ = 1;
                return true;
            }
            if (c == 26) return false;
            lastCr = c == '\r';
            // Bytes since the last CR or LF.
            sinceEnd = c == '\r' || c == '\n' ? 0 : sinceEnd + 1;
            if (sinceEnd > longestLine_) return false;
        }
        at += n;
    }
}

// Trailing blanks are dropped, so an all-blank record writes an empty line.
int LineFile::add() {
    std::size_t end = record_.find_last_not_of(' ');
    return appendLine(end == std::string::npos ? std::string_view()
                                               : std::string_view(record_).substr(0, end + 1));
}

// Every line is ended with CR LF; writes loop over short writes and EINTR.
int LineFile::appendLine(std::string_view text) {
    detail::clearError();
    if (!isOpen()) return detail::setError(FileError::FileNotOpen, name_);
    std::string line(text);
    line += "\r\n";
    const char* p = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        ssize_t n = writeSome(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            // A partly written line would end the file with a fragment that a retry
            // appends after: the file is cut back to its last whole line.
            const auto written = static_cast<off_t>(line.size() - left);
            struct stat now;
            if (written > 0 && fstat(fd_, &now) == 0) {
                // O_APPEND put the fragment at the end, so cutting the last written bytes removes
                // it: with 4 of 10 bytes written and a file of 104 bytes, it is cut back to 100.
                [[maybe_unused]] const int cut = ftruncate(fd_, now.st_size - written);
            }
            return failErrno(error);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The chunk is dropped, so a read after a write fetches again.
    chunk_.clear();
    return 0;
}

// After a read, the bytes the last record or line consumed; before any read, the file's size,
// through fstat when open or stat by name when closed, and 0 when that fails.
std::int64_t LineFile::bytes() {
    if (readSinceOpen_) return lastBytes_;
    struct stat st;
    if (isOpen() ? fstat(fd_, &st) != 0 : stat(givenFilePath(name_).c_str(), &st) != 0) return 0;
    return st.st_size;
}

int LineFile::remove() {
    detail::clearError();
    if (isOpen()) return detail::setError(FileError::FileAlreadyOpen, name_);
    if (::unlink(givenFilePath(name_).c_str()) != 0) return failErrno(errno);
    return 0;
}

// The command is ignored and the call always succeeds.
int LineFile::send(std::string_view /*command*/) {
    detail::clearError();
    return 0;
}

}  // namespace rt
