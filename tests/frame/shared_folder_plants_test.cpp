// The data folder as a co-worker who shares it could leave it: under every name the program
// reads or writes there, each thing that co-worker (nobody, who may not write the record
// files) could put. Nothing put there is taken for the program's own, nothing saved is
// undone, and each refusal names the file and why.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "frame/print_claims.h"
#include "records/mail.h"
#include "records/tag_file.h"
#include "runtime/data/errors.h"
#include "runtime/data/lock_waiters.h"
#include "runtime/system/resource_lookup.h"
#include "runtime/text/fixed_text.h"
#include "tests/support/file_bytes.h"
#include "tests/support/killed_writer.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kCoWorker = 65534;

enum class Plant { OlderCopy, CoWorkersFile, Link, Pipe, Folder, SwappedKeys, WriteAheadLog };

struct Planted {
    const char* what;
    Plant plant;
};

const Planted kPlants[] = {
    {"a copy of the file from an older state", Plant::OlderCopy},
    {"a file of the co-worker's", Plant::CoWorkersFile},
    {"a link to a file elsewhere", Plant::Link},
    {"a named pipe", Plant::Pipe},
    {"a folder", Plant::Folder},
    {"a record file whose keys hold each other's entries", Plant::SwappedKeys},
    {"a record file kept in a write-ahead log", Plant::WriteAheadLog},
};

// A record file of the folder, its saved records named by one field.
struct Records {
    rt::RecordFile& file;
    const char* nameField;
    std::function<void(rt::RecordBuffer&, int)> fill;
};

Records mail() {
    return {records::mailFile(), "MAI:LASTNAME",
            [](rt::RecordBuffer& b, int n) { b.setText("MAI:IDNUMBER", std::to_string(n)); }};
}

Records tags() {
    return {records::tagFile(), "TF_:VAL", [](rt::RecordBuffer& b, int n) {
                b.setInteger("TF_:TBL", 1);
                b.setInteger("TF_:PTR", n);
            }};
}

void add(Records r, std::initializer_list<const char*> names, int& number) {
    ASSERT_EQ(r.file.open(), 0) << rt::fileErrorText();
    for (const char* name : names) {
        r.file.clear();
        r.fill(r.file.buf(), ++number);
        r.file.buf().setText(r.nameField, name);
        ASSERT_EQ(r.file.add(), 0) << rt::errorText();
    }
    r.file.close();
}

std::set<std::string> namesIn(Records r) {
    std::set<std::string> names;
    r.file.set();
    while (r.file.next() == 0)
        names.insert(std::string(rt::clip(r.file.buf().text(r.nameField))));
    return names;
}

// What the folder held, and what it can be made to hold, kept as bytes: the record files at
// an older state (Ann saved), a hot journal of that state, the write-ahead log of it, a file
// whose keys hold each other's entries, and the files as saved since (Ann and Bob).
struct Folder {
    std::map<std::string, std::string> older, saved, swapped, inLog;

    void make() {
        int number = 0;
        for (Records r : {mail(), tags()}) {
            ASSERT_EQ(r.file.create(), 0);
            add(r, {"Ann"}, number);
            const std::string name = r.file.name();
            older[name] = testsupport::readBytes(name);
            ASSERT_TRUE(testsupport::leaveHotJournal(name));
            older[name + "-journal"] = testsupport::readBytes(name + "-journal");
            ASSERT_EQ(r.file.open(), 0) << rt::fileErrorText();  // the station's own: played back
            r.file.close();
            ASSERT_TRUE(testsupport::runThenDie(
                name, "PRAGMA journal_mode = WAL; UPDATE rec SET version = version;"));
            older[name + "-wal"] = testsupport::readBytes(name + "-wal");
            older[name + "-shm"] = testsupport::readBytes(name + "-shm");
            inLog[name] = testsupport::readBytes(name);
            ASSERT_EQ(r.file.open(), 0) << rt::fileErrorText();  // set back to its journal
            r.file.close();
            add(r, {"Bob"}, number);
            saved[name] = testsupport::readBytes(name);
            ASSERT_TRUE(testsupport::swapKeyPages(name));
            swapped[name] = testsupport::readBytes(name);
            testsupport::writeBytes(name, saved[name]);
        }
    }
};

