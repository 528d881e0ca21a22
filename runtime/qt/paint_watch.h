#pragma once
// Waits, on the GUI thread and without blocking it, for a shown top-level window to be
// painted on the screen.

#include <QWidget>
#include <functional>

namespace rt::qt {

// Has `window` (a top-level widget, shown) painted whole and calls `painted` once the window
// system has shown it so (at once where it shows it already), or when the widget goes first.
void whenPainted(QWidget* window, std::function<void()> painted);

}  // namespace rt::qt
