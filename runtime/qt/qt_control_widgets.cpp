/*
 * Gives the custom control widgets their input handling and painting. Mouse presses in a region,
 * and changes the user makes in radios and drop-downs, become model input or toolkit signals.
 * Panels, MICR entries, images and tool bar buttons paint themselves, mostly on top of or instead
 * of the toolkit's drawing. Text boxes and spin boxes shape what typing may leave in them. The
 * drop-down handles keys twice: once closed, in its own key handler, and once open, through a
 * filter on its list view.
 */
#include "runtime/qt/qt_control_widgets.h"

#include <qdrawutil.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdlib>

#include "runtime/qt/micr_e13b.h"
#include "runtime/qt/page_painter.h"
#include "runtime/ui/codes.h"

namespace rt::qt {

void RadioWidget::keyPressEvent(QKeyEvent* event) {
    QRadioButton::keyPressEvent(event);
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            break;
        default:
            return;
    }
    // The radios are not auto-exclusive (the model keeps the choice), so Qt only moved
    // the focus.
    auto* reached = dynamic_cast<RadioWidget*>(QApplication::focusWidget());
    // Only a sibling radio that now has the focus is clicked: if the arrow left the focus on this
    // radio, nothing is chosen.
    if (reached && reached != this && reached->parentWidget() == parentWidget()) reached->click();
}

RegionWidget::RegionWidget(QWidget* parent, int number, std::function<void(Input)> send)
    : QWidget(parent), number_(number), send_(std::move(send)) {
    setAttribute(Qt::WA_NoSystemBackground);
}

// The button maps right to RightClick, middle to CenterClick, and any other button to LeftClick; x
// and y are region-local and rounded to whole pixels.
void RegionWidget::mousePressEvent(QMouseEvent* event) {
    Input in;
    in.kind = Input::Kind::Click;
    in.control = number_;
    in.x = event->position().toPoint().x();
    in.y = event->position().toPoint().y();
    in.key = event->button() == Qt::RightButton    ? KEY::RightClick
             : event->button() == Qt::MiddleButton ? KEY::CenterClick
                                                   : KEY::LeftClick;
    send_(in);
}

void RegionWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    Input in;
    in.kind = Input::Kind::Click;
    in.control = number_;
    in.x = event->position().toPoint().x();
    in.y = event->position().toPoint().y();
    // A middle-button double click is reported as LeftDoubleClick.
    in.key = event->button() == Qt::RightButton ? KEY::RightDoubleClick : KEY::LeftDoubleClick;
    send_(in);
}

void PanelWidget::setBevels(int outer, int inner) {
    // Unchanged bevels skip the repaint.
    if (outer == outer_ && inner == inner_) return;
    outer_ = outer;
    inner_ = inner;
    update();
}

void PanelWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    for (int bevel : {outer_, inner_}) {
        // Width is capped at 8 pixels. For bevels (-3, 2), a sunken 3-pixel edge is drawn, the
        // rectangle shrinks by 3 on each side, and a raised 2-pixel edge goes inside it. A bevel
        // too wide for the rectangle is skipped, but the next one is still tried.
        int width = std::min(std::abs(bevel), 8);
        if (width == 0 || r.width() < 2 * width || r.height() < 2 * width) continue;
        qDrawShadePanel(&p, r, palette(), /*sunken=*/bevel < 0, width);
        r.adjust(width, width, -width, -width);
    }
}

namespace {

// Pixels per inch assumed for the screen when turning kMicrPitch, taken as thousandths of an inch,
// into pixels.
constexpr double kScreenDpi = 96.0;
// Pixels kept clear at each side of the entry, outside the glyphs.
constexpr int kMicrMargin = 3;

}  // namespace

EntryWidget::EntryWidget(QWidget* parent) : QLineEdit(parent) {}

void EntryWidget::setMicr(bool micr) {
    if (micr == micr_) return;
    micr_ = micr;
    update();
}

double EntryWidget::micrPitch() const {
    const double bankPitch = kMicrPitch * kScreenDpi / 1000.0;
    // Every character the picture admits must show: the layout gave a bank-line font of its
    // point size, narrower than the printed characters.
    const int held = maxLength() < 32767 ? maxLength() : static_cast<int>(text().size());
    if (held <= 0) return bankPitch;
    return std::min(bankPitch, (width() - 2 * kMicrMargin) / static_cast<double>(held));
}

