// What the program makes in a data folder has every right the user's umask leaves: umask 077
// keeps the records (bank transit and account numbers) to their owner, umask 002 lets the
// stations of one group share the folder.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "runtime/data/line_file.h"
#include "runtime/data/lock_waiters.h"
#include "runtime/data/record_file.h"
#include "runtime/data/transaction.h"
#include "runtime/text/own_files.h"
#include "sample_files.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

mode_t modeOf(const std::string& name) {
    struct stat entry {};
    if (::lstat(name.c_str(), &entry) != 0) return 07777;  // matches no mode made
    return entry.st_mode & 07777;
}

class UmaskFor {
  public:
    explicit UmaskFor(mode_t mask) : previous_(::umask(mask)) {}
    ~UmaskFor() { ::umask(previous_); }

  private:
    mode_t previous_;
};

TEST(CreationModes, FilesAndFoldersGetTheRightsTheUmaskLeaves) {
    testsupport::TempDir dir{true};
    struct Case {
        mode_t umask, file, folder;
    };
    const Case cases[] = {{077, 0600, 0700}, {002, 0664, 0775}, {022, 0644, 0755}};
    for (const Case& c : cases) {
        SCOPED_TRACE("umask " + std::to_string(c.umask));
        const UmaskFor mask(c.umask);
        EXPECT_EQ(rt::fileCreationMode(), c.file);
        EXPECT_EQ(rt::folderCreationMode(), c.folder);

        rt::RecordFile people{datatest::peopleDecl()};
        ASSERT_EQ(people.create(), 0);
        EXPECT_EQ(modeOf("PEOPLE.KVF"), c.file);
        ASSERT_EQ(people.open(), 0);
        ASSERT_EQ(rt::logout(1, {&people}), 0);
        people.clear();
        people.buf().setText("PEO:NAME", "Ann");
        ASSERT_EQ(people.add(), 0);
        EXPECT_EQ(modeOf("PEOPLE.KVF-journal"), c.file);  // SQLite makes it in the write
        ASSERT_EQ(rt::commit(), 0);
        {
            const rt::LockWaitSign sign(people);
            EXPECT_EQ(modeOf("PEOPLE.KVF.wait"), c.file);
        }
        people.close();

        rt::LineFile exported;
        exported.setName("contacts.csv");
        ASSERT_EQ(exported.create(), 0);
        EXPECT_EQ(modeOf("contacts.csv"), c.file);

        for (const char* made : {"PEOPLE.KVF", "PEOPLE.KVF.wait", "contacts.csv"})
            fs::remove(made);
    }
}

// A station of another user of the group writes the records a first user made, each under
// umask 002 in a folder of the group (mode 2775), and the first writes again after it.
TEST(CreationModes, UnderUmask002AStationOfAnotherUserOfTheGroupSharesTheFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run stations as users of their own";
    testsupport::TempDir dir{true};
    constexpr gid_t kGroup = 47046;
    constexpr uid_t kFirst = 47047, kSecond = 47048;
    const fs::path folder = dir / "shared";
    fs::create_directory(folder);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chown(folder.c_str(), 0, kGroup), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 02775), 0);

    // A station in a process of its own as `user`: creates the file when missing, adds one
    // record in a transaction; its exit status is 0 or the step that failed.
    auto station = [&](uid_t user, const char* name, long number) {
        const pid_t child = fork();
        if (child == 0) {
            const gid_t groups[] = {kGroup};
            if (::setgroups(1, groups) != 0 || ::setresgid(kGroup, kGroup, kGroup) != 0 ||
                ::setresuid(user, user, user) != 0 || ::chdir(folder.c_str()) != 0)
                _exit(10);
            ::umask(002);
            rt::RecordFile people{datatest::peopleDecl()};
            if (people.create() != 0) _exit(11);
            if (people.open() != 0) _exit(12);
            if (rt::logout(1, {&people}) != 0) _exit(13);
            people.clear();
            people.buf().setText("PEO:NAME", name);
            people.buf().setInteger("PEO:NUMBER", number);
            if (people.add() != 0) _exit(14);
            if (rt::commit() != 0) _exit(15);
            { const rt::LockWaitSign sign(people); }
            _exit(0);
        }
        int status = -1;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
    };
    EXPECT_EQ(station(kFirst, "Ann", 1), 0);
    EXPECT_EQ(modeOf(folder / "PEOPLE.KVF"), 0664u);
    EXPECT_EQ(station(kSecond, "Bob", 2), 0);
    EXPECT_EQ(station(kFirst, "Cy", 3), 0);
    EXPECT_EQ(modeOf(folder / "PEOPLE.KVF.wait"), 0664u);

    rt::RecordFile people{datatest::peopleDecl()};
    people.setName("shared/PEOPLE.KVF");
    ASSERT_EQ(people.open(), 0);
    EXPECT_EQ(people.records(), 3);
}

}  // namespace
