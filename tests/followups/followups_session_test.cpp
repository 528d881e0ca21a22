// The follow-up and appointment lists, forms and clearing passes driven as a user would,
// over a real MAIL file.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "checks/check_procedures.h"
#include "contacts/contact_procedures.h"
#include "drivers/driver.h"
#include "followups/follow_up_form_window.h"
#include "followups/follow_ups_list_window.h"
#include "followups/followup_procedures.h"
#include "frame/codes.h"
#include "frame/globals.h"
#include "records/mail.h"
#include "runtime/text/day_number.h"
#include "runtime/text/fixed_text.h"
#include "tests/followups/follow_up_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace followuptest;
using windows::follow_up_form::FollowUpFormControl::AppointmentCalendar;
using windows::follow_up_form::FollowUpFormControl::AppointmentType;
using windows::follow_up_form::FollowUpFormControl::ContactCalendar;
using windows::follow_up_form::FollowUpFormControl::EMail1;
using windows::follow_ups_list::DatedListControl::List;
// Tests press the list's Close control by this number, and it is what lets driver.finish() report
// that the program ended.
constexpr int kCloseList = windows::follow_ups_list::DatedListControl::Close;

// Each test gets a fresh folder for the MAIL file that makeContacts writes, one driver, and
// today's day number, read once so the dates written and the dates expected are offsets from the
// same day.
class FollowUpsSessionTest : public ::testing::Test {
  protected:
    // SetUp runs before every test body, so these procedures are registered before any
    // driver.start opens a list or its form.
    void SetUp() override {
        RegisterContactProcedures();
        RegisterFollowUpProcedures();
    }
    // finish() also runs after an ASSERT stopped a test halfway, so a session left open ends with
    // its test.
    void TearDown() override { driver.finish(); }

    // Lets the timers run until the program has ended.
    void runToEnd() {
        // Up to 1000 rounds, each settling the program first. The loop stops when the program has
        // ended, when a dialog waits for an answer only the test can give, or when no timer is
        // left to fire. Otherwise it fires the next timer, which moves a clearing pass on by one
        // step. The bound keeps a pass that never ends from hanging the test.
        for (int round = 0; round < 1000; ++round) {
            driver.settle();
            if (driver.ended() || !driver.backend().pendingDialogs().empty() ||
                !driver.backend().fireNextTimer())
                return;
        }
    }

    // Row r of the list: its shown fields as values.
    const rt::RowSource& rows() {
        // Reads the list through the active window, so call it only while the list is on top. Rows
        // are counted from 1 and fields from 0.
        const rt::ControlState* list = driver.active()->control(List);
        EXPECT_TRUE(list && list->rows);
        return *list->rows;
    }

    testsupport::TempDir dir{/*enter=*/true};
    rt::Driver driver;
    // A contact's follow-up of 0 means none: "None" below never shows in the list.
    const long today = rt::today();
};

TEST_F(FollowUpsSessionTest, ContactsListsOnlyFollowUpsInDayOrderWithTheirIcons) {
    // Expected order is by day, whatever the order of creation: -10, -3, 0, +5. Field 0 is the
    // day, field 1 the icon (3 past, 1 today, 2 later), field 3 the first name.
    makeContacts({{"Past", "A", today - 3},
                  {"None", "B", 0},
                  {"Today", "C", today},
                  {"Later", "D", today + 5},
                  {"Older", "E", today - 10}});
    driver.start(&BrowseContacts);
    driver.waitWindow("Contacts");
    struct Expected {
        const char* first;
        long day;
        int icon;
    } expected[] = {{"Older", today - 10, 3},
                    {"Past", today - 3, 3},
                    {"Today", today, 1},
                    {"Later", today + 5, 2}};
    ASSERT_EQ(rows().rowCount(), 4);
    for (int row = 1; row <= 4; ++row) {
        SCOPED_TRACE(expected[row - 1].first);
        EXPECT_EQ(rows().field(row, 0).asNumber(), rt::Decimal(expected[row - 1].day));
        EXPECT_EQ(rows().field(row, 1).asNumber(), rt::Decimal(expected[row - 1].icon));
        EXPECT_EQ(rt::clip(rows().field(row, 3).asText()), expected[row - 1].first);
    }
    // The side panel follows the row chosen.
    driver.choose(rt::ControlName::parse("3"), 3);
    driver.expectText(rt::ControlName::parse("MAI:FIRSTNAME"), "Today");
    driver.press(kCloseList);
    ASSERT_TRUE(driver.finish());
}

