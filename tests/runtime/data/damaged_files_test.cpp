// Record files whose rows or tables say what the program never wrote: each is refused at
// once with its error, naming the file, and nothing is taken from it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/data/read_batch.h"
#include "runtime/data/record_file.h"
#include "runtime/data/transaction.h"
#include "runtime/data/view.h"
#include "sample_files.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using rt::FileError::FileSystemError;
using rt::FileError::InvalidDeclaration;

void rawSql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("PEOPLE.KVF", &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Lets the records' image hold NULL, as a file written by other means may.
const std::string kImageMayBeNull =
    "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, "
    "'image BLOB NOT NULL', 'image BLOB') WHERE name = 'rec'; PRAGMA writable_schema = RESET;";

class DamagedFiles : public ::testing::Test {
  protected:
    // A fresh PEOPLE.KVF in a folder of its own (record ids are never handed out twice for
    // one path in a process), holding Ann (record 1) and Bob (record 2), then `damage`.
    void makeFile(const std::string& damage = {}) {
        people.close();
        caseDir.reset();
        caseDir = std::make_unique<testsupport::TempDir>(true);
        ASSERT_EQ(people.create(), 0);
        ASSERT_EQ(people.open(), 0);
        add("Ann", 1);
        add("Bob", 2);
        people.close();
        if (!damage.empty()) rawSql(damage);
    }

    void TearDown() override {
        people.close();
        caseDir.reset();
    }

    void add(const char* name, long number) {
        people.clear();
        people.buf().setText("PEO:NAME", name);
        people.buf().setInteger("PEO:NUMBER", number);
        people.buf().setMemo(0, "kept");
        ASSERT_EQ(people.add(), 0);
    }

    std::string name() {
        const std::string text = people.buf().text("PEO:NAME");
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

    void expectDamage(int code) const {
        EXPECT_EQ(code, FileSystemError);
        EXPECT_EQ(rt::errorCode(), FileSystemError);
        EXPECT_EQ(rt::errorFile(), "PEOPLE.KVF");
        EXPECT_NE(rt::fileErrorText().find("record 2 is damaged"), std::string::npos)
            << rt::fileErrorText();
    }

    std::unique_ptr<testsupport::TempDir> caseDir;
    rt::RecordFile people{datatest::peopleDecl()};
};

// Bob's record (id 2) damaged; Ann's stays whole. Every way of reading Bob answers 90 and
// leaves the buffer as it was; BUILD, which reads every record, answers 90 too.
TEST_F(DamagedFiles, ARecordNotAsWrittenAnswers90NamingTheFile) {
    const struct {
        const char* what;
        std::string sql;
    } cases[] = {
        {"image cut short", "UPDATE rec SET image = substr(image, 1, 5) WHERE id = 2"},
        {"image too long", "UPDATE rec SET image = image || x'00' WHERE id = 2"},
        {"image empty", "UPDATE rec SET image = x'' WHERE id = 2"},
        {"image NULL", kImageMayBeNull + "UPDATE rec SET image = NULL WHERE id = 2"},
        {"version at the largest value",
         "UPDATE rec SET version = 9223372036854775807 WHERE id = 2"},
        {"version a real number", "UPDATE rec SET version = 1.5 WHERE id = 2"},
        {"version a text", "UPDATE rec SET version = 'two' WHERE id = 2"},
        {"version NULL",
         "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, "
         "'version INTEGER NOT NULL', 'version INTEGER') WHERE name = 'rec'; "
         "PRAGMA writable_schema = RESET; UPDATE rec SET version = NULL WHERE id = 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeFile(c.sql);
        ASSERT_EQ(people.open(), 0);

        ASSERT_EQ(people.getPointer(1), 0);
        EXPECT_EQ(name(), "Ann");
        expectDamage(people.getPointer(2));
        EXPECT_EQ(name(), "Ann");
        EXPECT_EQ(people.buf().memoText(0), "kept");
        EXPECT_NE(people.put(), 0);  // no current record after the failed read

        people.buf().setText("PEO:NAME", "Bob");
        expectDamage(people.get(people.key("PEO:KEYNAME")));

        people.set(people.key("PEO:KEYNAME"));
        ASSERT_EQ(people.next(), 0);
        EXPECT_EQ(name(), "Ann");
        expectDamage(people.next());
        EXPECT_EQ(name(), "Ann");

        // The walks that read the fields alone: a record at a time, and one passing over the
        // records that cannot match (Ann here) many at a call, inside a read batch.
        people.set();
        ASSERT_EQ(people.nextFields(), 0);
        EXPECT_EQ(name(), "Ann");
        expectDamage(people.nextFields());
        EXPECT_EQ(name(), "Ann");
        const int nameOffset = people.decl().fields()[people.buf().field("PEO:NAME")].offset;
        auto notAnn = [&](std::string_view image) {
            return image.substr(static_cast<std::size_t>(nameOffset), 3) != "Ann";
        };
        {
            rt::ReadBatch batch(people);
            people.set();
            long passedOver = 0;
            expectDamage(people.nextFieldsIf(notAnn, 100, passedOver));
            EXPECT_EQ(passedOver, 1);
            EXPECT_EQ(name(), "Ann");
            EXPECT_NE(people.put(), 0);
        }

        people.set(people.key("PEO:KEYNAME"));
        rt::View view(people);
        ASSERT_EQ(view.open(), 0);
        ASSERT_EQ(view.next(), 0);
        expectDamage(view.next());
        view.close();

        people.close();
        expectDamage(people.build());
    }
}

// A record whose version reached the largest value by writes of its own: the write that
// would pass it is refused, and the stored version stays a whole number.
TEST_F(DamagedFiles, AVersionThatCannotBeRaisedRefusesTheWrite) {
    makeFile("UPDATE rec SET version = 9223372036854775806 WHERE id = 2");
    ASSERT_EQ(people.open(), 0);
    ASSERT_EQ(people.getPointer(2), 0);
    people.buf().setText("PEO:CITY", "Oslo");
    ASSERT_EQ(people.put(), 0);
    people.buf().setText("PEO:CITY", "Rome");
    expectDamage(people.put());
    people.close();
    rawSql("CREATE TABLE seen AS SELECT typeof(version) AS t, version AS v FROM rec WHERE id = 2;");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("PEOPLE.KVF", &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT t, v FROM seen", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "integer");
    EXPECT_EQ(sqlite3_column_int64(s, 1), INT64_MAX);
    sqlite3_finalize(s);
    sqlite3_close(db);
}

// A meta table other than the one CREATE made is refused by OPEN and BUILD before any of
// its rows is read to the end.
TEST_F(DamagedFiles, AMetaTableNotAsMadeAnswers47AtOnce) {
    const struct {
        const char* what;
        const char* sql;
    } cases[] = {
        {"a view that never ends",
         "DROP TABLE meta; CREATE VIEW meta(name, value) AS WITH RECURSIVE n(i) AS "
         "(SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT 'row ' || i, i FROM n"},
        {"a view of the right rows",
         "ALTER TABLE meta RENAME TO kept; CREATE VIEW meta AS SELECT * FROM kept"},
        {"another table with the right rows",
         "ALTER TABLE meta RENAME TO kept; CREATE TABLE meta(name, value); "
         "INSERT INTO meta SELECT * FROM kept; DROP TABLE kept"},
        {"more rows than the file wrote",
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n LIMIT 100000) "
         "INSERT INTO meta SELECT 'claimed ' || i, i FROM n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeFile(c.sql);
        EXPECT_EQ(people.open(), InvalidDeclaration);
        EXPECT_EQ(rt::errorText(), "not a record file of this program");
        EXPECT_EQ(rt::errorFile(), "PEOPLE.KVF");
        EXPECT_FALSE(people.isOpen());
        EXPECT_EQ(people.build(), InvalidDeclaration);
    }
}

// Whatever else is put into a record file (the data folder is shared by every station) is
// refused at OPEN and BUILD as damage naming the file, before any of it can run; the file,
// Ann and Bob included, is left as it was.
TEST_F(DamagedFiles, AnythingTheProgramNeverMakesIsRefusedAtOpenAndNeverRuns) {
    const struct {
        const char* what;
        std::string sql;
    } cases[] = {
        {"a trigger after update",
         "CREATE TRIGGER t AFTER UPDATE ON rec BEGIN DELETE FROM rec; END"},
        {"a trigger after insert",
         "CREATE TRIGGER t AFTER INSERT ON rec BEGIN DELETE FROM rec; END"},
        {"a trigger before delete",
         "CREATE TRIGGER t BEFORE DELETE ON rec BEGIN DELETE FROM rec; END"},
        {"a trigger with an endless recursive query",
         "CREATE TRIGGER t BEFORE UPDATE ON rec BEGIN WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
         "SELECT i + 1 FROM n) SELECT count(*) FROM n; END"},
        {"a trigger on the meta table",
         "CREATE TRIGGER t AFTER INSERT ON meta BEGIN DELETE FROM rec; END"},
        {"a view", "CREATE VIEW v AS SELECT * FROM rec"},
        {"an extra table", "CREATE TABLE other(a)"},
        {"an extra column", "ALTER TABLE rec ADD COLUMN extra BLOB"},
        {"a check on a column",
         "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, "
         "'image BLOB NOT NULL', 'image BLOB NOT NULL CHECK (length(image) > 0)') WHERE name = "
         "'rec'; PRAGMA writable_schema = RESET;"},
        {"an extra index", "CREATE INDEX extra ON rec(version)"},
        {"a key's index over more columns",
         "DROP INDEX rec_k0; CREATE INDEX rec_k0 ON rec(k0, version)"},
        {"a sequence at the largest id",
         "UPDATE sqlite_sequence SET seq = 9223372036854775807 WHERE name = 'rec'"},
        {"a sequence below the records", "UPDATE sqlite_sequence SET seq = 1 WHERE name = 'rec'"},
        {"a record with a negative id", "UPDATE rec SET id = -5 WHERE id = 2"},
        {"a record with id 0", "UPDATE rec SET id = 0 WHERE id = 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeFile(c.sql);
        const std::string before = testsupport::readBytes("PEOPLE.KVF");
        EXPECT_EQ(people.open(), FileSystemError);
        EXPECT_EQ(rt::errorFile(), "PEOPLE.KVF");
        EXPECT_FALSE(people.isOpen());
        EXPECT_EQ(people.build(), FileSystemError);
        EXPECT_EQ(rt::errorFile(), "PEOPLE.KVF");
        EXPECT_TRUE(testsupport::readBytes("PEOPLE.KVF") == before);
    }
}

// A sequence of ids another program left near the largest id: the ids up to one below the
// largest are handed out, then the add is refused and adds nothing; the file still opens and
// holds every record added.
TEST_F(DamagedFiles, NoAddTakesTheLargestIdSoTheFileAlwaysOpens) {
    constexpr std::int64_t kLargest = INT64_MAX;
    struct Case {
        const char* what;
        std::int64_t sequence;
        bool inTransaction;
        int added;  // before the add that is refused
    };
    const Case cases[] = {
        {"one below the largest", kLargest - 1, false, 0},
        {"two below the largest", kLargest - 2, false, 1},
        {"three below, in a transaction", kLargest - 3, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeFile("UPDATE sqlite_sequence SET seq = " + std::to_string(c.sequence) +
                 " WHERE name = 'rec'");
        ASSERT_EQ(people.open(), 0) << rt::fileErrorText();
        if (c.inTransaction) {
            ASSERT_EQ(rt::logout(1, {&people}), 0);
        }
        for (int i = 0; i < c.added; ++i) {
            add("Cid", 3 + i);
            EXPECT_EQ(people.pointer(), c.sequence + 1 + i);
        }
        people.clear();
        people.buf().setText("PEO:NAME", "Dan");
        people.buf().setInteger("PEO:NUMBER", 9);
        EXPECT_EQ(people.add(), FileSystemError);
        EXPECT_EQ(rt::errorFile(), "PEOPLE.KVF");
        EXPECT_EQ(rt::fileErrorText(), "no id is left for another record in the file");
        if (c.inTransaction) {
            EXPECT_EQ(rt::commit(), 0);
        }
        people.close();
        ASSERT_EQ(people.open(), 0) << rt::fileErrorText();
        EXPECT_EQ(people.records(), 2 + c.added);
        people.set(people.key("PEO:KEYNAME"));
        int walked = 0;
        while (people.next() == 0)
            ++walked;
        EXPECT_EQ(walked, 2 + c.added);
        EXPECT_EQ(rt::errorCode(), rt::FileError::RecordNotAvailable);
    }
}

// Put in by another station while the file is open, after OPEN looked: a trigger never
// runs, and a record with an id the program never writes answers 90 when read.
TEST_F(DamagedFiles, WhatIsPutInWhileTheFileIsOpenNeverRuns) {
    makeFile();
    ASSERT_EQ(people.open(), 0);
    rawSql(
        "UPDATE rec SET id = -5 WHERE id = 2; "
        "CREATE TRIGGER t AFTER UPDATE ON rec BEGIN DELETE FROM rec; END; "
        "CREATE TRIGGER u AFTER INSERT ON rec BEGIN DELETE FROM rec; END;");
    ASSERT_EQ(people.getPointer(1), 0);
    people.buf().setText("PEO:CITY", "Oslo");
    ASSERT_EQ(people.put(), 0);
    add("Cid", 3);
    EXPECT_EQ(people.records(), 3);
    people.set(people.key("PEO:KEYNAME"));
    ASSERT_EQ(people.next(), 0);
    EXPECT_EQ(name(), "Ann");
    EXPECT_EQ(people.next(), FileSystemError);
    EXPECT_EQ(rt::errorFile(), "PEOPLE.KVF");
    EXPECT_NE(rt::fileErrorText().find("record -5 is damaged"), std::string::npos);
}

// The counters a file keeps stay within what OPEN takes: the file that holds the most still
// opens, and one more counter is refused without a change to the file.
TEST_F(DamagedFiles, NumberCountersStayWithinWhatOpenTakes) {
    makeFile();
    ASSERT_EQ(people.open(), 0);
    std::int64_t claimed = 0;
    for (int n = 0; n < 64; ++n)
        ASSERT_EQ(people.claimNumber("COUNTER" + std::to_string(n), 1, claimed), 0) << n;
    EXPECT_EQ(people.claimNumber("COUNTER0", 1, claimed), 0);
    EXPECT_EQ(claimed, 2);
    EXPECT_EQ(people.claimNumber("ONE MORE", 1, claimed), FileSystemError);
    EXPECT_EQ(claimed, 0);
    people.close();
    ASSERT_EQ(people.open(), 0);
    EXPECT_EQ(people.records(), 2);
}

}  // namespace
