// Keys whose pages hold another key's entries (the root pages of two indexes swapped in the
// schema, its text left exact) pass every look at the schema, and writes would go into the
// wrong trees. A few records are looked up through each key and the first and last entries
// of each key among the records, each one step down a B-tree, so the opening's cost does not
// grow with the file.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/data/errors.h"
#include "runtime/data/file_instance.h"

namespace rt::detail {
namespace {

// The ids of the first, a middle and the last record; none for an empty file.
std::vector<std::int64_t> sampleIds(sqlite3* db, int& rc) {
    std::vector<std::int64_t> ids;
    // Each its own look: min() and max() together in one query would read every row.
    Statement ends(db, "SELECT (SELECT min(id) FROM rec), (SELECT max(id) FROM rec)");
    if (!ends || (rc = ends.step()) != SQLITE_ROW) return ids;
    if (ends.type(0) == SQLITE_NULL) return ids;
    const std::int64_t first = ends.integer(0), last = ends.integer(1);
    ids = {first, last};
    Statement middle(db, "SELECT id FROM rec WHERE id >= ?1 ORDER BY id LIMIT 1");
    middle.bind(1, first + (last - first) / 2);
    if (middle && middle.step() == SQLITE_ROW) ids.push_back(middle.integer(0));
    return ids;
}

}  // namespace

int FileInstance::probeKeys() {
    buildSelectColumns();  // a key too damaged to read is told from damaged records by them
    if (int rc = execute(db, "BEGIN"); rc != SQLITE_OK) return failSqlite(rc);
    auto probe = [&]() -> int {
        int rc = SQLITE_ROW;
        const std::vector<std::int64_t> ids = sampleIds(db, rc);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failSqlite(rc);
        if (ids.empty()) return 0;
        for (int k = 0; k < static_cast<int>(decl.keys().size()); ++k) {
            const std::string column = keyColumn(k), index = "rec_" + column;
            Statement stored(db, "SELECT " + column + " FROM rec NOT INDEXED WHERE id = ?1");
            Statement listed(db, "SELECT 1 FROM rec INDEXED BY " + index + " WHERE " + column +
                                     " = ?1 AND id = ?2");
            Statement first(db, "SELECT " + column + ", id FROM rec INDEXED BY " + index +
                                    " ORDER BY " + column + " LIMIT 1");
            Statement last(db, "SELECT " + column + ", id FROM rec INDEXED BY " + index +
                                   " ORDER BY " + column + " DESC LIMIT 1");
            if (!stored || !listed || !first || !last) return failSqlite(sqlite3_errcode(db));
            // Each record sampled is found under its own key value.
            for (std::int64_t id : ids) {
                stored.bind(1, id);
                if ((rc = stored.step()) != SQLITE_ROW) return failSqlite(rc);
                listed.bindBlob(1, stored.blob(0));
                listed.bind(2, id);
                rc = listed.step();
                stored.reset();
                listed.reset();
                if (rc == SQLITE_DONE) return fail(FileError::KeysMustBeRebuilt);
                if (rc != SQLITE_ROW) return failSqlite(rc);
            }
            // The key's first and last entries are what their records hold.
            for (const Statement* end : {&first, &last}) {
                if ((rc = end->step()) != SQLITE_ROW) {
                    if (rc == SQLITE_DONE) return fail(FileError::KeysMustBeRebuilt);
                    return failSqlite(rc);
                }
                stored.bind(1, end->integer(1));
                rc = stored.step();
                const bool same = rc == SQLITE_ROW && stored.blob(0) == end->blob(0);
                stored.reset();
                end->reset();
                if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failSqlite(rc);
                if (!same) return fail(FileError::KeysMustBeRebuilt);
            }
        }
        return 0;
    };
    const int code = probe();
    execute(db, code ? "ROLLBACK" : "COMMIT");
    return code;
}

}  // namespace rt::detail
