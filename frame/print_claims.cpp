#include "frame/print_claims.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "frame/codes.h"
#include "frame/record_report.h"
#include "runtime/data/errors.h"
#include "runtime/print/print_job_state.h"
#include "runtime/print/run_files.h"
#include "runtime/print/run_locks.h"
#include "runtime/text/hex_text.h"
#include "runtime/text/own_files.h"
#include "runtime/ui/dialogs.h"

namespace fs = std::filesystem;

struct PrintClaims::Claim {
    rt::WriteNote noted;  // the claim as the record file keeps it
    std::string label;
    std::vector<ClaimedChange> changes;
    int page = -1;  // the page its band printed on; -1: none
};

namespace {

constexpr long kClaimAttempts = 3;
constexpr long kPutBackAttempts = 3;
constexpr const char* kNoteSuffix = ".claims";
// The note's first line: the kind of records its run claims.
constexpr const char* kKindLine = "kind";
// The document about to take its name: its temporary name, its file, the claims on it.
constexpr const char* kPaperLine = "paper";
// The print job about to complete: its queue, its id, the claims on it.
constexpr const char* kJobLine = "job";
// The claims a run that ended found on paper, written before their claims are let go.
constexpr const char* kKeptLine = "kept";
// Older notes kept the claims themselves, one a line, and "dropped" lines.
constexpr const char* kDroppedLine = "dropped";

// The folder of the notes of the runs over one record file, beside it.
fs::path notesFolder(rt::RecordFile& file) {
    return fs::absolute(fs::path(file.name())).parent_path() / "print-claims";
}

// The notes' folder itself, never a link to one elsewhere.
bool realFolder(const fs::path& folder) {
    struct stat about {};
    return ::lstat(folder.c_str(), &about) == 0 && S_ISDIR(about.st_mode);
}

std::string notePrefix(rt::RecordFile& file) {
    return fs::path(file.name()).filename().string() + "-";
}

bool knownField(rt::RecordFile& file, const std::string& name) {
    for (const rt::FieldDecl& f : file.decl().fields())
        if (f.name == name) return true;
    return false;
}

// The file's device and inode, which a rename keeps; empty when there is no such file.
constexpr const char* kFileWord = "file:";
std::string fileIdentity(const std::string& path) {
    struct stat about {};
    if (::stat(path.c_str(), &about) != 0) return "";
    return kFileWord + std::to_string(about.st_dev) + ":" + std::to_string(about.st_ino);
}

// A claim as the record file keeps it: the label, then field:before:after for each change,
// texts as hex so that any byte of a field fits.
// The label's word starts with a letter, so that an empty label still makes one.
constexpr char kLabelMark = 'L';
std::string claimText(const std::string& label, const std::vector<ClaimedChange>& changes) {
    std::string text = kLabelMark + rt::toHex(label);
    for (const ClaimedChange& c : changes)
        text += " " + c.field + ":" + rt::toHex(c.before) + ":" + rt::toHex(c.after);
    return text;
}

// The label and the changes of a claim's text, or (`older`) the rest of an older note's line.
bool readClaim(rt::RecordFile& file, std::istringstream& words, std::string& label,
               std::vector<ClaimedChange>& changes, bool older = false) {
    std::string first, change;
    if (!(words >> first)) return false;
    if (!older && first.front() != kLabelMark) return false;
    if (!rt::fromHex(older ? first : first.substr(1), label)) return false;
    while (words >> change) {
        // Field names hold a colon themselves: the two texts are the last two parts.
        const std::size_t b = change.rfind(':');
        const std::size_t a = b == 0 || b == change.npos ? change.npos : change.rfind(':', b - 1);
        if (a == change.npos) continue;
        ClaimedChange c;
        c.field = change.substr(0, a);
        if (!knownField(file, c.field) || !rt::fromHex(change.substr(a + 1, b - a - 1), c.before) ||
            !rt::fromHex(change.substr(b + 1), c.after))
            continue;
        changes.push_back(std::move(c));
    }
    return true;
}

enum class PutBackOutcome { NothingToDo, PutBack, ChangedElsewhere, Failed, Unreadable };

// The record in the buffer as a message names it, or by the label it was noted with.
std::string nameNow(const ClaimWords& words, const std::string& noted) {
    if (!words.label) return noted;
    const std::string now = words.label();
    return now.empty() ? noted : now;
}

// Puts one record back: each changed field gets what it held before. A claim kept in the
// record file (`noted`) exists only where the run's write does, so a field holding what the
// run wrote is the run's; a field another station changed meanwhile keeps that change, and the
// record is then left as it is and named (unless it holds what it held before the run). The
// claim goes with the put-back in one transaction. A claim of an older note (no `noted`) is
// judged by its fields alone. The write is guarded: a record changed between the read and the
// write is read again. A record that cannot be read is left as it is, for a later try.
PutBackOutcome putBackRecord(rt::RecordFile& file, std::int64_t pointer, const std::string& label,
                             const std::vector<ClaimedChange>& changes, const rt::WriteNote* noted,
                             const ClaimWords& words, PutBack& result) {
    rt::RecordBuffer& buf = file.buf();
    auto dropped = [&](PutBackOutcome outcome) {
        if (noted && file.dropNote(noted->tag, pointer) != 0) {
            result.failed.push_back(label);
            return PutBackOutcome::Failed;
        }
        return outcome;
    };
    for (long attempt = 0; attempt < kPutBackAttempts; ++attempt) {
        const int read = file.getPointer(pointer);
        if (read == rt::FileError::EntryNotFound) {
            result.changedElsewhere.push_back(label);  // deleted meanwhile
            return dropped(PutBackOutcome::ChangedElsewhere);
        }
        if (read == rt::FileError::FileLocked) continue;
        if (read != 0) {
            result.unreadable.push_back(label);
            return PutBackOutcome::Unreadable;
        }
        bool asBefore = true, ours = false, theirs = false;
        for (const auto& c : changes) {
            const std::string now = buf.text(c.field);
            asBefore = asBefore && now == c.before;
            if (now == c.after && now != c.before)
                ours = true;
            else if (now != c.before)
                theirs = true;
        }
        // With no write since the run's own, every changed field is the run's; after a later
        // write (another station's change of other fields, say), the fields that still hold
        // what the run wrote are.
        const bool untouched = noted && file.isAsNoted(*noted);
        if (!untouched && (theirs || !ours)) {
            if (asBefore) return dropped(PutBackOutcome::NothingToDo);
            result.changedElsewhere.push_back(nameNow(words, label));
            return dropped(PutBackOutcome::ChangedElsewhere);
        }
        for (const auto& c : changes)
            buf.setText(c.field, c.before);
        const int error = noted ? file.putDroppingNote(noted->tag) : file.put();
        if (error == 0) {
            result.putBack.push_back(nameNow(words, label));
            return PutBackOutcome::PutBack;
        }
        if (error != rt::FileError::RecordChanged && error != rt::FileError::FileLocked) break;
    }
    result.failed.push_back(label);
    return PutBackOutcome::Failed;
}

// Outcomes that leave the claim in its note, for the next opening to try again.
bool leftForLater(PutBackOutcome outcome) {
    return outcome == PutBackOutcome::Failed || outcome == PutBackOutcome::Unreadable;
}

std::string joined(const std::vector<std::string>& labels) {
    std::string text;
    for (const std::string& l : labels)
        text += (text.empty() ? "" : ", ") + l;
    return text;
}

void tell(const PutBack& result, const ClaimWords& words, const std::string& first) {
    std::string text = first;
    if (!result.changedElsewhere.empty())
        text +=
            "\n\nChanged or deleted by another station meanwhile, left as that station "
            "wrote them: " +
            joined(result.changedElsewhere) + ".";
    if (!result.failed.empty())
        text += "\n\nThese could not be put back: " + joined(result.failed) + ".";
    if (!result.unreadable.empty())
        text +=
            "\n\nThese could not be read and will be put back at the next opening of the "
            "list or the next print run: " +
            joined(result.unreadable) + ".";
    if (!result.withService.empty())
        text +=
            "\n\nThese are in a job the print service may still print: they stay as printed, and "
            "the next opening of the list or the next print run asks the service what became of "
            "the job: " +
            joined(result.withService) + ".";
    if (!result.jobNotKnown.empty())
        text +=
            "\n\nThe print service no longer knows the job these were sent in, so whether they "
            "reached paper cannot be told: they stay as printed, so that none is printed twice. "
            "Look for them on paper, and print again any that is not: " +
            joined(result.jobNotKnown) + ".";
    rt::message(text, words.title, ICON::Exclamation);
}

// What a note holds: the kind of its run, the document or job its pages went to with the
// claims on it, and the claims of an older note.
struct NoteContents {
    std::string kind;
    std::string paperFile;
    std::string paperIdentity;  // the document the run wrote, where the note names it
    std::string jobQueue;
    int jobId = 0;
    std::set<std::int64_t> onPaper;
    std::set<std::int64_t> kept;  // on paper as the run itself found when it ended
    struct Noted {
        std::int64_t pointer;
        std::string label;
        std::vector<ClaimedChange> changes;
    };
    std::vector<Noted> noted;  // an older note's
};

std::string readAll(int fd) {
    std::string text;
    char chunk[4096];
    for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        text.append(chunk, static_cast<std::size_t>(got));
    }
    return text;
}

