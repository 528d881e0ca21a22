// The eighteen match types, one table of cases per test.

#include <gtest/gtest.h>

#include <string>

#include "frame/match_types.h"
#include "runtime/text/day_number.h"

namespace {

// One row of the text table: the match type, the field's text, the criterion, the upper limit that
// only the range types read, and the expected answer.
struct StringCase {
    int type;
    const char* field;
    const char* criterion;
    const char* upper;
    bool matches;
};

TEST(TestStringMatch, EveryTypeOnText) {
    // The rows are grouped by type and contrast leading blanks, trailing blanks and case. Equals
    // drops the field's leading blanks, but NotEqual and the order types keep them, so " ZED"
    // sorts below "ADAM" because a blank sorts before a letter.
    const StringCase cases[] = {
        // Equals ignores the field's leading blanks and its case.
        {MATCH::Equals, "  smith", "SMITH", "", true},
        {MATCH::Equals, "Smithers", "SMITH", "", false},
        // Does not equal keeps the leading blanks: a field with them matches both.
        {MATCH::NotEqual, "  smith", "SMITH", "", true},
        {MATCH::NotEqual, "smith  ", "SMITH", "", false},
        {MATCH::NotEqual, "Smithers", "SMITH", "", true},
        {MATCH::NotEqual, "smith", "SMITH", "", false},
        // Order types keep leading blanks and compare blank-padded.
        {MATCH::MoreThan, "JONES", "JONE", "", true},
        {MATCH::MoreThan, "JONES", "JONES", "", false},
        {MATCH::LessThan, " ZED", "ADAM", "", true},
        {MATCH::MoreOrEqual, "jones", "JONES", "", true},
        {MATCH::LessOrEqual, "JONES", "JONER", "", false},
        // Ranges compare prefixes of the criterion's and the limit's length.
        {MATCH::InsideRange, "Kathy", "K", "M", true},
        {MATCH::InsideRange, "Linda", "K", "M", true},
        {MATCH::InsideRange, "Mary", "K", "M", true},
        {MATCH::InsideRange, "Jane", "K", "M", false},
        {MATCH::InsideRange, "Nora", "K", "M", false},
        {MATCH::InsideRange, "Mary", "K", "m", true},  // the limit ignores case too
        {MATCH::InsideRange, "Nora", "K", "m", false},
        {MATCH::OutsideRange, "Jane", "K", "M", true},
        {MATCH::OutsideRange, "Nora", "K", "M", true},
        {MATCH::OutsideRange, "Mary", "K", "M", false},
        // Begins with: after leading blanks, in any case, not further on.
        {MATCH::BeginsWith, "Smith", "SM", "", true},
        {MATCH::BeginsWith, "   smith", "SM", "", true},
        {MATCH::BeginsWith, "Esmeralda", "SM", "", false},
        {MATCH::BeginsWith, "anything", "", "", true},  // an emptied criterion
        {MATCH::BeginsWith, "Sm", "SMITH", "", false},  // a field shorter than the criterion
        {MATCH::BeginsWith, "  Al", "AL  ", "", true},  // the criterion's trailing blanks
        {MATCH::BeginsWith, "  ", "A", "", false},
        {MATCH::BeginsWith, "\xe9t\xe9", "\xc9T", "", true},  // accented letters upper-cased
        {MATCH::EndsWith, "Hansen    ", "SEN", "", true},
        {MATCH::EndsWith, "Hansens", "SEN", "", false},
        {MATCH::EndsWith, "EN", "SEN", "", false},
        {MATCH::Contains, "Peterson", "ERS", "", true},
        {MATCH::Contains, "Peterson", "XY", "", false},
        {MATCH::NotContains, "Peterson", "ERS", "", false},
        {MATCH::NotContains, "Peterson", "XY", "", true},
        // Types without a text meaning match everything.
        {MATCH::Ignore, "x", "Y", "", true},
        {MATCH::SameMonth, "x", "Y", "", true},
        {MATCH::SameYearMonth, "x", "Y", "", true},
    };
    // EXPECT_EQ goes on after a failure, so every row is checked on its own, and the message names
    // all four inputs of the row that failed.
    for (const auto& c : cases) {
        EXPECT_EQ(TestStringMatch(c.type, c.field, c.criterion, c.upper), c.matches)
            << "type " << c.type << " field '" << c.field << "' criterion '" << c.criterion
            << "' upper '" << c.upper << "'";
    }
}

TEST(TestStringMatch, FieldIsCutTo255Characters) {
    // 255 A's followed by TAIL make 259 characters. Once the field is cut to 255, only the A's
    // remain, so TAIL is not found and AAAA still is.
    const std::string longField = std::string(255, 'A') + "TAIL";
    EXPECT_FALSE(TestStringMatch(MATCH::Contains, longField, "TAIL", ""));
    EXPECT_TRUE(TestStringMatch(MATCH::Contains, longField, "AAAA", ""));
}

// One row of the number table. `third` is the upper limit for the range types, the divisor for
// BeginsWith, and 0 where the type reads neither.
struct NumberCase {
    int type;
    double value;
    double criterion;
    double third;
    bool matches;
};

TEST(TestNumberMatch, EveryTypeOnNumbers) {
    // With the divisor 100, 1250 and 1200 share the leading 12 and match, while 1300 starts with
    // 13 and does not. The EndsWith rows follow the text forms that NumberAsMatchText gives:
    // "3.25" ends in "25", but "12.25" does not end in "0.25".
    const NumberCase cases[] = {
        {MATCH::Equals, 12.5, 12.5, 0, true},
        {MATCH::Equals, 0.1 + 0.2, 0.3, 0, true},  // agree in their 50 leading bits
        {MATCH::Equals, 12.5, 12.6, 0, false},
        {MATCH::NotEqual, 0.1 + 0.2, 0.3, 0, false},
        {MATCH::NotEqual, 12.5, 12.6, 0, true},
        {MATCH::MoreThan, 10, 9, 0, true},
        {MATCH::MoreThan, 9, 9, 0, false},
        {MATCH::LessThan, 8, 9, 0, true},
        {MATCH::MoreOrEqual, 9, 9, 0, true},
        {MATCH::LessOrEqual, 10, 9, 0, false},
        // Inside includes both ends, outside excludes both.
        {MATCH::InsideRange, 100, 100, 200, true},
        {MATCH::InsideRange, 200, 100, 200, true},
        {MATCH::InsideRange, 200.5, 100, 200, false},
        {MATCH::OutsideRange, 100, 100, 200, false},
        {MATCH::OutsideRange, 200, 100, 200, false},
        {MATCH::OutsideRange, 99, 100, 200, true},
        {MATCH::OutsideRange, 201, 100, 200, true},
        // Begins with: the divisor holds the criterion's trailing zeros.
        {MATCH::BeginsWith, 1250, 1200, 100, true},
        {MATCH::BeginsWith, 1300, 1200, 100, false},
        {MATCH::BeginsWith, 7, 7, 0, true},  // no divisor: whole numbers
        {MATCH::EndsWith, 1045, 45, 0, true},
        {MATCH::EndsWith, 345, 45, 0, true},
        {MATCH::EndsWith, 4500, 45, 0, false},
        {MATCH::EndsWith, 5, 45, 0, false},
        {MATCH::EndsWith, 12.25, 0.25, 0, false},
        {MATCH::EndsWith, 3.25, 25, 0, true},
        {MATCH::Contains, 1, 2, 0, true},
        {MATCH::NotContains, 1, 2, 0, true},
        {MATCH::Ignore, 1, 2, 0, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TestNumberMatch(c.type, c.value, c.criterion, c.third), c.matches)
            << "type " << c.type << " value " << c.value << " criterion " << c.criterion;
    }
}

// Dates are day numbers built by rt::date from month, day and year. Every row is tested against
// the same criterion, 15 March 1999.
TEST(TestNumberMatch, DatePartsOfDayNumbers) {
    const double march1999 = rt::date(3, 15, 1999);
    struct DateCase {
        int type;
        // A long, so a row can hold a day number or the 0 that stands for no date. It is widened
        // to double when passed to TestNumberMatch.
        long value;
        bool matches;
    };
    // Each date type compares only its own parts. SameYearMonth takes any day of March 1999,
    // SameDay takes the 15th of any month and year, and SameMonthDay takes 15 March of any year.
    const DateCase cases[] = {
        {MATCH::SameYearMonth, rt::date(3, 1, 1999), true},
        {MATCH::SameYearMonth, rt::date(3, 31, 1999), true},
        {MATCH::SameYearMonth, rt::date(2, 28, 1999), false},
        {MATCH::SameYearMonth, rt::date(3, 15, 2000), false},
        {MATCH::SameYear, rt::date(12, 31, 1999), true},
        {MATCH::SameYear, rt::date(1, 1, 2000), false},
        {MATCH::SameMonth, rt::date(3, 2, 2024), true},
        {MATCH::SameMonth, rt::date(4, 15, 1999), false},
        {MATCH::SameDay, rt::date(7, 15, 2010), true},
        {MATCH::SameDay, rt::date(3, 16, 1999), false},
        {MATCH::SameMonthDay, rt::date(3, 15, 2031), true},
        {MATCH::SameMonthDay, rt::date(3, 14, 1999), false},
        {MATCH::SameYear, 0, false},  // no date
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TestNumberMatch(c.type, c.value, march1999, 0), c.matches)
            << "type " << c.type << " day " << c.value;
    }
}

