#pragma once
// Where every key goes, decided in one place, as keys enter the program (before any widget,
// shortcut or window of the toolkit sees them):
//
// - A key belongs to the window on top when the window system stamped it, or, when it was
//   typed behind a command (a button's letter or a click on it, Enter, Escape, a key a list
//   takes, a choice or a move of the keyboard made with the keyboard), to the window that
//   command opened: keys typed behind a command wait until the program has answered it, in
//   the order they were typed, and then go where the answer left the keyboard (once the
//   window system has given that window the keyboard). A close from the title bar and the
//   wheel, meanwhile, wait with them.
// - No key is lost on its way: one that reaches a window below the one on top (the window
//   system still had the keyboard there while the new window was being shown) goes on to the
//   window on top, and one that reaches a pop-up closed before it came (a drop-down's list,
//   closed by the key before it) goes on to the window behind the pop-up.
// - A message box takes no key stamped before it showed: such a key was typed for what stood
//   there before.
// - A window that opened in the middle of typing (not at the user's asking), and a box that
//   asks to confirm a change or a removal (however it was asked for: a key, a click), take
//   none of the burst of input going on when they showed; the first key after a pause, or a
//   click in them, is the user's answer.
//
// - Keys held behind a command go through composition (dead keys, compose sequences) as they
//   would have without the hold, where they are handed on; a character an input method
//   writes (a composed letter) is held and handed on in its turn among the keys.
//
// Bursts are told apart by the keys' own timestamps, as the window system stamps them; a key
// without a timestamp belongs to no burst. On an X display the moment a window showed is read
// from the server's own clock (x_key_entry.h); elsewhere (offscreen) by the order of arrival.

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "runtime/qt/key_composition.h"
#include "runtime/qt/x_key_entry.h"

class QKeyEvent;
class QInputMethodEvent;

namespace rt::qt {

class KeyRouter : public QObject {
  public:
    // The longest pause between two keys of one burst, in milliseconds.
    static constexpr unsigned long kBurstPause = 500;

    struct Program {
        // True once the program has answered all input handed to it and the screen shows it.
        std::function<bool()> settled;
        // The window that takes input above `window` (called by it, or a box it shows), or
        // `window` itself when nothing stands above it.
        std::function<QWidget*(QWidget* window)> onTop;
        // The window that takes the keyboard now, for a key the window system addressed to a
        // window that is gone; nullptr when there is none.
        std::function<QWidget*()> current;
    };

    explicit KeyRouter(Program program);
    ~KeyRouter() override;

    // Marks `box`, before it is shown, as one that confirms a change or a removal of records.
    static void markConfirming(QWidget& box);

    // The user asked the program for something: keys typed from now on wait for its answer.
    void commandGiven();
    // True while keys wait for the program's answer (or for their window to take them).
    bool waiting() const { return holding_ || !waiting_.empty(); }
    // True when the user's last input was a key, not the mouse.
    bool lastInputWasKey() const { return keyed_; }
    // `window` is about to close and `next` takes the keyboard after it.
    void closing(QWidget* window, QWidget* next);
    // True while `window` opened by itself in the middle of typing and the user has not yet
    // answered it (such a window starts on its list).
    bool openedInTyping(const QWidget* window) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Key {
        QEvent::Type type;  // a press, a release, or text an input method wrote (InputMethod)
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool autoRepeat;
        quint32 scanCode;
        quint32 virtualKey;
        quint32 nativeModifiers;
        unsigned long stamp;
        std::uint64_t order;       // when it reached the program, among keys and windows shown
        QPointer<QWidget> window;  // the window it was typed into
        // Not a key: other input (a close request, the wheel) that came behind keys that
        // wait, for `window` (the widget it was for).
        std::shared_ptr<QEvent> other;
    };
    struct Shown {
        QPointer<QWidget> window;
        std::uint64_t order = 0;
        bool marked = false;   // the server's clock was asked when it showed
        unsigned long at = 0;  // the server's time then, once known
    };
    enum class Verdict { Pass, Wait, Redirect, Drop };

    static Key keyOf(const QKeyEvent& event, QWidget* window, std::uint64_t order);
    // True when `event` belongs to a pop-up of a control (a drop-down's list, a menu) that
    // has closed on it: the pop-up took the key, and no window gets it after it.
    bool takenByPopup(const QKeyEvent& event);
    void shown(QWidget* window);
    void clicked(QWidget* window, unsigned long stamp);
    // Keeps `event` for `widget` behind the keys that wait, when some do; true when kept.
    bool keptBehind(QWidget* widget, QEvent* event);
    // The same for text an input method wrote into `widget`.
    bool textKeptBehind(QWidget* widget, QInputMethodEvent* event);
    // Writes `text` into the field with the keyboard in `window`, as an input method does.
    void write(QWidget* window, const QString& text);
    // True when `key`, a press handed on to `target`, was taken by a compose sequence (it
    // began one, or ended it and its character was written instead).
    bool composedAway(const Key& key, QWidget* target);
    // What becomes of a key that reaches `window` now; `target` is where it goes. `commit`:
    // the key is taken (its press, not only the check for shortcuts before it).
    Verdict route(const Key& key, QWidget* window, QWidget*& target, bool commit);
    // The same for a key whose turn it is (none waits before it).
    Verdict judge(const Key& key, QWidget* window, QWidget*& target, bool commit);
    // True when `key` must not reach `target`: a box it was typed before, or the burst that
    // opened a guarded window. `commit` records the key in the burst.
    bool keptFrom(const Key& key, QWidget* target, bool commit);
    bool beforeShown(const Key& key, const QWidget* window) const;
    const Shown* shownRecord(const QWidget* window) const;
    void observe(const Key& key, const QWidget* target);
    void deliver(const Key& key, QWidget* target);
    void releaseWhenSettled();
    void release();
    QWidget* stillThere(QWidget* window) const;
    // True when `target`'s window does not have the keyboard yet.
    bool needsActivation(QWidget* target) const;

    Program program_;
    std::unique_ptr<XKeyEntry> entry_;
    KeyComposition composition_;
    QTimer poll_;
    std::deque<Key> waiting_;
    std::vector<Shown> shown_;
    std::map<int, QPointer<QWidget>> pressedInto_;  // where each key held down went
    std::map<int, bool> pressDropped_;              // keys held down whose press was dropped
    std::map<int, QPointer<QWidget>> popupKeys_;    // keys held down that a pop-up took
    QPointer<QWidget> overriddenInPopup_;  // the pop-up open when the last key was announced
    int overriddenKey_ = 0;
    quint64 overriddenAt_ = 0;      // the timestamp of that key
    QPointer<QWidget> opened_;      // the window the command being answered opened
    QPointer<QWidget> guarded_;     // the window opened in the middle of a burst
    QPointer<QWidget> activating_;  // held keys wait for this window to get the keyboard
    std::chrono::steady_clock::time_point activationAsked_{};
    bool selectedOpened_ = false;  // the opened window's field was selected for the typing
    std::uint64_t order_ = 0;
    unsigned long lastKeyAt_ = 0;  // the timestamp of the user's last key press or click
    bool holding_ = false;         // a command waits for the program's answer
    bool delivering_ = false;      // keys handed on pass untouched
    bool typing_ = false;          // the user's last input was typing, not a command or a click
    bool keyed_ = false;           // the user's last input was a key, not a click
};

}  // namespace rt::qt
