// The checks screens driven as a user would: the list of checks to print with its total,
// the check form's numbering, cancel and client copy, and the telephone search.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <functional>
#include <thread>

#include "checks/check_form_window.h"
#include "checks/check_procedures.h"
#include "checks/checks_to_print_window.h"
#include "contacts/contact_procedures.h"
#include "frame/codes.h"
#include "frame/globals.h"
#include "frame/search_criteria.h"
#include "frame/tagging.h"
#include "records/checks.h"
#include "records/mail.h"
#include "runtime/text/fixed_text.h"
#include "tests/checks/check_test_support.h"
#include "tests/support/faulty_vfs.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace checktest;
namespace F = windows::check_form::CheckFormControl;

// SetUp registers the contact and check procedures before any test starts the driver, since the
// check screens call into both; selecting a client opens the contact list. TearDown finishes the
// driver, so one left running when an assertion stops a test is still ended.
class CheckScreensTest : public testing::Test {
  protected:
    void SetUp() override {
        RegisterContactProcedures();
        RegisterCheckProcedures();
    }
    void TearDown() override { driver.finish(); }

    testsupport::TempDir dir{/*enter=*/true};
    rt::Driver driver;
};

TEST_F(CheckScreensTest, TheListTotalsTheUnprintedChecksOnly) {
    // $8.25 is 10.25 plus -2.00. Brown's 500.00 is printed and left out of the total. Rows 2 and 3
    // show that only the two unprinted checks are listed.
    makeChecks({{"Ann", "Smith", "Acme", "10.25"},
                {"Bob", "Jones", "Bolt", "-2.00"},
                {"Cy", "Brown", "Core", "500.00", "Y"}});
    driver.start(&PostChecksToPrint);
    driver.waitWindow("Post Checks To Print");
    driver.expectText(rt::ControlName::parse("LOC:Total"), "$8.25");
    const int list = windows::checks_to_print::ChecksToPrintControl::List;
    EXPECT_FALSE(driver.active()->rowTexts(list, 2).empty());
    EXPECT_TRUE(driver.active()->rowTexts(list, 3).empty());
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
}

// A read that fails while the list sums its checks gives a warning and no total: the sum of
// the checks read before it is no figure to show.
TEST_F(CheckScreensTest, AReadThatFailsDuringTheTotalIsWarnedOfAndShowsNoTotal) {
    // 600 checks of 1.00 each, so the total, $600.00, needs many reads beyond those of the list's
    // first page.
    std::vector<Check> many;
    for (int n = 0; n < 600; ++n)
        many.emplace_back("Ann", "Smith " + std::to_string(n), "Acme", "1.00");
    makeChecks(many);
    // The reads of the record file that the list's opening makes: its page's, then its total's.
    int reads = 0;
    {
        testsupport::FaultyFileSystem disk;
        // The run is expected to show the full $600.00, so the fault given here is never reached.
        // The run only counts the reads the opening makes.
        disk.inject({testsupport::FaultOp::Read, "CHECKS.KVF", SQLITE_IOERR_READ, EIO, 1 << 30});
        driver.start(&PostChecksToPrint);
        driver.waitWindow("Post Checks To Print");
        driver.expectText(rt::ControlName::parse("LOC:Total"), "$600.00");
        reads = disk.calls(testsupport::FaultOp::Read);
        driver.press("Close");
        ASSERT_TRUE(driver.finish());
    }
    // More than 20 reads gives room for the midpoint to fall among the total's reads rather than
    // the page's.
    ASSERT_GT(reads, 20);
    // Half way through: the list's page took the first few reads, the total the rest.
    testsupport::FaultyFileSystem disk;
    // This time read number reads / 2 fails, once only, as failures() confirms below. That read
    // falls inside the summing.
    disk.inject({testsupport::FaultOp::Read, "CHECKS.KVF", SQLITE_IOERR_READ, EIO, reads / 2, 1});
    rt::Driver again;
    again.start(&PostChecksToPrint);
    // No wait for the list's window: it never settles showing a total, and the warning comes up
    // instead.
    again.settle();
    again.expectMessage(
        "Error: (disk I/O error (266)) attempting to access a record from the Checks file.  "
        "Returning to previous window.");
    again.answer("OK");
    EXPECT_TRUE(again.finish()) << "the list closes";
    EXPECT_EQ(disk.failures(), 1);
}

