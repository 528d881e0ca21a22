/*
 * Writes bytes as two lower-case hex digits each and reads such text back. Text of odd length, or
 * any pair that is not two hex digits, is refused.
 */
#include "runtime/text/hex_text.h"

#include <charconv>

namespace rt {

std::string toHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

bool fromHex(std::string_view hex, std::string& bytes) {
    if (hex.size() % 2) return false;
    bytes.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        const char* end = hex.data() + i + 2;
        const auto [stop, error] = std::from_chars(hex.data() + i, end, value, 16);
        // The check on stop refuses a pair whose second character is not a digit, such as "0g".
        if (error != std::errc() || stop != end) return false;
        bytes += static_cast<char>(value);
    }
    return true;
}

}  // namespace rt
