/*
 * Runs the program in a child process with its output in a numbered log, clicks past its first
 * window until the main menu has the keyboard, and ends it on destruction: SIGTERM first, then
 * SIGKILL after five seconds. running reaps the child without blocking and appends an end by
 * signal to the log, so log reports it too. ControlPlaces builds an unshown copy of each window
 * once, then turns a control's middle into a screen point from the real window's origin.
 */
#include "tests/app/program_on_x.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "runtime/qt/qt_snapshot.h"
#include "runtime/qt/qt_window.h"
#include "shell/main_menu_window.h"
#include "tests/app/x_server.h"

namespace xtest {
namespace {

using Clock = std::chrono::steady_clock;

// The program under test: build/tovik, or another build of it that TOVIK_X_PROGRAM names.
std::string programFile() {
    // An unset or empty TOVIK_X_PROGRAM falls back to TOVIK_PROGRAM.
    if (const char* other = std::getenv("TOVIK_X_PROGRAM"); other && *other) return other;
    return TOVIK_PROGRAM;
}

// Counts constructions so each run writes its own log: the first is program-1.log, the second
// program-2.log.
int runs = 0;

}  // namespace

ProgramOnX::ProgramOnX(XServer& server, XUser& user, const std::filesystem::path& folder) {
    log_ = server.folder() / ("program-" + std::to_string(++runs) + ".log");
    const std::string program = programFile();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // If the log cannot be opened, the child keeps the test's own output streams.
        const int out = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        // The child ends with 126 when the folder cannot be entered, and with 127 when execl
        // returns.
        if (chdir(folder.c_str()) != 0) _exit(126);
        setenv("DISPLAY", server.display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The intro window closes on a click; the main menu follows it. A busy machine may take
    // a minute to start the program; one that ended is not waited for.
    const std::string menuTitle = windows::main_menu::menuWindow().title;
    const auto until = Clock::now() + std::chrono::seconds(120);
    // Stops early once the child has ended, rather than waiting out the two minutes.
    while (Clock::now() < until && running()) {
        mainMenu_ = user.waitForTitle(menuTitle, std::chrono::milliseconds(100));
        if (mainMenu_) break;
        // Clicks the middle of whatever window is active, once per 100 ms wait, until the menu's
        // title shows.
        if (WindowId intro = user.active(); intro && user.shown(intro))
            user.click(user.centre(intro));
    }
    if (!mainMenu_ || !user.waitActive(mainMenu_))
        throw std::runtime_error("the program showed no main menu; it wrote: " + log());
}

ProgramOnX::~ProgramOnX() {
    if (!running()) return;
    kill(pid_, SIGTERM);
    const auto until = Clock::now() + std::chrono::seconds(5);
    int status = 0;
    // Polls every 10 ms; after five seconds the child is killed and reaped with a blocking wait.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (Clock::now() > until) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool ProgramOnX::running() {
    if (pid_ <= 0) return false;
    int status = 0;
    // Once the child has ended, waitpid reaps it here, so pid_ becomes 0 and later calls return
    // false without waiting again.
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    if (WIFSIGNALED(status)) {
        std::ofstream(log_, std::ios::app)
            << "\n(the program was ended by signal " << WTERMSIG(status) << ")\n";
    }
    pid_ = 0;
    return false;
}

std::string ProgramOnX::log() {
    running();  // notes an end by a signal
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ControlPlaces::ControlPlaces() = default;
ControlPlaces::~ControlPlaces() = default;

Point ControlPlaces::centre(XUser& user, WindowId w, const rt::WindowStructure& structure,
                            int control) {
    // Keyed by the structure's address: the same structure reuses its copy, while a copy of it at
    // another address builds a new one.
    auto& twin = twins_[&structure];
    if (!twin) {
        rt::qt::WindowData data;
        data.structure = structure;
        data.structure.controls.clear();
        for (const rt::ControlStructure& c : structure.controls) {
            rt::qt::ControlData d;
            d.structure = c;
            data.controls.push_back(d);
        }
        twin = std::make_unique<rt::qt::WindowView>(
            data, [](rt::Input) {}, nullptr);
        // Laid out as on the screen, without ever reaching it.
        twin->topLevel()->setAttribute(Qt::WA_DontShowOnScreen);
        twin->show();
    }
    QWidget* widget = twin->controlWidget(control);
    if (!widget) throw std::runtime_error("no control " + std::to_string(control));
    // The point is relative to the copy's top level; for example, (40, 12) in a window at origin
    // (100, 200) gives (140, 212) on the screen.
    const QPoint at = widget->mapTo(twin->topLevel(), widget->rect().center());
    const Point origin = user.origin(w);
    return {origin.x + at.x(), origin.y + at.y()};
}

}  // namespace xtest
