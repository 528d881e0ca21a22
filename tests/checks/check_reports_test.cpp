// The check reports over a real CHECKS file: what each marks and counts down, what it
// prints, and what it passes over.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "checks/check_layout.h"
#include "checks/check_procedures.h"
#include "frame/codes.h"
#include "frame/globals.h"
#include "frame/tagging.h"
#include "records/checks.h"
#include "records/payee.h"
#include "tests/checks/check_test_support.h"
#include "tests/support/print_endings.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace checktest;
using testing::Contains;
using testing::Not;

class CheckReportsTest : public testing::Test {
  protected:
    // SetUp starts the capture of printed pages from none; printedPages() reads it. Each test also
    // gets its own temporary directory, entered for the test's life, so the files the reports open
    // are made fresh there.
    void SetUp() override { recordPrintedPages(); }

    // Runs the report with the check `highlighted` (its last name) in the buffer, as the
    // list leaves it; answers the report's response.
    long run(const std::function<void()>& report, const std::string& highlighted,
             const std::function<void(rt::Driver&)>& drive = printWithoutPreview) {
        // GLO::Response is copied inside the started body, right after the report returns, because
        // the test reads it only after the driver has played `drive` against the report's windows;
        // the test fails unless finish() answers true.
        long response = 0;
        rt::Driver d;
        d.start([&] {
            // The buffer is emptied before the last name is set, so the report finds only the
            // highlighted last name, as the list would leave it.
            CHECKS.clear();
            CHE::LASTNAME.setText(highlighted);
            report();
            response = GLO::Response;
        });
        drive(d);
        EXPECT_TRUE(d.finish());
        return response;
    }

    std::vector<std::string> printedPayees() {
        std::vector<std::string> payees;
        for (const rt::Page& page : printedPages())
            for (const std::string& t : textsOf(page))
                if (t.rfind("Pay ", 0) == 0 && t.size() > 4 && t != "Pay To The" &&
                    t != "Pay Exactly")
                    payees.push_back(t);
        return payees;
    }

    testsupport::TempDir dir{/*enter=*/true};
};

// One row per report: the procedure to run, the tag table to fill before it, and what the three
// stored checks and the page capture must hold after it.
struct Bookkeeping {
    const char* report;
    std::function<void()> procedure;
    long table;                  // tags made before the run (0: none)
    std::string doneAfter[3];    // CHE:DONE of the three checks after the run
    std::string draftsAfter[3];  // CHE:X2 after the run
    // Pages captured by the run. The tagged and all runs give 2, one for each of the two unprinted
    // checks. Three-up gives 1. The reprints give 3, which takes in the already printed Smith 3.
    std::size_t pages;
};

TEST_F(CheckReportsTest, EachReportMarksAndCountsDownAsItsStyleSays) {
    // Smith 1 unprinted with 3 drafts left, smith 2 unprinted with none, Smith 3 printed with
    // 5 left; all three tagged in the table the report reads.
    const std::vector<Bookkeeping> table = {
        {"style 1 tagged",
         &PrintCheckStyle1Tagged,
         TAG::ChecksToPrint,
         {"Y", "Y", "Y"},
         {"2", "", "5"},
         2},
        {"style 2 tagged",
         &PrintCheckStyle2Tagged,
         TAG::ChecksToPrint,
         {"Y", "Y", "Y"},
         {"3", "", "5"},
         2},
        {"style 1 all", &PrintCheckStyle1All, 0, {"Y", "Y", "Y"}, {"2", "", "5"}, 2},
        {"three-up", &PrintCheckStyle2ThreeUp, 0, {"Y", "Y", "Y"}, {"2", "", "5"}, 1},
        // A reprint writes nothing for a check already marked.
        {"reprint 1", &ReprintCheckStyle1, TAG::CheckRegister, {"Y", "Y", "Y"}, {"2", "", "5"}, 3},
        {"reprint 2", &ReprintCheckStyle2, TAG::CheckRegister, {"Y", "Y", "Y"}, {"3", "", "5"}, 3},
    };
    // Read down, the rows compare the styles. Style 1 runs count Smith 1's drafts from 3 to 2,
    // while style 2 runs leave 3. The blank count of smith 2 stays blank, and Smith 3, printed
    // before, keeps 5 in every row. The lower-case smith 2 is still taken with the highlighted
    // SMITH.
    for (const Bookkeeping& row : table) {
        SCOPED_TRACE(row.report);
        // SetUp's capture would carry pages over from the row before, so each row starts it again
        // before counting.
        recordPrintedPages();
        // row.table is 0 for the all and three-up runs, so makeThreeSmiths tags nothing for them.
        const auto pointers = makeThreeSmiths(row.table);
        EXPECT_EQ(run(row.procedure, "SMITH"), RESP::Completed);
        const auto stored = storedChecks();
        // Stops the row before stored[i] is indexed if the file does not hold exactly three
        // checks.
        ASSERT_EQ(stored.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(stored[i].done, row.doneAfter[i]) << i;
            EXPECT_EQ(stored[i].draftsLeft, row.draftsAfter[i]) << i;
        }
        EXPECT_EQ(printedPages().size(), row.pages);
    }
}

