#include "runtime/print/run_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "runtime/print/run_locks.h"
#include "runtime/text/hex_text.h"
#include "runtime/text/own_files.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNoteSuffix = ".run";

// The user's register folder, made private; empty when it cannot be trusted (another user's,
// a link, open to others).
fs::path registerFolder() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    const fs::path folder = base / ("tovik-runs-" + std::to_string(::geteuid()));
    ::mkdir(folder.c_str(), 0700);
    struct stat about {};
    if (::lstat(folder.c_str(), &about) != 0 || !S_ISDIR(about.st_mode) ||
        about.st_uid != ::geteuid() || (about.st_mode & 077) != 0)
        return {};
    return folder;
}

struct Register {
    std::mutex mutex;
    int fd = -1;
    pid_t owner = 0;  // a child forked from the run keeps a register of its own
    std::string path;
};

Register& ownRegister() {
    static Register reg;
    return reg;
}

// This process's register note, made and locked at its first use, before it takes the name
// that the search for ended runs' notes looks at.
int registerNote(Register& reg) {
    if (reg.fd >= 0 && reg.owner == ::getpid()) return reg.fd;
    reg.fd = -1;  // inherited from the parent: its note stays the parent's
    const fs::path folder = registerFolder();
    if (folder.empty()) return -1;
    std::string name;
    const int fd = createHeldOwnFile(folder, "run-" + std::to_string(::getpid()) + "-", kNoteSuffix,
                                     lockWhole, name);
    if (fd < 0) return -1;
    reg.fd = fd;
    reg.owner = ::getpid();
    reg.path = name;
    return fd;
}

}  // namespace

bool noteOwnFile(int fd, const std::string& path) {
    struct stat about {};
    if (::fstat(fd, &about) != 0) return false;
    const std::string absolute = fs::absolute(fs::path(path)).string();
    const std::string line = std::to_string(about.st_dev) + " " + std::to_string(about.st_ino) +
                             " " + toHex(absolute) + "\n";
    Register& reg = ownRegister();
    std::lock_guard<std::mutex> hold(reg.mutex);
    const int note = registerNote(reg);
    return note >= 0 &&
           ::write(note, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

int removeFilesOfEndedRuns() {
    const fs::path folder = registerFolder();
    if (folder.empty()) return 0;
    int removed = 0;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() != kNoteSuffix) continue;  // a note not yet held
        const int fd = openOwnFile(entry.path().string(), O_RDWR);
        if (fd < 0) continue;
        if (!lockWhole(fd)) {  // its run lives (this run's own included)
            ::close(fd);
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            unsigned long long device = 0, inode = 0;
            std::string path;
            if (!(words >> device >> inode >> path)) continue;
            if (std::string text; fromHex(path, text) && !text.empty())
                path = text;
            else
                continue;
            struct stat about {};
            if (::lstat(path.c_str(), &about) == 0 && S_ISREG(about.st_mode) &&
                about.st_dev == device && about.st_ino == inode && about.st_uid == ::geteuid() &&
                ::unlink(path.c_str()) == 0)
                ++removed;
        }
        ::unlink(entry.path().c_str());
        ::close(fd);
    }
    return removed;
}

}  // namespace rt
