/*
 * Draws a model list control in a scroll area and reports the user's clicks, keys, wheel turns and
 * scroll-bar actions to the model as Input records through send_. setData takes the control's data
 * and dialog units and recomputes column widths only when the format, column count or character
 * width change, so widths the user dragged survive other updates. When more rows are given than
 * fit, the view scrolls itself through first_, mapping the vertical bar's 0..100 to it. Otherwise
 * the procedure pages the rows and the bar shows data_.thumb. updating_ keeps bar changes made by
 * code from being reported as user actions.
 */
#include "runtime/qt/qt_list.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

#include "runtime/qt/qt_fonts.h"
#include "runtime/qt/qt_keys.h"
#include "runtime/qt/qt_resources.h"
#include "runtime/text/codepage.h"
#include "runtime/ui/codes.h"

namespace rt::qt {
namespace {

Qt::Alignment alignmentOf(Align a) {
    switch (a) {
        case Align::Right:
        case Align::Decimal:
            // Decimal columns are drawn right-aligned.
            return Qt::AlignRight | Qt::AlignVCenter;
        case Align::Center:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Draws a cell's text, which may use `room` pixels of its column (its padding included). A
// left-aligned text too wide for that is cut at the column's end, keeping its start. A
// right-aligned or centred one would lose its start: it is drawn smaller, down to
// kSmallestFit of its size, so that it stands whole with a pixel to spare, and one too wide
// even so keeps its start as a left-aligned one does.
void drawCellText(QPainter& p, const QRect& cell, int room, Qt::Alignment align,
                  const QString& text) {
    // A left-aligned text is never shrunk; only right-aligned and centred ones are.
    if (!(align & Qt::AlignLeft) && p.fontMetrics().horizontalAdvance(text) > room) {
        const int fit = room - 1;
        QFont font = p.font();
        int size = QFontInfo(font).pixelSize();
        const int smallest = std::max(1, static_cast<int>(size * kSmallestFit));
        font.setPixelSize(size);
        // Shrinks one pixel at a time. For example, with room 50, a text 60 pixels wide shrinks
        // until it measures 49 or less, or until the smallest size is reached.
        while (size > smallest && QFontMetrics(font).horizontalAdvance(text) > fit)
            font.setPixelSize(--size);
        p.setFont(font);
        if (p.fontMetrics().horizontalAdvance(text) > fit)
            align = (align & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    }
    // TextDontClip lets the caller's clip rectangle, the column's span, decide what is cut.
    p.drawText(cell, align | Qt::TextDontClip, text);
}

QString qs(const std::string& s) {
    return QString::fromStdString(cp1252ToUtf8(s));
}

// A cell's text without the blanks a text picture pads it with (they would push a
// right-aligned text out of its column).
QString cellText(const std::string& s) {
    QString text = qs(s);
    qsizetype end = text.size();
    // Only trailing blanks are removed; leading blanks stay.
    while (end > 0 && text[end - 1] == u' ')
        --end;
    text.truncate(end);
    return text;
}

constexpr int kBorderReach = 3;  // pixels either side of a column border that grab it
constexpr int kNarrowest = 4;    // a dragged column keeps this many pixels

}  // namespace

ListView::ListView(QWidget* parent, int number, Send send)
    : QAbstractScrollArea(parent), number_(number), send_(std::move(send)) {
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(kListFrameWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true);  // the cursor shows where a column border is
    connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
    QScrollBar* bar = verticalScrollBar();
    // The vertical bar always runs 0..100, so the thumb is a percentage in both scrolling modes.
    bar->setRange(0, 100);
    bar->setPageStep(10);
    connect(bar, &QAbstractSlider::actionTriggered, this, [this](int action) {
        // Changes made by code under updating_ are not reported.
        if (!updating_) scrollAction(action);
    });
    // Reports the released thumb position, 0..100. A list that scrolls itself also moves to that
    // share of its rows: 50 rows, 10 fitting and position 50 give first_ = 50 * 40 / 100 = 20.
    connect(bar, &QAbstractSlider::sliderReleased, this, [this] {
        Input in;
        in.kind = Input::Kind::Thumb;
        in.control = number_;
        in.number = verticalScrollBar()->sliderPosition();
        if (scrollsItself())
            scrollItselfTo(in.number * std::max(0, rowCount() - rowsThatFit()) / 100);
        send_(in);
    });
}

bool ListView::scrollsItself() const {
    return rowCount() > rowsThatFit();
}

// At least one row, so paging always moves.
int ListView::rowsThatFit() const {
    int top = hasHeaders() ? listHeaderHeight(font()) : 0;
    return std::max(1, (viewport()->height() - top) / listRowHeight(font()));
}

// Clamps first_ to [0, rows - fit] and sets the thumb to match. For example, 50 rows, 10 fitting
// and first 20 give last 40 and thumb 20 * 100 / 40 = 50.
void ListView::scrollItselfTo(int first) {
    const int last = std::max(0, rowCount() - rowsThatFit());
    first_ = std::clamp(first, 0, last);
    updating_ = true;
    verticalScrollBar()->setValue(last == 0 ? 0 : first_ * 100 / last);
    updating_ = false;
    viewport()->update();
}

void ListView::scrollAction(int action) {
    // A list that scrolls itself moves its rows; the procedure hears of the scrolling as from
    // any list (a procedure that pages never gives more rows than fit).
    const bool itself = scrollsItself();
    if (itself) {
        const int page = rowsThatFit();
        switch (action) {
            case QAbstractSlider::SliderSingleStepSub:
                scrollItselfTo(first_ - 1);
                break;
            case QAbstractSlider::SliderSingleStepAdd:
                scrollItselfTo(first_ + 1);
                break;
            case QAbstractSlider::SliderPageStepSub:
                scrollItselfTo(first_ - page);
                break;
            case QAbstractSlider::SliderPageStepAdd:
                scrollItselfTo(first_ + page);
                break;
            default:
                break;
        }
    }
    Input in;
    in.control = number_;
    // Sends Focus before the key, so the key goes to this list.
    auto key = [&](int code) {
        Input focus;
        focus.kind = Input::Kind::Focus;
        focus.control = number_;
        send_(focus);
        in.kind = Input::Kind::Key;
        in.key = code;
        send_(in);
    };
    switch (action) {
        // A step up is reported as a wheel turn of +1, the same sign wheelEvent gives for turning
        // up.
        case QAbstractSlider::SliderSingleStepSub:
            in.kind = Input::Kind::Wheel;
            in.number = 1;
            send_(in);
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            in.kind = Input::Kind::Wheel;
            in.number = -1;
            send_(in);
            break;
        case QAbstractSlider::SliderPageStepSub:
            key(KEY::PgUp);
            break;
        case QAbstractSlider::SliderPageStepAdd:
            key(KEY::PgDn);
            break;
        default:
            return;  // the thumb is reported when it is let go
    }
    if (itself) return;
    // The thumb stays where the procedure put it.
    QTimer::singleShot(0, this, [this] {
        updating_ = true;
        verticalScrollBar()->setValue(data_.thumb);
        updating_ = false;
    });
}

void ListView::setData(const ControlData& data, const DialogUnits& units) {
    // Icons are reloaded only when the icon table changes, or when none are loaded.
    if (data.listIcons != data_.listIcons || icons_.empty()) {
        icons_.clear();
        for (const auto& [number, picture] : data.listIcons)
            icons_[number] = loadIcon(picture);
    }
    const bool newSelection = data.selectedRow != data_.selectedRow;
    // Widths are rebuilt only for a new format, a new column count or a new character width. Any
    // other update keeps widths the user dragged.
    bool newColumns = data.structure.format != widthsFormat_ ||
                      data.listFormat.columns.size() != widths_.size() ||
                      units.charWidth != units_.charWidth;
    data_ = data;
    units_ = units;
    if (newColumns) {
        widthsFormat_ = data.structure.format;
        widths_.clear();
        for (const ListColumn& c : data_.listFormat.columns)
            widths_.push_back(std::max(0, units_.x(c.width)));
        // No column follows the last one, so it can be as wide as its header without moving
        // any other: scrolled to the right end, its header shows whole.
        if (!widths_.empty() && widths_.back() > 0) {
            const QString header = cellText(data_.listFormat.columns.back().header);
            // The 6 pixels leave room for the header's 2-pixel padding on each side.
            widths_.back() = std::max(widths_.back(), fontMetrics().horizontalAdvance(header) + 6);
        }
    }
    refreshHorizontalBar();
    updating_ = true;
    setVerticalScrollBarPolicy(data_.scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The thumb is not moved while the user holds it.
    if (!verticalScrollBar()->isSliderDown()) verticalScrollBar()->setValue(data_.thumb);
    updating_ = false;
    if (scrollsItself()) {
        // A row newly selected comes into view.
        const int selected = data_.selectedRow;
        int first = first_;
        // Rows are 1-based and first_ is the number of rows above the view. With first 10,
        // selecting row 5 gives first 4, so row 5 is at the top. With first 10 and 8 fitting,
        // selecting row 25 gives first 17, so rows 18..25 show.
        if (newSelection && selected >= 1 && selected <= first) first = selected - 1;
        if (newSelection && selected > first + rowsThatFit()) first = selected - rowsThatFit();
        scrollItselfTo(first);
    } else {
        // When the procedure pages the rows, the view always starts at the first row it was given.
        first_ = 0;
    }
    viewport()->update();
}

// Rows are 1-based and columns 0-based; anything out of range, or an icon number not loaded, gives
// a null icon.
QIcon ListView::rowIcon(int row, int column) const {
    if (row < 1 || row > static_cast<int>(data_.rowIcons.size())) return {};
    const auto& numbers = data_.rowIcons[static_cast<std::size_t>(row - 1)];
    if (column < 0 || column >= static_cast<int>(numbers.size())) return {};
    auto it = icons_.find(numbers[static_cast<std::size_t>(column)]);
    return it == icons_.end() ? QIcon() : it->second;
}

std::vector<std::string> ListView::rowTexts(int row) const {
    if (row < 1 || row > rowCount()) return {};
    return data_.rows[static_cast<std::size_t>(row - 1)];
}

bool ListView::hasHeaders() const {
    return std::any_of(data_.listFormat.columns.begin(), data_.listFormat.columns.end(),
                       [](const ListColumn& c) { return !c.header.empty(); });
}

// Spans start at minus the horizontal scroll. For example, widths 100, 0 and 80 in a 300-pixel
// viewport give (0,100), (100,200) and (300,80): the zero-width column takes the rest of the
// viewport, and the last column would grow only if room were left.
std::vector<std::pair<int, int>> ListView::columnSpans() const {
    std::vector<std::pair<int, int>> spans;
    int x = -horizontalScrollBar()->value();
    int total = viewport()->width();
    for (std::size_t i = 0; i < widths_.size(); ++i) {
        int w = widths_[i];
        // The last column (and one without a width) reaches the list's right edge.
        if (i + 1 == widths_.size() || w <= 0) w = std::max(w, total - x);
        spans.emplace_back(x, w);
        x += w;
    }
    // With no columns there is one span over the viewport, so each row's first text still draws.
    if (spans.empty()) spans.emplace_back(0, total);
    return spans;
}

// Counts only the given widths, without the stretch columnSpans adds at the right edge.
int ListView::columnsWidth() const {
    int sum = 0;
    for (int w : widths_)
        sum += std::max(w, 0);
    return sum;
}

void ListView::refreshHorizontalBar() {
    QScrollBar* bar = horizontalScrollBar();
    // The bar's range is how far the columns reach past the viewport, and 0 when they fit.
    int hidden = std::max(0, columnsWidth() - viewport()->width());
    bar->setRange(0, hidden);
    bar->setPageStep(viewport()->width());
    bar->setSingleStep(std::max(1, units_.x(4)));
}

// Borders grab only in the header band. The earliest column whose right border is within
// kBorderReach wins.
int ListView::borderAt(QPoint point) const {
    if (!hasHeaders() || point.y() >= listHeaderHeight(font())) return -1;
    auto spans = columnSpans();
    for (std::size_t i = 0; i < spans.size() && i < widths_.size(); ++i) {
        int border = spans[i].first + spans[i].second;
        if (std::abs(point.x() - border) <= kBorderReach) return static_cast<int>(i);
    }
    return -1;
}

void ListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    refreshHorizontalBar();
    // After a resize, first_ is clamped again, or reset to 0 when every row now fits.
    scrollItselfTo(scrollsItself() ? first_ : 0);
}

QRect ListView::rowRect(int row) const {
    int top = hasHeaders() ? listHeaderHeight(font()) : 0;
    int h = listRowHeight(font());
    // The rectangle may lie above or below the viewport for rows not in view.
    return QRect(0, top + (row - 1 - first_) * h, viewport()->width(), h);
}

int ListView::rowAt(QPoint point) const {
    int top = hasHeaders() ? listHeaderHeight(font()) : 0;
    if (point.y() < top) return 0;
    // Returns 0 for the header and for space below the last row.
    int row = (point.y() - top) / listRowHeight(font()) + 1 + first_;
    return row <= rowCount() ? row : 0;
}

void ListView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), palette().base());
    auto spans = columnSpans();
    const auto& columns = data_.listFormat.columns;
    int pad = 2;
    if (hasHeaders()) {
        int hh = listHeaderHeight(font());
        p.fillRect(QRect(0, 0, viewport()->width(), hh), palette().button());
        p.setPen(palette().color(QPalette::ButtonText));
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // The header text is inset by pad, but its clip is the whole column.
            QRect cell(spans[i].first + pad, 0, spans[i].second - 2 * pad, hh);
            Align a = columns[i].headerAlignGiven ? columns[i].headerAlign : columns[i].align;
            p.save();
            p.setClipRect(QRect(spans[i].first, 0, spans[i].second, hh));
            p.drawText(cell, alignmentOf(a) | Qt::TextDontClip, cellText(columns[i].header));
            p.restore();
            p.setPen(palette().color(QPalette::Mid));
            p.drawLine(spans[i].first + spans[i].second - 1, 0,
                       spans[i].first + spans[i].second - 1, hh - 1);
            p.setPen(palette().color(QPalette::ButtonText));
        }
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, hh - 1, viewport()->width(), hh - 1);
    }
    for (int row = first_ + 1; row <= rowCount(); ++row) {
        QRect r = rowRect(row);
        // Stops at the first row below the viewport.
        if (r.top() > viewport()->height()) break;
        bool selected = row == data_.selectedRow;
        if (selected) p.fillRect(r, palette().highlight());
        p.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
        const auto& texts = data_.rows[static_cast<std::size_t>(row - 1)];
        for (std::size_t i = 0; i < texts.size() && i < spans.size(); ++i) {
            // indent is given in dialog units.
            int indent = i < columns.size() ? units_.x(columns[i].indent) : 0;
            if (QIcon icon = rowIcon(row, static_cast<int>(i)); !icon.isNull()) {
                // The icon is at most 16 pixels square, with a 1-pixel margin in the row, and the
                // text moves right by the icon's width plus 2.
                int side = std::min(16, r.height() - 2);
                icon.paint(&p, QRect(spans[i].first + pad + indent, r.top() + 1, side, side));
                indent += side + 2;
            }
            QRect cell(spans[i].first + pad + indent, r.top(), spans[i].second - 2 * pad - indent,
                       r.height());
            const Qt::Alignment align =
                alignmentOf(i < columns.size() ? columns[i].align : Align::Left);
            // A text may use its column's padding, never the next column.
            const int room = align & Qt::AlignRight ? cell.right() + 1 - spans[i].first
                             : align & Qt::AlignHCenter
                                 ? spans[i].second
                                 : spans[i].first + spans[i].second - cell.left();
            p.save();
            p.setClipRect(QRect(spans[i].first, r.top(), spans[i].second, r.height()));
            drawCellText(p, cell, room, align, cellText(texts[i]));
            p.restore();
        }
        // Column borders are drawn row by row, so they stop at the last row.
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].rightBorder) {
                p.setPen(palette().color(QPalette::Midlight));
                int x = spans[i].first + spans[i].second - 1;
                p.drawLine(x, r.top(), x, r.bottom());
            }
    }
    // A list with the keyboard and no highlighted row (an empty one) shows the focus where
    // its first row would stand.
    const bool highlighted = data_.selectedRow >= 1 && data_.selectedRow <= rowCount();
    if (hasFocus() && !highlighted) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rowRect(first_ + 1).adjusted(1, 1, -2, -2));
    }
}

void ListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // A left press on a header border starts a drag from the column's current width.
        if (int column = borderAt(event->position().toPoint()); column >= 0) {
            dragging_ = column;
            dragStart_ = event->position().toPoint().x();
            dragWidth_ = columnSpans()[static_cast<std::size_t>(column)].second;
            event->accept();
            return;
        }
    }
    Input in;
    in.kind = Input::Kind::Click;
    in.control = number_;
    // Row 0 means the click hit the header or empty space.
    in.number = rowAt(event->position().toPoint());
    in.key = event->button() == Qt::RightButton    ? KEY::RightClick
             : event->button() == Qt::MiddleButton ? KEY::CenterClick
                                                   : KEY::LeftClick;
    // Shift and Ctrl go with the click (lists that mark rows tell the three clicks apart).
    if (event->modifiers() & Qt::ShiftModifier) in.key |= KEY::ShiftMask;
    if (event->modifiers() & Qt::ControlModifier) in.key |= KEY::CtrlMask;
    setFocus(Qt::MouseFocusReason);
    send_(in);
}

void ListView::mouseMoveEvent(QMouseEvent* event) {
    QPoint at = event->position().toPoint();
    if (dragging_ >= 0) {
        // The width follows the drag distance and never goes below kNarrowest: a 100-pixel column
        // dragged 120 pixels left becomes 4 pixels wide.
        widths_[static_cast<std::size_t>(dragging_)] =
            std::max(kNarrowest, dragWidth_ + at.x() - dragStart_);
        refreshHorizontalBar();
        viewport()->update();
        return;
    }
    if (borderAt(at) >= 0) {
        viewport()->setCursor(Qt::SplitHCursor);
    } else {
        viewport()->unsetCursor();
    }
}

