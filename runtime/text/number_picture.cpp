// Number pictures: "n-10.2", "n$*10.2", "n_7.0", "N3", "n3.0b".

#include <string>

#include "runtime/text/parsed_picture.h"

namespace rt::detail {
namespace {

// Puts a comma before each digit whose count of remaining digits is a multiple of three: "1234567"
// gives "1,234,567".
std::string groupThousands(const std::string& digits) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Commas only separate thousands: none, or groups of three digits after a first group of
// one to three that does not begin with 0, all before the point ("1,234.50"). "12,50",
// ",5", "1,2,3", "0,500" and "00,999" are refused rather than read as another number.
bool groupedInThousands(std::string_view text) {
    const std::string_view whole = text.substr(0, text.find('.'));
    if (whole.find(',') == std::string_view::npos) return true;
    std::size_t group = 0;
    bool first = true;
    // A first group beginning with 0 is refused, as in "0,500"; whole cannot be empty here since
    // it holds a comma.
    if (whole.front() == '0') return false;
    for (char c : whole) {
        if (c != ',') {
            ++group;
            continue;
        }
        // A comma after an empty group, a first group over three digits, or a later group of other
        // than three refuses.
        if (group == 0 || group > 3 || (!first && group != 3)) return false;
        first = false;
        group = 0;
    }
    // The last group, up to the point or the end, must also be three digits: "12,50" passes its
    // comma with a group of 2 but ends on a group of 2.
    return group == 3;
}

}  // namespace

std::optional<std::string> formatNumber(const Decimal& value, const NumberPicture& picture) {
    if (value.outOfRange()) return std::nullopt;
    // Rounding comes first, so the zero and width checks see the value as shown: 0.004 at two
    // places becomes zero and gives blanks with the b flag.
    const Decimal rounded = value.rounded(picture.places);
    const auto width = static_cast<std::size_t>(picture.width);
    if (picture.blankWhenZero && rounded.isZero()) return std::string(width, ' ');

    // Digits come from the magnitude; the sign goes into prefix so it stands before the '$' and
    // any asterisk fill.
    std::string digits = (rounded.isNegative() ? -rounded : rounded).toString();
    const std::size_t point = digits.find('.');
    std::string body = digits.substr(0, point);
    if (picture.grouped) body = groupThousands(body);
    if (point != std::string::npos) body += digits.substr(point);

    std::string prefix = rounded.isNegative() ? "-" : "";
    if (picture.currency) prefix += '$';
    // A fraction below 1 drops its leading zero when that makes it fit: "-.083" in n-5.3.
    if (prefix.size() + body.size() > width && body.rfind("0.", 0) == 0) body.erase(0, 1);
    if (prefix.size() + body.size() > width) return std::nullopt;
    const std::size_t room = width - prefix.size() - body.size();
    // Stars go between the sign or currency and the digits: 12.5 in n$*8.2 gives "$**12.50", and
    // without '*' it gives "  $12.50".
    if (picture.asteriskFill) return prefix + std::string(room, '*') + body;
    return std::string(room, ' ') + prefix + body;
}

DeformatResult deformatNumber(std::string_view input, const NumberPicture& picture) {
    // Every refusal gives ok false with an empty Value.
    const DeformatResult refused{false, Value()};
    std::string_view text = trimBlanks(input);
    if (text.empty()) {
        // Blank is zero, as long as the picture can show a zero at all.
        const Decimal zero = Decimal().rounded(picture.places);
        // A picture too narrow to show zero at its places refuses blank input as well.
        if (!formatNumber(zero, picture)) return refused;
        return {true, Value(zero)};
    }

    bool negative = false;
    auto takeSign = [&](std::size_t at) {
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
            negative = text[at] == '-';
            return true;
        }
        return false;
    };
    // Sign in front ("-$12.50", "$-12.50") or behind ("12.50-"), once.
    bool signed_ = takeSign(0);
    if (signed_) text = trimBlanks(text.substr(1));
    if (!text.empty() && text.front() == '$') text = trimBlanks(text.substr(1));
    if (!signed_ && takeSign(0)) {
        signed_ = true;
        text = trimBlanks(text.substr(1));
    }
    if (!signed_ && !text.empty() && takeSign(text.size() - 1)) {
        signed_ = true;
        text = trimBlanks(text.substr(0, text.size() - 1));
    }
    // Asterisk fill, as formatted output writes it, is accepted and skipped.
    while (!text.empty() && text.front() == '*')
        text.remove_prefix(1);

    std::string plain;
    bool point = false;
    bool anyDigit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            plain += c;
            anyDigit = true;
        } else if (c == '.' && !point) {
            point = true;
            plain += c;
        } else if (c == ',' && !point) {
            continue;
        } else {
            return refused;
        }
    }
    if (!anyDigit) return refused;
    if (!groupedInThousands(text)) {
        DeformatResult r = refused;
        r.commaMisplaced = true;
        return r;
    }
    const std::optional<Decimal> parsed = Decimal::parse(plain);
    if (!parsed) return refused;
    Decimal value = parsed->rounded(picture.places);
    // Compared with the parsed value to tell when rounding changed it: "1.235" at two places
    // becomes 1.24 and sets placesDropped.
    const bool placesDropped = value != *parsed;
    // A minus sign on zero is ignored, so "-0" is accepted even without the '-' flag.
    if (negative && !parsed->isZero()) {
        if (!picture.negativeAllowed) return refused;
        value = -value;
    }
    // Formatting the result is the width check: a value the picture cannot show is refused.
    if (!formatNumber(value, picture)) return refused;
    return {true, Value(value), placesDropped};
}

}  // namespace rt::detail
