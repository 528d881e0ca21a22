// The small windows of query by example, driven as a user would.

#include <gtest/gtest.h>
#include <string>

#include "drivers/driver.h"
#include "frame/match_windows.h"
#include "frame/search_by_example_windows.h"
#include "runtime/text/fixed_text.h"

namespace {

using namespace windows::search_by_example;

TEST(SelectMatchType, ADateFieldOffersOnlyItsTypesAndCancelAnswersMinusOne) {
    rt::Driver driver;
    // The window runs in a driven thread and its answer is read after finish. Starting from 99
    // shows that Cancel really wrote -1 rather than leaving the value untouched.
    int answer = 99;
    driver.start([&] { answer = SelectMatchType(FieldKind::Date, MATCH::Equals); });
    driver.waitWindow("Match Type for DATE Field");
    for (int t = 0; t < MATCH::Count; ++t) {
        // For a date field, radios for types 0 to 8 and 13 up to Count-1 must be visible, and the
        // others hidden.
        const bool offered = t <= 8 || t >= 13;
        EXPECT_EQ(driver.active()->isVisible(MatchTypeControl::FirstRadio + t), offered) << t;
    }
    // A type picked before Cancel is not answered: Cancel still gives -1.
    driver.press(MatchTypeControl::FirstRadio + MATCH::SameYear);
    driver.press("Cancel");
    ASSERT_TRUE(driver.finish());
    EXPECT_EQ(answer, -1);

    driver.start([&] { answer = SelectMatchType(FieldKind::Memo, MATCH::Contains); });
    // A memo field opens under the TEXT title, and the order types such as MoreThan are hidden
    // there.
    driver.waitWindow("Match Type for TEXT Field");
    EXPECT_FALSE(driver.active()->isVisible(MatchTypeControl::FirstRadio + MATCH::MoreThan));
    driver.press(MatchTypeControl::FirstRadio + MATCH::EndsWith);
    driver.press("OK");
    ASSERT_TRUE(driver.finish());
    EXPECT_EQ(answer, MATCH::EndsWith);
}

TEST(EnterUpperLimit, TheUpperLimitMustLieAboveTheLowerOne) {
    rt::Driver driver;
    int answer = -1;
    rt::Value upper(rt::Decimal(0));
    // The lower limit is 100 under the number picture @n6. `upper` is written back only when OK is
    // taken.
    driver.start([&] { answer = EnterUpperLimit(rt::Value(rt::Decimal(100)), upper, "@n6"); });
    driver.waitWindow("Enter Upper Limit");
    // The upper limit is still 0, below the lower one, so the entry starts from the lower limit
    // 100.
    driver.expectText(rt::ControlName::parse("4"), "100");  // no upper limit yet: the lower one
    // A value below the lower limit and a value equal to it are both refused, so the upper limit
    // must be strictly greater. After each message the window comes back for another try.
    for (const char* notAbove : {"50", "100"}) {
        SCOPED_TRACE(notAbove);
        driver.type(4, notAbove);
        driver.expectMessage("The upper limit must be greater than the lower limit.");
        driver.answer("OK");
        driver.waitWindow("Enter Upper Limit");
    }
    driver.type(4, "250");
    driver.press("&OK");
    ASSERT_TRUE(driver.finish());
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(upper.asNumber(), rt::Decimal(250));

    // Text limits compare as text: "50" sorts after "100".
    rt::Value textUpper(std::string(""));
    driver.start(
        [&] { answer = EnterUpperLimit(rt::Value(std::string("100")), textUpper, "@s20"); });
    driver.waitWindow("Enter Upper Limit");
    driver.type(4, "50");
    driver.press("&OK");
    ASSERT_TRUE(driver.finish());
    EXPECT_EQ(answer, 1);
    // Only the first two characters are checked, so anything the @s20 picture keeps after them
    // does not matter.
    EXPECT_EQ(textUpper.asText().substr(0, 2), "50");

    // Cancel answers 0 and leaves the earlier upper limit of 50 in place.
    driver.start([&] { answer = EnterUpperLimit(rt::Value(std::string("A")), textUpper, "@s20"); });
    driver.waitWindow("Enter Upper Limit");
    driver.press("&Cancel");
    ASSERT_TRUE(driver.finish());
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(textUpper.asText().substr(0, 2), "50");
}

// A text field's limits that both read as numbers compare as numbers: 50 is below 100 and
// is refused; limits that do not (a blank, letters) compare as text.
TEST(EnterUpperLimit, TextLimitsThatReadAsNumbersCompareAsNumbers) {
    // The entry opens on the upper limit when it lies above the lower one, and on the lower limit
    // otherwise. So 50 and -2.5 show 100, while 9a, which sorts above 100 as text, shows itself.
    // As text, 99.5 would sort above 100, so its refusal shows that the comparison is numeric.
    const struct {
        const char *lower, *upper;
        const char* shown;  // the upper entry as the window opens
        const char* refused;
        const char* taken;
    } cases[] = {
        {"100", "50", "100", "50", "250"}, {"100   ", "-2.5", "100", "99.5", "100.25"},
        {"100", "", "100", "100", "50"},  // blank: text, "50" sorts after "100"
        {"100", "9a", "9a", "100", "9a"},  {"K", "J", "K", "A", "M"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lower) + " / " + c.upper);
        rt::Driver driver;
        int answer = -1;
        rt::Value upper{std::string(c.upper)};
        driver.start(
            [&] { answer = EnterUpperLimit(rt::Value(std::string(c.lower)), upper, "@s20"); });
        driver.waitWindow("Enter Upper Limit");
        EXPECT_EQ(std::string(rt::clip(driver.text(rt::ControlName::parse("4")))), c.shown);
        driver.type(4, c.refused);
        driver.expectMessage("The upper limit must be greater than the lower limit.");
        driver.answer("OK");
        driver.waitWindow("Enter Upper Limit");
        driver.type(4, c.taken);
        driver.press("&OK");
        ASSERT_TRUE(driver.finish());
        EXPECT_EQ(answer, 1);
        // Under a text picture, even limits that read as numbers are stored back as text.
        ASSERT_TRUE(upper.isText());
        EXPECT_EQ(std::string(rt::clip(upper.text())), c.taken);
    }
}

