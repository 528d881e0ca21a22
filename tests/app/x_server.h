#pragma once
// A display of the test's own: an X server without a screen (Xvfb) on a display number it
// finds free, and a window manager (openbox) on it, as a user's desktop has one. Both are
// stopped, and their folder removed, when the object goes; nothing else is touched.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace xtest {

class XServer {
  public:
    XServer();  // throws std::runtime_error when the server or the window manager cannot start
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display() const { return display_; }  // ":N"
    // Gives the server's keyboard the layout `layout` ("de"); throws std::runtime_error when
    // it cannot (is the x11-xkb-utils package installed?).
    void useLayout(const std::string& layout);
    // A folder of this session's own, removed with it.
    const std::filesystem::path& folder() const { return folder_; }

  private:
    void start();
    void cleanUp();
    void stop(pid_t& pid);

    std::filesystem::path folder_;
    std::string display_;
    pid_t server_ = 0;
    pid_t manager_ = 0;
};

}  // namespace xtest
