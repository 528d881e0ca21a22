#include "runtime/data/lock_waiters.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "runtime/data/record_file.h"
#include "runtime/text/own_files.h"

namespace rt {
namespace {

std::string signName(RecordFile& file) {
    return file.name() + ".wait";
}

}  // namespace

LockWaitSign::LockWaitSign(RecordFile& file) {
    fd_ = openOwnFile(signName(file), O_RDWR | O_CREAT);
    if (fd_ < 0)
        return;  // no sign (or a link or pipe planted in its place): the wait goes on
                 // unannounced
    // The holder only tests with a non-blocking exclusive lock, so this never waits long.
    if (::flock(fd_, LOCK_SH) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

LockWaitSign::~LockWaitSign() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the shared lock
}

bool othersWaitForLock(RecordFile& file) {
    const int fd = openOwnFile(signName(file), O_RDONLY);
    if (fd < 0) return false;  // no one has ever waited here, or no sign can be
    // flock locks belong to open files, so a sign of another thread of this process counts.
    const bool waiting = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return waiting;
}

}  // namespace rt
