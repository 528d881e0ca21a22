// What another user who shares the data folder can leave beside a record file, or make of it:
// a journal or write-ahead log from an older state (played back, it would undo what was saved
// since), a file switched to a write-ahead log, keys whose pages belong to another key. The
// program uses none of them as its own, undoes nothing saved, and names the file and why.
// Files of another user are made as root and given to nobody (uid 65534).

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "runtime/data/errors.h"
#include "runtime/data/record_file.h"
#include "runtime/data/transaction.h"
#include "sample_files.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_system_user.h"
#include "tests/support/killed_writer.h"
#include "tests/support/station_process.h"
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

// SQLite's own check of the file finds nothing wrong.
bool integrityOk(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_stmt* check = nullptr;
    bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, "unix") == SQLITE_OK &&
              sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
              sqlite3_step(check) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    sqlite3_close(db);
    return ok;
}

// Ann and Bea, again and again over many pages, in one transaction.
void makeManyCopies() {
    rt::RecordFile people{datatest::peopleDecl()};
    ASSERT_EQ(people.open(), 0);
    ASSERT_EQ(rt::logout(1, {&people}), 0);
    for (int i = 0; i < 25000; ++i) {
        people.clear();
        people.buf().setText("PEO:NAME", i % 2 ? "Bea" : "Ann");
        people.buf().setInteger("PEO:NUMBER", 1000 + i);
        ASSERT_EQ(people.add(), 0) << rt::errorText();
    }
    ASSERT_EQ(rt::commit(), 0);
}

// Whether SQLite has marked the journal to be played back: it does so as it syncs it, before
// it writes any page of the transaction into the file.
bool journalMarked() {
    std::ifstream journal("PEOPLE.KVF-journal", std::ios::binary);
    char first = 0;
    return journal.get(first) && first != 0;
}

// A station of the program: rewrites the records of PEOPLE.KVF in one transaction and ends
// without committing once SQLite has begun writing them into the file.
int rewriteThenDie(const std::vector<std::string>&) {
    rt::RecordFile people{datatest::peopleDecl()};
    if (people.open() != 0 || rt::logout(1, {&people}) != 0) return 1;
    people.set();
    for (long rewritten = 1; people.next() == 0; ++rewritten) {
        if (people.put() != 0) return 2;
        if (rewritten % 100 == 0 && journalMarked()) _exit(0);
    }
    return 3;
}

const testsupport::StationName kRewriteThenDie("rewrite-then-die", &rewriteThenDie);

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

