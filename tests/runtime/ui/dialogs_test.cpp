// Message boxes, popup menus, file and printer dialogs, beeps and the cursor, answered
// through the driver.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "drivers/driver.h"
#include "runtime/ui/codes.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/program.h"
#include "runtime/ui/window.h"
#include "tests/runtime/ui/ui_test_support.h"
#include "tests/support/temp_dir.h"

using rt::ControlKind;
using uitest::control;

namespace {

// Runs `ask` from a button of a small window, so that the dialog opens inside an event.
void runAsking(rt::Driver& d, std::function<void()> ask) {
    // The callback is captured by value, so the program thread keeps its own copy after runAsking
    // returns, while the test goes on answering the dialog it opened.
    d.start([ask] {
        rt::Window w(uitest::window("Ask", {control(1, ControlKind::Button, "Ask")}));
        w.open();
        // The loop ends once accept returns false, after d.close or d.finish; the window's only
        // control is the "Ask" button, so each Accepted event runs the callback.
        while (w.accept())
            if (w.event() == EVENT::Accepted) ask();
    });
    // Waiting for the window before pressing makes the press find "Ask" on the active window.
    d.waitWindow("Ask");
    // The press returns with the callback's dialog still open, which is why each test then reads
    // it from pendingDialogs or answers it.
    d.press("Ask");
}

}  // namespace

TEST(Dialogs, MessageBoxAnswersTheButtonPressedAndShowsWhatItWasGiven) {
    int answer = 0;
    rt::Driver d;
    runAsking(d, [&] {
        answer = rt::message("Do you want to save the changes to this record?", "Update Cancelled",
                             ICON::Question, BUTTON::Yes | BUTTON::No | BUTTON::Cancel, BUTTON::No);
    });
    // pendingDialogs shows the box the program is blocked on, with the caption, icon and default
    // it was given.
    auto dialogs = d.backend().pendingDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->caption, "Update Cancelled");
    EXPECT_EQ(dialogs[0]->icon, ICON::Question);
    EXPECT_EQ(dialogs[0]->defaultButton, BUTTON::No);
    d.expectMessage("Do you want to save the changes to this record?");
    // The box offers Yes, No and Cancel, so an answer naming any other button throws instead of
    // being taken.
    EXPECT_THROW(d.answer("OK"), rt::DriverError);  // not one of its buttons
    EXPECT_THROW(d.press("Ask"), rt::DriverError);  // the window waits behind the box
    // The name of the pressed button comes back to the program as its BUTTON code.
    d.answer("Cancel");
    EXPECT_EQ(answer, BUTTON::Cancel);
    d.close();
    ASSERT_TRUE(d.finish());
}

// Yes is asked for as the default but only Retry and Cancel are offered, so the default falls back
// to Retry, the first offered.
TEST(Dialogs, ADefaultButtonThatIsNotOfferedFallsBackToTheFirst) {
    int answer = 0;
    rt::Driver d;
    runAsking(d, [&] {
        answer = rt::message("Retry?", "", ICON::Hand, BUTTON::Retry | BUTTON::Cancel, BUTTON::Yes);
    });
    EXPECT_EQ(d.backend().pendingDialogs().at(0)->defaultButton, BUTTON::Retry);
    d.cancel();
    EXPECT_EQ(answer, BUTTON::Cancel);
    d.close();
    ASSERT_TRUE(d.finish());
}

// In the menu text, "|" separates items, "~" greys an item, "-" is a separator and "&" marks a hot
// key. Numbering skips the separator, so Add=1, Open=2, Delete=3, Copy=4; a cancelled menu answers
// 0.
TEST(Dialogs, PopupMenuAnswersTheItemNumberWithoutSeparators) {
    std::vector<int> answers;
    rt::Driver d;
    runAsking(d, [&] { answers.push_back(rt::popup("&Add|~&Open|&Delete|-|Cop&y")); });
    // Copy is named without its ampersand and is found all the same, giving 4; "&Delete" below is
    // named with it and gives 3.
    d.answer("Copy");
    d.press("Ask");
    d.cancel();
    d.press("Ask");
    EXPECT_THROW(d.answer("Open"), rt::DriverError);  // greyed
    d.answer("&Delete");
    d.close();
    ASSERT_TRUE(d.finish());
    EXPECT_EQ(answers, (std::vector<int>{4, 0, 3}));
}

