#include "runtime/qt/qt_backend.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPointer>
#include <QStyle>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <variant>

#include "runtime/qt/key_routing.h"
#include "runtime/qt/paint_watch.h"
#include "runtime/qt/qt_dialogs.h"
#include "runtime/qt/qt_fonts.h"
#include "runtime/qt/qt_list.h"
#include "runtime/qt/qt_resources.h"
#include "runtime/qt/qt_snapshot.h"
#include "runtime/qt/qt_window.h"
#include "runtime/text/codepage.h"
#include "runtime/ui/codes.h"
#include "runtime/ui/image_size.h"
#include "runtime/ui/scheduler.h"

namespace rt::qt {

// One change for the GUI thread, copied on the model's thread.
struct Update {
    enum class Kind {
        Open,
        Close,
        Window,
        Control,
        Destroy,
        Focus,
        Painted,
        Timer,
        Dialog,
        Beep,
        Cursor,
        ProgramIcon,
        Clipboard
    };
    Kind kind = Kind::Window;
    Window* window = nullptr;
    Window* modalParent = nullptr;
    std::shared_ptr<WindowData> windowData;
    std::shared_ptr<ControlData> control;
    std::vector<ControlFlags> flags;
    int number = 0;
    std::uint64_t opening = 0;  // the window's openingId, for Open
    DialogPtr dialog;
    std::string text;
    std::function<void()> painted;  // for Painted
};

// Keeps input from the windows of a thread that has called another procedure, or that show a
// box: only the window on top takes input. The toolkit's own window modality is not used, as
// it drops the window system's keys for the windows below before anyone sees them (keys
// typed while a new window is still being shown land there); the key router sends such keys
// on to the window on top, and this guard refuses clicks, wheels and close requests there.
class CallerGuard : public QObject {
  public:
    std::function<bool(const QWidget*)> blocked;  // a window stands above this one
    std::function<QWidget*(QWidget*)> onTop;      // the window above it that takes input

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::Wheel:
            case QEvent::InputMethod:
            case QEvent::Close:
            case QEvent::WindowActivate:
                break;
            default:
                return false;
        }
        if (!watched->isWidgetType()) return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (!blocked(window)) return false;
        if (event->type() == QEvent::WindowActivate) {
            // The user chose a window below another (the window manager let a click there
            // activate it): the keyboard goes back to the window on top.
            if (watched == window)
                QMetaObject::invokeMethod(
                    this,
                    [this, w = QPointer<QWidget>(window)] {
                        if (!w || !blocked(w)) return;
                        if (QWidget* top = onTop(w); top && top != w && top->isVisible())
                            top->activateWindow();
                    },
                    Qt::QueuedConnection);
            return false;
        }
        event->ignore();  // a refused close leaves the window shown
        return true;
    }
};

struct QtBackend::Impl {
    QtBackend* self = nullptr;
    QObject context;  // lives on the GUI thread; queued work runs through it
    // GUI thread only
    std::map<const Window*, std::unique_ptr<WindowView>> views;
    std::vector<const Window*> stack;                 // windows in the order they opened
    std::map<const Window*, const Window*> callerOf;  // a called window and its caller
    // A window and what stands above it: the window it called, or a box it shows.
    std::map<const QWidget*, QPointer<QWidget>> above;
    CallerGuard guard;
    KeyRouter router{{[this] { return settled(); }, [this](QWidget* w) { return onTop(w); },
                      [this] { return current(); }}};
    int cursor = CURSOR::Normal;
    // Any thread
    std::mutex pendingMutex;
    std::vector<Update> pending;
    bool flushPosted = false;

    void post(Update u) {
        std::lock_guard lock(pendingMutex);
        pending.push_back(std::move(u));
        if (flushPosted) return;
        flushPosted = true;
        QMetaObject::invokeMethod(
            &context, [this] { flush(); }, Qt::QueuedConnection);
    }

    void flush() {
        std::vector<Update> work;
        {
            std::lock_guard lock(pendingMutex);
            work.swap(pending);
            flushPosted = false;
        }
        for (Update& u : work)
            apply(u);
    }

    // True once no application thread runs and every change it made is on the screen.
    bool settled() {
        if (!Scheduler::instance().waitIdle(0)) return false;
        std::lock_guard lock(pendingMutex);
        return pending.empty() && !flushPosted;
    }

