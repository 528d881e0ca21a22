// An import and an export that meet a failing disk: each failure in turn of the writes, syncs
// and commits of the record file, and of the writes and syncs of the export file. Every run
// either completes or says what failed, and the count it tells is what the file holds.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data_exchange/data_exchange_procedures.h"
#include "data_exchange/grouped_adds.h"
#include "drivers/driver.h"
#include "records/mail.h"
#include "runtime/data/line_file.h"
#include "tests/support/faulty_vfs.h"
#include "tests/support/file_bytes.h"
#include "tests/support/run_timers.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::Fault;
using testsupport::FaultOp;

constexpr int kLines = 7;  // three groups of adds: 2, 4 (twice the first) and 1 records

long recordsOnDisk() {
    MAIL.open();
    const long records = MAIL.records();
    MAIL.close();
    return records;
}

// The number in "The import was not completed. N records were added." (-1 when not so).
long addedCount(const std::string& text) {
    const std::string head = "The import was not completed. ";
    if (text.rfind(head, 0) != 0) return -1;
    return std::stol(text.substr(head.size()));
}

class DiskFaultsTest : public ::testing::Test {
  protected:
    void TearDown() override { driver.finish(); }

    // Imports in.csv into a new contacts file, first names from its one column. Answers the
    // records the run said it added (all of them when it ended without a word), and the
    // message it gave before its closing count ("" when none).
    // `arm` sets the fault once the file is made.
    long import(std::string& message, const std::function<void()>& arm) {
        std::filesystem::remove("MAIL.KVF");
        MAIL.create();
        arm();
        driver.start([] { ImportMAIL(); });
        driver.answer("in.csv");
        driver.waitWindow("Assign fields for Import...");
        driver.choose(rt::ControlName::parse("1"), 1);
        driver.choose(rt::ControlName::parse("2"), 1);  // MAI:FirstName
        driver.press("&Assign");
        driver.press("&OK");
        testsupport::runTimersToEnd(driver);
        message.clear();
        long added = kLines;
        for (int shown = 0; shown < 3 && !driver.ended(); ++shown) {
            const std::vector<rt::DialogPtr> dialogs = driver.backend().pendingDialogs();
            if (dialogs.empty()) break;
            const long count = addedCount(dialogs[0]->text);
            if (count >= 0) {
                added = count;
            } else {
                message = dialogs[0]->text;
            }
            driver.answer("OK");
            testsupport::runTimersToEnd(driver);
        }
        EXPECT_TRUE(driver.finish());
        return added;
    }

    testsupport::TempDir dir{/*enter=*/true};
    rt::Driver driver;
};

// Each write, sync and commit of the record file and its journal fails in turn, and goes on
// failing as a full disk does: the import either completes or says why it stopped, and the
// records it says it added, or could not take back, are those the file holds.
TEST_F(DiskFaultsTest, AnImportMeetingAFailureAtAnyWriteSyncOrCommitTellsWhatTheFileHolds) {
    std::string lines;
    for (int n = 1; n <= kLines; ++n)
        lines += "Ann" + std::to_string(n) + "\r\n";
    testsupport::writeBytes("in.csv", lines);
    GroupedAdds::setGroupRecords(2);
    struct Case {
        FaultOp op;
        int sqliteCode;
        int systemError;
    } cases[] = {
        {FaultOp::Write, SQLITE_FULL, ENOSPC},
        {FaultOp::Sync, SQLITE_IOERR_FSYNC, EIO},
        {FaultOp::Commit, SQLITE_IOERR_DELETE, EIO},
    };
    for (const Case& c : cases) {
        testsupport::FaultyFileSystem fs;
        std::string message;
        ASSERT_EQ(import(message,
                         [&] {
                             fs.inject({c.op, "", c.sqliteCode, c.systemError, INT_MAX});
                         }),
                  kLines);
        const int calls = fs.calls(c.op);
        ASSERT_GT(calls, 0);
        long failedRuns = 0;
        for (int at = 0; at < calls; ++at) {
            SCOPED_TRACE("operation " + std::to_string(static_cast<int>(c.op)) + ", call " +
                         std::to_string(at));
            const long added = import(message, [&] {
                fs.inject({c.op, "", c.sqliteCode, c.systemError, at});
            });
            fs.clear();
            EXPECT_EQ(recordsOnDisk(), added) << message;
            if (added != kLines) {
                ++failedRuns;
                EXPECT_FALSE(message.empty()) << "the import stopped without a word";
            }
        }
        EXPECT_GT(failedRuns, 0);
    }
    GroupedAdds::setGroupRecords(0);
}

int writesLeft = 0;
ssize_t writeUntilFull(int fd, const void* buffer, std::size_t count) {
    if (writesLeft-- <= 0) {
        errno = ENOSPC;
        return -1;
    }
    return ::write(fd, buffer, count);
}
int failingSync(int) {
    errno = EIO;
    return -1;
}

// An export over an existing file meets a full disk at each of its writes in turn, or a sync
// that fails: the old file stays whole under its name and nothing else is left behind.
TEST_F(DiskFaultsTest, AnExportThatFailsLeavesTheOldFileAsItWas) {
    MAIL.create();
    MAIL.open();
    for (int n = 0; n < 30; ++n) {
        MAIL.clear();
        MAI::FIRSTNAME.setText("Ann" + std::to_string(n));
        ASSERT_EQ(MAIL.add(), 0);
    }
    MAIL.close();
    const std::string old = "\"the old export\"\r\n";
    const auto exportOver = [&] {
        testsupport::writeBytes("out.csv", old);
        driver.start([] { ExportMAIL(); });
        driver.waitWindow("Choose Fields for Export...");
        driver.click(rt::ControlName::parse("1"), 1, "LeftClick");  // MAI:FirstName
        driver.press("&Add ->");
        driver.press("&OK");
        driver.answer("out.csv");
        driver.answer("Yes");  // replace it
        testsupport::runTimersToEnd(driver);
    };
    for (int failAt = 0; failAt <= 30; ++failAt) {  // 30: the sync after the last line
        SCOPED_TRACE("failure at write " + std::to_string(failAt));
        writesLeft = failAt;
        if (failAt < 30) {
            rt::LineFile::setWriteFunctions(&writeUntilFull, nullptr);
        } else {
            rt::LineFile::setWriteFunctions(nullptr, &failingSync);
        }
        exportOver();
        if (failAt < 30) {
            driver.expectMessage("Error #90 - File System Error (No space left on device)");
            driver.answer("Abort");
        } else {
            driver.expectMessage("Error #90 - File System Error (Input/output error)");
            driver.answer("OK");
        }
        rt::LineFile::setWriteFunctions(nullptr, nullptr);
        driver.expectMessage(
            "The export was not completed. Nothing was written: out.csv is as it was before.");
        driver.answer("OK");
        ASSERT_TRUE(driver.finish());
        EXPECT_EQ(testsupport::readBytes("out.csv"), old);
        for (const auto& entry : std::filesystem::directory_iterator("."))
            EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos)
                << entry.path();
    }
    exportOver();  // with room again, the new lines replace the old
    ASSERT_TRUE(driver.finish());
    EXPECT_EQ(testsupport::readBytes("out.csv").substr(0, 14), "\"Ann0\"\r\n\"Ann1\"");
}

}  // namespace
