// Window-wide behaviour through Qt: wallpaper, MICR entries, the window font's colour, windows
// over windows, timers, the wait cursor, and a whole program run by runQtProgram.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <new>
#include <optional>

#include "runtime/print/page_spool.h"
#include "runtime/qt/qt_control_widgets.h"
#include "runtime/qt/qt_fonts.h"
#include "runtime/qt/qt_list.h"
#include "runtime/qt/qt_resources.h"
#include "runtime/ui/codes.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/scheduler.h"
#include "tests/runtime/qt/qt_test_support.h"

namespace {

using qttest::control;
using rt::ControlKind;

// Builds a 200 by 100 window at the origin with one button, control 1, captioned "&Next"; the
// tests click that button to give the program an Accepted event for field 1.
rt::WindowStructure simpleWindow(std::string title) {
    rt::WindowStructure w;
    w.title = std::move(title);
    w.at = {0, 0, 200, 100};
    w.controls.push_back(control(1, ControlKind::Button, "&Next", {10, 80, 40, 14}));
    return w;
}

// Runs a window's loop until it closes; `onEvent` sees each event first.
void runWindow(rt::Window& w, const std::function<void(rt::Window&)>& onEvent = {}) {
    // open() comes before the first accept() so the frame is shown; the loop ends only when
    // accept() returns false, which the tests reach by closing the frame or by posting
    // CloseWindow.
    w.open();
    while (w.accept())
        if (onEvent) onEvent(w);
}

// QColor lightness runs from 0 to 255, so a threshold of 100 counts only clearly dark pixels as
// ink and leaves anti-aliased edges and the white ground out.
bool isDark(QColor c) {
    return c.lightness() < 100;
}

// The window is built and run on the program's thread inside session.start, while the test body
// inspects it from the GUI thread through the atomic pointer.
TEST(QtWindowTest, TiledWallpaperAndMicrEntry) {
    std::atomic<rt::Window*> window{nullptr};
    qttest::QtSession session;
    session.start([&] {
        rt::WindowStructure structure = simpleWindow("Wallpaper");
        // The test later compares the shot with loadPicture("Tile_24.bmp"), so the directory and
        // letter case of this path are expected not to change which picture is shown.
        structure.wallpaper = {"C:\\pictures\\TILE_24.BMP", true, false};
        rt::ControlStructure micr = control(2, ControlKind::Entry, "", {10, 10, 120, 14});
        micr.font.name = "MICR 013 BT";
        structure.controls.push_back(micr);
        rt::Window w(structure);
        w.open();
        w.setProp(2, PROP::Text, "A0123456789A");
        // Published only after open() and setProp(), so the test body sees a window whose entry
        // text is already set.
        window = &w;
        runWindow(w);
    });
    // A null frame stops the test here, before client and entry are used.
    QWidget* frame = session.shownWindow(window);
    ASSERT_NE(frame, nullptr);
    session.settle();
    QWidget* client = session.backend().clientArea(window);
    QImage shot = client->grab().toImage();
    QImage tile = rt::qt::loadPicture("Tile_24.bmp");
    // With a 96 by 96 tile repeated, pixel (x, y) must equal tile pixel (x % 96, y % 96): (230,
    // 20) maps to (38, 20), (200, 90) to (8, 90) and (5, 110) to (5, 14), so each point lies
    // beyond the first tile in x or in y.
    ASSERT_EQ(tile.size(), QSize(96, 96));
    for (QPoint at : {QPoint(230, 20), QPoint(200, 90), QPoint(5, 110)}) {
        SCOPED_TRACE(at.x());
        ASSERT_TRUE(shot.rect().contains(at));
        EXPECT_EQ(shot.pixelColor(at), tile.pixelColor(at.x() % 96, at.y() % 96));
    }

    // dynamic_cast gives null if control 2 is not an EntryWidget, and the ASSERT then stops the
    // test.
    auto* entry = dynamic_cast<rt::qt::EntryWidget*>(session.backend().controlWidget(window, 2));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isMicr());
    QImage drawn = entry->grab().toImage();
    // Two rows are sampled, the middle one and one three pixels lower, so a column counts as ink
    // if a stroke crosses either row.
    int y = drawn.height() / 2;
    int inside = 0, beyond = 0;
    for (int x = 0; x < drawn.width() - 2; ++x) {
        bool dark = isDark(drawn.pixelColor(x, y)) || isDark(drawn.pixelColor(x, y + 3));
        // inside counts dark columns in the span micrX(0) to micrX(12) taken by the twelve
        // characters; beyond counts dark columns after micrX(12) plus one pixel of slack.
        if (x >= entry->micrX(0) && x < entry->micrX(12)) inside += dark;
        if (x > entry->micrX(12) + 1) beyond += dark;
    }
    // More than 20 dark columns show the glyphs were drawn, and none beyond shows that nothing is
    // drawn past the twelfth character.
    EXPECT_GT(inside, 20);
    EXPECT_EQ(beyond, 0);
    // Twelve characters at eight to the inch on a 96 dpi screen: 144 pixels.
    EXPECT_EQ(entry->micrX(12) - entry->micrX(0), 144);
}