    // Input the program answers (a button, a key it takes, a click on a button, a close, a
    // move of the keyboard or a choice made with the keyboard), as against typing into a
    // field, or the mouse choosing a field or a row: the keys typed behind it wait for the
    // answer.
    bool startsWait(const Input& in) const {
        switch (in.kind) {
            case Input::Kind::Type:
            case Input::Kind::Timer:
            case Input::Kind::Resize:
            case Input::Kind::Move:
                return false;
            case Input::Kind::Focus:
            case Input::Kind::Choose:
            case Input::Kind::Thumb:
            case Input::Kind::Wheel:
                return router.lastInputWasKey();
            default:
                return true;
        }
    }

    // True when a window or box stands above `w`.
    bool blocked(const QWidget* w) const {
        auto it = above.find(w);
        return it != above.end() && it->second && it->second->isVisible();
    }

    // The window on top of `w`: the innermost window or box above it, or `w` itself.
    QWidget* onTop(QWidget* w) const {
        for (int depth = 0; w && depth < 64 && blocked(w); ++depth)
            w = above.at(w);
        return w;
    }

    // The window that takes the keyboard now: the one on top of the newest window.
    QWidget* current() { return onTop(usableWidget()); }

    WindowView* view(const Window* w) {
        auto it = views.find(w);
        return it == views.end() ? nullptr : it->second.get();
    }

    QWidget* activeWidget() {
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            if (WindowView* v = view(*it)) return v->topLevel();
        return nullptr;
    }

    // True when `w` has called a window that is still open.
    bool callerOfAnother(const QWidget* w) const {
        auto it = above.find(w);
        return it != above.end() && it->second && !qobject_cast<const QDialog*>(it->second.data());
    }

    // The newest window that has no called window above it.
    QWidget* usableWidget() {
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            if (WindowView* v = view(*it); v && !callerOfAnother(v->topLevel()))
                return v->topLevel();
        return nullptr;
    }

    // After a window or message box closed: unless another window has taken the keyboard,
    // it goes back to `preferred` (the caller), or else to the newest usable window, on the
    // control that had the focus there. Later, so that the window system has settled first.
    void giveKeyboardBack(QPointer<QWidget> preferred) {
        QMetaObject::invokeMethod(
            &context,
            [this, preferred] {
                QWidget* active = QApplication::activeWindow();
                if (active && active->isVisible() && !blocked(active)) return;
                QWidget* target =
                    preferred && preferred->isVisible() ? preferred.data() : usableWidget();
                target = onTop(target);
                if (!target) target = onTop(usableWidget());
                if (!target) return;
                target->activateWindow();
                if (QWidget* had = target->focusWidget())
                    had->setFocus(Qt::ActiveWindowFocusReason);
            },
            Qt::QueuedConnection);
    }

