// The demonstration program driven through the driver and through a scenario file.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "drivers/driver.h"
#include "runtime/text/fixed_text.h"
#include "runtime/ui/codes.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/scheduler.h"
#include "runtime/ui/window.h"
#include "tests/runtime/ui/demo_program.h"
#include "tests/runtime/ui/ui_test_support.h"
#include "tests/support/temp_dir.h"

using rt::ControlKind;
using rt::ControlName;
using uitest::control;

namespace {

// Any container with data() and size() can be passed; its whole span goes to rt::clip, and the
// result is copied into a std::string so it can be compared with a literal.
std::string field(const auto& array) {
    return std::string(rt::clip({array.data(), array.size()}));
}

// Runs the demo program in the scenario runner; the record is read from inside the
// program's thread when it ends.
rt::ScenarioResult runDemo(std::istream& script, demo::Record* out = nullptr) {
    // The scenario name "demo" opens the report, as in "demo passed".
    return rt::runScenario(
        script,
        [out] {
            // The record is cleared before each run, so values from an earlier test cannot satisfy
            // these checks.
            demo::clearRecord();
            demo::demoProgram();
            // The record is copied only after demoProgram has returned, still on the program's
            // thread, so out holds the final values.
            if (out) *out = demo::record();
        },
        "demo");
}

}  // namespace

TEST(Scenario, TheDemonstrationScenarioFilePasses) {
    std::ifstream script(std::string(UI_TEST_DIR) + "/demo.scenario");
    ASSERT_TRUE(script.good());
    demo::Record record;
    rt::ScenarioResult result = runDemo(script, &record);
    ASSERT_TRUE(result.passed) << result.report;
    // An rfind starting at position 0 can only match at the start, so this checks that the report
    // begins with "demo passed".
    EXPECT_EQ(result.report.rfind("demo passed", 0), 0u) << result.report;
    EXPECT_EQ(field(record.firstName), "Ada");
    EXPECT_EQ(field(record.state), "NY");
    EXPECT_EQ(record.notes, "First line");
    EXPECT_EQ(field(record.member), "Y");
    EXPECT_EQ(field(record.kind), "Prospect");
    EXPECT_EQ(record.amount, rt::Decimal("1234.50"));
    EXPECT_EQ(record.copies, 3);
    EXPECT_EQ(field(record.color), "Green");
    EXPECT_EQ(field(record.size), "Medium");
    EXPECT_EQ(record.routing, 123456789);
    EXPECT_EQ(record.chosenName, "Name08");
}

TEST(Scenario, AFailingStepReportsItsLineTheReasonAndADump) {
    struct Case {
        const char* script;
        int line;
        const char* reason;
    };
    for (Case c : {
             Case{"window \"Demo Controls\"\n# comment\npress \"Nope\"\n", 3,
                  "has no control \"Nope\""},
             Case{"window \"Other\"\n", 1, "the active window is \"Demo Controls\""},
             Case{"expect DEM:FIRSTNAME \"Bob\"\n", 1, "shows \"\", not \"Bob\""},
             Case{"press 14\n", 1, "cannot be pressed"},
             Case{"press \"&Money\"\ntype DEM:FIRSTNAME \"x\"\n", 2, "hidden"},
             Case{"answer \"OK\"\n", 1, "no dialog"},
             Case{"press \"&Greet\"\npress \"&Save\"\n", 2, "message box"},
             Case{"key \"Hyper+Q\"\n", 1, "unknown key"},
             Case{"fly away\n", 1, "unknown step"},
             Case{"limit 0\n", 1, "a limit is at least 1 second"},
             Case{"type DEM:FIRSTNAME \"\xC5\x81ukasz\"\n", 1,
                  "holds the character U+0141, which the program's code page lacks"},
             Case{"type DEM:FIRSTNAME \"Zo\xEB\"\n", 1, "the line is not UTF-8 text"},
         }) {
        std::istringstream script(c.script);
        rt::ScenarioResult result = runDemo(script);
        EXPECT_FALSE(result.passed) << c.script;
        EXPECT_EQ(result.line, c.line) << result.report;
        EXPECT_NE(result.report.find(c.reason), std::string::npos) << result.report;
        // The dump is recognised by the title line of the demo's main window, which every case
        // leaves active.
        EXPECT_NE(result.report.find("window \"Demo Controls\""), std::string::npos)
            << result.report;  // the dump
    }
}

