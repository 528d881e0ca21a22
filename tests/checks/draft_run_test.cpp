// The draft run through its starting-number window over a real CHECKS file: which drafts are
// numbered, dated and counted down, what the last check number becomes, what is refused, and
// the draft register.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "checks/check_procedures.h"
#include "frame/codes.h"
#include "frame/globals.h"
#include "frame/tagging.h"
#include "records/checks.h"
#include "runtime/text/day_number.h"
#include "runtime/text/fixed_text.h"
#include "tests/checks/check_test_support.h"
#include "tests/support/print_endings.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace checktest;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

// One check as the tests read it back: last name, check number, the X2 text (compared against the
// drafts-left counts given to makeChecks) and the check date as a day number.
struct StoredDraft {
    std::string last, number, left;
    long date = 0;
};

// Walks the whole CHECKS file in CHECKID key order, so index i is the i-th check passed to
// makeChecks, which the expectations below rely on. It opens and closes the file on each call, so
// it can sit between runs and inside EXPECT lines.
std::vector<StoredDraft> storedDrafts() {
    std::vector<StoredDraft> all;
    CHECKS.open();
    CHECKS.set(CHE::KEYCHECKID);
    // next() returns nonzero once the key runs out, which ends the walk.
    while (CHECKS.next() == 0)
        all.push_back({std::string(rt::clip(CHE::LASTNAME.text())),
                       std::string(rt::clip(CHE::CHECKNUMBER.text())),
                       std::string(rt::clip(CHE::X2.text())), CHE::CHECKDATE.integer()});
    CHECKS.close();
    return all;
}

class DraftRunTest : public testing::Test {
  protected:
    void SetUp() override {
        // Page capture starts afresh for each test. The blank last number means no starting number
        // is proposed unless a test sets one.
        recordPrintedPages();
        GLO::LastCheckNumber = "";
    }

    // Opens the starting-number window, types `start` (nullptr: keeps what it proposes),
    // presses Continue and lets `drive` answer what follows.
    std::string run(const char* start, const std::function<void(rt::Driver&)>& drive) {
        // A fresh driver each time, so a test can call run several times in a row and each opening
        // proposes from the current LastCheckNumber.
        rt::Driver d;
        d.start(&EnterStartingCheckNumber);
        d.waitWindow("");
        // Read before anything is typed, so the returned text is what the window itself proposed.
        const std::string proposed(rt::clip(d.text(rt::ControlName::parse("LOC:StartingNumber"))));
        if (start) d.type("LOC:StartingNumber", start);
        d.press("Continue");
        drive(d);
        // finish must succeed whatever drive did; a drive that leaves a window or message open
        // fails here.
        EXPECT_TRUE(d.finish());
        return proposed;
    }

    testsupport::TempDir dir{/*enter=*/true};
};

TEST_F(DraftRunTest, TaggedDraftsAreNumberedInLastNameOrderDatedAndCountedDown) {
    // Zeta and Adams are due; Brown has run out, Cole is not tagged.
    const auto p = makeChecks({{"Zed", "Zeta", "Acme", "10.00", "", "1"},
                               {"Al", "Adams", "Bolt", "20.00", "", "3"},
                               {"Bo", "Brown", "Core", "30.00", "", "0"},
                               {"Cy", "Cole", "Dyes", "40.00", "", "2"}});
    // Brown is tagged with 0 left, to show that a tagged draft with no runs left is skipped.
    tagChecks(TAG::MonthlyDrafts, {p[0], p[1], p[2]});
    run("1001", printWithoutPreview);
    const auto drafts = storedDrafts();
    const long today = rt::today();
    struct Expected {
        const char* number;
        const char* left;
        bool dated;
    };
    // The entries are in creation order (Zeta, Adams, Brown, Cole). Numbers go in last-name order
    // from 1001: Adams 1001, then Zeta 1002. Each count drops by one (Adams 3 to 2, Zeta 1 to 0).
    // Brown and Cole keep the number they were made with and are not dated.
    const Expected expected[] = {
        {"1002", "0", true}, {"1001", "2", true}, {"1001", "0", false}, {"1001", "2", false}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(drafts[i].last);
        EXPECT_EQ(drafts[i].number, expected[i].number);
        EXPECT_EQ(drafts[i].left, expected[i].left);
        EXPECT_EQ(drafts[i].date == today, expected[i].dated);
    }
    // The global holds the last number used; the next run proposes the one after it.
    EXPECT_EQ(GLO::LastCheckNumber.clipped(), "1002");
    // Two drafts ran, so two pages were printed.
    EXPECT_EQ(printedPages().size(), 2u);
    // Zeta's count reached 0: the next run prints Adams alone, as 1003.
    recordPrintedPages();
    // The proposal is LastCheckNumber plus one: 1002 gives 1003. Only Adams still has drafts left.
    EXPECT_EQ(run(nullptr, printWithoutPreview), "1003");
    EXPECT_EQ(storedDrafts()[1].number, "1003");
    // Zeta, now at 0 left, keeps the number from the first run.
    EXPECT_EQ(storedDrafts()[0].number, "1002");
    EXPECT_EQ(GLO::LastCheckNumber.clipped(), "1003");
    EXPECT_EQ(printedPages().size(), 1u);
}

