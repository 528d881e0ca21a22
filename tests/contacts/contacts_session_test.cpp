// The contacts procedures driven as a user would, over real record files.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "contacts/client_selection_window.h"
#include "contacts/contact_form_window.h"
#include "contacts/contact_procedures.h"
#include "contacts/contacts_list_window.h"
#include "drivers/driver.h"
#include "frame/codes.h"
#include "frame/globals.h"
#include "frame/procedure_registry.h"
#include "frame/tagging.h"
#include "records/mail.h"
#include "records/zip.h"
#include "reference/reference_procedures.h"
#include "reference/zip_lookup_window.h"
#include "runtime/system/desktop_handover.h"
#include "runtime/text/day_number.h"
#include "runtime/text/fixed_text.h"
#include "runtime/ui/codes.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/scheduler.h"
#include "tests/support/temp_dir.h"

namespace {

// One contact for makeContacts, given in order: first and last name, follow-up day, level-1 count
// and upline mark; a test that names only first and last gets day 0, level 0 and an empty upline.
struct Contact {
    Contact(std::string f, std::string l, long day = 0, int l1 = 0, std::string up = {})
        : first(std::move(f)),
          last(std::move(l)),
          contactDay(day),
          level1(l1),
          upline(std::move(up)) {}
    std::string first, last;
    // A day number of the kind rt::date answers, written into MAI::CONTDAY; the status-icon test
    // shows 0 with no appointment as the plain icon 1.
    long contactDay;
    // Written as an rt::Decimal into MAI::L1 and read back by storedContacts as its text with two
    // decimals, so 7 comes back as "7.00".
    int level1;
    std::string upline;
};

// Each test writes its MAIL and ZIP records first, then runs a procedure through driver, presses
// and types as a user would, and checks the windows, the files afterwards and the addresses in
// handed.
class ContactsSessionTest : public ::testing::Test {
  protected:
    // Globals are reset before the procedures are registered, so no sponsor value or tag count
    // from an earlier test reaches BrowseMAIL; the registry gives the contact and reference
    // procedures that the windows call.
    void SetUp() override {
        resetProgramState();
        RegisterContactProcedures();
        RegisterReferenceProcedures();
        // Each address the program hands to the desktop is appended to handed instead, so a test
        // compares the whole sequence in the order it was handed over.
        rt::setDesktopRecorder(
            [this](const rt::DesktopHandOver& h) { handed.push_back(h.address); });
    }
    // However a test ends, the program-wide state it set goes back for the next one.
    void TearDown() override {
        // Finishing first ends any procedure still running before the recorder, which captures
        // this fixture, is taken away.
        driver.finish();
        rt::setDesktopRecorder(nullptr);
        resetProgramState();
    }
    // Shared by SetUp and TearDown, so a test that fails part way through still leaves these
    // globals cleared.
    static void resetProgramState() {
        // The sponsor globals are what the contact form's sponsor button copies from;
        // TheSponsorButtonTakesTheChosenSponsor sets them.
        GLO::SponsorIdNumber = "";
        GLO::SponsorLevel = "";
        GLO::SponsorName = "";
        GLO::TagCountTable = 0;            // the test thread's tag count of an earlier test
        rt::substituteKey(KEY::Enter, 0);  // the check information's Enter-moves-on
    }

    // Writes the contacts into a new MAIL file; answers their record pointers.
    static std::vector<std::int64_t> makeContacts(const std::vector<Contact>& contacts) {
        // Pointers follow the order of contacts, so pointers[i] belongs to contacts[i].
        std::vector<std::int64_t> pointers;
        // create starts a new file on each call; the AM/PM test removes MAIL at the end of each
        // case before creating it again.
        MAIL.create();
        MAIL.open();
        for (const Contact& c : contacts) {
            // Clearing the buffer before each contact keeps fields of the previous record out of
            // the next one.
            MAIL.clear();
            MAI::FIRSTNAME.setText(c.first);
            MAI::LASTNAME.setText(c.last);
            MAI::CONTDAY.setInteger(c.contactDay);
            MAI::L1.setNumber(rt::Decimal(c.level1));
            MAI::FROMWHAT.setText(c.upline);
            // A fixed date well before today, so the copy test can tell the original's date from
            // the copy's, which is today.
            MAI::DATE.setInteger(rt::date(1, 2, 2020));
            MAIL.add();
            // Read right after add, this is the new record's pointer; SetTag_ takes it to tag that
            // exact record.
            pointers.push_back(MAIL.pointer());
        }
        // The file is closed so that the procedure under test opens it itself.
        MAIL.close();
        return pointers;
    }

    // One contact a row: first name, last name, company, city, state and zip, the fields
    // of the list's six orders.
    using LocatorFields = std::array<const char*, 6>;
    // Only the six locator fields are set; everything else stays as clear left it.
    static void makeLocatorContacts(const std::vector<LocatorFields>& rows) {
        MAIL.create();
        MAIL.open();
        for (const LocatorFields& r : rows) {
            MAIL.clear();
            MAI::FIRSTNAME.setText(r[0]);
            MAI::LASTNAME.setText(r[1]);
            MAI::COMPANYNAME.setText(r[2]);
            MAI::CITY.setText(r[3]);
            MAI::STATE.setText(r[4]);
            MAI::ZIP.setText(r[5]);
            MAIL.add();
        }
        MAIL.close();
    }
    // Index i is the tab caption pressed by name, column i of LocatorFields and the locator entry
    // FirstLocator + i, so the three line up.
    static constexpr const char* kTabs[] = {"First Name", "Last Name", "Company Name",
                                            "City Name",  "State",     "Zip Code"};

    // Every contact in record order, read after the session.
    struct Stored {
        // level1 keeps the number's text, as "7.00"; kind5 is read from MAI::PHONE5, which the
        // copy test expects to hold "Voice Mail".
        std::string first, last;
        long contactDay, date, accessDate;
        std::string level1, upline, kind5;
    };
    // Opens MAIL itself, so tests call it only after driver.finish() has ended the session.
    static std::vector<Stored> storedContacts() {
        std::vector<Stored> all;
        MAIL.open();
        // set() without a key reads in record order; next() answers 0 for as long as it reads a
        // record.
        MAIL.set();
        while (MAIL.next() == 0)
            all.push_back({std::string(rt::clip(MAI::FIRSTNAME.text())),
                           std::string(rt::clip(MAI::LASTNAME.text())),
                           static_cast<long>(MAI::CONTDAY.integer()),
                           static_cast<long>(MAI::DATE.integer()),
                           static_cast<long>(MAI::ACCESSDATE.integer()),
                           MAI::L1.number().toString(), std::string(rt::clip(MAI::FROMWHAT.text())),
                           std::string(rt::clip(MAI::PHONE5.text()))});
        // Closed again so that a later session or check can open the file anew.
        MAIL.close();
        return all;
    }

