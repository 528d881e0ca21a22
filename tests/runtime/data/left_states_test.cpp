// What another user who shares the data folder can leave beside a record file, or make of it:
// a journal or write-ahead log from an older state (played back, it would undo what was saved
// since), a file switched to a write-ahead log, keys whose pages belong to another key. The
// program uses none of them as its own, undoes nothing saved, and names the file and why.
// Files of another user are made as root and given to nobody (uid 65534).

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "runtime/data/errors.h"
#include "runtime/data/record_file.h"
#include "sample_files.h"
#include "tests/support/file_bytes.h"
#include "tests/support/killed_writer.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
constexpr uid_t kStranger = 4201;  // in no user database
constexpr gid_t kGroup = 4200;

// Each person gets a number of their own: the letter of their name, times ten.
void addPeople(std::initializer_list<const char*> names) {
    rt::RecordFile people{datatest::peopleDecl()};
    ASSERT_EQ(people.open(), 0);
    for (const char* name : names) {
        people.clear();
        people.buf().setText("PEO:NAME", name);
        people.buf().setInteger("PEO:NUMBER", (name[0] - 'A' + 1) * 10);
        ASSERT_EQ(people.add(), 0) << rt::errorText();
    }
}

std::set<std::string> namesIn(rt::RecordFile& people) {
    std::set<std::string> names;
    people.set(people.key("PEO:KEYNAME"));
    while (people.next() == 0) {
        std::string name = people.buf().text("PEO:NAME");
        names.insert(name.substr(0, name.find_last_not_of(' ') + 1));
    }
    return names;
}

void runThenDie(const std::string& sql) {
    ASSERT_TRUE(testsupport::runThenDie("PEOPLE.KVF", sql));
}

void leaveHotJournal() {
    ASSERT_TRUE(testsupport::leaveHotJournal("PEOPLE.KVF"));
    ASSERT_TRUE(fs::exists("PEOPLE.KVF-journal"));
}

void giveTo(const std::string& name, uid_t owner, gid_t group, mode_t mode) {
    ASSERT_EQ(::chown(name.c_str(), owner, group), 0);
    ASSERT_EQ(::chmod(name.c_str(), mode), 0);
}

// Gives `user` every right in the current folder through its access list, beside its mode.
void listInFolder(uid_t user) {
    struct Entry {
        std::uint16_t tag, perm;
        std::uint32_t id;
    };
    constexpr std::uint32_t kNone = 0xFFFFFFFF;
    const std::uint32_t version = 2;
    const Entry entries[] = {
        {0x01, 7, kNone}, {0x02, 7, user}, {0x04, 7, kNone}, {0x10, 7, kNone}, {0x20, 5, kNone}};
    std::string list(reinterpret_cast<const char*>(&version), sizeof version);
    list.append(reinterpret_cast<const char*>(entries), sizeof entries);
    ASSERT_EQ(::setxattr(".", "system.posix_acl_access", list.data(), list.size(), 0), 0)
        << std::strerror(errno);
}

class LeftStates : public ::testing::Test {
  protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "files of another user need root";
        rt::RecordFile people{datatest::peopleDecl()};
        ASSERT_EQ(people.create(), 0);
        addPeople({"Ann"});
    }
    testsupport::TempDir dir{true};
};

