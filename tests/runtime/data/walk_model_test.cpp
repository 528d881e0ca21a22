// A walk through a key order, checked step by step against a plain ordered model, over random
// sequences of SET, NEXT, PREVIOUS, SKIP, GET, ADD, PUT and DELETE on keys with duplicates, a
// case-insensitive part and a descending part.
//
// The model: the walk stands at a place in the order (an end after SET, a key value after
// SET from the buffer, a record once it has stepped on one, found or passed over). NEXT
// answers the first record after its place, PREVIOUS the first before it, and SKIP steps as
// they do without reading; the place moves to each record stepped on. A record this walk has
// stepped on since its SET that this station's PUT moves from behind the walk's place to
// ahead of it (in the direction of the walk's last step, found or not) is passed over once
// when the walk reaches it; every other record is met where it stands. So a walk meets every
// record it has not met, however it turns, and a record it met is not met again because a
// write moved it.
//
// TOVIK_WALK_SEEDS=n runs n random sequences instead of the usual number.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "runtime/data/record_file.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kNameWidth = 3;

rt::FileDecl walkDecl() {
    return rt::FileDecl("WALKS", "WLK:")
        .attributes(rt::CREATE | rt::THREAD)
        .STRING("WLK:NAME", kNameWidth)
        .SHORT("WLK:RANK")
        .KEY("WLK:KEYNAME", rt::DUP | rt::NOCASE, {"WLK:NAME", "-WLK:RANK"})
        .KEY("WLK:KEYRANK", rt::DUP, {"-WLK:RANK", "WLK:NAME"});
}

struct Record {
    std::string name;  // blank padded
    int rank = 0;
};

std::string padded(std::string text) {
    text.resize(kNameWidth, ' ');
    return text;
}

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Where a record stands in an order: its key's parts, then its id among duplicates.
using Parts = std::tuple<int, std::string, int>;
struct Entry {
    Parts parts;
    std::int64_t id;
    auto operator<=>(const Entry&) const = default;
};

Parts partsOf(int order, const Record& r) {
    if (order == 0) return {0, upper(r.name), -r.rank};  // name ignoring case, rank descending
    return {-r.rank, r.name, 0};                         // rank descending, name as written
}

class Model {
  public:
    std::map<std::int64_t, Record> records;
    int order = 0;

    Entry entryOf(std::int64_t id) const { return {partsOf(order, records.at(id)), id}; }

    void setStart(int o) {
        order = o;
        place_ = Place{};
        met_.clear();
        held_.clear();
        forward_ = true;
    }
    void setAt(int o, const Parts& value) {
        setStart(o);
        place_.kind = Place::Value;
        place_.value = value;
    }

    // NEXT or PREVIOUS (load) and each step of SKIP: the id stepped to, or nullopt (33).
    std::optional<std::int64_t> step(bool forward) {
        forward_ = forward;
        std::vector<Entry> order = sorted();
        if (!forward) std::reverse(order.begin(), order.end());
        for (const Entry& e : order) {
            if (!after(e, forward)) continue;
            place_.kind = Place::At;
            place_.at = e;
            met_.insert(e.id);
            if (held_.erase(e.id)) continue;
            return e.id;
        }
        return std::nullopt;
    }

    // This station rewrote the record: the walk's rule for records moved under it.
    void rewrite(std::int64_t id, const Record& now) {
        const Entry before = entryOf(id);
        records[id] = now;
        const Entry after = entryOf(id);
        if (before == after || !met_.count(id)) return;
        if (!ahead(after))
            held_.erase(id);
        else if (!ahead(before))
            held_.insert(id);
    }

    std::vector<Entry> sorted() const {
        std::vector<Entry> all;
        for (const auto& [id, r] : records)
            all.push_back({partsOf(order, r), id});
        std::sort(all.begin(), all.end());
        return all;
    }

  private:
    struct Place {
        enum Kind { End, Value, At } kind = End;
        Parts value;
        Entry at;
    };