    // A row number of the contacts list, counted from 1; row 1 is the first shown.
    int selectedRow() {
        return static_cast<int>(driver.active()->prop(windows::contacts_list::ContactsControl::List,
                                                      PROP::SelectedRow));
    }
    std::string selectedLastName() {
        const auto row =
            driver.active()->rowTexts(windows::contacts_list::ContactsControl::List, selectedRow());
        // Column 0 holds the tag mark and column 1 the first name, so column 2 is the last name,
        // as in "X | Andy | Jones | ...".
        return std::string(rt::clip(row.at(2)));
    }

    // The titles of the open windows, bottom first (a window without one: its status text).
    static std::vector<std::string> openWindowTitles() {
        // The scheduler's window order is read under its mutex, while the session's thread may
        // still be opening or closing windows.
        std::lock_guard lock(rt::Scheduler::instance().mutex());
        std::vector<std::string> titles;
        for (const rt::Window* w : rt::Scheduler::instance().zOrder())
            titles.push_back(w->title().empty() ? w->status(1) : w->title());
        return titles;
    }

    testsupport::TempDir dir{/*enter=*/true};
    rt::Driver driver;
    // Filled by the desktop recorder set in SetUp, in the order the addresses were handed over.
    std::vector<std::string> handed;
};

// A copy takes the name but starts its level-1 count at 0 and its upline mark empty; the original
// keeps 7 and "X", and only the copy has today's date and access date.
TEST_F(ContactsSessionTest, CopyStartsANewMemberWithoutLevelCountsOrUplineMark) {
    makeContacts({{"Ann", "Smith", 0, 7, "X"}});
    driver.start(&BrowseMAIL);
    driver.waitWindow("Names And Information");
    driver.press("Cop&y");
    driver.waitWindow("Adding a MAIL Record");
    driver.expectText(rt::ControlName::parse("MAI:FIRSTNAME"), "Ann");
    driver.expectText(rt::ControlName::parse("MAI:L1"), "0");
    driver.expectText(rt::ControlName::parse("MAI:PHONE5"), "Voice Mail");
    driver.press("OK");
    driver.waitWindow("Names And Information");
    driver.press("Close");
    // The session must end before storedContacts opens MAIL.
    ASSERT_TRUE(driver.finish());

    // Two records: the original first and the copy after it, in record order.
    const auto all = storedContacts();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].level1, "7.00");
    EXPECT_EQ(all[0].upline, "X");
    EXPECT_EQ(all[1].first, "Ann");
    EXPECT_EQ(all[1].level1, "0.00");
    EXPECT_EQ(all[1].upline, "");
    EXPECT_EQ(all[1].kind5, "Voice Mail");
    EXPECT_EQ(all[1].date, rt::today());
    EXPECT_EQ(all[1].accessDate, rt::today());
}

// Four contacts share the first name "Bob"; tags on Baker and Dixon have to lead Next Tag to those
// exact records, not to the first Bob it meets.
TEST_F(ContactsSessionTest, NextTagMovesToTheExactNextTaggedContactAmongEqualNames) {
    const auto pointers = makeContacts(
        {{"Bob", "Adams"}, {"Bob", "Baker"}, {"Bob", "Carter"}, {"Bob", "Dixon"}, {"Cy", "Evans"}});
    // The tags are written and the tag file closed before the browse starts, so BrowseMAIL finds
    // them there.
    OpenTagFile_();
    // pointers[1] is Baker and pointers[3] is Dixon.
    SetTag_(TAG::Contacts, static_cast<long>(pointers[1]), "Bob");
    SetTag_(TAG::Contacts, static_cast<long>(pointers[3]), "Bob");
    CloseTagFile_();

    driver.start(&BrowseMAIL);
    driver.waitWindow("Names And Information");
    EXPECT_EQ(selectedLastName(), "Adams");
    driver.press("&Next Tag");
    EXPECT_EQ(selectedLastName(), "Baker");
    driver.press("&Next Tag");
    EXPECT_EQ(selectedLastName(), "Dixon");
    driver.press("&Next Tag");
    // Past the last tag a message appears and the highlight stays on Dixon, which Prev Tag then
    // leaves for Baker.
    driver.expectMessage("There are no more tagged records!");
    driver.answer("OK");
    EXPECT_EQ(selectedLastName(), "Dixon");
    driver.press("&Prev Tag");
    EXPECT_EQ(selectedLastName(), "Baker");
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
}

// Esc in the calendar must leave the follow-up day as it was: it still shows as 05/17/24 and is
// stored as the same day number.
TEST_F(ContactsSessionTest, ACancelledCalendarKeepsTheContactDate) {
    const long day = rt::date(5, 17, 2024);
    makeContacts({{"Ann", "Smith", day}});
    driver.start(&BrowseMAIL);
    driver.waitWindow("Names And Information");
    driver.press("&Open");
    driver.waitWindow("Changing a MAIL Record");
    driver.press("Contact Information");
    driver.press(windows::contact_form::ContactFormControl::ContactCalendar);
    driver.waitWindow("Contact Date");
    driver.key("Esc");
    driver.waitWindow("Changing a MAIL Record");
    // rt::date takes month, day and year, and the form shows the day as mm/dd/yy.
    driver.expectText(rt::ControlName::parse("MAI:CONTDAY"), "05/17/24");
    driver.press("OK");
    driver.waitWindow("Names And Information");
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
    EXPECT_EQ(storedContacts().at(0).contactDay, day);
}