// Scenario text is UTF-8, as typed text reaches the program: "Zoë" typed is stored as the
// program's "Zoë", and found again by a step that names it.
TEST(Scenario, TextIsTakenAsUtf8AsTypedTextReachesTheProgram) {
    // "Zo\xC3\xAB" is five bytes of UTF-8; the program stores it as three bytes in its code page,
    // "Zo\xEB", and the expect step compares it after the same conversion.
    std::istringstream script(
        "window \"Demo Controls\"\n"
        "type DEM:FIRSTNAME \"Zo\xC3\xAB\"\n"
        "expect DEM:FIRSTNAME \"Zo\xC3\xAB\"\n");
    demo::Record record;
    const rt::ScenarioResult result = runDemo(script, &record);
    ASSERT_TRUE(result.passed) << result.report;
    EXPECT_EQ(field(record.firstName), "Zo\xEB");
}

TEST(Driver, NamesThatFitSeveralControlsFail) {
    rt::Driver d;
    d.start([] {
        // Without their ampersands both captions read "Go", so a press by that name fits two
        // controls and throws.
        rt::Window w(uitest::window("Twins", {control(1, ControlKind::Button, "&Go"),
                                              control(2, ControlKind::Button, "G&o")}));
        w.open();
        while (w.accept()) {
        }
    });
    d.waitWindow("Twins");
    EXPECT_THROW(d.press("Go"), rt::DriverError);
    // A control number picks one control directly, however alike the captions read.
    d.press(2);
    ASSERT_TRUE(d.finish());
}

TEST(Driver, DumpShowsEveryControlWithItsStateAndTheListRows) {
    std::istringstream script(
        "window \"Demo Controls\"\ntype DEM:FIRSTNAME \"Ada\"\npress \"Open List\"\n"
        "window \"Demo List\"\ndump\n");
    rt::ScenarioResult result = runDemo(script);
    ASSERT_TRUE(result.passed) << result.report;
    EXPECT_NE(result.report.find("window \"Demo List\""), std::string::npos) << result.report;
    // The list control's dump line shows the selected row's text. Row lines are numbered by
    // position, and the selected row is marked "> ".
    EXPECT_NE(result.report.find("1 LIST \"Name01 | 100.00\""), std::string::npos) << result.report;
    EXPECT_NE(result.report.find("> 1: Name01 | 100.00"), std::string::npos) << result.report;
    EXPECT_NE(result.report.find("5: Name05 | 500.00"), std::string::npos) << result.report;
    // Only the five visible rows are dumped, so Name06 is missing even though the list has more
    // rows.
    EXPECT_EQ(result.report.find("6: Name06"), std::string::npos) << result.report;
}

TEST(Driver, TheDumpMarksHiddenDisabledAndRequiredControls) {
    rt::Driver d;
    d.start([] {
        demo::clearRecord();
        demo::demoProgram();
    });
    d.waitWindow("Demo Controls");
    // Control 41 is disabled straight through the active window, with no script step.
    d.active()->setProp(41, PROP::Disable, 1);
    std::string dump = d.dump();
    // Each dump line reads number, kind, name or caption, quoted text, then its flags: required,
    // hidden or disabled.
    EXPECT_NE(dump.find("14 ENTRY DEM:FIRSTNAME \"\" required"), std::string::npos) << dump;
    EXPECT_NE(dump.find("21 ENTRY DEM:AMOUNT \"0.00\" hidden"), std::string::npos) << dump;
    EXPECT_NE(dump.find("41 BUTTON \"Cancel\" disabled"), std::string::npos) << dump;
    EXPECT_THROW(d.press("Cancel"), rt::DriverError);
    // F2 is taken while Cancel is disabled and has no effect; the window stays active.
    d.key("F2");  // a disabled button's key does nothing
    EXPECT_TRUE(d.active() != nullptr);
    d.press(35);  // the region
    EXPECT_EQ(d.active()->status(1), "Region clicked");
    // Exit asks a question; answering No lets the program end, so finish succeeds.
    d.press("E&xit");
    d.answer("No");
    ASSERT_TRUE(d.finish());
}

