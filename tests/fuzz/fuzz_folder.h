#pragma once
// The folder a fuzz target works in: a new one in the temporary folder, made the current
// folder on first use and removed when the target ends.

#include <filesystem>
#include <functional>
#include <string_view>

namespace fuzzing {

const std::filesystem::path& workFolder();

// With "--make-seeds DIR" among the program's arguments: `make` writes seeds into DIR (made
// first) and the program ends.
void makeSeedsWhenAsked(int argc, char** argv,
                        const std::function<void(const std::filesystem::path&)>& make);

// Writes `bytes` as the file `name` in the work folder, replacing it.
void writeFile(const std::filesystem::path& name, std::string_view bytes);

}  // namespace fuzzing
