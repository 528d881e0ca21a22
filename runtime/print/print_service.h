#pragma once
// The print service (CUPS), asked directly through its own library: which queue is the
// default, the paper a queue prints on, whether a queue is paused or cannot reach its printer,
// and a job submitted on a named queue with the service's own answer. Each call connects to
// the service the environment names at that moment (CUPS_SERVER, or the client
// configuration), so that a test can choose its own. Every request has a time limit: a
// service that takes the connection and then says nothing is reported as not answering.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/print/report_structure.h"

namespace rt {

// The seconds one request to the print service may take (wait seconds, wait_seconds.h).
inline constexpr int kPrintServiceAnswerSeconds = 20;

// The default queue: the user's own (LPDEST, PRINTER, the options files), read without the
// service, else the service's; empty, with `why` set, when no service answers or none is set.
std::string defaultPrintQueue(std::string& why);

// The service's queues by name, asked within the limit: none, with `why` set, when the
// service does not answer whole.
std::optional<std::vector<std::string>> printQueues(std::string& why);

// The paper `queue` (the default queue when empty) prints on unless a job asks for another;
// none when the service does not say.
std::optional<PaperSize> queuePaper(const std::string& queue);

// What the service said to a job: accepted with its id (and, when the queue is paused or its
// printer cannot be reached, a word on where the pages wait), or refused with the printer's
// name and the service's reason.
struct PrintServiceAnswer {
    bool accepted = false;
    int jobId = 0;
    std::string notice;  // accepted but held: for the user
    std::string error;   // refused: for the user
    // Not accepted as far as the run can tell, yet the service may hold the job: it went
    // silent after the job was created, and may still print it.
    bool inDoubt = false;
    // Not accepted, and a job the run made without its document may be left on the service:
    // it could not be confirmed taken back (the answer that names it, or the list that would
    // find it, was lost). The run's note keeps it for the next opening to take back.
    bool jobLeft = false;
};

// Sends the PDF document read from `fd` (from its start) as one job on `queue`, asking for
// `paper` and for the pages as they are, not fitted to another paper. The job is named by
// `title` and a token of the run's own, which also makes its uuid: `named`, when set, is told
// that name before the job is made (false from it: no job), and a job is used only when the
// service shows it bears those marks. `created`, when set, is told the job's id once the job
// is shown to be the run's and before its document can complete; false from it takes the job
// back. A job the run made and does not use is taken back, never left held.
PrintServiceAnswer submitPdfJob(const std::string& queue, int fd, const std::string& title,
                                PaperSize paper, const std::function<bool(int jobId)>& created = {},
                                const std::function<bool(const std::string& jobName)>& named = {});

}  // namespace rt
