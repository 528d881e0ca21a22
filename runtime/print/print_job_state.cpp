#include "runtime/print/print_job_state.h"

#include <cups/cups.h>

#include <cstring>

#include "runtime/print/print_service_connection.h"

namespace rt {
namespace {

bool waitsForItsDocument(ipp_t* answer) {
    ipp_attribute_t* reasons = ippFindAttribute(answer, "job-state-reasons", IPP_TAG_KEYWORD);
    for (int i = 0; reasons && i < ippGetCount(reasons); ++i)
        if (std::strcmp(ippGetString(reasons, i, nullptr), "job-incoming") == 0) return true;
    return false;
}

ipp_t* jobRequest(ipp_op_t operation, const std::string& queue, int jobId) {
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(queue).c_str());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return request;
}

bool answeredOk(ipp_t* answer) {
    return answer && ippGetStatusCode(answer) <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

class ServiceJobs : public PrintJobQuestion {
  public:
    PrintJobState stateOf(const std::string& queue, int jobId) override {
        // A service that does not answer within its limit leaves the question for later.
        PrintServiceConnection service;
        if (!service.http()) return PrintJobState::Unknown;
        ServiceReply reply;
        ipp_t* answer =
            service.ask(jobRequest(IPP_OP_GET_JOB_ATTRIBUTES, queue, jobId), "/", reply);
        PrintJobState state = PrintJobState::Unknown;
        if (answeredOk(answer)) {
            ipp_attribute_t* found = ippFindAttribute(answer, "job-state", IPP_TAG_ENUM);
            const int value = found ? ippGetInteger(found, 0) : 0;
            if (value == IPP_JSTATE_CANCELED || value == IPP_JSTATE_ABORTED) {
                state = PrintJobState::NotAccepted;
            } else if (value == IPP_JSTATE_HELD && waitsForItsDocument(answer)) {
                // Taken back, and kept in the service's history: a later question about it
                // is answered.
                ipp_t* cancelled =
                    service.ask(jobRequest(IPP_OP_CANCEL_JOB, queue, jobId), "/jobs/", reply);
                if (answeredOk(cancelled)) state = PrintJobState::NotAccepted;
                ippDelete(cancelled);
            } else if (value != 0) {
                state = PrintJobState::Accepted;
            }
        } else if (reply == ServiceReply::NotFound ||
                   (answer && ippGetStatusCode(answer) == IPP_STATUS_ERROR_NOT_FOUND)) {
            state = PrintJobState::NotKnown;
        }
        ippDelete(answer);
        return state;
    }
};

}  // namespace

PrintJobQuestion& printServiceJobs() {
    static ServiceJobs jobs;
    return jobs;
}

PrintJobState printJobState(const std::string& queue, int jobId) {
    return printServiceJobs().stateOf(queue, jobId);
}

}  // namespace rt
