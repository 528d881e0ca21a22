#pragma once
// The notes of the print runs over the record files in the working folder.

#include <filesystem>

namespace testsupport {

// How many run notes the claims folder holds.
inline long claimNotesLeft() {
    long notes = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("print-claims", ec))
        notes += e.path().extension() == ".claims";
    return notes;
}

}  // namespace testsupport
