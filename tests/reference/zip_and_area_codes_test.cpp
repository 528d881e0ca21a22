// The zip-code and area-code tables driven as a user would.

#include <gtest/gtest.h>

#include <string>

#include "drivers/driver.h"
#include "frame/codes.h"
#include "frame/globals.h"
#include "records/areacode.h"
#include "records/mail.h"
#include "records/zip.h"
#include "reference/reference_procedures.h"
#include "runtime/text/fixed_text.h"
#include "runtime/ui/window.h"
#include "tests/support/temp_dir.h"

namespace {

// Fixture for every test below. TearDown calls driver.finish() even after a test has already
// asserted on it, so a test that stops early still ends the program it drove.
class ReferenceTest : public ::testing::Test {
  protected:
    void TearDown() override { driver.finish(); }

    // Creates the zip file and adds two rows, then closes it. The first city is longer than the
    // contact's city, which the first test relies on.
    static void makeZips() {
        ZIP.create();
        ZIP.open();
        const char* rows[][3] = {{"Springfield Gardens East", "NY", "11413"},
                                 {"Albany", "NY", "12207"}};
        for (auto& r : rows) {
            // Each row starts from a cleared record, so no field of the row before is added again.
            ZIP.clear();
            ZIP::CITY.setText(r[0]);
            ZIP::STATE.setText(r[1]);
            ZIP::ZIP_.setText(r[2]);
            ZIP.add();
        }
        ZIP.close();
    }

