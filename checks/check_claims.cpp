#include "checks/check_claims.h"

#include "records/checks.h"
#include "runtime/data/read_batch.h"
#include "runtime/text/fixed_text.h"

namespace {

std::function<void()> walkPause;

}  // namespace

void SetCheckRunPause(std::function<void()> pause) {
    walkPause = std::move(pause);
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

void CheckRunClaims::rememberAsFound(const std::vector<const rt::Field*>& fields,
                                     const std::function<bool()>& mayClaim) {
    remembering_ = true;
    fields_ = fields;
    const rt::RecordBuffer saved = CHECKS.buf();
    {
        // The records and the other runs' claims are read in one read transaction, as they
        // stood at one moment however long the walk takes: another station's claim waits
        // for its end (or stops its run), so that none is made while the walk goes on.
        rt::ReadBatch atOneMoment(CHECKS);
        if (CHECKS.set(CHE::KEYCHECKID) == 0)
            while (CHECKS.next() == 0) {
                if (walkPause) walkPause();
                if (mayClaim()) found_[CHECKS.pointer()] = claimedTexts();
            }
        heldElsewhere_ = claims_.claimedByOtherRuns();
    }
    CHECKS.buf() = saved;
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
    const Outcome outcome = claims_.claim(
        [&] { return claimedElsewhere(pointer) ? Verdict::PassOver : verdict(); }, change);
    if (walkPause) walkPause();
    return outcome;
}