TEST_F(ContactsSessionTest, TheFormHandsOverItsEMailAndWebAddresses) {
    makeContacts({{"Ann", "Smith"}});
    driver.start(&BrowseMAIL);
    driver.waitWindow("Names And Information");
    driver.press("&Open");
    driver.waitWindow("Changing a MAIL Record");
    driver.type("MAI:NOTE2", "ann@example.com");
    driver.type("MAI:WEBSITE", "www.example.com");
    // Nothing has been handed over yet, because typing into the address fields does not send.
    EXPECT_TRUE(handed.empty());
    // " Send E-Mail" acts when it receives the focus: typing the note moves the focus on to it.
    driver.type("MAI:NOTE1", "Met at the fair");
    EXPECT_EQ(driver.active()->focus(), windows::contact_form::ContactFormControl::SendEMailButton);
    driver.press(windows::contact_form::ContactFormControl::WebButton);
    driver.type("MAI:WEBSITE", "file:///etc/passwd");
    driver.press(windows::contact_form::ContactFormControl::WebButton);
    driver.expectMessage(
        "\"file:///etc/passwd\" is not a web address. Only addresses that begin with http:// or "
        "https://, or a site name such as www.example.com, can be opened.");
    driver.answer("OK");
    // Cancelling the form after the hand-overs does not take them back; handed still holds both.
    driver.press("Cancel");
    driver.expectMessage("Are you sure you want to cancel?");
    driver.answer("Yes");
    driver.waitWindow("Names And Information");
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
    EXPECT_EQ(handed,
              (std::vector<std::string>{"mailto:ann@example.com", "http://www.example.com"}));
}

// With an empty ZIP file, Select is disabled and Enter chooses nothing, so the request ends
// Cancelled and the caller's city is kept.
TEST_F(ContactsSessionTest, ZipSelectIsDisabledWhileTheZipListIsEmpty) {
    ZIP.create();
    ZIP.close();
    std::string city;
    long response = 0;
    // The procedure runs on the session's thread; the locals it writes are read only after
    // finish().
    driver.start([&] {
        MAIL.clear();
        MAI::CITY.setText("Keepsake");
        GLO::Request = REQ::Select;
        ZipCode();
        response = GLO::Response;
        city = std::string(rt::clip(MAI::CITY.text()));
    });
    driver.waitWindow("Browse the Zip File");
    EXPECT_FALSE(driver.active()->isEnabled(windows::zip_lookup::ZipLookupControl::Select));
    driver.key("Enter");
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
    EXPECT_EQ(response, RESP::Cancelled);
    EXPECT_EQ(city, "Keepsake");
}

// The zip look-up of a second contact opens at the first city, not at the city chosen
// for the first (which the zip buffer still holds), and with the first row highlighted.
TEST_F(ContactsSessionTest, EveryZipLookUpOpensAtTheFirstCity) {
    // An empty MAIL file, so that BrowseMAIL has a file to open.
    makeContacts({});
    ZIP.create();
    ZIP.open();
    char city[16], zip[8];
    // 61 cities, "Town 00" to "Town 60", with zips 10000 to 10060, in the same order by city and
    // by zip.
    for (int i = 0; i < 61; ++i) {
        std::snprintf(city, sizeof city, "Town %02d", i);
        // "%05d" of 10000 + i gives five digits, as 10050 for i = 50; eight bytes hold them and
        // the terminator.
        std::snprintf(zip, sizeof zip, "%05d", 10000 + i);
        ZIP.clear();
        ZIP::CITY.setText(city);
        ZIP::STATE.setText("NY");
        ZIP::ZIP_.setText(zip);
        ZIP.add();
    }
    ZIP.close();
    namespace Z = windows::zip_lookup::ZipLookupControl;
    // Column 0 of the zip list is the city.
    const auto highlighted = [&] {
        const long row = driver.active()->prop(Z::List, PROP::SelectedRow);
        return std::string(
            rt::clip(driver.active()->rowTexts(Z::List, static_cast<int>(row)).at(0)));
    };
    driver.start(&BrowseMAIL);
    driver.waitWindow("Names And Information");
    // "Town 50" first, so that the second look-up would open near row 50 if it began at the city
    // held from the first.
    const char* chosen[] = {"Town 50", "Town 07"};
    for (const char* town : chosen) {
        SCOPED_TRACE(town);
        driver.press("&Add");
        driver.waitWindow("Adding a MAIL Record");
        // The town is typed as the last name only to tell the two new contacts apart.
        driver.type("MAI:LASTNAME", town);
        driver.press("Z");
        driver.waitWindow("Browse the Zip File");
        driver.expectRow(rt::ControlName::parse("1"), 1, "Town 00 | NY | 10000");
        EXPECT_EQ(highlighted(), "Town 00");
        // Typing into the city entry moves the highlight to that city.
        driver.type("ZIP:CITY", town);
        EXPECT_EQ(highlighted(), town);
        driver.press("&Select");
        driver.waitWindow("Adding a MAIL Record");
        // Select copies the chosen city into the contact's MAI:CITY.
        driver.expectText(rt::ControlName::parse("MAI:CITY"), town);
        driver.press("OK");
        driver.waitWindow("Names And Information");
    }
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
}

// Begin Search with no field filled is refused; a search with no match says so at Edit and leaves
// the criteria typed, shown in upper case; Find Next past the single match says there are no more.
TEST_F(ContactsSessionTest, SearchWithoutCriteriaOrMatchesSaysSo) {
    makeContacts({{"Ann", "Smith"}, {"Bert", "Jones"}});
    driver.start(&BrowseMAIL);
    driver.waitWindow("Names And Information");
    driver.press("&Search");
    driver.waitWindow("Enter Search Criteria");
    driver.press("&Begin Search");
    driver.expectMessage("You must specify at least one search field!");
    driver.answer("OK");
    driver.type("MAI:LASTNAME", "zz");
    driver.press("&Begin Search");
    driver.waitWindow("Begin Search");
    driver.press("&Edit");
    driver.expectMessage("There are no matching records!");
    driver.answer("OK");
    driver.waitWindow("Enter Search Criteria");
    // The "zz" typed earlier comes back as "ZZ".
    driver.expectText(rt::ControlName::parse("MAI:LASTNAME"), "ZZ");
    driver.type("MAI:LASTNAME", "jo");
    driver.press("&Begin Search");
    driver.waitWindow("Begin Search");
    driver.press("&Edit");
    driver.waitWindow("Enter Search Criteria");
    // "jo" finds Bert Jones, the only match.
    driver.expectText(rt::ControlName::parse("MAI:FIRSTNAME"), "Bert");
    driver.press("&Find Next");
    driver.expectMessage("There are no more matching records!");
    driver.answer("OK");
    driver.press("Cancel");
    driver.waitWindow("Names And Information");
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
}

