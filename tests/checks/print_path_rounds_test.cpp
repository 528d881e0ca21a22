// Rounds of two or three stations, as root and as ordinary users of one group sharing a data
// folder, printing checks, drafts, blank checks and invoices at once, each a process of its
// own, on a print service with a stock installation's policy, through a relay that fails
// random requests of random runs every way a print service fails, some for several requests
// in a row, while the service may restart, forget its jobs, or lose the queue
// (print_path_model.h), and stations are killed at random steps. After each round and the
// next opening of the lists by one of its users, the service's own account of its jobs is held
// against the record files: every record counted printed stands in exactly one job that holds
// its pages, made and filled by one run alone, or the opening names it; a record put back
// stands in none; no run touched a job of another; every run ended within its limits, said
// what happened and did not crash.
//
// Without TOVIK_PRINT_ROUNDS the rounds fill a time budget (at least a minimum of them): a
// busy machine plays fewer rounds in the same time, and the test says how many it played.
// TOVIK_PRINT_ROUNDS sets the rounds instead (thousands on request), TOVIK_PRINT_SEED the
// first round's seed, TOVIK_PRINT_FAULTS the faults planned (faultsLeftOut()).
// A failing round prints its seed; such seeds are kept below as regression rounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tests/checks/print_path_model.h"
#include "tests/support/print_service.h"
#include "tests/support/round_budget.h"

namespace {

// Faults and events the print path does not survive yet, each shown by the regression round
// named: they are left out of the random rounds until the fix lands, then taken off the list.
using printpath::ServiceEvent;
using testsupport::Fault;
const std::vector<Fault> kFaultsAwaitingFix = {};
const std::vector<ServiceEvent> kEventsAwaitingFix = {};
// Whether stations of users other than root, and openings of the lists by them (who see no
// job names but their own), wait for a fix.
constexpr bool kOtherUsersAwaitFix = false;
constexpr bool kOtherOpenersAwaitFix = false;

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

// What the rounds leave out: with TOVIK_PRINT_FAULTS=all nothing, otherwise what awaits a fix.
printpath::LeftOut leftOut(const char* faults) {
    const bool everything = faults && std::string(faults) == "all";
    return {faultsLeftOut(faults), everything ? std::vector<ServiceEvent>{} : kEventsAwaitingFix,
            !everything && kOtherUsersAwaitFix, !everything && kOtherOpenersAwaitFix};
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
    std::vector<ServiceEvent> needsEvents = {};
    bool needsOtherUsers = false;
    bool needsOtherOpeners = false;
    bool rootOpens = false;  // found while openings by others were left out
    // The round plays its seed's shape (users, policy, queue, event); rounds kept before
    // there were any play as root alone on the paused queue, the service untouched.
    bool shaped = false;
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
        // Rounds of several users.
        {.seed = 1004,
         .faults = "",
         .needs = {},
         .shows = "root's invoice run in doubt (HTTP 404 once its document went, its cancel "
                  "reset once done): the job is cancelled, and the next opening by an ordinary "
                  "user, shown no job's name but its own, keeps the invoices counted printed "
                  "and says nothing",
         .needsOtherOpeners = true,
         .shaped = true},
        {.seed = 1006,
         .faults = "",
         .needs = {},
         .shows = "an ordinary user's invoice run in doubt (its document unanswered), the "
                  "service restarted: the job waits without a document, and the next opening "
                  "(by root as by another ordinary user) keeps the invoices counted printed and "
                  "says nothing",
         .needsEvents = {ServiceEvent::Restart},
         .needsOtherOpeners = true,
         .shaped = true},
        {.seed = 1032,
         .faults = "",
         .needs = {},
         .shows = "the service's history purged while an invoice run cancels its job: the "
                  "cancel of a job id the service no longer has, which the round took for "
                  "touching a job of another",
         .rootOpens = true,
         .shaped = true},
        {.seed = 1073,
         .faults = "",
         .needs = {},
         .shows = "a document taken with a status of success other than \"OK\": the run "
                  "rightly said nothing, which the round took for a run that named no printer",
         .rootOpens = true,
         .shaped = true},
        {.seed = 2107,
         .faults = "",
         .needs = {},
         .shows = "a draft run in doubt on a queue whose printer fails: the next opening finds "
                  "the job aborted and puts the drafts back, which the round took for records "
                  "in a job that holds them",
         .rootOpens = true,
         .shaped = true},
        {.seed = 8151,
         .faults = "",
         .needs = {},
         .shows = "a document taken with an answer naming another job: the run rightly said "
                  "nothing, which the round took for a run that named no printer",
         .rootOpens = true,
         .shaped = true},
        {.seed = 9227,
         .faults = "",
         .needs = {},
         .shows = "an ordinary user's draft run in doubt (the service restarted as its document "
                  "went): the job waits without a document, and the next opening by the run's "
                  "own user keeps the drafts counted printed and says nothing (when the restart "
                  "meets the document: the stations' order decides)",
         .needsEvents = {ServiceEvent::Restart},
         .shaped = true},
        {.seed = 9233,
         .faults = "",
         .needs = {},
         .shows = "root's check run in doubt (its cancel lost), the service's history purged: "
                  "another run's new job takes the old job's id, and the next opening by an "
                  "ordinary user takes that job for the check run's: the checks stay counted "
                  "printed, in no job, and nothing is said (when the purge comes between the "
                  "two: the stations' order decides)",
         .needsEvents = {ServiceEvent::Purge},
         .needsOtherOpeners = true,
         .shaped = true},
        {.seed = 9243,
         .faults = "",
         .needs = {},
         .shows = "a check run killed once its document was taken, its queue removed: the "
                  "service cancels the job, which the round took for a job that never held "
                  "the checks",
         .shaped = true},
        {.seed = 1028,
         .faults = "",
         .needs = {Fault::WrongJobId},
         .shows = "an invoice run killed once it asked about a job not its own (a Create-Job "
                  "answer naming another), the queue removed as the next opening (root) asks "
                  "for its jobs: the opening keeps the invoice counted printed, in no job, and "
                  "says nothing (when the stations' requests come in the order they came once: "
                  "the removal must meet the opening's question)",
         .needsEvents = {ServiceEvent::QueueRemoved},
         .rootOpens = true,
         .shaped = true},
        {.seed = 301042,
         .faults = "",
         .needs = {Fault::WrongJobId},
         .shows = "an invoice run killed before it learnt its job's id (a Create-Job answer "
                  "naming another), its queue removed: the next opening's question for the "
                  "run's jobs answered \"not found\" left the invoices counted printed, in no "
                  "job, and said nothing",
         .needsEvents = {ServiceEvent::QueueRemoved},
         .shaped = true},
        {.seed = 301041,
         .faults = "",
         .needs = {Fault::WrongJobId},
         .shows = "a check run killed before it learnt its job's id, the service restarted "
                  "with its history purged as the next opening asks for the run's jobs: the "
                  "opening, unanswered, left the checks counted printed for a later one and "
                  "said nothing",
         .needsEvents = {ServiceEvent::Purge},
         .shaped = true},
        {.seed = 301014,
         .faults = "",
         .needs = {Fault::WrongJobId},
         .shows = "an invoice job printing on a failing printer when its queue is removed: the "
                  "removal cancels it and the next opening puts the invoices back, which the "
                  "round took for records in a job that holds them",
         .needsEvents = {ServiceEvent::QueueRemoved},
         .shaped = true},
    };
    return rounds;
}

