/*
 * Finds the toolkit's X connection and sets up a hidden window to read the server's clock, then
 * watches every event from that connection before the toolkit does. If the application has no X11
 * connection, `connection_` stays null and every method returns at once. `mark` appends to a
 * property of the hidden window and queues a callback; the `PropertyNotify` the server sends back
 * is matched to the oldest queued callback and passes on its time. Key events addressed to a
 * window the toolkit no longer knows are re-addressed to `liveWindow_()`, and `handOver` moves the
 * focus ahead of a closing window.
 */
#include "runtime/qt/x_key_entry.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstring>

namespace rt::qt {
namespace {

xcb_connection_t* xcb(void* connection) {
    return static_cast<xcb_connection_t*>(connection);
}

constexpr char kMarkName[] = "_TOVIK_KEY_MARK";

}  // namespace

XKeyEntry::XKeyEntry(std::function<std::uint32_t()> liveWindow)
    : liveWindow_(std::move(liveWindow)) {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    connection_ = x11->connection();
    xcb_connection_t* c = xcb(connection_);
    // A window of its own that nobody sees: a property changed on it comes back as an event
    // stamped with the server's time.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // An input-only 1 x 1 window at -1,-1 is never drawn, and its event mask asks the server to
    // report property changes on it.
    markWindow_ = xcb_generate_id(c);
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, markWindow_, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(kMarkName)), kMarkName),
        nullptr);
    // If interning fails the atom is XCB_ATOM_NONE; `free` on the null reply does nothing.
    markAtom_ = atom ? atom->atom : static_cast<std::uint32_t>(XCB_ATOM_NONE);
    free(atom);
    xcb_flush(c);
    // Installed last, once the window and atom exist, so the filter never sees a connection half
    // set up.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

XKeyEntry::~XKeyEntry() {
    if (!connection_) return;
    // The application may already be gone when this runs; the window is still destroyed on the
    // connection.
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
    xcb_destroy_window(xcb(connection_), markWindow_);
    xcb_flush(xcb(connection_));
}

void XKeyEntry::mark(std::function<void(unsigned long)> stamped) {
    if (!connection_) return;
    marks_.push_back(std::move(stamped));
    // Appending zero bytes still counts as a change, so each call brings one PropertyNotify
    // stamped with the server's time. The server handles requests in order, so events come back in
    // the order of the calls, which the FIFO `marks_` relies on.
    xcb_change_property(xcb(connection_), XCB_PROP_MODE_APPEND, markWindow_, markAtom_,
                        XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(xcb(connection_));
}

void XKeyEntry::handOver(QWidget* from, QWidget* to) {
    if (!connection_ || !from || !to || from == to) return;
    QWindow* closing = from->window()->windowHandle();
    QWindow* next = to->window()->windowHandle();
    if (!closing || !closing->handle() || !next || !next->handle() || !to->isVisible()) return;
    xcb_connection_t* c = xcb(connection_);
    // A round trip: the server is asked who holds the focus now, not the toolkit's belief.
    xcb_get_input_focus_reply_t* focus =
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const bool had = focus && focus->focus == closing->winId();
    free(focus);
    if (!had) return;
    // With XCB_INPUT_FOCUS_PARENT, if `next` later becomes unviewable the focus reverts to its
    // parent.
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(next->winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(c);
}

bool XKeyEntry::knownWindow(std::uint32_t window) const {
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && w->winId() == window) return true;
    return false;
}

bool XKeyEntry::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!connection_ || eventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // Masking with 0x7F drops the bit X sets on events sent by another client, so those are
    // handled too.
    switch (event->response_type & 0x7F) {
        case XCB_PROPERTY_NOTIFY: {
            auto* p = static_cast<xcb_property_notify_event_t*>(message);
            // Property changes that are not this mark are left to the toolkit.
            if (p->window != markWindow_ || p->atom != markAtom_ || marks_.empty()) return false;
            auto stamped = std::move(marks_.front());
            marks_.pop_front();
            stamped(p->time);
            return true;
        }
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE: {
            // The toolkit drops a key for a window it has destroyed; the key still belongs to
            // the program, which decides where it goes.
            auto* k = static_cast<xcb_key_press_event_t*>(message);
            if (!knownWindow(k->event))
                if (const std::uint32_t live = liveWindow_()) k->event = live;
            return false;
        }
        default:
            return false;
    }
}

}  // namespace rt::qt
