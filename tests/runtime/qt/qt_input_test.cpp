// Typing and clicking in real widgets gives the procedure the same events as the headless
// driver gives for the same steps; dialogs answer through real Qt dialogs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <fstream>

#include "drivers/driver.h"
#include "runtime/qt/qt_list.h"
#include "runtime/qt/qt_resources.h"
#include "runtime/text/day_number.h"
#include "runtime/ui/codes.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/program.h"
#include "tests/runtime/qt/qt_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using qttest::addControl;
using rt::ControlKind;
using Log = std::vector<std::pair<int, int>>;

// Runs a window of `structure` in the session; `log` takes what is pressed (its Accepted
// events).
void startLoggingPresses(qttest::QtSession& session, const rt::WindowStructure& structure,
                         qttest::EventLog& log, std::atomic<rt::Window*>& shown,
                         rt::BindingResolver resolve = {}) {
    // The resolver is copied into the thread's lambda because it is a parameter of this function,
    // which has returned by the time the procedure runs; structure, log and shown are taken by
    // reference and must outlive the session.
    session.start([&, resolve] {
        rt::Window w(structure, resolve);
        w.open();
        // Published only after open(), so the test thread's shownWindow finds a window that
        // already has widgets; it is cleared once accept() has returned false and the window is
        // about to be destroyed.
        shown = &w;
        while (w.accept())
            if (w.event() == EVENT::Accepted) log.add(w.event(), w.field());
        shown = nullptr;
    });
}

// Builds the shared form: an entry bound through "NAME", a scrolling one-column list, a default OK
// button and a check box bound through "TAG"; upper makes the entry take capitals.
rt::WindowStructure inputWindow(bool upper = false) {
    rt::WindowStructure w;
    w.title = "Input";
    w.at = {0, 0, 200, 130};
    // Returns the stored control by reference so that each caller can set the extra fields on the
    // control it just added.
    auto add = [&](int number, ControlKind kind, std::string text, rt::Rect at) -> auto& {
        return addControl(w, number, kind, std::move(text), at);
    };
    rt::ControlStructure& entry = add(1, ControlKind::Entry, "", {10, 10, 100, 12});
    entry.use = "NAME";
    entry.upper = upper;
    rt::ControlStructure& list = add(2, ControlKind::List, "", {10, 30, 150, 60});
    list.format = "80L~Name~";
    list.verticalScroll = true;
    // As the default button, it is what Enter in the entry presses in the Escape and
    // default-button test.
    add(3, ControlKind::Button, "&OK", {10, 100, 40, 14}).isDefault = true;
    add(4, ControlKind::Check, "Tagged", {70, 100, 60, 12}).use = "TAG";
    return w;
}

// The procedure: records every event, and the name each time the entry is accepted.
struct Recorder {
    qttest::EventLog log;
    // Guards names, which the procedure thread writes while the test thread may read them later.
    std::mutex mutex;
    std::vector<std::string> names;
    // Non-null from open() until the accept loop ends, so the test thread can look up the shown
    // window and its widgets.
    std::atomic<rt::Window*> window{nullptr};
    bool upper = false;  // the entry takes capitals

    void operator()() {
        std::string name, tag;
        // The resolver hands the window a binding to the local name or tag for its two use names
        // and nullptr for any other; both locals outlive the accept loop that reads them.
        rt::Window w(inputWindow(upper), [&](std::string_view use) -> rt::BindingPtr {
            if (use == "NAME") return rt::bindText("NAME", name);
            if (use == "TAG") return rt::bindText("TAG", tag);
            return nullptr;
        });
        // Ten one-column rows, "Row 1" to "Row 10", which gives PageDown, the arrow keys, the
        // wheel and the thumb drag something to scroll.
        std::vector<std::vector<rt::Value>> rows;
        for (int i = 1; i <= 10; ++i)
            rows.push_back({rt::Value("Row " + std::to_string(i))});
        w.setRows(2, rt::rowsFrom(rows));
        w.open();
        window = &w;
        while (w.accept()) {
            log.add(w.event(), w.field());
            // At this point the NAME binding has already written the accepted text into name, so
            // the value pushed is what the entry held when it was left.
            if (w.event() == EVENT::Accepted && w.field() == 1) {
                std::lock_guard lock(mutex);
                names.push_back(name);
            }
        }
        window = nullptr;
    }
};

