#pragma once
// The print path played in rounds against a print service of the test's own with the policy a
// stock installation has, behind a relay that fails random requests (random_fault_service.h).
// A round: a fresh data folder (mode 2775, group of the round's users, umask 002) of checks,
// drafts, blank checks and invoices; jobs of no run on the queue the round prints to (paused,
// completing its jobs, aborting them, or named in Cyrillic); two or three stations, each a
// process of its own printing one kind as root or as an ordinary user of the group, with a
// plan of faults (some hitting several requests in a row), one of them perhaps killed at a
// random moment; perhaps an event of the service at any request (a restart, a restart with its
// history purged, the queue removed or renamed); then the next opening of the lists by one of
// the round's users. The account is then held against what the service's own job list and
// spool showed (before each event that loses jobs, and at the end):
// - a record counted printed stands in as many jobs holding its pages (their document
//   reached the service, and no one cancelled them) as it was counted, and a record put back
//   in none; a record counted printed in none is named by the next opening;
// - a job that holds a document holds one, sent by the run that made the job;
// - no run sent pages into or cancelled a job it did not make, and the jobs of no run stand
//   as they were;
// - every run that was not killed ended within its limits, without a crash, and a run that
//   made a job said what became of it, naming the printer.

#include <sys/types.h>

#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/checks/print_runs.h"
#include "tests/support/print_service.h"
#include "tests/support/random_fault_service.h"
#include "tests/support/temp_dir.h"

namespace printpath {

using printruns::Kind;

// What happens to the service while the stations run.
enum class ServiceEvent { None, Restart, Purge, QueueRemoved, QueueRenamed };
const char* nameOf(ServiceEvent event);

// What the rounds leave out: faults, events, stations of users other than root, openings by
// users other than root; or all that rounds had before there were users and events
// (`asBefore`: root alone, on the paused queue, the service untouched).
struct LeftOut {
    std::vector<testsupport::Fault> faults;
    std::vector<ServiceEvent> events;
    bool otherUsers = false;
    bool otherOpeners = false;
    bool asBefore = false;
};

class Bench {
  public:
    Bench();
    ~Bench();
    // Empty when the service and the relay run.
    std::string start();
    // Plays the round of `seed` without what `leftOut` names, or with the stations' plans
    // `given` where it has one (then as before there were users and events), the stations'
    // seconds (their answer limit is 20) as long as asked; what broke the account.
    std::vector<std::string> play(
        unsigned seed, const LeftOut& leftOut,
        const std::vector<std::vector<testsupport::PlannedFault>>& given = {},
        int secondMilliseconds = 0);
    // The rounds played and the faults, events and users planned, by kind.
    std::string summary() const;
    // The faults the stations' requests met, of every kind.
    int faultsMet() const;
    int rounds() const { return rounds_; }
    // Why the rounds play as root alone here; empty when they play as several users.
    std::string rootAlone() const;
    double seconds() const { return seconds_; }

  private:
    std::string ensureQueues();
    std::string usePolicy(testsupport::JobPolicy policy);

    testsupport::TestPrintService service_;
    std::optional<testsupport::RandomFaultService> relay_;  // made once the service runs
    std::optional<testsupport::TempDir> homes_;
    testsupport::JobPolicy policy_ = testsupport::JobPolicy::Stock;
    std::vector<std::string> queuesGone_;
    std::optional<mode_t> umask_;
    bool otherUsers_ = true;  // whether this machine lets stations run as the test's users  // this
                              // process's own, while the rounds' is in force
    int rounds_ = 0;
    std::map<std::string, int> planned_;
    std::map<std::string, int> met_;
    double seconds_ = 0;
};

}  // namespace printpath
