// Everyone who shares a data folder can put anything under the names the program uses beside
// a record file: a symbolic link to a file elsewhere, a named pipe. The program refuses them:
// it never writes through a link and never waits on a pipe. Each call runs under a time
// limit; a call stuck on a pipe is let go by opening the pipe's other end.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>

#include "runtime/data/errors.h"
#include "runtime/data/lock_waiters.h"
#include "runtime/data/record_file.h"
#include "sample_files.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

enum class Plant { Pipe, LinkToAFile, DanglingLink };

struct Planted {
    const char* what;
    Plant plant;
};

const Planted kPlants[] = {
    {"a named pipe", Plant::Pipe},
    {"a link to a file elsewhere", Plant::LinkToAFile},
    {"a link to a missing file elsewhere", Plant::DanglingLink},
};

// Puts `plant` under `name`; a link leads to elsewhere/victim.txt, which holds "mine" unless
// the link is dangling.
void plantUnder(const std::string& name, Plant plant) {
    fs::create_directory("elsewhere");
    if (plant == Plant::Pipe) {
        ASSERT_EQ(mkfifo(name.c_str(), 0666), 0);
        return;
    }
    if (plant == Plant::LinkToAFile) testsupport::writeBytes("elsewhere/victim.txt", "mine");
    ASSERT_EQ(symlink("elsewhere/victim.txt", name.c_str()), 0);
}

// The file a link led to is as it was: its bytes, or still missing.
void expectVictimUntouched(Plant plant) {
    if (plant == Plant::LinkToAFile) {
        EXPECT_EQ(testsupport::readBytes("elsewhere/victim.txt"), "mine");
    }
    if (plant == Plant::DanglingLink) {
        EXPECT_FALSE(fs::exists("elsewhere/victim.txt"));
    }
}

// Runs `call` on a thread of its own; false when it did not return within the limit, after
// letting it go by opening `pipe` for writing.
bool returnsInTime(const std::function<void()>& call, const std::string& pipe) {
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return true;
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    done.wait();
    if (writer >= 0) ::close(writer);
    return false;
}

TEST(PlantedNames, ARecordFileNameThatIsALinkOrAPipeIsRefusedAndNothingElsewhereChanges) {
    testsupport::TempDir dir{true};
    fs::create_directory("elsewhere");
    {
        rt::RecordFile theirs{datatest::peopleDecl()};
        theirs.setName("elsewhere/PEOPLE.KVF");
        ASSERT_EQ(theirs.create(), 0);
        ASSERT_EQ(theirs.open(), 0);
        theirs.clear();
        theirs.buf().setText("PEO:NAME", "Ann");
        ASSERT_EQ(theirs.add(), 0);
    }
    const std::string theirBytes = testsupport::readBytes("elsewhere/PEOPLE.KVF");
    struct Case {
        const char* what;
        std::function<void()> plant;
        const char* engineText;
    };
    const Case cases[] = {
        {"a link to a record file elsewhere",
         [] { ASSERT_EQ(symlink("elsewhere/PEOPLE.KVF", "PEOPLE.KVF"), 0); },
         "unable to open database file: a symbolic link, which is not followed"},
        {"a named pipe", [] { ASSERT_EQ(mkfifo("PEOPLE.KVF", 0666), 0); },
         "unable to open database file: a named pipe, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant();
        rt::RecordFile file{datatest::peopleDecl()};
        int opened = 0, created = 0, built = 0;
        std::string said;
        ASSERT_TRUE(returnsInTime(
            [&] {
                opened = file.open();
                said = rt::fileErrorText();
                created = file.create();
                built = file.build();
            },
            "PEOPLE.KVF"));
        EXPECT_EQ(opened, rt::FileError::FileSystemError);
        EXPECT_EQ(said, c.engineText);
        EXPECT_EQ(created, rt::FileError::FileSystemError);
        EXPECT_NE(built, 0);
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(testsupport::readBytes("elsewhere/PEOPLE.KVF"), theirBytes);
        ASSERT_TRUE(fs::remove("PEOPLE.KVF"));
    }
}

// SQLite opens the journal by its name beside the record file, when a write begins and when a
// read looks for one left by a station that died.
TEST(PlantedNames, AJournalThatIsALinkOrAPipeFailsTheWriteWithoutWaitingAndChangesNothing) {
    testsupport::TempDir dir{true};
    rt::RecordFile people{datatest::peopleDecl()};
    ASSERT_EQ(people.create(), 0);
    for (const Planted& p : kPlants) {
        SCOPED_TRACE(p.what);
        plantUnder("PEOPLE.KVF-journal", p.plant);
        int code = 0;
        std::string said;
        ASSERT_TRUE(returnsInTime(
            [&] {  // open state is the thread's own; the opening already looks for a journal
                code = people.open();
                if (code == 0) {
                    people.clear();
                    people.buf().setText("PEO:NAME", "Bob");
                    code = people.add();
                }
                said = rt::fileErrorText();
                people.close();
            },
            "PEOPLE.KVF-journal"));
        EXPECT_NE(code, 0);
        EXPECT_EQ(said, "unable to open database file: PEOPLE.KVF-journal is not a regular file");
        expectVictimUntouched(p.plant);
        ASSERT_TRUE(fs::remove("PEOPLE.KVF-journal"));
        fs::remove_all("elsewhere");
        ASSERT_EQ(people.open(), 0);
        EXPECT_EQ(people.records(), 0);  // no half-written record once the name is free
        people.close();
    }
    ASSERT_EQ(people.open(), 0);
    people.clear();
    people.buf().setText("PEO:NAME", "Bob");
    EXPECT_EQ(people.add(), 0);
    EXPECT_EQ(people.records(), 1);
}

// The wait sign beside a record file (NAME.wait) is made, locked and looked at by a station
// waiting for a LOCK and by one writing tags in batches.
TEST(PlantedNames, AWaitSignThatIsALinkOrAPipeIsNeitherFollowedNorWaitedOn) {
    testsupport::TempDir dir{true};
    rt::RecordFile people{datatest::peopleDecl()};
    ASSERT_EQ(people.create(), 0);
    for (const Planted& p : kPlants) {
        SCOPED_TRACE(p.what);
        plantUnder("PEOPLE.KVF.wait", p.plant);
        bool looked = false, othersWait = true;
        // Looked at first (as a writer of tags does), then made and held (as a waiter does).
        ASSERT_TRUE(returnsInTime(
            [&] {
                if (people.open() != 0) return;
                othersWait = rt::othersWaitForLock(people);
                {
                    rt::LockWaitSign sign(people);
                    othersWait = othersWait || rt::othersWaitForLock(people);
                }
                looked = true;
                people.close();
            },
            "PEOPLE.KVF.wait"));
        EXPECT_TRUE(looked);
        EXPECT_FALSE(othersWait);  // no sign can stand there, so no one is said to wait
        expectVictimUntouched(p.plant);
        ASSERT_TRUE(fs::remove("PEOPLE.KVF.wait"));
        fs::remove_all("elsewhere");
    }
    // Once the name is free again the sign works.
    ASSERT_EQ(people.open(), 0);
    rt::LockWaitSign sign(people);
    EXPECT_TRUE(rt::othersWaitForLock(people));
    EXPECT_TRUE(fs::is_regular_file("PEOPLE.KVF.wait"));
}

}  // namespace
