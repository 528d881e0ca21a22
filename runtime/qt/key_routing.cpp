#include "runtime/qt/key_routing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QWindow>
#include <algorithm>
#include <chrono>

namespace rt::qt {
namespace {

constexpr const char* kConfirmingProperty = "rtConfirming";

// How often held keys look whether the program has answered, in milliseconds.
constexpr int kPollInterval = 5;
// How long held keys wait for the window system to give their window the keyboard.
constexpr std::chrono::milliseconds kActivationWait{400};

// Keys that write into a field or move between fields: they ask for no window. A key in a
// popup (a menu, a drop-down's list) chooses.
bool isTyping(int key, Qt::KeyboardModifiers modifiers, const QString& text, const QWidget* to) {
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (to->window()->windowType() == Qt::Popup) return false;
    switch (key) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Backspace:
            return true;
        default:
            break;
    }
    // A blank on a button presses it.
    return !text.isEmpty() && text.at(0).isPrint() && !qobject_cast<const QAbstractButton*>(to);
}

// Windows that open on their own; popups, tips and splash screens come and go with input.
bool opensOnItsOwn(const QWidget& w) {
    const Qt::WindowType type = w.windowType();
    return w.isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen &&
           !w.testAttribute(Qt::WA_DontShowOnScreen);
}

bool isBox(const QWidget* w) {
    return qobject_cast<const QMessageBox*>(w) != nullptr;
}

}  // namespace

KeyRouter::KeyRouter(Program program) : program_(std::move(program)) {
    poll_.setInterval(kPollInterval);
    QObject::connect(&poll_, &QTimer::timeout, this, [this] { releaseWhenSettled(); });
    entry_ = std::make_unique<XKeyEntry>([this]() -> std::uint32_t {
        QWidget* w = program_.current ? program_.current() : nullptr;
        return w && w->windowHandle() && w->windowHandle()->handle()
                   ? static_cast<std::uint32_t>(w->windowHandle()->winId())
                   : 0;
    });
}

KeyRouter::~KeyRouter() = default;

void KeyRouter::markConfirming(QWidget& box) {
    box.setProperty(kConfirmingProperty, true);
}

void KeyRouter::commandGiven() {
    if (!holding_) {
        opened_ = nullptr;
        selectedOpened_ = false;
    }
    holding_ = true;
    poll_.start();
}

void KeyRouter::closing(QWidget* window, QWidget* next) {
    entry_->handOver(window, next);
}

bool KeyRouter::openedInTyping(const QWidget* window) const {
    return guarded_ && guarded_ == window && !isBox(window);
}

KeyRouter::Key KeyRouter::keyOf(const QKeyEvent& event, QWidget* window, std::uint64_t order) {
    Key key{};
    key.type = event.type() == QEvent::KeyRelease ? QEvent::KeyRelease : QEvent::KeyPress;
    key.key = event.key();
    key.modifiers = event.modifiers();
    key.text = event.text();
    key.autoRepeat = event.isAutoRepeat();
    key.scanCode = event.nativeScanCode();
    key.virtualKey = event.nativeVirtualKey();
    key.nativeModifiers = event.nativeModifiers();
    key.stamp = static_cast<unsigned long>(event.timestamp());
    key.order = order;
    key.window = window;
    return key;
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
            if (watched->isWidgetType()) shown(static_cast<QWidget*>(watched));
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A click ends a dead key's or compose sequence, as it moves the keyboard.
            composition_.reset();
            if (watched->isWidgetType())
                clicked(static_cast<QWidget*>(watched)->window(),
                        static_cast<unsigned long>(static_cast<QInputEvent*>(event)->timestamp()));
            return false;
        case QEvent::FocusIn:
            // A click gives the keyboard to what it lands on before the click itself arrives.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
                typing_ = false;
                keyed_ = false;
                composition_.reset();
            }
            return false;
        case QEvent::Wheel:
            return watched->isWidgetType() && keptBehind(static_cast<QWidget*>(watched), event);
        case QEvent::InputMethod:
            return watched->isWidgetType() &&
                   textKeptBehind(static_cast<QWidget*>(watched),
                                  static_cast<QInputMethodEvent*>(event));
        case QEvent::Close:
            // A close from the title bar; the program's own closes pass.
            return watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
                   event->spontaneous() && keptBehind(static_cast<QWidget*>(watched), event);
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            break;
        default:
            return false;
    }
    // A key from the window system passes its window first, then the widget with the keyboard
    // (and that widget's parents when it leaves the key): it is routed at the widget. Keys
    // handed on here pass untouched.
    if (delivering_ || !watched->isWidgetType()) return false;
    auto* k = static_cast<QKeyEvent*>(event);
    if (takenByPopup(*k)) return true;
    QWidget* window = static_cast<QWidget*>(watched)->window();
    const Key key = keyOf(*k, window, ++order_);
    QWidget* target = nullptr;
    if (event->type() == QEvent::ShortcutOverride) {
        // A key that is a shortcut (a button's letter) never comes as a key press: where it
        // passes, its override is where it is taken. Any other key is no shortcut (yet).
        if (route(key, window, target, /*commit=*/false) == Verdict::Pass) {
            route(key, window, target, /*commit=*/true);
            return false;
        }
        event->accept();
        return true;
    }
    switch (route(key, window, target, /*commit=*/true)) {
        case Verdict::Pass:
            return composedAway(key, window);
        case Verdict::Wait:
            waiting_.push_back(key);
            poll_.start();
            return true;
        case Verdict::Redirect:
            if (!composedAway(key, target)) deliver(key, target);
            return true;
        case Verdict::Drop:
            return true;
    }
    return false;
}

