// Files a folder can hold that are no comma-separated file, and names as the user gave them:
// each is refused saying what it is, or used as itself, and none keeps the program waiting.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data_exchange/csv_file.h"
#include "drivers/driver.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A reader that a pipe kept waiting is let go: a writer opens and closes the pipe.
void releasePipe(const char* name) {
    const int fd = ::open(name, O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
}

class SpecialFilesTest : public ::testing::Test {
  protected:
    void TearDown() override {
        releasePipe("pipe.csv");
        driver.finish();
    }

    testsupport::TempDir dir{/*enter=*/true};
    rt::Driver driver;
};

// Every case answers within the driver's wait: a name that blocked in its open would not.
TEST_F(SpecialFilesTest, AnImportRefusesWhatIsNoFileSayingWhatItIsWithoutWaiting) {
    ASSERT_EQ(::mkfifo("pipe.csv", 0600), 0);
    fs::create_directory("folder.csv");
    testsupport::writeBytes("utf32.csv", std::string("\xFF\xFE\0\0A\0\0\0\r\0\0\0\n\0\0\0", 16));
    testsupport::writeBytes("long.csv", std::string(3 << 20, 'x'));
    struct Case {
        const char* name;
        std::string message;
    } cases[] = {
        {"pipe.csv", "pipe.csv is a named pipe.  Please pick a comma-separated file."},
        {"/dev/zero", "/dev/zero is a device.  Please pick a comma-separated file."},
        {"/dev/urandom", "/dev/urandom is a device.  Please pick a comma-separated file."},
        {"folder.csv", "folder.csv is a folder.  Please pick a comma-separated file."},
        {"utf32.csv",
         "That file is UTF-32 text, which the import does not read.  Please save it as "
         "comma-separated text in UTF-8 and pick it again."},
        {"long.csv",
         "Line 1 of that file is longer than 1048576 bytes, more than any record holds (a "
         "file without line ends?).  Please pick a comma-separated file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver.start([] { OpenImportFile(""); });
        driver.answer(c.name);
        driver.expectMessage(c.message);
        driver.answer("OK");
        driver.cancel();  // the dialog shown again
        ASSERT_TRUE(driver.finish());
        releasePipe("pipe.csv");
    }
}

TEST_F(SpecialFilesTest, AnExportRefusesWhatIsNoFileWithoutWaiting) {
    ASSERT_EQ(::mkfifo("pipe.csv", 0600), 0);
    fs::create_directory("folder.csv");
    for (const char* name : {"pipe.csv", "folder.csv", "/dev/zero"}) {
        SCOPED_TRACE(name);
        bool opened = true;
        driver.start([&] { opened = OpenExportFile(name); });
        driver.expectMessage(std::string(name) +
                             (std::string(name) == "folder.csv" ? " is a folder" : "") +
                             (std::string(name) == "pipe.csv" ? " is a named pipe" : "") +
                             (std::string(name) == "/dev/zero" ? " is a device" : "") +
                             ", not a file.  Choose another name for the export.");
        driver.answer("OK");
        ASSERT_TRUE(driver.finish());
        EXPECT_FALSE(opened);
    }
    EXPECT_EQ(fs::status("pipe.csv").type(), fs::file_type::fifo);
}

// A name is the name given: blanks at its end belong to it, and bytes that are not UTF-8 are
// kept from the name to the file.
TEST_F(SpecialFilesTest, ANameEndingInBlanksOrHoldingBytesNotUtf8IsUsedAsItself) {
    for (const std::string name : {"sp.csv ", "bad\xFF.csv"}) {
        SCOPED_TRACE(name);
        testsupport::writeBytes(name, "\"given\"\r\n");
        testsupport::writeBytes("sp.csv", "\"other\"\r\n");
        EXPECT_GT(OpenImportFile(name), 0);
        ASSERT_NE(ReadImportLine(), 0);
        ASSERT_EQ(ParseImportField(), 1);
        EXPECT_EQ(ImportValue(), "given");
        CloseImportFile();

        const std::string exported = name + "x ";
        ASSERT_TRUE(OpenExportFile(exported));
        ClearExportLine();
        AppendExportField(rt::Value("new"), "@s10", false);
        ASSERT_TRUE(WriteExportLine());
        ASSERT_TRUE(CloseExportFile());
        EXPECT_EQ(testsupport::readBytes(exported), "\"new\"\r\n");
        EXPECT_FALSE(fs::exists(name + "x"));
    }
    EXPECT_EQ(testsupport::readBytes("sp.csv"), "\"other\"\r\n");
}

// The export's name in the folder is a link to a file elsewhere: the link is replaced by the
// export, and the file it pointed to keeps its bytes.
TEST_F(SpecialFilesTest, AnExportOverALinkReplacesTheLinkNotItsTarget) {
    fs::create_directory("elsewhere");
    testsupport::writeBytes("elsewhere/private.txt", "mine\n");
    fs::create_directory("data");
    fs::create_symlink("../elsewhere/private.txt", "data/checks_export.csv");
    ASSERT_TRUE(OpenExportFile("data/checks_export.csv"));
    ClearExportLine();
    AppendExportField(rt::Value("021000021"), "@s9", false);
    ASSERT_TRUE(WriteExportLine());
    ASSERT_TRUE(CloseExportFile());
    EXPECT_EQ(testsupport::readBytes("elsewhere/private.txt"), "mine\n");
    EXPECT_FALSE(fs::is_symlink("data/checks_export.csv"));
    EXPECT_EQ(testsupport::readBytes("data/checks_export.csv"), "\"021000021\"\r\n");
}

// The lines go into a file made for them, whose mode the user's umask decides.
TEST_F(SpecialFilesTest, AnExportFileTakesItsModeFromTheUmask) {
    for (const mode_t mask : {mode_t{077}, mode_t{002}}) {
        const mode_t before = ::umask(mask);
        ASSERT_TRUE(OpenExportFile("out.csv"));
        ASSERT_TRUE(CloseExportFile());
        ::umask(before);
        struct stat st;
        ASSERT_EQ(::stat("out.csv", &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
        fs::remove("out.csv");
    }
}

}  // namespace
