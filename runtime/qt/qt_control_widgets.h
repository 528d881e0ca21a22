#pragma once
// Widgets of the control kinds Qt has no widget for (the mouse region, the picture), and
// Qt's own where a control needs more of them. Internal to rt_qt.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <string>

#include "runtime/ui/window.h"

namespace rt::qt {

// A region: invisible, it reports mouse clicks on its area, with the pixel clicked in the
// region in the input's x and y.
class RegionWidget : public QWidget {
  public:
    RegionWidget(QWidget* parent, int number, std::function<void(Input)> send);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    int number_;
    std::function<void(Input)> send_;
};

// A panel: up to two bevelled edges, the outer one and one inside it, each raised or
// sunken by its sign and as wide as its size.
class PanelWidget : public QFrame {
  public:
    using QFrame::QFrame;
    void setBevels(int outer, int inner);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int outer_ = 0, inner_ = 0;
};

// Check boxes and radios answer a click anywhere on their control, as a user expects
// of a control whose rectangle the window structure gives.
class CheckWidget : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class RadioWidget : public QRadioButton {
  public:
    using QRadioButton::QRadioButton;

  protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    // An arrow key moves to the next radio of the option and chooses it, as a click does.
    void keyPressEvent(QKeyEvent* event) override;
};

// An entry. With a MICR face it shows its text as E-13B characters at their true size
// (0.117 inch high, eight to the inch), as no MICR font is installed.
class EntryWidget : public QLineEdit {
  public:
    explicit EntryWidget(QWidget* parent);
    void setMicr(bool micr);
    bool isMicr() const { return micr_; }
    // E-13B drawing: the pixels from one character to the next (the printed size when the
    // entry holds every character of its picture at that size, smaller otherwise) and the
    // left edge of character `index`.
    double micrPitch() const;
    int micrX(int index) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool micr_ = false;
};

// A text box. Over a variable of a declared size (a memo) it takes no more characters than
// the variable holds, as an entry takes no more than its picture: what is typed or pasted
// past the end is not taken, so the box never shows more than is kept.
class TextBoxWidget : public QPlainTextEdit {
  public:
    explicit TextBoxWidget(QWidget* parent);
    void setCapacity(std::size_t capacity) { capacity_ = capacity; }

  private:
    void keepWithinCapacity(int position, int added);

    std::size_t capacity_ = 0;  // 0: any length
    bool trimming_ = false;
};

// A spin box. A number typed past either end of its range is taken as typed (the toolkit's
// own box refuses the keystroke, so that 15 typed into a box of 1 to 10 leaves 1) and goes to
// the program when it is accepted, which makes it the end it passed.
class SpinWidget : public QSpinBox {
  public:
    using QSpinBox::QSpinBox;

  protected:
    QValidator::State validate(QString& text, int& position) const override;
};

// A drop-down. Tab in its open list chooses the highlighted row and closes the list, as Enter
// does (the toolkit's list would stay open and keep the key); the keyboard stays on it. A
// letter goes to the next row that begins with it; the list opens on the value shown, or on
// its first row while there is none.
class DropDownWidget : public QComboBox {
  public:
    explicit DropDownWidget(QWidget* parent);

    void showPopup() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // The next row after `from` (round to the top) whose text begins with `letter`; -1: none.
    int rowAfterStartingWith(int from, QChar letter) const;
};

// An image: a picture file or BLOB scaled to the control, or a report page drawn to fit.
class ImageWidget : public QWidget {
  public:
    explicit ImageWidget(QWidget* parent);
    void setPicture(const QImage& picture);
    void setPageFile(const std::string& file);
    // The content moves up and left by this many pixels (the image's scroll positions).
    void setScroll(QPoint offset);
    const QImage& picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
    std::string pageFile_;
    QImage page_;  // the page drawn at the widget's size
    QPoint scroll_;
};

// A button of a tool bar. Its picture fills it, so the style's thin focus mark is hard to see:
// the button with the keyboard shows a frame of the highlight colour inside its edge.
class ToolBarButton : public QToolButton {
  public:
    using QToolButton::QToolButton;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace rt::qt