// Makes the folder's states in a scratch folder of their own; false when that failed.
bool made(Folder& folder) {
    testsupport::TempDir making(true);
    folder.make();
    return !::testing::Test::HasFatalFailure();
}

// Puts `plant` under `name` as the co-worker would; `like` is the record file whose older
// state or other forms it takes.
void plantUnder(const std::string& name, Plant plant, const Folder& folder,
                const std::string& like) {
    fs::create_directories(fs::path(name).parent_path().empty() ? "."
                                                                : fs::path(name).parent_path());
    fs::remove_all(name);
    auto bytesOf = [&](const std::map<std::string, std::string>& kept, const std::string& key) {
        auto found = kept.find(key);
        return found != kept.end() ? found->second : kept.at(like);
    };
    switch (plant) {
        case Plant::OlderCopy:
            testsupport::writeBytes(name,
                                    like.empty() ? "an older copy\n" : bytesOf(folder.older, name));
            break;
        case Plant::CoWorkersFile:
            testsupport::writeBytes(name, "the co-worker's\n");
            break;
        case Plant::Link:
            testsupport::writeBytes("victim.txt", "mine");
            ASSERT_EQ(::symlink("victim.txt", name.c_str()), 0);
            return;
        case Plant::Pipe:
            ASSERT_EQ(::mkfifo(name.c_str(), 0666), 0);
            break;
        case Plant::Folder:
            fs::create_directory(name);
            break;
        case Plant::SwappedKeys:
            testsupport::writeBytes(name, folder.swapped.at(like));
            break;
        case Plant::WriteAheadLog:
            testsupport::writeBytes(name, folder.inLog.at(like));
            if (name == like) {
                testsupport::writeBytes(name + "-wal", folder.older.at(like + "-wal"));
                ASSERT_EQ(::chown((name + "-wal").c_str(), kCoWorker, kCoWorker), 0);
            }
            break;
    }
    ASSERT_EQ(::lchown(name.c_str(), kCoWorker, kCoWorker), 0);
    ASSERT_EQ(::chmod(name.c_str(), 0777), 0);
}

// Runs `call` on a thread of its own: false when it did not return in time (it waits on a
// pipe, let go by opening its other end).
bool returnsInTime(const std::function<void()>& call, const std::string& pipe) {
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return true;
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    done.wait();
    if (writer >= 0) ::close(writer);
    return false;
}

// What a station did with the folder as it found it.
struct Seen {
    int opened = 0;
    std::string file, why;        // the refusal: the file named and the engine's reason
    std::set<std::string> names;  // the records it found, when the file opened
};

Seen openAndSave(Records r) {
    Seen seen;
    seen.opened = r.file.open();
    if (seen.opened != 0) {
        seen.file = rt::errorFile();
        seen.why = rt::fileErrorText();
        return seen;
    }
    seen.names = namesIn(r);
    int number = 100;
    r.file.close();
    add(r, {"Cara"}, number);
    return seen;
}

// A name a station reads or writes beside the record files, what a station does with it, and
// which record file it belongs to.
struct Name {
    std::string name;
    std::string recordFile;
};

