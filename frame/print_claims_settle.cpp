// The settling of print runs that ended: where their pages went, by one rule, and their
// claims kept or put back by it at the next opening of a list or the next run, by any station
// and any user of the data folder.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <sstream>

#include "frame/print_claims.h"
#include "frame/print_claims_note.h"
#include "frame/print_claims_put_back.h"
#include "runtime/print/print_job_state.h"
#include "runtime/print/run_files.h"
#include "runtime/print/run_locks.h"
#include "runtime/text/own_files.h"

using namespace claimnote;

namespace {

// What can be told of an ended run's pages now.
enum class Where {
    Told,      // the claims on paper are known
    AskLater,  // the print service does not answer: the next opening asks again
    NotShown,  // the service answers but does not show this user what became of the job
};

// What decides that a record of an ended run reached paper. Its page stands in a document that
// took its name (the file under the target's name is the one the run wrote), or in a print
// job that holds the run's document, as the service shows it (print_job_state.h: the
// document the job holds decides, not its state reasons). A job the service no longer knows
// keeps its records as printed (`notKnown`): it may have printed them. The records the run
// itself found on paper when it ended stay so.
Where claimsOnPaper(const NoteContents& contents, rt::PrintJobQuestion& jobs,
                    std::set<std::int64_t>& onPaper, bool& notKnown) {
    onPaper = contents.kept;
    notKnown = false;
    if (!contents.jobQueue.empty()) {
        const rt::PrintJobState state =
            jobs.stateOf({contents.jobQueue, contents.jobId, contents.jobName});
        if (state == rt::PrintJobState::Unknown) return Where::AskLater;
        if (state == rt::PrintJobState::NotShown) return Where::NotShown;
        notKnown = state == rt::PrintJobState::NotKnown;
        if (state == rt::PrintJobState::Accepted || notKnown)
            onPaper.insert(contents.onPaper.begin(), contents.onPaper.end());
        return Where::Told;
    }
    // A document still under its temporary name never took its name: nothing of it is on
    // paper. Once renamed, the claims on it stay, unless the file under the target's name is
    // not the one the run wrote. The note's names are only looked at, never removed.
    struct stat about {};
    if (contents.paperFile.empty() || ::lstat(contents.paperFile.c_str(), &about) == 0)
        return Where::Told;
    const std::size_t part = contents.paperFile.rfind(".part-");
    if (part != std::string::npos && !contents.paperIdentity.empty() &&
        fileIdentity(contents.paperFile.substr(0, part)) == contents.paperIdentity)
        onPaper.insert(contents.onPaper.begin(), contents.onPaper.end());
    return Where::Told;
}

// Puts back the claims of one run that ended; whether any is left for a later opening.
bool putBackRun(rt::RecordFile& file, const std::vector<rt::WriteNote>& claims,
                const NoteContents& contents, const std::set<std::int64_t>& onPaper,
                const ClaimWords& words, PutBack& result, bool jobNotKnown = false) {
    std::vector<Settling> items;
    for (const rt::WriteNote& noted : claims) {
        Settling s;
        s.noted = &noted;
        s.pointer = noted.pointer;
        std::istringstream text(noted.text);
        s.readable = readClaim(file, text, s.label, s.changes);
        s.onPaper = onPaper.count(noted.pointer) > 0;
        if (jobNotKnown && s.onPaper && !contents.kept.count(noted.pointer))
            result.jobNotKnown.push_back(s.label);
        items.push_back(std::move(s));
    }
    for (const NoteContents::Noted& n : contents.noted)
        if (!onPaper.count(n.pointer)) items.push_back({nullptr, n.pointer, n.label, n.changes});
    return settleClaims(file, items, words, result);
}

// The records a run's claims hold, as messages name them.
std::vector<std::string> labelsOf(rt::RecordFile& file, const std::vector<rt::WriteNote>& claims) {
    std::vector<std::string> labels;
    for (const rt::WriteNote& noted : claims) {
        std::istringstream text(noted.text);
        std::string label;
        std::vector<ClaimedChange> changes;
        labels.push_back(readClaim(file, text, label, changes)
                             ? label
                             : "record " + std::to_string(noted.pointer));
    }
    return labels;
}

// The records a run holds in a job this station cannot see settled, and what to look for:
// whose run, which printer, which job.
std::string heldInUnseenJob(rt::RecordFile& file, const std::vector<rt::WriteNote>& claims,
                            const NoteContents& contents) {
    const std::vector<std::string> labels = labelsOf(file, claims);
    const std::string job =
        contents.jobId > 0 ? "job " + std::to_string(contents.jobId) : "the job it was making";
    return job + " on printer " + contents.jobQueue + ", printed by " +
           (contents.owner.empty() ? std::string("another user") : contents.owner) + ": " +
           joined(labels);
}

}  // namespace