// Posts a wheel step on the list, control 2, straight to the window model; in the expected steps,
// number 1 here matches the single upward 120 wheel step of the real run, and both give one
// ScrollUp.
void wheel(rt::Window& w, int number) {
    rt::Input in;
    in.kind = rt::Input::Kind::Wheel;
    in.control = 2;
    in.number = number;
    w.postInput(in);
}

TEST(QtInputTest, RealWidgetsRaiseTheEventsTheHeadlessDriverRaises) {
    // The headless run sits in its own scope, so its Driver is finished and destroyed before the
    // Qt session starts.
    Recorder headless;
    {
        rt::Driver d;
        d.start([&] { headless(); });
        d.type(1, "Hello");
        // Chooses row 2 of the list, as the real run does by clicking the centre of row 2.
        d.choose(rt::ControlName{rt::ControlName::By::Number, 2, {}}, 2);
        d.key("PgDn");
        d.key("Down");
        d.key("Up");
        wheel(*d.active(), 1);
        // Lets the posted wheel input be handled before the thumb is moved, keeping the same event
        // order as the real run.
        d.settle();
        d.thumb(rt::ControlName{rt::ControlName::By::Number, 2, {}}, 60);
        d.click(rt::ControlName{rt::ControlName::By::Number, 4, {}}, 0, "LeftClick");
        // Gives the CloseWindow that ends the expected steps, as frame->close() does in the real
        // run.
        d.close();
        ASSERT_TRUE(d.finish());
    }

    Recorder real;
    qttest::QtSession session;
    session.start([&] { real(); });
    // Waits until the procedure has published its window and returns the window's frame widget, or
    // nullptr if none appears.
    QWidget* frame = session.shownWindow(real.window);
    ASSERT_NE(frame, nullptr);
    rt::Window* w = real.window;
    // Key clicks only reach a focused widget in the active window, so activation is awaited before
    // any typing.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    auto* entry = qobject_cast<QLineEdit*>(session.backend().controlWidget(w, 1));
    // The list widget is known to be a ListView, so a static_cast is enough; the others are
    // checked with qobject_cast and the ASSERT below.
    auto* list = static_cast<rt::qt::ListView*>(session.backend().controlWidget(w, 2));
    auto* check = qobject_cast<QCheckBox*>(session.backend().controlWidget(w, 4));
    ASSERT_TRUE(entry && list && check);

    entry->setFocus();
    QTest::keyClicks(entry, "Hello");
    // Tab leaves the entry, which makes the model accept field 1 with "Hello" and moves the focus
    // on to the list.
    QTest::keyClick(entry, Qt::Key_Tab);
    session.settle();
    EXPECT_TRUE(list->hasFocus());
    // The click on row 2 gives Selected for the list and then NewSelection.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(2).center());
    QTest::keyClick(list, Qt::Key_PageDown);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Up);
    QPointF at = list->rowRect(1).center();
    // An angle delta of (0, 120) is one wheel notch upward; it goes to the viewport, the widget
    // that takes the list's wheel events.
    QWheelEvent up(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &up);
    session.settle();
    QScrollBar* bar = list->verticalScrollBar();
    // Pressing the slider, moving it and releasing it is read as a drag, which gives ScrollDrag
    // and leaves the thumb at 60.
    bar->setSliderDown(true);
    bar->setSliderPosition(60);
    bar->setSliderDown(false);
    session.settle();
    EXPECT_EQ(w->prop(2, PROP::VerticalThumb), 60);
    // The keys and the wheel only scrolled, so the row chosen by the click is still the selected
    // one.
    EXPECT_EQ(w->prop(2, PROP::SelectedRow), 2);
    // A click on the check box first focuses it (Selected) and then toggles and accepts it
    // (Accepted).
    QTest::mouseClick(check, Qt::LeftButton);
    session.settle();
    EXPECT_TRUE(check->isChecked());
    frame->close();  // from the title bar: a request the procedure handles
    ASSERT_TRUE(session.finish());

    // take() empties each log, so each run's events are compared once, whole.
    Log expected = headless.log.take();
    Log seen = real.log.take();
    EXPECT_EQ(seen, expected);
    // The steps above, as events: the entry accepted with its new value, the row chosen,
    // the scroll events of the list, the check box focused by the click and accepted, the
    // close request.
    Log steps = {{EVENT::OpenWindow, 0},   {EVENT::Accepted, 1}, {EVENT::Selected, 2},
                 {EVENT::NewSelection, 2}, {EVENT::PageDown, 2}, {EVENT::ScrollDown, 2},
                 {EVENT::ScrollUp, 2},     {EVENT::ScrollUp, 2}, {EVENT::ScrollDrag, 2},
                 {EVENT::Selected, 4},     {EVENT::Accepted, 4}, {EVENT::CloseWindow, 0}};
    // Checks the real run against the literal sequence too, so an event missing from both runs
    // still fails.
    EXPECT_EQ(seen, steps);
    EXPECT_EQ(real.names, std::vector<std::string>{"Hello"});
    EXPECT_EQ(real.names, headless.names);
}