TEST_F(FollowUpsSessionTest, AppointmentsListInDayThenTimeOrderWithAmAndPmIcons) {
    // Tuples are first, last, follow-up, appointment day, time, am, pm. "Nothing" has no
    // appointment and is not listed. Within today, Night at 02:00 comes before Morning at 09:00.
    // The am/pm icon is 4 for pm alone and 5 for am, also when pm is set too (Next), and 0 for
    // neither (Gone).
    makeContacts({{"Morning", "A", 0, today, "09:00", "1", ""},
                  {"Night", "B", 0, today, "02:00", "", "1"},
                  {"Gone", "C", 0, today - 2, "10:00", "", ""},
                  {"Nothing", "D", today + 1, 0, "11:00", "1", ""},
                  {"Next", "E", 0, today + 1, "10:00", "1", "1"},
                  // Past 31 December 9999 (as an import may leave it): no date, no icon.
                  {"Far", "F", 0, rt::date(12, 31, 9999) + 1, "10:00", "", ""}});
    driver.start(&BrowseAppointments);
    driver.waitWindow("Appointments");
    struct Expected {
        const char* first;
        int dayIcon, amPmIcon;
    } expected[] = {
        {"Far", 0, 0}, {"Gone", 3, 0}, {"Night", 1, 4}, {"Morning", 1, 5}, {"Next", 2, 5}};
    ASSERT_EQ(rows().rowCount(), static_cast<int>(std::size(expected)));
    for (int row = 1; row <= rows().rowCount(); ++row) {
        SCOPED_TRACE(expected[row - 1].first);
        EXPECT_EQ(rows().field(row, 1).asNumber(), rt::Decimal(expected[row - 1].dayIcon));
        EXPECT_EQ(rows().field(row, 4).asNumber(), rt::Decimal(expected[row - 1].amPmIcon));
        EXPECT_EQ(rt::clip(rows().field(row, 7).asText()), expected[row - 1].first);
    }
    driver.press(kCloseList);
    ASSERT_TRUE(driver.finish());
}

TEST_F(FollowUpsSessionTest, ClearOldContactsBlanksOnlyPastFollowUpsAndClosesTheList) {
    // Past is the only contact whose follow-up day has gone by; its appointment is also past, to
    // show that this pass leaves it alone.
    makeContacts({{"Past", "A", today - 3, today - 3},
                  {"None", "B", 0},
                  {"Today", "C", today},
                  {"Later", "D", today + 5}});
    driver.start(&BrowseContacts);
    driver.waitWindow("Contacts");
    driver.press("Clear Old Contacts");
    // The pass runs on timers and closes the list itself, so no Close is pressed before the
    // program ends.
    runToEnd();
    ASSERT_TRUE(driver.ended());
    ASSERT_TRUE(driver.finish());

    const auto all = storedContacts();
    ASSERT_EQ(all.size(), 4u);
    // storedContacts answers in the order makeContacts wrote, so all[0] is Past and all[2], all[3]
    // are Today and Later.
    const Stored& past = all[0];
    EXPECT_EQ(past.followUp, 0);
    EXPECT_EQ(past.followUpKind, "");
    EXPECT_EQ(past.contactNotes, "");
    EXPECT_EQ(past.contactLetter, "");
    EXPECT_EQ(past.contactResults, "notes results");
    // Its appointment is not the follow-up pass's business.
    EXPECT_EQ(past.appointmentDate, std::to_string(today - 3));
    EXPECT_EQ(past.appointmentNotes, "notes appointment");
    for (std::size_t i = 1; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].first);
        EXPECT_EQ(all[i].followUpKind, "Call Back");
        EXPECT_EQ(all[i].contactNotes, "notes contact");
        EXPECT_EQ(all[i].contactLetter, "notes letter");
        EXPECT_EQ(all[i].contactResults, "notes results");
    }
    EXPECT_EQ(all[2].followUp, today);
    EXPECT_EQ(all[3].followUp, today + 5);
}