bool KeyRouter::takenByPopup(const QKeyEvent& event) {
    QWidget* popup = QApplication::activePopupWidget();
    const int key = event.key();
    switch (event.type()) {
        case QEvent::ShortcutOverride:
            // The press that follows is the pop-up's, whatever the pop-up does with it here
            // (a drop-down's list chooses and closes on Enter before the press comes).
            // It passes the widget's parents too, once the pop-up may have closed on it.
            if (popup) {
                overriddenInPopup_ = popup;
                overriddenKey_ = key;
                overriddenAt_ = event.timestamp();
            } else if (key != overriddenKey_ || event.timestamp() != overriddenAt_) {
                overriddenInPopup_ = nullptr;
                overriddenKey_ = 0;
            }
            return false;
        case QEvent::KeyPress: {
            const bool tookIt = !popup && overriddenInPopup_ && overriddenKey_ == key &&
                                overriddenAt_ == event.timestamp();
            QWidget* owner = popup ? popup : tookIt ? overriddenInPopup_.data() : nullptr;
            overriddenInPopup_ = nullptr;
            overriddenKey_ = 0;
            if (owner)
                popupKeys_[key] = owner;
            else
                popupKeys_.erase(key);
            // The pop-up took the key and closed on it: the key is spent, no window gets it.
            return tookIt;
        }
        case QEvent::KeyRelease: {
            auto it = popupKeys_.find(key);
            if (it == popupKeys_.end()) return false;
            const bool gone = !it->second || !it->second->isVisible();
            popupKeys_.erase(it);
            return gone;
        }
        default:
            return false;
    }
}

KeyRouter::Verdict KeyRouter::route(const Key& key, QWidget* window, QWidget*& target,
                                    bool commit) {
    // Behind keys that wait, a key waits too: they go in the order they were typed.
    if (holding_ || !waiting_.empty()) {
        if (program_.settled()) release();
        if (holding_ || !waiting_.empty()) return Verdict::Wait;
    }
    // A key for a window the window system has not yet given the keyboard to (the window on
    // top of the one it reached, or the one a key for a window gone is sent on to) waits for
    // it: a button's letter there is a shortcut of the active window only.
    if (key.type == QEvent::KeyPress) {
        const Verdict v = judge(key, window, target, /*commit=*/false);
        if ((v == Verdict::Pass || v == Verdict::Redirect) && needsActivation(target))
            return Verdict::Wait;
    }
    return judge(key, window, target, commit);
}

KeyRouter::Verdict KeyRouter::judge(const Key& key, QWidget* window, QWidget*& target,
                                    bool commit) {
    if (key.type == QEvent::KeyRelease) {
        // A key let go follows its press.
        if (auto d = pressDropped_.find(key.key); d != pressDropped_.end()) {
            if (commit) pressDropped_.erase(d);
            return Verdict::Drop;
        }
        auto p = pressedInto_.find(key.key);
        target = p != pressedInto_.end() && p->second ? p->second.data() : window;
        if (commit && p != pressedInto_.end()) pressedInto_.erase(p);
        return target == window ? Verdict::Pass : Verdict::Redirect;
    }
    // A key typed into a pop-up that closed before it came (a drop-down's list closed by the
    // key before it) goes to the window behind, where the keyboard went back to.
    QWidget* from = window->windowType() == Qt::Popup ? stillThere(window) : window;
    if (!from) from = window;
    target = program_.onTop ? program_.onTop(from) : from;
    if (!target) target = from;
    if (keptFrom(key, target, commit)) {
        if (commit) {
            pressDropped_[key.key] = true;
            pressedInto_.erase(key.key);
        }
        return Verdict::Drop;
    }
    if (commit) {
        observe(key, target);
        pressDropped_.erase(key.key);
        pressedInto_[key.key] = target;
    }
    return target == window ? Verdict::Pass : Verdict::Redirect;
}

