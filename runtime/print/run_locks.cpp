/*
 * Takes or tests a write lock over a whole file, held by the open file description.
 */
#include "runtime/print/run_locks.h"

#include <fcntl.h>
#include <unistd.h>

namespace rt {
namespace {

struct flock wholeFile(short type) {
    // Zeroed start and length cover the whole file, however long it grows.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

}  // namespace

bool lockWhole(int fd) {
    struct flock lock = wholeFile(F_WRLCK);
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool heldByAnother(int fd) {
    struct flock lock = wholeFile(F_WRLCK);
    return fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

}  // namespace rt