NoteContents readNote(rt::RecordFile& file, int fd) {
    NoteContents contents;
    std::istringstream in(readAll(fd));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words_in(line);
        std::string first, second, text;
        if (!(words_in >> first)) continue;
        if (first == kDroppedLine && words_in >> second) {
            const std::int64_t pointer = std::strtoll(second.c_str(), nullptr, 10);
            std::erase_if(contents.noted,
                          [pointer](const NoteContents::Noted& n) { return n.pointer == pointer; });
            continue;
        }
        if (first == kKeptLine) {
            for (std::string word; words_in >> word;)
                contents.kept.insert(std::strtoll(word.c_str(), nullptr, 10));
            continue;
        }
        if ((first == kKindLine || first == kPaperLine || first == kJobLine) &&
            !(words_in >> second && rt::fromHex(second, text)))
            continue;
        if (first == kKindLine) {
            contents.kind = text;
            continue;
        }
        if (first == kPaperLine || first == kJobLine) {
            contents.onPaper.clear();
            contents.paperFile.clear();
            contents.paperIdentity.clear();
            contents.jobQueue.clear();
            contents.jobId = 0;
            if (first == kPaperLine)
                contents.paperFile = text;
            else if (std::string id; words_in >> id)
                contents.jobQueue = text, contents.jobId = std::atoi(id.c_str());
            for (std::string word; words_in >> word;)
                if (word.rfind(kFileWord, 0) == 0)
                    contents.paperIdentity = word;
                else
                    contents.onPaper.insert(std::strtoll(word.c_str(), nullptr, 10));
            continue;
        }
        NoteContents::Noted n{std::strtoll(first.c_str(), nullptr, 10), {}, {}};
        if (readClaim(file, words_in, n.label, n.changes, /*older=*/true))
            contents.noted.push_back(std::move(n));
    }
    return contents;
}

