#pragma once
// Where a window's controls stand against the room the window shows them in, in real widgets:
// a control of the client area within the part of it the frame shows (or, where the window
// scrolls, within what it scrolls to), a tool of the tool bar within the bar, and a control of
// a sheet's page below the sheet's tabs.

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QWidget>
#include <string>

#include "runtime/qt/qt_backend.h"
#include "runtime/ui/window.h"
#include "tests/support/qt_text_fits.h"

namespace testsupport {

enum class Room {
    Shown,     // every control within the visible part of the client area
    Scrolled,  // every control within what the client area scrolls to
};

inline void expectControlsWithin(rt::qt::QtBackend& backend, const rt::Window* w, Room room,
                                 const std::string& what) {
    QWidget* frame = backend.windowWidget(w);
    QWidget* canvas = backend.clientArea(w);
    ASSERT_NE(frame, nullptr) << what;
    ASSERT_NE(canvas, nullptr) << what;
    QWidget* viewport = canvas->parentWidget();
    ASSERT_NE(viewport, nullptr) << what;
    const QRect visible = room == Room::Shown
                              ? QRect(QPoint(0, 0), viewport->size())
                              : QRect(canvas->mapTo(viewport, QPoint(0, 0)), canvas->size());
    for (const rt::ControlStructure& c : w->structure().controls) {
        QWidget* widget = backend.controlWidget(w, c.number);
        if (!widget || !widget->isVisibleTo(frame) || widget->width() <= 0) continue;
        const std::string name =
            what + ": control " + std::to_string(c.number) + " \"" + c.text + "\"";
        if (c.toolbar) {
            EXPECT_TRUE(widget->parentWidget()->rect().contains(widget->geometry()))
                << name << " is cut off the tool bar";
            continue;
        }
        if (widget->parentWidget() != canvas) continue;
        const QRect at(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
        EXPECT_TRUE(visible.contains(at))
            << name << " at (" << at.x() << ", " << at.y() << ", " << at.width() << " x "
            << at.height() << ") is cut off the client area of " << visible.width() << " x "
            << visible.height();
    }
    expectPagesBelowTheirTabs(backend, w);
}

}  // namespace testsupport
