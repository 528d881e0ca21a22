#pragma once
// The client's home telephone as a check holds it (12 characters, shown as ###-###-####).

#include <string>
#include <string_view>

namespace client_phone {

// The digits alone when they fit the check's ten places (so "(555) 123-4567" keeps all of
// them); a longer number (one with its country code) as it was typed when it fits the
// twelve characters, else its digits when they do, else its first twelve characters.
std::string forCheck(std::string_view homePhone);

}  // namespace client_phone
