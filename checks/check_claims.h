#pragma once
// The claims of the check and draft print runs (frame/print_claims.h): how checks and drafts
// are named in their messages, and the one way both runs claim a record of CHECKS before its
// page is made.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "frame/print_claims.h"

ClaimWords checkClaimWords();
ClaimWords draftClaimWords();

// The check in the CHECKS buffer as a message names it: its number and payee.
std::string checkLabel();
// The draft in the CHECKS buffer as a message names it: its client and number.
std::string draftLabel();

// For tests that hold a run where another station's run may go on meanwhile: `pause` is
// called at each record of a run's opening walk (rememberAsFound) and after each claim.
void SetCheckRunPause(std::function<void()> pause);
// For tests: `between` is called between the steps of a run's opening walk, while it holds no
// read of the record file.
void SetCheckWalkBetweenReads(std::function<void()> between);

// Puts back the claims of check and draft runs that no longer exist (CHECKS open).
void PutBackAbandonedCheckClaims();

// The claims of one check or draft run over CHECKS. Each record is read again, judged as it
// is now, changed, noted and written guarded against another station's write in between (and
// read again after one), so that two stations never print the same record.
class CheckRunClaims {
  public:
    explicit CheckRunClaims(ClaimWords words);

    using Verdict = PrintClaims::Verdict;
    using Outcome = PrintClaims::Outcome;

    // A kind whose claim leaves no mark the other runs can tell (a numbered draft looks like
    // any draft) remembers, as its run begins, the claimed `fields` of every record of CHECKS
    // that `mayClaim` takes, and which records the runs still going hold, all as they stood
    // at one moment (another station's claims wait for the walk). Such a run claims
    // only the records it remembered, and passes over as claimed by another run those held
    // then and those whose claimed fields changed since. The files `readBeside` (those
    // `mayClaim` reads) are read in the same short steps as CHECKS. Between two steps, holding
    // no read, `progress` is told how many records the walk has read of the count the file had
    // as it began; false from it stops the walk. False: the walk was stopped, and the run, which
    // then remembers nothing and would claim nothing, is to end.
    using WalkProgress = std::function<bool(std::size_t read, std::size_t records)>;
    bool rememberAsFound(const std::vector<const rt::Field*>& fields,
                         const std::function<bool()>& mayClaim,
                         const std::vector<rt::RecordFile*>& readBeside = {},
                         const WalkProgress& progress = {});

    // Claims the record at the buffer's place (PrintClaims::claim); on Failed, failure() says
    // why when the note could not be kept (empty when the write failed).
    Outcome claim(const std::function<Verdict()>& verdict, const std::function<void()>& change);
    const std::string& failure() const;

    void placeLast(int page) { claims_.placeLast(page); }
    bool notePaper(const PrintRun& planned, const std::string& temporaryFile) {
        return claims_.notePaper(planned, temporaryFile);
    }
    bool noteJobName(const std::string& queue, const std::string& jobName) {
        return claims_.noteJobName(queue, jobName);
    }
    bool noteJob(const PrintRun& planned, const std::string& queue, int jobId) {
        return claims_.noteJob(planned, queue, jobId);
    }
    PutBack settle(const PrintRun& run) { return claims_.settle(run); }

  private:
    std::vector<std::string> claimedTexts() const;
    bool claimedElsewhere(std::int64_t pointer) const;

    ClaimWords words_;
    PrintClaims claims_;
    // The claimed fields of the records as the run found them, when remembered.
    bool remembering_ = false;
    std::vector<const rt::Field*> fields_;
    std::map<std::int64_t, std::vector<std::string>> found_;
    std::set<std::int64_t> heldElsewhere_;
    bool gateRefused_ = false;  // the last claim waited for a walk that stood still
};
