#include "frame/print_claims.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>

#include "frame/print_claims_note.h"
#include "frame/print_claims_put_back.h"
#include "frame/record_report.h"
#include "runtime/data/errors.h"
#include "runtime/text/hex_text.h"
#include "runtime/text/own_files.h"

using namespace claimnote;

struct PrintClaims::Claim {
    rt::WriteNote noted;  // the claim as the record file keeps it
    std::string label;
    std::vector<ClaimedChange> changes;
    int page = -1;  // the page its band printed on; -1: none
};
PrintClaims::PrintClaims(rt::RecordFile& file, ClaimWords words)
    : file_(file), words_(std::move(words)) {}

PrintClaims::~PrintClaims() {
    if (fd_ >= 0) ::close(fd_);
}

bool PrintClaims::openNote() {
    if (fd_ >= 0) return true;
    const fs::path folder = notesFolder(file_);
    std::error_code made;
    fs::create_directories(folder, made);  // 0777 through the umask
    // The cause is kept as it comes: a folder the user may not make is said as such.
    int cause = 0;
    if (!realFolder(folder))
        cause = made ? made.value() : ENOTDIR;
    else if ((fd_ = createNote(folder, notePrefix(file_), path_)) < 0)
        cause = errno;
    if (fd_ < 0) {
        error_ = noteFailure("in " + folder.string(), cause);
        return false;
    }
    tag_ = fs::path(path_).filename().string();
    if (writeLine(std::string(kKindLine) + " " + rt::toHex(words_.things) + "\n")) return true;
    // No claim may go under a note that does not say its kind: the note goes, nothing claimed.
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
    return false;
}

bool PrintClaims::writeLine(const std::string& line) {
    if (::write(fd_, line.data(), line.size()) != static_cast<ssize_t>(line.size()) ||
        ::fdatasync(fd_) != 0) {
        error_ = noteFailure(path_, errno == 0 ? ENOSPC : errno);
        return false;
    }
    return true;
}

PrintClaims::Outcome PrintClaims::claim(const std::function<Verdict()>& verdict,
                                        const std::function<void()>& change) {
    lastClaimed_ = false;
    error_.clear();
    const std::int64_t pointer = file_.pointer();
    for (long attempt = 0; attempt < kClaimAttempts; ++attempt) {
        const int read = file_.getPointer(pointer);
        if (read == rt::FileError::EntryNotFound) return Outcome::PassedOver;  // deleted
        if (read != 0) {
            error_ = fileFailure(file_, read);
            // Another station holds the file past the wait: every record after this one would
            // wait as long.
            return read == rt::FileError::FileLocked ? Outcome::Stopped : Outcome::Failed;
        }
        switch (verdict()) {
            case Verdict::PassOver:
                return Outcome::PassedOver;
            case Verdict::PrintUnclaimed:
                return Outcome::PrintUnclaimed;
            case Verdict::Claim:
                break;
        }
        const rt::RecordBuffer before = file_.buf();
        change();
        if (!openNote()) return Outcome::Stopped;
        Claim claim;
        claim.label = words_.label ? words_.label() : std::string();
        const rt::RecordBuffer& after = file_.buf();
        const auto& fields = after.decl().fields();
        for (std::size_t f = 0; f < fields.size(); ++f) {
            const int index = static_cast<int>(f);
            if (before.raw(index) == after.raw(index)) continue;
            claim.changes.push_back({fields[f].name, before.text(index), after.text(index)});
        }
        const int error = file_.putNoted(tag_, claimText(claim.label, claim.changes));
        if (error == 0) {
            claim.noted = {tag_, pointer, file_.version(), {}};
            claims_.push_back(std::move(claim));
            lastClaimed_ = true;
            return Outcome::Claimed;
        }
        // Another station's change in between: read the record again.
        if (error == rt::FileError::RecordChanged) continue;
        error_ = fileFailure(file_, error);
        return error == rt::FileError::FileLocked ? Outcome::Stopped : Outcome::Failed;
    }
    error_ = fileFailure(file_, rt::FileError::RecordChanged);
    return Outcome::Failed;
}

std::set<std::int64_t> PrintClaims::claimedByOtherRuns() const {
    // The claims first, then the notes: a run whose claims were read has its note until after
    // they are gone. A run that ended still holds what it claimed while its note stands: the
    // opening could not tell where its pages went (its job in doubt), and its records may
    // stand in that job.
    ClaimsByRun byRun;
    claimsByRun(file_, byRun);
    std::set<std::int64_t> claimed;
    for (const fs::path& note : notesOf(file_)) {
        const std::string tag = note.filename().string();
        if (tag == tag_) continue;
        const int fd = rt::openOwnFile(note.string(), O_RDONLY);
        if (fd < 0) continue;
        const NoteContents contents = readNote(file_, fd);
        ::close(fd);
        if (const auto run = byRun.find(tag); run != byRun.end())
            for (const rt::WriteNote& n : run->second)
                claimed.insert(n.pointer);
        for (const NoteContents::Noted& n : contents.noted)
            claimed.insert(n.pointer);
    }
    return claimed;
}