// A window's font colour reaches the texts standing on its background; an entry keeps its
// own white ground and dark text.
TEST(QtWindowTest, PromptsTakeTheWindowFontsColour) {
    // The white window font and the background colour are the two settings whose effect on the
    // prompt (control 2) and the entry (control 3) is measured below.
    rt::WindowStructure structure = simpleWindow("Coloured");
    structure.font = {"Arial", 10, true, false, 0xFFFFFF};
    structure.background = 0x800000;
    structure.controls.push_back(control(2, ControlKind::Prompt, "WWWWWW", {10, 10, 80, 12}));
    rt::ControlStructure entry = control(3, ControlKind::Entry, "", {10, 30, 80, 13});
    entry.use = "LOC:Shown";
    structure.controls.push_back(entry);
    std::atomic<rt::Window*> opened{nullptr};
    qttest::QtSession session;
    // The loop runs inline with no event handler; the window stays open until the session ends it.
    session.start([&] {
        rt::Window w(structure);
        w.open();
        w.setProp(3, PROP::Text, "WWWWWW");
        opened = &w;
        while (w.accept()) {
        }
    });
    // The pointer is read once; the window lives on the program thread until its loop ends, which
    // is after the last use of w below.
    rt::Window* w = opened;
    ASSERT_NE(session.shownWindow(w), nullptr);
    session.settle();
    // The lightest and darkest pixels of each control.
    auto extremes = [&](int control) {
        const QImage drawn = session.backend().controlWidget(w, control)->grab().toImage();
        int lightest = 0, darkest = 255;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                lightest = std::max(lightest, drawn.pixelColor(x, y).lightness());
                darkest = std::min(darkest, drawn.pixelColor(x, y).lightness());
            }
        return std::pair{lightest, darkest};
    };
    const auto [promptLight, promptDark] = extremes(2);
    EXPECT_GT(promptLight, 230);  // white letters on the dark ground
    EXPECT_GT(promptDark, 20);    // and no black ones
    const auto [entryLight, entryDark] = extremes(3);
    EXPECT_GT(entryLight, 230);
    EXPECT_LT(entryDark, 60);  // dark letters on the entry's white
    EXPECT_TRUE(session.finish());
}

