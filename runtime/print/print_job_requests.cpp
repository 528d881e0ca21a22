#include "runtime/print/print_job_requests.h"

#include <cctype>
#include <iomanip>
#include <random>
#include <sstream>

namespace rt {
namespace {

constexpr std::size_t kTokenLength = 36;  // 8-4-4-4-12 hex digits
constexpr const char* kUuidScheme = "urn:uuid:";

// Whether `token` is written as a uuid.
bool uuidToken(const std::string& token) {
    if (token.size() != kTokenLength) return false;
    for (std::size_t i = 0; i < token.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? token[i] != '-' : !std::isxdigit(static_cast<unsigned char>(token[i])))
            return false;
    }
    return true;
}

// The attributes a question about jobs asks for: those that tell whose a job is and what
// became of its document.
void askForJobFacts(ipp_t* request) {
    static const char* const wanted[] = {"job-id",
                                         "job-name",
                                         "job-uuid",
                                         "job-state",
                                         "job-state-reasons",
                                         "job-k-octets",
                                         "number-of-documents",
                                         "time-at-processing"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(wanted)), nullptr, wanted);
}

}  // namespace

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
    std::ostringstream hex;
    hex << std::hex << std::setfill('0');
    for (int part = 0; part < 4; ++part)
        hex << std::setw(8) << random();
    std::string token = hex.str();
    token[12] = '4';  // a random uuid, as its version and variant digits say
    token[16] = "89ab"[token[16] % 4];
    for (const std::size_t dash : {8, 13, 18, 23})
        token.insert(dash, 1, '-');
    return title + " " + token;
}

std::string runJobUuid(const std::string& jobName) {
    if (jobName.size() < kTokenLength) return {};
    const std::string token = jobName.substr(jobName.size() - kTokenLength);
    return uuidToken(token) ? kUuidScheme + token : std::string();
}

RequestOutcome cancelJob(PrintServiceConnection& service, const std::string& queue, int jobId) {
    return service.outcomeOf(PrintRequest::CancelJob,
                             service.ask(queueRequest(IPP_OP_CANCEL_JOB, queue, jobId), "/jobs/"));
}

JobAnswer askJob(PrintServiceConnection& service, const std::string& queue, int jobId) {
    ipp_t* request = queueRequest(IPP_OP_GET_JOB_ATTRIBUTES, queue, jobId);
    askForJobFacts(request);
    const RequestEnd end = service.ask(request, "/");
    JobAnswer answer{service.outcomeOf(PrintRequest::JobState, end), {}};
    if (answer.outcome.happened == Happened::Done) answer.job = readJob(end.answer);
    return answer;
}

JobOwner ownerOf(const JobFacts& job, const std::string& jobName) {
    if (jobName.empty()) return JobOwner::NotShown;
    if (job.name) return *job.name == jobName ? JobOwner::Run : JobOwner::Another;
    const std::string uuid = runJobUuid(jobName);
    if (job.uuid && !uuid.empty()) return *job.uuid == uuid ? JobOwner::Run : JobOwner::Another;
    return JobOwner::NotShown;
}

TakenBack takeBackUnsentJobs(PrintServiceConnection& service, const std::string& queue,
                             const std::string& jobName) {
    // Every user's unfinished jobs: the run may be another user's, and its marks tell its jobs.
    ipp_t* request = queueRequest(IPP_OP_GET_JOBS, queue);
    askForJobFacts(request);
    const RequestEnd end = service.ask(request, "/");
    const RequestOutcome listed = service.outcomeOf(PrintRequest::JobList, end);
    // A queue the service says it no longer has (removed) holds no job of the run to take back.
    if (listed.happened == Happened::NotThere && listed.ippAnswer) return TakenBack::All;
    if (listed.happened != Happened::Done) return TakenBack::NotAnswered;
    TakenBack taken = TakenBack::All;
    for (const JobFacts& job : readJobs(end.answer)) {
        if (job.id <= 0 || ownerOf(job, jobName) != JobOwner::Run ||
            job.state == IPP_JSTATE_CANCELED || job.state == IPP_JSTATE_ABORTED ||
            job.state == IPP_JSTATE_COMPLETED)
            continue;
        const Happened cancelled = cancelJob(service, queue, job.id).happened;
        if (cancelled == Happened::Done) continue;
        // A service that refuses says so: another user's job is not this user's to take back.
        const bool refused = cancelled == Happened::Refused || cancelled == Happened::LoginNeeded;
        if (taken == TakenBack::All || !refused)
            taken = refused ? TakenBack::Refused : TakenBack::NotAnswered;
    }
    return taken;
}

}  // namespace rt
