// The program on a desktop whose language writes a decimal comma (the toolkit hands the
// desktop's language to the C library): the calculator, the check register's amount search
// and the scroll stops over draft amounts work as they do in any other language.

#include <gtest/gtest.h>

#include <string>

#include "checks/check_procedures.h"
#include "checks/check_register_window.h"
#include "checks/draft_client_selection_window.h"
#include "contacts/contact_procedures.h"
#include "frame/calculator_keys.h"
#include "frame/codes.h"
#include "frame/globals.h"
#include "records/mail.h"
#include "runtime/text/fixed_text.h"
#include "tests/checks/check_test_support.h"
#include "tests/support/decimal_comma_language.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace checktest;

class DecimalCommaLanguageTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(language.isSet());
        RegisterContactProcedures();
        RegisterCheckProcedures();
    }
    void TearDown() override { driver.finish(); }

    testsupport::DecimalCommaLanguage language;
    testsupport::TempDir dir{/*enter=*/true};
    rt::Driver driver;
};

// The display is written and read with a point: results show in full, and the number
// handed back is the one shown.
TEST_F(DecimalCommaLanguageTest, TheCalculatorShowsAndHandsBackItsResults) {
    const struct {
        const char* keys;  // see CalculatorState::pressKeys
        const char* shown;
        double value;
        const char* handedBack;  // the decimal taken over by a form
    } cases[] = {
        {"2.5+1=", "3.5", 3.5, "3.5"},
        {"3i", "0.33333333333333", 0.33333333333333, "0.33333333333333"},
        {"2+9r", "3.3166247903554", 3.3166247903554, "3.3166247903554"},
        {"2^60=", "1.1529215046E+18", 1.1529215046e18, "1152921504600000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        CalculatorState state;
        state.pressKeys(c.keys);
        EXPECT_EQ(state.display(), c.shown);
        EXPECT_DOUBLE_EQ(state.value(), c.value);
        const std::optional<rt::Decimal> taken = CalculatorDecimal(state.display());
        ASSERT_TRUE(taken.has_value());
        EXPECT_EQ(taken->toString(), c.handedBack);
    }
    // A start value is shown as typed digits would be.
    EXPECT_EQ(CalculatorState(12.75, false).display(), "12.75");
}

// Equals 12.50 on the amount finds 12.50 alone, not every amount from 12.00 to 12.99.
TEST_F(DecimalCommaLanguageTest, TheRegistersAmountSearchFindsTheAmountTyped) {
    makeChecks({{"Ann", "Smith", "Acme", "12.50", "Y"},
                {"Bob", "Jones", "Acme", "12.99", "Y"},
                {"Cy", "Cole", "Acme", "7.00", "Y"}});
    driver.start([] { BrowseCheckRegister(); });
    driver.waitWindow("Check Register - Printed Checks");
    driver.press("&Search");
    driver.waitWindow("Enter Search Criteria");
    driver.type("CHE:AMOUNT", "12.50");
    driver.press("&Begin Search");
    driver.waitWindow("Begin Search");
    driver.press("&Select");
    driver.waitWindow("Check Register - Printed Checks");
    const rt::ControlName list{
        rt::ControlName::By::Number, windows::check_register::RegisterControl::List, {}};
    driver.expectRowCount(list, 1);
    EXPECT_EQ(rt::clip(driver.active()->rowTexts(list.number, 1).at(5)), "$****12.50");
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
}

// Twenty clients with monthly drafts of 1.00 to 20.00: the stops spread the thumb over the
// amounts, dragging it to the middle goes to the middle amounts and the thumb follows the
// highlight.
TEST_F(DecimalCommaLanguageTest, TheScrollStopsSpreadOverTheDraftAmounts) {
    MAIL.create();
    MAIL.open();
    for (int i = 1; i <= 20; ++i) {
        MAIL.clear();
        MAI::FIRSTNAME.setText("Fil");
        MAI::LASTNAME.setText("Ler" + std::to_string(100 + i));
        MAI::DRAFTDAY.setInteger(1);
        MAI::MONTHLYAMOUNT.setText(std::to_string(i) + ".00");
        ASSERT_EQ(MAIL.add(), 0);
    }
    MAIL.close();
    driver.start([] {
        GLO::Request = REQ::Select;
        SelectMonthlyDraftClient();
    });
    driver.waitWindow("Monthly Draft Information");
    driver.press("Draft Amount");
    namespace D = windows::draft_client_selection::DraftClientControl;
    const rt::ControlName list{rt::ControlName::By::Number, D::List, {}};
    auto highlighted = [&] {
        const int row = static_cast<int>(driver.active()->prop(D::List, PROP::SelectedRow));
        const std::string amount(rt::clip(driver.active()->rowTexts(D::List, row).at(1)));
        return amount.substr(amount.find_first_not_of(' '));
    };
    // Stop 50 is 10.40 (1.00 + 49 steps of 0.19); the thumb goes to stop 54, the first at
    // or above 11.00.
    driver.thumb(list, 50);
    EXPECT_EQ(highlighted(), "$11.00");
    EXPECT_EQ(driver.active()->prop(D::List, PROP::VerticalThumb), 54);
    driver.thumb(list, 100);
    EXPECT_EQ(highlighted(), "$20.00");
    EXPECT_EQ(driver.active()->prop(D::List, PROP::VerticalThumb), 100);
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
}

}  // namespace