// The handler of the outer window builds and runs the inner window on the same program thread, so
// the outer window's loop is held inside its handler until the inner window closes.
TEST(QtWindowTest, AWindowOverAnotherOfItsThreadIsModalToIt) {
    std::atomic<rt::Window*> outer{nullptr}, inner{nullptr};
    qttest::EventLog log;
    qttest::QtSession session;
    session.start([&] {
        rt::Window a(simpleWindow("Outer"));
        outer = &a;
        runWindow(a, [&](rt::Window& w) {
            log.add(w.event(), w.field());
            // Only the Accepted from the Next button opens the inner window; every other event of
            // the outer window is only logged.
            if (w.event() != EVENT::Accepted) return;
            rt::Window b(simpleWindow("Inner"));
            inner = &b;
            runWindow(b);
            // Cleared once the inner loop ends, so the check after the close can see that the
            // inner window has finished.
            inner = nullptr;
        });
    });
    QWidget* first = session.shownWindow(outer);
    ASSERT_NE(first, nullptr);
    auto* next = qobject_cast<QPushButton*>(session.backend().controlWidget(outer, 1));
    QTest::mouseClick(next, Qt::LeftButton);
    session.settle();
    QWidget* second = session.shownWindow(inner);
    ASSERT_NE(second, nullptr);
    // The inner frame is parented to the outer one, which keeps it above its owner.
    EXPECT_EQ(second->parentWidget(), first);
    // The runtime keeps the outer window from input itself (the toolkit's modality would drop
    // keys the window system still sends there while the inner window is being shown).
    EXPECT_EQ(second->windowType(), Qt::Dialog);
    EXPECT_TRUE(second->isWindow());
    // A click on the outer window meanwhile reaches no procedure.
    next->click();
    session.settle();
    second->close();
    session.settle();
    EXPECT_EQ(inner.load(), nullptr);
    // After the inner window closes, the outer window is still shown by the very same frame
    // widget.
    EXPECT_EQ(session.backend().windowWidget(outer), first);
    first->close();
    ASSERT_TRUE(session.finish());
    // A single Accepted shows the click made while the inner window was up reached no procedure;
    // GainFocus comes when the outer window gets focus back, and the inner window's own events are
    // absent because runWindow(b) has no handler.
    std::vector<std::pair<int, int>> want = {{EVENT::OpenWindow, 0},
                                             {EVENT::Accepted, 1},
                                             {EVENT::GainFocus, 0},
                                             {EVENT::CloseWindow, 0}};
    EXPECT_EQ(log.take(), want);
}

// The first window's loop stops at its first Accepted; the window is then destroyed and a second
// one is built in the same optional storage.
TEST(QtWindowTest, AViewLeftOverFromAClosedWindowDoesNotFeedTheWindowBuiltInItsPlace) {
    std::atomic<rt::Window*> first{nullptr}, second{nullptr};
    qttest::EventLog log;
    qttest::QtSession session;
    session.start([&] {
        std::optional<rt::Window> slot;
        slot.emplace(simpleWindow("First"));
        slot->open();
        first = &*slot;
        // The empty body only waits; the loop also stops if accept() returns false.
        while (slot->accept() && slot->event() != EVENT::Accepted) {
        }
        // reset() destroys the first window before emplace() builds the second in the same
        // storage, which is what gives both the same address, as checked after waitIdle.
        slot.reset();
        slot.emplace(simpleWindow("Second"));  // the same address as the first
        second = &*slot;
        runWindow(*slot, [&](rt::Window& w) { log.add(w.event(), w.field()); });
    });
    ASSERT_NE(session.shownWindow(first), nullptr);
    auto* next = qobject_cast<QPushButton*>(session.backend().controlWidget(first, 1));
    ASSERT_NE(next, nullptr);
    // This click makes the program leave the first loop and replace the window.
    next->click();
    // The program has replaced the window, but the GUI has not yet heard of it: the old
    // view is still up and the user clicks it once more.
    ASSERT_TRUE(rt::Scheduler::instance().waitIdle(5000));
    ASSERT_EQ(second.load(), first.load());
    // Looked up by the address alone, the backend still hands back the old button, so a pointer
    // cannot tell the two windows apart.
    ASSERT_EQ(session.backend().controlWidget(first, 1), next);
    // This second click on the stale view must not reach the new window: the expected log holds no
    // Accepted.
    next->click();
    session.settle();
    QWidget* shown = session.shownWindow(second);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowTitle(), "Second");
    shown->close();
    ASSERT_TRUE(session.finish());
    std::vector<std::pair<int, int>> want = {{EVENT::OpenWindow, 0}, {EVENT::CloseWindow, 0}};
    EXPECT_EQ(log.take(), want);
}

// The colour of the tool bar's empty end and the face of its first tool button, as shown.
struct ToolbarColours {
    // Both colours stay invalid default QColors if no tool button is found.
    QColor bar, button;
};

