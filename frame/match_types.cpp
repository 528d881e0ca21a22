/*
 * Text, number, date and memo tests that decide whether a record's field satisfies a
 * query-by-example criterion, plus the label and glyph for each match type and the set of types
 * each field kind offers. StringMatch upper-cases and cuts its criterion and upper limit once at
 * construction, and test() then checks each field against them; TestStringMatch builds one for a
 * single check. Numbers and dates go through TestNumberMatch, and dates are compared as whole day
 * numbers. Memos go through TestMemoMatch. Every test reads only views or copies of its inputs.
 */
#include "frame/match_types.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "runtime/text/day_number.h"
#include "runtime/text/fixed_text.h"
#include "runtime/text/real_text.h"

namespace {

// Text fields and their criteria are cut to this length, and StringMatch::test sizes its stack
// buffer by it, so no field it copies can overrun that buffer.
constexpr std::size_t kTextLimit = 255;
constexpr std::size_t kMemoCriterionLimit = 1000;

struct TypeRow {
    const char* text;
    const char* glyph;
};

// Rows are indexed by the MATCH constants, so their order must follow those values; the array's
// size ties the row count to MATCH::Count.
constexpr std::array<TypeRow, MATCH::Count> kTypes = {{
    {"Ignore this field", ""},
    {"Equals this", "="},
    {"Does not equal this", "\xB9"},
    {"More than this", ">"},
    {"Less than this", "<"},
    {"More than or equal to this", "\xB3"},
    {"Less than or equal to this", "\xA3"},
    {"Inside range starting with this", "\xAB"},
    {"Outside range starting with this", "\xE0"},
    {"Begins with this", "\xAE"},
    {"Ends with this", "\xAC"},
    {"Contains this", "\xD9"},
    {"Does not contain this", "\xDA"},
    {"In this month of each year", "m"},
    {"On this day of each month", "d"},
    {"In this year", "y"},
    {"On this month + day", "M"},
    {"In this year + month", "Y"},
}};

// Guards every index into kTypes, so a negative or too large type reads no row.
bool known(int type) {
    return type >= 0 && type < MATCH::Count;
}

std::string cut(std::string_view text, std::size_t limit) {
    return std::string(text.substr(0, std::min(text.size(), limit)));
}

// Only the space character counts as a blank here.
std::string_view dropLeadingBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    return text.substr(i);
}

// The first k characters of the field, its leading blanks dropped.
std::string_view firstOf(std::string_view field, std::size_t k) {
    std::string_view t = dropLeadingBlanks(field);
    return t.substr(0, std::min(t.size(), k));
}

// Equals: the field without its leading blanks, upper-cased, against the criterion as if both
// were blank padded. It stops at the first byte that differs, where most records do.
bool equalsUpperCased(std::string_view field, std::string_view criterion) {
    field = dropLeadingBlanks(field);
    // The loop runs to the longer length and pads the shorter side with blanks. For example, "
    // red" against "RED  " drops its two leading blanks, compares R, E, D, then blank against
    // blank twice, and matches.
    const std::size_t n = std::max(field.size(), criterion.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char a = i < field.size() ? rt::upperChar(field[i]) : ' ';
        const char b = i < criterion.size() ? criterion[i] : ' ';
        if (a != b) return false;
    }
    return true;
}

// Begins with: the field without its leading blanks, upper-cased, against the clipped
// criterion, a field shorter than it blank padded. Like Equals it stops at the first byte
// that differs, without upper-casing the rest of the field.
bool beginsWithUpperCased(std::string_view field, std::string_view clippedCriterion) {
    field = dropLeadingBlanks(field);
    for (std::size_t i = 0; i < clippedCriterion.size(); ++i) {
        const char a = i < field.size() ? rt::upperChar(field[i]) : ' ';
        if (a != clippedCriterion[i]) return false;
    }
    return true;
}

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// An empty needle occurs everywhere, so an emptied criterion matches every record.
bool occursIn(std::string_view needle, std::string_view haystack) {
    return needle.empty() || haystack.find(needle) != std::string_view::npos;
}

// Only types 13 to 17 reach this; any other type matches.
bool sameDatePart(int type, long a, long b) {
    switch (type) {
        case MATCH::SameMonth:
            return rt::monthOf(a) == rt::monthOf(b);
        case MATCH::SameDay:
            return rt::dayOf(a) == rt::dayOf(b);
        case MATCH::SameYear:
            return rt::yearOf(a) == rt::yearOf(b);
        case MATCH::SameMonthDay:
            return rt::monthOf(a) == rt::monthOf(b) && rt::dayOf(a) == rt::dayOf(b);
        case MATCH::SameYearMonth:
            return rt::yearOf(a) == rt::yearOf(b) && rt::monthOf(a) == rt::monthOf(b);
        default:
            return true;
    }
}

// Non-finite or very large values become day 0, because converting such a double to long is
// undefined in C++. Other values keep only their whole day.
long dayPart(double value) {
    if (!std::isfinite(value) || std::fabs(value) > 1e9) return 0;
    return static_cast<long>(std::trunc(value));
}

