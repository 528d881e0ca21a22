#pragma once
// How the claims tests name the things of the test's record file: by name and count.

#include <string>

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

}  // namespace testsupport