// Entering the temporary folder puts EXISTS.CSV in the current directory, where the relative names
// given to the dialog are looked up.
TEST(Dialogs, SaveDialogAsksBeforeReplacingAFile) {
    testsupport::TempDir dir(true);
    { std::ofstream("EXISTS.CSV") << "x"; }
    std::optional<std::string> chosen, cancelled;
    rt::Driver d;
    int asked = 0;
    runAsking(d, [&] {
        if (++asked == 1) {
            // The filter text is read as description|pattern pairs, giving two filters; the last
            // argument asks for a save dialog.
            chosen = rt::fileDialog("Export", "Export Files|*.CSV|All Files|*.*", "OUT.CSV", true);
        } else {
            cancelled = rt::fileDialog("Import", "Import Files|*.CSV|All Files|*.*");
        }
    });
    auto dialogs = d.backend().pendingDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    ASSERT_EQ(dialogs[0]->filters.size(), 2u);
    EXPECT_EQ(dialogs[0]->filters[0].description, "Export Files");
    EXPECT_EQ(dialogs[0]->filters[1].pattern, "*.*");
    EXPECT_EQ(dialogs[0]->fileName, "OUT.CSV");
    EXPECT_TRUE(dialogs[0]->save);
    d.answer("EXISTS.CSV");
    d.expectMessage("EXISTS.CSV already exists.\nDo you want to replace it?");
    // Refusing to replace does not end fileDialog: it shows the file dialog again, and only
    // NEW.CSV is returned.
    d.answer("No");  // the file dialog comes again
    d.answer("NEW.CSV");
    EXPECT_EQ(chosen, "NEW.CSV");
    d.press("Ask");
    d.cancel();
    // A cancelled file dialog answers nullopt, not an empty name.
    EXPECT_EQ(cancelled, std::nullopt);
    d.close();
    ASSERT_TRUE(d.finish());
}

TEST(Dialogs, PrinterSetupKeepsTheSettingsUnlessConfirmed) {
    rt::PrinterSettings settings;
    settings.device = "Office";
    std::vector<bool> results;
    rt::Driver d;
    runAsking(d,
              [&] { results.push_back(rt::printerDialog("Print Setup", settings, {"Office"})); });
    auto dialog = d.backend().pendingDialogs().at(0);
    EXPECT_EQ(dialog->printer.device, "Office");
    EXPECT_EQ(dialog->printers, std::vector<std::string>{"Office"});
    // The copies are changed inside the dialog's own printer settings; they reach settings only
    // when the dialog is confirmed.
    dialog->printer.copies = 3;
    d.answer("OK");
    EXPECT_EQ(settings.copies, 3);
    d.press("Ask");
    // A change followed by cancel leaves settings at 3, and printerDialog answers false.
    d.backend().pendingDialogs().at(0)->printer.copies = 9;
    d.cancel();
    EXPECT_EQ(settings.copies, 3);
    d.close();
    ASSERT_TRUE(d.finish());
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

TEST(Dialogs, BeepWaitCursorAndProgramIconReachTheBackend) {
    rt::Driver d;
    runAsking(d, [] {
        rt::setCursor(CURSOR::Wait);
        rt::beep();
        rt::beep();
        rt::setProgramIcon("~PC04.ICO");
    });
    // The backend counts beeps and keeps the last cursor and program icon, so two beeps read as 2.
    EXPECT_EQ(d.backend().beeps(), 2);
    EXPECT_EQ(d.backend().cursor(), CURSOR::Wait);
    EXPECT_EQ(d.backend().programIcon(), "~PC04.ICO");
    d.close();
    ASSERT_TRUE(d.finish());
}

TEST(Dialogs, AMessageBoxLeftOpenWhenTheProgramEndsAnswersItsDefault) {
    std::vector<int> answers;
    rt::Driver d;
    runAsking(d, [&] {
        answers.push_back(
            rt::message("Quit?", "", ICON::Question, BUTTON::Yes | BUTTON::No, BUTTON::No));
    });
    // finish answers the still-open box with its default button before closing the window, so the
    // program records No.
    ASSERT_TRUE(d.finish());  // answers the box with No, then closes the window
    EXPECT_EQ(answers, (std::vector<int>{BUTTON::No}));
}

TEST(Dialogs, AMessageThatComesAfterTimerWorkIsWaitedFor) {
    int timers = 0;
    rt::Driver d;
    d.start([&] {
        rt::WindowStructure structure = uitest::window("Progress", {});
        // With a timer of 10, the fifth Timer event comes at backend clock 5 × 10 = 50, which is
        // checked at the end.
        structure.timer = 10;
        rt::Window w(structure);
        w.open();
        while (w.accept()) {
            if (w.event() == EVENT::Timer && ++timers == 5) {
                // expectMessage waits until this message appears, so the five timer events run
                // first.
                rt::message("Report done");
                // Posting CloseWindow after the box is answered makes accept return false and ends
                // the program.
                w.post(EVENT::CloseWindow);
            }
        }
    });
    d.expectMessage("Report done");
    d.answer("OK");
    ASSERT_TRUE(d.finish());
    EXPECT_EQ(timers, 5);
    EXPECT_EQ(d.backend().clock(), 50);
}