// With fourteen significant digits, 1/3 gives a zero before the point and fourteen 3s after it.
// Whole numbers such as 45, -3 and 0 lose the point along with the zeros.
TEST(NumberAsMatchText, FourteenSignificantDigitsWithoutTrailingZeros) {
    EXPECT_EQ(NumberAsMatchText(45), "45");
    EXPECT_EQ(NumberAsMatchText(1045.5), "1045.5");
    EXPECT_EQ(NumberAsMatchText(0.25), "0.25");
    EXPECT_EQ(NumberAsMatchText(-3), "-3");
    EXPECT_EQ(NumberAsMatchText(1.0 / 3.0), "0.33333333333333");
    EXPECT_EQ(NumberAsMatchText(0), "0");
}

// One row of the memo table. TestMemoMatch takes no upper limit, so the row has none.
struct MemoCase {
    int type;
    const char* memo;
    const char* criterion;
    bool matches;
};

TEST(TestMemoMatch, EveryTypeOnMemos) {
    // Unlike text fields, memos keep leading blanks for Equals and BeginsWith, yet EndsWith still
    // ignores trailing blanks. A type outside the memo set, such as MoreThan, matches every memo.
    const MemoCase cases[] = {
        {MATCH::Equals, "Call on Monday", "CALL ON MONDAY", true},
        {MATCH::Equals, " Call on Monday", "CALL ON MONDAY", false},
        {MATCH::NotEqual, "Call on Monday", "CALL ON MONDAY", false},
        {MATCH::NotEqual, "Call on Tuesday", "CALL ON MONDAY", true},
        {MATCH::BeginsWith, "Call on Monday", "CALL", true},
        {MATCH::BeginsWith, "  Call on Monday", "CALL", false},  // leading blanks kept
        {MATCH::BeginsWith, "Ca", "CALL", false},
        {MATCH::EndsWith, "Call on Monday   ", "MONDAY", true},
        {MATCH::EndsWith, "Monday call", "MONDAY", false},
        {MATCH::Contains, "Call on mOnDaY", "MONDAY", true},
        {MATCH::Contains, "Call on Tuesday", "MONDAY", false},
        {MATCH::NotContains, "Call on Tuesday", "MONDAY", true},
        {MATCH::NotContains, "monday", "MONDAY", false},
        {MATCH::MoreThan, "a", "B", true},  // not a memo type: matches
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TestMemoMatch(c.type, c.memo, c.criterion), c.matches)
            << "type " << c.type << " memo '" << c.memo << "' criterion '" << c.criterion << "'";
    }
}

