// The register of the files a run makes: the files of a run that ended are removed, while a note
// that is still being made (not yet held under its name) is passed over with its files, and
// this run's own note holds its files.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/print/run_files.h"
#include "runtime/text/hex_text.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The register line of `file`: its device, inode and name.
std::string listed(const fs::path& file) {
    struct stat about {};
    EXPECT_EQ(::stat(file.c_str(), &about), 0);
    return std::to_string(about.st_dev) + " " + std::to_string(about.st_ino) + " " +
           rt::toHex(file.string()) + "\n";
}

TEST(RunFiles, OnlyTheHeldNotesOfEndedRunsHaveTheirFilesRemoved) {
    testsupport::TempDir temporary;
    testsupport::ScopedVariable tmpdir("TMPDIR", temporary.path().string());
    const fs::path folder = temporary / ("tovik-runs-" + std::to_string(::geteuid()));
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    for (const char* name : {"ended.part", "making.part", "mine.part"})
        std::ofstream(temporary / name) << "part";

    // A run that ended left its note; a run that lives is still making its note, which it
    // has not yet locked nor given its name.
    std::ofstream(folder / "run-1-endedrun.run") << listed(temporary / "ended.part");
    std::ofstream(folder / "run-2-makingit") << listed(temporary / "making.part");
    // This run's own file, listed in its own note.
    const int mine = ::open((temporary / "mine.part").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(mine, 0);
    ASSERT_TRUE(rt::noteOwnFile(mine, (temporary / "mine.part").string()));

    EXPECT_EQ(rt::removeFilesOfEndedRuns(), 1);
    EXPECT_FALSE(fs::exists(temporary / "ended.part"));
    EXPECT_FALSE(fs::exists(folder / "run-1-endedrun.run"));
    EXPECT_TRUE(fs::exists(temporary / "making.part"));
    EXPECT_TRUE(fs::exists(folder / "run-2-makingit"));
    EXPECT_TRUE(fs::exists(temporary / "mine.part"));
    ::close(mine);
}

}  // namespace
