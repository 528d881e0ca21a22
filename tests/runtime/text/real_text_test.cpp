// REAL numbers as text in a language that writes a decimal comma: written and read with a
// point, as printf and strtod do in the C language.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/text/decimal.h"
#include "runtime/text/real_text.h"
#include "tests/support/decimal_comma_language.h"

namespace {

TEST(RealTextTest, NumbersKeepTheirPointInADecimalCommaLanguage) {
    testsupport::DecimalCommaLanguage language;
    ASSERT_TRUE(language.isSet());

    EXPECT_EQ(rt::realFixedText(2.5, 3), "2.500");
    EXPECT_EQ(rt::realFixedText(-0.004, 2), "-0.00");
    EXPECT_EQ(rt::realGeneralText(1.1529215046e18, 11), "1.1529215046e+18");
    EXPECT_EQ(rt::realGeneralText(0.25, 15), "0.25");

    const struct {
        const char* text;
        double value;
        std::size_t used;
    } reads[] = {
        {" -1.5e3x", -1500, 7}, {"12.50", 12.5, 5}, {"+.5", 0.5, 3},
        {"12,50", 12, 2},       {"abc", 0, 0},      {"1e-400", 0, 6},
    };
    for (const auto& r : reads) {
        std::size_t used = 99;
        EXPECT_EQ(rt::readReal(r.text, &used), r.value) << r.text;
        EXPECT_EQ(used, r.used) << r.text;
    }
    EXPECT_TRUE(std::isinf(rt::readReal("1e400")));

    // Decimals pass through REALs the same way.
    EXPECT_EQ(rt::Decimal("12.50").toDouble(), 12.5);
    EXPECT_EQ(rt::Decimal::fromDouble(10.404, 2)->toString(), "10.40");
}

}  // namespace
