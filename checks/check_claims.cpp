#include "checks/check_claims.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "checks/claims_gate.h"
#include "records/checks.h"
#include "runtime/data/errors.h"
#include "runtime/data/read_batch.h"
#include "runtime/data/wait_seconds.h"
#include "runtime/text/fixed_text.h"

namespace {

std::function<void()> walkPause;
std::function<void()> betweenReads;
// The records a walk reads in one read transaction: a few milliseconds of reading, which
// another station's write waits for at most.
constexpr int kWalkChunk = 500;
// How long a claim waits for a walk that stands still, and a walk for a claim: as long as
// for the record file (its wait seconds).
constexpr int kClaimWaitSeconds = 5;

}  // namespace

void SetCheckRunPause(std::function<void()> pause) {
    walkPause = std::move(pause);
}

void SetCheckWalkBetweenReads(std::function<void()> between) {
    betweenReads = std::move(between);
}

ClaimWords checkClaimWords() {
    return {"checks", "Check Printing", checkLabel};
}

ClaimWords draftClaimWords() {
    return {"drafts", "Draft Printing", draftLabel};
}

std::string checkLabel() {
    std::string label(rt::clip(CHE::CHECKNUMBER.text()));
    const std::string payTo(rt::clip(CHE::PAYTO.text()));
    if (!payTo.empty()) label += " (" + payTo + ")";
    return label.empty() ? "without a number" : label;
}

std::string draftLabel() {
    std::string client(rt::clip(CHE::FIRSTNAME.text()));
    const std::string last(rt::clip(CHE::LASTNAME.text()));
    if (!client.empty() && !last.empty()) client += " ";
    client += last;
    if (client.empty()) client = "A client without a name";
    const std::string number(rt::clip(CHE::CHECKNUMBER.text()));
    return client + (number.empty() ? " (without a number)" : " (number " + number + ")");
}

void PutBackAbandonedCheckClaims() {
    PutBackAbandonedClaims(CHECKS, {checkClaimWords(), draftClaimWords()});
}

CheckRunClaims::CheckRunClaims(ClaimWords words)
    : words_(std::move(words)), claims_(CHECKS, words_) {}

std::vector<std::string> CheckRunClaims::claimedTexts() const {
    std::vector<std::string> texts;
    for (const rt::Field* f : fields_)
        texts.push_back(f->text());
    return texts;
}

bool CheckRunClaims::rememberAsFound(const std::vector<const rt::Field*>& fields,
                                     const std::function<bool()>& mayClaim,
                                     const std::vector<rt::RecordFile*>& readBeside,
                                     const WalkProgress& progress) {
    remembering_ = true;
    fields_ = fields;
    const rt::RecordBuffer saved = CHECKS.buf();
    // No claim of another run is made while the walk holds the gate: the claims of the runs
    // going on, read first, and the records, read after them, stand as at one moment. The
    // records are read in short read transactions, between which the other stations' writes
    // go on. Where the gate cannot be held, the walk is one read transaction, as long as it
    // takes, which claims wait for as for any read.
    WalkHold walk(CHECKS, rt::waitMilliseconds(kClaimWaitSeconds));
    std::optional<rt::ReadBatch> whole;
    if (!walk.held()) whole.emplace(CHECKS);
    heldElsewhere_ = claims_.claimedByOtherRuns();
    const auto records = static_cast<std::size_t>(CHECKS.records());
    std::size_t read = 0;
    bool stopped = false;
    bool more = CHECKS.set(CHE::KEYCHECKID) == 0;
    while (more) {
        {
            rt::ReadBatch chunk(CHECKS);
            std::vector<std::unique_ptr<rt::ReadBatch>> beside;
            for (rt::RecordFile* file : readBeside)
                beside.push_back(std::make_unique<rt::ReadBatch>(*file));
            for (int n = 0; n < kWalkChunk; ++n) {
                if (CHECKS.next() != 0) {
                    more = false;
                    break;
                }
                ++read;
                if (walkPause) walkPause();
                if (mayClaim()) found_[CHECKS.pointer()] = claimedTexts();
            }
        }
        // A walk kept open (a file in quick-scan mode) would keep its read: it goes on from
        // its key at the next read. Holding its read, it waits for no event: no progress.
        if (whole) continue;
        rt::suspendRecordScans();
        walk.movedOn();
        if (more && progress && !progress(read, records)) {
            stopped = true;
            break;
        }
        if (more && betweenReads) betweenReads();
    }
    whole.reset();
    CHECKS.buf() = saved;
    if (stopped) {
        // Nothing is known of the records not read: the run claims none of them.
        found_.clear();
        heldElsewhere_.clear();
    }
    return !stopped;
}

bool CheckRunClaims::claimedElsewhere(std::int64_t pointer) const {
    if (!remembering_) return false;
    const auto found = found_.find(pointer);
    return found == found_.end() || heldElsewhere_.count(pointer) ||
           found->second != claimedTexts();
}

CheckRunClaims::Outcome CheckRunClaims::claim(const std::function<Verdict()>& verdict,
                                              const std::function<void()>& change) {
    const std::int64_t pointer = CHECKS.pointer();
    Outcome outcome = Outcome::Stopped;
    {
        // Another station's walk reads as at one moment: the claim waits for its end.
        const ClaimHold gate(CHECKS, rt::waitMilliseconds(kClaimWaitSeconds));
        gateRefused_ = !gate.held();
        if (!gateRefused_) {
            outcome = claims_.claim(
                [&] { return claimedElsewhere(pointer) ? Verdict::PassOver : verdict(); }, change);
        }
    }
    if (walkPause) walkPause();
    return outcome;
}

const std::string& CheckRunClaims::failure() const {
    static const std::string heldByWalk =
        std::filesystem::path(CHECKS.name()).filename().string() + ": Error #" +
        std::to_string(rt::FileError::FileLocked) + " - " +
        std::string(rt::errorTextOf(rt::FileError::FileLocked)) + " (another station holds it)";
    return gateRefused_ ? heldByWalk : claims_.lastError();
}