// Ann and Carl are saved, then a station dies in a write. Each case puts the file and the
// journal back as the station left them, the journal as the case's user left it.
TEST_F(LeftStates, AJournalPlaysBackOnlyWhenItsOwnerMayWriteTheRecordFile) {
    addPeople({"Carl"});
    leaveHotJournal();
    const std::string left = testsupport::readBytes("PEOPLE.KVF");
    const std::string journal = testsupport::readBytes("PEOPLE.KVF-journal");
    ASSERT_TRUE(fs::remove("PEOPLE.KVF-journal"));
    struct Case {
        const char* what;
        uid_t fileOwner;
        gid_t fileGroup;
        mode_t fileMode;
        uid_t journalOwner;
        bool playedBack;
        // The folder as the case leaves it, and whether its access list lets the stranger
        // make files in it too.
        uid_t folderOwner = 0;
        gid_t folderGroup = 0;
        mode_t folderMode = 0700;
        bool strangerListed = false;
    };
    const Case cases[] = {
        {"another user's, the file the user's own", 0, 0, 0644, kNobody, false},
        {"another user's, the group may not write", 0, kNogroup, 0644, kNobody, false},
        // The file's owner may give themselves the right at any time.
        {"the owner's, the file read-only", kNobody, 0, 0444, kNobody, true},
        {"a member's of the group that may write", 0, kNogroup, 0664, kNobody, true},
        {"another user's, everyone may write", 0, 0, 0666, kNobody, true},
        {"the owner's, who may write", kNobody, 0, 0644, kNobody, true},
        // A user the user database does not know (a station of another machine) is a member
        // of the group when only the folder's owner and the group may make files there.
        {"a stranger's, the folder the group's alone", 0, kGroup, 0664, kStranger, true, 0, kGroup,
         02775},
        {"a stranger's, everyone may make files in the folder", 0, kGroup, 0664, kStranger, false,
         0, kGroup, 0777},
        {"a stranger's, the folder the stranger's own", 0, kGroup, 0664, kStranger, false,
         kStranger, kGroup, 02775},
        {"a stranger's, the folder's access list names them", 0, kGroup, 0664, kStranger, false, 0,
         kGroup, 02775, true},
        {"a stranger's, the folder the group's alone, no write", 0, kGroup, 0644, kStranger, false,
         0, kGroup, 02775},
        // Known to the user database, its answer holds.
        {"nobody's, no member, the folder the group's alone", 0, kGroup, 0664, kNobody, false, 0,
         kGroup, 02775},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::writeBytes("PEOPLE.KVF", left);
        giveTo(".", c.folderOwner, c.folderGroup, c.folderMode);
        if (c.strangerListed) listInFolder(kStranger);
        giveTo("PEOPLE.KVF", c.fileOwner, c.fileGroup, c.fileMode);
        testsupport::writeBytes("PEOPLE.KVF-journal", journal);
        giveTo("PEOPLE.KVF-journal", c.journalOwner, c.journalOwner, 0777);
        rt::RecordFile people{datatest::peopleDecl()};
        const int opened = people.open();
        if (c.playedBack) {
            // As a station of that user left it: taken for the file's own and played back.
            ASSERT_EQ(opened, 0) << rt::fileErrorText();
            EXPECT_FALSE(fs::exists("PEOPLE.KVF-journal"));
        } else {
            EXPECT_EQ(opened, rt::FileError::FileSystemError);
            EXPECT_EQ(rt::errorFile(), "PEOPLE.KVF");
            EXPECT_EQ(rt::fileErrorText(),
                      "unable to open database file: PEOPLE.KVF-journal belongs to " +
                          std::string(c.journalOwner == kNobody ? "nobody" : "user 4201") +
                          ", who may not write PEOPLE.KVF");
            EXPECT_TRUE(testsupport::readBytes("PEOPLE.KVF") == left) << "the file changed";
            EXPECT_TRUE(fs::exists("PEOPLE.KVF-journal"));
            // The station's own after all: played back.
            giveTo("PEOPLE.KVF-journal", 0, 0, 0644);
            ASSERT_EQ(people.open(), 0) << rt::fileErrorText();
        }
        EXPECT_EQ(namesIn(people), (std::set<std::string>{"Ann", "Carl"}));
        people.close();
        giveTo("PEOPLE.KVF", 0, 0, 0644);
        ::removexattr(".", "system.posix_acl_access");
        giveTo(".", 0, 0, 0700);
    }
}

