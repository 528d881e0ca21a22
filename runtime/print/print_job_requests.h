#pragma once
// The requests about jobs, built in one place, and a run's own job: a run names its job by a
// name no other run shares (the title and a token of its own), noted before the job is made,
// and touches a job only when the service's answer shows that name.

#include <optional>
#include <string>

#include "runtime/print/print_service_connection.h"

namespace rt {

// A request on `queue` in the user's name; with `jobId` (not 0), about that job.
ipp_t* queueRequest(ipp_op_t operation, const std::string& queue, int jobId = 0);

// A job name for one run: `title` and a token no other run has.
std::string runJobName(const std::string& title);

// Takes back `jobId` on `queue`, kept in the service's history so that a later question about
// it is answered. Done only when the service says it is cancelled.
RequestOutcome cancelJob(PrintServiceConnection& service, const std::string& queue, int jobId);

// What the service holds of `jobId` on `queue`.
struct JobAnswer {
    RequestOutcome outcome;
    JobFacts job;
};
JobAnswer askJob(PrintServiceConnection& service, const std::string& queue, int jobId);

// Whether `job` is the run's own: its name, as the service gives it, is `jobName`.
bool runsOwn(const JobFacts& job, const std::string& jobName);

// The run's jobs named `jobName` on `queue` that never got their document (a Create-Job
// whose answer was lost or not the run's), taken back: true when the service answered and
// confirmed each taken back, or held none.
bool takeBackUnsentJobs(PrintServiceConnection& service, const std::string& queue,
                        const std::string& jobName);

}  // namespace rt