TEST_F(DraftRunTest, EachPageCarriesItsOwnNumberInTheBankLine) {
    const auto p = makeChecks(
        {{"Al", "Adams", "Bolt", "20.00", "", "3"}, {"Bo", "Brown", "Core", "30.00", "", "2"}});
    tagChecks(TAG::MonthlyDrafts, p);
    run("77", printWithoutPreview);
    ASSERT_EQ(printedPages().size(), 2u);
    // The bank line carries the page's own check number: 77 on the first page, 78 on the second.
    EXPECT_THAT(textsOf(printedPages()[0]),
                Contains(HasSubstr("C77C A123456789A            987654C")));
    EXPECT_THAT(textsOf(printedPages()[1]),
                Contains(HasSubstr("C78C A123456789A            987654C")));
}

TEST_F(DraftRunTest, AStartingNumberThatIsNotPositiveIsRefusedAndNothingIsWritten) {
    const auto p = makeChecks({{"Al", "Adams", "Bolt", "20.00", "", "3"}});
    tagChecks(TAG::MonthlyDrafts, p);
    GLO::LastCheckNumber = "500";
    // Empty, zero, negative, non-digit, mixed and decimal entries all take the same refusal.
    for (const char* typed : {"", "0", "-5", "abc", "12x", "1.5"}) {
        SCOPED_TRACE(typed);
        run(typed, [](rt::Driver& d) {
            d.expectMessage("The starting check number must be a positive whole number.");
            d.answer("OK");
            d.press("Cancel");
        });
        // 1001 and 3 are the values makeChecks stored, so neither the number nor the count moved.
        EXPECT_EQ(storedDrafts()[0].number, "1001");
        EXPECT_EQ(storedDrafts()[0].left, "3");
        EXPECT_EQ(GLO::LastCheckNumber.clipped(), "500");
    }
    EXPECT_TRUE(printedPages().empty());
}

TEST_F(DraftRunTest, ARunWhoseNumbersWouldNotFitIsRefused) {
    const auto p = makeChecks(
        {{"Al", "Adams", "Bolt", "20.00", "", "3"}, {"Bo", "Brown", "Core", "30.00", "", "2"}});
    tagChecks(TAG::MonthlyDrafts, p);
    // Two drafts from 9999999999 would need 10000000000 for the second, 11 characters, so the run
    // is refused before anything is written.
    run("9999999999", [](rt::Driver& d) {
        d.expectMessage(
            "The check numbers of the 2 tagged drafts would not fit the check number's 10 "
            "characters. Start lower.");
        d.answer("OK");
        // Refused while the number can still be changed: the window stays.
        d.waitWindow("");
        d.press("Cancel");
    });
    EXPECT_EQ(storedDrafts()[0].number, "1001");
    EXPECT_TRUE(printedPages().empty());
    // One draft still fits; after it no number is proposed rather than a cut one.
    OpenTagFile_();
    // With Brown's tag cleared only Adams runs, and 9999999999 fits alone.
    ClrTag_(TAG::MonthlyDrafts, static_cast<long>(p[1]));
    CloseTagFile_();
    run("9999999999", printWithoutPreview);
    EXPECT_EQ(storedDrafts()[0].number, "9999999999");
    // LastCheckNumber is now 9999999999. Its successor would not fit, so the proposal is blank and
    // Continue on it is refused.
    EXPECT_EQ(run(nullptr,
                  [](rt::Driver& d) {
                      d.expectMessage("The starting check number must be a positive whole number.");
                      d.answer("OK");
                      d.press("Cancel");
                  }),
              "");
}