    // The temporary folder is entered, so the record files the tests create land in it. It is
    // declared before the driver, so the driver is destroyed first and the folder outlives it.
    testsupport::TempDir dir{/*enter=*/true};
    rt::Driver driver;
};

// Selecting the second row copies Springfield's city, state and zip into the contact, padded or
// cut to the contact's widths.
TEST_F(ReferenceTest, SelectingAZipCopiesCityStateAndZipIntoTheContact) {
    makeZips();
    std::string city, state, zip;
    long response = 0;
    // The lambda runs the program side. Its results go into locals that are checked only after
    // finish has ended it.
    driver.start([&] {
        MAIL.clear();
        GLO::Request = REQ::Select;
        ZipCode();
        // The response is read at once after ZipCode returns, before anything else can change
        // GLO::Response.
        response = GLO::Response;
        city = MAI::CITY.text();
        state = MAI::STATE.text();
        zip = MAI::ZIP.text();
    });
    driver.waitWindow("Browse the Zip File");
    // Albany, though added second, is row 1, so the list is not in adding order and row 2 is the
    // Springfield row.
    driver.expectRow(rt::ControlName::parse("1"), 1, "Albany | NY | 12207");
    driver.choose(rt::ControlName::parse("1"), 2);
    driver.press("&Select");
    ASSERT_TRUE(driver.finish());
    EXPECT_EQ(response, RESP::Completed);
    EXPECT_EQ(city, "Springfield Gar");  // the contact's city holds 15 characters
    EXPECT_EQ(state, "NY");
    // The zip is compared with its padding: 11413 plus seven spaces fills the contact's twelve
    // places.
    EXPECT_EQ(zip, "11413       ");
}

// With Request 0 the zip list only browses: its popup item is shown with a leading "~", and Close
// answers Cancelled and leaves the contact alone.
TEST_F(ReferenceTest, TheZipPopupSelectsOnlyInSelectModeAndTheAreaLookupHasNoPopup) {
    makeZips();
    const rt::ControlName list = rt::ControlName::parse("1");
    std::string city;
    long response = 0;
    driver.start([&] {
        MAIL.clear();
        MAI::CITY.setText("Keepsake");
        GLO::Request = 0;  // browsing
        ZipCode();
        response = GLO::Response;
        // Compared through rt::clip, so only the typed text counts, not the field's padding.
        city = std::string(rt::clip(MAI::CITY.text()));
        // The area code file is made in the lambda after ZipCode returns, so its one record is in
        // place before AreaCodes opens.
        AREACODE.create();
        AREACODE.open();
        AREACODE.clear();
        ARE::AREACODE.setText("518");
        ARE::CITY.setText("Albany");
        AREACODE.add();
        AREACODE.close();
        AreaCodes();
    });
    driver.waitWindow("Browse the Zip File");
    driver.click(list, 1, "RightClick");
    EXPECT_EQ(driver.backend().pendingDialogs().at(0)->menu, "~&Select");  // greyed
    // The popup is cancelled before Close so that Close reaches the list and not the menu.
    driver.cancel();
    driver.press("Close");
    driver.waitWindow("Browse the Area Code File");
    // The area list appears only after ZipCode returned and the lambda went on, so response and
    // city are set by the time they are checked here.
    EXPECT_EQ(response, RESP::Cancelled);
    EXPECT_EQ(city, "Keepsake");
    driver.click(list, 1, "RightClick");
    EXPECT_TRUE(driver.backend().pendingDialogs().empty());
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
}

// One Close on the maintenance list opened from a select-mode lookup ends both. The lookup answers
// Cancelled, and the inserted zip stays in the file.
TEST_F(ReferenceTest, TheLookupClosesWhenItsMaintenanceListCloses) {
    makeZips();
    long response = 0;
    driver.start([&] {
        GLO::Request = REQ::Select;
        ZipCode();
        response = GLO::Response;
    });
    driver.waitWindow("Browse the Zip File");
    driver.press("Update Zip Codes");
    driver.waitWindow("Browse the Zip File");
    driver.press("&Insert");
    driver.waitWindow("Adding a Zip Record");
    driver.type("ZIP:CITY", "Troy");
    driver.type("ZIP:STATE", "NY");
    driver.type("ZIP:ZIP", "12180");
    driver.press("OK");
    driver.waitWindow("Browse the Zip File");
    // This single Close is all it takes for finish to succeed.
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
    EXPECT_EQ(response, RESP::Cancelled);
    // Two rows from makeZips plus Troy give three records.
    ZIP.open();
    EXPECT_EQ(ZIP.records(), 3);
    ZIP.close();
}

// Starts with no area codes made beforehand. The record inserted through the maintenance list
// appears in it and is stored with every field.
TEST_F(ReferenceTest, AreaCodesAreKeptThroughTheMaintenanceList) {
    driver.start(&AreaCodes);
    driver.waitWindow("Browse the Area Code File");
    driver.press("Update Area Codes");
    driver.waitWindow("Browse the Area Code File");
    driver.press("&Insert");
    driver.waitWindow("Adding a AreaCode Record");
    driver.type("ARE:AREACODE", "217");
    driver.type("ARE:STATE", "IL");
    driver.type("ARE:CITY", "Springfield");
    driver.type("ARE:TIMEZONE", "Central US");
    driver.press("OK");
    driver.waitWindow("Browse the Area Code File");
    driver.expectRow(rt::ControlName::parse("1"), 1, "217 | IL | Springfield | Central US");
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
    AREACODE.open();
    ASSERT_EQ(AREACODE.records(), 1);
    // set() with no key followed by next() reads the first record, here the only one.
    AREACODE.set();
    ASSERT_EQ(AREACODE.next(), 0);
    EXPECT_EQ(std::string(rt::clip(ARE::TIMEZONE.text())), "Central US");
    AREACODE.close();
}

// The area code's entry locator hands its typing on to the list from the code it found;
// the state's goes on from what was typed.
TEST_F(ReferenceTest, TypingAfterTheAreaCodeEntryGoesOnFromTheCodeFound) {
    // Codes 5, 60, 201 and 212 give the locator a code below, between and past what is typed.
    // Their states IL, NJ, NY and TX do the same for the state locator.
    AREACODE.create();
    AREACODE.open();
    const struct {
        int code;
        const char* state;
    } areas[] = {{5, "IL"}, {60, "NJ"}, {201, "NY"}, {212, "TX"}};
    for (auto& r : areas) {
        AREACODE.clear();
        ARE::AREACODE.setInteger(r.code);
        ARE::STATE.setText(r.state);
        AREACODE.add();
    }
    AREACODE.close();
    // Reads the code in the highlighted row of list 1 with its leading spaces removed. It returns
    // empty text when no row is highlighted.
    auto highlighted = [&] {
        rt::Window* w = driver.active();
        const int row = static_cast<int>(w->prop(1, PROP::SelectedRow));
        if (row == 0) return std::string();
        const std::string code(rt::clip(w->rowTexts(1, row).at(0)));
        return code.substr(code.find_first_not_of(' '));  // shown right-aligned
    };
    // The same keystrokes must act alike in the lookup and the maintenance list.
    for (void (*list)() : {&AreaCodes, &UpdateAreaCodes}) {
        SCOPED_TRACE(list == &AreaCodes ? "lookup" : "maintenance");
        driver.start(list);
        driver.waitWindow("Browse the Area Code File");
        // Seven is no stored code; 5 < 7 <= 60, so the locator lands on 60 and the entry shows "
        // 60", right-aligned in three places.
        driver.type("ARE:AREACODE", "7");
        EXPECT_EQ(highlighted(), "60");
        driver.expectText(rt::ControlName::parse("ARE:AREACODE"), " 60");
        driver.key("0");  // 600: past the last code
        // No code is at or after 600, so the highlight rests on the last code, 212, while the
        // entry keeps what was typed.
        EXPECT_EQ(highlighted(), "212");
        driver.expectText(rt::ControlName::parse("ARE:AREACODE"), "600");

        driver.press("State");
        // IL sorts before "M" and NJ is the first state at or after it, so code 60 is highlighted.
        driver.type("ARE:STATE", "M");
        EXPECT_EQ(highlighted(), "60");  // NJ
        driver.key("Y");                 // MY: still NJ
        EXPECT_EQ(highlighted(), "60");
        driver.press("Close");
        ASSERT_TRUE(driver.finish());
    }
}

// Each list, zip and area, in lookup and maintenance form, must grow and shrink its list control
// with the window.
TEST_F(ReferenceTest, ListsKeepTheirControlsInProportionWhenResized) {
    ZIP.create();
    ZIP.open();
    // Sixty records are more than the list shows, so a taller list has rows to fill.
    for (int n = 0; n < 60; ++n) {
        ZIP.clear();
        ZIP::CITY.setText("City " + std::to_string(100 + n));
        ZIP::STATE.setText("NY");
        ZIP::ZIP_.setText(std::to_string(10000 + n));
        ZIP.add();
    }
    ZIP.close();
    AREACODE.create();
    AREACODE.open();
    for (int n = 0; n < 60; ++n) {
        AREACODE.clear();
        ARE::AREACODE.setInteger(200 + n);
        ARE::CITY.setText("City " + std::to_string(n));
        AREACODE.add();
    }
    AREACODE.close();
    struct Case {
        void (*list)();
        long request;
        const char* title;
    } cases[] = {{&ZipCode, REQ::Select, "Browse the Zip File"},
                 {&ZipCode2, 0, "Browse the Zip File"},
                 {&AreaCodes, 0, "Browse the Area Code File"},
                 {&UpdateAreaCodes, 0, "Browse the Area Code File"}};
    for (const Case& c : cases) {
        // The label adds " (select)" only for the case with a non-zero request.
        SCOPED_TRACE(c.title + std::string(c.request ? " (select)" : ""));
        driver.start([&] {
            GLO::Request = c.request;
            c.list();
        });
        driver.waitWindow(c.title);
        rt::Window& w = *driver.active();
        const rt::Rect opened = w.position(0);
        const rt::Rect list = w.position(1);
        const int rows = w.visibleRows(1);
        rt::Input resize;
        resize.kind = rt::Input::Kind::Resize;
        // For a window that opened at 400 by 300, this asks for 600 by 600; the halving below then
        // asks for 200 by 150.
        resize.number = opened.width * 3 / 2;
        resize.number2 = opened.height * 2;
        w.postInput(resize);
        driver.settle();
        EXPECT_GT(w.position(1).height, list.height);
        EXPECT_GT(w.position(1).width, list.width);
        EXPECT_GT(w.visibleRows(1), rows);
        // The rows the list holds must match the rows it now shows, not the count it opened with.
        EXPECT_EQ(w.control(1)->rows->rowCount(), w.visibleRows(1));
        // Half the size it opened at: the list shrinks with it and stays within the window.
        resize.number = opened.width / 2;
        resize.number2 = opened.height / 2;
        w.postInput(resize);
        driver.settle();
        // The window takes the halved size exactly, integer division included, and the list's
        // right and bottom edges must fit inside it.
        EXPECT_EQ(w.position(0).width, opened.width / 2);
        EXPECT_EQ(w.position(0).height, opened.height / 2);
        EXPECT_LT(w.position(1).width, list.width);
        EXPECT_LE(w.position(1).x + w.position(1).width, opened.width / 2);
        EXPECT_LE(w.position(1).y + w.position(1).height, opened.height / 2);
        driver.press("Close");
        ASSERT_TRUE(driver.finish());
    }
}

TEST_F(ReferenceTest, EachTabListsInItsOwnOrder) {
    ZIP.create();
    ZIP.open();
    // Austin is first by city, Camden (AL) by state and Boston (02101) by zip, so the first row
    // shows which order a tab applies.
    const char* zips[][3] = {
        {"Austin", "TX", "73301"}, {"Boston", "MA", "02101"}, {"Camden", "AL", "36726"}};
    for (auto& r : zips) {
        ZIP.clear();
        ZIP::CITY.setText(r[0]);
        ZIP::STATE.setText(r[1]);
        ZIP::ZIP_.setText(r[2]);
        ZIP.add();
    }
    ZIP.close();
    AREACODE.create();
    AREACODE.open();
    // By code 201 comes first, but by state (AK) and by city (Anchorage) 907 does, so both tabs
    // expect 907's row.
    struct {
        int code;
        const char *state, *city;
    } areas[] = {{201, "NJ", "Newark"}, {302, "DE", "Wilmington"}, {907, "AK", "Anchorage"}};
    for (auto& r : areas) {
        AREACODE.clear();
        ARE::AREACODE.setInteger(r.code);
        ARE::STATE.setText(r.state);
        ARE::CITY.setText(r.city);
        AREACODE.add();
    }
    AREACODE.close();
    struct Case {
        void (*list)();
        long request;
        const char* title;
        const char* tab;
        const char* firstRow;
    } cases[] = {
        {&ZipCode, REQ::Select, "Browse the Zip File", "State", "Camden | AL | 36726"},
        {&ZipCode, REQ::Select, "Browse the Zip File", "Zip Code", "Boston | MA | 02101"},
        {&ZipCode2, 0, "Browse the Zip File", "State", "Camden | AL | 36726"},
        {&ZipCode2, 0, "Browse the Zip File", "Zip", "Boston | MA | 02101"},
        {&AreaCodes, 0, "Browse the Area Code File", "State", "907 | AK | Anchorage | "},
        {&AreaCodes, 0, "Browse the Area Code File", "City", "907 | AK | Anchorage | "},
        {&UpdateAreaCodes, 0, "Browse the Area Code File", "State", "907 | AK | Anchorage | "},
        {&UpdateAreaCodes, 0, "Browse the Area Code File", "City", "907 | AK | Anchorage | "},
    };
    // Each case opens its list fresh, presses one tab and checks only the first row. The empty
    // time zone leaves the area row ending in " | ".
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " / " + c.tab);
        driver.start([&] {
            GLO::Request = c.request;
            c.list();
        });
        driver.waitWindow(c.title);
        driver.press(c.tab);
        driver.expectRow(rt::ControlName::parse("1"), 1, c.firstRow);
        driver.press("Close");
        ASSERT_TRUE(driver.finish());
    }
}

