#include "runtime/text/real_text.h"

#include <locale.h>
#include <stdlib.h>

#include <array>
#include <charconv>

namespace rt {
namespace {

// Wide enough for the largest REAL in fixed notation with the most places asked for.
using TextBuffer = std::array<char, 512>;

std::string written(const TextBuffer& buffer, std::to_chars_result result) {
    if (result.ec != std::errc()) return "0";
    return std::string(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
}

locale_t cLanguage() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

}  // namespace

std::string realFixedText(double value, int places) {
    TextBuffer buffer;
    return written(buffer, std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed, places));
}

std::string realGeneralText(double value, int precision) {
    TextBuffer buffer;
    return written(buffer, std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::general, precision));
}

double readReal(std::string_view text, std::size_t* used) {
    // strtod's own reading (white space, overflow to infinity, underflow to 0), in the C
    // language whatever the program's.
    const std::string copy(text);
    char* end = nullptr;
    const double value = strtod_l(copy.c_str(), &end, cLanguage());
    if (used) *used = static_cast<std::size_t>(end - copy.c_str());
    return value;
}

}  // namespace rt
