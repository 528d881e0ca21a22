// The claims of check and draft runs over a real CHECKS file, two runs of one station at once:
// a numbered draft looks like any draft, so a draft run passes over the drafts a run still
// going holds, as it found them when it began.

#include <gtest/gtest.h>

#include "checks/check_claims.h"
#include "records/checks.h"
#include "runtime/text/fixed_text.h"
#include "tests/checks/check_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace checktest;

// Claims the draft at `pointer` for `run`, numbering it `number`.
CheckRunClaims::Outcome claimDraft(CheckRunClaims& run, std::int64_t pointer, const char* number) {
    EXPECT_EQ(CHECKS.getPointer(pointer), 0);
    return run.claim([] { return CheckRunClaims::Verdict::Claim; },
                     [number] { CHE::CHECKNUMBER.setText(number); });
}

TEST(CheckRunClaims, ADraftRunPassesOverTheDraftsARunStillGoingHolds) {
    testsupport::TempDir dir{/*enter=*/true};
    const auto p = makeChecks({Check{"Al", "Adams", "Bolt"}, Check{"Zed", "Zeta", "Acme"}});
    CHECKS.open();
    {
        CheckRunClaims going(draftClaimWords());
        going.rememberAsFound({&CHE::CHECKNUMBER}, [] { return true; });
        ASSERT_EQ(claimDraft(going, p[0], "2001"), CheckRunClaims::Outcome::Claimed);

        // The second run begins while the first holds Adams, numbered as any draft is.
        CheckRunClaims starting(draftClaimWords());
        starting.rememberAsFound({&CHE::CHECKNUMBER}, [] { return true; });
        EXPECT_EQ(claimDraft(starting, p[0], "3001"), CheckRunClaims::Outcome::PassedOver);
        EXPECT_EQ(claimDraft(starting, p[1], "3002"), CheckRunClaims::Outcome::Claimed);
        ASSERT_EQ(CHECKS.getPointer(p[0]), 0);
        EXPECT_EQ(rt::clip(CHE::CHECKNUMBER.text()), "2001");
    }
    CHECKS.close();
}

}  // namespace
