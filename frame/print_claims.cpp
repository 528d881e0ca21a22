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
#include "runtime/data/transaction.h"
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
// The claims put back in one transaction, and how long it waits for another station (the
// record files' wait seconds). The transaction holds the file: a record cannot change
// between its read and its write.
constexpr std::size_t kPutBackBatch = 1000;
constexpr int kPutBackWaitSeconds = 5;
constexpr const char* kNoteSuffix = ".claims";
// The note's first line: the kind of records its run claims.
constexpr const char* kKindLine = "kind";
// The document about to take its name: its temporary name, its file, the claims on it.
constexpr const char* kPaperLine = "paper";
// The print job about to be made: its queue and the name it bears, no other run's.
constexpr const char* kJobNameLine = "named";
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

// The record file's error `code` as a message says it: the file, the error and its cause. A
// lock held past the wait is another station's: this station's own transactions are done.
std::string fileFailure(rt::RecordFile& file, int code) {
    const std::string text =
        rt::errorCode() == code ? rt::errorTextWithCause() : std::string(rt::errorTextOf(code));
    std::string failure = fs::path(file.name()).filename().string() + ": Error #" +
                          std::to_string(code) + " - " + text;
    if (code == rt::FileError::FileLocked) failure += " (another station holds it)";
    return failure;
}