TEST_F(DraftRunTest, NumbersCountOnFromTheDigitsAsTyped) {
    const auto p = makeChecks(
        {{"Al", "Adams", "Bolt", "20.00", "", "9"}, {"Bo", "Brown", "Core", "30.00", "", "9"}});
    tagChecks(TAG::MonthlyDrafts, p);
    struct Case {
        const char* typed;
        const char* first;
        const char* second;
        const char* proposedNext;
    };
    // The width as typed is kept: 00123 gives 00124, 0099 gives 0100. Without leading zeros the
    // number may grow a digit: 99 gives 100. The next proposal follows the last number used.
    for (const Case& c : {Case{"00123", "00123", "00124", "00125"},
                          Case{"0099", "0099", "0100", "0101"}, Case{"99", "99", "100", "101"}}) {
        SCOPED_TRACE(c.typed);
        run(c.typed, printWithoutPreview);
        EXPECT_EQ(storedDrafts()[0].number, c.first);
        EXPECT_EQ(storedDrafts()[1].number, c.second);
        EXPECT_EQ(GLO::LastCheckNumber.clipped(), c.second);
        EXPECT_EQ(run(nullptr, [](rt::Driver& d) { d.press("Cancel"); }), c.proposedNext);
    }
}

TEST_F(DraftRunTest, WithNoLastNumberKnownNothingIsProposed) {
    const auto p = makeChecks({{"Al", "Adams", "Bolt", "20.00", "", "3"}});
    tagChecks(TAG::MonthlyDrafts, p);
    // Both an empty and a non-numeric last number give a blank proposal.
    for (const char* last : {"", "abc"}) {
        SCOPED_TRACE(last);
        GLO::LastCheckNumber = last;
        // Continue on the blank proposal is refused rather than starting from 1.
        EXPECT_EQ(
            run(nullptr,
                [](rt::Driver& d) {
                    d.expectMessage("The starting check number must be a positive whole number.");
                    d.answer("OK");
                    d.press("Cancel");
                }),
            "");
        EXPECT_EQ(storedDrafts()[0].number, "1001");
    }
}

TEST_F(DraftRunTest, CancellingTheDestinationWritesNothing) {
    const auto p = makeChecks({{"Al", "Adams", "Bolt", "20.00", "", "3"}});
    tagChecks(TAG::MonthlyDrafts, p);
    GLO::LastCheckNumber = "41";
    // 41 proposes 42. Cancelling at the destination leaves the last number at 41 and the draft
    // unnumbered.
    EXPECT_EQ(run(nullptr,
                  [](rt::Driver& d) {
                      d.waitWindow("Report Destination");
                      d.press("Cancel");
                  }),
              "42");
    EXPECT_EQ(storedDrafts()[0].number, "1001");
    EXPECT_EQ(storedDrafts()[0].left, "3");
    EXPECT_EQ(GLO::LastCheckNumber.clipped(), "41");
    EXPECT_TRUE(printedPages().empty());
}