int EntryWidget::micrX(int index) const {
    const double pitch = micrPitch();
    double left = kMicrMargin;
    // Right-aligned text is laid out so that its last character ends at the right margin. The
    // index may equal the text length, which is the cursor after the last character.
    if (alignment() & Qt::AlignRight)
        left = width() - kMicrMargin - static_cast<double>(text().size()) * pitch;
    return static_cast<int>(left + index * pitch);
}

void EntryWidget::paintEvent(QPaintEvent* event) {
    if (!micr_) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The scale maps glyph coordinates, in kMicrPitch units, to pixels; top centres the glyph
    // height vertically.
    const double scale = micrPitch() / kMicrPitch;
    const double top = (height() - kMicrHeight * scale) / 2.0;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette().color(QPalette::Text));
    const QString shown = text();
    for (int i = 0; i < shown.size(); ++i) {
        // A character with no glyph draws nothing but keeps its place, since every x comes from
        // the index.
        const MicrGlyph* glyph = micrGlyph(shown[i].toLatin1());
        if (!glyph) continue;
        for (const auto& polygon : glyph->polygons) {
            QPolygonF outline;
            for (const MicrPoint& point : polygon)
                outline << QPointF(micrX(i) + point.x * scale, top + point.y * scale);
            p.drawPolygon(outline);
        }
    }
    // QLineEdit's own painting is bypassed, so the cursor line is drawn here.
    if (hasFocus()) {
        p.setPen(palette().color(QPalette::Text));
        int x = micrX(cursorPosition());
        p.drawLine(x, 2, x, height() - 3);
    }
}

ImageWidget::ImageWidget(QWidget* parent) : QWidget(parent) {}

void ImageWidget::setPicture(const QImage& picture) {
    picture_ = picture;
    // A picture replaces any page file; paintEvent prefers the page whenever a file is set.
    pageFile_.clear();
    page_ = QImage();
    update();
}

void ImageWidget::setPageFile(const std::string& file) {
    if (file == pageFile_) return;
    pageFile_ = file;
    page_ = QImage();
    update();
}

void ImageWidget::setScroll(QPoint offset) {
    if (offset == scroll_) return;
    scroll_ = offset;
    update();
}

void ImageWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.translate(-scroll_);
    if (!pageFile_.empty()) {
        // The page is rendered again only when the widget size differs from the cached one. After
        // a failed render page_ stays null, so every paint tries again.
        if (page_.size() != size()) {
            std::string error;
            if (!renderNamedPage(pageFile_, size(), page_, error)) page_ = QImage();
        }
        if (!page_.isNull()) p.drawImage(0, 0, page_);
        return;
    }
    if (picture_.isNull()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is stretched to the whole widget, not kept in its aspect ratio, then shifted by
    // the scroll offset.
    p.drawImage(rect(), picture_);
}

TextBoxWidget::TextBoxWidget(QWidget* parent) : QPlainTextEdit(parent) {
    // contentsChange also fires for text set by the program, so every insertion is checked against
    // the capacity.
    QObject::connect(document(), &QTextDocument::contentsChange, this,
                     [this](int position, int, int added) { keepWithinCapacity(position, added); });
}

void TextBoxWidget::keepWithinCapacity(int position, int added) {
    if (capacity_ == 0 || trimming_ || added <= 0) return;
    // Length is counted in QString characters. For capacity 10, text of 8 and a paste of 5 at
    // position 3: over is 3 and end is 8, so positions 5 to 8 are removed, the last three pasted
    // characters.
    const qsizetype over = toPlainText().size() - static_cast<qsizetype>(capacity_);
    if (over <= 0) return;
    // The end of what was just typed or pasted goes, as much as is too much.
    const int end = position + added;
    QTextCursor cut(document());
    cut.setPosition(end - static_cast<int>(std::min<qsizetype>(over, added)));
    cut.setPosition(end, QTextCursor::KeepAnchor);
    // Guards against the removal's own contentsChange re-entering.
    trimming_ = true;
    cut.removeSelectedText();
    trimming_ = false;
}