// A journal is played back only when it was written against the file as it now stands: a
// station killed in its write, in its commit after it wrote the first page, or a station of the
// program killed in a batch of writes whose pages reached the file. A copy of a journal played
// back, put back after a save, another file's journal, and the journal of another program's
// write that did not save the first page (nothing tells what it was written against) are
// refused by name and kept, the file left as it is.
TEST_F(LeftStates, OnlyAJournalWrittenAgainstTheFileAsItNowStandsIsPlayedBack) {
    const char* const kKilledWrite =
        "PRAGMA cache_size = 10; BEGIN; UPDATE rec SET version = version + 1; "
        "CREATE TABLE junk(x); INSERT INTO junk VALUES (zeroblob(2000000));";
    struct Case {
        const char* what;
        std::function<void()> leave;  // leaves PEOPLE.KVF-journal beside the file
        bool playedBack;
        std::set<std::string> names;  // the file's records once the opening is done
    };
    const Case cases[] = {
        {"a station killed in its write", [] { leaveHotJournal(); }, true, {"Ann", "Bea"}},
        {"a station killed in its commit, the first page written",
         [&] {
             // Its twin commits the same write: its first page is the one the station wrote
             // first (SQLite writes the pages in their order).
             ASSERT_TRUE(fs::copy_file("PEOPLE.KVF", "TWIN.KVF"));
             ASSERT_TRUE(
                 testsupport::runThenDie("TWIN.KVF", kKilledWrite + std::string("COMMIT;")));
             leaveHotJournal();
             const std::string twin = testsupport::readBytes("TWIN.KVF");
             std::string file = testsupport::readBytes("PEOPLE.KVF");
             const std::size_t pageSize = 256 * static_cast<unsigned char>(file[16]);
             ASSERT_NE(file.substr(0, pageSize), twin.substr(0, pageSize));
             file.replace(0, pageSize, twin.substr(0, pageSize));
             testsupport::writeBytes("PEOPLE.KVF", file);
         },
         true,
         {"Ann", "Bea"}},
        {"a station of the program killed in a batch of writes",
         [] {
             makeManyCopies();
             // Each record then rewritten where it stands, its version as long as before.
             runThenDie("UPDATE rec SET version = 2;");
             const std::string before = testsupport::readBytes("PEOPLE.KVF");
             const pid_t station = testsupport::startStationProcess("rewrite-then-die", {});
             int status = 0;
             ASSERT_EQ(waitpid(station, &status, 0), station);
             ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
             EXPECT_FALSE(testsupport::readBytes("PEOPLE.KVF") == before);
         },
         true,
         {"Ann", "Bea"}},
        {"another program's station killed in a write that never changed the first page",
         [] {
             makeManyCopies();  // each page then rewritten where it stands
             runThenDie(
                 "PRAGMA cache_size = 1; BEGIN; UPDATE rec SET image = "
                 "zeroblob(length(image));");
             ASSERT_TRUE(fs::exists("PEOPLE.KVF-journal"));
         },
         false,
         {}},
        {"a copy of a journal played back, put back after a save",
         [] {
             leaveHotJournal();
             const std::string copy = testsupport::readBytes("PEOPLE.KVF-journal");
             addPeople({"Carl"});  // the journal played back first
             ASSERT_FALSE(fs::exists("PEOPLE.KVF-journal"));
             testsupport::writeBytes("PEOPLE.KVF-journal", copy);
         },
         false,
         {"Ann", "Bea", "Carl"}},
        {"another record file's journal",
         [] {
             rt::RecordFile notes{datatest::notesDecl()};
             ASSERT_EQ(notes.create(), 0);
             ASSERT_EQ(notes.open(), 0);
             for (const char* title : {"Call", "Visit", "Order"}) {
                 notes.clear();
                 notes.buf().setText("NOT:TITLE", title);
                 ASSERT_EQ(notes.add(), 0);
             }
             notes.close();
             ASSERT_TRUE(testsupport::leaveHotJournal("NOTES.KVF"));
             fs::rename("NOTES.KVF-journal", "PEOPLE.KVF-journal");
         },
         false,
         {"Ann", "Bea"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir round(true);
        {
            rt::RecordFile people{datatest::peopleDecl()};
            ASSERT_EQ(people.create(), 0);
        }
        addPeople({"Ann", "Bea"});
        c.leave();
        const std::string file = testsupport::readBytes("PEOPLE.KVF");
        const std::string journal = testsupport::readBytes("PEOPLE.KVF-journal");
        rt::RecordFile people{datatest::peopleDecl()};
        const int opened = people.open();
        if (c.playedBack) {
            EXPECT_EQ(opened, 0) << rt::fileErrorText();
            EXPECT_FALSE(fs::exists("PEOPLE.KVF-journal"));
        } else if (c.names.empty()) {
            // What the journal holds is the only whole state of the file: both stay.
            EXPECT_EQ(opened, rt::FileError::FileSystemError);
            EXPECT_TRUE(testsupport::readBytes("PEOPLE.KVF") == file) << "the file changed";
            EXPECT_TRUE(testsupport::readBytes("PEOPLE.KVF-journal") == journal);
            continue;
        } else {
            EXPECT_EQ(opened, rt::FileError::FileSystemError);
            EXPECT_EQ(rt::errorFile(), "PEOPLE.KVF");
            EXPECT_EQ(rt::fileErrorText(),
                      "unable to open database file: PEOPLE.KVF-journal is not this file's "
                      "journal as it now stands: an older copy, or another file's");
            EXPECT_TRUE(testsupport::readBytes("PEOPLE.KVF") == file) << "the file changed";
            EXPECT_TRUE(testsupport::readBytes("PEOPLE.KVF-journal") == journal)
                << "the journal changed";
            // Without it, the file holds every record saved.
            people.close();
            fs::remove("PEOPLE.KVF-journal");
            EXPECT_EQ(people.open(), 0) << rt::fileErrorText();
        }
        if (people.isOpen()) {
            EXPECT_EQ(namesIn(people), c.names);
        }
        people.close();
        EXPECT_TRUE(integrityOk("PEOPLE.KVF"));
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
    EXPECT_TRUE(integrityOk("PEOPLE.KVF"));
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

// A file in a write-ahead log that this user may not set back (the user may not write the
// file, or the folder the log is removed from) is refused as any write of that user is:
// Access Denied, saying why; the file and its log are left as they are.
TEST_F(LeftStates, AFileInAWriteAheadLogTheUserMayNotSetBackIsAccessDenied) {
    addPeople({"Bea"});
    switchToWriteAheadLog(1);  // Ann
    fs::remove("PEOPLE.KVF-shm");
    const std::string file = testsupport::readBytes("PEOPLE.KVF");
    const std::string log = testsupport::readBytes("PEOPLE.KVF-wal");
    const std::string folder = fs::current_path().string();
    struct Case {
        const char* what;
        mode_t fileMode, folderMode;
        std::string notWritten;
    };
    const Case cases[] = {
        {"the file the user's to read only", 0644, 0777, "PEOPLE.KVF"},
        {"the folder the user's to read only", 0666, 0755, "the folder " + folder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        giveTo(".", 0, 0, c.folderMode);
        giveTo("PEOPLE.KVF", 0, 0, c.fileMode);
        giveTo("PEOPLE.KVF-wal", 0, 0, c.fileMode);
        {
            testsupport::FileSystemUser nobody;
            rt::RecordFile people{datatest::peopleDecl()};
            EXPECT_EQ(people.open(), rt::FileError::AccessDenied);
            EXPECT_EQ(rt::errorText(), "Access Denied");
            EXPECT_EQ(rt::errorFile(), "PEOPLE.KVF");
            EXPECT_EQ(rt::fileErrorText(),
                      "the file keeps a write-ahead log, and this user may not write " +
                          c.notWritten + " to set it back to a rollback journal");
        }
        EXPECT_TRUE(testsupport::readBytes("PEOPLE.KVF") == file) << "the file changed";
        EXPECT_TRUE(testsupport::readBytes("PEOPLE.KVF-wal") == log) << "the log changed";
        fs::remove("PEOPLE.KVF-shm");
    }
    giveTo(".", 0, 0, 0700);
    rt::RecordFile people{datatest::peopleDecl()};
    ASSERT_EQ(people.open(), 0) << rt::fileErrorText();
    EXPECT_EQ(namesIn(people), (std::set<std::string>{"Bea"}));
    EXPECT_TRUE(keepsRollbackJournal());
}

// Rounds against a model of who may write: a station killed at a random point of its writes
// leaves a rollback journal, or a write-ahead log it switched the file to; what it left is
// given to a random user, the file and its folder random owners, groups and modes. The
// opening plays it back exactly when the model says its owner may write the file, and else
// refuses naming it and whose it is, the file unchanged. Either way, once what was left is
// the station's own, the file holds every record committed and none other. Rounds from seed
// TOVIK_LEFT_STATE_SEED (1 unless told), TOVIK_LEFT_STATE_ROUNDS of them (40 unless told); a
// failing round says its seed.
struct Leaver {
    uid_t uid;
    const char* name;
    std::optional<gid_t> group;  // by the user database; none for a user it does not know
};

struct Round {
    uid_t fileOwner;
    gid_t fileGroup;
    mode_t fileMode;
    uid_t folderOwner;
    gid_t folderGroup;
    mode_t folderMode;
    bool strangerListed;
    Leaver leaver;
    bool log;
    std::vector<int> committed, pending;  // ids deleted, and deleted in the write killed
    bool spilled;                         // the killed write's pages reached the file
};

Round drawRound(std::mt19937& random) {
    auto pick = [&](auto options) {
        return options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(random)];
    };
    auto chance = [&](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random) < percent;
    };
    Round r{};
    r.fileOwner = pick(std::array<uid_t, 3>{0, kNobody, kStranger});
    r.fileGroup = pick(std::array<gid_t, 3>{0, kNogroup, kGroup});
    r.fileMode = 0400;
    for (mode_t bit : {0200, 0040, 0020, 0004, 0002})
        if (chance(50)) r.fileMode |= bit;
    r.folderOwner = pick(std::array<uid_t, 2>{0, kStranger});
    // Mostly as an office shares a folder: the files' group, the group alone writing in it.
    r.folderGroup = chance(60) ? r.fileGroup : pick(std::array<gid_t, 3>{0, kNogroup, kGroup});
    r.folderMode = pick(
        std::array<mode_t, 10>{02775, 02775, 02770, 0775, 0700, 0755, 0770, 0777, 02777, 01777});
    r.strangerListed = chance(12);
    r.leaver = pick(std::array<Leaver, 4>{Leaver{0, "root", 0}, Leaver{kNobody, "nobody", kNogroup},
                                          Leaver{kStranger, "user 4201", std::nullopt},
                                          Leaver{kStranger + 1, "user 4202", std::nullopt}});
    r.log = chance(30);
    std::vector<int> ids = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::shuffle(ids.begin(), ids.end(), random);
    const int committed = std::uniform_int_distribution<int>(0, 3)(random);
    const int pending = std::uniform_int_distribution<int>(1, 3)(random);
    r.committed.assign(ids.begin(), ids.begin() + committed);
    r.pending.assign(ids.begin() + committed, ids.begin() + committed + pending);
    r.spilled = chance(70);
    return r;
}

// Whether the user who left the journal may write the file, told from the round alone: root
// and the file's owner may, members of its group (a stranger being one when the folder is
// the group's and only its owner and the group may make files in it) and the rest by the
// file's bits for them.
bool strangerInGroupByFolder(const Round& r) {
    return !r.leaver.group && r.folderGroup == r.fileGroup && (r.folderMode & 0020) != 0 &&
           (r.folderMode & 0002) == 0 && r.folderOwner != r.leaver.uid && !r.strangerListed;
}

bool modelMayWrite(const Round& r) {
    const uid_t user = r.leaver.uid;
    if (user == 0) return true;
    if (user == r.fileOwner) return true;  // owners may give themselves the right
    const bool member =
        r.leaver.group ? *r.leaver.group == r.fileGroup : strangerInGroupByFolder(r);
    return (r.fileMode & (member ? 0020 : 0002)) != 0;
}

// The round as a failure shows it.
std::string describe(const Round& r) {
    auto octal = [](mode_t mode) {
        char text[8];
        std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode));
        return std::string(text);
    };
    return std::string(r.log ? "a write-ahead log" : "a journal") + " of " + r.leaver.name +
           "; the file " + std::to_string(r.fileOwner) + ":" + std::to_string(r.fileGroup) + " " +
           octal(r.fileMode) + "; the folder " + std::to_string(r.folderOwner) + ":" +
           std::to_string(r.folderGroup) + " " + octal(r.folderMode) +
           (r.strangerListed ? " listing user 4201" : "");
}

std::string idList(const std::vector<int>& ids) {
    std::string list;
    for (int id : ids)
        list += (list.empty() ? "" : ", ") + std::to_string(id);
    return list;
}

// The SQL of the station killed in its last write.
std::string killedWrites(const Round& r) {
    std::string sql = "PRAGMA cache_size = 1;";
    if (r.log) sql += "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;";
    if (!r.committed.empty()) sql += "DELETE FROM rec WHERE id IN (" + idList(r.committed) + ");";
    sql += "BEGIN; DELETE FROM rec WHERE id IN (" + idList(r.pending) + ");";
    if (r.spilled) sql += "CREATE TABLE junk(x); INSERT INTO junk VALUES (zeroblob(400000));";
    return sql;
}

void playRound(const Round& r) {
    {
        rt::RecordFile people{datatest::peopleDecl()};
        ASSERT_EQ(people.create(), 0);
        ASSERT_EQ(people.open(), 0);
        for (int id = 1; id <= 12; ++id) {
            people.clear();
            people.buf().setText("PEO:NAME", "P" + std::to_string(id));
            people.buf().setInteger("PEO:NUMBER", id);
            ASSERT_EQ(people.add(), 0) << rt::errorText();
        }
    }
    std::set<std::string> committed;
    for (int id = 1; id <= 12; ++id)
        if (std::find(r.committed.begin(), r.committed.end(), id) == r.committed.end())
            committed.insert("P" + std::to_string(id));
    ASSERT_TRUE(testsupport::runThenDie("PEOPLE.KVF", killedWrites(r)));
    const std::string left = r.log ? "PEOPLE.KVF-wal" : "PEOPLE.KVF-journal";
    ASSERT_TRUE(fs::exists(left));
    const std::vector<std::string> leftFiles =
        r.log ? std::vector<std::string>{left, "PEOPLE.KVF-shm"} : std::vector<std::string>{left};
    for (const std::string& file : leftFiles)
        giveTo(file, r.leaver.uid, r.leaver.group.value_or(kGroup), 0664);
    giveTo("PEOPLE.KVF", r.fileOwner, r.fileGroup, r.fileMode);
    giveTo(".", r.folderOwner, r.folderGroup, r.folderMode);
    if (r.strangerListed) listInFolder(kStranger);

    const std::string before = testsupport::readBytes("PEOPLE.KVF");
    rt::RecordFile people{datatest::peopleDecl()};
    const int opened = people.open();
    if (!modelMayWrite(r)) {
        EXPECT_EQ(opened, rt::FileError::FileSystemError);
        EXPECT_EQ(rt::fileErrorText(), "unable to open database file: " + left + " belongs to " +
                                           r.leaver.name + ", who may not write PEOPLE.KVF");
        EXPECT_TRUE(testsupport::readBytes("PEOPLE.KVF") == before) << "the file changed";
        EXPECT_TRUE(fs::exists(left));
        for (const std::string& file : leftFiles)  // the station's own after all
            giveTo(file, 0, 0, 0644);
        ASSERT_EQ(people.open(), 0) << rt::fileErrorText();
    } else {
        ASSERT_EQ(opened, 0) << rt::fileErrorText();
    }
    // A journal whose write never reached the file is not yet marked as one to play back
    // (SQLite marks it as it syncs): left as it is, the next write takes it over.
    if (r.log || r.spilled) {
        EXPECT_FALSE(fs::exists(left));
    }
    EXPECT_EQ(namesIn(people), committed);
    EXPECT_TRUE(keepsRollbackJournal());
}

TEST_F(LeftStates, RandomRoundsPlayBackExactlyWhatAUserWhoMayWriteTheFileLeft) {
    const char* first = std::getenv("TOVIK_LEFT_STATE_SEED");
    const char* count = std::getenv("TOVIK_LEFT_STATE_ROUNDS");
    const unsigned firstSeed = first ? static_cast<unsigned>(std::strtoul(first, nullptr, 10)) : 1;
    const unsigned rounds = count ? static_cast<unsigned>(std::strtoul(count, nullptr, 10)) : 40;
    int playedBack = 0, byFolder = 0;
    for (unsigned seed = firstSeed; seed < firstSeed + rounds; ++seed) {
        std::mt19937 random(seed);
        const Round r = drawRound(random);
        playedBack += modelMayWrite(r);
        byFolder += strangerInGroupByFolder(r) && r.fileOwner != r.leaver.uid;
        SCOPED_TRACE("round of seed " + std::to_string(seed) + " (TOVIK_LEFT_STATE_SEED=" +
                     std::to_string(seed) + " TOVIK_LEFT_STATE_ROUNDS=1): " + describe(r));
        testsupport::TempDir round(true);
        playRound(r);
        if (HasFailure()) return;
    }
    // Both ways were taken, and strangers told members by their folder, so that the seeds
    // leave none of them untried.
    if (rounds >= 40) {
        EXPECT_GT(playedBack, 0);
        EXPECT_LT(playedBack, static_cast<int>(rounds));
        EXPECT_GT(byFolder, 2);
    }
}

}  // namespace
