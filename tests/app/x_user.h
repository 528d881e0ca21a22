#pragma once
// A user at the keyboard and mouse of an X display: keys and clicks go in through the XTEST
// extension, so they reach the program through the X server and the window manager as a
// real keyboard's do, stamped by the server. Windows are found as the window manager lists
// them (its client list and active window).

#include <chrono>
#include <string>
#include <vector>

struct _XDisplay;  // Xlib's Display

namespace xtest {

// An X window and an X key symbol, without the X headers (their macros clash with Qt's).
using WindowId = unsigned long;
using KeySymbol = unsigned long;

// One key stroke: a key (an X key symbol) with Shift, Ctrl or Alt held.
struct Stroke {
    KeySymbol key = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

Stroke key(KeySymbol key);
Stroke alt(char letter);
Stroke ctrl(KeySymbol key);
Stroke shift(KeySymbol key);

// Strokes in a row: `Strokes{alt('a'), "Ann\tSmith", key(XK_Return)}`; a text is typed as
// it reads ("\t" is Tab, capitals with Shift).
class Strokes {
  public:
    Strokes() = default;
    Strokes(Stroke stroke) : all_{stroke} {}
    Strokes(const char* text);
    Strokes(const std::string& text) : Strokes(text.c_str()) {}
    Strokes(std::initializer_list<Strokes> parts);
    Strokes& operator+=(const Strokes& more);
    const std::vector<Stroke>& all() const { return all_; }

  private:
    std::vector<Stroke> all_;
};

struct Point {
    int x = 0, y = 0;
};

class XUser {
  public:
    explicit XUser(const std::string& display);
    ~XUser();
    XUser(const XUser&) = delete;
    XUser& operator=(const XUser&) = delete;

    // --- windows ---
    std::vector<WindowId> windows();  // the managed windows, bottom to top
    std::string title(WindowId w);
    WindowId active();
    // The newest shown window whose title is `title`; 0 when none is within `wait`.
    WindowId waitForTitle(const std::string& title,
                          std::chrono::milliseconds wait = std::chrono::seconds(30));
    // Waits until `w` has the keyboard; false after `wait`.
    bool waitActive(WindowId w, std::chrono::milliseconds wait = std::chrono::seconds(30));
    // Waits until a shown window other than `others` has the keyboard and returns it; 0 when
    // none does within `wait`.
    WindowId waitNewActive(const std::vector<WindowId>& others,
                           std::chrono::milliseconds wait = std::chrono::seconds(30));
    // Waits until `w` is gone (closed or hidden); false after `wait`.
    bool waitGone(WindowId w, std::chrono::milliseconds wait = std::chrono::seconds(30));
    bool shown(WindowId w);
    // The topmost shown popup (a drop-down's list, a menu: a window the window manager does
    // not manage); 0 when none shows within `wait`.
    WindowId waitForPopup(std::chrono::milliseconds wait = std::chrono::seconds(30));
    // The size of `w`'s own area.
    Point size(WindowId w);
    // Where the top left corner of `w`'s own area stands on the screen.
    Point origin(WindowId w);
    // The middle of `w`'s own area on the screen.
    Point centre(WindowId w);
    // Asks the window manager to close `w`, as its close box does.
    void closeByManager(WindowId w);

    // --- input ---
    // Plays `strokes`, waiting `gap` after each one (0: all at once).
    void type(const Strokes& strokes, std::chrono::milliseconds gap = {});
    // A stroke's key pressed and held (its modifiers first; it does not repeat), and let go
    // later.
    void hold(const Stroke& s);
    void letGo(const Stroke& s);
    void click(Point at);

    // --- the server's clock ---
    // The server's time now, in milliseconds, as it stamps keys and clicks: every input
    // played before this call is stamped at or before it, every input played after at or
    // after it.
    unsigned long serverTime();

  private:
    struct Held {
        std::vector<unsigned char> modifiers;  // X key codes, in the order pressed
        unsigned char code = 0;
    };
    Held keysOf(const Stroke& s);
    void press(const Stroke& s);

    _XDisplay* display_ = nullptr;
    WindowId clockWindow_ = 0;  // a window of the user's own, never shown, to read the clock on
};

}  // namespace xtest
