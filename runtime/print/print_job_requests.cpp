#include "runtime/print/print_job_requests.h"

#include <iomanip>
#include <random>
#include <sstream>

namespace rt {

ipp_t* queueRequest(ipp_op_t operation, const std::string& queue, int jobId) {
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(queue).c_str());
    if (jobId != 0) ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return request;
}

std::string runJobName(const std::string& title) {
    std::random_device random;
    std::ostringstream token;
    token << std::hex << std::setfill('0');
    for (int part = 0; part < 3; ++part)
        token << std::setw(8) << random();
    return title + " " + token.str();
}

RequestOutcome cancelJob(PrintServiceConnection& service, const std::string& queue, int jobId) {
    return service.outcomeOf(PrintRequest::CancelJob,
                             service.ask(queueRequest(IPP_OP_CANCEL_JOB, queue, jobId), "/jobs/"));
}

JobAnswer askJob(PrintServiceConnection& service, const std::string& queue, int jobId) {
    ipp_t* request = queueRequest(IPP_OP_GET_JOB_ATTRIBUTES, queue, jobId);
    static const char* const wanted[] = {"job-id", "job-name", "job-state", "job-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(wanted)), nullptr, wanted);
    const RequestEnd end = service.ask(request, "/");
    JobAnswer answer{service.outcomeOf(PrintRequest::JobState, end), {}};
    if (answer.outcome.happened == Happened::Done) answer.job = readJob(end.answer);
    return answer;
}

bool runsOwn(const JobFacts& job, const std::string& jobName) {
    return !jobName.empty() && job.name == jobName;
}

bool takeBackUnsentJobs(PrintServiceConnection& service, const std::string& queue,
                        const std::string& jobName) {
    ipp_t* request = queueRequest(IPP_OP_GET_JOBS, queue);
    ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
    static const char* const wanted[] = {"job-id", "job-name", "job-state"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(wanted)), nullptr, wanted);
    const RequestEnd end = service.ask(request, "/");
    if (service.outcomeOf(PrintRequest::JobList, end).happened != Happened::Done) return false;
    bool all = true;
    for (const JobFacts& job : readJobs(end.answer))
        if (job.id > 0 && runsOwn(job, jobName) && job.state != IPP_JSTATE_CANCELED &&
            job.state != IPP_JSTATE_ABORTED && job.state != IPP_JSTATE_COMPLETED)
            all = cancelJob(service, queue, job.id).happened == Happened::Done && all;
    return all;
}

}  // namespace rt
