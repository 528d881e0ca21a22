// The claims of a run whose print job was in doubt, settled at the next opening by what the
// print service says of the job, asked through a stand-in: a job it took keeps its records
// printed; one it never got puts them back; one it does not know keeps them printed and names
// them, so that nobody takes them as printed unasked; with no answer, all waits for a later
// opening.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frame/print_claims.h"
#include "frame/record_report.h"
#include "runtime/print/print_job_state.h"
#include "runtime/text/fixed_text.h"
#include "tests/frame/program_run.h"
#include "tests/frame/run_in_doubt.h"
#include "tests/frame/things_file.h"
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
    rt::PrintJobState stateOf(const std::string& queue, int jobId) override {
        asked.push_back(queue + "/" + std::to_string(jobId));
        return state_;
    }
    std::vector<std::string> asked;

  private:
    rt::PrintJobState state_;
};

long notesLeft() {
    long notes = 0;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator("print-claims", ec))
        notes += e.path().extension() == ".claims";
    return notes;
}

struct JobCase {
    const char* name;
    rt::PrintJobState state;
    long countAfter;  // 2: still printed; 1: put back
    long notesAfter;
    std::vector<std::string> said;  // in the opening's one message; none when empty
};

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
        things().create();
        things().open();
        std::vector<std::int64_t> pointers;
        for (const char* name : {"Anvil", "Bolt"}) {
            things().clear();
            things().buf().setText("THI:NAME", name);
            things().buf().setInteger("THI:COUNT", 1);
            things().add();
            pointers.push_back(things().pointer());
        }
        things().close();
        testsupport::ProgramRun run;
        run.run([&] {
            things().open();
            // The run: both things claimed onto the job's one page; the service went silent
            // once the job existed.
            PrintClaims claims(things(), thingWords());
            for (const std::int64_t pointer : pointers) {
                ASSERT_EQ(things().getPointer(pointer), 0);
                ASSERT_EQ(claims.claim([] { return PrintClaims::Verdict::Claim; },
                                       [] { things().buf().setInteger("THI:COUNT", 2); }),
                          PrintClaims::Outcome::Claimed);
                claims.placeLast(0);
            }
            EXPECT_THAT(testsupport::settleJobInDoubt(claims),
                        testing::ElementsAre("Anvil", "Bolt"));
            things().close();
        });
        testsupport::ProgramRun next;
        AnsweringJobs jobs(c.state);
        PutBack result;
        next.run([&] {
            things().open();
            result = PutBackAbandonedClaims(things(), {thingWords()}, jobs);
            things().close();
        });
        EXPECT_THAT(jobs.asked, testing::ElementsAre("Office/41"));
        things().open();
        for (const std::int64_t pointer : pointers) {
            ASSERT_EQ(things().getPointer(pointer), 0);
            EXPECT_EQ(things().buf().integer("THI:COUNT"), c.countAfter);
        }
        things().close();
        EXPECT_EQ(notesLeft(), c.notesAfter);
        if (c.said.empty()) {
            EXPECT_TRUE(next.boxes.empty());
        } else {
            ASSERT_EQ(next.boxes.size(), 1u);
            for (const std::string& words : c.said)
                EXPECT_THAT(next.boxes[0].text, HasSubstr(words));
        }
    }
}

}  // namespace