TEST(Driver, ListScrollKeysRaiseScrollEventsEvenOnTheEdgeRows) {
    // Four Downs move the selection from row 1 to the fifth and last visible row. The fifth Down
    // scrolls instead, so Name06 is selected and the first visible row shows Name02. Ctrl+PgDn
    // reaches Name50, with Name46 to Name50 visible. Up on Name01 stays there. Thumb 50 shows
    // Name25 first, and after key "3" Name30 is first, so right-clicking row 2 selects Name31.
    std::istringstream script(
        "window \"Demo Controls\"\npress \"Open List\"\nwindow \"Demo List\"\n"
        "key \"Down\"\nkey \"Down\"\nkey \"Down\"\nkey \"Down\"\nexpect 1 \"Name05 | 500.00\"\n"
        "key \"Down\"\nexpect 1 \"Name06 | 600.00\"\nexpect row 1 1 \"Name02 | 200.00\"\n"
        "key \"Ctrl+PgDn\"\nexpect 1 \"Name50 | 5,000.00\"\nexpect row 1 1 \"Name46 | 4,600.00\"\n"
        "key \"Ctrl+PgUp\"\nexpect 1 \"Name01 | 100.00\"\nkey \"Up\"\nexpect 1 \"Name01 | "
        "100.00\"\n"
        "thumb 1 50\nexpect row 1 1 \"Name25 | 2,500.00\"\n"
        "key \"3\"\nexpect row 1 1 \"Name30 | 3,000.00\"\n"
        "click 1 2 \"RightClick\"\nanswer \"&Select\"\nwindow \"Demo Controls\"\npress "
        "\"Cancel\"\n");
    demo::Record record;
    rt::ScenarioResult result = runDemo(script, &record);
    ASSERT_TRUE(result.passed) << result.report;
    EXPECT_EQ(record.chosenName, "Name31");
}

TEST(Driver, ListPropertiesAndDoubleClick) {
    rt::Driver d;
    d.start([] {
        demo::clearRecord();
        demo::demoProgram();
    });
    d.waitWindow("Demo Controls");
    d.press("Open List");
    d.waitWindow("Demo List");
    rt::Window& w = *d.active();
    // 60 dialog units of height leave room for a header and five rows.
    EXPECT_EQ(w.prop(1, PROP::VisibleRows), 5);  // 60 units: a header and five rows
    EXPECT_EQ(w.prop(1, PROP::SelectedRow), 1);
    EXPECT_EQ(w.prop(1, PROP::VerticalThumb), 0);
    d.key("PgDn");
    // One page down moves the vertical thumb to 50.
    EXPECT_EQ(w.prop(1, PROP::VerticalThumb), 50);
    // Row 6 is past the five visible rows, so it cannot be chosen.
    EXPECT_THROW(d.choose(ControlName::parse("1"), 6), rt::DriverError);
    // Popup items that are greyed cannot be chosen.
    d.click(ControlName::parse("1"), 2, "RightClick");
    EXPECT_THROW(d.answer("&Delete"), rt::DriverError);
    d.cancel();
    // The right click selected row 2 before its menu opened; cancelling the menu keeps that
    // selection.
    EXPECT_EQ(w.prop(1, PROP::SelectedRow), 2);
    // Double-clicking a row ends the list window and brings back the main window.
    d.click(ControlName::parse("1"), 4, "DoubleClick");
    d.waitWindow("Demo Controls");
    d.press("Cancel");
    ASSERT_TRUE(d.finish());
}

TEST(Driver, ARefusedCloseAsksAndStays) {
    // The first close is refused: answering Cancel keeps the window open. Alt+F4 then asks again,
    // and Yes lets it end.
    std::istringstream script(
        "window \"Demo Controls\"\nclose\nexpect message \"Do you want to save the changes to "
        "this record?\"\nanswer \"Cancel\"\nwindow \"Demo Controls\"\nkey \"Alt+F4\"\n"
        "answer \"Yes\"\n");
    rt::ScenarioResult result = runDemo(script);
    EXPECT_TRUE(result.passed) << result.report;
}

TEST(Driver, TheProgramEndsEvenWhenTheScriptLeavesWindowsOpen) {
    // The script stops with the list still open; the run still ends the program and passes.
    std::istringstream script(
        "window \"Demo Controls\"\npress \"Open List\"\nwindow \"Demo List\"\n");
    rt::ScenarioResult result = runDemo(script);
    EXPECT_TRUE(result.passed) << result.report;
}

TEST(Driver, AWindowWithoutTitleIsKnownByItsStatusText) {
    rt::Driver d;
    d.start([] {
        // With an empty title, the window is found by its status text, which the first Timer event
        // sets at clock 50.
        rt::WindowStructure structure = uitest::window("", {control(1, ControlKind::Button, "Go")});
        structure.statusZones = {100};
        structure.timer = 50;
        rt::Window w(structure);
        w.open();
        while (w.accept()) {
            if (w.event() == EVENT::Timer) w.setProp(0, PROP::StatusText, "Working");
        }
    });
    d.waitWindow("Working");
    EXPECT_EQ(d.backend().clock(), 50);
    d.close();
    ASSERT_TRUE(d.finish());
}

