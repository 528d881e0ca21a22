// Another station adds a check through the check form while this station's draft run reads
// every check in its opening walk over many drafts. Between the walk's steps it holds no read
// of the file: the other station's check is numbered and added at once, and the run goes on
// to print its drafts. A walk that stands still inside a step is a frozen station: the check
// form is told after its wait that the file is locked (error 32), and nothing is added.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "checks/check_claims.h"
#include "frame/codes.h"
#include "frame/globals.h"
#include "records/all_files.h"
#include "records/checks.h"
#include "runtime/data/wait_seconds.h"
#include "runtime/text/fixed_text.h"
#include "tests/checks/check_test_support.h"
#include "tests/checks/station_runs.h"
#include "tests/support/short_wait_seconds.h"
#include "tests/support/station_process.h"
#include "tests/support/temp_dir.h"

namespace {

// Three steps of the walk.
constexpr int kChecks = 1200;
constexpr int kTagged = 3;

// Exit codes of the adding station.
constexpr int kAdded = 0;
constexpr int kToldLocked = 5;

// Another station, a process of its own: once told to go, it adds the check "Theirs" through
// the check form, answering Cancel to any message. Its exit code says how it went.
class AddingStation {
  public:
    AddingStation() {
        int go[2];
        if (pipe2(go, O_CLOEXEC) != 0) return;
        pid_ = testsupport::startStationProcess("adding-beside-walk",
                                                {std::to_string(rt::waitMilliseconds(1))}, {go[0]});
        ::close(go[0]);
        go_ = go[1];
    }
    ~AddingStation() {
        if (go_ >= 0) ::close(go_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    AddingStation(const AddingStation&) = delete;
    AddingStation& operator=(const AddingStation&) = delete;

    // Lets it add, and waits for its end.
    int addAndEnd() {
        (void)!::write(go_, "g", 1);
        int status = 0;
        const bool ended = waitpid(pid_, &status, 0) == pid_;
        pid_ = 0;
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The station's body. Its word: the length of a wait's second; its descriptor: go.
    static int play(const std::vector<std::string>& words) {
        if (words.size() != 1) return 4;
        rt::setWaitSecondLength(std::stoi(words[0]));
        char c = 0;
        if (::read(testsupport::kFirstStationDescriptor, &c, 1) != 1) return 1;
        const testsupport::AddingForm form = checktest::addingCheckForm();
        rt::Driver d;
        d.start([&form] {
            GLO::Request = REQ::Insert;
            form.procedure();
        });
        d.settle();
        bool toldLocked = false;
        for (auto dialogs = d.backend().pendingDialogs(); !dialogs.empty();
             dialogs = d.backend().pendingDialogs()) {
            toldLocked = toldLocked || dialogs.front()->caption == "Auto Increment Error";
            d.answer("Cancel");
            d.settle();
        }
        if (toldLocked) return d.finish() ? kToldLocked : 2;
        d.waitWindow(form.title);
        testsupport::fillIn(d, form, "Theirs");
        d.press("OK");
        if (!d.finish()) return 3;
        return kAdded;
    }

  private:
    int go_ = -1;
    pid_t pid_ = -1;
};
const testsupport::StationName kAddingStation("adding-beside-walk", &AddingStation::play);

class BesideDraftWalkTest : public testing::Test {
  protected:
    void SetUp() override {
        std::vector<checktest::Check> checks;
        for (int i = 1; i <= kChecks; ++i) {
            checktest::Check c("Ann", "Client " + stationruns::numberOf(i),
                               "Payee " + std::to_string(i), "10.00", "", "3");
            c.checkNumber = "700";
            checks.push_back(c);
        }
        const auto pointers = checktest::makeChecks(checks);
        checktest::tagChecks(TAG::MonthlyDrafts, {pointers.begin(), pointers.begin() + kTagged});
        for (const records::RecordFileEntry& entry : records::allRecordFiles())
            if (entry.file != &CHECKS) entry.file->create();
        checktest::recordPrintedPages();
    }
    void TearDown() override {
        SetCheckRunPause(nullptr);
        SetCheckWalkBetweenReads(nullptr);
    }

    testsupport::ShortWaitSeconds seconds{40};
    testsupport::TempDir dir{/*enter=*/true};
};

TEST_F(BesideDraftWalkTest, AStationAddingACheckBetweenTheWalksStepsAddsItAndTheRunPrints) {
    AddingStation other;
    int otherExit = -1, steps = 0;
    SetCheckWalkBetweenReads([&] {
        if (steps++ == 0) otherExit = other.addAndEnd();
    });
    EXPECT_TRUE(stationruns::printTaggedDraftsFrom("2001"));
    EXPECT_EQ(otherExit, kAdded);
    EXPECT_GE(steps, 2);
    EXPECT_EQ(checktest::storedChecks().size(), static_cast<std::size_t>(kChecks + 1));
    EXPECT_EQ(checktest::printedPages().size(), static_cast<std::size_t>(kTagged));
}

TEST_F(BesideDraftWalkTest, AStationAddingACheckWhileTheWalkStandsStillIsToldTheFileIsLocked) {
    AddingStation other;
    int otherExit = -1, records = 0;
    SetCheckRunPause([&] {
        if (records++ == kChecks / 2) otherExit = other.addAndEnd();
    });
    EXPECT_TRUE(stationruns::printTaggedDraftsFrom("2001"));
    EXPECT_EQ(otherExit, kToldLocked);
    EXPECT_EQ(checktest::storedChecks().size(), static_cast<std::size_t>(kChecks));
    EXPECT_EQ(checktest::printedPages().size(), static_cast<std::size_t>(kTagged));
}

}  // namespace
