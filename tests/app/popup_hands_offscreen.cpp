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
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, at));
    }
    void key(Key key, char letter) override {
        // The window system's keyboard: an open pop-up's, else the window with the focus.
        QWidget* popup = QApplication::activePopupWidget();
        QWidget* focus = QApplication::focusWidget();
        QWidget* window = popup ? popup : focus ? focus->window() : nullptr;
        QWindow* to = window ? window->windowHandle() : QGuiApplication::focusWindow();
        if (!to) return;
        switch (key) {
            case Key::None:
                return;
            case Key::Letter:
                QTest::keyClick(to, static_cast<Qt::Key>(Qt::Key_A + (letter - 'a')), {});
                return;
            case Key::KeypadEnter:
                QTest::keyClick(to, Qt::Key_Enter, Qt::KeypadModifier);
                return;
            case Key::AltDown:
                QTest::keyClick(to, Qt::Key_Down, Qt::AltModifier);
                return;
            default:
                QTest::keyClick(to, qtKey(key), {});
                return;
        }
    }
    void sync() override { QCoreApplication::processEvents(); }

  private:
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
                return Qt::Key_Enter;
            case Key::Return:
                return Qt::Key_Return;
            case Key::Escape:
                return Qt::Key_Escape;
            case Key::Tab:
                return Qt::Key_Tab;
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