// The clearing passes' bars count the file's contacts: never "100% Completed" while contacts
// are still to be cleared (they once counted against a fixed 100 and stood full after four
// batches), and rising as the pass goes on.
TEST_F(FollowUpsSessionTest, TheClearingPassesNeverShowAFullBarWhileContactsRemain) {
    struct Case {
        const char* command;
        void (*list)();
        const char* listTitle;
    };
    for (const Case& c : {Case{"Clear Old Contacts", &BrowseContacts, "Contacts"},
                          Case{"Clear Old Appointments", &BrowseAppointments, "Appointments"}}) {
        SCOPED_TRACE(c.command);
        std::vector<Contact> contacts;
        // Odd contacts have a follow-up three days ago and an appointment two days ago, and even
        // ones have both in the future, so either pass has exactly 200 contacts to clear.
        for (int n = 0; n < 400; ++n)
            contacts.emplace_back("Name" + std::to_string(n), "L", n % 2 ? today - 3 : today + 3,
                                  n % 2 ? today - 2 : today + 2, "09:00", "1", "");
        makeContacts(contacts);
        // A driver of its own for each command, so the second pass starts on a fresh session.
        rt::Driver d;
        d.start(c.list);
        d.waitWindow(c.listTitle);
        d.press(c.command);
        std::vector<int> shown;  // the percentage shown at each timer event
        for (int round = 0; round < 100; ++round) {
            d.settle();
            rt::Window* w = d.active();
            // Reading stops once the progress window is gone or no timer is left; std::stoi takes
            // the leading number of a text such as "40% Completed".
            if (!w || w->title() != "Processing Records") break;
            const std::string text = d.text(rt::ControlName::parse("3"));
            ASSERT_NE(text.find("% Completed"), std::string::npos) << text;
            shown.push_back(std::stoi(text));
            if (!d.backend().fireNextTimer()) break;
        }
        ASSERT_TRUE(d.finish());
        ASSERT_GE(shown.size(), 5u) << "200 contacts are cleared in batches of 25";
        // Never full while readings were taken, never falling, and moving at least once between
        // the first reading and the last.
        EXPECT_LT(*std::max_element(shown.begin(), shown.end()), 100);
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
        EXPECT_LT(shown.front(), shown.back());
        int cleared = 0;
        for (const Stored& contact : storedContacts())
            cleared += contact.followUp == 0 || contact.appointmentDate.empty();
        EXPECT_EQ(cleared, 200);
    }
}

TEST_F(FollowUpsSessionTest, ClearOldAppointmentsBlanksOnlyPastAppointments) {
    // Past has both days gone by; the appointments pass must blank only the appointment's fields
    // and keep the follow-up. None has a time and am/pm but no date, which makes it no appointment
    // to clear.
    makeContacts({{"Past", "A", today - 4, today - 1, "09:00", "1", ""},
                  {"None", "B", 0, 0, "10:00", "1", "1"},
                  {"Today", "C", 0, today, "11:00", "", "1"},
                  {"Later", "D", 0, today + 2, "12:00", "1", ""}});
    driver.start(&BrowseAppointments);
    driver.waitWindow("Appointments");
    driver.press("Clear Old Appointments");
    runToEnd();
    ASSERT_TRUE(driver.ended());
    ASSERT_TRUE(driver.finish());

    const auto all = storedContacts();
    ASSERT_EQ(all.size(), 4u);
    const Stored& past = all[0];
    EXPECT_EQ(past.appointmentDate, "");
    EXPECT_EQ(past.appointmentType, "");
    EXPECT_EQ(past.time, "");
    EXPECT_EQ(past.am, "");
    EXPECT_EQ(past.subject, "");
    EXPECT_EQ(past.appointmentNotes, "");
    EXPECT_EQ(past.followUp, today - 4);  // the follow-up stays
    EXPECT_EQ(past.contactNotes, "notes contact");
    // Without an appointment, or with one today or later: untouched.
    EXPECT_EQ(all[1].time, "10:00");
    EXPECT_EQ(all[1].am, "1");
    EXPECT_EQ(all[1].pm, "1");
    EXPECT_EQ(all[1].appointmentType, "Business");
    EXPECT_EQ(all[1].appointmentNotes, "notes appointment");
    EXPECT_EQ(all[2].appointmentDate, std::to_string(today));
    EXPECT_EQ(all[3].subject, "Subject Later");
}

TEST_F(FollowUpsSessionTest, AFollowUpAddedThroughAddNewContactsIsListedAsDueToday) {
    // Ann has no follow-up, so only Bob is on the Contacts list; she is reached through Add New
    // Contacts.
    makeContacts({{"Ann", "Smith", 0}, {"Bob", "Jones", today + 1}});
    driver.start(&BrowseContacts);
    driver.waitWindow("Contacts");
    driver.press("Add New Contacts");
    driver.waitWindow("Add New Contacts");
    driver.expectRow(rt::ControlName::parse("11"), 1, "Ann | Smith | ");
    driver.press("&Open");
    driver.waitWindow("Changing a MAIL Record");
    driver.press(ContactCalendar);
    driver.waitWindow("Contact Date");
    // Enter takes the calendar's preset day, today.
    driver.key("Enter");  // today
    driver.waitWindow("Changing a MAIL Record");
    driver.press("OK");
    driver.waitWindow("Add New Contacts");
    driver.press("Close");
    ASSERT_TRUE(driver.finish());  // the follow-ups list closed itself

    driver.start(&BrowseContacts);
    driver.waitWindow("Contacts");
    // Now due today, Ann comes before Bob (tomorrow) and carries icon 1.
    ASSERT_EQ(rows().rowCount(), 2);
    EXPECT_EQ(rt::clip(rows().field(1, 3).asText()), "Ann");
    EXPECT_EQ(rows().field(1, 1).asNumber(), rt::Decimal(1));
    driver.press(kCloseList);
}