// The rounds asked for; none: as many as the time budget holds, at least the minimum.
int roundsAsked() {
    const char* rounds = std::getenv("TOVIK_PRINT_ROUNDS");
    return rounds && *rounds ? std::atoi(rounds) : 0;
}
// A round costs about two seconds on a quiet machine, several times as much on a busy one of
// two cores and under the address sanitizer: the budget and the minimum keep each shard well
// within its limit of 300 s everywhere (a round lasts 60 s at the very most: its runs and
// the opening each within their 20 s).
#if defined(__SANITIZE_ADDRESS__)
constexpr auto kBudget = std::chrono::seconds(90);
constexpr int kMinimumRounds = 3;
#else
constexpr auto kBudget = std::chrono::seconds(120);
constexpr int kMinimumRounds = 10;
#endif
constexpr int kMostRounds = 1000;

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
        const bool waits =
            std::any_of(r.needs.begin(), r.needs.end(), awaitingFix) ||
            std::any_of(r.needsEvents.begin(), r.needsEvents.end(),
                        [](ServiceEvent e) {
                            return std::find(kEventsAwaitingFix.begin(), kEventsAwaitingFix.end(),
                                             e) != kEventsAwaitingFix.end();
                        }) ||
            (r.needsOtherUsers && kOtherUsersAwaitFix) ||
            (r.needsOtherOpeners && kOtherOpenersAwaitFix);
        if (!everyFault && waits) {
            std::cout << "seed " << r.seed << " waits for a fix: " << r.shows << "\n";
            continue;
        }
        printpath::LeftOut left;
        left.faults = faultsLeftOut(r.faults);
        left.asBefore = !r.shaped;
        left.otherOpeners = r.rootOpens;
        const std::vector<std::string> faults = bench.play(r.seed, left, r.given, r.second);
        EXPECT_TRUE(faults.empty()) << "seed " << r.seed << " (" << r.shows << "):\n"
                                    << testing::PrintToString(faults);
    }
}

// The random rounds in shards, each a test of its own with a budget of its own (ctest runs
// them side by side); seeds asked for (TOVIK_PRINT_ROUNDS) are played by the first alone.
constexpr int kShards = 4;
constexpr unsigned kShardSeeds = 100000;

class PrintPathShards : public PrintPathRounds, public testing::WithParamInterface<int> {};

TEST_P(PrintPathShards, EveryRoundHoldsItsAccount) {
    const int asked = roundsAsked();
    if (asked > 0 && GetParam() > 0) GTEST_SKIP() << "the rounds asked for are the first shard's";
    const printpath::LeftOut left = leftOut(std::getenv("TOVIK_PRINT_FAULTS"));
    const unsigned first = firstSeed() + static_cast<unsigned>(GetParam()) * kShardSeeds;
    // The rounds asked for, or as many as the budget holds.
    testsupport::RoundBudget budget(asked > 0 ? asked : kMinimumRounds,
                                    asked > 0 ? asked : kMostRounds, kBudget);
    int failed = 0;
    while (failed < 5 && budget.another()) {
        const unsigned seed = first + static_cast<unsigned>(budget.played() - 1);
        const std::vector<std::string> faults = bench.play(seed, left);
        if (faults.empty()) continue;
        ++failed;
        ADD_FAILURE() << "round of seed " << seed << " (TOVIK_PRINT_SEED=" << seed
                      << " TOVIK_PRINT_ROUNDS=1):\n"
                      << testing::PrintToString(faults);
    }
    if (!bench.rootAlone().empty()) std::cout << bench.rootAlone() << "\n";
    const int played = budget.played();
    std::cout << played << " rounds, seeds " << first << " to " << first + played - 1 << ": "
              << bench.summary() << "\n";
    RecordProperty("rounds", played);
    // Rounds whose stations never reached the service would hold every account.
    if (played >= 10) {
        EXPECT_GT(bench.faultsMet(), 0) << bench.summary();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, PrintPathShards, testing::Range(0, kShards));

}  // namespace
