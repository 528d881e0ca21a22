/*
 * Dispatches FORMAT, DEFORMAT and picture queries on the kind of picture parsed, handing number,
 * date and pattern work to the detail routines. Each public call parses the picture string afresh.
 * Number ranges and whole-width formatting are found by trying formatNumber on candidate values or
 * widths until it succeeds. Values and input under an unknown picture pass through as plain text.
 */
#include "runtime/text/picture.h"

#include <algorithm>

#include "runtime/text/parsed_picture.h"

namespace rt {

using detail::parsePicture;

PictureInfo describePicture(std::string_view picture) {
    const detail::ParsedPicture parsed = parsePicture(picture);
    PictureInfo info;
    info.kind = parsed.kind;
    switch (parsed.kind) {
        case PictureKind::Text:
            info.width = parsed.textWidth;
            break;
        case PictureKind::Number:
            info.width = parsed.number.width;
            info.places = parsed.number.places;
            info.blankWhenZero = parsed.number.blankWhenZero;
            break;
        case PictureKind::Date:
            info.width = detail::dateWidth(parsed.date);
            break;
        case PictureKind::Pattern:
            info.width = static_cast<int>(parsed.pattern.layout.size());
            info.places = parsed.pattern.placePositions;
            info.blankWhenZero = parsed.pattern.blankWhenZero;
            break;
        case PictureKind::Unknown:
            break;
    }
    return info;
}

namespace {

// The widest run of nines (with every place a nine) that the picture shows, with `sign`.
Decimal widestNines(const detail::NumberPicture& picture, int sign) {
    // Starts at the most digits the picture or a Decimal allows and shrinks until formatNumber
    // accepts. In n-6.2 the highest comes out as 999.99, since 9,999.99 is too wide, and the
    // lowest as -99.99, the sign taking one position.
    for (int digits = std::min(picture.width, Decimal::kMaxDigits - picture.places); digits > 0;
         --digits) {
        std::string nines(static_cast<std::size_t>(digits), '9');
        if (picture.places > 0)
            nines += "." + std::string(static_cast<std::size_t>(picture.places), '9');
        const Decimal value = sign < 0 ? -Decimal(nines) : Decimal(nines);
        if (detail::formatNumber(value, picture)) return value;
    }
    // Zero when not even one digit fits.
    return Decimal(0);
}

}  // namespace

std::optional<NumberRange> numberPictureRange(std::string_view picture) {
    const detail::ParsedPicture parsed = parsePicture(picture);
    if (parsed.kind != PictureKind::Number) return std::nullopt;
    NumberRange range;
    range.places = parsed.number.places;
    range.highest = widestNines(parsed.number, 1);
    if (parsed.number.negativeAllowed) range.lowest = widestNines(parsed.number, -1);
    return range;
}

std::string format(const Value& value, std::string_view picture) {
    const detail::ParsedPicture parsed = parsePicture(picture);
    switch (parsed.kind) {
        case PictureKind::Text: {
            std::string text = value.asText();
            // resize both cuts the text and pads it with blanks to the width.
            text.resize(static_cast<std::size_t>(parsed.textWidth), ' ');
            return text;
        }
        case PictureKind::Number: {
            // A blank text (a field left empty) shows blank, not as a zero.
            if (!value.isNumber() && detail::trimBlanks(value.text()).empty())
                return std::string(static_cast<std::size_t>(parsed.number.width), ' ');
            if (auto text = detail::formatNumber(value.asNumber(), parsed.number)) return *text;
            // A value too wide for the picture fills the whole width with '#'.
            return std::string(static_cast<std::size_t>(parsed.number.width), '#');
        }
        case PictureKind::Date: {
            const Decimal number = value.asNumber();
            const long long day = number.toInteger();
            // Day numbers at or below 0, and those of 100000000 or more, are taken as day 0, no
            // date.
            const long dayNumber = day > 0 && day < 100000000 ? static_cast<long>(day) : 0;
            return detail::formatDate(dayNumber, parsed.date);
        }
        case PictureKind::Pattern:
            return detail::formatPattern(value, parsed.pattern);
        case PictureKind::Unknown:
            break;
    }
    return value.asText();
}

std::string formatWhole(const Value& value, std::string_view picture) {
    const detail::ParsedPicture parsed = parsePicture(picture);
    // Other pictures and values that are not numbers go through format unchanged.
    if (parsed.kind != PictureKind::Number || !value.isNumber()) return format(value, picture);
    // Only this copy is widened; the flags and places stay, so the result keeps the picture's
    // style. 1000 in @N4 fails at width 4 and gives "1,000" at width 5, with no padding.
    detail::NumberPicture wider = parsed.number;
    // The widest number a Decimal holds, with its sign, separators and places, fits in 64.
    for (; wider.width <= 64; ++wider.width)
        if (auto text = detail::formatNumber(value.asNumber(), wider)) return *text;
    // Past 64 characters the usual '#' result is returned.
    return format(value, picture);
}

DeformatResult deformat(std::string_view input, std::string_view picture) {
    const detail::ParsedPicture parsed = parsePicture(picture);
    switch (parsed.kind) {
        case PictureKind::Text: {
            const auto width = static_cast<std::size_t>(parsed.textWidth);
            // Input longer than the width is cut; shorter input is kept as typed, not padded.
            return {true, Value(std::string(input.substr(0, std::min(width, input.size()))))};
        }
        case PictureKind::Number:
            return detail::deformatNumber(input, parsed.number);
        case PictureKind::Date:
            return detail::deformatDate(input, parsed.date);
        case PictureKind::Pattern:
            return detail::deformatPattern(input, parsed.pattern);
        case PictureKind::Unknown:
            break;
    }
    // Input under an unknown picture comes back unchanged and is never refused.
    return {true, Value(std::string(input))};
}

long expandTwoDigitYear(long twoDigitYear, long currentYear) {
    // Puts the two digits in the current century, then moves a century so the year lands in
    // currentYear-79 through currentYear+20. With 2026, 50 gives 2050, which is past 2046, so
    // 1950; 46 stays 2046.
    long year = currentYear - currentYear % 100 + twoDigitYear % 100;
    if (year > currentYear + 20) year -= 100;
    if (year < currentYear - 79) year += 100;
    return year;
}

}  // namespace rt
