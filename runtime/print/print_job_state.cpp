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

}  // namespace

PrintJobState printJobState(const std::string& queue, int jobId) {
    // A service that does not answer within its limit leaves the question for a later opening.
    PrintServiceConnection service;
    http_t* http = service.http();
    if (!http) return PrintJobState::Unknown;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(queue).c_str());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ipp_t* answer = cupsDoRequest(http, request, "/");
    PrintJobState state = PrintJobState::Unknown;
    if (answer && ippGetStatusCode(answer) <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        ipp_attribute_t* found = ippFindAttribute(answer, "job-state", IPP_TAG_ENUM);
        const int value = found ? ippGetInteger(found, 0) : 0;
        if (value == IPP_JSTATE_CANCELED || value == IPP_JSTATE_ABORTED) {
            state = PrintJobState::NotAccepted;
        } else if (value == IPP_JSTATE_HELD && waitsForItsDocument(answer)) {
            cupsCancelJob2(http, queue.c_str(), jobId, 1);
            state = PrintJobState::NotAccepted;
        } else if (value != 0) {
            state = PrintJobState::Accepted;
        }
    } else if (!service.silent() && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
        // Gone from the service's history: a job it took and finished long ago (one that never
        // got its document is kept as aborted). Printing it again would print it twice.
        state = PrintJobState::Accepted;
    }
    ippDelete(answer);
    return service.silent() ? PrintJobState::Unknown : state;
}

}  // namespace rt
