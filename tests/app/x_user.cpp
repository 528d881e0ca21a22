#include "tests/app/x_user.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace xtest {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPoll = std::chrono::milliseconds(5);

// Windows come and go while they are looked at: an error about one that has gone is no
// error of the test's.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

std::vector<unsigned long> longs(Display* d, Window w, const char* name, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 4096, False, type, &actual,
                           &format, &items, &after, &data) == Success &&
        data && format == 32) {
        auto* v = reinterpret_cast<unsigned long*>(data);
        values.assign(v, v + items);
    }
    if (data) XFree(data);
    return values;
}

}  // namespace

Stroke key(KeySymbol key) {
    return {key};
}

Stroke alt(char letter) {
    Stroke s{static_cast<KeySymbol>(letter)};
    s.alt = true;
    return s;
}

Stroke ctrl(KeySymbol key) {
    Stroke s{key};
    s.ctrl = true;
    return s;
}

Stroke shift(KeySymbol key) {
    Stroke s{key};
    s.shift = true;
    return s;
}

Strokes::Strokes(const char* text) {
    for (const char* c = text; *c; ++c) {
        Stroke s;
        if (*c == '\t') {
            s.key = XK_Tab;
        } else if (*c == '\n') {
            s.key = XK_Return;
        } else if (*c >= 'A' && *c <= 'Z') {
            s.key = static_cast<KeySymbol>(*c - 'A' + 'a');
            s.shift = true;
        } else {
            // A printable ASCII character's key symbol is its code; the shifted ones are
            // found on their key when they are pressed.
            s.key = static_cast<KeySymbol>(static_cast<unsigned char>(*c));
        }
        all_.push_back(s);
    }
}

Strokes::Strokes(std::initializer_list<Strokes> parts) {
    for (const Strokes& p : parts)
        *this += p;
}

Strokes& Strokes::operator+=(const Strokes& more) {
    all_.insert(all_.end(), more.all_.begin(), more.all_.end());
    return *this;
}

XUser::XUser(const std::string& display) {
    XSetErrorHandler(ignoreErrors);
    display_ = XOpenDisplay(display.c_str());
    if (!display_) throw std::runtime_error("cannot open display " + display);
    clockWindow_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display_, clockWindow_, PropertyChangeMask);
}

XUser::~XUser() {
    if (display_) XCloseDisplay(display_);
}

std::vector<WindowId> XUser::windows() {
    std::vector<WindowId> all;
    for (unsigned long w :
         longs(display_, DefaultRootWindow(display_), "_NET_CLIENT_LIST_STACKING", XA_WINDOW))
        all.push_back(static_cast<WindowId>(w));
    return all;
}

std::string XUser::title(WindowId w) {
    Atom actual = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display_, w, XInternAtom(display_, "_NET_WM_NAME", False), 0, 1024,
                           False, XInternAtom(display_, "UTF8_STRING", False), &actual, &format,
                           &items, &after, &data) == Success &&
        data)
        text.assign(reinterpret_cast<char*>(data), items);
    if (data) XFree(data);
    return text;
}

WindowId XUser::active() {
    auto v = longs(display_, DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return v.empty() ? 0 : static_cast<WindowId>(v.front());
}

bool XUser::shown(WindowId w) {
    XWindowAttributes a;
    return XGetWindowAttributes(display_, w, &a) && a.map_state == IsViewable;
}

WindowId XUser::waitForTitle(const std::string& wanted, std::chrono::milliseconds wait) {
    const auto until = Clock::now() + wait;
    do {
        auto all = windows();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (title(*it) == wanted && shown(*it)) return *it;
        std::this_thread::sleep_for(kPoll);
    } while (Clock::now() < until);
    return 0;
}

bool XUser::waitActive(WindowId w, std::chrono::milliseconds wait) {
    const auto until = Clock::now() + wait;
    do {
        if (active() == w && shown(w)) return true;
        std::this_thread::sleep_for(kPoll);
    } while (Clock::now() < until);
    return false;
}

WindowId XUser::waitNewActive(const std::vector<WindowId>& others, std::chrono::milliseconds wait) {
    const auto until = Clock::now() + wait;
    do {
        const WindowId a = active();
        if (a && std::find(others.begin(), others.end(), a) == others.end() && shown(a)) return a;
        std::this_thread::sleep_for(kPoll);
    } while (Clock::now() < until);
    return 0;
}

bool XUser::waitGone(WindowId w, std::chrono::milliseconds wait) {
    const auto until = Clock::now() + wait;
    do {
        auto all = windows();
        if (std::find(all.begin(), all.end(), w) == all.end() || !shown(w)) return true;
        std::this_thread::sleep_for(kPoll);
    } while (Clock::now() < until);
    return false;
}

Point XUser::origin(WindowId w) {
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y};
}

