#pragma once
// What the print service did with a job a run handed to it, asked by the job's queue and id:
// a later opening learns whether the pages of a run that was killed are with the service.

#include <string>

namespace rt {

enum class PrintJobState {
    Accepted,     // the service took the whole document (waiting, printing, printed, or
                  // finished so long ago that the service forgot it)
    NotAccepted,  // it never got the whole document, or the job was cancelled or aborted
    Unknown,      // no service answers: ask again later
};

// The state of job `jobId` on `queue`. A job still waiting for its document, whose sender is
// gone, is taken back first, so that none of it prints later.
PrintJobState printJobState(const std::string& queue, int jobId);

}  // namespace rt