bool KeyRouter::keptFrom(const Key& key, QWidget* target, bool commit) {
    const bool box = isBox(target) && beforeShown(key, target);
    const bool burst = !box && guarded_ && target == guarded_ && key.stamp != 0 &&
                       (key.stamp - lastKeyAt_ < kBurstPause || beforeShown(key, target));
    if (box || burst) {
        // Still the burst that was going on, or typed before the window showed.
        if (commit && key.stamp > lastKeyAt_) lastKeyAt_ = key.stamp;
        return true;
    }
    // The user has seen the window and answers it.
    if (commit && guarded_ && target == guarded_) guarded_ = nullptr;
    return false;
}

const KeyRouter::Shown* KeyRouter::shownRecord(const QWidget* window) const {
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
        if (it->window == window) return &*it;
    return nullptr;
}

bool KeyRouter::beforeShown(const Key& key, const QWidget* window) const {
    const Shown* s = shownRecord(window);
    if (!s) return false;
    // By the server's clock: a key that reached the program while the mark was still on its
    // way was stamped before it. A key stamped in the very millisecond counts as before.
    if (s->marked && key.stamp != 0) return s->at == 0 || key.stamp <= s->at;
    return key.order < s->order;
}

void KeyRouter::observe(const Key& key, const QWidget* target) {
    // An open popup takes the key, wherever it was sent.
    const QWidget* to = QApplication::activePopupWidget();
    if (!to) to = target->focusWidget() ? target->focusWidget() : target;
    lastKeyAt_ = key.stamp;
    typing_ = isTyping(key.key, key.modifiers, key.text, to);
    keyed_ = true;
}

void KeyRouter::shown(QWidget* window) {
    if (!opensOnItsOwn(*window)) return;
    std::erase_if(shown_, [window](const Shown& s) { return !s.window || s.window == window; });
    Shown record;
    record.window = window;
    record.order = ++order_;
    if (entry_->available()) {
        record.marked = true;
        // Asked once the toolkit has asked the server to show the window: the mark comes
        // back after that, stamped with the server's time.
        QPointer<QWidget> w = window;
        QMetaObject::invokeMethod(
            this,
            [this, w] {
                entry_->mark([this, w](unsigned long at) {
                    for (Shown& s : shown_)
                        if (s.window == w && s.marked && s.at == 0) s.at = at;
                });
            },
            Qt::QueuedConnection);
    }
    shown_.push_back(record);
    if (holding_) opened_ = window;
    // A window that opened while the user was typing did not come at the user's asking; a box
    // that confirms is kept from the burst that opened it even when that burst was a command.
    const bool confirming = window->property(kConfirmingProperty).toBool();
    if (lastKeyAt_ != 0 && (typing_ || confirming)) guarded_ = window;
}

void KeyRouter::clicked(QWidget* window, unsigned long stamp) {
    typing_ = false;
    keyed_ = false;
    // A burst goes on through a click: keys typed right behind it belong to it too.
    if (stamp != 0) lastKeyAt_ = stamp;
    if (window == guarded_) guarded_ = nullptr;
    // A click waits for nothing (where it lands, the user sees); keys held for an answer
    // given go first.
    if ((holding_ || !waiting_.empty()) && !delivering_) releaseWhenSettled();
}

bool KeyRouter::keptBehind(QWidget* widget, QEvent* event) {
    // Input that came after keys that still wait comes after them: the wheel turned, a close
    // from the title bar.
    if (delivering_ || (!holding_ && waiting_.empty())) return false;
    if (program_.settled()) release();
    if (!holding_ && waiting_.empty()) return false;
    Key other{};
    other.window = widget;
    other.order = ++order_;
    other.other.reset(event->clone());
    waiting_.push_back(other);
    poll_.start();
    event->ignore();  // a close waits: the window stays until its turn
    return true;
}

bool KeyRouter::textKeptBehind(QWidget* widget, QInputMethodEvent* event) {
    // Only text written at once is held; an input method's text in the making (its
    // pre-edit) shows where it is.
    if (delivering_ || (!holding_ && waiting_.empty()) || event->commitString().isEmpty() ||
        !event->preeditString().isEmpty())
        return keptBehind(widget, event);
    if (program_.settled()) release();
    if (!holding_ && waiting_.empty()) return false;
    Key text{};
    text.type = QEvent::InputMethod;
    text.text = event->commitString();
    text.window = widget->window();
    text.order = ++order_;
    waiting_.push_back(text);
    poll_.start();
    return true;
}