// The notes of the runs over `file`, by their names.
std::vector<fs::path> notesOf(rt::RecordFile& file) {
    std::vector<fs::path> notes;
    std::error_code ec;
    const std::string prefix = notePrefix(file);
    if (!realFolder(notesFolder(file))) return notes;
    for (const fs::directory_entry& e : fs::directory_iterator(notesFolder(file), ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && e.path().extension() == kNoteSuffix)
            notes.push_back(e.path());
    }
    return notes;
}

// The claims the record file keeps, by the note (run) that made them; false when they could
// not be read.
using ClaimsByRun = std::map<std::string, std::vector<rt::WriteNote>>;
bool claimsByRun(rt::RecordFile& file, ClaimsByRun& byRun) {
    int error = 0;
    for (rt::WriteNote& n : file.writeNotes(error))
        byRun[n.tag].push_back(std::move(n));
    return error == 0;
}

// Where the pages of a run that ended went, as its note says: the claims on paper, or false
// when that cannot be told yet (the print service does not answer). `notKnown` is set when
// the service knows no such job: its claims stay, since it may have printed them.
bool claimsOnPaper(const NoteContents& contents, rt::PrintJobQuestion& jobs,
                   std::set<std::int64_t>& onPaper, bool& notKnown) {
    onPaper = contents.kept;
    notKnown = false;
    if (!contents.jobQueue.empty()) {
        const rt::PrintJobState state = jobs.stateOf(contents.jobQueue, contents.jobId);
        if (state == rt::PrintJobState::Unknown) return false;
        notKnown = state == rt::PrintJobState::NotKnown;
        if (state == rt::PrintJobState::Accepted || notKnown)
            onPaper.insert(contents.onPaper.begin(), contents.onPaper.end());
        return true;
    }
    // A document still under its temporary name never took its name: nothing of it is on
    // paper. Once renamed, the claims on it stay, unless the file under the target's name is
    // not the one the run wrote. The note's names are only looked at, never removed.
    struct stat about {};
    if (contents.paperFile.empty() || ::lstat(contents.paperFile.c_str(), &about) == 0) return true;
    const std::size_t part = contents.paperFile.rfind(".part-");
    if (part != std::string::npos && !contents.paperIdentity.empty() &&
        fileIdentity(contents.paperFile.substr(0, part)) == contents.paperIdentity)
        onPaper.insert(contents.onPaper.begin(), contents.onPaper.end());
    return true;
}

