#pragma once
// The print service's own account of the rounds' jobs, asked of the service itself (past the
// relay, as root, an administrator who is shown every job's values): the jobs of every queue
// with the texts of the documents the service keeps for them, and jobs of no run.

#include <cups/cups.h>

#include <filesystem>
#include <string>
#include <vector>

namespace printpath {

struct ServiceJob {
    int id = 0;
    std::string queue;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    std::vector<std::string> documents;  // their texts
};

// The jobs of every queue of the service on `socket`; with their documents' texts when
// `spool` is given.
std::vector<ServiceJob> serviceJobs(const std::string& socket,
                                    const std::filesystem::path& spool = {});
// A job of no run on `queue`: as root, titled as the runs title theirs; with its document, or
// still waiting for it. Its id; 0 when it could not be made.
int makeJobOfNoRun(const std::string& socket, const std::string& queue, bool withDocument);
// Every job of the queues cancelled and forgotten.
void purgeJobs(const std::string& socket, const std::vector<std::string>& queues);

}  // namespace printpath