void KeyRouter::write(QWidget* window, const QString& text) {
    QWidget* to = window->focusWidget() ? window->focusWidget() : window;
    if (!to->testAttribute(Qt::WA_InputMethodEnabled)) return;  // nothing there takes text
    QInputMethodEvent event;
    event.setCommitString(text);
    delivering_ = true;
    QCoreApplication::sendEvent(to, &event);
    delivering_ = false;
}

bool KeyRouter::composedAway(const Key& key, QWidget* target) {
    // As the toolkit's own composition: only for a field that takes text.
    if (!KeyComposition::ours() || key.type != QEvent::KeyPress) return false;
    const QWidget* to = target->focusWidget() ? target->focusWidget() : target;
    if (!to->testAttribute(Qt::WA_InputMethodEnabled)) return false;
    switch (composition_.feed(key.virtualKey)) {
        case KeyComposition::Step::Composing:
            return true;
        case KeyComposition::Step::Composed:
            write(target, composition_.text());
            return true;
        case KeyComposition::Step::Plain:
        case KeyComposition::Step::Cancelled:
            return false;
    }
    return false;
}

void KeyRouter::deliver(const Key& key, QWidget* target) {
    // Sent to the window, the key reaches the widget with the keyboard there (or an open
    // popup) and passes the window's shortcuts (a button's letter) first, as a key from the
    // window system does.
    QObject* receiver = target->windowHandle() ? static_cast<QObject*>(target->windowHandle())
                                               : static_cast<QObject*>(target);
    QKeyEvent event(key.type, key.key, key.modifiers, key.scanCode, key.virtualKey,
                    key.nativeModifiers, key.text, key.autoRepeat);
    event.setTimestamp(key.stamp);
    delivering_ = true;
    QCoreApplication::sendEvent(receiver, &event);
    delivering_ = false;
}

QWidget* KeyRouter::stillThere(QWidget* window) const {
    // A window that closed hands its keys to the one it was opened from.
    while (window && !window->isVisible())
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    return window;
}

bool KeyRouter::needsActivation(QWidget* target) const {
    const QWidget* w = target->window();
    return w->windowType() != Qt::Popup && !w->isActiveWindow() &&
           !QApplication::activePopupWidget();
}

void KeyRouter::releaseWhenSettled() {
    if ((holding_ || !waiting_.empty()) && program_.settled()) release();
    if (!holding_ && waiting_.empty()) poll_.stop();
}

void KeyRouter::release() {
    holding_ = false;
    QPointer<QWidget> opened = opened_;
    // A key handed on that is itself a command makes the keys after it wait for its answer.
    while (!waiting_.empty() && !holding_) {
        const Key key = waiting_.front();
        if (key.other) {
            waiting_.pop_front();
            if (key.window && key.window->isVisible()) {
                key.other->setAccepted(true);
                delivering_ = true;
                QCoreApplication::sendEvent(key.window, key.other.get());
                delivering_ = false;
            }
            continue;
        }
        QWidget* from = opened && opened->isVisible() ? opened.data() : stillThere(key.window);
        if (!from && program_.current) from = program_.current();
        if (!from) {  // nowhere left to type
            waiting_.pop_front();
            continue;
        }
        if (key.type == QEvent::InputMethod) {
            // Text an input method wrote goes where the keys before it went.
            waiting_.pop_front();
            QWidget* to = program_.onTop ? program_.onTop(from) : from;
            if (!to) to = from;
            if (!isBox(to)) write(to, key.text);
            continue;
        }
        // Judged in its turn, where the answer left the keyboard, once the window system has
        // given that window the keyboard (or has been given time enough to).
        QWidget* target = nullptr;
        const Verdict v = judge(key, from, target, /*commit=*/false);
        if ((v == Verdict::Pass || v == Verdict::Redirect) && key.type == QEvent::KeyPress &&
            needsActivation(target)) {
            const auto now = std::chrono::steady_clock::now();
            if (activating_ != target) {
                activating_ = target;
                activationAsked_ = now;
                target->window()->activateWindow();
                return;
            }
            // Given time enough, the keys go on without it.
            if (now - activationAsked_ < kActivationWait) return;
        }
        waiting_.pop_front();
        // Typing into a window just opened replaces its first field, as typing into a
        // selected field does.
        if (opened && target == opened && !isBox(opened) && !selectedOpened_) {
            selectedOpened_ = true;
            if (auto* field = qobject_cast<QLineEdit*>(opened->focusWidget())) field->selectAll();
        }
        const Verdict taken = judge(key, from, target, /*commit=*/true);
        if ((taken == Verdict::Pass || taken == Verdict::Redirect) && !composedAway(key, target))
            deliver(key, target);
    }
}

}  // namespace rt::qt
