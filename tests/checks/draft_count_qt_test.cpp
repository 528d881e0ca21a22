// "Continue" from a starting number so near the check number's end that the tagged drafts must
// be counted first: the count over many tags shows its progress (real widgets, offscreen) under
// the wait cursor and offers Cancel, which leaves the run unstarted and the files as they were;
// left alone, the count is made once and the run is refused or made as before.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <atomic>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "checks/check_procedures.h"
#include "checks/draft_run.h"
#include "drivers/driver.h"
#include "drivers/qt/qt_driver.h"
#include "frame/globals.h"
#include "frame/tag_writes.h"
#include "frame/tagging.h"
#include "records/checks.h"
#include "runtime/ui/window.h"
#include "tests/checks/check_test_support.h"
#include "tests/frame/claim_notes.h"
#include "tests/runtime/qt/qt_test_support.h"
#include "tests/support/print_endings.h"
#include "tests/support/program_hold.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kTaggedToCount =
    2000;  // every check tagged: four steps of 500 tags, three between them
constexpr int kStepsBetween = 3;
constexpr int kDrafts = 3;  // of them, drafts still to run
// Three drafts fit from here (...997, ...998, ...999), the file's 2000 checks would not.
constexpr const char* kStartThatFits = "9999999997";

using rt::ControlName;

std::vector<std::tuple<std::string, std::string, std::string, long>> storedCheckRows() {
    std::vector<std::tuple<std::string, std::string, std::string, long>> rows;
    for (const checktest::StoredCheck& c : checktest::storedChecks())
        rows.emplace_back(c.last, c.draftsLeft, c.number, c.date);
    return rows;
}

// The label of the window on top of all others.
std::string topWindowLabel() {
    rt::Window* top = qttest::topWindow();
    return top ? top->structure().label : std::string();
}

class DraftCountTest : public testing::Test {
  protected:
    void SetUp() override {
        std::vector<checktest::Check> checks;
        for (int i = 1; i <= kTaggedToCount; ++i) {
            char last[16];
            std::snprintf(last, sizeof last, "Client %04d", i);
            checktest::Check c("Ann", last, "Payee " + std::to_string(i), "10.00", "",
                               i <= kDrafts ? "3" : "0");
            c.checkNumber = "700";
            checks.push_back(c);
        }
        const auto pointers = checktest::makeChecks(checks);
        OpenTagFile_();
        {
            TagWriteBatch batch;
            for (std::int64_t p : pointers)
                SetTag_(TAG::MonthlyDrafts, static_cast<long>(p), "");
            batch.finish();
        }
        CloseTagFile_();
        checktest::recordPrintedPages();
        GLO::LastCheckNumber = "500";
    }
    void TearDown() override { draft_run::setCountPause(nullptr); }

    testsupport::TempDir dir{/*enter=*/true};
};

TEST_F(DraftCountTest, TheCountShowsItsProgressAndCancelThereLeavesTheRunUnstarted) {
    const auto before = storedCheckRows();
    rt::qt::ensureApplication();
    testsupport::ProgramHold hold;
    // The count stands between its steps until the test lets it go on.
    draft_run::setCountPause([&hold] { hold.here(); });
    {
        rt::qt::QtDriver driver;
        driver.start(&EnterStartingCheckNumber);
        try {
            driver.waitWindow("");
            driver.type(ControlName::parse("LOC:StartingNumber"), kStartThatFits);
            driver.press(ControlName::parse("\"Continue\""));
            ASSERT_TRUE(hold.waitHeld(1, [] { return false; }));
            // One step read: a quarter of the tags.
            driver.waitWindow("Counting Drafts");
            EXPECT_EQ(driver.text(ControlName::parse("3")), " 25% Completed");
            EXPECT_TRUE(qttest::waitCursorShown());
            driver.press(ControlName::parse("\"Cancel\""));
        } catch (const std::exception& e) {
            FAIL() << e.what() << "\n" << driver.dump();
        }
        // The count takes the Cancel at one of its next steps (a tick of the window's timer
        // may come before it); the progress window then closes.
        for (int step = 0; step < 10 && topWindowLabel() == "ProgressWindow"; ++step) {
            const int arrived = hold.arrivals();
            hold.letGo();
            ASSERT_TRUE(
                hold.waitHeld(arrived + 1, [] { return topWindowLabel() != "ProgressWindow"; }));
        }
        driver.settle();
        EXPECT_LT(hold.arrivals(), kStepsBetween);
        // Back in the starting number's window, with no message and no destination window.
        EXPECT_EQ(topWindowLabel(), "EnterStartingCheckNumber");
        EXPECT_EQ(qttest::shownDialog(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        try {
            driver.press(ControlName::parse("\"Cancel\""));
            EXPECT_TRUE(driver.finish());
        } catch (const std::exception& e) {
            FAIL() << e.what() << "\n" << driver.dump();
        }
    }
    EXPECT_EQ(storedCheckRows(), before);
    EXPECT_TRUE(checktest::printedPages().empty());
    EXPECT_EQ(testsupport::claimNotesLeft(), 0);
    // The number stands as the entry took it, as after the window's own Cancel.
    EXPECT_EQ(GLO::LastCheckNumber.clipped(), "9999999996");
}

TEST_F(DraftCountTest, LeftAloneTheCountIsMadeOnceAndTheRunIsRefusedOrMadeAsBefore) {
    std::atomic<int> steps = 0;
    draft_run::setCountPause([&steps] { ++steps; });
    struct Case {
        const char* start;
        int steps;                // between the count's steps: none where no count is needed
        const char* refusal;      // the message, or nullptr where the run is made
        const char* firstNumber;  // of the drafts, in last-name order
    };
    const Case cases[] = {
        {"1001", 0, nullptr, "1001"},
        {"9999999998", kStepsBetween,
         "The check numbers of the 3 tagged drafts would not fit the check number's 10 "
         "characters. Start lower.",
         nullptr},
        {kStartThatFits, kStepsBetween, nullptr, kStartThatFits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        steps = 0;
        checktest::recordPrintedPages();
        const auto before = storedCheckRows();
        const auto left = checktest::storedChecks();
        rt::Driver d;
        d.start(&EnterStartingCheckNumber);
        d.waitWindow("");
        d.type("LOC:StartingNumber", c.start);
        d.press("Continue");
        testsupport::runTimersUntilAsked(d);
        if (c.refusal) {
            d.expectMessage(c.refusal);
            d.answer("OK");
            // Refused while the number can still be changed: the window stays.
            d.waitWindow("");
            d.press("Cancel");
        } else {
            checktest::printWithoutPreview(d);
            EXPECT_EQ(testsupport::answerToTheEnd(d), std::vector<std::string>{});
        }
        EXPECT_TRUE(d.finish());
        EXPECT_EQ(steps, c.steps);
        const auto after = checktest::storedChecks();
        if (!c.firstNumber) {
            EXPECT_EQ(storedCheckRows(), before);
            EXPECT_TRUE(checktest::printedPages().empty());
            continue;
        }
        EXPECT_EQ(checktest::printedPages().size(), static_cast<std::size_t>(kDrafts));
        for (int i = 0; i < kDrafts; ++i) {
            EXPECT_EQ(after[i].number, draft_run::advancedNumber(c.firstNumber, i));
            EXPECT_EQ(std::stoi(after[i].draftsLeft), std::stoi(left[i].draftsLeft) - 1);
        }
        EXPECT_EQ(after[kDrafts].number, "700");
    }
}

}  // namespace