// An entry of capitals keeps the same text on the real widgets as on the window model: the
// capitals of Windows-1252, where "µ" and "ß" have none and stay (not the toolkit's "Μ", which
// the records cannot hold, nor its "SS").
TEST(QtInputTest, AnEntryOfCapitalsStoresTheSameTextOnEveryFrontEnd) {
    // The text sent to the Qt entry, in UTF-8 as QString::fromStdString reads it.
    const std::string typed =
        "\xC3\xA9"
        "a\xC2\xB5\xC3\x9F";  // "éaµß" in UTF-8
    const std::string capitals =
        "\xC9"
        "A\xB5\xDF";  // "ÉAµß" as the records hold it
    Recorder headless;
    headless.upper = true;
    {
        rt::Driver d;
        d.start([&] { headless(); });
        // The same letters given to the driver as single Windows-1252 bytes.
        d.type(1,
               "\xE9"
               "a\xB5\xDF");  // the window model takes Windows-1252
        d.close();
        ASSERT_TRUE(d.finish());
    }
    Recorder real;
    real.upper = true;
    qttest::QtSession session;
    session.start([&] { real(); });
    QWidget* frame = session.shownWindow(real.window);
    ASSERT_NE(frame, nullptr);
    auto* entry = qobject_cast<QLineEdit*>(session.backend().controlWidget(real.window, 1));
    ASSERT_NE(entry, nullptr);
    entry->setFocus();
    // Each character goes to the line edit as a key press that carries only its text, with key
    // code 0, so it is typed as it is.
    for (const QChar c : QString::fromStdString(typed)) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(entry, &press);
    }
    // The widget already shows the capitals as they are typed: é becomes É, a becomes A, and µ and
    // ß stay unchanged.
    EXPECT_EQ(entry->text(), QString::fromUtf8("\xC3\x89"
                                               "A\xC2\xB5\xC3\x9F"));
    // Tab leaves the entry, so field 1 is accepted and its bound name is recorded.
    QTest::keyClick(entry, Qt::Key_Tab);
    session.settle();
    frame->close();
    ASSERT_TRUE(session.finish());
    // Both front ends record the same Windows-1252 bytes for the entry.
    EXPECT_EQ(headless.names, std::vector<std::string>{capitals});
    EXPECT_EQ(real.names, std::vector<std::string>{capitals});
}

TEST(QtInputTest, EscapeAndTheDefaultButtonGoThroughTheModel) {
    Recorder real;
    qttest::QtSession session;
    session.start([&] { real(); });
    QWidget* frame = session.shownWindow(real.window);
    ASSERT_NE(frame, nullptr);
    rt::Window* w = real.window;
    auto* entry = qobject_cast<QLineEdit*>(session.backend().controlWidget(w, 1));
    entry->setFocus();
    QTest::keyClicks(entry, "Jo");
    // Return in the entry gives Accepted for field 1 with "Jo", and then Accepted for OK, control
    // 3.
    QTest::keyClick(entry, Qt::Key_Return);  // the typed text first, then the default button
    session.settle();
    // Enter pressed the default button: the focus stays in the entry.
    EXPECT_TRUE(session.backend().controlWidget(w, 1)->hasFocus());
    // Escape goes through the model as a close request: the log ends with CloseWindow and finish()
    // succeeds without frame->close().
    QTest::keyClick(entry, Qt::Key_Escape);
    ASSERT_TRUE(session.finish());
    Log steps = {{EVENT::OpenWindow, 0},
                 {EVENT::Accepted, 1},
                 {EVENT::Accepted, 3},
                 {EVENT::CloseWindow, 0}};
    EXPECT_EQ(real.log.take(), steps);
    // Only field 1's acceptance adds to names, so OK's Accepted adds nothing.
    EXPECT_EQ(real.names, std::vector<std::string>{"Jo"});
}