// A region tells where it was clicked: every event of the click sees the same position,
// in dialog units of the client area; a script can click at a position too.
TEST(Driver, ARegionClickCarriesItsPositionToEachOfItsEvents) {
    struct Seen {
        int event, control, x, y;
        // The defaulted comparison lets the whole event sequence be checked with one EXPECT_EQ.
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    auto program = [&] {
        rt::Window w(uitest::window("Grid", {control(1, ControlKind::Region, "",
                                                     [](auto& c) {
                                                         c.at = {5, 27, 84, 72};
                                                     }),
                                             control(2, ControlKind::Button, "Go")}));
        w.open();
        // Only events of control 1 are kept, together with the mouse position each one reports.
        while (w.accept())
            if (w.field() == 1) seen.push_back({w.event(), w.field(), w.mouseX(), w.mouseY()});
    };
    std::istringstream script(
        "window \"Grid\"\nclickat 1 20 40 \"LeftClick\"\nclickat 1 77 87 \"DoubleClick\"\n");
    rt::ScenarioResult result = rt::runScenario(script, program, "grid");
    EXPECT_TRUE(result.passed) << result.report;
    // A single click and a double click both give MouseDown, MouseUp and Accepted, and all three
    // carry the clicked position.
    std::vector<Seen> want = {
        {EVENT::MouseDown, 1, 20, 40}, {EVENT::MouseUp, 1, 20, 40}, {EVENT::Accepted, 1, 20, 40},
        {EVENT::MouseDown, 1, 77, 87}, {EVENT::MouseUp, 1, 77, 87}, {EVENT::Accepted, 1, 77, 87},
    };
    EXPECT_EQ(seen, want);

    // The same program is run again; clickat names the button, which is not a region, so the step
    // fails with "no region".
    std::istringstream clickOnButton("clickat \"Go\" 1 1 \"LeftClick\"\n");
    result = rt::runScenario(clickOnButton, program, "grid");
    EXPECT_FALSE(result.passed);
    EXPECT_NE(result.report.find("no region"), std::string::npos) << result.report;
}

TEST(Scenario, AFailedStepEndsAFormWhoseCloseQuestionDefaultKeepsItOpen) {
    // The form asks before closing; its default ("save") fails and keeps the form open, so
    // only the discarding answer ends the program after a failed step.
    std::vector<int> answers;
    auto program = [&] {
        rt::Window w(uitest::window("Form", {control(1, ControlKind::Entry)}));
        w.open();
        while (w.accept()) {
            if (w.event() != EVENT::CloseWindow) continue;
            int a = rt::message("Save changes?", "Form", ICON::Question,
                                BUTTON::Yes | BUTTON::No | BUTTON::Cancel, BUTTON::Yes);
            answers.push_back(a);
            // Any answer but No consumes the close, so the form stays open. After the failed step
            // the default Yes keeps it open, and the run ends only once No is answered.
            if (a != BUTTON::No) w.consume();
        }
    };
    std::istringstream script("window \"Form\"\npress \"Missing\"\n");
    rt::ScenarioResult result = rt::runScenario(script, program, "form");
    EXPECT_FALSE(result.passed);
    EXPECT_EQ(result.line, 2);
    EXPECT_NE(result.report.find("form failed at line 2"), std::string::npos) << result.report;
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers.front(), BUTTON::Yes);
    EXPECT_EQ(answers.back(), BUTTON::No);  // the form closed, so the program ended
}

// A program that stays busy after a failed step (a long pass over large data) does not hold
// the driver: finish gives it up within its limit instead of waiting for it to come back.
TEST(Driver, FinishGivesUpAProgramThatStaysBusyWithinItsLimit) {
    std::atomic<bool> release{false};
    rt::Driver d;
    d.start([&] {
        // The program stays blocked on this box at first and then spins until release is set, so
        // it never comes back to the driver.
        rt::message("Going on?", "Busy", ICON::Asterisk);
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    const auto start = std::chrono::steady_clock::now();
    // finish returns false once its limit is reached rather than waiting; the 10-second bound
    // checks that it gave up.
    EXPECT_FALSE(d.finish());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // Setting release lets the thread leave its loop, and waitEnded waits for it to end before the
    // next test starts.
    release = true;
    EXPECT_TRUE(rt::Scheduler::instance().waitEnded(60000));
}
