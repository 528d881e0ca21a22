#pragma once
// Claims of a print run: the records a run writes before their pages exist (a check marked
// printed, a draft numbered, an invoice marked), each with what its changed fields held
// before. Writing them first keeps two stations from printing the same record; once the run
// has ended, the changes of records whose pages reached paper stay and the others are put
// back. Each claim is kept in the record file with the write it made (one transaction), and
// the run's note beside the record file, locked while the run lives, names the run and where
// its pages went (the document or the print job), so that the claims of a run that was killed
// are found and put back by the next opening of the list or the next run: only the writes the
// run itself made, and none of a record written since by another station.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/data/record_buffer.h"
#include "runtime/data/record_file.h"
#include "runtime/print/print_job_state.h"

struct PrintRun;

// How the records of a kind are named in messages. The kind is noted with the claims, so
// that a later opening names the records of a run it puts back as that run did.
struct ClaimWords {
    std::string things;  // "checks"
    std::string title;   // the message box's title
    // The record in the file's buffer as a message names it (as it is after a put-back);
    // empty: by the label it was noted with.
    std::function<std::string()> label = {};
};

// One field a run changed: its full name and its texts before and after.
struct ClaimedChange {
    std::string field, before, after;
};

// What putting back found, by the records' labels.
struct PutBack {
    std::vector<std::string> putBack;           // back as they were before the run
    std::vector<std::string> changedElsewhere;  // another station's change kept
    std::vector<std::string> failed;            // could not be written
    std::vector<std::string> unreadable;        // could not be read: left for the next opening
    std::vector<std::string> withService;       // in a job the print service may print: left for it
    // Claims whose text could not be read: the records are left as they are.
    std::vector<std::string> claimUnreadable;
    std::vector<std::string> jobNotKnown;  // in a job the service no longer knows: kept as printed
    // Runs whose job the service does not show this user settled, each named with its job,
    // printer and user and the records it holds: left for a station that sees it.
    std::vector<std::string> inUnseenJob;
    // Why the record file refused: its name, the error and its cause.
    std::string why;

    bool empty() const {
        return putBack.empty() && changedElsewhere.empty() && failed.empty() &&
               unreadable.empty() && withService.empty() && claimUnreadable.empty() &&
               jobNotKnown.empty() && inUnseenJob.empty() && why.empty();
    }
};

class PrintClaims {
  public:
    PrintClaims(rt::RecordFile& file, ClaimWords words);
    ~PrintClaims();  // an unsettled run leaves its claims for the next opening
    PrintClaims(const PrintClaims&) = delete;
    PrintClaims& operator=(const PrintClaims&) = delete;

    enum class Verdict { Claim, PrintUnclaimed, PassOver };
    // Stopped: the run is to stop here, the record file being held by another station past
    // one wait or the run's note not kept; the records after it would wait or fail alike.
    enum class Outcome { Claimed, PrintUnclaimed, PassedOver, Failed, Stopped };

    // Claims the record at the buffer's place: read again, judged by `verdict` as it is now,
    // changed by `change`, and written together with its claim in the record file (read again
    // after another station's write in between), so that two stations never print the same
    // record and a put-back later reverts exactly this write. On Failed and Stopped,
    // lastError() says why: the record file's name, error and cause, or the note's trouble.
    Outcome claim(const std::function<Verdict()>& verdict, const std::function<void()>& change);

    // The records that the other runs over the file, still going, have claimed.
    std::set<std::int64_t> claimedByOtherRuns() const;

    // The detail band of the record claimed last printed on `page`.
    void placeLast(int page);

    // Printing into a file: the document holding `planned`'s pages is complete under
    // `temporaryFile` and about to take its name. Notes which claims it holds, so that a run
    // killed after the rename keeps them; false when the note cannot be kept.
    bool notePaper(const PrintRun& planned, const std::string& temporaryFile);
    // Printing through the print service: a job is about to be made on `queue` under
    // `jobName`, no other run's. Notes the name first, so that a later opening knows the job
    // by it and touches no other; false when the note cannot be kept.
    bool noteJobName(const std::string& queue, const std::string& jobName);
    // Printing through the print service: the job holding `planned`'s pages exists on `queue`,
    // shown to be the run's (by its name or uuid), and is about to complete. Notes the proven
    // id and the claims on it, so that a later opening of any user, even one the service
    // withholds the job's marks from, asks the service what the job holds; false when the
    // note cannot be kept.
    bool noteJob(const PrintRun& planned, const std::string& queue, int jobId);

    // After the run: keeps the changes of the records on paper, puts the others back and
    // removes the run's note, unless a job of the run was left on the service without its
    // document (`run.jobLeft`): the note stays for the next opening to take it back. A record that
    // could not be read or written keeps its claim for the next opening, and so does one in a job
    // the print service went silent on (it may print yet: the next opening asks the service). Shows
    // one message when anything was put back or could not be.
    PutBack settle(const PrintRun& run);

    const std::string& lastError() const { return error_; }

  private:
    struct Claim;
    bool openNote();
    bool writeLine(const std::string& line);
    std::string onPaperPointers(const PrintRun& planned) const;

    rt::RecordFile& file_;
    ClaimWords words_;
    std::vector<Claim> claims_;
    std::set<std::int64_t> inJob_;  // the claims on the job handed to the print service
    bool lastClaimed_ = false;
    int fd_ = -1;
    std::string path_, tag_;
    std::string error_;
};

// Finds the claims of runs over `file` that no longer exist, puts them back and says so in
// one message a kind of record, naming the records. `kinds` are the kinds runs over the file
// claim; a note without a known kind is of the first. The file must be open. The state of a
// run's print job is asked of `jobs`.
PutBack PutBackAbandonedClaims(rt::RecordFile& file, const std::vector<ClaimWords>& kinds,
                               rt::PrintJobQuestion& jobs = rt::printServiceJobs());