TEST(SharedFolderPlants, NothingPlantedIsTakenForTheProgramsOwnAndNothingSavedIsUndone) {
    if (geteuid() != 0) GTEST_SKIP() << "files of another user need root";
    Folder folder;
    if (!made(folder)) return;
    const std::vector<Name> beside = {
        {"MAIL.KVF", "MAIL.KVF"},         {"TagFile_.KVF", "TagFile_.KVF"},
        {"MAIL.KVF-journal", "MAIL.KVF"}, {"TagFile_.KVF-journal", "TagFile_.KVF"},
        {"MAIL.KVF-wal", "MAIL.KVF"},     {"TagFile_.KVF-wal", "TagFile_.KVF"},
        {"MAIL.KVF-shm", "MAIL.KVF"},     {"TagFile_.KVF-shm", "TagFile_.KVF"},
    };
    for (const Name& n : beside) {
        for (const Planted& p : kPlants) {
            SCOPED_TRACE(n.name + ": " + p.what);
            // The record file itself replaced by another regular file is the folder's
            // owners' to judge: a file of the program's kind is data, whoever wrote it.
            if (n.name == n.recordFile && p.plant == Plant::OlderCopy) continue;
            testsupport::TempDir dir(true);
            for (const auto& [name, bytes] : folder.saved)
                testsupport::writeBytes(name, bytes);
            plantUnder(n.name, p.plant, folder, n.recordFile);
            Records r = n.recordFile == "MAIL.KVF" ? mail() : tags();
            Seen seen;
            ASSERT_TRUE(returnsInTime([&] { seen = openAndSave(r); }, n.name));
            if (seen.opened != 0) {
                // The refusal names the file and why (46 says it alone): the record file by
                // its error, the file beside it in the reason.
                EXPECT_EQ(seen.file, n.recordFile);
                if (seen.opened != rt::FileError::KeysMustBeRebuilt) {
                    EXPECT_NE(seen.why, "");
                }
                if (n.name != n.recordFile) {
                    EXPECT_NE(seen.why.find(n.name), std::string::npos) << seen.why;
                }
            }
            if (n.name == n.recordFile) {
                // A file of another kind under the record file's name is refused; one whose
                // keys index other records answers 46 and is rebuilt; one kept in a log is
                // set back, the co-worker's log left unused.
                if (p.plant == Plant::SwappedKeys) {
                    EXPECT_EQ(seen.opened, rt::FileError::KeysMustBeRebuilt);
                    EXPECT_TRUE(testsupport::readBytes(n.name) == folder.swapped.at(n.name));
                    ASSERT_EQ(r.file.build(), 0) << rt::fileErrorText();
                    ASSERT_EQ(r.file.open(), 0);
                    EXPECT_EQ(namesIn(r), (std::set<std::string>{"Ann", "Bob"}));
                    r.file.close();
                } else if (p.plant == Plant::WriteAheadLog) {
                    // Anyone may write the file the co-worker left, so the log is its own.
                    EXPECT_EQ(seen.opened, 0) << seen.why;
                    EXPECT_EQ(testsupport::readBytes(n.name).substr(18, 2), std::string("\1\1", 2));
                    EXPECT_FALSE(fs::exists(n.name + "-wal"));
                } else {
                    EXPECT_NE(seen.opened, 0);
                }
                if (p.plant == Plant::Link) {
                    EXPECT_EQ(testsupport::readBytes("victim.txt"), "mine");
                }
                continue;
            }
            // Beside the record file: what opened holds every record saved; once the planted
            // thing is gone, every record saved is there.
            if (seen.opened == 0) {
                EXPECT_EQ(seen.names, (std::set<std::string>{"Ann", "Bob"}));
            }
            if (p.plant == Plant::Link) {
                EXPECT_EQ(testsupport::readBytes("victim.txt"), "mine");
            }
            fs::remove_all(n.name);
            ASSERT_EQ(r.file.open(), 0) << rt::fileErrorText();
            const std::set<std::string> after = namesIn(r);
            r.file.close();
            EXPECT_TRUE(after.count("Ann") && after.count("Bob")) << "saved records undone";
        }
    }
}

// The wait sign and the claims notes (their folder, and a note in it) beside a record file: a
// station may make or read them, never through a link, never waiting on a pipe, never putting
// back a claim they do not hold.
TEST(SharedFolderPlants, WaitSignsAndClaimsNotesPlantedAreNeitherFollowedNorWaitedOn) {
    if (geteuid() != 0) GTEST_SKIP() << "files of another user need root";
    Folder folder;
    if (!made(folder)) return;
    for (const char* name :
         {"MAIL.KVF.wait", "TagFile_.KVF.wait", "print-claims", "print-claims/MAIL.KVF-x.claims"}) {
        for (const Planted& p : kPlants) {
            SCOPED_TRACE(std::string(name) + ": " + p.what);
            testsupport::TempDir dir(true);
            for (const auto& [file, bytes] : folder.saved)
                testsupport::writeBytes(file, bytes);
            plantUnder(name, p.plant, folder, "MAIL.KVF");
            Records r = std::string(name).rfind("TagFile_", 0) == 0 ? tags() : mail();
            ASSERT_TRUE(returnsInTime(
                [&] {
                    ASSERT_EQ(r.file.open(), 0);
                    if (std::string(name).find("claims") != std::string::npos) {
                        const PutBack back = PutBackAbandonedClaims(
                            r.file, {ClaimWords{"contacts", "Contacts", {}}});
                        EXPECT_TRUE(back.putBack.empty());
                    } else {
                        rt::LockWaitSign sign(r.file);
                        rt::othersWaitForLock(r.file);
                    }
                    r.file.close();
                },
                name));
            if (p.plant == Plant::Link) {
                EXPECT_EQ(testsupport::readBytes("victim.txt"), "mine");
            }
            ASSERT_EQ(r.file.open(), 0);
            EXPECT_EQ(namesIn(r), (std::set<std::string>{"Ann", "Bob"}));
            r.file.close();
        }
    }
}