TEST(QtInputTest, AClickOnAStringOverARegionReachesTheRegion) {
    rt::WindowStructure structure;
    structure.title = "Notice";
    structure.at = {0, 0, 200, 60};
    // The region spans 10,10 to 130,27, and the string placed at 12,11 lies inside it, so the
    // string's widget covers part of the region.
    rt::ControlStructure region;
    region.number = 1;
    region.kind = ControlKind::Region;
    region.at = {10, 10, 120, 17};
    structure.controls.push_back(region);
    rt::ControlStructure notice;
    notice.number = 2;
    notice.kind = ControlKind::String;
    notice.text = "Click here for information";
    notice.at = {12, 11};
    structure.controls.push_back(notice);
    qttest::EventLog log;
    std::atomic<rt::Window*> shown{nullptr};
    qttest::QtSession session;
    // Logs every event, not only presses; the check below looks for the region's acceptance among
    // them.
    session.start([&] {
        rt::Window w(structure);
        w.open();
        shown = &w;
        while (w.accept())
            log.add(w.event(), w.field());
        shown = nullptr;
    });
    QWidget* frame = session.shownWindow(shown);
    ASSERT_NE(frame, nullptr);
    QWidget* text = session.backend().controlWidget(shown, 2);
    ASSERT_NE(text, nullptr);
    // Where the window system sends a click on the middle of the text.
    QWidget* canvas = text->parentWidget();
    const QPoint at = text->geometry().center();
    QWidget* hit = canvas->childAt(at);
    ASSERT_NE(hit, nullptr);
    // The click point is mapped from canvas coordinates into the hit widget's own coordinates.
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(canvas, at));
    session.settle();
    frame->close();
    ASSERT_TRUE(session.finish());
    bool reached = false;
    // Other events may come before or after it; any Accepted on control 1 means the click reached
    // the region.
    for (const auto& [event, control] : log.take())
        reached = reached || (event == EVENT::Accepted && control == 1);
    EXPECT_TRUE(reached) << "the click stopped at the text";
}

TEST(QtInputTest, MessageBoxAndPopupMenuAnswerThroughQt) {
    // Written on the procedure thread and read on the test thread; -1 means no answer yet.
    std::atomic<int> answer{-1}, item{-1};
    qttest::QtSession session;
    session.start([&] {
        // message() blocks the procedure thread until the box is answered, so the popup only opens
        // after it returns.
        answer = rt::message("Delete this record?", "Confirm", ICON::Question,
                             BUTTON::Yes | BUTTON::No, BUTTON::No);
        item = rt::popup("&Add|-|~&Change|&Delete");
    });
    QMessageBox* box = nullptr;
    // Polls until the procedure's message box has been shown.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        box = qobject_cast<QMessageBox*>(qttest::shownDialog());
        return box != nullptr;
    }));
    EXPECT_EQ(box->text(), "Delete this record?");
    EXPECT_EQ(box->windowTitle(), "Confirm");
    // The default button matches the BUTTON::No that was passed as the default.
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    box->button(QMessageBox::Yes)->click();
    QMenu* menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr;
    }));
    // The menu is up, so message() has returned and answer already holds the Yes that was clicked.
    EXPECT_EQ(answer, BUTTON::Yes);
    QList<QAction*> actions = menu->actions();
    // The "-" item becomes an action of its own, a separator, so four items give four actions.
    ASSERT_EQ(actions.size(), 4);
    EXPECT_TRUE(actions[1]->isSeparator());
    // The "~" item is shown but disabled.
    EXPECT_FALSE(actions[2]->isEnabled());
    // Triggers the fourth action, Delete, and then closes the menu so that the popup call can
    // return.
    actions[3]->trigger();
    menu->close();
    ASSERT_TRUE(session.finish());
    // Triggering the fourth action makes popup() return 3.
    EXPECT_EQ(item, 3);
}

