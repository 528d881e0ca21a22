/*
 * Offscreen version of the test hands: clicks and keys go through QTest straight to a top-level
 * window's handle, with keys aimed at an open pop-up's window before the focus window. A key is a
 * press followed by a release, and sync only processes events already posted. prepareDisplay does
 * nothing and onX answers false, so makeHands here always returns these hands and ignores the
 * session.
 */
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "tests/app/popup_hands.h"
#include "tests/runtime/qt/qt_test_support.h"

namespace popuptest {
namespace {

// Keys go to the window that has the keyboard, through the toolkit's entry for the window
// system's keys (a key announced as a possible shortcut first, then pressed).
class OffscreenHands : public Hands {
  public:
    void click(QWidget* widget, QPoint at) override {
        QWidget* top = widget->window();
        // QTest clicks a window handle, so the point is mapped from the widget into its top-level
        // window's coordinates.
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, at));
    }
    void key(Key key, char letter) override {
        press(key, letter);
        letGo(key, letter);
    }
    void press(Key key, char letter) override { send(true, key, letter); }
    void letGo(Key key, char letter) override { send(false, key, letter); }
    void sync() override { QCoreApplication::processEvents(); }

  private:
    // Keys go to the window the window system's keyboard is in: an open pop-up's, else the
    // window with the focus.
    static void send(bool down, Key key, char letter) {
        QWidget* popup = QApplication::activePopupWidget();
        QWidget* focus = QApplication::focusWidget();
        QWidget* window = popup ? popup : focus ? focus->window() : nullptr;
        // With no pop-up and no focus widget, the keys fall back to whichever window the
        // application reports as focused.
        QWindow* to = window ? window->windowHandle() : QGuiApplication::focusWindow();
        // Nothing is sent when there is no window to receive it or the key is None.
        if (!to || key == Key::None) return;
        Qt::Key code = qtKey(key);
        Qt::KeyboardModifiers modifiers;
        // A letter is an offset from Key_A: 'c' gives Key_A + 2, which is Key_C.
        if (key == Key::Letter) code = static_cast<Qt::Key>(Qt::Key_A + (letter - 'a'));
        if (key == Key::KeypadEnter) modifiers = Qt::KeypadModifier;
        // AltDown reaches the program as the Down key with the Alt modifier held.
        if (key == Key::AltDown) modifiers = Qt::AltModifier;
        if (down)
            QTest::keyPress(to, code, modifiers);
        else
            QTest::keyRelease(to, code, modifiers);
    }
    static Qt::Key qtKey(Key key) {
        switch (key) {
            case Key::Down:
                return Qt::Key_Down;
            case Key::Up:
                return Qt::Key_Up;
            case Key::Home:
                return Qt::Key_Home;
            case Key::End:
                return Qt::Key_End;
            case Key::PageUp:
                return Qt::Key_PageUp;
            case Key::PageDown:
                return Qt::Key_PageDown;
            case Key::Enter:
            // Enter and KeypadEnter share one key code; send tells them apart by adding the keypad
            // modifier.
            case Key::KeypadEnter:
                return Qt::Key_Enter;
            case Key::Return:
                return Qt::Key_Return;
            case Key::Escape:
                return Qt::Key_Escape;
            case Key::Tab:
                return Qt::Key_Tab;
            case Key::AltDown:
                return Qt::Key_Down;
            // None and Letter land here; send replaces the code for Letter.
            default:
                return Qt::Key_unknown;
        }
    }
};

}  // namespace

void prepareDisplay() {}

bool onX() {
    return false;
}

std::unique_ptr<Hands> makeHands(qttest::QtSession&) {
    return std::make_unique<OffscreenHands>();
}

}  // namespace popuptest