// "an" tags Andy, Ann and Anton; an Unselect search for last names beginning with "s" then untags
// Ann Smith, which leaves two tags.
TEST_F(ContactsSessionTest, SelectTagsTheMatchesAndUnselectUntagsThem) {
    makeContacts({{"Ann", "Smith"}, {"Andy", "Jones"}, {"Bert", "Adams"}, {"Anton", "Baker"}});
    driver.start(&BrowseMAIL);
    driver.waitWindow("Names And Information");
    driver.press("&Search");
    driver.waitWindow("Enter Search Criteria");
    driver.type("MAI:FIRSTNAME", "an");
    driver.press("&Begin Search");
    driver.waitWindow("Begin Search");
    // Control 5 is "&Unselect", which stays hidden until a tag exists.
    EXPECT_FALSE(driver.active()->isVisible(5));  // no tags yet: no "&Unselect"
    driver.press("&Select");
    driver.waitWindow("Names And Information");
    // Control 46 is the show toggle; after Select its caption reads "Sho&w All".
    EXPECT_EQ(driver.text(rt::ControlName::parse("46")), "Sho&w All");
    // Rows 1 and 3 have to be on screen for the two checks that follow.
    EXPECT_EQ(driver.active()->visibleRows(1) >= 3, true);
    // In first-name order Andy is row 1, Ann row 2 and Anton row 3; the "X" in the first column
    // marks each as tagged.
    driver.expectRow(rt::ControlName::parse("1"), 1, "X | Andy | Jones |  |  |  |  |  | ");
    driver.expectRow(rt::ControlName::parse("1"), 3, "X | Anton | Baker |  |  |  |  |  | ");

    // Unselect the last names beginning with S: the Smiths.
    driver.press("&Search");
    driver.waitWindow("Enter Search Criteria");
    driver.type("MAI:LASTNAME", "s");
    driver.press("&Search Type");
    driver.waitWindow("Match Type for STRING Field");
    driver.press("&Begins with this");
    driver.press("OK");
    driver.waitWindow("Enter Search Criteria");
    driver.press("&Begin Search");
    driver.waitWindow("Begin Search");
    driver.press("&Unselect");
    driver.waitWindow("Names And Information");
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
    OpenTagFile_();
    // Andy and Anton stay tagged; only Ann Smith, who matched "begins with s", was untagged.
    EXPECT_EQ(CountTags_(TAG::Contacts), 2);  // Andy and Anton
    CloseTagFile_();
}

// Row 3 of the dial window dials MAI:FAX; after its kind is changed to "Voice Mail", its dial
// button hands over "tel:" and the number typed there.
TEST_F(ContactsSessionTest, PhoneNumbersDialsEachRowsOwnNumber) {
    makeContacts({{"Ann", "Smith"}});
    driver.start(&BrowseMAIL);
    driver.waitWindow("Names And Information");
    driver.press("Phone Numbers");
    driver.waitWindow("Dial Phone Numbers");
    driver.type("MAI:FAX", "555-0133");
    // Choice 5 of the kind list is "Voice Mail".
    driver.choose(rt::ControlName::parse("MAI:PHONE3"), 5);  // "Voice Mail"
    driver.press(7);                                         // row 3's dial button
    driver.press("Close");
    driver.waitWindow("Names And Information");
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
    EXPECT_EQ(handed, (std::vector<std::string>{"tel:555-0133"}));
}

// Only a text of digits, blanks and + - ( ) . / is dialled; each other entry brings a message and
// adds nothing to handed.
TEST_F(ContactsSessionTest, OnlyANumberIsDialled) {
    makeContacts({{"Ann", "Smith"}});
    driver.start(&BrowseMAIL);
    driver.waitWindow("Names And Information");
    driver.press("Phone Numbers");
    driver.waitWindow("Dial Phone Numbers");
    // Each literal becomes a std::string, so that front() and the concatenation in the message
    // work on it.
    for (const std::string number : {"--help", "javascript:x", "555-0133;x", "(555) 013.3/4"}) {
        driver.type("MAI:FAX", number);
        driver.press(7);  // row 3's dial button
        // The one valid entry starts with "(", and it brings no message.
        if (number.front() == '(') continue;
        driver.expectMessage("\"" + number +
                             "\" is not a telephone number. A telephone number holds digits, and "
                             "may hold blanks and the signs + - ( ) . /.");
        driver.answer("OK");
    }
    driver.press("Close");
    driver.waitWindow("Names And Information");
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
    // In the tel: address the blank is written as %20, while the parentheses, dot and slash stay
    // as typed.
    EXPECT_EQ(handed, (std::vector<std::string>{"tel:(555)%20013.3/4"}));
}

// Each case writes its own AM and PM values and opens the form; any text but a blank one shows
// ticked, "0" too, while "" and " " show unticked.
TEST_F(ContactsSessionTest, TheAmAndPmBoxesShowTickedForAnyValueButBlank) {
    namespace F = windows::contact_form::ContactFormControl;
    struct Case {
        const char* am;
        const char* pm;
        bool amTicked, pmTicked;
    };
    for (const Case& c :
         {Case{"1", "", true, false}, Case{"X", "yes", true, true}, Case{" ", "0", false, true}}) {
        SCOPED_TRACE(std::string(c.am) + "/" + c.pm);
        // Each case creates MAIL anew; MAIL.remove() at the end of the loop clears the way for the
        // next one.
        makeContacts({{"Ann", "Smith"}});
        MAIL.open();
        MAIL.set();
        ASSERT_EQ(MAIL.next(), 0);
        // Fields are reached here by control name through rt::Field and written back to the record
        // with put().
        rt::Field(MAIL, "MAI:AM").setText(c.am);
        rt::Field(MAIL, "MAI:PM").setText(c.pm);
        ASSERT_EQ(MAIL.put(), 0);
        MAIL.close();
        driver.start(&BrowseMAIL);
        driver.waitWindow("Names And Information");
        driver.press("&Open");
        driver.waitWindow("Changing a MAIL Record");
        EXPECT_EQ(driver.active()->control(F::Am)->checked, c.amTicked);
        EXPECT_EQ(driver.active()->control(F::Pm)->checked, c.pmTicked);
        driver.press("Cancel");
        driver.waitWindow("Names And Information");
        driver.press("Close");
        ASSERT_TRUE(driver.finish());
        MAIL.remove();
    }
}