    // Is the entry beyond the place in the direction?
    bool after(const Entry& e, bool forward) const {
        switch (place_.kind) {
            case Place::End:
                return true;
            case Place::Value:
                return forward ? e.parts >= place_.value : e.parts <= place_.value;
            case Place::At:
                return forward ? e > place_.at : e < place_.at;
        }
        return false;
    }
    bool ahead(const Entry& e) const { return after(e, forward_); }

    Place place_;
    std::set<std::int64_t> met_;
    std::set<std::int64_t> held_;
    bool forward_ = true;
};

const char* const kNames[] = {"a", "A", "ab", "AB", "Ab", "b", "B", "ba", "", "c"};

class WalkModelTest : public testing::Test {
  protected:
    testsupport::TempDir dir{/*enter=*/true};
    rt::RecordFile file{walkDecl()};
    void SetUp() override {
        ASSERT_EQ(file.create(), 0);
        ASSERT_EQ(file.open(), 0);
    }

    Record buffered() {
        return {std::string(file.buf().text("WLK:NAME")),
                static_cast<int>(file.buf().integer("WLK:RANK"))};
    }
    void fill(const Record& r) {
        file.buf().setText("WLK:NAME", r.name);
        file.buf().setInteger("WLK:RANK", r.rank);
    }

    // One random sequence; answers the first difference from the model, empty when none.
    std::string runSequence(unsigned seed, int steps) {
        std::mt19937 random(seed);
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        auto randomRecord = [&] { return Record{padded(kNames[pick(10)]), pick(5) - 2}; };
        if (file.empty() != 0) return "EMPTY failed";
        Model model;
        std::vector<std::int64_t> gone;
        const int records = 3 + pick(6);
        for (int i = 0; i < records; ++i) {
            const Record r = randomRecord();
            file.clear();
            fill(r);
            if (file.add() != 0) return "ADD failed";
            model.records[file.pointer()] = r;
        }
        const int order = pick(2);
        file.set(order);
        model.setStart(order);
        std::optional<std::int64_t> current;  // the record PUT and DELETE write
        std::string trace;
        auto fail = [&](const std::string& what) {
            return "seed " + std::to_string(seed) + ": " + what + "\n  after:" + trace;
        };
        // A record read: the id and fields the model expects, or 33 where it expects none.
        auto compareRead = [&](int code, std::optional<std::int64_t> expected) -> std::string {
            if (!expected) return code == 33 ? "" : "answered " + std::to_string(code) + ", not 33";
            if (code != 0)
                return "answered " + std::to_string(code) + ", expected record " +
                       std::to_string(*expected);
            if (file.pointer() != *expected)
                return "read record " + std::to_string(file.pointer()) + ", expected " +
                       std::to_string(*expected);
            const Record got = buffered(), want = model.records.at(*expected);
            if (got.name != want.name || got.rank != want.rank) return "read other fields";
            return "";
        };
        for (int s = 0; s < steps; ++s) {
            const int action = pick(100);
            std::string problem;
            if (action < 4) {
                trace += " SET";
                file.set(model.order);
                model.setStart(model.order);
            } else if (action < 9) {
                const Record value = randomRecord();
                trace += " SET('" + value.name + "'," + std::to_string(value.rank) + ")";
                fill(value);
                file.setFromBuffer(model.order);
                model.setAt(model.order, partsOf(model.order, value));
            } else if (action < 45) {
                const bool forward = action < 27;
                trace += forward ? " NEXT" : " PREVIOUS";
                const int code = forward ? file.next() : file.previous();
                const std::optional<std::int64_t> expected = model.step(forward);
                problem = compareRead(code, expected);
                current = expected;
            } else if (action < 53) {
                const int count = (pick(2) ? 1 : -1) * (1 + pick(3));
                trace += " SKIP(" + std::to_string(count) + ")";
                const int code = file.skip(count);
                bool ended = false;
                for (int i = 0; i < std::abs(count) && !ended; ++i)
                    ended = !model.step(count > 0);
                if (code != (ended ? 33 : 0)) problem = "answered " + std::to_string(code);
            } else if (action < 63) {
                // GET by pointer, now and then of a record deleted.
                const bool ofGone = !gone.empty() && pick(5) == 0;
                if (!ofGone && model.records.empty()) continue;
                std::int64_t id = 0;
                if (ofGone) {
                    id = gone[static_cast<std::size_t>(pick(static_cast<int>(gone.size())))];
                } else {
                    auto it = model.records.begin();
                    std::advance(it, pick(static_cast<int>(model.records.size())));
                    id = it->first;
                }
                trace += " GET(" + std::to_string(id) + ")";
                const int code = file.getPointer(id);
                if (ofGone) {
                    if (code != 30)
                        problem = "GET of a deleted record answered " + std::to_string(code);
                    current.reset();
                } else {
                    problem = compareRead(code, id);
                    current = id;
                }
            } else if (action < 67) {
                // GET by the key's value: the first record with it in the order.
                const Record value = randomRecord();
                trace += " GETKEY('" + value.name + "'," + std::to_string(value.rank) + ")";
                fill(value);
                const int code = file.get(model.order);
                std::optional<std::int64_t> expected;
                for (const Entry& e : model.sorted())
                    if (e.parts == partsOf(model.order, value)) {
                        expected = e.id;
                        break;
                    }
                if (expected) {
                    problem = compareRead(code, expected);
                } else if (code != 30) {
                    problem = "GET by key answered " + std::to_string(code) + ", not 30";
                }
                current = expected;
            } else if (action < 74) {
                const Record r = randomRecord();
                file.clear();
                fill(r);
                const int code = file.add();
                trace += " ADD('" + r.name + "'," + std::to_string(r.rank) +
                         ")=" + std::to_string(file.pointer());
                if (code != 0) {
                    problem = "ADD answered " + std::to_string(code);
                } else if (!model.records.empty() &&
                           file.pointer() <= model.records.rbegin()->first) {
                    problem = "ADD gave an id already given";
                } else {
                    model.records[file.pointer()] = r;
                    current = file.pointer();
                }
            } else if (action < 94) {
                const Record r = randomRecord();
                trace += " PUT('" + r.name + "'," + std::to_string(r.rank) + ")";
                if (!current) continue;  // nothing to write: the last read found nothing
                fill(r);
                const int code = file.put();
                if (code != 0) {
                    problem = "PUT answered " + std::to_string(code);
                } else {
                    model.rewrite(*current, r);
                }
            } else {
                trace += " DELETE";
                if (!current) continue;
                const int code = file.deleteRecord();
                if (code != 0) {
                    problem = "DELETE answered " + std::to_string(code);
                } else {
                    model.records.erase(*current);
                    gone.push_back(*current);
                    current.reset();
                }
            }
            if (!problem.empty()) return fail(problem);
        }
        // The file itself holds what the model holds, in both orders.
        for (int o : {0, 1}) {
            file.set(o);
            model.order = o;
            for (const Entry& e : model.sorted())
                if (file.next() != 0 || file.pointer() != e.id)
                    return fail("the file's order " + std::to_string(o) + " differs at the end");
            if (file.next() != 33) return fail("the file holds more than the model");
        }
        return "";
    }
};