// Each call runs a whole session of its own, closes the frame and finishes it before returning, so
// the tests can call it once per structure.
ToolbarColours toolbarColours(const rt::WindowStructure& structure) {
    std::atomic<rt::Window*> window{nullptr};
    qttest::QtSession session;
    session.start([&] {
        rt::Window w(structure);
        window = &w;
        runWindow(w);
    });
    ToolbarColours seen;
    EXPECT_NE(session.shownWindow(window), nullptr);
    session.settle();
    // tool stays 0 when no control has the toolbar flag set; the first control with the flag is
    // used otherwise.
    int tool = 0;
    for (int n : window.load()->controlNumbers())
        if (window.load()->control(n)->structure.toolbar) {
            tool = n;
            break;
        }
    QWidget* button = session.backend().controlWidget(window, tool);
    if (!button) {
        ADD_FAILURE() << "no tool button";
        return seen;
    }
    // The tool button's parent widget is taken as the tool bar itself.
    QWidget* bar = button->parentWidget();
    QImage shot = bar->grab().toImage();
    // Three pixels in from the right edge at mid height lies in the bar's empty end, well past a
    // button placed between x 1 and 20.
    seen.bar = shot.pixelColor(shot.width() - 3, shot.height() / 2);
    // A third of the button's height below its centre samples the face below the caption rather
    // than the text.
    seen.button = shot.pixelColor(button->geometry().center() + QPoint(0, button->height() / 3));
    QWidget* frame = session.backend().windowWidget(window);
    frame->close();
    EXPECT_TRUE(session.finish());
    return seen;
}

TEST(QtWindowTest, TheToolBarShowsItsOwnColourAndTheSystemsByDefault) {
    const QColor navy(0, 0, 128);
    rt::WindowStructure coloured = simpleWindow("Coloured");
    coloured.toolbar = {0, 0, 200, 21};
    coloured.toolbarBackground = 0x000080;
    rt::ControlStructure button = control(2, ControlKind::Button, "Tool", {1, 2, 19, 17});
    button.toolbar = true;
    coloured.controls.push_back(button);
    ToolbarColours menu = toolbarColours(coloured);
    // The tool bar shows its own background, navy, as the equality with QColor(0, 0, 128)
    // requires.
    EXPECT_EQ(menu.bar, navy);
    EXPECT_NE(menu.button, navy);  // the buttons keep their own face

    rt::WindowStructure plain = simpleWindow("Plain");
    plain.toolbar = {0, 0, 200, 21};
    // This window sets only its own background and no tool-bar colour, so the bar must show the
    // palette's Window colour rather than the window's green.
    plain.background = 0x00FF00;
    rt::ControlStructure tool = control(2, ControlKind::Button, "Tool", {1, 2, 19, 17});
    tool.toolbar = true;
    plain.controls.push_back(tool);
    ToolbarColours system = toolbarColours(plain);
    EXPECT_EQ(system.bar, QApplication::palette().color(QPalette::Window));
}

// The region starts at (5, 27) in dialog units; a click at client point (20, 40) must be reported
// as (20, 40), not as (15, 13) relative to the region.
TEST(QtWindowTest, AClickOnARegionGivesItsPositionInDialogUnitsOfTheClientArea) {
    std::atomic<rt::Window*> window{nullptr};
    qttest::EventLog log;
    qttest::QtSession session;
    session.start([&] {
        rt::WindowStructure structure = simpleWindow("Grid");
        structure.controls.push_back(control(2, ControlKind::Region, "", {5, 27, 84, 72}));
        rt::Window w(structure);
        window = &w;
        runWindow(w, [&](rt::Window& w) {
            if (w.event() == EVENT::MouseUp) log.add(w.mouseX(), w.mouseY());
        });
    });
    ASSERT_NE(session.shownWindow(window), nullptr);
    QWidget* region = session.backend().controlWidget(window, 2);
    ASSERT_NE(region, nullptr);
    // DialogUnits from the default UI font converts dialog units to pixels, the same conversion
    // the window uses to lay out its controls.
    rt::qt::DialogUnits du = rt::qt::dialogUnitsOf(rt::qt::uiFont({}));
    // The client-area pixel point is made relative to the region by subtracting the region's
    // position, as mouseClick expects.
    QPoint at = QPoint(du.x(20), du.y(40)) - region->pos();
    QTest::mouseClick(region, Qt::LeftButton, {}, at);
    session.settle();
    session.backend().windowWidget(window)->close();
    ASSERT_TRUE(session.finish());
    std::vector<std::pair<int, int>> want = {{20, 40}};
    EXPECT_EQ(log.take(), want);
}

