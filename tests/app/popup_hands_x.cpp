/*
 * Drives the tests' input through an X server that the test starts itself. prepareDisplay starts
 * one server per process and points DISPLAY and the Qt platform at it, so it has to run before the
 * application connects. XHands turns each abstract key into an X keysym stroke and each
 * widget-relative click into a screen point, and hands both to an XUser on that server's display.
 * sync makes a round trip on the program's own xcb connection and then processes events, so input
 * the server has already played reaches Qt before a test checks the widgets.
 */
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "tests/app/popup_hands.h"
#include "tests/app/x_server.h"
#include "tests/app/x_user.h"
#include "tests/runtime/qt/qt_test_support.h"

namespace popuptest {
namespace {

// Created once by prepareDisplay and kept for the rest of the process; the XHands constructor
// reads its display, so hands can only be made after it exists.
std::unique_ptr<xtest::XServer> server;

// Keys and clicks through the X server, as a keyboard's and a mouse's come.
class XHands : public Hands {
  public:
    XHands() : user_(server->display()) {}

    void click(QWidget* widget, QPoint at) override {
        // The X user clicks at screen coordinates: the point (10, 5) in a widget placed at (100,
        // 200) becomes (110, 205).
        const QPoint global = widget->mapToGlobal(at);
        user_.click({global.x(), global.y()});
    }
    void key(Key key, char letter) override {
        // Key::None sends nothing, so a "no move" step plays no input.
        if (key != Key::None) user_.type(strokeOf(key, letter));
    }
    void press(Key key, char letter) override {
        if (key != Key::None) user_.hold(strokeOf(key, letter));
    }
    void letGo(Key key, char letter) override {
        if (key != Key::None) user_.letGo(strokeOf(key, letter));
    }

    // The server has played the input (XSync in the hands); one round trip on the program's
    // own connection brings every event it sent before into the program's queue.
    void sync() override {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        // With no X11 native interface there is no connection, so the round trip is skipped and
        // only the queue is processed.
        if (xcb_connection_t* c = x11 ? x11->connection() : nullptr)
            free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        QCoreApplication::processEvents();
    }

  private:
    static xtest::Stroke strokeOf(Key key, char letter) {
        xtest::Stroke s;
        switch (key) {
            case Key::None:
                break;
            case Key::Down:
                s = xtest::key(XK_Down);
                break;
            case Key::Up:
                s = xtest::key(XK_Up);
                break;
            case Key::Home:
                s = xtest::key(XK_Home);
                break;
            case Key::End:
                s = xtest::key(XK_End);
                break;
            case Key::PageUp:
                // X names PgUp and PgDn Prior and Next.
                s = xtest::key(XK_Prior);
                break;
            case Key::PageDown:
                s = xtest::key(XK_Next);
                break;
            case Key::Letter:
                // For a Latin-1 letter the keysym has the same value as the character.
                s = xtest::key(static_cast<xtest::KeySymbol>(letter));
                break;
            // Enter and Return both send the main Return key; only KeypadEnter sends the keypad's
            // key.
            case Key::Enter:
            case Key::Return:
                s = xtest::key(XK_Return);
                break;
            case Key::KeypadEnter:
                s = xtest::key(XK_KP_Enter);
                break;
            case Key::Escape:
                s = xtest::key(XK_Escape);
                break;
            case Key::Tab:
                s = xtest::key(XK_Tab);
                break;
            // Alt+Down is the Down stroke with the Alt flag set.
            case Key::AltDown:
                s = xtest::key(XK_Down);
                s.alt = true;
                break;
        }
        return s;
    }

    xtest::XUser user_;
};

}  // namespace

void prepareDisplay() {
    // A second call keeps the server that is already running.
    if (server) return;
    server = std::make_unique<xtest::XServer>();
    // Overwrite is set, so any DISPLAY inherited from the environment is replaced by this
    // server's.
    setenv("DISPLAY", server->display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
}

bool onX() {
    return true;
}

std::unique_ptr<Hands> makeHands(qttest::QtSession&) {
    // The session is not needed by X hands.
    return std::make_unique<XHands>();
}

}  // namespace popuptest
