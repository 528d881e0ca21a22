#pragma once
// The user's hands for the pop-up tests (popup_keys_test.cpp): clicks and keys that enter the
// program as the window system hands them over. Offscreen they go through the toolkit's
// window-system entry; on an X server (popup_hands_x.cpp) through the server itself (XTEST).

#include <QPoint>
#include <memory>

class QWidget;

namespace qttest {
class QtSession;
}

namespace popuptest {

enum class Key {
    None,
    Down,
    Up,
    Home,
    End,
    PageUp,
    PageDown,
    Letter,
    Enter,
    Return,
    KeypadEnter,
    Escape,
    Tab,
    AltDown,
};

const char* name(Key key);

class Hands {
  public:
    virtual ~Hands() = default;
    // A left click at `at` in `widget`.
    virtual void click(QWidget* widget, QPoint at) = 0;
    // A key pressed and let go; `letter` for Key::Letter.
    virtual void key(Key key, char letter = 'a') = 0;
    // A key pressed and held, let go later by letGo (a key the pop-up closed on, let go
    // once it has closed).
    virtual void press(Key key, char letter = 'a') = 0;
    virtual void letGo(Key key, char letter = 'a') = 0;
    // Waits until the program has received what the hands did.
    virtual void sync() = 0;
};

// Before the application object is made: the display the test runs on.
void prepareDisplay();
bool onX();
std::unique_ptr<Hands> makeHands(qttest::QtSession& session);

}  // namespace popuptest
