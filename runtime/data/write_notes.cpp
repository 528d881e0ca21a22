// Noted writes: a PUT and a row in the file's notes table, committed together, so that a
// caller that must take its write back later (after its process was killed, say) finds
// exactly the writes it made and whether any other write came after them.

#include <sqlite3.h>

#include "runtime/data/errors.h"
#include "runtime/data/file_instance.h"

namespace rt::detail {
namespace {

// Made where missing, inside the writing transaction: a file made before notes existed opens
// as it always did.
const std::string kCreateNotes = std::string("CREATE TABLE IF NOT EXISTS ") + kNotesTable;

bool missingTable(sqlite3* db, int rc) {
    return (rc & 0xFF) == SQLITE_ERROR &&
           std::string_view(sqlite3_errmsg(db)).find("no such table") != std::string_view::npos;
}

}  // namespace

int FileInstance::withNotes(const std::function<int()>& work) {
    if (!isOpen()) return fail(FileError::FileNotOpen);
    suspendCursors();
    return withWriteTx([&] {
        const int rc = execute(db, kCreateNotes);
        if (rc != SQLITE_OK) return failSqlite(rc);
        return work();
    });
}

int FileInstance::putNoted(std::string_view tag, std::string_view text) {
    if (currentId == 0 && isOpen()) return fail(FileError::RecordNotAvailable);
    const std::int64_t versionRead = currentVersion;
    const int code = withNotes([&] {
        if (const int put = putRecord()) return put;
        Statement note(db,
                       "INSERT OR REPLACE INTO write_notes(tag, id, version, note) "
                       "VALUES(?1, ?2, ?3, ?4)");
        if (!note) return failSqlite(sqlite3_errcode(db));
        note.bindText(1, tag);
        note.bind(2, currentId);
        note.bind(3, currentVersion);
        note.bindBlob(4, text);
        const int rc = note.step();
        return rc == SQLITE_DONE ? 0 : failSqlite(rc);
    });
    // Rolled back: the record keeps the version it was read at.
    if (code != 0 && currentId != 0) currentVersion = versionRead;
    return code;
}

int FileInstance::putDroppingNote(std::string_view tag) {
    if (currentId == 0 && isOpen()) return fail(FileError::RecordNotAvailable);
    const std::int64_t versionRead = currentVersion;
    const int code = withNotes([&] {
        Statement drop(db, "DELETE FROM write_notes WHERE tag = ?1 AND id = ?2");
        if (!drop) return failSqlite(sqlite3_errcode(db));
        drop.bindText(1, tag);
        drop.bind(2, currentId);
        const int rc = drop.step();
        if (rc != SQLITE_DONE) return failSqlite(rc);
        // Taken meanwhile (another station put the record back): not this caller's any more.
        if (sqlite3_changes(db) == 0) return fail(FileError::RecordChanged);
        return putRecord();
    });
    if (code != 0 && currentId != 0) currentVersion = versionRead;
    return code;
}

int FileInstance::dropNote(std::string_view tag, std::int64_t pointer) {
    return withNotes([&] {
        Statement drop(db, "DELETE FROM write_notes WHERE tag = ?1 AND id = ?2");
        if (!drop) return failSqlite(sqlite3_errcode(db));
        drop.bindText(1, tag);
        drop.bind(2, pointer);
        const int rc = drop.step();
        return rc == SQLITE_DONE ? 0 : failSqlite(rc);
    });
}

int FileInstance::readWriteNotes(std::vector<WriteNote>& notes) {
    notes.clear();
    if (!isOpen()) return fail(FileError::FileNotOpen);
    Statement read;
    int rc = read.prepare(db, "SELECT tag, id, version, note FROM write_notes ORDER BY tag, id");
    if (rc != SQLITE_OK) return missingTable(db, rc) ? 0 : failSqlite(rc);
    while ((rc = read.step()) == SQLITE_ROW)
        notes.push_back({std::string(read.blob(0)), read.integer(1), read.integer(2),
                         std::string(read.blob(3))});
    return rc == SQLITE_DONE ? 0 : failSqlite(rc);
}

}  // namespace rt::detail
