#include "runtime/print/part_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>

#include "runtime/print/run_files.h"
#include "runtime/text/user_files.h"

namespace rt {
namespace {

constexpr std::string_view kPartSuffix = ".part-";
constexpr std::size_t kRandomLength = 6;

std::string partName(const std::string& target) {
    static std::random_device random;
    constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(kPartSuffix);
    for (std::size_t i = 0; i < kRandomLength; ++i)
        suffix += kLetters[random() % kLetters.size()];
    return partNameBeside(target, suffix);
}

}  // namespace

int createPartFile(const std::string& target, std::string& temporary) {
    // Made unnamed and listed as this run's own, then given its name: a run killed at any
    // instant leaves no part file that is not listed.
    const std::filesystem::path parent = std::filesystem::path(target).parent_path();
    const int unnamed =
        ::open(parent.empty() ? "." : parent.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (unnamed >= 0) {
        const std::string self = "/proc/self/fd/" + std::to_string(unnamed);
        for (int attempt = 0; attempt < 100; ++attempt) {
            temporary = partName(target);
            noteOwnFile(unnamed, temporary);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) ==
                0)
                return unnamed;
            if (errno != EEXIST) break;
        }
        ::close(unnamed);
    }
    // A file system without unnamed files: named first, listed right after.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = partName(target);
        const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            noteOwnFile(fd, temporary);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

}  // namespace rt