void PrintClaims::placeLast(int page) {
    if (lastClaimed_ && !claims_.empty()) claims_.back().page = page;
}

std::string PrintClaims::onPaperPointers(const PrintRun& planned) const {
    std::string pointers;
    for (const Claim& claim : claims_)
        if (planned.onPaper(claim.page)) pointers += " " + std::to_string(claim.noted.pointer);
    return pointers;
}

bool PrintClaims::notePaper(const PrintRun& planned, const std::string& temporaryFile) {
    if (fd_ < 0) return true;  // nothing claimed
    // The document keeps its file through the rename: a later opening finds its claims on
    // paper only where the target is that file (a part file removed is not one renamed).
    return writeLine(std::string(kPaperLine) + " " + rt::toHex(temporaryFile) + " " +
                     fileIdentity(temporaryFile) + onPaperPointers(planned) + "\n");
}

bool PrintClaims::noteJobName(const std::string& queue, const std::string& jobName) {
    if (fd_ < 0) return true;
    return writeLine(std::string(kJobNameLine) + " " + rt::toHex(queue) + " " + rt::toHex(jobName) +
                     "\n");
}

bool PrintClaims::noteJob(const PrintRun& planned, const std::string& queue, int jobId) {
    if (fd_ < 0) return true;
    for (const Claim& claim : claims_)
        if (planned.onPaper(claim.page)) inJob_.insert(claim.noted.pointer);
    return writeLine(std::string(kProvenLine) + " " + rt::toHex(queue) + " " +
                     std::to_string(jobId) + onPaperPointers(planned) + "\n");
}

PutBack PrintClaims::settle(const PrintRun& run) {
    PutBack result;
    bool left = false;
    // The claims on paper are noted as such first: one whose claim cannot be let go now stays
    // on paper for the next opening.
    std::string kept;
    for (const Claim& claim : claims_)
        if (run.onPaper(claim.page)) kept += " " + std::to_string(claim.noted.pointer);
    if (fd_ >= 0 && !kept.empty()) writeLine(kKeptLine + kept + "\n");
    const bool jobInDoubt = run.ending == PrintRun::Ending::JobInDoubt;
    std::vector<Settling> items;
    for (const Claim& claim : claims_) {
        if (jobInDoubt && !run.onPaper(claim.page) && inJob_.count(claim.noted.pointer)) {
            // Putting it back could print it twice: the note keeps the job for the next opening.
            result.withService.push_back(claim.label);  // as noted: the buffer holds another
            left = true;
            continue;
        }
        Settling s;
        s.noted = &claim.noted;
        s.pointer = claim.noted.pointer;
        s.label = claim.label;
        s.changes = claim.changes;
        s.onPaper = run.onPaper(claim.page);
        items.push_back(std::move(s));
    }
    left = settleClaims(file_, items, words_, result) || left;
    // A job made for the pages and left on the service without them keeps the note: the next
    // opening takes it back.
    left = left || run.jobLeft;
    claims_.clear();
    inJob_.clear();
    lastClaimed_ = false;
    if (fd_ >= 0) {
        // Claims left in the record file keep the note for the next opening.
        if (!left) ::unlink(path_.c_str());
        ::close(fd_);
        fd_ = -1;
    }
    if (!result.empty()) {
        const std::size_t count = result.putBack.size();
        // Only the record file's refusal to let go of claims on paper: nothing went back.
        PutBack lists = result;
        lists.why.clear();
        const std::string first =
            lists.empty() ? "The " + words_.things +
                                " of this run reached paper; the next opening of the list or the "
                                "next print run lets go of their claims."
            : count == 0 && !result.withService.empty()
                ? "It is not known whether the " + words_.things +
                      " of this run reached paper: the print service did not say what became of "
                      "their job."
            : count == 0 ? "Some " + words_.things + " of this run did not reach paper, because " +
                               run.reason() + "."
                         : std::to_string(count) + " of the " + words_.things +
                               " did not reach paper and " + (count == 1 ? "was" : "were") +
                               " put back as before the run, because " + run.reason() + ".";
        tell(result, words_, first);
    }
    return result;
}
