// Paths the file dialog answers as text, taken back to the file system's names: a name whose
// bytes are not UTF-8 shows with replacement characters and is found again by what it shows.

#include "runtime/qt/file_system_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(FileSystemPath, NamesWhoseBytesAreNotUtf8AreFoundAgainOrRefusedWhenAmbiguous) {
    testsupport::TempDir dir{/*enter=*/true};
    const std::string folder = dir.path().string() + "/bad\xFFname";
    std::filesystem::create_directory(folder);
    testsupport::writeBytes(folder + "/bad\xFE.csv", "x");
    testsupport::writeBytes(folder + "/two\xFE.csv", "x");
    testsupport::writeBytes(folder + "/two\xFD.csv", "x");
    const auto shown = [](const std::string& bytes) { return QString::fromUtf8(bytes); };

    EXPECT_EQ(rt::qt::fileSystemPath(shown(folder + "/bad\xFE.csv")), folder + "/bad\xFE.csv");
    // A new file in such a folder: the folder is found, the new name is UTF-8.
    EXPECT_EQ(rt::qt::fileSystemPath(shown(folder + "/new.csv")), folder + "/new.csv");
    EXPECT_EQ(rt::qt::fileSystemPath(shown("caf\xC3\xA9.csv")), "caf\xC3\xA9.csv");
    // Two names that show alike, and one that is not there.
    EXPECT_EQ(rt::qt::fileSystemPath(shown(folder + "/two\xFE.csv")), std::nullopt);
    EXPECT_EQ(rt::qt::fileSystemPath(shown(folder + "/gone\xFE.csv")), std::nullopt);
}

}  // namespace
