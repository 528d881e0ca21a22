// A draft run's opening walk over many checks in real widgets (offscreen): past its first step
// it shows its progress under the wait cursor, counted against the file's checks, and Cancel
// there ends the run with nothing claimed, numbered or printed and nothing held, so that the
// next run numbers and prints every tagged draft.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "checks/check_claims.h"
#include "checks/check_procedures.h"
#include "drivers/driver.h"
#include "drivers/qt/qt_driver.h"
#include "frame/globals.h"
#include "frame/tagging.h"
#include "records/checks.h"
#include "tests/checks/check_test_support.h"
#include "tests/frame/claim_notes.h"
#include "tests/runtime/qt/qt_test_support.h"
#include "tests/support/print_endings.h"
#include "tests/support/program_hold.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kChecks = 2000;  // four steps of the walk
constexpr int kTagged = 3;

using rt::ControlName;

// Every check as stored: last name, printed mark, drafts left, number, date.
std::vector<std::tuple<std::string, std::string, std::string, std::string, long>> storedRows() {
    std::vector<std::tuple<std::string, std::string, std::string, std::string, long>> rows;
    for (const checktest::StoredCheck& c : checktest::storedChecks())
        rows.emplace_back(c.last, c.done, c.draftsLeft, c.number, c.date);
    return rows;
}

// The claims written into the checks file that no run has let go of.
std::size_t claimsInTheFile() {
    CHECKS.open();
    int error = 0;
    const std::size_t claims = CHECKS.writeNotes(error).size();
    CHECKS.close();
    return claims;
}

class DraftWalkProgressQt : public testing::Test {
  protected:
    void SetUp() override {
        std::vector<checktest::Check> checks;
        for (int i = 1; i <= kChecks; ++i) {
            char last[16];
            std::snprintf(last, sizeof last, "Client %04d", i);
            checktest::Check c("Ann", last, "Payee " + std::to_string(i), "10.00", "", "3");
            c.checkNumber = "700";
            checks.push_back(c);
        }
        const auto pointers = checktest::makeChecks(checks);
        checktest::tagChecks(TAG::MonthlyDrafts, {pointers.begin(), pointers.begin() + kTagged});
        checktest::recordPrintedPages();
        GLO::LastCheckNumber = "";
    }
    void TearDown() override { SetCheckWalkBetweenReads(nullptr); }

    testsupport::TempDir dir{/*enter=*/true};
};

TEST_F(DraftWalkProgressQt, TheWalkShowsItsProgressAndCancelThereLeavesTheDraftsForTheNextRun) {
    const auto before = storedRows();
    rt::qt::ensureApplication();
    testsupport::ProgramHold hold;
    // The walk stands between its steps until the test lets it go on.
    SetCheckWalkBetweenReads([&hold] { hold.here(); });
    {
        rt::qt::QtDriver driver;
        driver.start(&EnterStartingCheckNumber);
        try {
            driver.waitWindow("");
            driver.type(ControlName::parse("LOC:StartingNumber"), "2001");
            driver.press(ControlName::parse("\"Continue\""));
            driver.waitWindow("Report Destination");
            driver.press(ControlName::parse("\"Print Report\""));
            driver.press(ControlName::parse("\"OK\""));
            ASSERT_TRUE(hold.waitHeld(1, [] { return false; }));
            // One step read: a quarter of the file's checks.
            driver.waitWindow("Reading Drafts");
            EXPECT_EQ(driver.text(ControlName::parse("3")), " 25% Completed");
            EXPECT_TRUE(qttest::waitCursorShown());
            driver.press(ControlName::parse("\"Cancel\""));
        } catch (const std::exception& e) {
            FAIL() << e.what() << "\n" << driver.dump();
        }
        // The walk takes the Cancel at its next step at the latest.
        for (int step = 0; step < 10 && !driver.ended(); ++step) {
            const int arrived = hold.arrivals();
            hold.letGo();
            ASSERT_TRUE(hold.waitHeld(arrived + 1, [&driver] {
                return driver.ended() || qttest::shownDialog() != nullptr;
            }));
            ASSERT_EQ(qttest::shownDialog(), nullptr) << "a message came after the Cancel";
        }
        EXPECT_TRUE(driver.ended());
        EXPECT_LE(hold.arrivals(), 3);
        driver.settle();  // the widgets take what the program sent before it ended
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    SetCheckWalkBetweenReads(nullptr);
    EXPECT_EQ(storedRows(), before);
    EXPECT_EQ(claimsInTheFile(), 0u);
    EXPECT_EQ(testsupport::claimNotesLeft(), 0);
    EXPECT_TRUE(checktest::printedPages().empty());

    // The next run (as another station's would) numbers and prints every tagged draft: the
    // cancelled walk holds no gate its claims would wait for.
    rt::Driver d;
    d.start(&EnterStartingCheckNumber);
    d.waitWindow("");
    d.type("LOC:StartingNumber", "2001");
    d.press("Continue");
    checktest::printWithoutPreview(d);
    EXPECT_EQ(testsupport::answerToTheEnd(d), std::vector<std::string>{});
    EXPECT_TRUE(d.finish());
    const auto after = checktest::storedChecks();
    for (int i = 0; i < kTagged; ++i)
        EXPECT_EQ(after[i].number, std::to_string(2001 + i));
    EXPECT_EQ(after[kTagged].number, "700");
    EXPECT_EQ(checktest::printedPages().size(), static_cast<std::size_t>(kTagged));
}

}  // namespace