TEST_F(CheckReportsTest, ACancelledDestinationReadsAndWritesNothing) {
    // One unprinted check with a blank done mark and 3 drafts left, so any write by the run would
    // show.
    makeChecks({{"Ann", "Smith", "Acme", "10.00", "", "3"}});
    // Cancel at the destination window ends the run before the pass. The response is Cancelled,
    // the mark stays blank, the count stays 3 and no page is captured.
    const long response = run(&PrintCheckStyle1All, "Smith", [](rt::Driver& d) {
        d.waitWindow("Report Destination");
        d.press("Cancel");
    });
    EXPECT_EQ(response, RESP::Cancelled);
    const auto stored = storedChecks();
    EXPECT_EQ(stored.at(0).done, "");
    EXPECT_EQ(stored.at(0).draftsLeft, "3");
    EXPECT_TRUE(printedPages().empty());
}

TEST_F(CheckReportsTest, TheBarCountsAgainstTheChecksOfTheFileAndIsNotFullBeforeTheEnd) {
    // More checks than a fixed count of 500: after 501 read the bar stands at 501 of 520.
    makeChecks(std::vector<Check>(520, Check("Ann", "Smith", "Acme")));
    std::string after501;
    const long response = run(&PrintCheckStyle2ThreeUp, "Smith", [&](rt::Driver& d) {
        d.waitWindow("Report Destination");
        d.press("Print Report");
        d.press("OK");
        d.waitWindow("Generating Report");
        // Each timer tick lets the generating pass read one more batch; twenty of them bring it to
        // the point of 501 read.
        for (int batch = 0; batch < 20; ++batch)
            d.timer();
        // The window's control named "3" holds the bar's text.
        after501 = d.text(rt::ControlName::parse("3"));
        // Cancel mid-pass; answerToTheEnd answers whatever follows, and no page is printed.
        d.press("Cancel");
        testsupport::answerToTheEnd(d);
    });
    EXPECT_EQ(after501, " 96% Completed");
    EXPECT_EQ(response, RESP::Cancelled);
    EXPECT_TRUE(printedPages().empty());
}

TEST_F(CheckReportsTest, TaggedPrintingKeepsToTheHighlightedLastNameInAnyCase) {
    // Jones is tagged but has another last name; Di Smith has the name but no tag.
    const auto pointers = makeChecks({{"Ann", "Smith", "Acme"},
                                      {"Bob", "Jones", "Bolt"},
                                      {"Cy", "SMITH", "Core"},
                                      {"Di", "Smith", "Dyes"}});
    tagChecks(TAG::ChecksToPrint, {pointers[0], pointers[1], pointers[2]});
    // The highlighted name is given in lower case. Smith and SMITH are both taken, printed and
    // marked, which makes two pages.
    EXPECT_EQ(run(&PrintCheckStyle2Tagged, "smith"), RESP::Completed);
    const auto stored = storedChecks();
    EXPECT_EQ(stored[0].done, "Y");
    EXPECT_EQ(stored[1].done, "");  // Jones: another name
    EXPECT_EQ(stored[2].done, "Y");
    EXPECT_EQ(stored[3].done, "");  // not tagged
    EXPECT_EQ(printedPages().size(), 2u);
}

TEST_F(CheckReportsTest, ACheckWithoutPayToIsNeitherPrintedNorMarkedAndIsNamed) {
    makeChecks({{"Ann", "Smith", "Acme"}, {"Bob", "Jones", ""}});
    // With no highlighted name the three-up run takes every check. Bob's blank pay-to keeps him
    // off the page and off the mark, and the closing message names him by check number and name.
    EXPECT_EQ(run(&PrintCheckStyle2ThreeUp, "",
                  [](rt::Driver& d) {
                      printWithoutPreview(d);
                      d.expectMessage(
                          "These checks were not printed because their pay-to name "
                          "is blank:\nCheck 1001 of Bob Jones");
                      d.answer("OK");
                  }),
              RESP::Completed);
    const auto stored = storedChecks();
    EXPECT_EQ(stored[0].done, "Y");
    EXPECT_EQ(stored[1].done, "");
    ASSERT_EQ(printedPages().size(), 1u);
    const auto texts = textsOf(printedPages().front());
    EXPECT_THAT(texts, Contains(testing::HasSubstr("Acme")));
}

