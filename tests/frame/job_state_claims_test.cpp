// The claims of a run whose print job was in doubt, settled at the next opening by what the
// print service says of the job, asked through a stand-in: a job it took keeps its records
// printed; one it never got puts them back; one it does not know keeps them printed and names
// them, so that nobody takes them as printed unasked; with no answer, all waits for a later
// opening.

#include <cups/cups.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "frame/print_claims.h"
#include "frame/record_report.h"
#include "runtime/print/print_job_state.h"
#include "runtime/text/fixed_text.h"
#include "tests/frame/claim_notes.h"
#include "tests/frame/program_run.h"
#include "tests/frame/run_in_doubt.h"
#include "tests/frame/things_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/print_service.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testsupport::things;

ClaimWords thingWords() {
    return {"things", "Thing Printing",
            [] { return std::string(rt::clip(things().buf().text("THI:NAME"))); }};
}

// The print service as the claims ask it: one answer, and the jobs asked about.
class AnsweringJobs : public rt::PrintJobQuestion {
  public:
    explicit AnsweringJobs(rt::PrintJobState state) : state_(state) {}
    rt::PrintJobState stateOf(const rt::RunJob& job) override {
        asked.push_back(job.queue + "/" + std::to_string(job.id));
        return state_;
    }
    std::vector<std::string> asked;

  private:
    rt::PrintJobState state_;
};

// Anvil and Bolt, claimed by a run onto the one page of job `jobId` on `queue`; the print
// service went silent once the job existed. Answers their pointers.
std::vector<std::int64_t> runInDoubt(const std::string& queue, int jobId) {
    const std::vector<std::int64_t> pointers = testsupport::storeThings({"Anvil", "Bolt"});
    testsupport::ProgramRun run;
    run.run([&] {
        things().open();
        PrintClaims claims(things(), thingWords());
        for (const std::int64_t pointer : pointers) {
            ASSERT_EQ(things().getPointer(pointer), 0);
            ASSERT_EQ(claims.claim([] { return PrintClaims::Verdict::Claim; },
                                   [] { things().buf().setInteger("THI:COUNT", 2); }),
                      PrintClaims::Outcome::Claimed);
            claims.placeLast(0);
        }
        EXPECT_THAT(testsupport::settleJobInDoubt(claims, queue, jobId),
                    testing::ElementsAre("Anvil", "Bolt"));
        things().close();
    });
    return pointers;
}

void expectCounts(const std::vector<std::int64_t>& pointers, long count) {
    things().open();
    for (const std::int64_t pointer : pointers) {
        ASSERT_EQ(things().getPointer(pointer), 0);
        EXPECT_EQ(things().buf().integer("THI:COUNT"), count);
    }
    things().close();
}

struct JobCase {
    const char* name;
    rt::PrintJobState state;
    long countAfter;  // 2: still printed; 1: put back
    long notesAfter;
    std::vector<std::string> said;  // in the opening's one message; none when empty
};

// The records that a run starting now finds claimed by other runs.
std::set<std::int64_t> claimedForTheNextRun() {
    std::set<std::int64_t> claimed;
    testsupport::ProgramRun run;
    run.run([&] {
        things().open();
        claimed = PrintClaims(things(), thingWords()).claimedByOtherRuns();
        things().close();
    });
    return claimed;
}

TEST(JobInDoubtClaims, TheNextOpeningDoesWhatTheServiceSaysOfTheJobAndSaysIt) {
    const std::vector<JobCase> cases = {
        {"taken", rt::PrintJobState::Accepted, 2, 0, {}},
        {"never got its document",
         rt::PrintJobState::NotAccepted,
         1,
         0,
         {"put back as they were before it: Anvil, Bolt"}},
        {"not known to the service",
         rt::PrintJobState::NotKnown,
         2,
         0,
         {"before the print service said whether it printed", "no longer knows the job",
          "stay as printed", "Anvil, Bolt"}},
        {"no answer", rt::PrintJobState::Unknown, 2, 1, {}},
    };
    for (const JobCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir{/*enter=*/true};
        const std::vector<std::int64_t> pointers = runInDoubt("Office", 41);
        testsupport::ProgramRun next;
        AnsweringJobs jobs(c.state);
        PutBack result;
        next.run([&] {
            things().open();
            result = PutBackAbandonedClaims(things(), {thingWords()}, jobs);
            things().close();
        });
        EXPECT_THAT(jobs.asked, testing::ElementsAre("Office/41"));
        expectCounts(pointers, c.countAfter);
        EXPECT_EQ(testsupport::claimNotesLeft(), c.notesAfter);
        // A run left in doubt still holds its records: a run starting now passes them over
        // (a monthly draft counted down would otherwise print a second time).
        const std::set<std::int64_t> held = claimedForTheNextRun();
        if (c.notesAfter > 0)
            EXPECT_EQ(held, std::set<std::int64_t>(pointers.begin(), pointers.end()));
        else
            EXPECT_TRUE(held.empty());
        if (c.said.empty()) {
            EXPECT_TRUE(next.boxes.empty());
        } else {
            ASSERT_EQ(next.boxes.size(), 1u);
            for (const std::string& words : c.said)
                EXPECT_THAT(next.boxes[0].text, HasSubstr(words));
        }
    }
}

// The state a print service of the test's own keeps for job `id` on `queue` (0: none).
int jobStateOn(const std::string& queue, int id) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    int state = 0;
    for (int i = 0; i < count; ++i)
        if (jobs[i].id == id) state = jobs[i].state;
    cupsFreeJobs(count, jobs);
    return state;
}

// A job that the print service aborted (its printer failed) never reached paper: the next
// opening asks the service itself, puts the run's records back and says so.
TEST(JobInDoubtClaims, AJobTheServiceAbortedHasItsRecordsPutBack) {
    if (!testsupport::TestPrintService::mayStart())
        GTEST_SKIP() << "starting a print service needs root";
    testsupport::TempDir dir{/*enter=*/true};
    testsupport::TestPrintService service;
    ASSERT_EQ(service.start(), "");
    ASSERT_TRUE(service.addAbortingQueue("Broken")) << service.log();
    testsupport::writeBytes("page.txt", "A page that never prints.\n");
    const int job = cupsPrintFile("Broken", "page.txt", "claims", 0, nullptr);
    ASSERT_GT(job, 0) << cupsLastErrorString();
    service.waitForJobs();
    ASSERT_EQ(jobStateOn("Broken", job), IPP_JSTATE_ABORTED) << service.log();

    const std::vector<std::int64_t> pointers = runInDoubt("Broken", job);
    testsupport::ProgramRun next;
    next.run([&] {
        things().open();
        PutBackAbandonedClaims(things(), {thingWords()});
        things().close();
    });
    expectCounts(pointers, 1);
    EXPECT_EQ(testsupport::claimNotesLeft(), 0);
    ASSERT_EQ(next.boxes.size(), 1u);
    EXPECT_THAT(next.boxes[0].text, HasSubstr("put back as they were before it: Anvil, Bolt"));
}

}  // namespace
