// The fuzz targets' work folder.

#include "tests/fuzz/fuzz_folder.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

namespace fuzzing {
namespace {

// Folder is built once, by the function-local static in workFolder, so the folder is made on the
// first call and removed at normal exit when statics are destroyed.
struct Folder {
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tovik-fuzz-XXXXXX").string();
        // mkdtemp fills in the six X's inside pattern's own buffer; a target with no folder cannot
        // run, so failure aborts.
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
        // Once it is the current folder, relative file names used by the code under test land
        // inside it.
        std::filesystem::current_path(path);
    }
    ~Folder() {
        std::error_code ignored;
        // Steps out before removing; the error_code overloads mean neither call throws from the
        // destructor.
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

}  // namespace

const std::filesystem::path& workFolder() {
    static const Folder folder;
    return folder.path;
}

void makeSeedsWhenAsked(int argc, char** argv,
                        const std::function<void(const std::filesystem::path&)>& make) {
    // The flag counts only when a value follows it: with argv {prog, "--make-seeds", "out"} (argc
    // 3) it matches at i = 1 with DIR "out", while a trailing "--make-seeds" is ignored.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--make-seeds") == 0) {
            std::filesystem::create_directories(argv[i + 1]);
            // Made absolute here, before make can change the current folder through workFolder, so
            // DIR stays relative to where the program started.
            make(std::filesystem::absolute(argv[i + 1]));
            std::exit(0);
        }
}

void writeFile(const std::filesystem::path& name, std::string_view bytes) {
    // Calling workFolder makes and enters the folder on the first write; trunc makes each input
    // replace the previous one whole.
    std::ofstream out(workFolder() / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzzing
