#pragma once
// What makes a last check number unusable for numbering the blank checks, and which numbers
// on the blank checks this station gave.

#include <cstdint>
#include <string>
#include <string_view>

namespace blank_numbers {

// Empty when `lastUsed` (blank counts as 0) is a whole number and the `checks` numbers after
// it fit the check number's field; otherwise the message telling why not.
std::string refusal(std::string_view lastUsed, long checks);

// Notes that this station left the blank check at `pointer` with `number` (its numbering,
// its clearing, its form).
void noteGiven(std::int64_t pointer, std::string_view number);
// True when the blank check carries a number that this station did not leave on it although
// it did leave one: another station numbered it since, and renumbering it would take that
// station's number away unseen. "0" and a blank number are no number.
bool givenElsewhere(std::int64_t pointer, std::string_view number);

}  // namespace blank_numbers