TEST_F(WalkModelTest, AWalkThatTurnsMeetsTheRecordItNeverReadWhenAWriteMovesItAhead) {
    // "a".."d": SET, PREVIOUS, PREVIOUS, NEXT (d, c, d); "a" rewritten as "e" is met next.
    for (const char* name : {"a", "b", "c", "d"}) {
        file.clear();
        fill({padded(name), 0});
        ASSERT_EQ(file.add(), 0);
    }
    const std::int64_t a = 1;
    ASSERT_EQ(file.set(0), 0);
    ASSERT_EQ(file.previous(), 0);
    ASSERT_EQ(file.previous(), 0);
    ASSERT_EQ(file.next(), 0);
    EXPECT_EQ(file.buf().text("WLK:NAME"), padded("d"));
    ASSERT_EQ(file.getPointer(a), 0);
    fill({padded("e"), 0});
    ASSERT_EQ(file.put(), 0);
    ASSERT_EQ(file.next(), 0);
    EXPECT_EQ(file.pointer(), a);
    EXPECT_EQ(file.next(), 33);
}

TEST_F(WalkModelTest, RandomWalksMeetTheRecordsTheModelMeets) {
    // Seeds that once found a difference (a walk that took records before its place for
    // met), then the random ones.
    std::vector<unsigned> seeds = {5, 13, 14, 15, 23};
    int count = 60;
    if (const char* more = std::getenv("TOVIK_WALK_SEEDS")) count = std::atoi(more);
    for (int s = 0; s < count; ++s)
        seeds.push_back(static_cast<unsigned>(1000 + s));
    int failures = 0;
    for (unsigned seed : seeds) {
        const std::string difference = runSequence(seed, 60);
        if (difference.empty()) continue;
        ADD_FAILURE() << difference;
        if (++failures == 5) break;
    }
}

