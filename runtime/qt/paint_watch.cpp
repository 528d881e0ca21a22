#include "runtime/qt/paint_watch.h"

#include <QEvent>
#include <utility>

namespace rt::qt {
namespace {

// Lives as a child of the window: the window's own paint, or its end, calls `painted`.
class PaintWatch : public QObject {
  public:
    PaintWatch(QWidget* window, std::function<void()> painted)
        : QObject(window), painted_(std::move(painted)) {
        window->installEventFilter(this);
        window->update();  // the whole window, its controls as they are now
    }
    ~PaintWatch() override {
        if (painted_) painted_();
    }

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        // The window paints first and its controls after it, in the same pass: once the
        // pass is over, all of it is on the screen.
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(
                this, [this] { finish(); }, Qt::QueuedConnection);
        return false;
    }

  private:
    void finish() {
        if (auto painted = std::exchange(painted_, nullptr)) painted();
        deleteLater();
    }

    std::function<void()> painted_;
};

}  // namespace

void whenPainted(QWidget* window, std::function<void()> painted) {
    if (!window) {
        painted();
        return;
    }
    new PaintWatch(window, std::move(painted));
}

}  // namespace rt::qt