// Each update form, opened for an insert and halved in size, must keep every checked control's
// rectangle inside the window.
TEST_F(ReferenceTest, UpdateFormsShrinkWithTheirControlsInside) {
    struct Case {
        void (*form)();
        const char* title;
    } cases[] = {{&UpdateZip, "Adding a Zip Record"},
                 {&UpdateAreaCode, "Adding a AreaCode Record"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        driver.start([&] {
            GLO::Request = REQ::Insert;
            c.form();
        });
        driver.waitWindow(c.title);
        rt::Window& w = *driver.active();
        const rt::Rect opened = w.position(0);
        rt::Input resize;
        resize.kind = rt::Input::Kind::Resize;
        resize.number = opened.width / 2;
        resize.number2 = opened.height / 2;
        w.postInput(resize);
        driver.settle();
        EXPECT_EQ(w.position(0).width, opened.width / 2);
        EXPECT_EQ(w.position(0).height, opened.height / 2);
        // Every control other than tabs, menus and items must lie between 0 and the halved size;
        // the streamed number names the control in any failure.
        for (int control : w.controlNumbers()) {
            const rt::ControlState* s = w.control(control);
            if (!s || s->structure.kind == rt::ControlKind::Tab ||
                s->structure.kind == rt::ControlKind::Menu ||
                s->structure.kind == rt::ControlKind::Item)
                continue;
            const rt::Rect at = w.position(control);
            EXPECT_GE(at.x, 0) << control;
            EXPECT_GE(at.y, 0) << control;
            EXPECT_LE(at.x + at.width, opened.width / 2) << control;
            EXPECT_LE(at.y + at.height, opened.height / 2) << control;
        }
        // Cancel leaves the insert form without adding a record, so finish can end the run.
        driver.press("Cancel");
        ASSERT_TRUE(driver.finish());
    }
}

}  // namespace