    void apply(Update& u) {
        WindowView* v = view(u.window);
        switch (u.kind) {
            case Update::Kind::Open: {
                WindowView* parent = view(u.modalParent);
                Window* model = u.window;
                std::uint64_t opening = u.opening;
                // The view may outlive its window for a moment (the close is still on its
                // way here): its input reaches only that very opening of the window.
                auto created = std::make_unique<WindowView>(
                    *u.windowData,
                    [this, model, opening](Input in) {
                        if (startsWait(in)) router.commandGiven();
                        Window::postInputIfOpen(model, std::move(in), opening);
                    },
                    parent ? parent->topLevel() : nullptr);
                if (parent) above[parent->topLevel()] = created->topLevel();
                created->show();
                // A window that opened in the middle of the user's typing starts on its list.
                if (router.openedInTyping(created->topLevel()))
                    created->steerToList(created->windowData().focus);
                views[u.window] = std::move(created);
                stack.push_back(u.window);
                if (parent) callerOf[u.window] = u.modalParent;
                break;
            }
            case Update::Kind::Close: {
                QPointer<QWidget> caller;
                if (auto it = callerOf.find(u.window); it != callerOf.end()) {
                    if (WindowView* c = view(it->second)) {
                        caller = c->topLevel();
                        if (v && above[caller] == v->topLevel()) above.erase(caller);
                    }
                    callerOf.erase(it);
                }
                if (v) above.erase(v->topLevel());
                std::erase(stack, u.window);
                // The keyboard goes over before the window goes, so that no key falls between.
                if (v)
                    router.closing(v->topLevel(), onTop(caller ? caller.data() : usableWidget()));
                views.erase(u.window);
                giveKeyboardBack(caller);
                break;
            }
            case Update::Kind::Window:
                if (v) {
                    v->updateWindow(*u.windowData);
                    v->applyFlags(u.flags);
                }
                break;
            case Update::Kind::Control:
                if (v) {
                    v->updateControl(*u.control);
                    v->applyFlags(u.flags);
                }
                break;
            case Update::Kind::Destroy:
                if (v) {
                    v->destroyControl(u.number);
                    v->applyFlags(u.flags);
                }
                break;
            case Update::Kind::Focus:
                if (!v) break;
                if (!router.openedInTyping(v->topLevel()) || !v->steerToList(u.number))
                    v->focusControl(u.number);
                break;
            case Update::Kind::Painted:
                // Every change before it is on the widgets now. A window closed meanwhile
                // has nothing left to show.
                if (v)
                    whenPainted(v->topLevel(), std::move(u.painted));
                else
                    u.painted();
                break;
            case Update::Kind::Timer:
                if (v) v->setTimer(u.number);
                break;
            case Update::Kind::Dialog: {
                QPointer<QWidget> owner = onTop(activeWidget());
                // The program goes on once the user has answered: the keys typed behind the
                // answer wait for what it does.
                DialogHooks hooks;
                hooks.answered = [this] { router.commandGiven(); };
                hooks.closing = [this, owner](QWidget* box) {
                    if (owner) router.closing(box, onTop(owner));
                };
                QWidget* shown = presentDialog(u.dialog, owner, hooks);
                if (shown && owner) above[owner] = shown;
                // A dialog answered gives the keyboard back to the window it came from.
                if (shown)
                    QObject::connect(shown, &QObject::destroyed, &context, [this, owner, shown] {
                        if (owner)
                            if (auto it = above.find(owner);
                                it != above.end() && (it->second.isNull() || it->second == shown))
                                above.erase(it);
                        giveKeyboardBack(owner);
                    });
                break;
            }
            case Update::Kind::Beep:
                QApplication::beep();
                break;
            case Update::Kind::Cursor:
                if (u.number == CURSOR::Wait && cursor != CURSOR::Wait) {
                    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
                } else if (u.number != CURSOR::Wait && cursor == CURSOR::Wait) {
                    QGuiApplication::restoreOverrideCursor();
                }
                cursor = u.number;
                break;
            case Update::Kind::Clipboard:
                QGuiApplication::clipboard()->setText(QString::fromStdString(cp1252ToUtf8(u.text)));
                break;
            case Update::Kind::ProgramIcon:
                if (QIcon icon = loadIcon(u.text); !icon.isNull())
                    QApplication::setWindowIcon(icon);
                break;
        }
    }
};

QtBackend::QtBackend() : impl_(std::make_unique<Impl>()) {
    impl_->self = this;
    impl_->guard.blocked = [impl = impl_.get()](const QWidget* w) { return impl->blocked(w); };
    impl_->guard.onTop = [impl = impl_.get()](QWidget* w) { return impl->onTop(w); };
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(&impl_->guard);
        // Installed last, so it sees keys first, where they enter the program.
        app->installEventFilter(&impl_->router);
    }
}

QtBackend::~QtBackend() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeEventFilter(&impl_->router);
        app->removeEventFilter(&impl_->guard);
    }
    if (impl_->cursor == CURSOR::Wait) QGuiApplication::restoreOverrideCursor();
}

void QtBackend::windowOpened(Window& window) {
    Update u;
    u.kind = Update::Kind::Open;
    u.window = &window;
    u.opening = window.openingId();
    // A window opened over another of the same thread keeps that one from input.
    if (auto* mine = Scheduler::instance().windowsOfThread(window.thread());
        mine && mine->size() > 1)
        u.modalParent = (*mine)[mine->size() - 2];
    u.windowData = std::make_shared<WindowData>(snapshotWindow(window, true));
    impl_->post(std::move(u));
}

bool QtBackend::showPainted(Window& window, std::function<void()> painted) {
    Update u;
    u.kind = Update::Kind::Painted;
    u.window = &window;
    u.painted = std::move(painted);
    impl_->post(std::move(u));
    return true;
}

void QtBackend::windowClosed(Window& window) {
    Update u;
    u.kind = Update::Kind::Close;
    u.window = &window;
    impl_->post(std::move(u));
}

void QtBackend::controlChanged(Window& window, int control) {
    Update u;
    u.window = &window;
    u.flags = snapshotFlags(window);
    if (control == 0) {
        u.kind = Update::Kind::Window;
        u.windowData = std::make_shared<WindowData>(snapshotWindow(window, false));
    } else {
        u.kind = Update::Kind::Control;
        u.control = std::make_shared<ControlData>(snapshotControl(window, control));
    }
    impl_->post(std::move(u));
}

