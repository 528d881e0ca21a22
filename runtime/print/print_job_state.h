#pragma once
// What the print service did with a job a run handed to it, asked by the job's queue and id and
// the name the run gave it: a later opening, of any station and any user of the data folder,
// learns whether the pages of a run that ended are with the service.
//
// What decides is the document the job holds, never its state reasons alone: a job the
// service restarted under keeps its state "held" and loses its reason "job-incoming", yet
// without a document nothing of it can print. A job holds the run's document when the service
// counts one (number-of-documents), or says it took or printed one (job-k-octets,
// time-at-processing: a finished job's files may be removed and its count drop to 0).

#include <string>

#include "runtime/print/print_answer.h"

namespace rt {

enum class PrintJobState {
    Accepted,     // the job holds the run's document (waiting, printing or printed)
    NotAccepted,  // it holds none (taken back now), or it was cancelled or aborted
    NotKnown,     // the service knows no such job, or the job under its id bears another run's
                  // marks: restarted, its history purged, the queue removed; whether the job
                  // printed cannot be told
    Unknown,      // no service answers: ask again later
    NotShown,     // the service answers but does not show this user what decides (whether
                  // the job holds its document), or does not let this user take it back
};

// A run's job as its note names it.
struct RunJob {
    std::string queue;
    // 0: the run was stopped before it learnt the job's id. An id a note names was shown to be
    // the run's job (by its name or uuid) when the run made it: the id and the queue identify
    // the job wherever the service withholds its marks.
    int id = 0;
    std::string name = {};  // the name the run gave the job; empty in notes of older runs
};

// Whether a job the service shows as `job` holds a document: Holds, HoldsNone, or NotShown
// when the service shows neither its count nor its size nor its printing. The one rule for
// what reached the service.
enum class JobDocument { Holds, HoldsNone, NotShown };
JobDocument documentOf(const JobFacts& job);

// Asks about the jobs runs handed over; the print service answers it, a test may stand in.
class PrintJobQuestion {
  public:
    virtual ~PrintJobQuestion() = default;
    // The state of `job`. An unfinished job without a document, whose sender is gone, is taken
    // back first, so that none of it prints later; a job whose marks are not the run's is not
    // the run's job, and is never touched.
    virtual PrintJobState stateOf(const RunJob& job) = 0;
};

// The print service the environment names, asked within its answer limit.
PrintJobQuestion& printServiceJobs();

// The state of `job`, as the print service says.
PrintJobState printJobState(const RunJob& job);

}  // namespace rt