WindowId XUser::waitForPopup(std::chrono::milliseconds wait) {
    const auto until = Clock::now() + wait;
    do {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        WindowId found = 0;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count; ++i) {  // bottom to top
                XWindowAttributes a;
                if (XGetWindowAttributes(display_, children[i], &a) && a.override_redirect &&
                    a.map_state == IsViewable && a.width > 1 && a.height > 1)
                    found = children[i];
            }
            if (children) XFree(children);
        }
        if (found) return found;
        std::this_thread::sleep_for(kPoll);
    } while (Clock::now() < until);
    return 0;
}

Point XUser::size(WindowId w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display_, w, &a)) return {};
    return {a.width, a.height};
}

Point XUser::centre(WindowId w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display_, w, &a)) return origin(w);
    const Point at = origin(w);
    return {at.x + a.width / 2, at.y + a.height / 2};
}

void XUser::closeByManager(WindowId w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(display_, "_NET_CLOSE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = 2;  // asked for by the user through a tool
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(display_);
}

XUser::Held XUser::keysOf(const Stroke& s) {
    const KeyCode code = XKeysymToKeycode(display_, s.key);
    if (code == 0) throw std::runtime_error("no key gives the symbol " + std::to_string(s.key));
    // A character on a higher level of its key needs Shift (":", "@"), AltGr ("ł" on a Polish
    // keyboard) or both ("Ł").
    int level = 0;
    while (level < 4 && XkbKeycodeToKeysym(display_, code, 0, level) != s.key)
        ++level;
    if (level == 4) level = 0;
    const bool shifted = s.shift || level % 2 == 1;
    Held keys;
    if (s.ctrl) keys.modifiers.push_back(XKeysymToKeycode(display_, XK_Control_L));
    if (s.alt) keys.modifiers.push_back(XKeysymToKeycode(display_, XK_Alt_L));
    if (shifted) keys.modifiers.push_back(XKeysymToKeycode(display_, XK_Shift_L));
    if (level >= 2) keys.modifiers.push_back(XKeysymToKeycode(display_, XK_ISO_Level3_Shift));
    keys.code = code;
    return keys;
}

void XUser::hold(const Stroke& s) {
    // A key held does not repeat: how long it stays down is the busy machine's pace, not the
    // user's, and a repeated Enter would press the form's OK.
    XAutoRepeatOff(display_);
    const Held keys = keysOf(s);
    for (unsigned char m : keys.modifiers)
        XTestFakeKeyEvent(display_, m, True, CurrentTime);
    XTestFakeKeyEvent(display_, keys.code, True, CurrentTime);
    XSync(display_, False);
}

void XUser::letGo(const Stroke& s) {
    const Held keys = keysOf(s);
    XTestFakeKeyEvent(display_, keys.code, False, CurrentTime);
    for (auto it = keys.modifiers.rbegin(); it != keys.modifiers.rend(); ++it)
        XTestFakeKeyEvent(display_, *it, False, CurrentTime);
    XSync(display_, False);
}

void XUser::press(const Stroke& s) {
    const Held keys = keysOf(s);
    for (unsigned char m : keys.modifiers)
        XTestFakeKeyEvent(display_, m, True, CurrentTime);
    XTestFakeKeyEvent(display_, keys.code, True, CurrentTime);
    XTestFakeKeyEvent(display_, keys.code, False, CurrentTime);
    for (auto it = keys.modifiers.rbegin(); it != keys.modifiers.rend(); ++it)
        XTestFakeKeyEvent(display_, *it, False, CurrentTime);
    XFlush(display_);
}

void XUser::type(const Strokes& strokes, std::chrono::milliseconds gap) {
    for (const Stroke& s : strokes.all()) {
        press(s);
        if (gap.count() > 0) std::this_thread::sleep_for(gap);
    }
    XSync(display_, False);
}

unsigned long XUser::serverTime() {
    // A property changed on the window: the server stamps the change with its time when it
    // reaches the request, after every input asked for before it.
    const Atom stamp = XInternAtom(display_, "TOVIK_TEST_CLOCK", False);
    XChangeProperty(display_, clockWindow_, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent e;
    XWindowEvent(display_, clockWindow_, PropertyChangeMask, &e);
    return e.xproperty.time;
}

void XUser::click(Point at) {
    XTestFakeMotionEvent(display_, -1, at.x, at.y, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
}

}  // namespace xtest
