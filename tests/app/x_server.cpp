#include "tests/app/x_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace xtest {
namespace {

using Clock = std::chrono::steady_clock;

// Starts `argv` with its output in `log` and `environment` added to this process's own.
pid_t spawn(const std::vector<std::string>& argv, const std::filesystem::path& log,
            const std::vector<std::pair<std::string, std::string>>& environment, int keepFd = -1) {
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid > 0) return pid;
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out >= 0) {
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
    }
    for (const auto& [name, value] : environment)
        setenv(name.c_str(), value.c_str(), 1);
    if (keepFd >= 0) fcntl(keepFd, F_SETFD, 0);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// A server, a window manager, starts within this on a busy machine (Xvfb compiles its keymap
// in a program of its own first); a server that ended is not waited for.
constexpr int kStartSeconds = 120;

// The display number the server wrote on `fd` once it listened; "" when it ended first (its
// end of the pipe closed) or after `seconds`.
std::string readDisplayNumber(int fd, int seconds) {
    std::string number;
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char c = 0;
        const ssize_t n = read(fd, &c, 1);
        if (n <= 0) break;
        if (c == '\n') return number;
        number += c;
    }
    return {};
}

// The end of a log file, for a message.
std::string tail(const std::filesystem::path& log) {
    std::ifstream in(log);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    return text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
}

// True once a client can connect to `display`; false when `server` ended first or after
// `seconds`.
bool waitForServer(const std::string& display, pid_t& server, int seconds) {
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < until) {
        int status = 0;
        if (waitpid(server, &status, WNOHANG) == server) {
            server = 0;  // reaped: there is nothing left to stop
            return false;
        }
        if (Display* d = XOpenDisplay(display.c_str())) {
            XCloseDisplay(d);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// True once a window manager has announced itself on the display's root window; false when
// `manager` ended first or after `seconds`.
bool waitForWindowManager(const std::string& display, pid_t& manager, int seconds) {
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < until) {
        int status = 0;
        if (waitpid(manager, &status, WNOHANG) == manager) {
            manager = 0;  // reaped: there is nothing left to stop
            return false;
        }
        if (Display* d = XOpenDisplay(display.c_str())) {
            const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            const bool found =
                XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type,
                                   &format, &items, &after, &data) == Success &&
                items == 1;
            if (data) XFree(data);
            XCloseDisplay(d);
            if (found) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The window manager's own settings, less its bindings of clicks inside a window: to focus
// and raise on a click it holds the click (a grab) and hands it on later, so that keys typed
// in the same millisecond reach the program before it. A person never types that fast
// behind a click; the test does, and wants the click first, as the person sees it.
std::vector<std::string> managerSettings(const std::filesystem::path& folder) {
    std::ifstream system("/etc/xdg/openbox/rc.xml");
    if (!system) return {};
    std::stringstream all;
    all << system.rdbuf();
    std::string text = all.str();
    const std::string open = "<context name=\"Client\">";
    if (const std::size_t from = text.find(open); from != std::string::npos)
        if (const std::size_t to = text.find("</context>", from); to != std::string::npos)
            text.erase(from, to + std::strlen("</context>") - from);
    const std::filesystem::path rc = folder / "rc.xml";
    std::ofstream(rc) << text;
    return {"--config-file", rc.string()};
}

}  // namespace

XServer::XServer() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tovik-x-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no folder for the X session");
    folder_ = pattern;
    try {
        start();
    } catch (...) {
        cleanUp();
        throw;
    }
}

void XServer::start() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    // The server finds a free display number itself and tells it on the pipe; it keeps
    // running as it is when its last client goes (no reset between the test's clients).
    server_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                     "-nolisten", "tcp", "-noreset"},
                    folder_ / "xvfb.log", {}, fds[1]);
    close(fds[1]);
    const auto began = Clock::now();
    const std::string number = readDisplayNumber(fds[0], kStartSeconds);
    close(fds[0]);
    if (number.empty() || !waitForServer(":" + number, server_, kStartSeconds)) {
        const auto waited =
            std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - began).count();
        throw std::runtime_error(
            "Xvfb did not start within " + std::to_string(waited) +
            " s (is the xvfb package installed?); it wrote: " + tail(folder_ / "xvfb.log"));
    }
    display_ = ":" + number;
    const std::string home = folder_.string();
    std::vector<std::string> manager = {"openbox", "--sm-disable"};
    for (const std::string& a : managerSettings(folder_))
        manager.push_back(a);
    for (int attempt = 0; attempt < 3; ++attempt) {
        manager_ = spawn(manager, folder_ / "openbox.log",
                         {{"DISPLAY", display_},
                          {"HOME", home},
                          {"XDG_CONFIG_HOME", home + "/config"},
                          {"XDG_CACHE_HOME", home + "/cache"},
                          {"XDG_DATA_HOME", home + "/data"}});
        if (waitForWindowManager(display_, manager_, kStartSeconds)) return;
        stop(manager_);
    }
    throw std::runtime_error(
        "openbox did not start (is the openbox package installed?); it wrote: " +
        tail(folder_ / "openbox.log"));
}

void XServer::useLayout(const std::string& layout) {
    pid_t pid = spawn({"setxkbmap", "-display", display_, layout}, folder_ / "setxkbmap.log", {});
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("setxkbmap could not set the layout " + layout);
}

XServer::~XServer() {
    cleanUp();
}

void XServer::cleanUp() {
    stop(manager_);
    stop(server_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void XServer::stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    const auto until = Clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid = 0;
}

}  // namespace xtest