TEST_F(CheckScreensTest, PrintedTakesUpperCaseAndAStoredLowerCaseMarkCountsAsPrinted) {
    // Bob's mark is stored as lower-case "y".
    makeChecks({{"Ann", "Smith", "Acme", "10.00"}, {"Bob", "Jones", "Bolt", "2.00", "y"}});
    driver.start(&PostChecksToPrint);
    driver.waitWindow("Post Checks To Print");
    // Bob's "y" is printed: he is neither listed nor counted.
    driver.expectText(rt::ControlName::parse("LOC:Total"), "$10.00");
    const int list = windows::checks_to_print::ChecksToPrintControl::List;
    EXPECT_TRUE(driver.active()->rowTexts(list, 2).empty());
    driver.press("&Open");
    driver.waitWindow("Enter Check Information");
    // A lower-case "y" typed on Ann's form is stored as "Y", and the total drops to $0.00.
    driver.type("CHE:DONE", "y");
    driver.press("OK");
    driver.waitWindow("Post Checks To Print");
    driver.expectText(rt::ControlName::parse("LOC:Total"), "$0.00");
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
    EXPECT_EQ(storedChecks()[0].done, "Y");
}

TEST_F(CheckScreensTest, AnInsertIsNumberedOnAndACancelRemovesIt) {
    makeChecks({{"Ann", "Smith", "Acme"}, {"Bob", "Jones", "Bolt"}});
    driver.start(&PostChecksToPrint);
    driver.waitWindow("Post Checks To Print");
    // The new check's form shows CHECKID 3, the next after the two stored, and the defaults for
    // funds and both symbol letters. Cancel removes the inserted record, so two remain.
    driver.press("&Add");
    driver.waitWindow("Enter Check Information");
    driver.expectText(rt::ControlName::parse("CHE:CHECKID"), "3");
    driver.expectText(rt::ControlName::parse("CHE:FUNDS"), "Payable In U.S. Funds");
    driver.expectText(rt::ControlName::parse("CHE:CKSIGN"), "C");
    driver.expectText(rt::ControlName::parse("CHE:ANSIGN"), "A");
    driver.press("Cancel");
    driver.waitWindow("Post Checks To Print");
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
    EXPECT_EQ(storedChecks().size(), 2u);
}

// A new MAIL file holding one client, Ann Smith, with her bank, and what `fill` sets besides.
void makeClient(const std::function<void()>& fill) {
    MAIL.remove();  // CREATE never replaces a file
    MAIL.create();
    MAIL.open();
    MAIL.clear();
    MAI::FIRSTNAME.setText("Ann");
    MAI::LASTNAME.setText("Smith");
    MAI::BANKNAME.setText("First Bank");
    MAI::TRANSIT.setText("123456789");
    // fill runs after the common fields and before add, so it can set more MAI fields or override
    // these.
    fill();
    MAIL.add();
    MAIL.close();
}

