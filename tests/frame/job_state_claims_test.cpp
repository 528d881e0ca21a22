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
#include "runtime/print/print_job_requests.h"
#include "runtime/print/print_job_state.h"
#include "runtime/text/fixed_text.h"
#include "tests/frame/claim_notes.h"
#include "tests/frame/program_run.h"
#include "tests/frame/run_in_doubt.h"
#include "tests/frame/things_file.h"
#include "tests/support/answering_print_service.h"
#include "tests/support/file_bytes.h"
#include "tests/support/print_service.h"
#include "tests/support/service_jobs.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testsupport::things;

ClaimWords thingNameWords() {
    return {"things", "Thing Printing",
            [] { return std::string(rt::clip(things().buf().text("THI:NAME"))); }};
}

// The print service as the claims ask it: one answer, and the jobs asked about, by queue, id
// and the name the run gave the job (a job under the id bearing another name is not the run's).
class AnsweringJobs : public rt::PrintJobQuestion {
  public:
    explicit AnsweringJobs(rt::PrintJobState state) : state_(state) {}
    rt::PrintJobState stateOf(const rt::RunJob& job) override {
        asked.push_back(job.queue + "/" + std::to_string(job.id) + "/" + job.name);
        return state_;
    }
    std::vector<std::string> asked;

  private:
    rt::PrintJobState state_;
};

constexpr const char* kRunsJob = "Report 1b4e28ba-2fa1-41d2-883f-0016d3cca427";

// Anvil and Bolt, claimed by a run onto the one page of job `jobId` on `queue`, made under
// `jobName`; the print service went silent once the job existed. Answers their pointers.
std::vector<std::int64_t> runInDoubt(const std::string& queue, int jobId,
                                     const std::string& jobName = kRunsJob) {
    const std::vector<std::int64_t> pointers = testsupport::storeThings({"Anvil", "Bolt"});
    testsupport::ProgramRun run;
    run.run([&] {
        things().open();
        PrintClaims claims(things(), thingNameWords());
        for (const std::int64_t pointer : pointers) {
            ASSERT_EQ(things().getPointer(pointer), 0);
            ASSERT_EQ(claims.claim([] { return PrintClaims::Verdict::Claim; },
                                   [] { things().buf().setInteger("THI:COUNT", 2); }),
                      PrintClaims::Outcome::Claimed);
            claims.placeLast(0);
        }
        EXPECT_TRUE(claims.noteJobName(queue, jobName));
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
        claimed = PrintClaims(things(), thingNameWords()).claimedByOtherRuns();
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
        {"no answer",
         rt::PrintJobState::Unknown,
         2,
         1,
         {"did not say what became of their jobs", "may still print", "Anvil, Bolt"}},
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
            result = PutBackAbandonedClaims(things(), {thingNameWords()}, jobs);
            things().close();
        });
        EXPECT_THAT(jobs.asked, testing::ElementsAre(std::string("Office/41/") + kRunsJob));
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

    const std::vector<std::int64_t> pointers = runInDoubt("Broken", job, "claims");
    testsupport::ProgramRun next;
    next.run([&] {
        things().open();
        PutBackAbandonedClaims(things(), {thingNameWords()});
        things().close();
    });
    expectCounts(pointers, 1);
    EXPECT_EQ(testsupport::claimNotesLeft(), 0);
    ASSERT_EQ(next.boxes.size(), 1u);
    EXPECT_THAT(next.boxes[0].text, HasSubstr("put back as they were before it: Anvil, Bolt"));
}

// The opening that settles the runs over the things, asking the print service CUPS_SERVER
// names; the messages it showed.
std::vector<testsupport::ShownBox> openTheList() {
    testsupport::ProgramRun next;
    next.run([&] {
        things().open();
        PutBackAbandonedClaims(things(), {thingNameWords()});
        things().close();
    });
    return next.boxes;
}

class ServiceJobClaims : public testing::Test {
  protected:
    void SetUp() override {
        if (!testsupport::TestPrintService::mayStart())
            GTEST_SKIP() << "starting a print service needs root";
        ASSERT_EQ(service.start(), "");
        ASSERT_TRUE(service.addQueue("Office")) << service.log();
    }
    testsupport::TempDir dir{/*enter=*/true};
    testsupport::TestPrintService service;
};

// The run's job never got its document, and the print service restarted since (a reboot, an
// update): the job is held with no reason left to say it waits for its document. It holds no
// document, so nothing of it is on paper: the opening takes it back and puts the records back.
TEST_F(ServiceJobClaims, AJobThatHoldsNoDocumentAfterARestartHasItsRecordsPutBack) {
    const std::string name = rt::runJobName("Report");
    const int job = testsupport::makeWaitingJob("Office", name);
    ASSERT_GT(job, 0);
    const std::vector<std::int64_t> pointers = runInDoubt("Office", job, name);
    ASSERT_EQ(service.restart(), "");
    ASSERT_FALSE(testsupport::jobsOn("Office").at(job).waitsForDocument);
    const auto boxes = openTheList();
    expectCounts(pointers, 1);
    EXPECT_EQ(testsupport::claimNotesLeft(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0].text, HasSubstr("put back as they were before it: Anvil, Bolt"));
    EXPECT_TRUE(testsupport::jobsOn("Office").at(job).cancelled());
}

