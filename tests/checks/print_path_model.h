#pragma once
// The print path played in rounds against a print service of the test's own (a paused queue
// "Office") behind a relay that fails random requests (random_fault_service.h). A round: a
// fresh folder of checks, drafts, blank checks and invoices; jobs of no run on the queue (one
// with its document, one still waiting for it); two stations, each a process printing one
// kind with a plan of faults, one of them perhaps killed at a random moment; then the next
// opening of the lists. The account is then held against the service's own job list and
// the documents it keeps:
// - a record counted printed (a check marked, a draft counted down, an invoice marked) stands
//   in as many jobs that may print as it was counted, and a record put back in none;
// - a job that may print holds one document, sent by the run that made the job;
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

namespace printpath {

using printruns::Kind;

class Bench {
  public:
    Bench();
    ~Bench();
    // Empty when the service and the relay run.
    std::string start();
    // Plays the round of `seed`, the faults `leftOut` never planned, or the stations' plans
    // `given` where it has one, the stations' seconds (their answer limit is 20) as long as
    // asked; what broke the account.
    std::vector<std::string> play(
        unsigned seed, const std::vector<testsupport::Fault>& leftOut,
        const std::vector<std::vector<testsupport::PlannedFault>>& given = {},
        int secondMilliseconds = 0);
    // The rounds played and the faults planned, by kind.
    std::string summary() const;
    // The faults the stations' requests met, of every kind.
    int faultsMet() const;

  private:
    testsupport::TestPrintService service_;
    std::optional<testsupport::RandomFaultService> relay_;  // made once the service runs
    int rounds_ = 0;
    std::map<std::string, int> planned_;
    std::map<std::string, int> met_;
    double seconds_ = 0;
};

}  // namespace printpath