// The first pass types "Dropped" and cancels the form, the second types "Kept" and presses OK;
// only the second text reaches the file, so the notes window's Ok alone writes nothing.
TEST_F(ContactsSessionTest, AdditionalNotesAreWrittenWithTheContactOnly) {
    makeContacts({{"Ann", "Smith"}});
    driver.start(&BrowseMAIL);
    driver.waitWindow("Names And Information");
    for (const bool keep : {false, true}) {
        driver.press("&Open");
        driver.waitWindow("Changing a MAIL Record");
        driver.press("Add'l Notes");
        driver.waitWindow("Additional Notes");
        driver.type("MAI:NOTES3", keep ? "Kept" : "Dropped");
        driver.press("&Ok");
        driver.waitWindow("Changing a MAIL Record");
        driver.press("More Notes");
        // The form shows CHECK1 as "1", while the record stores "X", as the check after the
        // session expects.
        driver.expectText(rt::ControlName::parse("MAI:CHECK1"), "1");
        if (keep) {
            driver.press("OK");
        } else {
            driver.press("Cancel");
            driver.expectMessage("Are you sure you want to cancel?");
            driver.answer("Yes");
        }
        driver.waitWindow("Names And Information");
    }
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
    MAIL.open();
    MAIL.set();
    ASSERT_EQ(MAIL.next(), 0);
    EXPECT_EQ(MAI::NOTES3.text(), "Kept");
    EXPECT_EQ(MAI::CHECK1.text(), "X");
    MAIL.close();
}

// The sponsor button fills the contact's sponsor fields from the globals: the id cut to its first
// 15 characters, a level one above the sponsor's (3 becomes 4), and the name as given.
TEST_F(ContactsSessionTest, TheSponsorButtonTakesTheChosenSponsor) {
    makeContacts({{"Ann", "Smith"}});
    GLO::SponsorIdNumber = "ID-0000000042-77";
    GLO::SponsorLevel = "3";
    GLO::SponsorName = "Carl Best";
    driver.start(&BrowseMAIL);
    driver.waitWindow("Names And Information");
    driver.press("&Open");
    driver.waitWindow("Changing a MAIL Record");
    driver.press("...");
    driver.expectText(rt::ControlName::parse("MAI:SPONSORID"), "ID-0000000042-7");
    driver.expectText(rt::ControlName::parse("MAI:LEVEL"), "4");
    driver.expectText(rt::ControlName::parse("MAI:SPONSOR"), "Carl Best");
    driver.press("OK");
    driver.waitWindow("Names And Information");
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
}

// SelectClient answers Completed with the chosen contact in the buffer only in select mode; Close,
// the close box and any call without the select request answer Cancelled and leave Bert Jones in
// the buffer.
TEST_F(ContactsSessionTest, SelectClientHandsBackOnlyAContactChosenInSelectMode) {
    makeContacts({{"Ann", "Smith"}, {"Bert", "Jones"}, {"Carl", "Brown"}, {"Bert", "Adams"}});
    const rt::ControlName list = rt::ControlName::parse("2");
    struct Outcome {
        long response = 0;
        std::string first, last;
    } out;
    // The caller's record: Bert Jones, read from the file; a second Bert comes after him.
    auto run = [&](long request) {
        // request is captured by value, so each call of run keeps its own request while the
        // procedure runs on the session's thread.
        driver.start([&, request] {
            MAIL.open();
            // The loop stops on the first "Jones" in last-name order, or at the end of the file.
            MAIL.set(MAI::KEYLASTNAME);
            while (MAIL.next() == 0 && rt::clip(MAI::LASTNAME.text()) != "Jones") {
            }
            GLO::Request = request;
            SelectClient();
            // out is read only after driver.finish() ends the procedure.
            out = {GLO::Response, std::string(rt::clip(MAI::FIRSTNAME.text())),
                   std::string(rt::clip(MAI::LASTNAME.text()))};
            MAIL.close();
        });
        driver.waitWindow("");  // the window has no title, only its heading
    };
    auto highlighted = [&] {
        const int row = static_cast<int>(driver.active()->prop(
            windows::client_selection::ClientControl::List, PROP::SelectedRow));
        // Column 1 of the selection list is the last name; column 0 is the first name.
        return std::string(rt::clip(
            driver.active()->rowTexts(windows::client_selection::ClientControl::List, row).at(1)));
    };

    // Select mode opens on the caller's contact; "&Select" hands back the one chosen.
    run(REQ::Select);
    EXPECT_EQ(highlighted(), "Jones");
    // Row 1 is Ann Smith, since the list starts in first-name order.
    driver.choose(list, 1);
    driver.click(list, 1, "RightClick");
    driver.answer("&Select");
    ASSERT_TRUE(driver.finish());
    EXPECT_EQ(out.response, RESP::Completed);
    EXPECT_EQ(out.first + " " + out.last, "Ann Smith");

    // Close and the close box answer Cancelled and leave the caller's record whole.
    for (const char* how : {"Close", "close box"}) {
        SCOPED_TRACE(how);
        run(REQ::Select);
        driver.choose(list, 3);
        driver.key("Insert");  // offers no insert
        if (std::string(how) == "Close")
            driver.press("Close");
        else
            driver.close();
        ASSERT_TRUE(driver.finish());
        EXPECT_EQ(out.response, RESP::Cancelled);
        EXPECT_EQ(out.first + " " + out.last, "Bert Jones");
    }

    // Without the select request nothing selects: button, popup and double-click.
    run(0);
    EXPECT_FALSE(driver.active()->isEnabled(windows::client_selection::ClientControl::Select));
    driver.choose(list, 2);
    driver.click(list, 2, "RightClick");
    // Without the select request the popup still offers Select, but greyed; cancel closes the
    // popup.
    EXPECT_EQ(driver.backend().pendingDialogs().at(0)->menu, "~&Select");  // greyed
    driver.cancel();
    driver.click(list, 2, "DoubleClick");
    // The double click changed nothing: the untitled selection window is still the active one.
    EXPECT_EQ(driver.active()->title(), "");  // still open
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
    EXPECT_EQ(out.response, RESP::Cancelled);
    EXPECT_EQ(out.first + " " + out.last, "Bert Jones");
    // None of the three sessions added or removed a record.
    EXPECT_EQ(storedContacts().size(), 4u);
}