// Why a note could not be written, a full disk said as such.
std::string noteFailure(const std::string& note, int error) {
    return "cannot keep the print run's note " + note + ": " +
           (error == ENOSPC ? std::string("the disk holding the claims notes is full")
                            : std::strerror(error));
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
        ClaimedChange c;
        if (a != change.npos) c.field = change.substr(0, a);
        if (a == change.npos || !knownField(file, c.field) ||
            !rt::fromHex(change.substr(a + 1, b - a - 1), c.before) ||
            !rt::fromHex(change.substr(b + 1), c.after)) {
            // A claim the record file keeps is read whole or not at all: putting back a part
            // of its changes would leave a record neither as before nor as claimed.
            if (!older) return false;
            continue;
        }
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

// Whether the record file still keeps the claim: another station may have settled it.
bool stillNoted(rt::RecordFile& file, const rt::WriteNote& noted) {
    int error = 0;
    for (const rt::WriteNote& n : file.writeNotes(error))
        if (n.tag == noted.tag && n.pointer == noted.pointer) return true;
    return error != 0;  // not known: taken as kept
}

// Puts one record back: each changed field gets what it held before. A claim kept in the
// record file (`noted`) exists only where the run's write does, so a field holding what the
// run wrote is the run's; a field another station changed meanwhile keeps that change, and the
// record is then left as it is and named (unless it holds what it held before the run). The
// claim goes with the put-back in one transaction. A claim of an older note (no `noted`) is
// judged by its fields alone. The write is guarded: a record changed between the read and the
// write is read again. A record that cannot be read is left as it is, for a later try; a file
// another station holds past the wait is not tried again (the caller stops there).
PutBackOutcome putBackRecord(rt::RecordFile& file, std::int64_t pointer, const std::string& label,
                             const std::vector<ClaimedChange>& changes, const rt::WriteNote* noted,
                             const ClaimWords& words, PutBack& result) {
    rt::RecordBuffer& buf = file.buf();
    auto failed = [&](int code) {
        result.failed.push_back(label);
        if (result.why.empty()) result.why = fileFailure(file, code);
        return PutBackOutcome::Failed;
    };
    auto dropped = [&](PutBackOutcome outcome) {
        if (noted)
            if (const int code = file.dropNote(noted->tag, pointer)) return failed(code);
        return outcome;
    };
    for (long attempt = 0; attempt < kClaimAttempts; ++attempt) {
        const int read = file.getPointer(pointer);
        if (read == rt::FileError::EntryNotFound) {
            result.changedElsewhere.push_back(label);  // deleted meanwhile
            return dropped(PutBackOutcome::ChangedElsewhere);
        }
        if (read == rt::FileError::FileLocked) return failed(read);
        if (read != 0) {
            result.unreadable.push_back(label);
            if (result.why.empty()) result.why = fileFailure(file, read);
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
        if (error != rt::FileError::RecordChanged) return failed(error);
        // Another station's write in between, or its put-back of this very claim: then the
        // claim is no longer this station's to put back or to tell.
        if (noted && !stillNoted(file, *noted)) return PutBackOutcome::NothingToDo;
    }
    return failed(rt::FileError::RecordChanged);
}

// Outcomes that leave the claim in its note, for the next opening to try again.
bool leftForLater(PutBackOutcome outcome) {
    return outcome == PutBackOutcome::Failed || outcome == PutBackOutcome::Unreadable;
}

void append(PutBack& into, const PutBack& from) {
    for (auto part :
         {&PutBack::putBack, &PutBack::changedElsewhere, &PutBack::failed, &PutBack::unreadable,
          &PutBack::withService, &PutBack::claimUnreadable, &PutBack::jobNotKnown})
        (into.*part).insert((into.*part).end(), (from.*part).begin(), (from.*part).end());
    if (into.why.empty()) into.why = from.why;
}

// One claim to settle: let go where its record is on paper, put back otherwise.
struct Settling {
    const rt::WriteNote* noted = nullptr;  // null: an older note's, judged by its fields alone
    std::int64_t pointer = 0;
    std::string label;
    std::vector<ClaimedChange> changes;
    bool onPaper = false;  // the change stays: only the claim goes
    bool readable = true;  // its text could be read
};

// A claim whose text cannot be read can never be put back: its record stays as it is, named
// as it is now, and the claim goes. False when the claim could not be let go.
bool letGoUnreadable(rt::RecordFile& file, const Settling& s, const ClaimWords& words,
                     PutBack& result) {
    std::string label = "record " + std::to_string(s.pointer);
    if (file.getPointer(s.pointer) == 0) label = nameNow(words, label);
    if (const int code = file.dropNote(s.noted->tag, s.pointer)) {
        result.failed.push_back(label);
        if (result.why.empty()) result.why = fileFailure(file, code);
        return false;
    }
    result.claimUnreadable.push_back(label);
    return true;
}

// What settling one claim came to.
struct Settled {
    bool left = false;    // left for a later opening
    bool failed = false;  // a write failed: the transaction under way cannot be kept
};

// Settles one claim in the transaction under way: lets go of it where its record is on paper,
// puts its record back otherwise, and lets go of a claim that cannot be read.
Settled settleOne(rt::RecordFile& file, const Settling& s, const ClaimWords& words,
                  PutBack& result) {
    if (!s.readable) {
        const bool letGo = letGoUnreadable(file, s, words, result);
        return {!letGo, !letGo};
    }
    if (s.onPaper) {
        if (!s.noted) return {};
        if (const int code = file.dropNote(s.noted->tag, s.pointer)) {
            if (result.why.empty()) result.why = fileFailure(file, code);
            return {true, true};
        }
        return {};
    }
    const PutBackOutcome outcome =
        putBackRecord(file, s.pointer, s.label, s.changes, s.noted, words, result);
    return {leftForLater(outcome), outcome == PutBackOutcome::Failed};
}

// Settles items [from, to) one at a time, each in a transaction of its own; whether any is
// left for a later opening. A file another station holds past the wait stops it there.
bool settleEach(rt::RecordFile& file, const std::vector<Settling>& items, std::size_t from,
                std::size_t to, const ClaimWords& words, PutBack& result) {
    bool left = false;
    for (std::size_t i = from; i < to; ++i) {
        left = settleOne(file, items[i], words, result).left || left;
        if (rt::errorCode() == rt::FileError::FileLocked) {
            for (std::size_t rest = i + 1; rest < items.size(); ++rest)
                if (!items[rest].onPaper) result.failed.push_back(items[rest].label);
            return true;
        }
    }
    return left;
}

// Settles claims in transactions of up to kPutBackBatch claims, so that a thousand cost
// about what one does; each record is still judged by its own version and fields. A claim
// another station settled meanwhile is passed over, neither put back nor told. A batch
// whose write fails is done again one claim at a time, so that one record's trouble keeps
// back only that record. A file another station holds past one wait stops the put-back
// there: the rest is left for a later opening rather than each claim waiting in turn.
// Whether any claim is left for a later opening.
bool settleClaims(rt::RecordFile& file, const std::vector<Settling>& items, const ClaimWords& words,
                  PutBack& result) {
    auto lockedOut = [&](std::size_t from, int code) {
        for (std::size_t i = from; i < items.size(); ++i)
            if (!items[i].onPaper) result.failed.push_back(items[i].label);
        result.why = fileFailure(file, code);
        return true;
    };
    bool left = false;
    for (std::size_t from = 0; from < items.size(); from += kPutBackBatch) {
        const std::size_t to = std::min(items.size(), from + kPutBackBatch);
        if (rt::logoutActive()) {  // the caller's transaction holds the file already
            left = settleEach(file, items, from, to, words, result) || left;
            continue;
        }
        int error = rt::logout(kPutBackWaitSeconds, {&file});
        if (error == rt::FileError::FileLocked) return lockedOut(from, error);
        std::set<std::pair<std::string, std::int64_t>> kept;
        if (error == 0)
            for (const rt::WriteNote& n : file.writeNotes(error))
                kept.insert({n.tag, n.pointer});
        if (error != 0) {
            // The file cannot be read now: every record stays claimed for a later opening.
            if (result.why.empty()) result.why = fileFailure(file, error);
            if (rt::logoutActive()) rt::rollback();
            for (std::size_t i = from; i < to; ++i)
                if (!items[i].onPaper) result.unreadable.push_back(items[i].label);
            left = true;
            continue;
        }
        PutBack batch;
        bool broken = false, batchLeft = false;
        for (std::size_t i = from; i < to && !broken; ++i) {
            const Settling& s = items[i];
            if (s.noted && !kept.count({s.noted->tag, s.pointer})) continue;
            const Settled settled = settleOne(file, s, words, batch);
            broken = settled.failed;
            batchLeft = batchLeft || settled.left;
        }
        if (broken) {
            rt::rollback();
        } else if (const int code = rt::commit(); code == 0) {
            append(result, batch);
            left = left || batchLeft;
            continue;
        } else if (code == rt::FileError::FileLocked) {
            return lockedOut(from, code);
        }
        left = settleEach(file, items, from, to, words, result) || left;
    }
    return left;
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
    if (!result.claimUnreadable.empty())
        text += "\n\nThe claims on these could not be read; they were left as they are: " +
                joined(result.claimUnreadable) + ".";
    if (!result.jobNotKnown.empty())
        text +=
            "\n\nThe print service no longer knows the job these were sent in, so whether they "
            "reached paper cannot be told: they stay as printed, so that none is printed twice. "
            "Look for them on paper, and print again any that is not: " +
            joined(result.jobNotKnown) + ".";
    if (!result.why.empty()) text += "\n\n" + result.why + ".";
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
    std::string jobName;  // empty in notes of older runs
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
        if ((first == kKindLine || first == kPaperLine || first == kJobLine ||
             first == kJobNameLine) &&
            !(words_in >> second && rt::fromHex(second, text)))
            continue;
        if (first == kJobNameLine) {
            std::string name;
            if (words_in >> second && rt::fromHex(second, name)) {
                contents.jobQueue = text;
                contents.jobId = 0;
                contents.jobName = name;
            }
            continue;
        }
        if (first == kKindLine) {
            contents.kind = text;
            continue;
        }
        if (first == kPaperLine || first == kJobLine) {
            contents.onPaper.clear();
            contents.paperFile.clear();
            contents.paperIdentity.clear();
            if (first == kPaperLine || text != contents.jobQueue) contents.jobName.clear();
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

// The claims the record file keeps, by the note (run) that made them; the error when they
// could not be read.
using ClaimsByRun = std::map<std::string, std::vector<rt::WriteNote>>;
int claimsByRun(rt::RecordFile& file, ClaimsByRun& byRun) {
    int error = 0;
    for (rt::WriteNote& n : file.writeNotes(error))
        byRun[n.tag].push_back(std::move(n));
    return error;
}

// Where the pages of a run that ended went, as its note says: the claims on paper, or false
// when that cannot be told yet (the print service does not answer). `notKnown` is set when
// the service knows no such job: its claims stay, since it may have printed them.
bool claimsOnPaper(const NoteContents& contents, rt::PrintJobQuestion& jobs,
                   std::set<std::int64_t>& onPaper, bool& notKnown) {
    onPaper = contents.kept;
    notKnown = false;
    if (!contents.jobQueue.empty()) {
        const rt::PrintJobState state =
            jobs.stateOf({contents.jobQueue, contents.jobId, contents.jobName});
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

// A note of the run's own, under a name the search for notes passes over until it is locked
// and renamed: a note is never found unlocked while its run lives. Made as any file the user
// makes (0666 through the umask), so that a station of another user of the group can put its
// claims back. Closed on exec: a program started meanwhile must not hold the lock.
int createNote(const fs::path& folder, const std::string& prefix, std::string& path) {
    return rt::createHeldOwnFile(folder, prefix, kNoteSuffix, rt::lockWhole, path);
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
        error_ = noteFailure("in " + folder.string(), errno);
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
        bool told = false;  // where its pages went is known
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
            run.told = claimsOnPaper(run.contents, jobs, run.onPaper, run.jobNotKnown);
    for (EndedRun& run : ended) {
        if (!read) {
            // Its claims stay in the record file, and the note with them, for a later opening.
            byKind[run.kind].unreadable.push_back("the " + kinds[run.kind].things +
                                                  " of a run that ended");
        } else if (run.told && !putBackRun(file, run.claims, run.contents, run.onPaper,
                                           kinds[run.kind], byKind[run.kind], run.jobNotKnown)) {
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
        const std::string first =
            !read && result.putBack.empty()
                ? "The claims of print runs kept in the record file could not be read: the " +
                      kinds[k].things + " they hold stay as they are for a later opening."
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
