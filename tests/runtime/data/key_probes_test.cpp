// Keys whose trees do not hold what their records hold, each made on one key of a file with
// three: the opening refuses the file before anything is written, and BUILD mends it. Every
// key is damaged in turn, so that the last key is probed as the first is; and one kind of
// damage leaves every sampled record found under its own value, so that only the key's first
// entry, compared with what its record holds, tells it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "runtime/data/errors.h"
#include "runtime/data/record_file.h"
#include "sample_files.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

struct ProbedPerson {
    const char* name;
    const char* city;
    int number;
    int level;
};

// Record 2 comes first in every key's order; the opening samples records 1, 3 and 5.
constexpr ProbedPerson kPeople[] = {{"Bea", "Bonn", 20, 1},
                                    {"Aaron", "Aachen", 1, 0},
                                    {"Carl", "Celle", 30, 1},
                                    {"Dora", "Dresden", 40, 1},
                                    {"Emil", "Essen", 50, 1}};

constexpr const char* kKeys[] = {"PEO:KEYNAME", "PEO:KEYNUMBER", "PEO:KEYMIXED"};

void fill(rt::RecordFile& people, const ProbedPerson& p) {
    people.clear();
    people.buf().setText("PEO:NAME", p.name);
    people.buf().setText("PEO:CITY", p.city);
    people.buf().setInteger("PEO:NUMBER", p.number);
    people.buf().setInteger("PEO:LEVEL", p.level);
}

void addPeople() {
    rt::RecordFile people{datatest::peopleDecl()};
    ASSERT_EQ(people.create(), 0);
    ASSERT_EQ(people.open(), 0);
    for (const ProbedPerson& p : kPeople) {
        fill(people, p);
        ASSERT_EQ(people.add(), 0) << rt::errorText();
    }
}

// Runs SQL on the file through SQLite's own file system, its schema writable.
void runSql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2("PEOPLE.KVF", &db, SQLITE_OPEN_READWRITE, "unix"), SQLITE_OK);
    const int rc =
        sqlite3_exec(db, ("PRAGMA writable_schema = ON;" + sql).c_str(), nullptr, nullptr, nullptr);
    EXPECT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A tree no longer kept up to date: an index of `column` as it stands now, taken out of the
// schema (its pages stay where they are) and named in a table of its own root.
void freezeTreeOf(const std::string& column) {
    runSql("CREATE INDEX spare ON rec(" + column +
           ");"
           "CREATE TABLE frozen AS SELECT rootpage FROM sqlite_master WHERE name = 'spare';"
           "DELETE FROM sqlite_master WHERE name = 'spare';");
}

// The key's index is pointed at the frozen tree.
void pointKeyAtFrozenTree(int key) {
    runSql(
        "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM frozen) WHERE name = "
        "'rec_k" +
        std::to_string(key) + "'; DROP TABLE frozen;");
}

TEST(KeyProbes, EveryKeyWhoseTreeDoesNotHoldItsRecordsIsRefusedAndRebuilt) {
    struct Damage {
        const char* what;
        void (*make)(int key);
    };
    const Damage damages[] = {
        // Probing the sampled records finds them missing.
        {"its tree holds another key's entries",
         [](int key) {
             freezeTreeOf("k" + std::to_string((key + 1) % 3));
             pointKeyAtFrozenTree(key);
         }},
        // The sampled records are found under their values; the first entry is record 2's
        // value before it changed.
        {"its first entry holds a value its record no longer holds",
         [](int key) {
             const std::string column = "k" + std::to_string(key);
             freezeTreeOf(column);
             runSql("UPDATE rec SET " + column + " = x'7F7F' WHERE id = 2;");
             pointKeyAtFrozenTree(key);
         }},
    };
    for (int key = 0; key < 3; ++key) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE("key " + std::to_string(key) + ": " + damage.what);
            testsupport::TempDir dir(true);
            addPeople();
            damage.make(key);
            const std::string damaged = testsupport::readBytes("PEOPLE.KVF");
            rt::RecordFile people{datatest::peopleDecl()};
            EXPECT_EQ(people.open(), rt::FileError::KeysMustBeRebuilt) << rt::fileErrorText();
            EXPECT_FALSE(people.isOpen());
            EXPECT_TRUE(testsupport::readBytes("PEOPLE.KVF") == damaged) << "the file changed";
            ASSERT_EQ(people.build(), 0) << rt::fileErrorText();
            ASSERT_EQ(people.open(), 0) << rt::fileErrorText();
            // Each record is found again through the rebuilt key.
            for (const ProbedPerson& p : kPeople) {
                fill(people, p);
                EXPECT_EQ(people.get(people.key(kKeys[key])), 0) << p.name;
                EXPECT_EQ(people.buf().text("PEO:CITY").substr(0, 3), std::string(p.city, 3));
            }
        }
    }
}

}  // namespace