// While the check window is open, Enter is turned into Tab and moves the focus on; after its OK,
// Enter is Enter again.
TEST_F(ContactsSessionTest, EnterMovesOnInTheCheckInformationAndIsEnterAgainAfterwards) {
    makeContacts({{"Ann", "Smith"}});
    driver.start(&BrowseMAIL);
    driver.waitWindow("Names And Information");
    driver.press("&Open");
    driver.waitWindow("Changing a MAIL Record");
    driver.press("Enter Basic Check Information");
    driver.waitWindow("");
    driver.type("MAI:BANKNAME", "First Bank");
    // Typing the bank name has moved the focus on to the bank address, control 17.
    EXPECT_EQ(driver.active()->focus(), 17);  // the bank address
    EXPECT_EQ(rt::substitutedKey(KEY::Enter), KEY::Tab);
    driver.key("Enter");
    EXPECT_EQ(driver.active()->focus(), 19);  // Enter moves on to the bank's city
    // The amount typed as MONTHLYAMOUNT is stored in MAI::AMOUNT as 125.50.
    driver.type("MAI:MONTHLYAMOUNT", "125.50");
    driver.press("OK");
    driver.waitWindow("Changing a MAIL Record");
    // Back on the contact form, Enter is no longer turned into Tab; TearDown resets it in case a
    // test stops while it is still turned.
    EXPECT_EQ(rt::substitutedKey(KEY::Enter), KEY::Enter);
    driver.press("OK");
    driver.waitWindow("Names And Information");
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
    MAIL.open();
    MAIL.set();
    ASSERT_EQ(MAIL.next(), 0);
    EXPECT_EQ(std::string(rt::clip(MAI::BANKNAME.text())), "First Bank");
    EXPECT_EQ(MAI::AMOUNT.number(), rt::Decimal("125.50"));
    MAIL.close();
}

// Edit This closes both search windows and opens the form on the found contact, directly over the
// list.
TEST_F(ContactsSessionTest, EditThisHandsTheFoundContactToTheContactForm) {
    makeContacts({{"Ann", "Smith"}, {"Bert", "Jones"}});
    driver.start(&BrowseMAIL);
    driver.waitWindow("Names And Information");
    driver.press("&Search");
    driver.waitWindow("Enter Search Criteria");
    driver.type("MAI:LASTNAME", "jones");
    driver.press("&Begin Search");
    driver.waitWindow("Begin Search");
    driver.press("&Edit");
    driver.waitWindow("Enter Search Criteria");
    driver.expectText(rt::ControlName::parse("MAI:FIRSTNAME"), "Bert");
    driver.press("&Edit This");
    driver.waitWindow("Changing a MAIL Record");
    EXPECT_EQ(openWindowTitles(),
              (std::vector<std::string>{"Names And Information", "Changing a MAIL Record"}));
    driver.type("MAI:FIRSTNAME", "Berta");
    driver.press("OK");
    driver.waitWindow("Names And Information");
    // After an edit the toggle reads "Sho&w Tagged", not the "Sho&w All" that Select leaves.
    EXPECT_EQ(driver.text(rt::ControlName::parse("46")), "Sho&w Tagged");
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
    const auto all = storedContacts();
    ASSERT_EQ(all.size(), 2u);
    // Bert Jones is the second record in record order.
    EXPECT_EQ(all[1].first, "Berta");
}

// The first Select, with no tags yet, asks nothing; "No" for Bert keeps Ann tagged; "Yes" for Carl
// clears both, so one tag remains.
TEST_F(ContactsSessionTest, SelectAsksWhetherToClearOldSelectionsWhenTagsExist) {
    makeContacts({{"Ann", "Smith"}, {"Bert", "Jones"}, {"Carl", "Adams"}});
    driver.start(&BrowseMAIL);
    driver.waitWindow("Names And Information");
    for (const char* name : {"ann", "bert", "carl"}) {
        driver.press("&Search");
        driver.waitWindow("Enter Search Criteria");
        driver.type("MAI:FIRSTNAME", name);
        driver.press("&Begin Search");
        driver.waitWindow("Begin Search");
        driver.press("&Select");
        if (std::string(name) != "ann") {
            driver.expectMessage("Clear old selections first?");
            driver.answer(std::string(name) == "bert" ? "No" : "Yes");
        }
        driver.waitWindow("Names And Information");
    }
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
    OpenTagFile_();
    EXPECT_EQ(CountTags_(TAG::Contacts), 1);  // Carl's search cleared Ann and Bert
    CloseTagFile_();
}

// Each contact pairs a follow-up day with an appointment day and the status icon expected in
// column 3; the list shows them in the order of cases, A1 to B1.
TEST_F(ContactsSessionTest, StatusIconsShowFollowUpsAndAppointmentsAgainstToday) {
    const long today = rt::today();
    // The appointment field is text, so a day number is written as its decimal digits.
    auto day = [](long d) { return std::to_string(d); };
    struct Case {
        const char* first;
        long followUp;
        std::string appointment;  // a day number kept as text
        int icon;
    } cases[] = {
        {"A1", today + 3, day(today - 2), 5},  // a follow-up ahead wins over a past appointment
        {"A2", today + 3, day(today), 5},
        {"A3", 0, day(today + 9), 4},
        {"A4", today, "", 2},
        {"A5", 0, day(today), 2},
        {"A6", 0, day(today - 5), 6},
        {"A7", today - 1, "", 6},
        {"A8", 0, "", 1},
        // What no date is, as an import may leave it, is no appointment.
        {"A9", 0, day(rt::date(12, 31, 9999) + 1), 1},
        {"B1", 0, "12345678901234567890", 1},
    };
    // MAIL is built by hand here, because APPOINTMENTDATE is not a field of Contact.
    MAIL.create();
    MAIL.open();
    for (const Case& c : cases) {
        MAIL.clear();
        MAI::FIRSTNAME.setText(c.first);
        MAI::CONTDAY.setInteger(c.followUp);
        MAI::APPOINTMENTDATE.setText(c.appointment);
        MAIL.add();
    }
    MAIL.close();
    OpenTagFile_();
    CloseTagFile_();
    driver.start(&BrowseMAIL);
    driver.waitWindow("Names And Information");
    // &Tag tags the highlighted first row.
    driver.press("&Tag");  // A1 tagged: its tag column shows icon 3
    const rt::ControlState* list =
        driver.active()->control(windows::contacts_list::ContactsControl::List);
    ASSERT_TRUE(list && list->rows);
    // The list shows every case, A1 to B1 by first name, so row r belongs to cases[r - 1].
    ASSERT_EQ(list->rows->rowCount(), static_cast<int>(std::size(cases)));
    for (int row = 1; row <= list->rows->rowCount(); ++row) {
        SCOPED_TRACE(cases[row - 1].first);
        // The rules the cases trace: a follow-up ahead gives 5 whatever the appointment; a later
        // appointment alone gives 4; a follow-up or appointment today gives 2; one in the past
        // gives 6; none, or an appointment text that is no date, gives 1.
        EXPECT_EQ(list->rows->field(row, 3).asNumber(), rt::Decimal(cases[row - 1].icon));
    }
    // The tagged row 1 shows "X" and tag icon 3 in columns 0 and 1; the untagged row 2 shows icon
    // 1.
    EXPECT_EQ(list->rows->field(1, 0).asText(), "X");
    EXPECT_EQ(list->rows->field(1, 1).asNumber(), rt::Decimal(3));
    EXPECT_EQ(list->rows->field(2, 1).asNumber(), rt::Decimal(1));
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
}

