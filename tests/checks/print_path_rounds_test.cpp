// Rounds of two stations of one user printing checks, drafts, blank checks and invoices to one
// paused queue at once, each a process of its own, through a relay that fails random requests
// of random runs every way a print service fails (print_path_model.h), and kills stations at
// random steps. After each round and the next opening of the lists, the service's own job
// list and documents are held against the record files: every record counted printed stands
// in exactly one job that may print, made and filled by one run alone, and a record put back
// in none; no run touched a job of another; every run ended within its limits, said what
// happened and did not crash.
//
// TOVIK_PRINT_ROUNDS sets the rounds (thousands on request), TOVIK_PRINT_SEED the first
// round's seed, TOVIK_PRINT_FAULTS the faults planned (faultsLeftOut()).
// A failing round prints its seed; such seeds are kept below as regression rounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tests/checks/print_path_model.h"
#include "tests/support/print_service.h"

namespace {

// Faults the print path does not survive yet, each shown by the regression round named: they
// are left out of the random rounds until the fix lands, then taken off this list.
using testsupport::Fault;
const std::vector<Fault> kFaultsAwaitingFix = {};

// The faults the rounds leave out: none for "all", every other one where `names` names some
// ("reset,cut"), those awaiting their fix where it names none.
std::vector<Fault> faultsLeftOut(const char* names) {
    if (!names || !*names) return kFaultsAwaitingFix;
    const std::string asked = std::string(",") + names + ",";
    if (asked == ",all,") return {};
    std::vector<Fault> left;
    for (int f = 1; f <= static_cast<int>(Fault::LateCut); ++f) {
        const auto fault = static_cast<Fault>(f);
        if (asked.find(std::string(",") + testsupport::nameOf(fault) + ",") == std::string::npos)
            left.push_back(fault);
    }
    return left;
}

bool awaitingFix(Fault fault) {
    return std::find(kFaultsAwaitingFix.begin(), kFaultsAwaitingFix.end(), fault) !=
           kFaultsAwaitingFix.end();
}

// Rounds that failed once: the seed, the faults planned (as TOVIK_PRINT_FAULTS names them), the
// faults that broke it, and what it showed; some give the stations' plans themselves. Played
// once none of those faults awaits its fix, or with TOVIK_PRINT_FAULTS=all.
struct Regression {
    unsigned seed;
    const char* faults;
    std::vector<Fault> needs;
    const char* shows;
    std::vector<std::vector<testsupport::PlannedFault>> given = {};  // the stations' own plans
    int second = 0;  // the stations' second in milliseconds, where it is not the rounds' own
};
const std::vector<Regression>& regressionRounds() {
    constexpr int kCreateJob = 0x0005, kSendDocument = 0x0006, kCancelJob = 0x0008,
                  kGetJobs = 0x000A, kGetDefault = 0x4001;
    using Plan = std::vector<testsupport::PlannedFault>;
    static const std::vector<Regression> rounds = {
        {7000,
         "",
         {Fault::Cut, Fault::WrongType},
         "a Create-Job answer cut off, then a job list whose job-state-reasons are integers: "
         "the station crashes",
         {Plan{{-1, kCreateJob, Fault::Cut, 0},
               {-1, kGetJobs, Fault::WrongType, 0, "job-state-reasons"}},
          Plan{}}},
        {7001,
         "",
         {Fault::IppStatus, Fault::LostRequest},
         "the pages refused with an IPP error once the whole document went, then the Cancel-Job "
         "lost: the records are put back while their job waits to print",
         {Plan{{-1, kSendDocument, Fault::IppStatus, 0x0500},
               {-1, kCancelJob, Fault::LostRequest, 0}},
          Plan{}}},
        {7009,
         "",
         {Fault::IppStatus, Fault::Silent},
         "the pages refused with an IPP error once the whole document went, then the Cancel-Job "
         "unanswered: the records are put back while their job waits to print",
         {Plan{{-1, kSendDocument, Fault::IppStatus, 0x0401}, {-1, kCancelJob, Fault::Silent, 990}},
          Plan{}}},
        {7003,
         "",
         {Fault::HttpBefore},
         "HTTP 403 to Create-Job: \"refused the request: OK\"",
         {Plan{{-1, kCreateJob, Fault::HttpBefore, 403}}, Plan{}}},
        {7005,
         "",
         {Fault::Garbage},
         "a garbled answer: \"cut off\"",
         {Plan{{-1, kGetDefault, Fault::Garbage, 0}}, Plan{}}},
        {7006,
         "",
         {Fault::Reset},
         "a reset once the whole document went: \"did not answer\"",
         {Plan{{-1, kSendDocument, Fault::Reset, 0}}, Plan{}}},
        {7007,
         "",
         {Fault::HttpBefore},
         "HTTP 401 to Create-Job (a login the program cannot give): \"refused the request: OK\"",
         {Plan{{-1, kCreateJob, Fault::HttpBefore, 401}}, Plan{}}},
        {7008,
         "",
         {Fault::LateCut},
         "the first station's Create-Job answer cut off late, once the second station's job "
         "waits for its document: the first cancels the second's job",
         {Plan{{-1, kCreateJob, Fault::LateCut, 1000}},
          Plan{{-1, kGetDefault, Fault::Late, 300}, {-1, kSendDocument, Fault::Late, 1500}}},
         100},
        {4013,
         "ipp-status,lost-request,http-after",
         {Fault::HttpAfter},
         "HTTP 403 to Send-Document once the whole document went: \"the print service did not "
         "answer\""},
        {1006,
         "wrong-job-id",
         {Fault::WrongJobId},
         "Create-Job answers naming other jobs: each run's pages go into the other's job as its "
         "second document and are counted printed; their own jobs wait for a document"},
        {3017,
         "cut,reset,http-after,missing",
         {Fault::Cut},
         "a Create-Job answer cut off: the run cancels the other station's job, whose checks "
         "stay counted printed (when that job is the newest waiting one at that moment)"},
        {3012,
         "cut,reset,http-after,missing",
         {Fault::HttpAfter},
         "HTTP 500 to Create-Job once the job was made: \"refused the request: OK\""},
        {6019,
         "http-before,garbage,reset,ipp-status",
         {Fault::Garbage},
         "a garbled answer to Send-Document: \"cut off\""},
        {2012,
         "all",
         {},
         "a station killed once its job was made: the other station's opening takes that job "
         "back, which the round took for touching a job of another"},
        {2040,
         "all",
         {Fault::Garbage},
         "a station killed once its job was made, the other's cancel of that job answered "
         "garbled: the killed run stays in doubt, and the other run printed its drafts again"},
    };
    return rounds;
}

// A round costs some 0.4 s here, four times as much under the address sanitizer (where a
// machine of two cores must still end the test well within its limit).
int roundsAsked() {
    const char* rounds = std::getenv("TOVIK_PRINT_ROUNDS");
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kRounds = 20;
#else
    constexpr int kRounds = 100;
#endif
    return rounds && *rounds ? std::atoi(rounds) : kRounds;
}

unsigned firstSeed() {
    const char* seed = std::getenv("TOVIK_PRINT_SEED");
    return seed && *seed ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : 1000;
}

class PrintPathRounds : public testing::Test {
  protected:
    void SetUp() override {
        if (!testsupport::TestPrintService::mayStart())
            GTEST_SKIP() << "starting a print service needs root";
        const std::string why = bench.start();
        ASSERT_EQ(why, "");
    }
    printpath::Bench bench;
};

TEST_F(PrintPathRounds, RegressionRoundsHoldTheirAccount) {
    for (const Regression& r : regressionRounds()) {
        const char* asked = std::getenv("TOVIK_PRINT_FAULTS");
        const bool everyFault = asked && std::string(asked) == "all";
        if (!everyFault && std::any_of(r.needs.begin(), r.needs.end(), awaitingFix)) {
            std::cout << "seed " << r.seed << " waits for a fix: " << r.shows << "\n";
            continue;
        }
        const std::vector<std::string> faults =
            bench.play(r.seed, faultsLeftOut(r.faults), r.given, r.second);
        EXPECT_TRUE(faults.empty()) << "seed " << r.seed << " (" << r.shows << "):\n"
                                    << testing::PrintToString(faults);
    }
}

TEST_F(PrintPathRounds, EveryRoundHoldsItsAccount) {
    const std::vector<Fault> left = faultsLeftOut(std::getenv("TOVIK_PRINT_FAULTS"));
    const int rounds = roundsAsked();
    const unsigned first = firstSeed();
    int failed = 0;
    for (int i = 0; i < rounds && failed < 5; ++i) {
        const unsigned seed = first + static_cast<unsigned>(i);
        const std::vector<std::string> faults = bench.play(seed, left);
        if (faults.empty()) continue;
        ++failed;
        ADD_FAILURE() << "round of seed " << seed << " (TOVIK_PRINT_SEED=" << seed
                      << " TOVIK_PRINT_ROUNDS=1):\n"
                      << testing::PrintToString(faults);
    }
    std::cout << bench.summary() << "\n";
    // Rounds whose stations never reached the service would hold every account.
    if (rounds >= 10) {
        EXPECT_GT(bench.faultsMet(), 0) << bench.summary();
    }
}

}  // namespace
