// A window view within the screen: its client area scrolls what the frame cannot show, its
// tool bar wraps onto more rows when the frame is narrower than the bar, and a window opens
// within the screen's free area with its title bar on the screen.
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>
#include <vector>

#include "runtime/qt/qt_window.h"
#include "runtime/qt/qt_window_parts.h"

namespace rt::qt {

ClientArea::ClientArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The area is no stop of the keyboard; the controls on it are.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
}

void ClientArea::setWanted(QSize client) {
    if (client == wanted_) return;
    wanted_ = client;
    updateGeometry();
}

void ClientArea::setLeast(QSize least) {
    if (least == least_) return;
    least_ = least;
    updateGeometry();
}

void ClientArea::keyPressEvent(QKeyEvent* event) {
    event->ignore();
}

QSize WindowView::clientRoom() const {
    return area_->maximumViewportSize();
}

QSize WindowView::frameMargins() const {
    // Known once the window manager framed the window; until then the title bar is taken
    // to be as high as the style draws one, with thin edges.
    if (shown_ && frame_->frameGeometry().size() != frame_->size())
        return frame_->frameGeometry().size() - frame_->size();
    const int title = frame_->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame_);
    return {8, title + 8};
}

QSize WindowView::screenRoom() const {
    QScreen* screen = frame_->screen() ? frame_->screen() : QGuiApplication::primaryScreen();
    if (!screen) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    return screen->availableGeometry().size() - frameMargins();
}

std::optional<QPoint> WindowView::centredPlace() const {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    const QRect area = screen->availableGeometry();
    const QSize outer = frame_->size() + frameMargins();
    QPoint at = area.center() - QPoint(outer.width() / 2, outer.height() / 2);
    // Larger than the area: its top left corner, and so the title bar, stays on the screen.
    at.setX(std::max(area.left(), std::min(at.x(), area.left() + area.width() - outer.width())));
    at.setY(std::max(area.top(), std::min(at.y(), area.top() + area.height() - outer.height())));
    return at;
}

bool WindowView::wrapToolbar(int width) {
    if (!toolbar_) return false;
    struct Tool {
        int number;
        QRect at;
    };
    std::vector<Tool> tools;
    for (int n : order_) {
        const Item& item = items_.at(n);
        if (item.widget && item.data.structure.toolbar)
            tools.push_back({n, controlRect(item.data, nullptr)});
    }
    std::stable_sort(tools.begin(), tools.end(),
                     [](const Tool& a, const Tool& b) { return a.at.x() < b.at.x(); });
    const int rowHeight =
        units_.y(window_.structure.toolbar.height > 0 ? window_.structure.toolbar.height : 21);
    std::map<int, QPoint> shift;
    int rows = 1, offset = 0;
    const int left = tools.empty() ? 0 : tools.front().at.x();
    for (const Tool& t : tools) {
        // A control past the frame's right edge starts a new row, at the first one's left.
        if (t.at.x() - offset + t.at.width() > width && t.at.x() - offset > left) {
            offset = t.at.x() - left;
            ++rows;
        }
        if (rows > 1) shift[t.number] = QPoint(-offset, (rows - 1) * rowHeight);
    }
    toolbar_->setFixedHeight(rows * rowHeight);
    if (shift == toolShift_ && rows == toolRows_) return false;
    toolShift_ = std::move(shift);
    toolRows_ = rows;
    for (const Tool& t : tools)
        applyGeometry(items_.at(t.number));
    return true;
}

void WindowView::layOutParts() {
    // A status bar lays its zones out when it gets round to it, a pixel higher once they hold
    // text: the frame is fitted to the bar as it will stand.
    if (statusBar_) QCoreApplication::sendPostedEvents(statusBar_, QEvent::LayoutRequest);
    frame_->layout()->activate();
}

bool WindowView::outgrewFixedFrame() {
    const bool oneSize =
        !window_.structure.resizable && window_.structure.frame != FrameKind::Resizable;
    if (!shown_ || !oneSize || frame_->isMaximized()) return false;
    // A pixel the frame lacks is taken from the client area, which then scrolls both ways.
    layOutParts();
    return frame_->sizeHint() != fittedHint_;
}

void WindowView::fitCanvas() {
    QRect taken;
    for (const auto& [n, item] : items_)
        if (item.widget && !item.data.structure.toolbar && item.widget->parentWidget() == canvas_ &&
            !item.widget->isHidden())
            taken |= item.widget->geometry();
    const QSize client(units_.x(window_.structure.at.width), units_.y(window_.structure.at.height));
    QSize least(std::max(0, taken.right() + 1), std::max(0, taken.bottom() + 1));
    if (window_.structure.resizable || window_.structure.frame == FrameKind::Resizable) {
        // Controls within the model's client area fit the frame, which has that size but
        // for the rounding of units to pixels: only controls past it make the area scroll,
        // and then in both directions, as one scroll bar takes room from the other side.
        if (least.width() <= client.width() && least.height() <= client.height())
            least = QSize(0, 0);
    } else {
        least = least.expandedTo(client);
    }
    canvas_->setMinimumSize(least);
}

}  // namespace rt::qt