// Puts back the claims of one run that ended; whether any is left for a later opening.
bool putBackRun(rt::RecordFile& file, const std::vector<rt::WriteNote>& claims,
                const NoteContents& contents, const std::set<std::int64_t>& onPaper,
                const ClaimWords& words, PutBack& result, bool jobNotKnown = false) {
    bool left = false;
    for (const rt::WriteNote& noted : claims) {
        std::istringstream text(noted.text);
        std::string label;
        std::vector<ClaimedChange> changes;
        readClaim(file, text, label, changes);
        if (jobNotKnown && onPaper.count(noted.pointer) && !contents.kept.count(noted.pointer))
            result.jobNotKnown.push_back(label);
        if (onPaper.count(noted.pointer))
            left = file.dropNote(noted.tag, noted.pointer) != 0 || left;
        else
            left = leftForLater(
                       putBackRecord(file, noted.pointer, label, changes, &noted, words, result)) ||
                   left;
    }
    for (const NoteContents::Noted& n : contents.noted)
        if (!onPaper.count(n.pointer))
            left = leftForLater(putBackRecord(file, n.pointer, n.label, n.changes, nullptr, words,
                                              result)) ||
                   left;
    return left;
}

// A note of the run's own, under a name the search for notes passes over until it is locked
// and renamed: a note is never found unlocked while its run lives. Made as any file the user
// makes (0666 through the umask), so that a station of another user of the group can put its
// claims back. Closed on exec: a program started meanwhile must not hold the lock.
int createNote(const fs::path& folder, const std::string& prefix, std::string& path) {
    static std::random_device random;
    constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (int i = 0; i < 8; ++i)
            name += kLetters[random() % kLetters.size()];
        const fs::path unnamed = folder / name;
        const int fd = ::open(unnamed.c_str(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_APPEND | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return -1;
        path = unnamed.string() + kNoteSuffix;
        if (rt::lockWhole(fd) && ::rename(unnamed.c_str(), path.c_str()) == 0) return fd;
        const int error = errno;
        ::unlink(unnamed.c_str());
        ::close(fd);
        errno = error;
        return -1;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

PrintClaims::PrintClaims(rt::RecordFile& file, ClaimWords words)
    : file_(file), words_(std::move(words)) {}

PrintClaims::~PrintClaims() {
    if (fd_ >= 0) ::close(fd_);
}

bool PrintClaims::openNote() {
    if (fd_ >= 0) return true;
    const fs::path folder = notesFolder(file_);
    std::error_code ec;
    fs::create_directories(folder, ec);  // 0777 through the umask
    if (!realFolder(folder)) errno = ENOTDIR;
    fd_ = realFolder(folder) ? createNote(folder, notePrefix(file_), path_) : -1;
    if (fd_ < 0) {
        error_ =
            "cannot keep the print run's note in " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    tag_ = fs::path(path_).filename().string();
    return writeLine(std::string(kKindLine) + " " + rt::toHex(words_.things) + "\n");
}

bool PrintClaims::writeLine(const std::string& line) {
    if (::write(fd_, line.data(), line.size()) != static_cast<ssize_t>(line.size()) ||
        ::fdatasync(fd_) != 0) {
        error_ = "cannot keep the print run's note " + path_ + ": " + std::strerror(errno);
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
        if (read == rt::FileError::FileLocked) continue;
        if (read != 0) return Outcome::Failed;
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
        if (!openNote()) return Outcome::Failed;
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
        // Another station's change or its write in progress: read the record again.
        if (error != rt::FileError::RecordChanged && error != rt::FileError::FileLocked) break;
    }
    return Outcome::Failed;
}

std::set<std::int64_t> PrintClaims::claimedByOtherRuns() const {
    // The claims first, then the notes: a run whose claims were read has its note until after
    // they are gone.
    ClaimsByRun byRun;
    claimsByRun(file_, byRun);
    std::set<std::int64_t> claimed;
    for (const fs::path& note : notesOf(file_)) {
        const std::string tag = note.filename().string();
        if (tag == tag_) continue;
        const int fd = rt::openOwnFile(note.string(), O_RDONLY);
        if (fd < 0) continue;
        const bool live = rt::heldByAnother(fd);
        const NoteContents contents = live ? readNote(file_, fd) : NoteContents{};
        ::close(fd);
        if (!live) continue;  // a run that ended: the next opening puts its claims back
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

bool PrintClaims::noteJob(const PrintRun& planned, const std::string& queue, int jobId) {
    if (fd_ < 0) return true;
    for (const Claim& claim : claims_)
        if (planned.onPaper(claim.page)) inJob_.insert(claim.noted.pointer);
    return writeLine(std::string(kJobLine) + " " + rt::toHex(queue) + " " + std::to_string(jobId) +
                     onPaperPointers(planned) + "\n");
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
    for (const Claim& claim : claims_) {
        if (run.onPaper(claim.page)) {
            left = file_.dropNote(tag_, claim.noted.pointer) != 0 || left;
        } else if (jobInDoubt && inJob_.count(claim.noted.pointer)) {
            // Putting it back could print it twice: the note keeps the job for the next opening.
            result.withService.push_back(claim.label);  // as noted: the buffer holds another
            left = true;
        } else {
            left = leftForLater(putBackRecord(file_, claim.noted.pointer, claim.label,
                                              claim.changes, &claim.noted, words_, result)) ||
                   left;
        }
    }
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
        const std::string first =
            count == 0 && !result.withService.empty()
                ? "It is not known whether the " + words_.things +
                      " of this run reached paper: the print service did not answer."
            : count == 0 ? "Some " + words_.things + " of this run did not reach paper, because " +
                               run.reason() + "."
                         : std::to_string(count) + " of the " + words_.things +
                               " did not reach paper and " + (count == 1 ? "was" : "were") +
                               " put back as before the run, because " + run.reason() + ".";
        tell(result, words_, first);
    }
    return result;
}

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
    const bool read = claimsByRun(file, byRun);
    for (const fs::path& note : notesOf(file)) {
        const std::string tag = note.filename().string();
        const auto run = byRun.find(tag);
        std::vector<rt::WriteNote> claims;
        if (run != byRun.end()) {
            claims = std::move(run->second);
            byRun.erase(run);
        }
        const int fd = rt::openOwnFile(note.string(), O_RDWR);
        if (fd < 0) continue;
        if (!rt::lockWhole(fd)) {  // its run is still going
            ::close(fd);
            continue;
        }
        const NoteContents contents = readNote(file, fd);
        const std::size_t kind = kindOf(contents.kind);
        std::set<std::int64_t> onPaper;
        bool jobNotKnown = false;
        if (!read) {
            // Its claims stay in the record file, and the note with them, for a later opening.
            byKind[kind].unreadable.push_back("the " + kinds[kind].things + " of a run that ended");
        } else if (claimsOnPaper(contents, jobs, onPaper, jobNotKnown) &&
                   !putBackRun(file, claims, contents, onPaper, kinds[kind], byKind[kind],
                               jobNotKnown)) {
            ::unlink(note.c_str());
        }
        ::close(fd);
    }
    for (const auto& [tag, claims] : byRun)
        putBackRun(file, claims, {}, {}, kinds[0], byKind[0]);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const PutBack& result = byKind[k];
        if (result.empty()) continue;
        // A run whose job the service no longer knows may have printed: it is not said to
        // have ended before its pages.
        const bool onlyNotKnown = result.putBack.empty() && !result.jobNotKnown.empty();
        tell(result, kinds[k],
             onlyNotKnown
                 ? "A print run ended before the print service said whether it printed its " +
                       kinds[k].things + "."
                 : "A print run ended before its pages were printed. These " + kinds[k].things +
                       " it had claimed were put back as they were before it: " +
                       (result.putBack.empty() ? std::string("none") : joined(result.putBack)) +
                       ".");
        for (auto part : {&PutBack::putBack, &PutBack::changedElsewhere, &PutBack::failed,
                          &PutBack::unreadable, &PutBack::jobNotKnown})
            (all.*part).insert((all.*part).end(), (result.*part).begin(), (result.*part).end());
    }
    return all;
}
