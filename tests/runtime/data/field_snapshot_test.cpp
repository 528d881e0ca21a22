#include "runtime/data/field_snapshot.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "runtime/data/errors.h"
#include "runtime/data/view.h"
#include "sample_files.h"
#include "tests/support/temp_dir.h"

namespace {

using rt::FileError::RecordNotAvailable;

std::string clipped(std::string text) {
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// What a walk met: each record's name, and whether its city (a field the snapshot does not
// hold) came with it, that is whether the record was read whole.
struct Met {
    std::string name;
    bool whole = false;
    bool operator==(const Met&) const = default;
};

void PrintTo(const Met& m, std::ostream* out) {
    *out << m.name << (m.whole ? " (whole)" : "");
}

class FieldSnapshotTest : public ::testing::Test {
  public:
    void SetUp() override {
        ASSERT_EQ(people.create(), 0);
        ASSERT_EQ(people.open(), 0);
        ids.clear();
        for (const char* name : {"Ann", "Bob", "Cid", "Dan", "Eve", "Fay"}) {
            people.clear();
            people.buf().setText("PEO:NAME", name);
            people.buf().setText("PEO:CITY", "Paris");
            people.buf().setInteger("PEO:NUMBER", static_cast<long long>(ids.size()));
            ASSERT_EQ(people.add(), 0);
            ids[name] = people.pointer();
        }
        byName = people.key("PEO:KEYNAME");
        name = people.buf().field("PEO:NAME");
    }

    // A snapshot of the names, read in parts of `part` records.
    void takeSnapshot(rt::FieldSnapshot& snapshot, long part = 1000,
                      const std::function<void()>& betweenParts = {}) {
        while (!snapshot.complete()) {
            snapshot.readOn(part);
            if (betweenParts && !snapshot.complete()) betweenParts();
        }
    }

    Met read() {
        return {clipped(people.buf().text(name)), clipped(people.buf().text("PEO:CITY")) != ""};
    }

    std::vector<Met> walk(rt::View& view, rt::FieldSnapshot& snapshot, int most = 100) {
        std::vector<Met> met;
        while (static_cast<int>(met.size()) < most && view.nextListed(snapshot) == 0)
            met.push_back(read());
        return met;
    }

    // Another station renames a record: a thread of its own, with its own connection.
    void renameElsewhere(const char* from, const char* to) {
        std::thread other([&] {
            ASSERT_EQ(people.open(), 0);
            ASSERT_EQ(people.getPointer(ids.at(from)), 0);
            people.buf().setText("PEO:NAME", to);
            EXPECT_EQ(people.put(), 0);
            people.close();
        });
        other.join();
    }

    // The id the file hands out next, set as another program could set it.
    void setNextId(std::int64_t next) {
        people.close();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open("PEOPLE.KVF", &db), SQLITE_OK);
        const std::string sql =
            "UPDATE sqlite_sequence SET seq = " + std::to_string(next - 1) + " WHERE name = 'rec'";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        ASSERT_EQ(people.open(), 0);
    }

    testsupport::TempDir dir{true};
    rt::RecordFile people{datatest::peopleDecl()};
    std::map<std::string, std::int64_t> ids;
    int byName = 0, name = 0;
};

// Unchanged, the walk takes each record's pointer and name from the key and the snapshot: the
// other fields blank, and the record not written back until it is read whole.
TEST_F(FieldSnapshotTest, AnUnchangedFileIsWalkedFromTheKeyAndTheSnapshot) {
    for (bool quickScan : {false, true}) {
        SCOPED_TRACE(quickScan ? "quick scan" : "a read per record");
        people.send(quickScan ? "QUICKSCAN=on" : "QUICKSCAN=off");
        rt::FieldSnapshot snapshot(people, name);
        takeSnapshot(snapshot, 4);
        ASSERT_TRUE(snapshot.usable());
        people.set(byName);
        rt::View view(people);
        ASSERT_EQ(view.open(), 0);
        std::vector<std::int64_t> pointers;
        std::vector<Met> met;
        while (view.nextListed(snapshot) == 0) {
            met.push_back(read());
            pointers.push_back(people.pointer());
        }
        EXPECT_EQ(rt::errorCode(), RecordNotAvailable);
        EXPECT_EQ(met, (std::vector<Met>{{"Ann"}, {"Bob"}, {"Cid"}, {"Dan"}, {"Eve"}, {"Fay"}}));
        EXPECT_EQ(pointers, (std::vector<std::int64_t>{ids["Ann"], ids["Bob"], ids["Cid"],
                                                       ids["Dan"], ids["Eve"], ids["Fay"]}));
        EXPECT_TRUE(snapshot.usable());
        EXPECT_EQ(view.recordsPassed(), 6);
        ASSERT_EQ(people.getPointer(ids["Fay"]), 0);
        view.close();
        // Read again from its key, the last record is refused to PUT until it is read whole.
        people.set(byName);
        ASSERT_EQ(view.open(), 0);
        ASSERT_EQ(view.nextListed(snapshot), 0);
        people.buf().setText("PEO:CITY", "Rome");
        EXPECT_EQ(people.put(), RecordNotAvailable);
        ASSERT_EQ(people.getPointer(ids["Ann"]), 0);
        EXPECT_EQ(clipped(people.buf().text("PEO:CITY")), "Paris");
    }
    people.send("QUICKSCAN=off");
}

// Any write to the file once the snapshot began, by another station or by this thread, before
// the walk or during it, gives the snapshot up: from there every record is read whole, so no
// name the snapshot holds from before the write is taken.
TEST_F(FieldSnapshotTest, AWriteSinceTheSnapshotMakesTheWalkReadRecordsWhole) {
    struct Case {
        const char* what;
        std::function<void(FieldSnapshotTest&)> beforeWalk, afterTwo;
        std::vector<Met> expected;
    };
    auto renameHere = [](const char* from, const char* to) {
        return [from, to](FieldSnapshotTest& t) {
            ASSERT_EQ(t.people.getPointer(t.ids.at(from)), 0);
            t.people.buf().setText("PEO:NAME", to);
            ASSERT_EQ(t.people.put(), 0);
        };
    };
    auto renameThere = [](const char* from, const char* to) {
        return [from, to](FieldSnapshotTest& t) { t.renameElsewhere(from, to); };
    };
    const std::vector<Met> renamedCid = {{"Ann"},       {"Bob"},       {"Cyd", true},
                                         {"Dan", true}, {"Eve", true}, {"Fay", true}};
    const Case cases[] = {
        {"another station, before the walk",
         renameThere("Cid", "Cyd"),
         {},
         {{"Ann", true},
          {"Bob", true},
          {"Cyd", true},
          {"Dan", true},
          {"Eve", true},
          {"Fay", true}}},
        {"another station, during the walk", {}, renameThere("Cid", "Cyd"), renamedCid},
        {"this thread, during the walk", {}, renameHere("Cid", "Cyd"), renamedCid},
        {"another station deletes ahead",
         {},
         [](FieldSnapshotTest& t) {
             std::thread other([&] {
                 ASSERT_EQ(t.people.open(), 0);
                 ASSERT_EQ(t.people.getPointer(t.ids.at("Dan")), 0);
                 EXPECT_EQ(t.people.deleteRecord(), 0);
                 t.people.close();
             });
             other.join();
         },
         {{"Ann"}, {"Bob"}, {"Cid", true}, {"Eve", true}, {"Fay", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != &cases[0]) SetUp();  // each case on a file of its own
        rt::FieldSnapshot snapshot(people, name);
        takeSnapshot(snapshot);
        if (c.beforeWalk) c.beforeWalk(*this);
        people.set(byName);
        rt::View view(people);
        ASSERT_EQ(view.open(), 0);
        std::vector<Met> met = walk(view, snapshot, 2);
        if (c.afterTwo) c.afterTwo(*this);
        for (const Met& m : walk(view, snapshot))
            met.push_back(m);
        EXPECT_EQ(met, c.expected);
        EXPECT_FALSE(snapshot.usable());
        view.close();
        people.close();
        people.remove();
    }
}

// A write between two parts of the snapshot gives it up as well: the part read before it may
// hold a name the file no longer has.
TEST_F(FieldSnapshotTest, AWriteBetweenTwoPartsGivesTheSnapshotUp) {
    rt::FieldSnapshot snapshot(people, name);
    bool renamed = false;
    takeSnapshot(snapshot, 2, [&] {
        if (renamed) return;
        renamed = true;
        renameElsewhere("Ann", "Abe");
    });
    EXPECT_TRUE(snapshot.complete());
    EXPECT_FALSE(snapshot.usable());
    people.set(byName);
    rt::View view(people);
    ASSERT_EQ(view.open(), 0);
    ASSERT_EQ(view.nextListed(snapshot), 0);
    EXPECT_EQ(read(), (Met{"Abe", true}));
}

// A record that does not read as a record is left out of the snapshot: the walk reads it
// where it stands and answers its damage there, as a walk reading whole records does.
TEST_F(FieldSnapshotTest, ADamagedRecordIsMetWhereItStands) {
    people.close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("PEOPLE.KVF", &db), SQLITE_OK);
    const std::string damage =
        "UPDATE rec SET image = substr(image, 1, 5) WHERE id = " + std::to_string(ids["Dan"]);
    EXPECT_EQ(sqlite3_exec(db, damage.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_EQ(people.open(), 0);
    rt::FieldSnapshot snapshot(people, name);
    takeSnapshot(snapshot);
    ASSERT_TRUE(snapshot.usable());
    people.set(byName);
    rt::View view(people);
    ASSERT_EQ(view.open(), 0);
    EXPECT_EQ(walk(view, snapshot), (std::vector<Met>{{"Ann"}, {"Bob"}, {"Cid"}}));
    EXPECT_EQ(rt::errorCode(), 90);
    EXPECT_NE(rt::fileErrorText().find("damaged"), std::string::npos) << rt::fileErrorText();
}

// However the file's ids lie (gaps where records were deleted, or ids far beyond their number,
// as a file another program wrote may hold), the walk takes each record's own name and version
// from the snapshot, for the name as for the pointers alone.
TEST_F(FieldSnapshotTest, EachRecordGetsItsOwnEntryHoweverItsIdsLie) {
    auto deleteRecords = [](FieldSnapshotTest& t) {
        for (const char* gone : {"Bob", "Eve"}) {
            ASSERT_EQ(t.people.getPointer(t.ids.at(gone)), 0);
            ASSERT_EQ(t.people.deleteRecord(), 0);
            t.ids.erase(gone);
        }
    };
    auto addFarAbove = [](FieldSnapshotTest& t) {
        t.people.close();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open("PEOPLE.KVF", &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "UPDATE sqlite_sequence SET seq = 100000 WHERE name = 'rec'",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        ASSERT_EQ(t.people.open(), 0);
        for (const char* added : {"Abe", "Gus"}) {
            t.people.clear();
            t.people.buf().setText("PEO:NAME", added);
            t.people.buf().setInteger("PEO:NUMBER", static_cast<long long>(t.ids.size()));
            ASSERT_EQ(t.people.add(), 0);
            t.ids[added] = t.people.pointer();
        }
        ASSERT_GT(t.ids.at("Gus"), 100000);
        // A version the file has moved on, to be met as it stands.
        ASSERT_EQ(t.people.getPointer(t.ids.at("Abe")), 0);
        ASSERT_EQ(t.people.put(), 0);
    };
    const struct {
        const char* what;
        std::function<void(FieldSnapshotTest&)> shape;
        std::vector<std::string> names;
    } cases[] = {
        {"gaps", deleteRecords, {"Ann", "Cid", "Dan", "Fay"}},
        {"ids far apart", addFarAbove, {"Abe", "Ann", "Bob", "Cid", "Dan", "Eve", "Fay", "Gus"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != &cases[0]) SetUp();  // each case on a file of its own
        c.shape(*this);
        std::map<std::int64_t, std::int64_t> versions;  // by pointer, as a whole read finds them
        for (const auto& [person, id] : ids) {
            ASSERT_EQ(people.getPointer(id), 0);
            versions[id] = people.version();
        }
        for (const int field : {name, -1}) {
            SCOPED_TRACE(field < 0 ? "pointers alone" : "the name");
            rt::FieldSnapshot snapshot(people, field);
            takeSnapshot(snapshot, 3);
            ASSERT_TRUE(snapshot.usable());
            people.set(byName);
            rt::View view(people);
            ASSERT_EQ(view.open(), 0);
            std::vector<std::string> names;
            while (view.nextListed(snapshot) == 0) {
                const std::int64_t pointer = people.pointer();
                const Met met = read();
                EXPECT_FALSE(met.whole);
                EXPECT_EQ(people.version(), versions[pointer]) << met.name;
                if (field < 0) {
                    EXPECT_EQ(met.name, "");
                    const auto named = std::find_if(
                        ids.begin(), ids.end(), [&](const auto& i) { return i.second == pointer; });
                    names.push_back(named == ids.end() ? "?" : named->first);
                } else {
                    EXPECT_EQ(pointer, ids.at(met.name));
                    names.push_back(met.name);
                }
            }
            EXPECT_EQ(rt::errorCode(), RecordNotAvailable);
            EXPECT_EQ(names, c.names);
            EXPECT_TRUE(snapshot.usable());
        }
        people.close();
        people.remove();
    }
}

// A view with a filter judges whole records: it reads them as nextFields() does.
TEST_F(FieldSnapshotTest, AFilteredViewReadsRecordsWhole) {
    rt::bindFields(people);
    rt::FieldSnapshot snapshot(people, name);
    takeSnapshot(snapshot);
    people.set(byName);
    rt::View view(people);
    view.setFilter("PEO:NAME >= 'E'");
    ASSERT_EQ(view.open(), 0);
    EXPECT_EQ(walk(view, snapshot), (std::vector<Met>{{"Eve", true}, {"Fay", true}}));
}

}  // namespace

// Random files: records added, deleted and added again far above the last id, the snapshot
// read in parts of random sizes. The walk by name must meet exactly the records the file
// holds, each with the name it was given, in name order, none read whole. The expected list
// comes from what the test itself added and deleted, not from the snapshot's code. Each seed
// is a test of its own, on a file no earlier round has numbered; TOVIK_SNAPSHOT_SEED=n
// replays seed n in place of the test's own.
class RandomFieldSnapshot : public FieldSnapshotTest, public testing::WithParamInterface<int> {};

TEST_P(RandomFieldSnapshot, TheFileIsWalkedAsItWasWritten) {
    const char* replay = std::getenv("TOVIK_SNAPSHOT_SEED");
    const unsigned seed =
        replay ? static_cast<unsigned>(std::atoi(replay)) : static_cast<unsigned>(GetParam());
    SCOPED_TRACE("TOVIK_SNAPSHOT_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::map<std::int64_t, std::string> held;  // by pointer
    for (const auto& [person, id] : ids)
        held[id] = person;
    int named = 0;
    auto addSome = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const std::string person =
                std::to_string(1000 + below(9000)) + "-" + std::to_string(named++);
            people.clear();
            people.buf().setText("PEO:NAME", person);
            people.buf().setText("PEO:CITY", "Lyon");             // shows a record read whole
            people.buf().setInteger("PEO:NUMBER", 1000 + named);  // its key is unique
            ASSERT_EQ(people.add(), 0);
            held[people.pointer()] = person;
        }
    };
    addSome(1 + below(300));
    for (int gone = below(static_cast<int>(held.size())); gone > 0; --gone) {
        auto at = std::next(held.begin(), below(static_cast<int>(held.size())));
        ASSERT_EQ(people.getPointer(at->first), 0);
        ASSERT_EQ(people.deleteRecord(), 0);
        held.erase(at);
    }
    if (below(3) == 0)  // the next ids far above: the snapshot cannot place them by id
        setNextId(held.rbegin()->first + 1000 + below(100000));
    addSome(below(50));
    std::vector<std::pair<std::string, std::int64_t>> expected;
    for (const auto& [pointer, person] : held)
        expected.emplace_back(person, pointer);
    std::sort(expected.begin(), expected.end());

    std::vector<std::pair<std::string, std::int64_t>> met;
    bool anyWhole = false;
    rt::FieldSnapshot snapshot(people, name);
    takeSnapshot(snapshot, 1 + below(120));
    ASSERT_TRUE(snapshot.usable());
    people.set(byName);
    rt::View view(people);
    ASSERT_EQ(view.open(), 0);
    while (view.nextListed(snapshot) == 0) {
        const Met m = read();
        anyWhole = anyWhole || m.whole;
        met.emplace_back(m.name, people.pointer());
    }
    EXPECT_EQ(met, expected);
    EXPECT_FALSE(anyWhole);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomFieldSnapshot, testing::Range(1, 25));
