#include "runtime/print/print_job_state.h"

#include <cups/cups.h>

#include "runtime/print/print_job_requests.h"
#include "runtime/print/print_service_connection.h"

namespace rt {
namespace {

// The state of a job the service showed to be the run's: one still waiting for its document
// is taken back first, and counts as not taken only once the service confirms it.
PrintJobState stateOfOwn(PrintServiceConnection& service, const RunJob& run, const JobFacts& job) {
    if (job.state == IPP_JSTATE_CANCELED || job.state == IPP_JSTATE_ABORTED)
        return PrintJobState::NotAccepted;
    if (!job.state) return PrintJobState::Unknown;
    if (job.state == IPP_JSTATE_HELD) {
        const std::optional<bool> waits = job.waitsForDocument();
        if (!waits) return PrintJobState::Unknown;  // its reasons could not be read
        if (*waits)
            return cancelJob(service, run.queue, job.id).happened == Happened::Done
                       ? PrintJobState::NotAccepted
                       : PrintJobState::Unknown;
    }
    return PrintJobState::Accepted;
}

class ServiceJobs : public PrintJobQuestion {
  public:
    PrintJobState stateOf(const RunJob& run) override {
        // A service that does not answer within its limit leaves the question for later.
        PrintServiceConnection service;
        if (!service.http()) return PrintJobState::Unknown;
        if (run.id <= 0) {
            // Stopped before it learnt its job's id, the run sent no document: a job of its
            // name gets none, and is taken back.
            return takeBackUnsentJobs(service, run.queue, run.name) ? PrintJobState::NotAccepted
                                                                    : PrintJobState::Unknown;
        }
        const JobAnswer asked = askJob(service, run.queue, run.id);
        if (asked.outcome.happened == Happened::NotThere) return PrintJobState::NotKnown;
        if (asked.outcome.happened != Happened::Done) return PrintJobState::Unknown;
        JobFacts job = asked.job;
        job.id = run.id;
        // A job under the run's id bearing another name is another's: the service lost the
        // run's (its history purged, its numbers started again).
        if (!run.name.empty() && job.name && *job.name != run.name) return PrintJobState::NotKnown;
        if (!run.name.empty() && !job.name) return PrintJobState::Unknown;
        return stateOfOwn(service, run, job);
    }
};

}  // namespace

PrintJobQuestion& printServiceJobs() {
    static ServiceJobs jobs;
    return jobs;
}

PrintJobState printJobState(const RunJob& job) {
    return printServiceJobs().stateOf(job);
}

}  // namespace rt