// Ann is saved, a station dies in a write (its journal copied then: "an older state"), the
// next opening plays that journal back, Carl is saved. The copy is then put back beside the
// file as the case's user left it.
TEST_F(LeftStates, AJournalPlaysBackOnlyWhenItsOwnerMayWriteTheRecordFile) {
    leaveHotJournal();
    const std::string older = testsupport::readBytes("PEOPLE.KVF-journal");
    {
        rt::RecordFile people{datatest::peopleDecl()};
        ASSERT_EQ(people.open(), 0) << rt::fileErrorText();  // root's own journal: played back
        EXPECT_FALSE(fs::exists("PEOPLE.KVF-journal"));
        EXPECT_EQ(namesIn(people), (std::set<std::string>{"Ann"}));
    }
    addPeople({"Carl"});
    // The folder as the case leaves it: its owner, group and mode, and whether an access list
    // lets the stranger make files in it too.
    struct Folder {
        uid_t owner = 0;
        gid_t group = 0;
        mode_t mode = 0700;
        bool strangerListed = false;
    };
    struct Case {
        const char* what;
        uid_t fileOwner;
        gid_t fileGroup;
        mode_t fileMode;
        uid_t journalOwner;
        bool playedBack;
        Folder folder{};
    };
    const Case cases[] = {
        {"another user's, the file the user's own", 0, 0, 0644, kNobody, false},
        {"another user's, the group may not write", 0, kNogroup, 0644, kNobody, false},
        {"the owner's, who may not write the file", kNobody, 0, 0444, kNobody, false},
        {"a member's of the group that may write", 0, kNogroup, 0664, kNobody, true},
        {"another user's, everyone may write", 0, 0, 0666, kNobody, true},
        {"the owner's, who may write", kNobody, 0, 0644, kNobody, true},
        // A user the user database does not know (a station of another machine) is a member
        // of the group when only the folder's owner and the group may make files there.
        {"a stranger's, only the group may make files in the folder",
         0,
         kGroup,
         0664,
         kStranger,
         true,
         {0, kGroup, 02775}},
        {"a stranger's, everyone may make files in the folder",
         0,
         kGroup,
         0664,
         kStranger,
         false,
         {0, kGroup, 0777}},
        {"a stranger's, the folder the stranger's own",
         0,
         kGroup,
         0664,
         kStranger,
         false,
         {kStranger, kGroup, 02775}},
        {"a stranger's, the folder's access list names the stranger",
         0,
         kGroup,
         0664,
         kStranger,
         false,
         {0, kGroup, 02775, true}},
        {"a stranger's, only the group may make files but not write the file",
         0,
         kGroup,
         0644,
         kStranger,
         false,
         {0, kGroup, 02775}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string saved = testsupport::readBytes("PEOPLE.KVF");
        giveTo(".", c.folder.owner, c.folder.group, c.folder.mode);
        if (c.folder.strangerListed) listInFolder(kStranger);
        giveTo("PEOPLE.KVF", c.fileOwner, c.fileGroup, c.fileMode);
        testsupport::writeBytes("PEOPLE.KVF-journal", older);
        giveTo("PEOPLE.KVF-journal", c.journalOwner, c.journalOwner, 0777);
        rt::RecordFile people{datatest::peopleDecl()};
        const int opened = people.open();
        if (c.playedBack) {
            // As a station of that user left it: taken for the file's own and played back.
            EXPECT_FALSE(fs::exists("PEOPLE.KVF-journal"));
            people.close();
        } else {
            EXPECT_EQ(opened, rt::FileError::FileSystemError);
            EXPECT_EQ(rt::errorFile(), "PEOPLE.KVF");
            EXPECT_EQ(rt::fileErrorText(),
                      "unable to open database file: PEOPLE.KVF-journal belongs to " +
                          std::string(c.journalOwner == kNobody ? "nobody" : "user 4201") +
                          ", who may not write PEOPLE.KVF");
            EXPECT_TRUE(testsupport::readBytes("PEOPLE.KVF") == saved) << "the file changed";
            EXPECT_TRUE(fs::exists("PEOPLE.KVF-journal"));
            ASSERT_TRUE(fs::remove("PEOPLE.KVF-journal"));
            ASSERT_EQ(people.open(), 0) << rt::fileErrorText();
            EXPECT_EQ(namesIn(people), (std::set<std::string>{"Ann", "Carl"}));
            people.close();
        }
        testsupport::writeBytes("PEOPLE.KVF", saved);
        giveTo("PEOPLE.KVF", 0, 0, 0644);
        ::removexattr(".", "system.posix_acl_access");
        giveTo(".", 0, 0, 0700);
    }
}

TEST_F(LeftStates, KeysHoldingAnotherKeysEntriesAreRebuiltBeforeAnythingIsWritten) {
    addPeople({"Bea", "Carl", "Dora", "Emil"});
    ASSERT_TRUE(testsupport::swapKeyPages("PEOPLE.KVF"));  // the name and number keys
    const std::string swapped = testsupport::readBytes("PEOPLE.KVF");
    rt::RecordFile people{datatest::peopleDecl()};
    EXPECT_EQ(people.open(), rt::FileError::KeysMustBeRebuilt);
    EXPECT_EQ(rt::errorFile(), "PEOPLE.KVF");
    EXPECT_FALSE(people.isOpen());
    EXPECT_TRUE(testsupport::readBytes("PEOPLE.KVF") == swapped) << "the file changed";
    ASSERT_EQ(people.build(), 0) << rt::fileErrorText();
    ASSERT_EQ(people.open(), 0);
    people.clear();
    people.buf().setText("PEO:NAME", "Fred");
    people.buf().setInteger("PEO:NUMBER", 60);
    ASSERT_EQ(people.add(), 0);
    EXPECT_EQ(namesIn(people),
              (std::set<std::string>{"Ann", "Bea", "Carl", "Dora", "Emil", "Fred"}));
    for (int number : {10, 30, 60}) {
        people.clear();
        people.buf().setInteger("PEO:NUMBER", number);
        EXPECT_EQ(people.get(people.key("PEO:KEYNUMBER")), 0) << number;
    }
    people.close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("PEOPLE.KVF", &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
}

// A file switched to a write-ahead log by a program that then died: the log holds the
// deletion of the record `id`, committed.
void switchToWriteAheadLog(int id) {
    runThenDie(
        "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; "
        "DELETE FROM rec WHERE id = " +
        std::to_string(id) + ";");
    ASSERT_TRUE(fs::exists("PEOPLE.KVF-wal"));
}

bool keepsRollbackJournal() {
    const std::string header = testsupport::readBytes("PEOPLE.KVF").substr(18, 2);
    return header == std::string("\1\1", 2);
}

TEST_F(LeftStates, AFileKeptInAWriteAheadLogIsSetBackOrRefusedSayingWhy) {
    addPeople({"Bea"});
    switchToWriteAheadLog(1);  // Ann
    const std::string log = testsupport::readBytes("PEOPLE.KVF-wal");
    {  // The log's owner may write the file: what it holds is kept, the file set back.
        rt::RecordFile people{datatest::peopleDecl()};
        ASSERT_EQ(people.open(), 0) << rt::fileErrorText();
        EXPECT_EQ(namesIn(people), (std::set<std::string>{"Bea"}));
        EXPECT_TRUE(keepsRollbackJournal());
        EXPECT_FALSE(fs::exists("PEOPLE.KVF-wal"));
    }
    addPeople({"Carl"});
    const std::string saved = testsupport::readBytes("PEOPLE.KVF");
    struct Case {
        const char* what;
        std::function<void()> plant;
        const char* said;
    };
    const Case cases[] = {
        {"the older log beside the file", [&] { testsupport::writeBytes("PEOPLE.KVF-wal", log); },
         "PEOPLE.KVF-wal is a write-ahead log, which a record file never keeps"},
        {"a named pipe as the log", [] { ASSERT_EQ(mkfifo("PEOPLE.KVF-wal", 0666), 0); },
         "PEOPLE.KVF-wal is a named pipe, not a file"},
        {"a folder as the log", [] { fs::create_directory("PEOPLE.KVF-wal"); },
         "PEOPLE.KVF-wal is a folder, not a file"},
        {"a link as the log",
         [&] {
             testsupport::writeBytes("elsewhere", log);
             fs::create_symlink("elsewhere", "PEOPLE.KVF-wal");
         },
         "PEOPLE.KVF-wal is a symbolic link, which is not followed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant();
        rt::RecordFile people{datatest::peopleDecl()};
        EXPECT_EQ(people.open(), rt::FileError::FileSystemError);
        EXPECT_EQ(rt::fileErrorText(), std::string("unable to open database file: ") + c.said);
        EXPECT_TRUE(testsupport::readBytes("PEOPLE.KVF") == saved) << "the file changed";
        fs::remove_all("PEOPLE.KVF-wal");
        ASSERT_EQ(people.open(), 0) << rt::fileErrorText();
        EXPECT_EQ(namesIn(people), (std::set<std::string>{"Bea", "Carl"}));
    }
    // Switched again: another user's log, or something else than a file where the log's
    // shared memory goes, is refused and the file left in its log.
    switchToWriteAheadLog(2);  // Bea
    const Case inLog[] = {
        {"another user's log", [] { giveTo("PEOPLE.KVF-wal", kNobody, kNogroup, 0666); },
         "PEOPLE.KVF-wal belongs to nobody, who may not write PEOPLE.KVF"},
        {"a named pipe as its shared memory",
         [] {
             fs::remove("PEOPLE.KVF-shm");
             ASSERT_EQ(mkfifo("PEOPLE.KVF-shm", 0666), 0);
         },
         "PEOPLE.KVF-shm is a named pipe, not a file"},
    };
    const std::string inLogBytes = testsupport::readBytes("PEOPLE.KVF");
    for (const Case& c : inLog) {
        SCOPED_TRACE(c.what);
        c.plant();
        rt::RecordFile people{datatest::peopleDecl()};
        EXPECT_EQ(people.open(), rt::FileError::FileSystemError);
        EXPECT_EQ(rt::fileErrorText(), std::string("unable to open database file: ") + c.said);
        EXPECT_TRUE(testsupport::readBytes("PEOPLE.KVF") == inLogBytes) << "the file changed";
        giveTo("PEOPLE.KVF-wal", 0, 0, 0644);
        fs::remove("PEOPLE.KVF-shm");
    }
    rt::RecordFile people{datatest::peopleDecl()};
    ASSERT_EQ(people.open(), 0) << rt::fileErrorText();
    EXPECT_EQ(namesIn(people), (std::set<std::string>{"Carl"}));
    EXPECT_TRUE(keepsRollbackJournal());
}

}  // namespace
