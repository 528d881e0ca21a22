#pragma once
// Where keys enter the program on an X display, before the toolkit handles them: the
// events of the X connection pass here first (a native event filter), so that
// - a key the server addressed to a window the toolkit no longer has (it closed while the
//   key was on its way) is addressed to a window it has, instead of being dropped, and
// - a window that closes with the keyboard hands it to the window that takes over first, and
// - the server's own clock can be read at a moment of the program's choosing: a mark asked
//   for now comes back stamped with the server time at which the server reached it, after
//   everything the program asked of the server before (showing a window) and before every
//   key it stamps later.
// Nothing happens on other platforms (offscreen tests): `available()` is false there.

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <deque>
#include <functional>

class QWidget;

namespace rt::qt {

class XKeyEntry : public QAbstractNativeEventFilter {
  public:
    // `liveWindow`: the X window of a window of the program's that takes keys now (0: none).
    explicit XKeyEntry(std::function<std::uint32_t()> liveWindow);
    ~XKeyEntry() override;
    XKeyEntry(const XKeyEntry&) = delete;
    XKeyEntry& operator=(const XKeyEntry&) = delete;

    bool available() const { return connection_ != nullptr; }
    // Gives the keyboard to `to` at once when `from` has it, before `from` closes: a window
    // that closes with the keyboard leaves the server without a window for keys until the
    // window manager has chosen the next one, and keys typed meanwhile are lost.
    void handOver(QWidget* from, QWidget* to);
    // Asks for the server's time; `stamped` gets it once the server has reached the mark.
    void mark(std::function<void(unsigned long)> stamped);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    bool knownWindow(std::uint32_t window) const;

    std::function<std::uint32_t()> liveWindow_;
    void* connection_ = nullptr;  // the toolkit's xcb connection
    std::uint32_t markWindow_ = 0;
    std::uint32_t markAtom_ = 0;
    std::deque<std::function<void(unsigned long)>> marks_;
};

}  // namespace rt::qt
