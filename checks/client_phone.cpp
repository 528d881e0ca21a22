// The client's telephone copied into a check or blank check.

#include "checks/client_phone.h"

#include "runtime/text/fixed_text.h"

namespace client_phone {
namespace {

// Characters the check stores for the phone, punctuation included.
constexpr std::size_t kCheckPhoneWidth = 12;
constexpr std::size_t kCheckPhonePlaces = 10;  // the "#" of ###-###-####

}  // namespace

std::string forCheck(std::string_view homePhone) {
    const std::string_view typed = rt::clip(homePhone);
    std::string digits;
    for (char c : typed)
        if (c >= '0' && c <= '9') digits += c;
    // Text with no digits at all falls through, so a typed note without digits is kept as text.
    if (!digits.empty() && digits.size() <= kCheckPhonePlaces) return digits;
    const std::size_t first = typed.find_first_not_of(' ');
    const std::string_view shown = first == std::string_view::npos ? "" : typed.substr(first);
    if (shown.size() <= kCheckPhoneWidth) return std::string(shown);
    // A 16-character entry holding 12 digits, such as one with a country code and spaces, ends
    // here as its 12 digits alone.
    if (digits.size() <= kCheckPhoneWidth) return digits;
    return std::string(shown.substr(0, kCheckPhoneWidth));
}

}  // namespace client_phone