// The starting number typed is kept once the entry takes it, whatever ends the window or the
// run: the next opening proposes it again when nothing reached paper.
TEST_F(DraftRunTest, TheNumberEnteredIsProposedAgainWhenNothingWasPrinted) {
    const auto p = makeChecks({{"Al", "Adams", "Bolt", "20.00", "", "3"}});
    tagChecks(TAG::MonthlyDrafts, p);
    const struct {
        const char* name;
        std::function<void(rt::Driver&)> end;
    } endings[] = {
        {"window cancelled", [](rt::Driver& d) { d.press("Cancel"); }},
        {"destination cancelled",
         [](rt::Driver& d) {
             d.press("Continue");
             d.waitWindow("Report Destination");
             d.press("Cancel");
         }},
        {"preview closed",
         [](rt::Driver& d) {
             d.press("Continue");
             d.waitWindow("Report Destination");
             d.press("OK");
             d.waitWindow("Generating Report");
             testsupport::runTimersUntilAsked(d);
             d.waitWindow("Report Preview");
             // The report preview's second button.
             d.press(2);  // "Exit Without Printing Report"
             testsupport::answerToTheEnd(d);
         }},
    };
    for (const auto& ending : endings) {
        // A plain number, one with leading zeros, and the smallest positive number.
        for (const char* typed : {"1001", "00120", "1"}) {
            SCOPED_TRACE(std::string(ending.name) + " " + typed);
            GLO::LastCheckNumber = "41";
            rt::Driver d;
            d.start(&EnterStartingCheckNumber);
            d.waitWindow("");
            d.type("LOC:StartingNumber", typed);
            ending.end(d);
            ASSERT_TRUE(d.finish());
            // LastCheckNumber was 41, so a proposal equal to the typed entry shows that the entry
            // itself was kept.
            EXPECT_EQ(run(nullptr, [](rt::Driver& again) { again.press("Cancel"); }), typed);
            EXPECT_EQ(storedDrafts()[0].number, "1001");
            EXPECT_EQ(storedDrafts()[0].left, "3");
        }
    }
    EXPECT_TRUE(printedPages().empty());
}

TEST_F(DraftRunTest, TheRegisterListsTheTaggedDraftsStillToRunAndWritesNothing) {
    // Cole's -2 shows that a negative count still counts as drafts to run; Dunn has drafts left
    // but is untagged.
    const auto p = makeChecks({{"Al", "Adams", "Bolt", "20.00", "", "3"},
                               {"Bo", "Brown", "Core", "30.00", "", "0"},
                               {"Cy", "Cole", "Dyes", "40.00", "", "-2"},
                               {"Di", "Dunn", "Eels", "50.00", "", "4"}});
    tagChecks(TAG::MonthlyDrafts, {p[0], p[1], p[2]});
    rt::Driver d;
    d.start(&PrintDraftRegister);
    printWithoutPreview(d);
    ASSERT_TRUE(d.finish());
    ASSERT_EQ(printedPages().size(), 1u);
    const auto texts = textsOf(printedPages().front());
    EXPECT_THAT(texts, Contains("Check Register"));
    EXPECT_THAT(texts, Contains("Drafts Left"));
    EXPECT_THAT(texts, Contains(HasSubstr("Bolt")));
    EXPECT_THAT(texts, Contains(HasSubstr("Dyes")));       // a negative count is still to run
    EXPECT_THAT(texts, Not(Contains(HasSubstr("Core"))));  // run out
    EXPECT_THAT(texts, Not(Contains(HasSubstr("Eels"))));  // not tagged
    // The register is a report only: Adams' count is still 3.
    EXPECT_EQ(storedDrafts()[0].left, "3");
}

TEST_F(DraftRunTest, ADraftThatCannotBeWrittenIsReportedByNameAndUsesNoNumber) {
    const auto p = makeChecks({{"Al", "Adams", "Bolt", "20.00", "", "3"}});
    tagChecks(TAG::MonthlyDrafts, p);
    GLO::LastCheckNumber = "9";
    long response = 0;
    rt::Driver d;
    d.start([&] {
        // Open on this station for reading only: the draft cannot be written.
        CHECKS.open(rt::ACCESS::ReadOnly | rt::ACCESS::DenyNone);
        // Runs the draft print against the read-only connection opened just above, so writing
        // Adams' draft fails.
        PrintMonthlyDrafts();
        response = GLO::Response;
        CHECKS.close();
    });
    printWithoutPreview(d);
    d.expectMessage(
        "These drafts could not be written and were neither numbered nor printed:\n"
        "Al Adams to Bolt: CHECKS.KVF: Error #5 - Access Denied");
    d.answer("OK");
    ASSERT_TRUE(d.finish());
    // A run in which no draft could be written ends as cancelled.
    EXPECT_EQ(response, RESP::Cancelled);
    EXPECT_TRUE(printedPages().empty());
    EXPECT_EQ(storedDrafts()[0].number, "1001");
    EXPECT_EQ(storedDrafts()[0].left, "3");
    // The failed draft used no number, so the last number stays 9.
    EXPECT_EQ(GLO::LastCheckNumber.clipped(), "9");
}

}  // namespace