// Text with no readable number at its start counts as 0.
double readNumber(std::string_view text) {
    std::size_t used = 0;
    const double v = rt::readReal(text, &used);
    return used == 0 ? 0.0 : v;
}

}  // namespace

// An unknown type gets an empty text rather than indexing past kTypes.
std::string MatchTypeText(int type) {
    return known(type) ? kTypes[type].text : "";
}

std::string GetMatchSymbol(int type) {
    return known(type) ? kTypes[type].glyph : "";
}

bool MatchSymbolIsLetter(int type) {
    return type >= MATCH::SameMonth && type <= MATCH::SameYearMonth;
}

FieldKindInfo DescribeFieldKind(FieldKind kind) {
    // Both ends are included: range(0, 8) gives the nine types Ignore to OutsideRange.
    auto range = [](int from, int to) {
        std::vector<int> v;
        for (int t = from; t <= to; ++t)
            v.push_back(t);
        return v;
    };
    // The third value is the type used when the entry is first used: Begins with for text,
    // Contains for memos, Equals for numbers, checks and options. Dates use 0, so they are blanked
    // until a type is chosen.
    switch (kind) {
        case FieldKind::Text:
            return {"Match Type for STRING Field", range(0, 12), 9};
        case FieldKind::Number:
            return {"Match Type for NUMBER Field", range(0, 8), 1};
        case FieldKind::NumberPicture:
            return {"Match Type for PICTURE Field", range(0, 10), 1};
        case FieldKind::Date: {
            auto v = range(0, 8);
            for (int t = 13; t <= 17; ++t)
                v.push_back(t);
            return {"Match Type for DATE Field", v, 0};
        }
        case FieldKind::Memo: {
            auto v = range(0, 2);
            for (int t = 9; t <= 12; ++t)
                v.push_back(t);
            return {"Match Type for TEXT Field", v, 11};
        }
        case FieldKind::Check:
            return {"Match Type for CHECK Field", range(0, 2), 1};
        case FieldKind::Choice:
            return {"Match Type for OPTION Field", range(0, 2), 1};
        case FieldKind::None:
            break;
    }
    // FieldKind::None, and any value outside the enum, gets an empty title and no types.
    return {"", {}, 0};
}

bool TestStringMatch(int type, std::string_view field, std::string_view criterion,
                     std::string_view upperLimit) {
    return StringMatch(type, criterion, upperLimit).test(field);
}

// The clipped lengths are taken from criterion_ and upperLimit_, which are declared before them
// and so are already cut and upper-cased when these initialisers run.
StringMatch::StringMatch(int type, std::string_view criterion, std::string_view upperLimit)
    : type_(type),
      criterion_(rt::upper(cut(criterion, kTextLimit))),
      upperLimit_(rt::upper(cut(upperLimit, kTextLimit))),
      clippedCriterion_(rt::clip(criterion_).size()),
      clippedLimit_(rt::clip(upperLimit_).size()) {}

bool StringMatch::test(std::string_view field) const {
    // A field longer than kTextLimit is tested by its first 255 characters only.
    const std::size_t length = std::min(field.size(), kTextLimit);
    // Equals and Begins with upper-case the field byte by byte as they compare, so they return
    // before the whole field is copied and upper-cased.
    if (type_ == MATCH::Equals) return equalsUpperCased(field.substr(0, length), criterion_);
    if (type_ == MATCH::BeginsWith)
        return beginsWithUpperCased(field.substr(0, length),
                                    std::string_view(criterion_).substr(0, clippedCriterion_));
    char upperField[kTextLimit];
    for (std::size_t i = 0; i < length; ++i)
        upperField[i] = rt::upperChar(field[i]);
    const std::string_view f(upperField, length);
    const std::string_view c = criterion_;
    const std::string_view clippedC = c.substr(0, clippedCriterion_);
    const std::string_view clippedU = std::string_view(upperLimit_).substr(0, clippedLimit_);
    const std::size_t n = clippedC.size();
    const std::size_t m = clippedU.size();
    // Both limits compare only a prefix of the field, with its leading blanks dropped, as long as
    // each clipped limit. With criterion "B" and limit "D", "DOG" is compared by "D" alone and so
    // falls inside, limits included.
    auto inside = [&] {
        return rt::compareText(firstOf(f, n), clippedC) >= 0 &&
               rt::compareText(firstOf(f, m), clippedU) <= 0;
    };
    switch (type_) {
        // Unlike Equals it keeps the field's leading blanks: "  RED" equals "RED" and
        // differs from it too.
        case MATCH::NotEqual:
            return rt::compareText(f, c) != 0;
        case MATCH::MoreThan:
            return rt::compareText(f, c) > 0;
        case MATCH::LessThan:
            return rt::compareText(f, c) < 0;
        case MATCH::MoreOrEqual:
            return rt::compareText(f, c) >= 0;
        case MATCH::LessOrEqual:
            return rt::compareText(f, c) <= 0;
        case MATCH::InsideRange:
            return inside();
        case MATCH::OutsideRange:
            return !inside();
        case MATCH::EndsWith:
            return endsWith(rt::clip(f), clippedC);
        case MATCH::Contains:
            return occursIn(clippedC, f);
        case MATCH::NotContains:
            return !occursIn(clippedC, f);
        default:
            return true;
    }
}