TEST(QtWindowTest, TimerFiresAndWaitCursorShowsWhileBusy) {
    std::atomic<rt::Window*> window{nullptr};
    qttest::EventLog log;
    qttest::QtSession session;
    session.start([&] {
        // The wait cursor is requested before the window exists and is taken back in the Timer
        // handler.
        rt::setCursor(CURSOR::Wait);
        rt::WindowStructure structure = simpleWindow("Timer");
        structure.timer = 5;
        rt::Window w(structure);
        window = &w;
        runWindow(w, [&](rt::Window& w) {
            log.add(w.event(), w.field());
            if (w.event() == EVENT::Timer) {
                rt::setCursor(CURSOR::Normal);
                // Posting CloseWindow after the first Timer ends the loop, so the log holds
                // exactly one Timer.
                w.post(EVENT::CloseWindow);
            }
        });
    });
    // Pending GUI events are run so the wait cursor requested on the program thread can take
    // effect before it is checked.
    QCoreApplication::processEvents();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Waits up to 5000 ms for the program's procedure to end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.ended(); }, 5000));
    session.settle();
    // No override cursor remains once CURSOR::Normal was set and the program ended.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    std::vector<std::pair<int, int>> want = {
        {EVENT::OpenWindow, 0}, {EVENT::Timer, 0}, {EVENT::CloseWindow, 0}};
    EXPECT_EQ(log.take(), want);
}

TEST(QtWindowTest, ListIconColumnsShowTheirPictures) {
    std::atomic<rt::Window*> window{nullptr};
    qttest::QtSession session;
    session.start([&] {
        rt::WindowStructure structure = simpleWindow("Icons");
        rt::ControlStructure list = control(2, ControlKind::List, "", {10, 10, 150, 50});
        list.format = "80L(2)I~Name~@s20@";
        structure.controls.push_back(list);
        rt::Window w(structure);
        std::vector<std::vector<rt::Value>> rows = {{rt::Value("Due"), rt::Value(rt::Decimal(1))},
                                                    {rt::Value("Past"), rt::Value(rt::Decimal(2))},
                                                    {rt::Value("None"), rt::Value(rt::Decimal(0))}};
        // The rows are set before open(), the icons after it; rows are numbered from 1, and row 3
        // gets no icon.
        w.setRows(2, rt::rowsFrom(rows));
        w.open();
        w.setListIcon(2, 1, "~Blueb.ico");
        w.setListIcon(2, 2, "Redb.ico");
        window = &w;
        runWindow(w);
    });
    ASSERT_NE(session.shownWindow(window), nullptr);
    session.settle();
    // static_cast does no check, so this relies on control 2 being a ListView.
    auto* list = static_cast<rt::qt::ListView*>(session.backend().controlWidget(window, 2));
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_FALSE(list->rowIcon(1, 0).isNull());
    EXPECT_FALSE(list->rowIcon(2, 0).isNull());
    EXPECT_TRUE(list->rowIcon(3, 0).isNull());
    // The blue button of row 1 and the red one of row 2, at the start of their rows.
    QImage shot = list->viewport()->grab().toImage();
    // The icon side is taken as at most 16 pixels and two less than the row height; with an
    // 18-pixel row, side is 16 and the sample falls 8 pixels into the icon.
    int side = std::min(16, list->rowRect(1).height() - 2);
    int x = rt::qt::dialogUnitsOf(rt::qt::uiFont({})).x(2) + 2 + side / 2;
    QColor blue = shot.pixelColor(x, list->rowRect(1).top() + 1 + side / 2);
    QColor red = shot.pixelColor(x, list->rowRect(2).top() + 1 + side / 2);
    // A margin of 40 in the channel values keeps anti-aliasing and blending from passing for the
    // right colour.
    EXPECT_GT(blue.blue(), blue.red() + 40);
    EXPECT_GT(red.red(), red.blue() + 40);
}

