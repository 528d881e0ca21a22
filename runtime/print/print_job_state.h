#pragma once
// What the print service did with a job a run handed to it, asked by the job's queue and id and
// the name the run gave it: a later opening learns whether the pages of a run that was killed
// are with the service.

#include <string>

namespace rt {

enum class PrintJobState {
    Accepted,     // the service took the whole document (waiting, printing or printed)
    NotAccepted,  // it never got the whole document, or the job was cancelled or aborted
    NotKnown,     // the service says it knows no such job: restarted, its history purged, the
                  // queue removed; whether the job printed cannot be told
    Unknown,      // no service answers: ask again later
};

// A run's job as its note names it.
struct RunJob {
    std::string queue;
    int id = 0;             // 0: the run was stopped before it learnt the job's id
    std::string name = {};  // the name the run gave the job; empty in notes of older runs
};

// Asks about the jobs runs handed over; the print service answers it, a test may stand in.
class PrintJobQuestion {
  public:
    virtual ~PrintJobQuestion() = default;
    // The state of `job`. A job still waiting for its document, whose sender is gone, is taken
    // back first, so that none of it prints later; a job whose name is not the run's is not
    // the run's job, and is never touched.
    virtual PrintJobState stateOf(const RunJob& job) = 0;
};

// The print service the environment names, asked within its answer limit.
PrintJobQuestion& printServiceJobs();

// The state of `job`, as the print service says.
PrintJobState printJobState(const RunJob& job);

}  // namespace rt