TEST_F(FollowUpsSessionTest, ACancelledCalendarKeepsBothDatesAndTheBankLineKeepsThirtyCharacters) {
    makeContacts({{"Ann", "Smith", today + 7, today + 9, "09:00"}});
    // Writes a 30-character bank line straight into the first record before any form opens, so the
    // form below starts from a full-length value.
    MAIL.open();
    MAIL.set();
    MAIL.next();
    const std::string bankLine = "Springfield, Illinois 62704-12";  // 30 characters
    MAI::BANKCITYSTATEZIP.setText(bankLine);
    MAIL.put();
    MAIL.close();
    for (auto procedure : {&BrowseAppointments, &BrowseContacts}) {
        driver.start(procedure);
        driver.waitWindow(procedure == &BrowseContacts ? "Contacts" : "Appointments");
        driver.press("&Change");
        driver.waitWindow("Changing a MAIL Record");
        driver.press("Appointments");
        driver.press(AppointmentCalendar);
        driver.waitWindow("Appointment Date");
        // Esc cancels each calendar; the stored follow-up and appointment days must stay as they
        // were.
        driver.key("Esc");
        driver.waitWindow("Changing a MAIL Record");
        driver.press("Contact Information");
        driver.press(ContactCalendar);
        driver.waitWindow("Contact Date");
        driver.key("Esc");
        driver.waitWindow("Changing a MAIL Record");
        driver.press("&Name & Address File ");
        driver.type("MAI:CKECKNAME", "Ann Smith");
        // Saving through OK rewrites the record, and all 30 characters of the bank line must
        // survive the save.
        driver.press("OK");
        driver.waitWindow(procedure == &BrowseContacts ? "Contacts" : "Appointments");
        driver.press(kCloseList);
        ASSERT_TRUE(driver.finish());
        const Stored stored = storedContacts().at(0);
        EXPECT_EQ(stored.followUp, today + 7);
        EXPECT_EQ(stored.appointmentDate, std::to_string(today + 9));
        EXPECT_EQ(stored.bankCityStateZip, bankLine);
    }
}

// The pay-to field looks its payee up as it gains the focus, also when the driver types into
// it, as on the widgets: a blank pay-to opens the payee list, where the typing has no field.
TEST_F(FollowUpsSessionTest, TypingIntoThePayToFirstRunsItsLookUp) {
    makeContacts({{"Ann", "Smith", today + 7, today + 9, "09:00"}});
    driver.start(&BrowseContacts);
    driver.waitWindow("Contacts");
    // Registered only now, after the list is open and before the form gives the pay-to field the
    // focus, since the look-up opens the payee list from those procedures.
    RegisterCheckProcedures();  // the payee list
    driver.press("&Change");
    driver.waitWindow("Changing a MAIL Record");
    driver.press("&Name & Address File ");
    // Giving the blank pay-to the focus opens the payee list first, so the typing finds no field
    // of its own and the driver throws.
    EXPECT_THROW(driver.type(windows::follow_up_form::FollowUpFormControl::PayTo, "Acme"),
                 rt::DriverError);
    driver.waitWindow("Select The Pay To");
    driver.press("Close");
    driver.waitWindow("Changing a MAIL Record");
}

// Each edition opens on its own first page, with the focus in a field of that page.
TEST_F(FollowUpsSessionTest, EachFormOpensOnItsFirstPage) {
    // One contact is enough: each case opens that same record in one form.
    makeContacts({{"Ann", "Smith", today + 7, today + 9, "09:00"}});
    struct Case {
        void (*list)();
        const char* title;
        int focused;
    } cases[] = {{&BrowseContacts, "Contacts", EMail1},
                 {&BrowseAppointments, "Appointments", AppointmentType}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        driver.start(c.list);
        driver.waitWindow(c.title);
        driver.press("&Change");
        driver.waitWindow("Changing a MAIL Record");
        // The Sheet control's text names the page shown; "1" is the first.
        EXPECT_EQ(driver.text(rt::ControlName::parse(
                      std::to_string(windows::follow_up_form::FollowUpFormControl::Sheet))),
                  "1");
        // The focus must lie on a field of that first page: EMail1 for contacts, AppointmentType
        // for appointments.
        EXPECT_EQ(driver.active()->focus(), c.focused);
        // Cancel on an unchanged record goes straight back to the list, which is then closed for
        // the next case.
        driver.press("Cancel");
        driver.waitWindow(c.title);
        driver.press(kCloseList);
        ASSERT_TRUE(driver.finish());
    }
}

}  // namespace
