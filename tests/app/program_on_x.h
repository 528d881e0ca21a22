#pragma once
// The program itself (build/tovik, or the one TOVIK_X_PROGRAM names) running on a test
// display, in a folder of the test's, until the object goes; and where the controls of its
// windows stand, so that the test can click them as a user does.

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "runtime/ui/window_structure.h"
#include "tests/app/x_user.h"

namespace rt::qt {
class WindowView;
}

namespace xtest {

class XServer;

class ProgramOnX {
  public:
    // Starts the program in `folder` (its record files) on `server`'s display and waits until
    // its main menu has the keyboard; throws std::runtime_error when it does not come.
    ProgramOnX(XServer& server, XUser& user, const std::filesystem::path& folder);
    ~ProgramOnX();  // ends the program
    ProgramOnX(const ProgramOnX&) = delete;
    ProgramOnX& operator=(const ProgramOnX&) = delete;

    WindowId mainMenu() const { return mainMenu_; }
    bool running();
    // What the program wrote on its standard error so far, and a crash when it crashed.
    std::string log();

  private:
    pid_t pid_ = 0;
    std::filesystem::path log_;
    WindowId mainMenu_ = 0;
};

// Where the controls of the program's windows stand: each window is built a second time, in
// this process, with the program's own widgets at the same fonts on the same display, and
// never shown. Needs a QApplication on the test display.
class ControlPlaces {
  public:
    ControlPlaces();
    ~ControlPlaces();
    ControlPlaces(const ControlPlaces&) = delete;
    ControlPlaces& operator=(const ControlPlaces&) = delete;

    // The middle of `control` in the window `w` that shows `structure`, on the screen.
    Point centre(XUser& user, WindowId w, const rt::WindowStructure& structure, int control);

  private:
    std::map<const rt::WindowStructure*, std::unique_ptr<rt::qt::WindowView>> twins_;
};

}  // namespace xtest