void QtBackend::controlCreated(Window& window, int control) {
    controlChanged(window, control);
}

void QtBackend::controlDestroyed(Window& window, int control) {
    Update u;
    u.kind = Update::Kind::Destroy;
    u.window = &window;
    u.number = control;
    u.flags = snapshotFlags(window);
    impl_->post(std::move(u));
}

void QtBackend::focusChanged(Window& window, int control) {
    Update u;
    u.kind = Update::Kind::Focus;
    u.window = &window;
    u.number = control;
    impl_->post(std::move(u));
}

void QtBackend::timerChanged(Window& window, int hundredths) {
    Update u;
    u.kind = Update::Kind::Timer;
    u.window = &window;
    u.number = hundredths;
    impl_->post(std::move(u));
}

int QtBackend::visibleRows(const Window& window, int control) {
    const ControlState* c = window.control(control);
    if (!c) return 0;
    DialogUnits units = dialogUnitsOf(uiFont(window.structure().font));
    QFont font = textFont(c->structure.font, window.structure().font);
    bool headers = std::any_of(c->listFormat.columns.begin(), c->listFormat.columns.end(),
                               [](const ListColumn& col) { return !col.header.empty(); });
    int height = units.y(c->structure.at.height) - 2 * kListFrameWidth;
    // Columns wider than the list bring a horizontal scroll bar, which takes a row's room.
    int columns = 0;
    for (const ListColumn& col : c->listFormat.columns)
        columns += std::max(0, units.x(col.width));
    int bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int inside = units.x(c->structure.at.width) - 2 * kListFrameWidth - (c->scrollBar ? bar : 0);
    if (columns > inside) height -= bar;
    return listRowsThatFit(font, height, headers);
}

std::optional<std::pair<int, int>> QtBackend::pictureSize(const Window& window,
                                                          const std::string& file,
                                                          const std::string& bytes) {
    std::optional<std::pair<int, int>> pixels;
    if (!bytes.empty()) {
        pixels = pictureSizeFromBytes(bytes);
    } else if (auto path = findResource(file)) {
        QImageReader reader(QString::fromStdString(path->string()));
        QSize size = reader.size();
        if (size.isValid()) {
            pixels = std::pair<int, int>(size.width(), size.height());
        } else {
            QFile f(QString::fromStdString(path->string()));
            if (f.open(QIODevice::ReadOnly))
                pixels = pictureSizeFromBytes(f.read(64 * 1024).toStdString());
        }
    }
    if (!pixels) return std::nullopt;
    // In the window's own dialog units: the control at that size is the picture's pixels.
    DialogUnits units = dialogUnitsOf(uiFont(window.structure().font));
    return pixelsToDialogUnits(*pixels, units.charWidth, units.charHeight);
}

void QtBackend::showDialog(const DialogPtr& dialog) {
    Update u;
    u.kind = Update::Kind::Dialog;
    u.dialog = dialog;
    impl_->post(std::move(u));
}

void QtBackend::beep(int) {
    Update u;
    u.kind = Update::Kind::Beep;
    impl_->post(std::move(u));
}

void QtBackend::setCursor(int cursor) {
    Update u;
    u.kind = Update::Kind::Cursor;
    u.number = cursor;
    impl_->post(std::move(u));
}

void QtBackend::setProgramIcon(const std::string& name) {
    Update u;
    u.kind = Update::Kind::ProgramIcon;
    u.text = name;
    impl_->post(std::move(u));
}

void QtBackend::setClipboardText(const std::string& text) {
    Update u;
    u.kind = Update::Kind::Clipboard;
    u.text = text;
    impl_->post(std::move(u));
}

QWidget* QtBackend::windowWidget(const Window* window) const {
    WindowView* v = impl_->view(window);
    return v ? v->topLevel() : nullptr;
}

QWidget* QtBackend::clientArea(const Window* window) const {
    WindowView* v = impl_->view(window);
    return v ? v->canvas() : nullptr;
}

QWidget* QtBackend::controlWidget(const Window* window, int control) const {
    WindowView* v = impl_->view(window);
    return v ? v->controlWidget(control) : nullptr;
}

QAction* QtBackend::controlAction(const Window* window, int control) const {
    WindowView* v = impl_->view(window);
    return v ? v->controlAction(control) : nullptr;
}

bool QtBackend::keysWaiting() const {
    return impl_->router.waiting();
}

void QtBackend::deliver(Window* window, Input input) {
    Window::postInputIfOpen(window, std::move(input));
}

}  // namespace rt::qt
