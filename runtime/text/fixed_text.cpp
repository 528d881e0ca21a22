/*
 * Works on blank-padded fixed-length text with 1-based positions: filling a field, clipping
 * trailing blanks, case mapping through the header's byte tables, substrings, left-justifying,
 * searching and blank-padded comparison. Each function takes views and returns a new string or
 * writes into the caller's span; none keeps state between calls.
 */
#include "runtime/text/fixed_text.h"

#include <algorithm>

namespace rt {

void assignFixed(std::span<char> field, std::string_view value) {
    const std::size_t n = std::min(field.size(), value.size());
    std::copy_n(value.begin(), n, field.begin());
    // When the value fills or overflows the field, n equals the field size and nothing is filled.
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(n), field.end(), ' ');
}

std::string_view clip(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    return text.substr(0, end);
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = upperChar(c);
    return out;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = lowerChar(c);
    return out;
}

std::string sub(std::string_view text, int start, int length) {
    if (length <= 0) return {};
    // Works in long long so start plus length cannot overflow int. sub("abcdef", 0, 3) gives from
    // 0 and to 3; from is raised to 1, leaving "ab".
    long long from = start;
    long long to = from + length;  // one past the last position wanted
    from = std::max(from, 1LL);
    to = std::min(to, static_cast<long long>(text.size()) + 1);
    if (from >= to) return {};
    return std::string(
        text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from)));
}

std::string left(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // Empty or all-blank text is returned as it is.
    if (first == std::string_view::npos) return std::string(text);
    std::string out(text.substr(first));
    out.append(first, ' ');
    return out;
}

int instring(std::string_view needle, std::string_view haystack, int step, int start) {
    if (needle.empty() || step < 1 || start < 1) return 0;
    for (std::size_t pos = static_cast<std::size_t>(start) - 1;
         pos + needle.size() <= haystack.size(); pos += static_cast<std::size_t>(step)) {
        if (haystack.compare(pos, needle.size(), needle) == 0) return static_cast<int>(pos + 1);
    }
    return 0;
}

int compareText(std::string_view a, std::string_view b) {
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Missing bytes count as blanks, so "ab" equals "ab  ", and "ab" sorts below "ab!" since a
        // blank is below '!'.
        const unsigned char ca = i < a.size() ? static_cast<unsigned char>(a[i]) : ' ';
        const unsigned char cb = i < b.size() ? static_cast<unsigned char>(b[i]) : ' ';
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return 0;
}

}  // namespace rt
