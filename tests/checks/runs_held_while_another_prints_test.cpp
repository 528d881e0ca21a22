// A draft run held in the walk with which it notes the drafts it found, and a check run held
// after one of its claims, while another station's run prints every record: no record is
// printed by both stations, and each is counted down once.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <functional>
#include <iostream>
#include <regex>
#include <set>
#include <string>

#include "checks/check_claims.h"
#include "checks/check_procedures.h"
#include "runtime/text/fixed_text.h"
#include "tests/checks/check_test_support.h"
#include "tests/checks/station_runs.h"
#include "tests/support/short_wait_seconds.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace stationruns;

// The names matching `pattern` on the pages this process printed, one per page.
std::multiset<std::string> namesPrinted(const std::string& pattern) {
    const std::regex name(pattern);
    std::multiset<std::string> names;
    for (const rt::Page& page : checktest::printedPages()) {
        std::set<std::string> onPage;
        for (const std::string& text : checktest::textsOf(page))
            if (std::regex_match(std::string(rt::clip(text)), name)) onPage.emplace(rt::clip(text));
        names.insert(onPage.begin(), onPage.end());
    }
    return names;
}

// Holds this station's run at its `at`-th pause (0 first) while `other` runs.
class HeldRun {
  public:
    HeldRun(int at, std::function<void()> other) {
        SetCheckRunPause([this, at, other = std::move(other)] {
            if (pauses_++ == at) other();
        });
    }
    ~HeldRun() { SetCheckRunPause(nullptr); }
    HeldRun(const HeldRun&) = delete;
    HeldRun& operator=(const HeldRun&) = delete;

  private:
    int pauses_ = 0;
};

class RunsHeldWhileAnotherPrintsTest : public testing::Test {
  protected:
    // The other station's claims wait this process's read for five of these.
    testsupport::ShortWaitSeconds seconds{40};
};

TEST_F(RunsHeldWhileAnotherPrintsTest, ADraftRunHeldInItsOpeningWalkPrintsNoDraftTheOtherPrinted) {
    constexpr int kDrafts = 6;
    for (const int heldAt : {0, 1, kDrafts / 2, kDrafts - 1}) {
        SCOPED_TRACE("held at draft " + std::to_string(heldAt + 1));
        testsupport::TempDir dir{/*enter=*/true};
        makeFolderWithTaggedDrafts(kDrafts);
        DraftStation other(dir / "other.txt");
        ASSERT_TRUE(other.started());
        int otherExit = -2;
        checktest::recordPrintedPages();
        {
            HeldRun held(heldAt, [&] {
                other.go();
                other.waitReady();
                other.release();
                otherExit = other.exitCode();
            });
            EXPECT_TRUE(printTaggedDraftsFrom("2001"));
        }
        EXPECT_EQ(otherExit, 0);
        std::multiset<std::string> printed = payeesPrinted(dir / "other.txt");
        const std::multiset<std::string> here = namesPrinted("Payee [0-9]+");
        std::cout << "held at draft " << heldAt + 1 << ": the other station printed "
                  << printed.size() << ", this one " << here.size() << std::endl;
        printed.insert(here.begin(), here.end());
        for (int i = 1; i <= kDrafts; ++i)
            EXPECT_EQ(printed.count("Payee " + std::to_string(i)), 1u) << i;
        for (const checktest::StoredCheck& d : checktest::storedChecks())
            EXPECT_EQ(d.draftsLeft, "2") << d.last;
    }
}

TEST_F(RunsHeldWhileAnotherPrintsTest, ACheckRunHeldAfterAClaimPrintsNoCheckTheOtherPrinted) {
    constexpr int kChecks = 7;
    for (const int heldAt : {0, kChecks / 2, kChecks - 1}) {
        SCOPED_TRACE("held at check " + std::to_string(heldAt + 1));
        testsupport::TempDir dir{/*enter=*/true};
        makeFolderWithChecks(kChecks);
        writeStationScript(dir / "other.scenario", "other.pdf");
        int otherStatus = -1;
        checktest::recordPrintedPages();
        {
            HeldRun held(heldAt, [&] {
                const pid_t station = startStation(dir.path(), dir / "other.scenario");
                waitpid(station, &otherStatus, 0);
            });
            rt::Driver d;
            d.start(&PrintCheckStyle2ThreeUp);
            checktest::printWithoutPreview(d);
            EXPECT_TRUE(d.finish());
        }
        // The other station ran to its end: it printed, or it stopped at the file this run
        // reads (its session then fails at the message it did not expect).
        ASSERT_TRUE(WIFEXITED(otherStatus));
        std::multiset<std::string> printed = checkNumbersIn(dir / "other.pdf");
        const std::multiset<std::string> here = namesPrinted("N[0-9]{4}");
        std::cout << "held at check " << heldAt + 1 << ": the other station printed "
                  << printed.size() << ", this one " << here.size() << std::endl;
        printed.insert(here.begin(), here.end());
        for (int i = 1; i <= kChecks; ++i)
            EXPECT_EQ(printed.count(numberOf(i)), 1u) << numberOf(i);
        for (const checktest::StoredCheck& c : checktest::storedChecks())
            EXPECT_EQ(c.done, "Y");
    }
}

}  // namespace
