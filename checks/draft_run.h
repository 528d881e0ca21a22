#pragma once
// The draft run: the tagged drafts printed with consecutive check numbers. GLO::LastCheckNumber
// holds the last check number used; a run proposes the next one and leaves the global at the
// last number it printed.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace draft_run {

// Check numbers are digit texts: they count on with the leading zeros they were typed with
// (00123, 00124), and grow a digit only when the count needs it (099, 100).
std::string advancedNumber(std::string_view digits, long by);

// The number after GLO::LastCheckNumber, as text; empty when nothing is known yet or it would
// not fit the field.
std::string proposedStartingNumber();

// Takes the starting number `first` (digits) as known: GLO::LastCheckNumber becomes the number
// before it, with the leading zeros `first` was typed with, so that it is proposed again.
void keepStartingNumber(const std::string& first);

// The starting number read from what was typed: the digits of a positive whole number, as
// typed, or an explanation of why it is refused.
struct StartingNumber {
    std::optional<std::string> number;
    std::string refusal;
};
StartingNumber readStartingNumber(std::string_view typed);

// The tagged drafts still to run (their count of drafts left is not 0), counted by a walk
// over the tags in short steps, each in one read of the files. Between two steps, holding no
// read, `step` is told how many tags the walk has read of how many it reads at most; false
// from it stops the count: nullopt.
using CountStep = std::function<bool(std::size_t read, std::size_t tags)>;
std::optional<long> countTaggedDrafts(const CountStep& step = {});

// Whether a run of the tagged drafts from `first` can start: its last number must fit the
// field. A starting number near the field's end has the drafts counted, under the wait cursor
// and, past the count's first step, in a progress window of `module` that offers Cancel.
struct RunCheck {
    bool cancelled = false;  // the count was cancelled: the run does not start
    std::string refusal;     // why the run cannot start
    bool mayStart() const { return !cancelled && refusal.empty(); }
};
RunCheck checkRun(const std::string& first, std::string_view module);

// Prints the tagged drafts numbered from `first`, a start checkRun let through.
void printDraftsFrom(const std::string& first);

// For tests: called between the steps of the count, holding no read.
void setCountPause(std::function<void()> pause);

}  // namespace draft_run
