#pragma once
// Documents are written under a temporary name beside their target, NAME.part-XXXXXX (NAME
// shortened where the whole would pass the file system's longest name), and renamed into place once
// complete. The part file is listed as the run's own (run_files.h) before it takes its name, so
// that one left by a killed run is removed once that run is gone.

#include <string>

namespace rt {

// Creates the part file of `target` (close-on-exec); its name in `temporary`. -1 with errno
// set when it cannot.
int createPartFile(const std::string& target, std::string& temporary);

}  // namespace rt
