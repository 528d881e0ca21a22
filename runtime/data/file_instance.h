#pragma once
// One thread's instance of a record file: its SQLite connection, buffer, current record,
// sequence and transaction state. Internal to the record-file layer.

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/data/cursor.h"
#include "runtime/data/declaration.h"
#include "runtime/data/record_buffer.h"
#include "runtime/data/sqlite_statement.h"
#include "runtime/data/write_note.h"

namespace rt::detail {

// Why this instance holds an SQLite transaction open.
inline constexpr unsigned kTxLogout = 1;
inline constexpr unsigned kTxLock = 2;
inline constexpr unsigned kTxStream = 4;

class FileInstance {
  public:
    explicit FileInstance(const FileDecl& decl);
    ~FileInstance();

    const FileDecl& decl;
    RecordBuffer buffer;
    std::string name;
    sqlite3* db = nullptr;
    int access = 0;
    bool quickScan = false;
    // Text kept on disk in code page 437: the declaration's choice, or that of a file made
    // while its declaration still asked for it (such a file keeps its code page).
    bool storedOem = false;
    int openWaitSeconds = 1;  // how long OPEN waits for another station's lock

    std::int64_t currentId = 0;
    std::int64_t currentVersion = 0;
    // The current record was read without its memos and BLOBs: writing the buffer back
    // would store them empty.
    bool memosLeftOut = false;
    bool readSinceOpen = false;
    Cursor sequence{*this};
    std::vector<Cursor*> cursors;  // the sequence and the open views

    unsigned txReasons = 0;
    // Versions of the records rewritten in the open transaction, as they were before it:
    // a ROLLBACK gives the records back their old versions.
    std::map<std::int64_t, std::int64_t> versionsBeforeTx;

    // Read batches (read_batch.h): how many are live, and whether their deferred read
    // transaction is open.
    int readBatches = 0;
    bool readTxOpen = false;
    Statement beginRead, commitRead;  // the batch's BEGIN and COMMIT, prepared once

    // SQL pieces and statements, ready while the file is open.
    std::string selectColumns;  // id, version, image, memos, BLOBs
    Statement byId;
    Statement insert;
    Statement remove;
    Statement nextId;

    bool isOpen() const { return db != nullptr; }
    int fail(int code) const;              // sets the last error with this file's name
    int failSqlite(int sqliteCode) const;  // maps SQLite's code, keeps its text
    // An existing file that cannot be opened: 5 when the system denies access, else 90,
    // with the reason in the engine's text.
    int failAccess(int systemError, std::string_view reason) const;
    // A file that could not be created in its folder: a folder the user may not write is
    // said as such (error 5), any other reason as failAccess says it.
    int failCreate(int systemError) const;
    int mapSqlite(int sqliteCode) const;  // the error code for an SQLite result
    // 47 for a file that is no record file of this program at all (empty, garbage, another
    // program's database), saying so.
    int failForeign(int sqliteCode, std::string_view reason) const;

    int open(int accessMode);
    int create();
    void close();
    int build();

    // Loads the row (columns as in selectColumns) into the buffer as the current record.
    // A row whose image is not a whole record or whose version cannot be raised is damage:
    // 90 naming the file, the buffer left as it was and no current record.
    // Without `withMemos` the row holds no memos and BLOBs: the buffer's are emptied.
    int loadRow(const Statement& row, bool withMemos = true) {
        return loadRow(row, row.integer(0), withMemos);
    }
    // The same for a row whose id (its first column) was read already.
    int loadRow(const Statement& row, std::int64_t id, bool withMemos);
    int failDamagedRecord(std::int64_t id, std::string_view damage) const;  // 90
    int failVersionAtEnd() const;  // 90: the current record's version is at its largest
    void forgetCurrent() {
        currentId = currentVersion = 0;
        memosLeftOut = false;
    }
    int readById(std::int64_t id);
    // Whether the record is in the file: SQLITE_ROW when it is, SQLITE_DONE when it is not,
    // or the code of the failed look-up (another station's lock held too long, a read error).
    int lookUpRecord(std::int64_t id);

    std::string keyOf(int key, std::int64_t id) const;  // stored key from the buffer
    std::string positionOf(int order, std::int64_t id, const std::string& key) const;
    int parsePosition(std::string_view position, int& order, std::int64_t& id,
                      std::string& key) const;

    int addRecord();
    int putRecord();
    int deleteRecord();
    int getByKey(int key);
    int claimNumber(std::string_view counter, std::int64_t atLeast, std::int64_t& claimed);
    int releaseNumber(std::string_view counter, std::int64_t claimed);
    // Noted writes (record_file.h), in write_notes.cpp.
    int putNoted(std::string_view tag, std::string_view text);
    int putDroppingNote(std::string_view tag);
    int dropNote(std::string_view tag, std::int64_t pointer);
    int readWriteNotes(std::vector<WriteNote>& notes);
    bool duplicates(int key);

    int beginTx(unsigned reason, int waitMs);
    int endTx(unsigned reason);  // commits when no reason is left
    int rollbackTx();            // rolls back, whatever the reasons
    void suspendCursors();

    void beginReadTx();   // a batch starts: BEGIN when it is the first and nothing else holds one
    void endReadBatch();  // a batch ends: the transaction with the last one
    void endReadTx();     // ends the batch transaction now (a write or a wait comes)

