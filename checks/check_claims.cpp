#include "checks/check_claims.h"

#include "records/checks.h"
#include "runtime/text/fixed_text.h"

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
    if (CHECKS.set(CHE::KEYCHECKID) == 0)
        while (CHECKS.next() == 0)
            if (mayClaim()) found_[CHECKS.pointer()] = claimedTexts();
    CHECKS.buf() = saved;
    // Read after the records: a run that claimed one before it was remembered had noted it.
    heldElsewhere_ = claims_.claimedByOtherRuns();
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
    return claims_.claim([&] { return claimedElsewhere(pointer) ? Verdict::PassOver : verdict(); },
                         change);
}
