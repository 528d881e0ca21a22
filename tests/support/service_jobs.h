#pragma once
// The jobs the print service CUPS_SERVER names holds, asked directly (not through the
// program), and a job of another run made there: a job waiting for a document that never
// comes, as a station that is still sending one leaves it.

#include <cups/cups.h>

#include <map>
#include <string>

#include "runtime/print/print_job_requests.h"
#include "runtime/print/print_service_connection.h"

namespace testsupport {

struct JobHeld {
    int state = 0;
    std::string name;
    bool waitsForDocument = false;
    bool mayPrint() const {
        return state != IPP_JSTATE_CANCELED && state != IPP_JSTATE_ABORTED && !waitsForDocument;
    }
    bool leftPending() const { return waitsForDocument && state == IPP_JSTATE_HELD; }
    bool cancelled() const { return state == IPP_JSTATE_CANCELED; }
};

inline http_t* connectToService() {
    cupsSetServer(nullptr);
    return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 10000,
                        nullptr);
}

inline std::map<int, JobHeld> jobsOn(const std::string& queue) {
    std::map<int, JobHeld> jobs;
    http_t* http = connectToService();
    if (!http) return jobs;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 rt::printerUri(queue).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    // The service shows a job's name to its owner only.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    static const char* const wanted[] = {"job-id", "job-state", "job-state-reasons", "job-name"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr,
                  wanted);
    ipp_t* answer = cupsDoRequest(http, request, "/");
    // One group a job, its attributes in any order.
    int id = 0;
    JobHeld job;
    auto close = [&] {
        if (id > 0) jobs[id] = job;
        id = 0;
        job = {};
    };
    for (ipp_attribute_t* a = answer ? ippFirstAttribute(answer) : nullptr; a;
         a = ippNextAttribute(answer)) {
        if (!ippGetName(a)) {
            close();
            continue;
        }
        const std::string name = ippGetName(a);
        if (name == "job-id") id = ippGetInteger(a, 0);
        if (name == "job-state") job.state = ippGetInteger(a, 0);
        if (name == "job-name" && ippGetString(a, 0, nullptr))
            job.name = ippGetString(a, 0, nullptr);
        if (name == "job-state-reasons")
            for (int i = 0; i < ippGetCount(a); ++i)
                if (const char* reason = ippGetString(a, i, nullptr);
                    reason && std::string(reason) == "job-incoming")
                    job.waitsForDocument = true;
    }
    close();
    ippDelete(answer);
    httpClose(http);
    return jobs;
}

// A job of this user titled `title` on `queue`, waiting for its document; its id, 0 when none
// was made.
inline int makeWaitingJob(const std::string& queue, const std::string& title) {
    http_t* http = connectToService();
    if (!http) return 0;
    ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 rt::printerUri(queue).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    // A title made as a run names its job carries the run's uuid too, as the run's job does.
    if (const std::string uuid = rt::runJobUuid(title); !uuid.empty())
        ippAddString(request, IPP_TAG_JOB, IPP_TAG_URI, "job-uuid", nullptr, uuid.c_str());
    ipp_t* answer = cupsDoRequest(http, request, ("/printers/" + queue).c_str());
    int id = 0;
    if (ipp_attribute_t* a = answer ? ippFindAttribute(answer, "job-id", IPP_TAG_INTEGER) : nullptr)
        id = ippGetInteger(a, 0);
    ippDelete(answer);
    httpClose(http);
    return id;
}

}  // namespace testsupport