TEST_F(CheckScreensTest, ACancelledClientListCopiesNothingAndAChosenClientIsCopied) {
    makeClient([] {
        MAI::DRAFTDAY.setInteger(15);
        MAI::HOMEPHONE.setText("555-123-4567 x9");
    });
    makeChecks({});
    std::string first, bank, draftDay, phone;
    long response = 0;
    // With a cleared buffer and the Insert request, UpdateCheck opens the form for a new check.
    driver.start([&] {
        CHECKS.clear();
        GLO::Request = REQ::Insert;
        UpdateCheck();
        response = GLO::Response;
    });
    driver.waitWindow("Enter Check Information");
    driver.press(F::SelectClient);
    driver.waitWindow("");  // the client list has no title
    // Close on the client list copies nothing, and the first name stays blank.
    driver.press("Close");
    driver.waitWindow("Enter Check Information");
    driver.expectText(rt::ControlName::parse("CHE:FIRSTNAME"), "");
    driver.press(F::SelectClient);
    driver.waitWindow("");  // the client list has no title
    // Select copies the client's names and bank into the check.
    driver.press("&Select");
    driver.waitWindow("Enter Check Information");
    driver.expectText(rt::ControlName::parse("CHE:FIRSTNAME"), "Ann");
    driver.expectText(rt::ControlName::parse("CHE:BANKNAME"), "First Bank");
    // Cancel after a copy asks whether to save. No leaves the file empty and the response
    // Cancelled.
    driver.press("Cancel");
    driver.expectMessage("Do you want to save the changes to this record?");
    driver.answer("No");
    ASSERT_TRUE(driver.finish());
    EXPECT_EQ(response, RESP::Cancelled);
    EXPECT_TRUE(storedChecks().empty());
}

// A client's negative monthly amount copied into the check is refused on OK with the
// reason, and the check keeps its amount.
TEST_F(CheckScreensTest, ANegativeMonthlyAmountCopiedFromTheClientIsRefusedOnOkWithItsReason) {
    makeClient([] {
        MAI::PAYTO.setText("Acme");
        MAI::ACCOUNTNUMBER.setText("987654");
        MAI::MONTHLYAMOUNT.setText("-50");
    });
    makeChecks({{"Bob", "Jones", "Acme", "125.50"}});
    // Loads the one stored check by CHECKID and asks the form to change it.
    driver.start([] {
        CHECKS.open();
        CHECKS.set(CHE::KEYCHECKID);
        CHECKS.next();
        GLO::Request = REQ::Change;
        UpdateCheck();
    });
    driver.waitWindow("Enter Check Information");
    driver.press(F::SelectClient);
    driver.waitWindow("");
    driver.press("&Select");
    driver.waitWindow("Enter Check Information");
    driver.expectText(rt::ControlName::parse("CHE:MONTHLYAMOUNT"), "-$50.00");
    driver.type("CHE:CHECKNUMBER", "1001");
    driver.press("OK");
    // The refusal gives the amount field's range and its two decimal places.
    driver.expectMessage(
        "-$50.00 is less than 0.00. Type a number from 0.00 to 99,999.99, with at most 2 "
        "decimal places.");
    driver.answer("OK");
    driver.waitWindow("Enter Check Information");
    driver.press("Cancel");
    driver.expectMessage("Do you want to save the changes to this record?");
    driver.answer("No");
    ASSERT_TRUE(driver.finish());
    // After No the stored record is still the single Jones check.
    ASSERT_EQ(storedChecks().size(), 1u);
    EXPECT_EQ(storedChecks()[0].last, "Jones");
}