TEST(EnterUpperLimit, ALimitThePictureCannotReadIsRefusedAndTheOldOneKept) {
    const struct {
        const char* picture;
        long lower, upper;
        const char* typed;
        const char* message;
    } cases[] = {
        {"@n6", 100, 250, "abc", "The upper limit must be a number."},
        {"@d1", 80000, 80030, "zz/qq", "The upper limit must be a date."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        rt::Driver driver;
        int answer = -1;
        rt::Value upper(rt::Decimal(c.upper));
        driver.start(
            [&] { answer = EnterUpperLimit(rt::Value(rt::Decimal(c.lower)), upper, c.picture); });
        driver.waitWindow("Enter Upper Limit");
        const std::string shown = driver.text(rt::ControlName::parse("4"));
        driver.type(4, c.typed);
        driver.expectMessage(c.message);
        driver.answer("OK");
        // After the message the entry shows again what it showed before the typing, and OK then
        // keeps the old upper limit.
        driver.expectText(rt::ControlName::parse("4"), shown);
        driver.press("&OK");
        ASSERT_TRUE(driver.finish());
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(upper.asNumber(), rt::Decimal(c.upper));
    }
}

// Every control shown stands within the window's client area, narrowed or not.
void expectControlsWithinTheWindow(rt::Window& w) {
    // Control 0 stands for the window itself. Its width and height bound each visible control,
    // measured from the client origin.
    const rt::Rect client = w.position(0);
    for (int number : w.controlNumbers()) {
        if (!w.isVisible(number)) continue;
        const rt::Rect at = w.position(number);
        EXPECT_GE(at.x, 0) << "control " << number;
        EXPECT_GE(at.y, 0) << "control " << number;
        EXPECT_LE(at.x + at.width, client.width) << "control " << number;
        EXPECT_LE(at.y + at.height, client.height) << "control " << number;
    }
}

TEST(BeginSearch, UnselectIsOfferedOnlyWithTags) {
    rt::Driver driver;
    int answer = -1;
    driver.start([&] { answer = BeginSearch(1, false); });
    driver.waitWindow("Begin Search");
    EXPECT_FALSE(driver.active()->isVisible(BeginSearchControl::Unselect));
    expectControlsWithinTheWindow(*driver.active());
    driver.press("&Select");
    ASSERT_TRUE(driver.finish());
    EXPECT_EQ(answer, 2);

    driver.start([&] { answer = BeginSearch(1, true); });
    driver.waitWindow("Begin Search");
    EXPECT_TRUE(driver.active()->isVisible(BeginSearchControl::Unselect));
    expectControlsWithinTheWindow(*driver.active());
    driver.press("&Unselect");
    ASSERT_TRUE(driver.finish());
    EXPECT_EQ(answer, 3);

    // With a first argument of 0 the answer comes at once, with no window for the driver to press.
    EXPECT_EQ(BeginSearch(0, true), 1);  // no tag table: Edit, without asking
}

}  // namespace