std::string thisMachine() {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    std::string name = host;
    for (char& c : name)
        if (c == '/' || c == '-') c = '_';
    return name;
}

// The names a creation of a missing record file makes its file under before it puts it in
// place: those a killed creation (a process gone) left, and those this station's next
// creations take. Whatever is planted under them is never taken for the new file, never
// followed and never waited on: the file created is empty, the station's own.
TEST(SharedFolderPlants, NothingPlantedUnderACreationsNamesBecomesTheNewFile) {
    if (geteuid() != 0) GTEST_SKIP() << "files of another user need root";
    Folder folder;
    if (!made(folder)) return;
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    auto creationName = [&](const std::string& file, long pid, int count) {
        return file + "." + thisMachine() + "-" + std::to_string(pid) + "-" +
               std::to_string(count) + ".creating";
    };
    for (const char* file : {"MAIL.KVF", "TagFile_.KVF"}) {
        for (const Planted& p : kPlants) {
            SCOPED_TRACE(std::string(file) + ": " + p.what);
            testsupport::TempDir dir(true);
            std::vector<std::string> names = {creationName(file, gone, 1)};
            for (int count = 1; count <= 64; ++count)
                names.push_back(creationName(file, ::getpid(), count));
            for (const std::string& name : names)
                plantUnder(name, p.plant, folder, file);
            if (HasFatalFailure()) return;
            Records r = std::string(file) == "MAIL.KVF" ? mail() : tags();
            int created = -1, opened = -1;
            std::set<std::string> found;
            ASSERT_TRUE(returnsInTime(
                [&] {
                    created = r.file.create();
                    opened = r.file.open();
                    if (opened == 0) found = namesIn(r);
                    r.file.close();
                },
                names.front()));
            EXPECT_EQ(created, 0) << rt::fileErrorText();
            EXPECT_EQ(opened, 0) << rt::fileErrorText();
            EXPECT_TRUE(found.empty()) << "a planted file became the record file";
            EXPECT_FALSE(fs::exists(names.front()) && !fs::is_directory(names.front()))
                << "a killed creation's name left";
            if (p.plant == Plant::Link) {
                EXPECT_EQ(testsupport::readBytes("victim.txt"), "mine");
            }
        }
    }
}

// The program's own files are looked for where it is installed or built: anything put in
// the data folder under their names, or under a resources folder there, is never used.
TEST(SharedFolderPlants, TheProgramsOwnFilesNeverComeFromTheDataFolder) {
    if (geteuid() != 0) GTEST_SKIP() << "files of another user need root";
    Folder folder;
    const char* const ownFiles[] = {"manual.html", "CHECK.ICO", "Glove.cur", "Stone.bmp",
                                    "Chimes.wav"};
    for (const char* own : ownFiles) {
        const std::optional<fs::path> installed = rt::findResource(own);
        ASSERT_TRUE(installed) << own;
        for (const std::string& name :
             {std::string(own), "resources/" + std::string(own),
              "resources/icons/" + std::string(own), "C:\\ICO\\" + std::string(own)}) {
            for (const Planted& p : kPlants) {
                SCOPED_TRACE(name + ": " + p.what);
                if (p.plant == Plant::SwappedKeys || p.plant == Plant::WriteAheadLog) continue;
                testsupport::TempDir dir(true);
                plantUnder(name, p.plant, folder, "");
                std::optional<fs::path> found;
                ASSERT_TRUE(returnsInTime([&] { found = rt::findResource(own); }, name));
                ASSERT_TRUE(found);
                EXPECT_EQ(*found, *installed);
                found.reset();
                ASSERT_TRUE(returnsInTime([&] { found = rt::findResource(name); }, name));
                EXPECT_TRUE(found && *found == *installed) << (found ? found->string() : "");
            }
        }
    }
}

}  // namespace
