#include "frame/print_claims_put_back.h"

#include <filesystem>
#include <set>
#include <sstream>
#include <utility>

#include "frame/codes.h"
#include "runtime/data/errors.h"
#include "runtime/data/transaction.h"
#include "runtime/ui/dialogs.h"

namespace claimnote {
namespace {

namespace fs = std::filesystem;

// The claims put back in one transaction, and how long it waits for another station (the
// record files' wait seconds). The transaction holds the file: a record cannot change
// between its read and its write.
constexpr std::size_t kPutBackBatch = 1000;
constexpr int kPutBackWaitSeconds = 5;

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

}  // namespace

// A lock held past the wait is another station's: this station's own transactions are done.
std::string fileFailure(rt::RecordFile& file, int code) {
    const std::string text =
        rt::errorCode() == code ? rt::errorTextWithCause() : std::string(rt::errorTextOf(code));
    std::string failure = fs::path(file.name()).filename().string() + ": Error #" +
                          std::to_string(code) + " - " + text;
    if (code == rt::FileError::FileLocked) failure += " (another station holds it)";
    return failure;
}

void append(PutBack& into, const PutBack& from) {
    for (auto part : {&PutBack::putBack, &PutBack::changedElsewhere, &PutBack::failed,
                      &PutBack::unreadable, &PutBack::withService, &PutBack::claimUnreadable,
                      &PutBack::jobNotKnown, &PutBack::inUnseenJob})
        (into.*part).insert((into.*part).end(), (from.*part).begin(), (from.*part).end());
    if (into.why.empty()) into.why = from.why;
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
    if (!result.inUnseenJob.empty()) {
        text +=
            "\n\nThese stay as printed, so that none is printed twice: the print service does not "
            "show this user whether the job they were sent in holds its pages. Look for the job "
            "at its printer; the next opening of the list by the user who printed them settles "
            "them.";
        for (const std::string& job : result.inUnseenJob)
            text += "\n" + job + ".";
    }
    if (!result.why.empty()) text += "\n\n" + result.why + ".";
    rt::message(text, words.title, ICON::Exclamation);
}

}  // namespace claimnote