PutBack PutBackAbandonedClaims(rt::RecordFile& file, const std::vector<ClaimWords>& kinds,
                               rt::PrintJobQuestion& jobs) {
    rt::removeFilesOfEndedRuns();
    PutBack all;
    std::vector<PutBack> byKind(kinds.size());
    auto kindOf = [&kinds](const std::string& things) {
        for (std::size_t k = 0; k < kinds.size(); ++k)
            if (kinds[k].things == things) return k;
        return std::size_t{0};
    };
    // The claims first, then the notes: a run's note stands until its claims are gone, so a
    // claim whose note is missing belongs to no run that lives.
    ClaimsByRun byRun;
    const int readError = claimsByRun(file, byRun);
    const bool read = readError == 0;
    // Said even where no note is left: a damaged claims table keeps every run from claiming.
    if (!read) byKind[0].why = fileFailure(file, readError);
    // The runs that ended, their notes held while they are settled; what became of each one's
    // job is asked of the service for all of them first, then each is settled.
    struct EndedRun {
        fs::path note;
        int fd = -1;
        std::vector<rt::WriteNote> claims;
        NoteContents contents;
        std::size_t kind = 0;
        std::set<std::int64_t> onPaper;
        Where where = Where::AskLater;
        bool jobNotKnown = false;
    };
    std::vector<EndedRun> ended;
    for (const fs::path& note : notesOf(file)) {
        EndedRun run;
        run.note = note;
        if (const auto found = byRun.find(note.filename().string()); found != byRun.end()) {
            run.claims = std::move(found->second);
            byRun.erase(found);
        }
        run.fd = rt::openOwnFile(note.string(), O_RDWR);
        if (run.fd < 0) continue;
        if (!rt::lockWhole(run.fd)) {  // its run is still going
            ::close(run.fd);
            continue;
        }
        run.contents = readNote(file, run.fd);
        run.kind = kindOf(run.contents.kind);
        ended.push_back(std::move(run));
    }
    if (read)
        for (EndedRun& run : ended)
            run.where = claimsOnPaper(run.contents, jobs, run.onPaper, run.jobNotKnown);
    for (EndedRun& run : ended) {
        if (!read) {
            // Its claims stay in the record file, and the note with them, for a later opening.
            byKind[run.kind].unreadable.push_back("the " + kinds[run.kind].things +
                                                  " of a run that ended");
        } else if (run.where == Where::AskLater) {
            // Its claims and note stay for a later opening to ask again; the records are
            // named, never held unsaid.
            const std::vector<std::string> labels = labelsOf(file, run.claims);
            auto& held = byKind[run.kind].withService;
            held.insert(held.end(), labels.begin(), labels.end());
        } else if (run.where == Where::NotShown) {
            // Its claims and note stay; the records are named, never held unsaid.
            if (!run.claims.empty())
                byKind[run.kind].inUnseenJob.push_back(
                    heldInUnseenJob(file, run.claims, run.contents));
        } else if (run.where == Where::Told &&
                   !putBackRun(file, run.claims, run.contents, run.onPaper, kinds[run.kind],
                               byKind[run.kind], run.jobNotKnown)) {
            ::unlink(run.note.c_str());
        }
        ::close(run.fd);
    }
    for (const auto& [tag, claims] : byRun)
        putBackRun(file, claims, {}, {}, kinds[0], byKind[0]);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const PutBack& result = byKind[k];
        if (result.empty()) continue;
        // A run whose job the service no longer knows may have printed: it is not said to
        // have ended before its pages.
        const bool onlyNotKnown = result.putBack.empty() && !result.jobNotKnown.empty();
        const bool onlyUnseen =
            result.putBack.empty() && result.jobNotKnown.empty() && !result.inUnseenJob.empty();
        const bool onlyAskLater = result.putBack.empty() && result.jobNotKnown.empty() &&
                                  result.inUnseenJob.empty() && !result.withService.empty();
        const std::string first =
            !read && result.putBack.empty()
                ? "The claims of print runs kept in the record file could not be read: the " +
                      kinds[k].things + " they hold stay as they are for a later opening."
            : onlyUnseen
                ? "Some " + kinds[k].things +
                      " stay claimed by print runs that ended: the print service does not show "
                      "this user what became of their jobs."
            : onlyAskLater
                ? "Some " + kinds[k].things +
                      " stay claimed by print runs that ended: the print service did not say "
                      "what became of their jobs."
            : onlyNotKnown
                ? "A print run ended before the print service said whether it printed its " +
                      kinds[k].things + "."
                : "A print run ended before its pages were printed. These " + kinds[k].things +
                      " it had claimed were put back as they were before it: " +
                      (result.putBack.empty() ? std::string("none") : joined(result.putBack)) + ".";
        tell(result, kinds[k], first);
        append(all, result);
    }
    return all;
}