QValidator::State SpinWidget::validate(QString& text, int& position) const {
    const QValidator::State state = QSpinBox::validate(text, position);
    // In range 1 to 10, "15" is Invalid to the base class but matches the pattern, so it stays as
    // Intermediate. "-5" stays Invalid while the minimum is not below zero, and 1 to 9 digits keep
    // the number within int.
    if (state != QValidator::Invalid) return state;
    // Digits (with a minus where the range goes below zero) past the range: still typing.
    const QString number = text.trimmed();
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]{1,9}$"));
    if (!digits.match(number).hasMatch() || (number.startsWith(u'-') && minimum() >= 0))
        return state;
    return QValidator::Intermediate;
}

void ToolBarButton::paintEvent(QPaintEvent* event) {
    QToolButton::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    // A 2-pixel pen on a rectangle inset by 1.5 keeps the stroke inside the button's edge.
    painter.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
}

DropDownWidget::DropDownWidget(QWidget* parent) : QComboBox(parent) {
    // Keys pressed in the open list reach eventFilter before the view handles them.
    view()->installEventFilter(this);
}

int DropDownWidget::rowAfterStartingWith(int from, QChar letter) const {
    const int rows = count();
    for (int step = 1; step <= rows; ++step) {
        // A from of -1 starts at row 0. With 4 rows and from 2, rows 3, 0, 1 and 2 are checked, so
        // from itself comes last. An empty list never enters the loop, which avoids a modulo by
        // zero.
        const int row = ((from < 0 ? -1 : from) + step + rows) % rows;
        if (itemText(row).startsWith(letter, Qt::CaseInsensitive)) return row;
    }
    return -1;
}

void DropDownWidget::showPopup() {
    QComboBox::showPopup();
    // The list opens on the value shown, or on its first row while there is none, every time:
    // the toolkit highlights the first row only the first time the list opens.
    if (currentIndex() < 0 && count() > 0 && !view()->currentIndex().isValid())
        view()->setCurrentIndex(model()->index(0, modelColumn(), rootModelIndex()));
}

void DropDownWidget::keyPressEvent(QKeyEvent* event) {
    // A letter in the closed drop-down chooses as one in its list highlights (the toolkit's
    // search goes on from letters typed before, in the list too).
    const QString text = event->text();
    if (isEditable() || text.size() != 1 || !text.at(0).isPrint() || text.at(0).isSpace() ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        QComboBox::keyPressEvent(event);
        return;
    }
    // Emitting activated makes a chosen row look like the user's choice; a letter whose only match
    // is the current row emits nothing.
    if (const int row = rowAfterStartingWith(currentIndex(), text.at(0));
        row >= 0 && row != currentIndex()) {
        setCurrentIndex(row);
        emit activated(row);
    }
    event->accept();
}

bool DropDownWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != static_cast<QObject*>(view()) || event->type() != QEvent::KeyPress ||
        !view()->isVisible())
        return QComboBox::eventFilter(watched, event);
    const auto* press = static_cast<QKeyEvent*>(event);
    const int key = press->key();
    if (const QString text = press->text();
        text.size() == 1 && text.at(0).isPrint() && !text.at(0).isSpace() &&
        !(press->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        // A letter highlights the next row that begins with it, after the highlighted one and
        // round to the top. The toolkit's own search would go on from a letter typed into the
        // closed drop-down just before the list opened, and find nothing.
        if (const int row = rowAfterStartingWith(view()->currentIndex().row(), text.at(0));
            row >= 0)
            view()->setCurrentIndex(model()->index(row, modelColumn(), rootModelIndex()));
        // The letter is consumed even without a match, so the toolkit's own search never runs.
        return true;
    }
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab) return QComboBox::eventFilter(watched, event);
    // The highlighted row is read before hidePopup. Returning true keeps Tab from moving the focus
    // away.
    const int row = view()->currentIndex().row();
    hidePopup();
    if (row >= 0) {
        setCurrentIndex(row);
        emit activated(row);
    }
    return true;
}

}  // namespace rt::qt