// What a pass through a key order meets while records are written between its reads, judged
// by what the pass answered alone: the test keeps the records and what the pass met, never the
// walk's own bookkeeping.
//
// A pass reads from one end of an order to the other (NEXT, PREVIOUS, or the search's scan),
// and between its reads this station or another adds, rewrites (moving records ahead of the
// pass or behind it) and deletes records. Then:
//   - each record answered stands beyond the one answered before it, in the pass's direction;
//   - a record nobody rewrote or deleted is met exactly once;
//   - a record this station rewrote is met at most once: exactly once when it was met before
//     its last rewrite, or that rewrite put it ahead of the pass;
//   - a record added meanwhile is met at most once, a deleted one never after its deletion;
//   - a record another station moved is met at most once more than it was moved.
//
// Random passes from seeds drawn anew each run (printed when a pass fails, with the seeds that
// once failed kept below); TOVIK_WALK_PASS_SEED=n replays one, TOVIK_WALK_PASSES=n runs n.

enum class Read { Next, Previous, Scan };

// What became of a record during the pass.
struct Fate {
    int met = 0;
    bool atStart = false, deleted = false;
    bool movedHere = false;  // rewritten by this station
    bool metBeforeLastMove = false;
    bool lastMoveAhead = false;  // this station's last rewrite put it ahead of the pass
    int movedElsewhere = 0;      // rewrites by another station
};

class WalkPassTest : public WalkModelTest {
  protected:
    // Runs `write` as another station: this file on a thread (a connection) of its own.
    int asAnotherStation(const std::function<int()>& write) {
        int code = -1;
        std::thread([&] {
            if (file.open() != 0) return;
            code = write();
            file.close();
        }).join();
        return code;
    }

