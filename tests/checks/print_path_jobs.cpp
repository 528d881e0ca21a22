/*
 * Asks the print service on its local socket for its own record of jobs, adds jobs of its own, and
 * clears queues. serviceJobs lists every job, then reads each job's spool files in order, turning
 * PDF files to text with pdftotext and keeping other files as they are. Each function opens its
 * own connection and closes it before returning.
 */
#include "tests/checks/print_path_jobs.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/support/pdf_report.h"

namespace printpath {

namespace fs = std::filesystem;

namespace {

// Unencrypted and blocking, with a 10000 ms timeout; a null result makes each caller do nothing.
http_t* connectTo(const std::string& socket) {
    return httpConnect2(socket.c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 10000,
                        nullptr);
}

}  // namespace

std::vector<ServiceJob> serviceJobs(const std::string& socket, const fs::path& spool) {
    std::vector<ServiceJob> found;
    http_t* http = connectTo(socket);
    cups_job_t* jobs = nullptr;
    // With no connection the count is 0, so no job is read.
    const int count = http ? cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL) : 0;
    for (int i = 0; i < count; ++i) {
        ServiceJob job{jobs[i].id, jobs[i].dest ? jobs[i].dest : "", jobs[i].state, {}};
        // Document numbers start at 1 and stop at the first missing file. For example, job 7's
        // first document is "d00007-001".
        for (int document = 1; !spool.empty(); ++document) {
            char name[32];
            std::snprintf(name, sizeof name, "d%05d-%03d", job.id, document);
            const fs::path file = spool / name;
            if (!fs::exists(file)) break;
            std::ifstream in(file, std::ios::binary);
            std::string head(4, '\0');
            in.read(head.data(), 4);
            // A PDF is told by its first four bytes; any other text keeps those bytes ahead of the
            // rest.
            if (head == "%PDF") {
                job.documents.push_back(
                    testsupport::commandOutput("pdftotext '" + file.string() + "' - 2>/dev/null"));
            } else {
                std::stringstream text;
                text << head << in.rdbuf();
                job.documents.push_back(text.str());
            }
        }
        found.push_back(std::move(job));
    }
    cupsFreeJobs(count, jobs);
    if (http) httpClose(http);
    return found;
}

int makeJobOfNoRun(const std::string& socket, const std::string& queue, bool withDocument) {
    http_t* http = connectTo(socket);
    if (!http) return 0;
    const int job = cupsCreateJob(http, queue.c_str(), "Report", 0, nullptr);
    // A non-positive id means the job was not made and is returned as it is.
    if (job > 0 && withDocument) {
        cupsStartDocument(http, queue.c_str(), job, "Report", CUPS_FORMAT_TEXT, 1);
        const std::string text = "JOB OF NO RUN\n";
        cupsWriteRequestData(http, text.data(), text.size());
        cupsFinishDocument(http, queue.c_str());
    }
    httpClose(http);
    return job;
}

void purgeJobs(const std::string& socket, const std::vector<std::string>& queues) {
    http_t* http = connectTo(socket);
    if (!http) return;
    for (const std::string& queue : queues)
        cupsCancelJob2(http, queue.c_str(), CUPS_JOBID_ALL, 1);
    httpClose(http);
}

}  // namespace printpath