TEST_F(CheckScreensTest, TheCheckNumberTabListsInTextOrderAndTaggingIsEmptiedOnOpening) {
    // Check numbers are kept as text: "9" for Ann, "10" for Bob.
    Check nine("Ann", "Smith", "Acme");
    nine.checkNumber = "9";
    Check ten("Bob", "Jones", "Bolt");
    ten.checkNumber = "10";
    const auto pointers = makeChecks({nine, ten});
    // Both are tagged before the list opens, so the empty tag column below shows that opening
    // clears the tags.
    tagChecks(TAG::ChecksToPrint, pointers);
    const int list = windows::checks_to_print::ChecksToPrintControl::List;
    auto firstNameOfRow = [&](int row) {
        for (const std::string& text : driver.active()->rowTexts(list, row))
            if (rt::clip(text) == "Ann" || rt::clip(text) == "Bob")
                return std::string(rt::clip(text));
        return std::string();
    };
    driver.start(&PostChecksToPrint);
    driver.waitWindow("Post Checks To Print");
    // The default order puts Ann first.
    EXPECT_EQ(firstNameOfRow(1), "Ann");
    // The tags of the last visit are gone.
    EXPECT_EQ(rt::clip(driver.active()->rowTexts(list, 1).front()), "");
    driver.press("Check Number");
    EXPECT_EQ(firstNameOfRow(1), "Bob");  // "10" sorts before "9"
    // The highlight stays on the check it was on (Ann's, now the second row).
    driver.press("&Tag");
    // The tag mark "X" lands in the first column of the highlighted row, Ann's row 2, and not in
    // row 1.
    EXPECT_EQ(rt::clip(driver.active()->rowTexts(list, 2).front()), "X");
    EXPECT_EQ(rt::clip(driver.active()->rowTexts(list, 1).front()), "");
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
}

TEST_F(CheckScreensTest, TheFormShowsTheSymbolLettersAndWritesThemOnlyWithARealChange) {
    makeChecks({{"Ann", "Smith", "Acme"}});
    // setSigns writes the letters straight into the stored record, bypassing the form; storedSigns
    // reads them back together.
    auto setSigns = [](const char* onUs, const char* transit) {
        CHECKS.open();
        CHECKS.set(CHE::KEYCHECKID);
        CHECKS.next();
        CHE::CKSIGN.setText(onUs);
        CHE::ANSIGN.setText(transit);
        CHECKS.put();
        CHECKS.close();
    };
    auto storedSigns = [] {
        CHECKS.open();
        CHECKS.set(CHE::KEYCHECKID);
        CHECKS.next();
        std::string signs = CHE::CKSIGN.text() + CHE::ANSIGN.text();
        CHECKS.close();
        return signs;
    };
    // The stored "XY" differs from the letters the form shows, C and A.
    setSigns("X", "Y");
    driver.start(&PostChecksToPrint);
    driver.waitWindow("Post Checks To Print");
    driver.press("&Open");
    driver.waitWindow("Enter Check Information");
    driver.expectText(rt::ControlName::parse("CHE:CKSIGN"), "C");
    driver.expectText(rt::ControlName::parse("CHE:ANSIGN"), "A");
    // The letters alone are no change: no question, nothing written.
    driver.press("Cancel");
    driver.waitWindow("Post Checks To Print");
    EXPECT_EQ(storedSigns(), "XY");
    driver.press("&Open");
    driver.waitWindow("Enter Check Information");
    // A memo is a real change. OK writes the record, and with it the letters the form shows.
    driver.type("CHE:CHECKMEMO", "March");
    driver.press("OK");
    driver.waitWindow("Post Checks To Print");
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
    EXPECT_EQ(storedSigns(), "CA");
}

// An account number longer than the bank line's 18 characters is refused where it is typed:
// a message, and the entry shows the number from before; 18 characters are taken.
TEST_F(CheckScreensTest, AnAccountNumberTooLongForTheBankLineIsRefusedWhereTyped) {
    makeChecks({{"Ann", "Smith", "Acme"}});
    driver.start(&PostChecksToPrint);
    driver.waitWindow("Post Checks To Print");
    driver.press("&Open");
    driver.waitWindow("Enter Check Information");
    const rt::ControlName account = rt::ControlName::parse("CHE:ACCOUNTNUMBER");
    // Nineteen characters, one more than the bank line holds.
    driver.type("CHE:ACCOUNTNUMBER", "1234567890123456789");
    driver.expectMessage(
        "The account number is too long for the bank line: it holds at most 18 characters.");
    driver.answer("OK");
    // The entry goes back to the number the check held before.
    driver.expectText(account, "987654");
    driver.type("CHE:ACCOUNTNUMBER", "123456789012345678");
    driver.press("OK");
    driver.waitWindow("Post Checks To Print");
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
    // Reopens the file to read what OK wrote.
    CHECKS.open();
    CHECKS.set(CHE::KEYCHECKID);
    CHECKS.next();
    EXPECT_EQ(std::string(rt::clip(CHE::ACCOUNTNUMBER.text())), "123456789012345678");
    CHECKS.close();
}

