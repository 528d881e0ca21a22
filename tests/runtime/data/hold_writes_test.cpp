// HOLDWRITES: a long write transaction under LOCK keeps its changed pages in memory, so other
// stations go on reading the file until it commits; without it, once SQLite's cache is full
// the pages are written out early and every reader is shut out. The pages the writes read
// stay cached beside the held ones.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "runtime/data/record_file.h"
#include "runtime/data/transaction.h"
#include "tests/support/faulty_vfs.h"
#include "tests/support/temp_dir.h"

namespace {

// Can another connection read the file right now, without waiting?
bool othersCanRead(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 0);
    sqlite3_stmt* count = nullptr;
    bool read =
        sqlite3_prepare_v2(db, "SELECT count(*) FROM rec", -1, &count, nullptr) == SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW;
    sqlite3_finalize(count);
    sqlite3_close(db);
    return read;
}

// Every way the command reaches the file: either spelling, twice, given back, sent to a file
// not open, and across a close (a new connection writes as SQLite does until told again).
TEST(HoldWritesTest, OtherStationsReadThroughALongLockedBatchOnlyWithHeldWrites) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;  // commands, and "close" / "open"
        bool othersRead;
    };
    const std::string on = "HOLDWRITES=on", off = "HOLDWRITES=off";
    const Case cases[] = {
        {"held", {on}, true},
        {"held, in any case of letters", {"holdwrites=ON"}, true},
        {"held twice", {on, on}, true},
        {"not held", {off}, false},
        {"held and given back", {on, off}, false},
        {"given back and held again", {on, off, on}, true},
        {"sent to the file not open", {"close", on, "open"}, false},
        {"held, then the file closed and opened", {on, "close", "open"}, false},
        {"held again after the file was opened anew", {on, "close", "open", on}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir{/*enter=*/true};
        rt::RecordFile big{rt::FileDecl("BIG", "BIG:")
                               .STRING("BIG:TEXT", 3000)
                               .LONG("BIG:N")
                               .KEY("BIG:KEYN", 0, {"BIG:N"})};
        ASSERT_EQ(big.create(), 0);
        ASSERT_EQ(big.open(), 0);
        for (const std::string& step : c.steps) {
            if (step == "close")
                big.close();
            else if (step == "open")
                ASSERT_EQ(big.open(), 0);
            else
                ASSERT_EQ(big.send(step), 0);  // before the transaction begins
        }
        ASSERT_EQ(big.lock(1), 0);
        // About 6 MB of changed pages: more than SQLite's cache holds by default.
        for (long n = 1; n <= 2000; ++n) {
            big.clear();
            big.buf().setText("BIG:TEXT", std::string(3000, static_cast<char>('A' + n % 26)));
            big.buf().setInteger("BIG:N", n);
            ASSERT_EQ(big.add(), 0);
        }
        EXPECT_EQ(othersCanRead(big.name()), c.othersRead);
        ASSERT_EQ(big.unlock(), 0);
        big.send(off);
        EXPECT_TRUE(othersCanRead(big.name()));
        EXPECT_EQ(big.records(), 2000);
        big.close();
    }
}

