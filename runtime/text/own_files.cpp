/*
 * Creates and opens the program's own files so that links and special files are refused and new
 * files get their modes from the process umask. The umask is read from /proc, with a brief umask
 * swap under a lock as the fallback. openOwnFile checks the kind of file after opening it.
 * createHeldOwnFile makes a randomly named file, lets the caller hold it, and then renames it to
 * its final name.
 */
#include "runtime/text/own_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <mutex>
#include <random>
#include <string>

#include "runtime/text/user_files.h"

namespace rt {
namespace {

// The umask as /proc tells it; asking umask(2) means changing it for a moment, which
// another thread making a file meanwhile would feel, so that is only the way out.
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) != 0) continue;
        try {
            // The field is octal: "0022" gives 022, and fileCreationMode is then 0644.
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8)) & 0777;
        } catch (...) {
            break;
        }
    }
    static std::mutex swapping;
    std::lock_guard<std::mutex> hold(swapping);
    // The umask is set back at once; the lock keeps two calls here from reading each other's
    // temporary 077.
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return mask & 0777;
}

}  // namespace

mode_t fileCreationMode() {
    return 0666 & ~currentUmask();
}

mode_t folderCreationMode() {
    return 0777 & ~currentUmask();
}

int openOwnFile(const std::string& path, int flags) {
    // O_NONBLOCK keeps the open of a named pipe from waiting for a writer; it is taken off below
    // unless the caller asked for it.
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return -1;  // a link: ELOOP
    struct stat opened {};
    // The kind is checked on the opened descriptor rather than on the name, so the check concerns
    // the very file that was opened.
    if (::fstat(fd, &opened) != 0 || !notRegularKind(opened.st_mode).empty()) {
        ::close(fd);
        errno = ENXIO;
        return -1;
    }
    if ((flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int createHeldOwnFile(const std::filesystem::path& folder, std::string_view prefix,
                      std::string_view suffix, const std::function<bool(int)>& hold,
                      std::string& path) {
    static std::random_device random;
    constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(prefix);
        for (int i = 0; i < 8; ++i)
            name += kLetters[random() % kLetters.size()];
        const std::filesystem::path unheld = folder / name;
        const int fd = ::open(unheld.c_str(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_APPEND | O_CLOEXEC, 0666);
        // Only a name already taken leads to another try; any other failure returns at once, and
        // 100 taken names give EEXIST.
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return -1;
        const std::string held = unheld.string() + std::string(suffix);
        if (hold(fd) && ::rename(unheld.c_str(), held.c_str()) == 0) {
            path = held;
            return fd;
        }
        // errno is saved because unlink and close may change it.
        const int error = errno;
        ::unlink(unheld.c_str());
        ::close(fd);
        errno = error;
        return -1;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace rt