TEST(QtInputTest, AMessageBoxWhoseWindowClosesUnderItAnswersItsDefault) {
    std::atomic<int> answer{-1};
    std::atomic<rt::Window*> first{nullptr}, second{nullptr};
    qttest::QtSession session;
    session.start([&] {
        rt::WindowStructure structure = inputWindow();
        // A second procedure thread shows a message box while this thread opens and runs the first
        // window.
        rt::start([&] {
            answer = rt::message("Still there?", "Other thread", ICON::Question,
                                 BUTTON::Yes | BUTTON::No, BUTTON::No);
        });
        {
            rt::Window w(structure);
            w.open();
            first = &w;
            // The loop ends when the close delivered below reaches the first window, and the
            // thread then goes on to open the second one.
            while (w.accept()) {
            }
            first = nullptr;
        }
        rt::Window v(structure);
        v.open();
        second = &v;
        while (v.accept()) {
        }
    });
    // Settles on each try, so the other thread's message box can be created and shown.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        session.settle();
        return qobject_cast<QMessageBox*>(qttest::shownDialog()) != nullptr;
    }));
    // The box sits on the first window, which its own thread now closes.
    auto* box = qobject_cast<QMessageBox*>(qttest::shownDialog());
    EXPECT_EQ(box->parentWidget(), session.backend().windowWidget(first));
    // A Close input is handed to the first window's backend as the window system would send it,
    // while the box still sits on that window.
    rt::Input close;
    close.kind = rt::Input::Kind::Close;
    session.backend().deliver(first, close);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        session.settle();
        return answer != -1;
    }));
    // With its window gone, the box answers with its default button, No.
    EXPECT_EQ(answer, BUTTON::No);
    // The first window's loop has ended and the thread has gone on to open the second window.
    EXPECT_NE(second.load(), nullptr);
    ASSERT_TRUE(session.finish());
}

TEST(QtInputTest, FileDialogAnswersTheChosenFileOrNothing) {
    testsupport::TempDir dir;
    // The file is created first, so the dialog is given a name that exists.
    std::string chosen = (dir.path() / "CONTACTS.CSV").string();
    std::ofstream(chosen) << "a,b\n";
    std::mutex mutex;
    std::vector<std::optional<std::string>> answers;
    qttest::QtSession session;
    session.start([&] {
        // Two dialogs in turn; each answer is pushed under the mutex because the test thread reads
        // answers afterwards.
        for (int i = 0; i < 2; ++i) {
            // Each "label|pattern" pair of the filter string becomes one Qt name filter of the
            // form "label (pattern)", as the check below expects.
            auto file = rt::fileDialog("Import Files", "CSV Files|*.CSV|All Files|*.*");
            std::lock_guard lock(mutex);
            answers.push_back(file);
        }
    });
    for (bool accept : {true, false}) {
        QFileDialog* dialog = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            session.settle();
            dialog = qobject_cast<QFileDialog*>(qttest::shownDialog());
            // Waits until the dialog is visible and not only found, so setting its text and
            // answering it act on a shown dialog.
            return dialog != nullptr && dialog->isVisible();
        }));
        EXPECT_EQ(dialog->windowTitle(), "Import Files");
        EXPECT_EQ(dialog->nameFilters(), QStringList({"CSV Files (*.CSV)", "All Files (*.*)"}));
        if (accept) {
            // As a user types the name into the dialog's file name box.
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromStdString(chosen));
            static_cast<QDialog*>(dialog)->accept();  // as the Open button does
        } else {
            dialog->reject();
        }
        // Lets the event loop run once, so the answer gets back to the procedure before the next
        // dialog is awaited.
        QTest::qWait(0);
    }
    ASSERT_TRUE(session.finish());
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], chosen);
    // A cancelled dialog answers nullopt, not an empty path.
    EXPECT_EQ(answers[1], std::nullopt);
}

}  // namespace