// Checks the glyph, the letter flag and the description of single types. Then, for each field
// kind, it checks the title of the type window, the type numbers it lists in order, and the type
// preset on the first entry.
TEST(MatchTypes, GlyphsTextsAndKinds) {
    EXPECT_EQ(GetMatchSymbol(MATCH::Ignore), "");
    EXPECT_EQ(GetMatchSymbol(MATCH::Equals), "=");
    EXPECT_EQ(GetMatchSymbol(MATCH::NotEqual), "\xB9");
    EXPECT_EQ(GetMatchSymbol(MATCH::SameYearMonth), "Y");
    EXPECT_FALSE(MatchSymbolIsLetter(MATCH::NotContains));
    EXPECT_TRUE(MatchSymbolIsLetter(MATCH::SameMonth));
    EXPECT_EQ(MatchTypeText(MATCH::OutsideRange), "Outside range starting with this");

    const FieldKindInfo date = DescribeFieldKind(FieldKind::Date);
    EXPECT_EQ(date.title, "Match Type for DATE Field");
    // Date fields list 0 to 8 and 13 to 17, leaving out 9 to 12, while memos list 0 to 2 and 9 to
    // 12. The window test checks the same split through which radios are visible.
    EXPECT_EQ(date.offered, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16, 17}));
    EXPECT_EQ(date.typeOnFirstEntry, 0);
    const FieldKindInfo memo = DescribeFieldKind(FieldKind::Memo);
    EXPECT_EQ(memo.offered, (std::vector<int>{0, 1, 2, 9, 10, 11, 12}));
    EXPECT_EQ(memo.typeOnFirstEntry, MATCH::Contains);
    EXPECT_EQ(DescribeFieldKind(FieldKind::Text).typeOnFirstEntry, MATCH::BeginsWith);
    // A number field with a picture offers eleven types; only the count is pinned here.
    EXPECT_EQ(DescribeFieldKind(FieldKind::NumberPicture).offered.size(), 11u);
    EXPECT_EQ(DescribeFieldKind(FieldKind::Choice).title, "Match Type for OPTION Field");
}

}  // namespace