// Alex to Zlex, one first letter each, are more than a page, so the thumb is shown; clicking each
// visible row in turn must move it further down, starting from 0.
TEST_F(ContactsSessionTest, FirstNameThumbFollowsTheHighlightedContact) {
    std::vector<Contact> contacts;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        contacts.push_back({std::string(1, letter) + "lex", "Row"});
    makeContacts(contacts);
    driver.start(&BrowseMAIL);
    driver.waitWindow("Names And Information");
    const int list = windows::contacts_list::ContactsControl::List;
    const int rows = driver.active()->visibleRows(list);
    ASSERT_GE(rows, 3);
    ASSERT_LT(rows, 26);  // a full page, so the thumb is shown
    int previous = -1;
    for (int row = 1; row <= rows; ++row) {
        driver.click(rt::ControlName::parse(std::to_string(list)), row, "LeftClick");
        // The thumb is read after each click, once the highlight has moved to the clicked row.
        const int thumb = static_cast<int>(driver.active()->prop(list, PROP::VerticalThumb));
        SCOPED_TRACE(row);
        if (row == 1) {
            EXPECT_EQ(thumb, 0);
        }
        EXPECT_GT(thumb, previous);  // a later first letter stands further down
        previous = thumb;
    }
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
}

// Each tab has to reorder the list so that the contact first in that order is on top, in the
// contacts list and in the client selection alike.
TEST_F(ContactsSessionTest, EachTabListsTheContactsInItsOwnOrder) {
    // Each contact sorts first in exactly one order.
    const std::vector<LocatorFields> rows = {
        {"Aa", "Zz", "Zz", "Zz", "ZZ", "99999"}, {"Zb", "Aa", "Zz", "Zz", "ZZ", "99999"},
        {"Zc", "Zz", "Aa", "Zz", "ZZ", "99999"}, {"Zd", "Zz", "Zz", "Aa", "ZZ", "99999"},
        {"Ze", "Zz", "Zz", "Zz", "AA", "99999"}, {"Zf", "Zz", "Zz", "Zz", "ZZ", "00001"}};
    makeLocatorContacts(rows);
    driver.start(&BrowseMAIL);
    driver.waitWindow("Names And Information");
    const int list = windows::contacts_list::ContactsControl::List;
    // First Name is pressed last, so each press switches from one order to another.
    for (int i : {1, 2, 3, 4, 5, 0}) {
        SCOPED_TRACE(kTabs[i]);
        driver.press(kTabs[i]);
        // In the contacts list the first name is column 1, after the tag column.
        EXPECT_EQ(std::string(rt::clip(driver.active()->rowTexts(list, 1).at(1))), rows[i][0]);
    }
    driver.press("Close");
    ASSERT_TRUE(driver.finish());

    // The client selection list has the same six orders; its rows start with the first name.
    driver.start([] {
        GLO::Request = REQ::Select;
        SelectClient();
    });
    driver.waitWindow("");
    const int clients = windows::client_selection::ClientControl::List;
    for (int i : {1, 2, 3, 4, 5, 0}) {
        SCOPED_TRACE(std::string("SelectClient ") + kTabs[i]);
        driver.press(kTabs[i]);
        EXPECT_EQ(std::string(rt::clip(driver.active()->rowTexts(clients, 1).at(0))), rows[i][0]);
    }
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
}

// Each locator entry takes what was typed as text, "0" too (zip codes may begin with it),
// and typing in the list goes on from it; a text past every contact shows the last one.
TEST_F(ContactsSessionTest, EveryLocatorEntryLocatesTextsBeginningWithZero) {
    // Every field of a contact holds the same text, so each order lists them alike.
    std::vector<LocatorFields> rows;
    for (const char* v : {"00", "01", "05", "10", "90", "95"})
        rows.push_back({v, v, v, v, v, v});
    // With every field alike, each of the six orders lists 00, 01, 05, 10, 90, 95.
    makeLocatorContacts(rows);
    driver.start(&BrowseMAIL);
    driver.waitWindow("Names And Information");
    struct Step {
        const char* entry;  // typed into the locator entry (nullptr: none)
        const char* keys;   // then typed into the list
        const char* highlighted;
    };
    // "9" first, so that a "0" left unlocated would show on "90".
    const Step steps[] = {{"9", "", "90"},  {"0", "", "00"},  {"0", "1", "01"}, {"9", "", "90"},
                          {"00", "", "00"}, {"9", "5", "95"}, {"05", "", "05"}, {"99", "", "95"},
                          {"0", "0", "00"}, {"1", "0", "10"}, {"zz", "", "95"}};
    using windows::contacts_list::ContactsControl::FirstLocator;
    for (int i = 0; i < 6; ++i) {
        driver.press(kTabs[i]);
        for (const Step& s : steps) {
            SCOPED_TRACE(std::string(kTabs[i]) + ": \"" + s.entry + "\" then \"" + s.keys + "\"");
            // FirstLocator + i is the locator entry of tab i.
            driver.type(FirstLocator + i, s.entry);
            for (const char* k = s.keys; *k; ++k)
                driver.key(std::string(1, *k));
            const auto row = driver.active()->rowTexts(
                windows::contacts_list::ContactsControl::List, selectedRow());
            EXPECT_EQ(std::string(rt::clip(row.at(1))), s.highlighted);
        }
    }
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
}

