#pragma once
// Any bytes as a word of hex digits (lower case), and back: for texts kept one to a word in
// the program's own notes.

#include <string>
#include <string_view>

namespace rt {

std::string toHex(std::string_view bytes);
// False when `hex` is not an even run of hex digits (`bytes` then holds part of it).
bool fromHex(std::string_view hex, std::string& bytes);

}  // namespace rt