// The client area starts at 200 by 100 dialog units; growing the frame by 40 by 20 units in pixels
// must leave the model at 240 by 120 with one Sized event.
TEST(QtWindowTest, ResizingAResizableWindowTellsTheModel) {
    std::atomic<rt::Window*> window{nullptr};
    qttest::EventLog log;
    qttest::QtSession session;
    session.start([&] {
        rt::WindowStructure structure = simpleWindow("Sizes");
        structure.frame = rt::FrameKind::Resizable;
        structure.resizable = true;
        structure.minWidth = 100;
        structure.minHeight = 50;
        rt::Window w(structure);
        window = &w;
        runWindow(w, [&](rt::Window& w) { log.add(w.event(), w.field()); });
    });
    QWidget* frame = session.shownWindow(window);
    ASSERT_NE(frame, nullptr);
    session.settle();
    QWidget* client = session.backend().clientArea(window);
    rt::qt::DialogUnits du = rt::qt::dialogUnitsOf(rt::qt::uiFont({}));
    EXPECT_EQ(client->size(), QSize(du.x(200), du.y(100)));
    frame->resize(frame->width() + du.x(40), frame->height() + du.y(20));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        session.settle();
        // qWaitFor's default limit of 5000 ms applies; settle() runs inside the loop so the size
        // change reaches the program.
        return window.load()->position(0).width == 240;
    }));
    EXPECT_EQ(window.load()->position(0).height, 120);
    frame->close();
    ASSERT_TRUE(session.finish());
    std::vector<std::pair<int, int>> want = {
        {EVENT::OpenWindow, 0}, {EVENT::Sized, 0}, {EVENT::CloseWindow, 0}};
    EXPECT_EQ(log.take(), want);
}

// A centred window stays centred until the user drags it; the model then knows its new place,
// and a place the program gives moves the frame there.
TEST(QtWindowTest, TheModelKnowsWhereTheUserMovedTheWindow) {
    std::atomic<rt::Window*> window{nullptr};
    qttest::QtSession session;
    session.start([&] {
        rt::Window w(simpleWindow("Places"));
        window = &w;
        runWindow(w, [&](rt::Window& w) {
            if (w.event() != EVENT::Accepted) return;
            w.setProp(0, PROP::Xpos, 30);
            w.setProp(0, PROP::Ypos, 40);
        });
    });
    QWidget* frame = session.shownWindow(window);
    ASSERT_NE(frame, nullptr);
    session.settle();
    rt::qt::DialogUnits du = rt::qt::dialogUnitsOf(rt::qt::uiFont({}));
    // Polls, running settle() each time, until the model's position of the window equals (x, y) in
    // dialog units.
    auto standsAt = [&](int x, int y) {
        return QTest::qWaitFor([&] {
            session.settle();
            const rt::Rect at = window.load()->position(0);
            return at.x == x && at.y == y;
        });
    };
    // An x of 0 here means the centred window has no place of its own yet.
    EXPECT_EQ(window.load()->position(0).x, 0);  // centred: no place of its own yet

    // The frame is moved to the pixels of dialog-unit point (12, 16); the model must convert it
    // back to (12, 16).
    frame->move(du.x(12), du.y(16));
    EXPECT_TRUE(standsAt(12, 16));
    EXPECT_EQ(frame->pos(), QPoint(du.x(12), du.y(16)));

    // The click gives Accepted, whose handler sets Xpos 30 and Ypos 40; both the model and the
    // frame must then stand there.
    QTest::mouseClick(qobject_cast<QPushButton*>(session.backend().controlWidget(window, 1)),
                      Qt::LeftButton);
    EXPECT_TRUE(standsAt(30, 40));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        session.settle();
        return frame->pos() == QPoint(du.x(30), du.y(40));
    }));
    frame->close();
    ASSERT_TRUE(session.finish());
}

TEST(QtWindowTest, AWindowThatOpensMaximisedFillsTheScreenAndTheModelKnowsItsSize) {
    std::atomic<rt::Window*> window{nullptr};
    qttest::QtSession session;
    session.start([&] {
        rt::WindowStructure structure = simpleWindow("Pages");
        structure.frame = rt::FrameKind::Resizable;
        structure.resizable = true;
        structure.maximizeBox = true;
        structure.maximized = true;
        rt::Window w(structure);
        window = &w;
        runWindow(w);
    });
    QWidget* frame = session.shownWindow(window);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        session.settle();
        // Wider than the 200 dialog units it was built with shows the model took the maximised
        // size.
        return window.load()->position(0).width > 200;
    }));
    frame->close();
    ASSERT_TRUE(session.finish());
}