// The other station: its own connection on its own thread.
void payToFromOtherStation(const char* payTo) {
    // join waits for the other station's put, so the change is in the file before the form's OK.
    std::thread([payTo] {
        CHECKS.open();
        CHECKS.set(CHE::KEYCHECKID);
        CHECKS.next();
        CHE::PAYTO.setText(payTo);
        CHECKS.put();
        CHECKS.close();
    }).join();
}

TEST_F(CheckScreensTest, TheSearchFormsChangeIsCompletedOnlyWhenWrittenOrUnchanged) {
    struct Case {
        const char* what;
        const char* typed;         // nullptr: nothing typed
        const char* otherStation;  // nullptr: no change elsewhere
        long response;
        const char* stored;
    };
    // The cases are: a typed change that is written; OK with nothing typed; and a typed change
    // that another station's write gets in ahead of.
    const Case cases[] = {
        {"written", "Mine", nullptr, RESP::Completed, "Mine"},
        {"unchanged", nullptr, nullptr, RESP::Completed, "Acme"},
        {"lost to another station", "Mine", "Other", RESP::Cancelled, "Other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeChecks({{"Ann", "Smith", "Acme"}});
        long response = 0;
        driver.start([&] {
            CHECKS.open();
            CHECKS.set(CHE::KEYCHECKID);
            CHECKS.next();
            GLO::Request = REQ::Change;
            SearchChecks();
            response = GLO::Response;
        });
        driver.waitWindow("Record Will Be Changed");
        // The other station writes while the form is open, so the form's OK finds the record
        // changed under it.
        if (c.otherStation) payToFromOtherStation(c.otherStation);
        if (c.typed) driver.type("CHE:PAYTO", c.typed);
        driver.press("OK");
        // On a conflict the message comes first, then the form is shown again.
        if (c.otherStation) {
            driver.expectMessage("This record was changed by another station.");
            driver.answer("OK");
            driver.waitWindow("Record Will Be Changed");
            // The other station's version is shown; leaving keeps it.
            driver.expectText(rt::ControlName::parse("CHE:PAYTO"), c.otherStation);
            driver.press("Cancel");
        }
        ASSERT_TRUE(driver.finish());
        // Completed for a write or for no change; Cancelled when the change was lost.
        EXPECT_EQ(response, c.response);
        CHECKS.open();
        CHECKS.set(CHE::KEYCHECKID);
        CHECKS.next();
        EXPECT_EQ(rt::clip(CHE::PAYTO.text()), c.stored);
        CHECKS.close();
    }
}

TEST(CheckSearch, EqualsOnTheTelephoneComparesEveryDigit) {
    testsupport::TempDir dir{/*enter=*/true};
    makeChecks({});
    CHECKS.open();
    // One search field, the telephone, read through its number picture.
    SearchCriteria criteria(CHECKS, {{1, FieldKind::NumberPicture, "CHE:PHONE"}});
    criteria.setType(1, MATCH::Equals);
    CHE::PHONE.setText("555-123-4567");
    // Saves the entered telephone as the value the criterion compares against.
    criteria.save();
    struct Case {
        const char* phone;
        bool found;
    };
    // Only the digits are compared. The undashed "5551234567" matches, and a blank telephone or
    // one with other digits does not.
    for (const Case& c : {Case{"555-123-4567", true}, Case{"555-999-0000", false},
                          Case{"5551234567", true}, Case{"", false}}) {
        CHE::PHONE.setText(c.phone);
        EXPECT_EQ(criteria.passesAll(), c.found) << c.phone;
    }
    CHECKS.close();
}

}  // namespace