    // Read statements that no walk holds at the moment, by their SQL: a view opened again
    // takes them back instead of preparing them anew. takeStatement answers an empty
    // statement when none is kept.
    Statement takeStatement(const std::string& sql);
    void keepStatement(std::string sql, Statement statement);

    // HOLDWRITES: a write transaction begun from now on keeps its changed pages in memory
    // until its commit (on), or writes them out once the cache is full, as SQLite does (off).
    void holdWrites(bool on);

    // How long a statement waits for another station's lock. The lock is tried again every
    // millisecond or two, not in SQLite's own steps that grow to a tenth of a second: a
    // lock let go is taken at once, even while its holder takes it back often.
    void setBusyWait(int milliseconds);

  private:
    static int busyRetry(void* self, int tries);
    int openConnection(int flags, int waitMs);
    int buildNewFile(const std::string& temporary);  // schema and meta rows, one commit
    bool recordsIntact() const;                      // every record reads whole, without the keys
    int forgetDamagedKeys();
    int checkMetaTable();
    int failMetaRead(int sqliteCode) const;
    int checkSchema();
    // Everything in the file's schema is what CREATE, BUILD or the notes make; its ids are
    // ones the program hands out (stored_schema.cpp).
    int checkStoredObjects();
    int checkStoredIds();
    int failStoredSchema(const std::string& what) const;  // 90
    // A file switched to a write-ahead log is set back to a rollback journal before SQLite
    // reads it (journal_mode.cpp), or refused saying why.
    int keepRollbackJournal(int waitMs);
    // A few records looked up through each key and a few entries of each key looked up
    // among the records: keys whose pages belong to another key answer 46 (key_probes.cpp).
    int probeKeys();
    void buildSelectColumns();
    int prepareStatements();
    void bindRecord(const Statement& s, int first) const;
    std::string diskImage() const;
    int withWriteTx(const std::function<int()>& work);
    // Puts the file's first page into the journal of the write transaction just begun, before
    // any other: a journal a station killed in it leaves then tells which state of the file it
    // was written against (journal_match.h). 0 or the error's code.
    int journalFirstPage();
    // journalFirstPage at the first write of a transaction begun by beginTx, so that a write
    // that cannot be journalled fails as itself. 0 or the error's code.
    int firstWriteInTx();
    int duplicateFailure();
    Statement& keyLookup(int key);
    // The UPDATE that writes the record and the keys marked '1' in `changedKeys`.
    Statement& updateFor(const std::string& changedKeys);
    std::vector<std::string> storedKeys(std::int64_t id);
    // The last number claimed under `counter` (0 when none); false on an engine error.
    bool lastClaimed(const std::string& row, std::int64_t& last);
    // Whether another counter may be added to the file; false on an engine error too.
    bool roomForCounter(const std::string& row);
    int storeClaimed(const std::string& row, std::int64_t last);
    // A write and the work on the notes' table beside it, in one transaction.
    int withNotes(const std::function<int()>& work);

    std::map<int, Statement> getByKey_;
    // The values a GET by key binds in place, in room kept from look-up to look-up.
    std::string lookupKey_, lookupUpper_;
    // The id of the last record added in the open write transaction (0: none yet).
    std::int64_t addedInTx_ = 0;
    // This process's highest id handed out in the file: found at the first add of each
    // connection (a connection opened anew may be another file's).
    std::int64_t* highestId_ = nullptr;
    // The image and keys an add or a put binds in place, kept until its step has run.
    mutable std::string boundImage_;
    std::vector<std::string> boundKeys_;
    std::map<std::string, Statement> updates_;
    std::map<int, Statement> duplicateLookup_;
    Statement storedKeys_;
    // PRAGMA user_version read, and written back as it was (journalFirstPage).
    Statement userVersion_, sameUserVersion_;
    std::int64_t sameUserVersionValue_ = 0;
    bool firstPageJournaled_ = false;  // in the transaction beginTx began
    std::unordered_multimap<std::string, Statement> idleStatements_;
    bool writesHeld_ = false;
    // The cache's size before writes were held, as PRAGMA cache_size answered it.
    std::optional<std::int64_t> cacheSizeBeforeHold_;
    int busyWaitMs_ = 0;
    std::chrono::steady_clock::time_point busySince_;  // the first try of the current wait
};

// The notes' table (write_notes.cpp) as it is made, without CREATE TABLE.
inline constexpr const char* kNotesTable =
    "write_notes(tag TEXT NOT NULL, id INTEGER NOT NULL, version INTEGER NOT NULL, note BLOB NOT "
    "NULL, PRIMARY KEY(tag, id))";

// The meta table as CREATE makes it, in the words SQLite keeps of it.
inline constexpr const char* kMetaTable =
    "CREATE TABLE meta(name TEXT PRIMARY KEY, value TEXT NOT NULL)";

// Sets SQLite's defensive settings on a record file's connection.
void guardConnection(sqlite3* db);

inline constexpr const char* kNotARecordFile = "not a record file of this program";
// The number counters a file keeps (claimNumber): a file holding more is none of ours.
inline constexpr int kMostNumberCounters = 64;
inline constexpr const char* kDeletedElsewhere = "Record Deleted By Another Station";

// The connection's busy wait while a statement runs: five of the record files' wait seconds
// (wait_seconds.h), so that a test that shortens them shortens this wait too.
int defaultWaitMs();

std::string keyColumn(int key);
std::string indexSql(const FileDecl& decl, int key);

}  // namespace rt::detail