TEST(QtInputTest, AClickedControlTakesTheFocusAndAButtonIsAcceptedAfterIt) {
    rt::WindowStructure structure;
    structure.title = "Click";
    structure.at = {0, 0, 200, 100};
    auto add = [&](int number, ControlKind kind, std::string text, rt::Rect at) -> auto& {
        return addControl(structure, number, kind, std::move(text), at);
    };
    add(1, ControlKind::Entry, "", {10, 10, 100, 12});
    add(2, ControlKind::Button, "Find", {10, 40, 40, 14});
    // A toolbar button at the window's corner, clicked to check that it is Selected and Accepted
    // like an ordinary button.
    add(3, ControlKind::Button, "Tool", {0, 0, 16, 16}).toolbar = true;
    // Events with field 0, such as OpenWindow and CloseWindow, are left out, so the log holds only
    // control events.
    auto program = [&](qttest::EventLog& log, std::atomic<rt::Window*>& shown) {
        rt::Window w(structure);
        w.open();
        shown = &w;
        while (w.accept())
            if (w.field() != 0) log.add(w.event(), w.field());
        shown = nullptr;
    };

    qttest::EventLog headless;
    {
        std::atomic<rt::Window*> shown{nullptr};
        rt::Driver d;
        d.start([&] { program(headless, shown); });
        d.click(rt::ControlName{rt::ControlName::By::Number, 2, {}}, 0, "LeftClick");
        d.click(rt::ControlName{rt::ControlName::By::Number, 3, {}}, 0, "LeftClick");
        d.click(rt::ControlName{rt::ControlName::By::Number, 1, {}}, 0, "LeftClick");
        d.close();
        ASSERT_TRUE(d.finish());
    }

    qttest::EventLog real;
    std::atomic<rt::Window*> shown{nullptr};
    qttest::QtSession session;
    session.start([&] { program(real, shown); });
    QWidget* frame = session.shownWindow(shown);
    ASSERT_NE(frame, nullptr);
    // Each click is settled before the next, so the procedure sees every click's events in turn.
    QTest::mouseClick(session.backend().controlWidget(shown, 2), Qt::LeftButton);
    session.settle();
    QTest::mouseClick(session.backend().controlWidget(shown, 3), Qt::LeftButton);
    session.settle();
    QTest::mouseClick(session.backend().controlWidget(shown, 1), Qt::LeftButton);
    session.settle();
    frame->close();
    ASSERT_TRUE(session.finish());

    Log seen = real.take();
    // Each button first takes the focus (Selected) and is then pressed (Accepted); a click on the
    // entry only selects it.
    Log steps = {{EVENT::Selected, 2},
                 {EVENT::Accepted, 2},
                 {EVENT::Selected, 3},
                 {EVENT::Accepted, 3},
                 {EVENT::Selected, 1}};
    EXPECT_EQ(seen, steps);
    EXPECT_EQ(seen, headless.take());
}