    // One pass; answers the first thing it did wrong, empty when nothing.
    std::string runPass(unsigned seed) {
        std::mt19937 random(seed);
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        auto randomRecord = [&] { return Record{padded(kNames[pick(10)]), pick(5) - 2}; };
        if (file.empty() != 0) return "EMPTY failed";
        std::map<std::int64_t, Record> records;
        std::map<std::int64_t, Fate> fates;
        for (int i = 3 + pick(10); i > 0; --i) {
            const Record r = randomRecord();
            file.clear();
            fill(r);
            if (file.add() != 0) return "ADD failed";
            records[file.pointer()] = r;
            fates[file.pointer()].atStart = true;
        }
        const int order = pick(2);
        const Read read = static_cast<Read>(pick(3));
        const bool forward = read != Read::Previous;
        auto place = [&](std::int64_t id) { return Entry{partsOf(order, records.at(id)), id}; };
        std::optional<Entry> at;  // the place of the last record met
        auto ahead = [&](const Entry& p) { return !at || (forward ? p > *at : p < *at); };
        std::string trace = "order " + std::to_string(order) +
                            (read == Read::Next       ? ", NEXT"
                             : read == Read::Previous ? ", PREVIOUS"
                                                      : ", scan");
        auto fail = [&](const std::string& what) {
            return "seed " + std::to_string(seed) + ": " + what + "\n  " + trace;
        };
        auto anyRecord = [&]() -> std::optional<std::int64_t> {
            if (records.empty()) return std::nullopt;
            auto it = records.begin();
            std::advance(it, pick(static_cast<int>(records.size())));
            return it->first;
        };
        // This station rewrites record `id` (now the current record) to `r`.
        auto rewriteHere = [&](std::int64_t id, const Record& r) -> std::string {
            fill(r);
            if (const int code = file.put()) return "PUT answered " + std::to_string(code);
            records[id] = r;
            Fate& f = fates[id];
            f.movedHere = true;
            f.metBeforeLastMove = f.met > 0;
            f.lastMoveAhead = ahead(place(id));
            return "";
        };
        file.set(order);
        for (int step = 0; step < 200; ++step) {
            int code = 0;
            if (read == Read::Scan) {
                long passedOver = 0;
                code = file.nextFieldsIf([](std::string_view) { return true; }, 1 + pick(3),
                                         passedOver);
            } else {
                code = forward ? file.next() : file.previous();
            }
            if (code == 33) break;
            if (code != 0) return fail("a read answered " + std::to_string(code));
            const std::int64_t id = file.pointer();
            trace += " read " + std::to_string(id);
            if (!records.count(id)) return fail("met record " + std::to_string(id) + ", deleted");
            const Record& r = records.at(id);
            if (file.buf().text("WLK:NAME") != r.name || file.buf().integer("WLK:RANK") != r.rank)
                return fail("record " + std::to_string(id) + " read with other fields");
            if (!ahead(place(id)))
                return fail("record " + std::to_string(id) + " met out of key order");
            at = place(id);
            ++fates[id].met;
            std::string problem;
            switch (pick(10)) {
                case 0:
                case 1:
                case 2: {  // this station rewrites the record just read
                    const Record now = randomRecord();
                    trace += " PUT(" + std::to_string(id) + ")";
                    // A record the scan read for its fields alone is read whole first.
                    if (read == Read::Scan && file.getPointer(id) != 0) return fail("GET failed");
                    problem = rewriteHere(id, now);
                    break;
                }
                case 3: {  // this station rewrites another record
                    const std::optional<std::int64_t> other = anyRecord();
                    if (!other) break;
                    trace += " GET+PUT(" + std::to_string(*other) + ")";
                    if (file.getPointer(*other) != 0) return fail("GET failed");
                    problem = rewriteHere(*other, randomRecord());
                    break;
                }
                case 4: {  // this station adds
                    const Record r2 = randomRecord();
                    file.clear();
                    fill(r2);
                    if (file.add() != 0) return fail("ADD failed");
                    records[file.pointer()] = r2;
                    trace += " ADD=" + std::to_string(file.pointer());
                    break;
                }
                case 5: {  // this station deletes
                    const std::optional<std::int64_t> gone = anyRecord();
                    if (!gone) break;
                    trace += " DELETE(" + std::to_string(*gone) + ")";
                    if (file.getPointer(*gone) != 0 || file.deleteRecord() != 0)
                        return fail("DELETE failed");
                    records.erase(*gone);
                    fates[*gone].deleted = true;
                    break;
                }
                case 6: {  // another station adds, rewrites or deletes
                    const int what = pick(3);
                    const std::optional<std::int64_t> target = anyRecord();
                    const Record r2 = randomRecord();
                    std::int64_t added = 0;
                    if (what > 0 && !target) break;
                    trace += what == 0   ? " other ADD"
                             : what == 1 ? " other PUT(" + std::to_string(*target) + ")"
                                         : " other DELETE(" + std::to_string(*target) + ")";
                    const int answered = asAnotherStation([&] {
                        if (what == 0) {
                            file.clear();
                            fill(r2);
                            const int c = file.add();
                            added = file.pointer();
                            return c;
                        }
                        if (const int c = file.getPointer(*target)) return c;
                        if (what == 2) return file.deleteRecord();
                        fill(r2);
                        return file.put();
                    });
                    if (answered != 0)
                        return fail("the other station answered " + std::to_string(answered));
                    if (what == 0) {
                        records[added] = r2;
                        trace += "=" + std::to_string(added);
                    } else if (what == 1) {
                        records[*target] = r2;
                        ++fates[*target].movedElsewhere;
                    } else {
                        records.erase(*target);
                        fates[*target].deleted = true;
                    }
                    break;
                }
                default:
                    break;
            }
            if (!problem.empty()) return fail(problem);
        }
        for (const auto& [id, f] : fates) {
            const std::string which = "record " + std::to_string(id);
            if (f.movedElsewhere > 0) {
                if (f.met > 1 + f.movedElsewhere)
                    return fail(which + " met " + std::to_string(f.met) + " times");
            } else if (f.movedHere) {
                const bool due = f.metBeforeLastMove || (!f.deleted && f.lastMoveAhead);
                if (f.met > 1 || (due && !f.deleted && f.met != 1))
                    return fail(which + ", rewritten here, met " + std::to_string(f.met) +
                                " times");
            } else if (f.atStart && !f.deleted) {
                if (f.met != 1) return fail(which + " met " + std::to_string(f.met) + " times");
            } else if (f.met > 1) {
                return fail(which + " met " + std::to_string(f.met) + " times");
            }
        }
        return "";
    }
};

