#pragma once
// The requests about jobs, built in one place, and a run's own job: a run marks its job with a
// name and a uuid no other run shares (both made of one token of its own), notes the name
// before the job is made, and touches a job only when what the service shows of those marks
// is the run's.

#include <string>

#include "runtime/print/print_service_connection.h"

namespace rt {

// A request on `queue` in the user's name; with `jobId` (not 0), about that job.
ipp_t* queueRequest(ipp_op_t operation, const std::string& queue, int jobId = 0);

// A job name for one run: `title` and a token no other run has, written as a uuid.
std::string runJobName(const std::string& title);
// The uuid the run gives its job ("urn:uuid:" and the token its name ends in): the service
// keeps it with the job and shows it where it withholds the job's name (its stock policy shows
// names to their owners only). Empty for a name without such a token (notes of older runs).
std::string runJobUuid(const std::string& jobName);

// Takes back `jobId` on `queue`, kept in the service's history so that a later question about
// it is answered. Done only when the service says it is cancelled.
RequestOutcome cancelJob(PrintServiceConnection& service, const std::string& queue, int jobId);

// What the service holds of `jobId` on `queue`.
struct JobAnswer {
    RequestOutcome outcome;
    JobFacts job;
};
JobAnswer askJob(PrintServiceConnection& service, const std::string& queue, int jobId);

// Whose `job` is, by the marks of the run that named it `jobName`, as far as the service shows
// them: the name where shown decides, else the uuid. A service may withhold both (from users
// other than the job's owner, or from everyone but its administrators).
enum class JobOwner { Run, Another, NotShown };
JobOwner ownerOf(const JobFacts& job, const std::string& jobName);

// The run's jobs marked as `jobName` on `queue` that are not finished (a Create-Job whose
// answer was lost or not the run's, a job the run made and will not use), taken back: All when
// the service answered and confirmed each taken back, or held none (the queue removed among).
enum class TakenBack { All, NotAnswered, Refused };
TakenBack takeBackUnsentJobs(PrintServiceConnection& service, const std::string& queue,
                             const std::string& jobName);

}  // namespace rt
