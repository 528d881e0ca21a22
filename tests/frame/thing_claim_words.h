#pragma once
// How the claims tests name the things of the test's record file: by name and count.

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "frame/print_claims.h"
#include "runtime/text/fixed_text.h"
#include "tests/frame/things_file.h"

namespace testsupport {

inline ClaimWords thingWords() {
    return {"things", "Thing Printing", [] {
                return std::string(rt::clip(things().buf().text("THI:NAME"))) + "/" +
                       std::to_string(things().buf().integer("THI:COUNT"));
            }};
}

// The count stored in the thing at `pointer`.
inline long countOf(std::int64_t pointer) {
    things().open();
    things().getPointer(pointer);
    const long count = static_cast<long>(things().buf().integer("THI:COUNT"));
    things().close();
    return count;
}

// The claims notes left in the working folder's print-claims folder.
inline long notesLeft() {
    long notes = 0;
    std::error_code ec;
    for (const std::filesystem::directory_entry& e :
         std::filesystem::directory_iterator("print-claims", ec))
        notes += e.path().extension() == ".claims";
    return notes;
}

}  // namespace testsupport
