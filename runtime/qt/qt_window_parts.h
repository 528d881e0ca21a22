#pragma once
// The widgets a window view is made of: the top-level frame, the client area that paints
// the background, and the filter that turns keys into model input. Internal to rt_qt.

#include <QObject>
#include <QScrollArea>
#include <QWidget>
#include <chrono>

namespace rt::qt {

class WindowView;

class WindowFrame : public QWidget {
  public:
    WindowFrame(WindowView& view, QWidget* parent, Qt::WindowFlags flags);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    WindowView& view_;
    std::chrono::steady_clock::time_point tabAt_{};  // the last Tab that moves the focus
};

class WindowCanvas : public QWidget {
  public:
    WindowCanvas(WindowView& view, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    WindowView& view_;
    std::chrono::steady_clock::time_point tabAt_{};  // the last Tab that moves the focus
};

// The view of the client area: the canvas inside a scroll area without a frame of its own.
// A window smaller than its controls (on a small screen, or made smaller than a window
// without a resizer allows) scrolls to every one of them; otherwise it shows no scroll bar
// and the canvas fills it. It asks the frame for the model's client size.
class ClientArea : public QScrollArea {
  public:
    explicit ClientArea(QWidget* parent);
    void setWanted(QSize client);
    void setLeast(QSize least);
    QSize sizeHint() const override { return wanted_; }
    QSize minimumSizeHint() const override { return least_; }

  protected:
    // Keys belong to the program: none of them scrolls the area.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QSize wanted_, least_{0, 0};
};

class KeyFilter : public QObject {
  public:
    KeyFilter(WindowView& view, QObject* parent);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    WindowView& view_;
    std::chrono::steady_clock::time_point tabAt_{};  // the last Tab that moves the focus
};

}  // namespace rt::qt