TEST_F(CheckReportsTest, TheClientCopyShowsEachChecksOwnPayeeAndBlankForAnUnknownOne) {
    PAYEE.remove();  // CREATE never replaces a file
    PAYEE.create();
    PAYEE.open();
    PAYEE.clear();
    PAY::PAYTO.setText("Acme");
    PAY::ADDRESS.setText("1 Anvil Road");
    PAY::CITYSTATEZIP.setText("Dusty, AZ 85001");
    PAYEE.add();
    PAYEE.close();
    // Acme has a record in PAYEE and Nobody Known has none; the all run prints each check on its
    // own page.
    makeChecks({{"Ann", "Smith", "Acme"}, {"Bob", "Smith", "Nobody Known"}});
    EXPECT_EQ(run(&PrintCheckStyle1All, ""), RESP::Completed);
    ASSERT_EQ(printedPages().size(), 2u);
    // The address is matched as the page holds it, padded with trailing spaces to the field's
    // width.
    EXPECT_THAT(textsOf(printedPages()[0]), Contains("1 Anvil Road                  "));
    // The second check's payee is not in PAYEE: its address lines are blank, not Acme's.
    EXPECT_THAT(textsOf(printedPages()[1]), Not(Contains(testing::HasSubstr("Anvil"))));
    EXPECT_THAT(textsOf(printedPages()[1]), Not(Contains(testing::HasSubstr("Dusty"))));
}

TEST_F(CheckReportsTest, TheRegisterReportListsTheTaggedPrintedChecksOnly) {
    const auto pointers = makeChecks({{"Ann", "Smith", "Acme", "10.00", "Y"},
                                      {"Bob", "Jones", "Bolt", "20.00", ""},
                                      {"Cy", "Brown", "Core", "30.00", "Y"}});
    // Ann is printed and tagged, Bob tagged but unprinted, and Cy printed but untagged, so exactly
    // one check passes both tests.
    tagChecks(TAG::CheckRegister, {pointers[0], pointers[1]});
    EXPECT_EQ(run(&PrintCheckRegister, ""), RESP::Completed);
    ASSERT_EQ(printedPages().size(), 1u);
    const auto texts = textsOf(printedPages().front());
    EXPECT_THAT(texts, Contains("Check Register"));
    EXPECT_THAT(texts, Contains(testing::HasSubstr("Acme")));
    EXPECT_THAT(texts, Not(Contains(testing::HasSubstr("Bolt"))));  // not printed
    EXPECT_THAT(texts, Not(Contains(testing::HasSubstr("Core"))));  // not tagged
    // Nothing was written.
    EXPECT_EQ(storedChecks()[1].done, "");
}

TEST_F(CheckReportsTest, TheStyleWindowsCloseButtonPrintsNothing) {
    makeChecks({{"Ann", "Smith", "Acme"}});
    // Close on the style window is taken as a cancel; the mark stays blank.
    const long response = run(&SelectCheckStyleAll, "", [](rt::Driver& d) {
        d.waitWindow("Select Check Style And Print Check");
        d.press("Close");
    });
    EXPECT_EQ(response, RESP::Cancelled);
    EXPECT_EQ(storedChecks()[0].done, "");
}

TEST_F(CheckReportsTest, AFailedMarkIsReportedByNameAndItsCheckIsNotPrinted) {
    makeChecks({{"Ann", "Smith", "Acme"}});
    std::string message;
    long response = 0;
    rt::Driver d;
    d.start([&] {
        // The file is already open on this station, for reading only: the mark cannot be
        // written.
        CHECKS.open(rt::ACCESS::ReadOnly | rt::ACCESS::DenyNone);
        // The report's own use of CHECKS cannot write the mark. The check it could not mark is
        // left off the print and named in a message that carries the file's error text.
        PrintCheckStyle2ThreeUp();
        response = GLO::Response;
        CHECKS.close();
    });
    d.waitWindow("Report Destination");
    d.press("Print Report");
    d.press("OK");
    // Runs the generating pass through, so the message is only expected once every check has been
    // tried.
    runPassToEnd(d);
    d.expectMessage(
        "These checks could not be marked printed and were not printed:\nCheck 1001 (Acme): "
        "CHECKS.KVF: Error #5 - Access Denied");
    d.answer("OK");
    EXPECT_TRUE(d.finish());
    // The run ends Cancelled, because a check could not be marked.
    EXPECT_EQ(response, RESP::Cancelled);
    EXPECT_TRUE(printedPages().empty());
    EXPECT_EQ(storedChecks()[0].done, "");
}

}  // namespace
