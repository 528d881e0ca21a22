#include "runtime/print/print_job_state.h"

#include <cups/cups.h>

#include "runtime/print/print_job_requests.h"
#include "runtime/print/print_service_connection.h"

namespace rt {
namespace {

bool ended(int state) {
    return state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED ||
           state == IPP_JSTATE_COMPLETED;
}

// What a job the run made reached, by the document it holds. An unfinished job without one is
// taken back first (its sender is gone), and counts as not taken only once the service
// confirms it; a job cancelled or aborted printed nothing the run counts on.
PrintJobState stateOfOwn(PrintServiceConnection& service, const RunJob& run, const JobFacts& job) {
    if (!job.state) return PrintJobState::NotShown;
    if (*job.state == IPP_JSTATE_CANCELED || *job.state == IPP_JSTATE_ABORTED)
        return PrintJobState::NotAccepted;
    switch (documentOf(job)) {
        case JobDocument::Holds:
            return PrintJobState::Accepted;
        case JobDocument::NotShown:
            return PrintJobState::NotShown;
        case JobDocument::HoldsNone:
            break;
    }
    if (ended(*job.state)) return PrintJobState::NotAccepted;  // finished without a document
    const Happened cancelled = cancelJob(service, run.queue, run.id).happened;
    if (cancelled == Happened::Done) return PrintJobState::NotAccepted;
    return cancelled == Happened::Refused || cancelled == Happened::LoginNeeded
               ? PrintJobState::NotShown
               : PrintJobState::Unknown;
}

class ServiceJobs : public PrintJobQuestion {
  public:
    PrintJobState stateOf(const RunJob& run) override {
        // A service that does not answer within its limit leaves the question for later.
        PrintServiceConnection service;
        if (!service.http()) return PrintJobState::Unknown;
        if (run.id <= 0) {
            // Stopped before it learnt its job's id, the run sent no document: a job of its
            // marks gets none, and is taken back.
            switch (takeBackUnsentJobs(service, run.queue, run.name)) {
                case TakenBack::All:
                    return PrintJobState::NotAccepted;
                case TakenBack::Refused:
                    return PrintJobState::NotShown;
                case TakenBack::NotAnswered:
                    break;
            }
            return PrintJobState::Unknown;
        }
        const JobAnswer asked = askJob(service, run.queue, run.id);
        if (asked.outcome.happened == Happened::NotThere) return PrintJobState::NotKnown;
        if (asked.outcome.happened != Happened::Done) return PrintJobState::Unknown;
        JobFacts job = asked.job;
        job.id = run.id;
        // A job under the run's id bearing another run's marks is another's: the service lost
        // the run's (its history purged, its numbers started again). Where the service shows
        // no mark, the id the run proved and its queue are the job's.
        if (ownerOf(job, run.name) == JobOwner::Another) return PrintJobState::NotKnown;
        return stateOfOwn(service, run, job);
    }
};

}  // namespace

JobDocument documentOf(const JobFacts& job) {
    if (job.documents.value_or(0) > 0 || job.kOctets.value_or(0) > 0 || job.processedAt)
        return JobDocument::Holds;
    return job.documents ? JobDocument::HoldsNone : JobDocument::NotShown;
}

PrintJobQuestion& printServiceJobs() {
    static ServiceJobs jobs;
    return jobs;
}

PrintJobState printJobState(const RunJob& job) {
    return printServiceJobs().stateOf(job);
}

}  // namespace rt