// The search's scan: a record renamed ahead of it by this station is met once.
TEST_F(WalkPassTest, AScanMeetsARecordItRenamedAheadOnlyOnce) {
    for (const char* name : {"a", "b", "c", "d"}) {
        file.clear();
        fill({padded(name), 0});
        ASSERT_EQ(file.add(), 0);
    }
    ASSERT_EQ(file.set(0), 0);
    std::string met;
    long passedOver = 0;
    while (file.nextFieldsIf([](std::string_view) { return true; }, 1, passedOver) == 0) {
        met += file.buf().text("WLK:NAME").substr(0, 1);
        if (met == "a") {
            ASSERT_EQ(file.getPointer(file.pointer()), 0);
            fill({padded("e"), 0});
            ASSERT_EQ(file.put(), 0);
        }
    }
    EXPECT_EQ(met, "abcd");
}

TEST_F(WalkPassTest, EveryRecordIsMetOnceInKeyOrderWhateverIsWrittenBetweenReads) {
    // Seeds that once found a scan that met a record it renamed ahead of itself again.
    std::vector<unsigned> seeds = {2588960008u, 1557655431u};
    if (const char* one = std::getenv("TOVIK_WALK_PASS_SEED")) {
        seeds = {static_cast<unsigned>(std::strtoul(one, nullptr, 10))};
    } else {
        // Then random ones, new each run.
        int count = 60;
        if (const char* more = std::getenv("TOVIK_WALK_PASSES")) count = std::atoi(more);
        std::random_device device;
        for (int s = 0; s < count; ++s)
            seeds.push_back(device());
    }
    int failures = 0;
    for (unsigned seed : seeds) {
        const std::string wrong = runPass(seed);
        if (wrong.empty()) continue;
        ADD_FAILURE() << wrong << "\n  (TOVIK_WALK_PASS_SEED=" << seed << " replays it)";
        if (++failures == 5) break;
    }
}

}  // namespace
