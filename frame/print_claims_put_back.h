#pragma once
// Putting back the claims of a print run: each record not on paper gets back what its changed
// fields held before the run (only the run's own write), each record on paper keeps its change
// and lets go of its claim, in transactions of many claims at once; and the one message that
// says what was put back and what could not be.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/print_claims.h"

namespace claimnote {

// How often a record changed by another station in between is read again.
inline constexpr long kClaimAttempts = 3;

// The record file's error `code` as a message says it: the file, the error and its cause.
std::string fileFailure(rt::RecordFile& file, int code);

// One claim to settle: let go where its record is on paper, put back otherwise.
struct Settling {
    const rt::WriteNote* noted = nullptr;  // null: an older note's, judged by its fields alone
    std::int64_t pointer = 0;
    std::string label;
    std::vector<ClaimedChange> changes;
    bool onPaper = false;  // the change stays: only the claim goes
    bool readable = true;  // its text could be read
};

// Settles `items`; whether any is left for a later opening (a record that could not be read
// or written keeps its claim).
bool settleClaims(rt::RecordFile& file, const std::vector<Settling>& items, const ClaimWords& words,
                  PutBack& result);

void append(PutBack& into, const PutBack& from);
std::string joined(const std::vector<std::string>& labels);
// The one message of a settling: `first`, then each list of `result` that holds a record.
void tell(const PutBack& result, const ClaimWords& words, const std::string& first);

}  // namespace claimnote