// A held batch that cannot end well: the disk fills at its commit (once, or until the station
// gives up), or its station is killed in the middle. Nothing of the batch is kept, the
// records written before it are, and other stations read the file.
TEST(HoldWritesTest, AHeldBatchThatFailsOrIsKilledLeavesTheFileAsBefore) {
    enum class End { DiskFullOnce, DiskFullStays, Killed };
    struct Case {
        const char* what;
        End end;
    };
    const Case cases[] = {{"the disk full at the commit, then room again", End::DiskFullOnce},
                          {"the disk full at the commit and after", End::DiskFullStays},
                          {"the station killed in the batch", End::Killed}};
    auto addRecords = [](rt::RecordFile& file, long from, long to) {
        for (long n = from; n <= to; ++n) {
            file.clear();
            file.buf().setText("BIG:TEXT", std::string(3000, static_cast<char>('A' + n % 26)));
            file.buf().setInteger("BIG:N", n);
            if (file.add() != 0) return false;
        }
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir{/*enter=*/true};
        const rt::FileDecl decl = rt::FileDecl("BIG", "BIG:")
                                      .STRING("BIG:TEXT", 3000)
                                      .LONG("BIG:N")
                                      .KEY("BIG:KEYN", 0, {"BIG:N"});
        {
            rt::RecordFile big{decl};
            ASSERT_EQ(big.create(), 0);
            ASSERT_EQ(big.open(), 0);
            ASSERT_TRUE(addRecords(big, 1, 10));
            big.close();
        }
        if (c.end == End::Killed) {
            const pid_t child = fork();
            if (child == 0) {
                rt::RecordFile big{decl};
                if (big.open() != 0 || big.send("HOLDWRITES=on") != 0 || big.lock(1) != 0 ||
                    !addRecords(big, 11, 2010))
                    _exit(1);
                kill(getpid(), SIGKILL);
            }
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status));
        } else {
            testsupport::FaultyFileSystem files;
            rt::RecordFile big{decl};
            ASSERT_EQ(big.open(), 0);
            ASSERT_EQ(big.send("HOLDWRITES=on"), 0);
            ASSERT_EQ(big.lock(1), 0);
            ASSERT_TRUE(addRecords(big, 11, 2010));
            // The file itself is first written at the commit: its pages were held.
            files.inject({testsupport::FaultOp::Write, "BIG.KVF", SQLITE_FULL, ENOSPC, 0,
                          c.end == End::DiskFullOnce ? 1 : -1});
            EXPECT_NE(big.unlock(), 0);
            big.send("HOLDWRITES=off");
            EXPECT_GT(files.failures(), 0);
            files.clear();
            big.close();
        }
        // The next station to open the file puts back what a rollback could not.
        rt::RecordFile big{decl};
        ASSERT_EQ(big.open(), 0);
        EXPECT_EQ(big.records(), 10);
        big.close();
        EXPECT_TRUE(othersCanRead("BIG.KVF"));
    }
}

// A batch of writes at random places of a key changes more pages than SQLite's cache holds
// by default; the key's upper pages, read by every write, must not be read again each time.
TEST(HoldWritesTest, AHeldBatchReadsTheKeysUpperPagesOnceNotAtEachWrite) {
    testsupport::FaultyFileSystem files;  // counts the reads; never fails one
    files.inject({testsupport::FaultOp::Read, "WIDE.KVF", SQLITE_IOERR_READ, EIO, INT_MAX, 0});
    testsupport::TempDir dir{/*enter=*/true};
    rt::RecordFile wide{rt::FileDecl("WIDE", "WID:")
                            .STRING("WID:NAME", 200)
                            .KEY("WID:KEYNAME", rt::DUP, {"WID:NAME"})};
    std::mt19937 random(7);
    auto addRandomName = [&] {
        wide.clear();
        std::string name(200, ' ');
        for (char& c : name)
            c = static_cast<char>('A' + random() % 26);
        wide.buf().setText("WID:NAME", name);
        return wide.add();
    };
    ASSERT_EQ(wide.create(), 0);
    ASSERT_EQ(wide.open(), 0);
    // About 1,200 pages of the key, 20 names to a page.
    ASSERT_EQ(rt::logout(1, {&wide}), 0);
    for (int n = 0; n < 24000; ++n)
        ASSERT_EQ(addRandomName(), 0);
    ASSERT_EQ(rt::commit(), 0);
    wide.close();

    ASSERT_EQ(wide.open(), 0);
    ASSERT_EQ(wide.send("HOLDWRITES=on"), 0);
    ASSERT_EQ(wide.lock(1), 0);
    const int readsBefore = files.calls(testsupport::FaultOp::Read);
    constexpr int kWrites = 1000;
    for (int n = 0; n < kWrites; ++n)
        ASSERT_EQ(addRandomName(), 0);
    const int reads = files.calls(testsupport::FaultOp::Read) - readsBefore;
    ASSERT_EQ(wide.unlock(), 0);
    wide.send("HOLDWRITES=off");
    // Each write reads the leaf page its name goes into, at most; a cache that lets every
    // clean page go reads the key's upper pages and the records' too, three pages or more.
    EXPECT_LT(reads, kWrites * 3 / 2) << reads;
    EXPECT_EQ(files.failures(), 0);
    EXPECT_EQ(wide.records(), 25000);
    wide.close();
}

}  // namespace
