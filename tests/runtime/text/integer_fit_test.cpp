/*
 * Checks that rt::fitByte, fitShort and fitLong round a Decimal half away from zero, then return
 * an empty optional when the rounded value leaves the target range or when the input is the
 * out-of-range Decimal.
 */
#include "runtime/text/integer_fit.h"

#include <gtest/gtest.h>

namespace {

using rt::Decimal;

Decimal decimalOf(const char* text) {
    return Decimal::parse(text).value();
}

TEST(IntegerFit, RoundsAndRefusesOutOfRange) {
    EXPECT_EQ(rt::fitByte(decimalOf("255")), 255);
    EXPECT_EQ(rt::fitByte(decimalOf("254.5")), 255);
    EXPECT_EQ(rt::fitByte(decimalOf("-0.4")), 0);
    EXPECT_FALSE(rt::fitByte(decimalOf("255.5")).has_value());
    EXPECT_FALSE(rt::fitByte(decimalOf("256")).has_value());
    EXPECT_FALSE(rt::fitByte(decimalOf("-1")).has_value());
    EXPECT_EQ(rt::fitShort(decimalOf("-32768")), -32768);
    EXPECT_EQ(rt::fitShort(decimalOf("-2.5")), -3);
    EXPECT_FALSE(rt::fitShort(decimalOf("32768")).has_value());
    EXPECT_EQ(rt::fitLong(decimalOf("2147483647")), 2147483647);
    // The minimum is written as -2147483647 - 1 so the expression stays an int; 2147483648 alone
    // does not fit in int, so negating that literal would be done in a wider type.
    EXPECT_EQ(rt::fitLong(decimalOf("-2147483648")), -2147483647 - 1);
    EXPECT_FALSE(rt::fitLong(decimalOf("2147483647.5")).has_value());
    EXPECT_FALSE(rt::fitLong(Decimal::outOfRangeValue()).has_value());
}

}  // namespace