void ListView::mouseReleaseEvent(QMouseEvent* event) {
    if (dragging_ >= 0) {
        // A release that ends a drag is not passed on.
        dragging_ = -1;
        event->accept();
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void ListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click on a border does nothing.
    if (borderAt(event->position().toPoint()) >= 0) return;
    Input in;
    in.kind = Input::Kind::Click;
    in.control = number_;
    in.number = rowAt(event->position().toPoint());
    in.key = event->button() == Qt::RightButton ? KEY::RightDoubleClick : KEY::LeftDoubleClick;
    send_(in);
}

void ListView::wheelEvent(QWheelEvent* event) {
    // One notch is 120. A smaller delta, as from a fine-grained wheel, counts as one step in its
    // direction: 30 gives 1 and 240 gives 2.
    int steps = event->angleDelta().y() / 120;
    if (steps == 0) steps = event->angleDelta().y() > 0 ? 1 : event->angleDelta().y() < 0 ? -1 : 0;
    // A positive step scrolls up, three rows per step, and each step is then reported as its own
    // wheel input of +1 or -1.
    if (scrollsItself()) scrollItselfTo(first_ - 3 * steps);  // three rows a notch
    for (int i = 0; i < std::abs(steps); ++i) {
        Input in;
        in.kind = Input::Kind::Wheel;
        in.control = number_;
        in.number = steps > 0 ? 1 : -1;
        send_(in);
    }
    event->accept();
}

void ListView::keyPressEvent(QKeyEvent* event) {
    KeyPress k = keyPressOf(*event);
    // Keys the model has no code for get Qt's default handling.
    if (k.code == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    Input in;
    in.kind = Input::Kind::Key;
    in.control = number_;
    in.key = k.code;
    in.character = k.character;
    send_(in);
    event->accept();
}

void ListView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void ListView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    // Only Tab and Backtab report Focus here. A mouse press sends its own Click.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        Input in;
        in.kind = Input::Kind::Focus;
        in.control = number_;
        send_(in);
    }
}

}  // namespace rt::qt