// The service lost the run's job (its history purged after a restart) and its numbers started
// again: the job under the run's id now is another run's, with another name. It is not taken
// for the run's: left alone, and the run's records stay as printed and are named.
TEST_F(ServiceJobClaims, AJobUnderTheRunsIdBearingAnotherNameIsLeftAlone) {
    const int other = testsupport::makeWaitingJob("Office", "Report");
    ASSERT_GT(other, 0);
    const std::vector<std::int64_t> pointers =
        runInDoubt("Office", other, rt::runJobName("Report"));
    const auto boxes = openTheList();
    expectCounts(pointers, 2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0].text, HasSubstr("no longer knows the job"));
    EXPECT_TRUE(testsupport::jobsOn("Office").at(other).leftPending());
}

struct WithheldCase {
    const char* name;
    std::vector<const char*> withheld;  // from the answer about the job
    long countAfter;
    long notesAfter;
    std::vector<std::string> said;
};

// Another user's station opens the list: the service's stock policy withholds the job's name
// (and may withhold more) from it. The id the run proved is the job's: the opening settles the
// run by what the service does show, and where that does not decide, it names the records it
// leaves, whose run holds them, and the job to look for.
TEST_F(ServiceJobClaims, AnotherUsersRunIsSettledByWhatTheServiceShowsOrNamed) {
    const std::vector<WithheldCase> cases = {
        {"its name withheld", {"job-name"}, 1, 0, {"put back as they were before it: Anvil, Bolt"}},
        {"its name and uuid withheld",
         {"job-name", "job-uuid"},
         1,
         0,
         {"put back as they were before it: Anvil, Bolt"}},
        {"its documents withheld",
         {"job-name", "number-of-documents", "job-k-octets"},
         2,
         1,
         {"does not show this user", "on printer Office, printed by root: Anvil, Bolt",
          "Look for the job"}},
    };
    for (const WithheldCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir runDir{/*enter=*/true};
        const std::string name = rt::runJobName("Report");
        const int job = testsupport::makeWaitingJob("Office", name);
        ASSERT_GT(job, 0);
        const std::vector<std::int64_t> pointers = runInDoubt("Office", job, name);
        std::vector<testsupport::ShownBox> boxes;
        {
            testsupport::AnsweringPrintService relay(
                {{IPP_OP_GET_JOB_ATTRIBUTES, 1, testsupport::AnswerChange::Kind::Rewrite,
                  [&](ipp_t* answer) {
                      for (const char* withheld : c.withheld)
                          while (ipp_attribute_t* a =
                                     ippFindAttribute(answer, withheld, IPP_TAG_ZERO))
                              ippDeleteAttribute(answer, a);
                      return answer;
                  }}});
            ASSERT_TRUE(relay.start().empty());
            boxes = openTheList();
            EXPECT_TRUE(relay.allMade());
        }
        expectCounts(pointers, c.countAfter);
        EXPECT_EQ(testsupport::claimNotesLeft(), c.notesAfter);
        ASSERT_EQ(boxes.size(), 1u);
        for (const std::string& words : c.said)
            EXPECT_THAT(boxes[0].text, HasSubstr(words));
        if (c.notesAfter > 0) {
            EXPECT_THAT(boxes[0].text, HasSubstr("job " + std::to_string(job)));
        }
    }
}

// A run whose job was made without its document and could not be taken back (the answer that
// named it lost, the list that would find it failed) keeps its note although it put its
// records back: the next opening finds the job by the run's marks and takes it back.
TEST_F(ServiceJobClaims, AJobLeftWithoutItsDocumentIsTakenBackByTheNextOpening) {
    const std::vector<std::int64_t> pointers = testsupport::storeThings({"Anvil"});
    const std::string name = rt::runJobName("Report");
    testsupport::ProgramRun run;
    run.run([&] {
        things().open();
        PrintClaims claims(things(), thingNameWords());
        ASSERT_EQ(things().getPointer(pointers[0]), 0);
        ASSERT_EQ(claims.claim([] { return PrintClaims::Verdict::Claim; },
                               [] { things().buf().setInteger("THI:COUNT", 2); }),
                  PrintClaims::Outcome::Claimed);
        claims.placeLast(0);
        ASSERT_TRUE(claims.noteJobName("Office", name));
        ASSERT_GT(testsupport::makeWaitingJob("Office", name), 0);  // the job made, unseen
        PrintRun failed;
        failed.ending = PrintRun::Ending::Failed;
        failed.jobLeft = true;
        EXPECT_THAT(claims.settle(failed).putBack, testing::ElementsAre("Anvil"));
        things().close();
    });
    expectCounts(pointers, 1);
    EXPECT_EQ(testsupport::claimNotesLeft(), 1);
    EXPECT_TRUE(openTheList().empty());
    EXPECT_EQ(testsupport::claimNotesLeft(), 0);
    for (const auto& [id, job] : testsupport::jobsOn("Office"))
        EXPECT_TRUE(job.cancelled()) << id;
}

}  // namespace