// The tolerance is the larger magnitude times 2 to the -50. For 1 and 1 + 2^-52 the difference
// 2^-52 is below 2^-50, so they agree. Infinities agree only with themselves, and NaN agrees with
// nothing.
bool NumbersAgree(double a, double b) {
    if (a == b) return true;
    if (!std::isfinite(a) || !std::isfinite(b)) return false;
    const double scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) <= std::ldexp(scale, -50);
}

std::string NumberAsMatchText(double value) {
    if (!std::isfinite(value)) return "0";
    const double magnitude = std::fabs(value);
    int decimals = 0;
    // Decimals are chosen to leave 14 significant digits. For 123.5 there are 3 integer digits, so
    // 11 decimals. For 0.00125, floor(log10) is -3, giving 14 + 3 - 1 = 16 decimals, capped at 40.
    // Zero, and magnitudes of 1e14 or more, get 0 decimals.
    if (magnitude > 0 && magnitude < 1e14) {
        const int intDigits =
            magnitude < 1 ? 0 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
        decimals = std::max(0, 14 - intDigits);
        if (magnitude < 1) {
            // Leading zeros after the point are not significant.
            decimals = 14 + static_cast<int>(-std::floor(std::log10(magnitude))) - 1;
            decimals = std::min(decimals, 40);
        }
    }
    // Zeros are stripped only when a point is present, so "1200" keeps its zeros while
    // "123.50000000000" becomes "123.5".
    std::string text = rt::realFixedText(value, decimals);
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    // A tiny negative value can round to "-0", which is written as "0".
    if (text == "-0") text = "0";
    return text;
}

bool TestNumberMatch(int type, double value, double criterion, double third) {
    switch (type) {
        case MATCH::Equals:
            return NumbersAgree(value, criterion);
        case MATCH::NotEqual:
            return !NumbersAgree(value, criterion);
        case MATCH::MoreThan:
            return value > criterion;
        case MATCH::LessThan:
            return value < criterion;
        case MATCH::MoreOrEqual:
            return value >= criterion;
        case MATCH::LessOrEqual:
            return value <= criterion;
        // Both limits are included: with limits 10 and 20, the values 10 and 20 are inside.
        case MATCH::InsideRange:
            return criterion <= value && value <= third;
        case MATCH::OutsideRange:
            return value < criterion || value > third;
        // For value 1234, criterion 1200 and third 100, both sides truncate to 12, so it matches.
        case MATCH::BeginsWith: {
            // A criterion of 0 gives no divisor: compare whole numbers then.
            const double divisor = third > 0 ? third : 1.0;
            return std::trunc(value / divisor) == std::trunc(criterion / divisor);
        }
        case MATCH::EndsWith: {
            // Both numbers are written out as text, and the value's last characters, as many as
            // the criterion's text has, are read back as a number. For value 1023 and criterion
            // 23, the tail "23" reads as 23 and agrees.
            const std::string c = NumberAsMatchText(criterion);
            const std::string v = NumberAsMatchText(value);
            if (v.size() < c.size()) return false;
            return NumbersAgree(readNumber(std::string_view(v).substr(v.size() - c.size())),
                                criterion);
        }
        case MATCH::SameMonth:
        case MATCH::SameDay:
        case MATCH::SameYear:
        case MATCH::SameMonthDay:
        case MATCH::SameYearMonth:
            // Both sides are cut to whole day numbers first, so a time part of the day does not
            // affect the date test.
            return sameDatePart(type, dayPart(value), dayPart(criterion));
        default:
            return true;
    }
}

bool TestMemoMatch(int type, std::string_view memo, std::string_view criterion) {
    // The memo is upper-cased whole and not cut; only the criterion is limited to
    // kMemoCriterionLimit.
    const std::string text = rt::upper(memo);
    const std::string c = rt::upper(cut(criterion, kMemoCriterionLimit));
    const std::string_view clippedC = rt::clip(c);
    switch (type) {
        case MATCH::Equals:
            return rt::compareText(text, c) == 0;
        case MATCH::NotEqual:
            return rt::compareText(text, c) != 0;
        // The memo's prefix, as long as the clipped criterion, is compared; a memo shorter than
        // the criterion gives a shorter prefix to rt::compareText.
        case MATCH::BeginsWith:
            return rt::compareText(
                       std::string_view(text).substr(0, std::min(text.size(), clippedC.size())),
                       clippedC) == 0;
        case MATCH::EndsWith:
            return endsWith(rt::clip(text), clippedC);
        case MATCH::Contains:
            return occursIn(clippedC, text);
        case MATCH::NotContains:
            return !occursIn(clippedC, text);
        default:
            return true;
    }
}