// Tab leaves a field and Qt moves the focus on at once; a control the program selects in
// answer to the field's acceptance still ends with the focus, on the screen and in the model.
TEST(QtInputTest, AControlSelectedInAnswerToATabKeepsTheFocus) {
    rt::WindowStructure structure;
    structure.title = "Tab";
    structure.at = {0, 0, 200, 120};
    auto add = [&](int number, ControlKind kind, rt::Rect at) -> auto& {
        return addControl(structure, number, kind, "", at);
    };
    add(1, ControlKind::Entry, {10, 10, 100, 12}).use = "FIND";
    add(2, ControlKind::Entry, {10, 26, 100, 12});
    add(3, ControlKind::List, {10, 44, 150, 60}).format = "80L~Name~";
    struct Case {
        const char* typed;
        int focused;  // the program selects the list when the entry holds "go"
    } cases[] = {{"go", 3}, {"stay", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::atomic<rt::Window*> shown{nullptr};
        qttest::QtSession session;
        session.start([&] {
            std::string find;
            rt::Window w(structure, [&](std::string_view use) -> rt::BindingPtr {
                return use == "FIND" ? rt::bindText("FIND", find) : nullptr;
            });
            const std::vector<std::vector<rt::Value>> rows = {{rt::Value("Row")}};
            w.setRows(3, rt::rowsFrom(rows));
            w.open();
            shown = &w;
            // Field 1's acceptance arrives after Qt has already moved the focus to entry 2;
            // select(3) must still win over that move.
            while (w.accept())
                if (w.event() == EVENT::Accepted && w.field() == 1 && find.starts_with("go"))
                    w.select(3);
            shown = nullptr;
        });
        QWidget* frame = session.shownWindow(shown);
        ASSERT_NE(frame, nullptr);
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        QWidget* entry = session.backend().controlWidget(shown, 1);
        QTest::mouseClick(entry, Qt::LeftButton);
        QTest::keyClicks(entry, c.typed);
        QTest::keyClick(entry, Qt::Key_Tab);
        session.settle();
        // The model's focus and the widget with Qt's focus must agree on the same control.
        EXPECT_EQ(shown.load()->focus(), c.focused);
        EXPECT_TRUE(session.backend().controlWidget(shown, c.focused)->hasFocus());
        frame->close();
        ASSERT_TRUE(session.finish());
    }
}

// Enter in a text box starts a new line there; in an entry it presses the default button.
TEST(QtInputTest, EnterInATextBoxStartsANewLineAndPressesNoButton) {
    rt::WindowStructure structure;
    structure.title = "Notes";
    structure.at = {0, 0, 200, 120};
    auto add = [&](int number, ControlKind kind, std::string text, rt::Rect at) -> auto& {
        return addControl(structure, number, kind, std::move(text), at);
    };
    add(1, ControlKind::Text, "", {10, 10, 150, 60}).use = "NOTES";
    add(2, ControlKind::Entry, "", {10, 76, 100, 12});
    add(3, ControlKind::Button, "&OK", {10, 96, 40, 14}).isDefault = true;
    qttest::EventLog log;
    std::string notes;
    std::atomic<rt::Window*> shown{nullptr};
    qttest::QtSession session;
    // Logs only presses, so any Accepted here shows a control was pressed or left.
    startLoggingPresses(session, structure, log, shown,
                        [&](std::string_view use) -> rt::BindingPtr {
                            return use == "NOTES" ? rt::bindText("NOTES", notes) : nullptr;
                        });
    QWidget* frame = session.shownWindow(shown);
    ASSERT_NE(frame, nullptr);
    QWidget* text = session.backend().controlWidget(shown, 1);
    QTest::mouseClick(text, Qt::LeftButton);
    QTest::keyClicks(text, "one");
    // Return in the text box starts a new line there and presses no button.
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, "two");
    session.settle();
    EXPECT_EQ(log.take(), Log{}) << "Enter in the text box pressed a button";
    QWidget* entry = session.backend().controlWidget(shown, 2);
    // Clicking the entry leaves the text box, which is then accepted and writes its text into
    // notes.
    QTest::mouseClick(entry, Qt::LeftButton);
    session.settle();
    EXPECT_EQ(notes, "one\ntwo");
    QTest::keyClick(entry, Qt::Key_Return);
    session.settle();
    // Accepted 1 comes from leaving the text box; Accepted 3 is the default OK button pressed by
    // Return in the entry.
    EXPECT_EQ(log.take(), (Log{{EVENT::Accepted, 1}, {EVENT::Accepted, 3}}));
    frame->close();
    ASSERT_TRUE(session.finish());
}

// Enter on a button that has the focus presses that button, not the window's default one:
// Enter on "Cancel" must not complete the form.
TEST(QtInputTest, EnterOnAFocusedButtonPressesThatButton) {
    rt::WindowStructure structure;
    structure.title = "Buttons";
    structure.at = {0, 0, 200, 60};
    auto add = [&](int number, ControlKind kind, std::string text, rt::Rect at) -> auto& {
        return addControl(structure, number, kind, std::move(text), at);
    };
    add(1, ControlKind::Entry, "", {10, 10, 100, 12});
    add(2, ControlKind::Button, "OK", {10, 30, 40, 14}).isDefault = true;
    add(3, ControlKind::Button, "Cancel", {60, 30, 40, 14});
    add(4, ControlKind::Button, "Help", {110, 30, 40, 14});
    qttest::EventLog log;
    std::atomic<rt::Window*> shown{nullptr};
    qttest::QtSession session;
    startLoggingPresses(session, structure, log, shown);
    QWidget* frame = session.shownWindow(shown);
    ASSERT_NE(frame, nullptr);
    // Cancel and Help first and the default OK last, so a Return that pressed the default button
    // would show up as the wrong control.
    for (int focused : {3, 4, 2}) {
        QWidget* button = session.backend().controlWidget(shown, focused);
        ASSERT_NE(button, nullptr);
        // TabFocusReason moves the focus as keyboard navigation would; the model must follow, as
        // the ASSERT below checks.
        button->setFocus(Qt::TabFocusReason);
        session.settle();
        ASSERT_EQ(shown.load()->focus(), focused);
        QTest::keyClick(button, Qt::Key_Return);
        session.settle();
        // Exactly one press per Return, and it is the focused button's.
        EXPECT_EQ(log.take(), (Log{{EVENT::Accepted, focused}})) << "focus on " << focused;
    }
    frame->close();
    ASSERT_TRUE(session.finish());
}

