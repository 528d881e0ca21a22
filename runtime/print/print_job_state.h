#pragma once
// What the print service did with a job a run handed to it, asked by the job's queue and id:
// a later opening learns whether the pages of a run that was killed are with the service.

#include <string>

namespace rt {

enum class PrintJobState {
    Accepted,     // the service took the whole document (waiting, printing or printed)
    NotAccepted,  // it never got the whole document, or the job was cancelled or aborted
    NotKnown,     // the service says it knows no such job: restarted, its history purged, the
                  // queue removed; whether the job printed cannot be told
    Unknown,      // no service answers: ask again later
};

// Asks about the jobs runs handed over; the print service answers it, a test may stand in.
class PrintJobQuestion {
  public:
    virtual ~PrintJobQuestion() = default;
    // The state of job `jobId` on `queue`. A job still waiting for its document, whose sender
    // is gone, is taken back first, so that none of it prints later.
    virtual PrintJobState stateOf(const std::string& queue, int jobId) = 0;
};

// The print service the environment names, asked within its answer limit.
PrintJobQuestion& printServiceJobs();

// The state of job `jobId` on `queue`, as the print service says.
PrintJobState printJobState(const std::string& queue, int jobId);

}  // namespace rt