TEST(QtWindowTest, ImageShowsASpooledPageScaledToFit) {
    rt::Page page;
    rt::PageBox box;
    // The black box is half the page's width and height, so at the top-left it covers a quarter of
    // the page.
    box.width = page.width / 2;
    box.height = page.height / 2;
    box.fill = rt::kBlack;
    page.items.push_back(box);
    rt::PageSpool spool;
    std::string error;
    ASSERT_TRUE(spool.create(error)) << error;
    // A blank page comes first, so pageName(1) names the page with the box.
    ASSERT_TRUE(spool.append(rt::Page{}, error)) << error;  // the page shown is not the first
    ASSERT_TRUE(spool.append(page, error)) << error;
    const std::string file = spool.pageName(1);

    std::atomic<rt::Window*> window{nullptr};
    qttest::QtSession session;
    session.start([&] {
        rt::WindowStructure structure = simpleWindow("Preview");
        structure.controls.push_back(control(2, ControlKind::Image, "", {10, 5, 85, 70}));
        rt::Window w(structure);
        w.open();
        w.setProp(2, PROP::PageFile, file);
        window = &w;
        runWindow(w);
    });
    ASSERT_NE(session.shownWindow(window), nullptr);
    session.settle();
    QWidget* image = session.backend().controlWidget(window, 2);
    ASSERT_NE(image, nullptr);
    QImage shot = image->grab().toImage();
    int w = shot.width(), h = shot.height();
    // Scaled to fit, the box covers the top-left quarter of the image: its centre is black while
    // the bottom-right and top-right quarter points are white.
    EXPECT_EQ(shot.pixelColor(w / 4, h / 4), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(3 * w / 4, 3 * h / 4), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(3 * w / 4, h / 4), QColor(Qt::white));
}

// A program that opens a window and closes it on its first timer event.
int runSmallProgram() {
    // argc and argv are handed to the program's QApplication, which keeps using them, so they live
    // in static storage and outlast the call.
    static char name[] = "tovik";
    static char* argv[] = {name, nullptr};
    int code = rt::qt::runQtProgram(1, argv, [] {
        rt::WindowStructure structure = simpleWindow("Main");
        structure.timer = 2;
        rt::Window w(structure);
        runWindow(w, [](rt::Window& w) {
            if (w.event() == EVENT::Timer) w.post(EVENT::CloseWindow);
        });
    });
    // Only a 0 from runQtProgram becomes 42, so an exit with code 0 from anywhere else cannot pass
    // the death test.
    return code == 0 ? 42 : code;
}

// In a child process of its own: runQtProgram makes the program's QApplication.
TEST(QtProgramDeathTest, RunQtProgramReturnsWhenTheMainProcedureEnds) {
    // The threadsafe style runs the death test by starting the test binary again instead of a bare
    // fork, as a process that already has threads needs.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(runSmallProgram()), ::testing::ExitedWithCode(42), "");
}

// A program whose main window runs out of memory: the message box saying so is answered
// as a user would (a timer of the GUI thread looks for it), and runQtProgram answers a
// failure, never 0.
std::atomic<bool> toldOutOfMemory{false};

int runProgramRunningOutOfMemory() {
    static char name[] = "tovik";
    static char* argv[] = {name, nullptr};
    const int code = rt::qt::runQtProgram(1, argv, [] {
        // invokeMethod runs the lambda in qApp's thread, so the timer belongs to the GUI thread,
        // where the message box is shown.
        QMetaObject::invokeMethod(qApp, [] {
            auto* user = new QTimer(qApp);
            QObject::connect(user, &QTimer::timeout, [] {
                // Every 10 ms the timer looks through the top-level widgets for a visible box with
                // the out-of-memory text, records that it was seen and presses OK.
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    auto* box = qobject_cast<QMessageBox*>(w);
                    if (!box || !box->isVisible() || box->text() != rt::kOutOfMemoryText) continue;
                    toldOutOfMemory = true;
                    box->button(QMessageBox::Ok)->click();
                }
            });
            user->start(10);
        });
        rt::Window w(simpleWindow("Main"));
        // The handler throws bad_alloc on the first event it sees, so the window fails right after
        // it opens.
        runWindow(w, [](rt::Window&) { throw std::bad_alloc(); });
    });
    // 43 needs both the box to have been seen and a non-zero code; any other outcome gives 44.
    return toldOutOfMemory && code != 0 ? 43 : 44;
}

TEST(QtProgramDeathTest, AWindowThatRunsOutOfMemoryEndsTheProgramWithAFailure) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(runProgramRunningOutOfMemory()), ::testing::ExitedWithCode(43), "");
}

}  // namespace