// Only Bob's addresses are handed over: a mailto: address and the https address as it stands; Cy's
// missing e-mail and program path each bring a message instead.
TEST_F(ContactsSessionTest, TheListHandsOverTheHighlightedContactsAddresses) {
    MAIL.create();
    MAIL.open();
    const char* rows[][3] = {{"Ann", "ann@example.com", "www.ann.example"},
                             {"Bob", "bob@example.com", "https://bob.example/shop"},
                             {"Cy", "", "C:\\Windows\\notepad.exe"}};
    for (auto& r : rows) {
        MAIL.clear();
        MAI::FIRSTNAME.setText(r[0]);
        MAI::NOTE2.setText(r[1]);
        MAI::WEBSITE.setText(r[2]);
        MAIL.add();
    }
    MAIL.close();
    driver.start(&BrowseMAIL);
    driver.waitWindow("Names And Information");
    const auto list = rt::ControlName::parse("1");
    // Row 2 is Bob.
    driver.choose(list, 2);
    driver.press("E-Mail");
    driver.press("Web");
    driver.choose(list, 3);  // no e-mail address and a program: nothing is handed over
    driver.press("E-Mail");
    driver.expectMessage(
        "No e-mail address is given. An e-mail address holds one \"@\" with a name before it "
        "and a domain after it, such as ann@example.com.");
    driver.answer("OK");
    driver.press("Web");
    driver.expectMessage(
        "\"C:\\Windows\\notepad.exe\" is not a web address. Only addresses that begin with "
        "http:// or https://, or a site name such as www.example.com, can be opened.");
    driver.answer("OK");
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
    EXPECT_EQ(handed,
              (std::vector<std::string>{"mailto:bob@example.com", "https://bob.example/shop"}));
}

// Without a mouse: Tab from the list's first focus reaches every tool button in the tool bar's
// order, and Space or Enter on one calls what it names.
TEST_F(ContactsSessionTest, EveryToolButtonIsReachedByTabAndPressedBySpaceOrEnter) {
    namespace C = windows::contacts_list::ContactsControl;
    struct Row {
        int control;
        const char* calls;  // the procedure called; nullptr: a program of the desktop
    };
    const Row toolBar[] = {
        {C::ToolChecksToPrint, "PostChecksToPrint"},
        {C::ToolCheckRegister, "BrowseCheckRegister"},
        {C::ToolMonthlyDrafts, "BrowseMonthlyDrafts"},
        {C::ToolInvoice, "SelectInvoiceCompany"},
        {C::ToolFileManager, nullptr},
        {C::ToolWordProcessor, nullptr},
        {C::ToolHelp, "HelpBrowse"},
        {C::ToolMlmPanel, "DownlinePanel"},
        {C::ToolEnvelope, "SelectEnvelopeCompany"},
        {C::ToolContacts, "BrowseContacts"},
        {C::ToolAppointments, "BrowseAppointments"},
        {C::ToolZipCodes, "ZipCode"},
        {C::ToolAreaCodes, "AreaCodes"},
        {C::ToolBusinessCards, "BrowsePrintBusinessCards"},
    };
    std::vector<std::string> called;
    for (const Row& r : toolBar)
        if (r.calls)
            RegisterProcedure(r.calls, [&called, name = std::string(r.calls)] {
                called.push_back(name);
                GLO::Response = RESP::Cancelled;
            });
    // The stand-ins go with the test, however it ends.
    struct StandIns {
        const Row* begin;
        const Row* end;
        // Registering nullptr removes each recording procedure; RegisterReferenceProcedures then
        // registers its own names again, so that later tests find them even if this one stops
        // early.
        ~StandIns() {
            for (const Row* r = begin; r != end; ++r)
                if (r->calls) RegisterProcedure(r->calls, nullptr);
            RegisterReferenceProcedures();
        }
    } standIns{std::begin(toolBar), std::end(toolBar)};
    makeContacts({{"Ann", "Lee"}});
    driver.start(&BrowseMAIL);
    rt::Window* w = driver.active();
    ASSERT_NE(w, nullptr);
    auto tab = [&] {
        driver.key("Tab");
        driver.settle();
    };
    // Tab until it comes round, every control it stops on.
    std::vector<int> stops;
    // The loop stops at the first control reached twice; 80 steps bounds it if the focus never
    // comes round.
    for (int i = 0; i < 80; ++i) {
        tab();
        if (std::find(stops.begin(), stops.end(), w->focus()) != stops.end()) break;
        stops.push_back(w->focus());
    }
    std::vector<int> toolStops, expected;
    for (const Row& r : toolBar)
        expected.push_back(r.control);
    // The tool buttons' ids run from ToolChecksToPrint to ToolBusinessCards, so this range picks
    // them out of the stops, kept in Tab order.
    for (int c : stops)
        if (c >= C::ToolChecksToPrint && c <= C::ToolBusinessCards) toolStops.push_back(c);
    EXPECT_EQ(toolStops, expected);

    bool enter = false;
    for (const Row& row : toolBar) {
        // The file manager and word processor go to the desktop and are not pressed here.
        if (!row.calls) continue;
        SCOPED_TRACE(row.calls);
        // Tab goes on from where the previous press left the focus, up to 80 steps.
        for (int i = 0; i < 80 && w->focus() != row.control; ++i)
            tab();
        ASSERT_EQ(w->focus(), row.control);
        const std::size_t before = called.size();
        // Space and Enter take turns, so each key presses six of the twelve named buttons.
        driver.key(enter ? "Enter" : "Space");
        driver.settle();
        enter = !enter;
        ASSERT_EQ(called.size(), before + 1);
        EXPECT_EQ(called.back(), row.calls);
        // Every call answers Cancelled, so the contacts list stays the active window.
        ASSERT_EQ(driver.active(), w);
    }
    // The window is closed without Close; TearDown's finish() ends the session.
    driver.close();
}

}  // namespace
