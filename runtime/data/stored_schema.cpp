// What a record file may hold besides its rows: the tables and indexes that CREATE, BUILD and
// the write notes make, and ids the program hands out. The data folder is shared by every
// station, so a trigger, view or other object put into a file would otherwise run as the
// program, or a lying id mislead it; such a file is refused as damaged, naming it.

#include <sqlite3.h>

#include <limits>
#include <string>

#include "runtime/data/errors.h"
#include "runtime/data/file_instance.h"

namespace rt::detail {
namespace {

constexpr const char* kSequenceTable = "CREATE TABLE sqlite_sequence(name,seq)";

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The number after `prefix` in a name such as "k3"; -1 when the rest is no plain number.
int numberAfter(std::string_view name, std::string_view prefix) {
    if (!startsWith(name, prefix) || name.size() == prefix.size() ||
        name.size() > prefix.size() + 3)
        return -1;
    int n = 0;
    for (char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    if (name.size() > prefix.size() + 1 && name[prefix.size()] == '0') return -1;
    return n;
}

// The records' table is the one CREATE makes for the declaration, with any number of key
// columns (a file whose keys are to be rebuilt keeps its old ones) and NOT NULL where CREATE
// or BUILD leave it (a NULL that got in anyway is found as damage when its record is read).
// The columns are read from SQLite, the table's text is written anew from them and must be
// the stored text exactly: no constraint, default or generated column hides in it.
bool recordsTableAsMade(sqlite3* db, const FileDecl& decl, std::string_view storedSql) {
    Statement columns(db,
                      "SELECT name, type, \"notnull\", dflt_value IS NULL, pk, hidden FROM "
                      "pragma_table_xinfo('rec')");
    if (!columns) return false;
    const std::size_t memos = decl.memos().size(), blobs = decl.blobs().size();
    std::string sql = "CREATE TABLE rec(";
    std::size_t at = 0;
    int rc;
    while ((rc = columns.step()) == SQLITE_ROW) {
        const std::string name(columns.blob(0));
        const std::string_view type = columns.blob(1);
        const bool notNull = columns.integer(2) != 0;
        if (columns.integer(3) == 0 || columns.integer(5) != 0) return false;
        if (columns.integer(4) != (at == 0 ? 1 : 0)) return false;
        bool mayBeNotNull = true;
        std::string_view expectedType = "BLOB";
        if (at == 0) {
            if (name != "id" || type != "INTEGER" || notNull) return false;
            sql += "id INTEGER PRIMARY KEY AUTOINCREMENT";
            ++at;
            continue;
        }
        if (at == 1) {
            if (name != "version") return false;
            expectedType = "INTEGER";
        } else if (at == 2) {
            if (name != "image") return false;
        } else if (at < 3 + memos) {
            if (name != "m" + std::to_string(at - 3)) return false;
            mayBeNotNull = false;
        } else if (at < 3 + memos + blobs) {
            if (name != "b" + std::to_string(at - 3 - memos)) return false;
            mayBeNotNull = false;
        } else if (numberAfter(name, "k") != static_cast<int>(at - 3 - memos - blobs)) {
            return false;
        }
        if (type != expectedType || (notNull && !mayBeNotNull)) return false;
        sql += ", " + name + " " + std::string(type) + (notNull ? " NOT NULL" : "");
        ++at;
    }
    if (rc != SQLITE_DONE || at < 3 + memos + blobs) return false;
    sql += ")";
    return storedSql == sql;
}

// An index of the records' table as CREATE or BUILD make it for a key column the table has.
bool keyIndexAsMade(std::string_view name, std::string_view sql, int keyColumns) {
    const int k = numberAfter(name, "rec_k");
    if (k < 0 || k >= keyColumns) return false;
    const std::string body = "INDEX rec_" + keyColumn(k) + " ON rec(" + keyColumn(k) + ")";
    return sql == "CREATE " + body || sql == "CREATE UNIQUE " + body;
}

}  // namespace

int FileInstance::failStoredSchema(const std::string& what) const {
    return setError(FileError::FileSystemError, name, SQLITE_CORRUPT,
                    "the file is damaged: " + what);
}

// Reads the schema only: a read lock, never a write lock, so it runs beside other stations.
int FileInstance::checkStoredObjects() {
    Statement objects;
    int rc = objects.prepare(db, "SELECT type, name, tbl_name, sql FROM sqlite_master");
    if (rc != SQLITE_OK) return failSqlite(rc);
    const std::string notes = std::string("CREATE TABLE ") + kNotesTable;
    std::string recSql;
    bool recSeen = false;
    struct Index {
        std::string name, sql;
    };
    std::vector<Index> keyIndexes;
    while ((rc = objects.step()) == SQLITE_ROW) {
        const std::string type(objects.blob(0)), object(objects.blob(1));
        const std::string_view table = objects.blob(2), sql = objects.blob(3);
        const bool noSql = objects.type(3) == SQLITE_NULL;
        bool known = false;
        if (type == "table") {
            if (object == "rec") {
                recSeen = true;
                recSql = sql;
                known = true;
            } else {
                known = (object == "meta" && sql == kMetaTable) ||
                        (object == "sqlite_sequence" && sql == kSequenceTable) ||
                        (object == "write_notes" && sql == notes);
            }
        } else if (type == "index") {
            if (noSql) {
                // The primary keys' own indexes, made by SQLite.
                known = (object == "sqlite_autoindex_meta_1" && table == "meta") ||
                        (object == "sqlite_autoindex_write_notes_1" && table == "write_notes");
            } else if (table == "rec") {
                keyIndexes.push_back({object, std::string(sql)});
                known = true;
            }
        }
        if (!known)
            return failStoredSchema("it holds the " + type + " " + object +
                                    " that the program never makes");
    }
    if (rc != SQLITE_DONE) return failSqlite(rc);
    objects = Statement();
    if (!recSeen) return failForeign(0, "no records table in the file");
    if (!recordsTableAsMade(db, decl, recSql))
        return failStoredSchema("its records table is not the one the program makes");
    int keyColumns = 0;
    {
        Statement count(db, "SELECT count(*) FROM pragma_table_info('rec') WHERE name GLOB 'k*'");
        if (!count || count.step() != SQLITE_ROW) return failSqlite(sqlite3_errcode(db));
        keyColumns = static_cast<int>(count.integer(0));
    }
    for (const Index& index : keyIndexes) {
        if (!keyIndexAsMade(index.name, index.sql, keyColumns))
            return failStoredSchema("it holds the index " + index.name +
                                    " that the program never makes");
    }
    return 0;
}

// Ids are handed out from 1 upwards, each one more than the largest so far: a record with
// an id below 1, or a sequence that is not above every record or has no next id, was not
// written by the program. Each look is one step down a B-tree.
int FileInstance::checkStoredIds() {
    Statement ids(db,
                  "SELECT (SELECT min(id) FROM rec), (SELECT max(id) FROM rec), "
                  "(SELECT seq FROM sqlite_sequence WHERE name = 'rec')");
    if (!ids) return failSqlite(sqlite3_errcode(db));
    const int rc = ids.step();
    if (rc != SQLITE_ROW) return failSqlite(rc);
    if (ids.type(0) != SQLITE_NULL && ids.integer(0) < 1)
        return failDamagedRecord(ids.integer(0), "its id is not one the program writes");
    if (ids.type(2) == SQLITE_NULL) {
        if (ids.type(1) == SQLITE_NULL) return 0;
        return failStoredSchema("its records have no sequence of ids");
    }
    if (ids.type(2) != SQLITE_INTEGER || ids.integer(2) < ids.integer(1) ||
        ids.integer(2) == std::numeric_limits<std::int64_t>::max())
        return failStoredSchema("its sequence of ids is not one the program writes");
    return 0;
}

}  // namespace rt::detail