// A date entry takes a four-digit year although its picture shows two: the date is read
// when the entry is accepted, as a number is, not cut to the picture's width first.
TEST(QtInputTest, ADateEntryTakesTheYearAsTyped) {
    rt::WindowStructure structure;
    structure.title = "Date";
    structure.at = {0, 0, 200, 60};
    rt::ControlStructure entry;
    entry.number = 1;
    entry.kind = ControlKind::Entry;
    entry.picture = "@d1";
    entry.use = "DAY";
    entry.at = {10, 10, 60, 12};
    structure.controls.push_back(entry);
    // A second plain entry, a copy with no picture and no binding, so that Tab has somewhere to
    // move the focus from the date entry.
    rt::ControlStructure other = entry;
    other.number = 2;
    other.picture.clear();
    other.use.clear();
    other.at = {10, 30, 60, 12};
    structure.controls.push_back(other);
    struct Case {
        const char* typed;
        long day;
    } cases[] = {{"12/25/2027", rt::date(12, 25, 2027)},
                 {"1/5/1999", rt::date(1, 5, 1999)},
                 {"12/25/27", rt::date(12, 25, 2027)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Reset for each case, so a value left by an earlier case cannot pass this one.
        long day = 0;
        std::atomic<rt::Window*> shown{nullptr};
        qttest::QtSession session;
        session.start([&] {
            rt::Window w(structure, [&](std::string_view use) -> rt::BindingPtr {
                // The accepted date is written into day as a day number, which is compared with
                // rt::date below.
                return use == "DAY" ? rt::bindLong("DAY", day) : nullptr;
            });
            w.open();
            shown = &w;
            while (w.accept()) {
            }
            shown = nullptr;
        });
        QWidget* frame = session.shownWindow(shown);
        ASSERT_NE(frame, nullptr);
        QWidget* field = session.backend().controlWidget(shown, 1);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, c.typed);
        QTest::keyClick(field, Qt::Key_Tab);
        session.settle();
        // day is read after settle(), once Tab has made the entry accepted and the binding
        // written.
        EXPECT_EQ(day, c.day);
        frame->close();
        ASSERT_TRUE(session.finish());
    }
}

TEST(QtInputTest, TheProgramIconBecomesTheApplicationsWindowIcon) {
    qttest::QtSession session;
    // Clears any icon set before this point, so the null check below depends only on this session.
    QApplication::setWindowIcon(QIcon());
    session.start([] {
        // A path to a file that does not exist leaves the application icon unset.
        rt::setProgramIcon("C:\\ICO\\NOSUCH99.ICO");  // missing: the default stays
    });
    session.settle();
    EXPECT_TRUE(QApplication::windowIcon().isNull());
    ASSERT_TRUE(session.finish());

    qttest::QtSession again;
    again.start([] { rt::setProgramIcon("~PC04.ICO"); });
    again.settle();
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    // Compares the 16-pixel images, so the window icon must show the same picture as loading
    // PC04.ICO directly.
    EXPECT_EQ(QApplication::windowIcon().pixmap(16).toImage(),
              rt::qt::loadIcon("PC04.ICO").pixmap(16).toImage());
    ASSERT_TRUE(again.finish());
    // Clears the icon again, so later tests start with no application icon.
    QApplication::setWindowIcon(QIcon());
}
