// Rows of an open record file: reading and writing records, positions and transactions.

#include "runtime/data/file_instance.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "runtime/data/errors.h"
#include "runtime/data/file_placement.h"
#include "runtime/data/key_codec.h"
#include "runtime/data/regular_files_vfs.h"
#include "runtime/data/wait_seconds.h"
#include "runtime/text/codepage.h"

namespace rt::detail {
namespace {

bool unhex(std::string_view text, std::string& out) {
    if (text.size() % 2) return false;
    out.clear();
    auto value = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int hi = value(text[i]), lo = value(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// The highest record id this process handed out per file. A transaction that is rolled back
// takes its ids out of the file again, but the program may have passed them on (a tag holds
// a record pointer), so they are never handed out a second time. The file is named by the
// full path SQLite resolved when the connection opened it, looked up once per connection.
std::mutex highestIdsMutex;

std::int64_t* highestIdOf(sqlite3* db) {
    static std::map<std::string, std::int64_t, std::less<>> highest;
    const char* path = sqlite3_db_filename(db, "main");
    const std::string_view file = path ? path : "";
    std::lock_guard<std::mutex> lock(highestIdsMutex);
    auto entry = highest.find(file);
    if (entry == highest.end()) entry = highest.emplace(std::string(file), 0).first;
    return &entry->second;  // a map's entries stay where they are
}

// The id for a record added now, at least `next`: 0 when only the largest id is left, which
// the opening takes for a sequence the program never writes.
std::int64_t claimId(std::int64_t& highest, std::int64_t next) {
    std::lock_guard<std::mutex> lock(highestIdsMutex);
    const std::int64_t before = std::max(highest, next - 1);
    if (before >= std::numeric_limits<std::int64_t>::max() - 1) return 0;
    highest = before + 1;
    return highest;
}

}  // namespace

FileInstance::FileInstance(const FileDecl& d)
    : decl(d), buffer(d), name(d.diskName()), storedOem(d.oem()) {
    cursors.push_back(&sequence);
}

FileInstance::~FileInstance() {
    close();
}

int FileInstance::fail(int code) const {
    return setError(code, name);
}

int FileInstance::mapSqlite(int rc) const {
    switch (rc & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return FileError::FileLocked;
        case SQLITE_NOTADB:
            return FileError::InvalidDeclaration;
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return FileError::AccessDenied;
        case SQLITE_CANTOPEN:
            // A file that is missing never reaches SQLite (see checkName): one that cannot
            // be opened exists and must never be taken for missing.
            return FileError::FileSystemError;
        case SQLITE_CONSTRAINT:
            if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
                return FileError::DuplicateKey;
            return FileError::FileSystemError;
        case SQLITE_CORRUPT:
            if (rc == SQLITE_CORRUPT_INDEX) return FileError::KeysMustBeRebuilt;
            return FileError::FileSystemError;
        default:
            return FileError::FileSystemError;
    }
}

int FileInstance::failAccess(int systemError, std::string_view reason) const {
    const bool denied = systemError == EACCES || systemError == EPERM;
    return setError(denied ? FileError::AccessDenied : FileError::FileSystemError, name,
                    SQLITE_CANTOPEN, "unable to open database file: " + std::string(reason));
}

int FileInstance::failCreate(int systemError) const {
    if (systemError != EACCES && systemError != EPERM && systemError != EROFS)
        return failAccess(systemError, std::strerror(systemError));
    std::error_code ignored;
    const std::string folder =
        std::filesystem::absolute(std::filesystem::path(name), ignored).parent_path().string();
    const std::string why = systemError == EROFS
                                ? "The folder " + folder + " is read-only"
                                : "Permission to write the folder " + folder + " is denied";
    return setErrorSaying(
        FileError::AccessDenied, why, name, SQLITE_CANTOPEN,
        "unable to create database file: " + std::string(std::strerror(systemError)));
}

int FileInstance::failSqlite(int rc) const {
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    std::string text = message ? message : "";
    int code = mapSqlite(rc);
    if (db && sqlite3_extended_errcode(db) == SQLITE_CANTOPEN_SYMLINK)
        return failAccess(ELOOP, "a symbolic link on its path, which is not followed");
    if ((rc & 0xFF) == SQLITE_CANTOPEN) {
        // Name the system's reason: too many open files, access denied, an I/O error.
        const int systemError = db ? sqlite3_system_errno(db) : 0;
        const std::string journal = name + "-journal";
        if (checkName(journal).kind == NameKind::Unusable)
            return failAccess(systemError, journal + " is not a regular file");
        if (std::string why = refusalBeside(name); !why.empty()) return failAccess(0, why);
        if (systemError != 0) return failAccess(systemError, std::strerror(systemError));
    }
    if ((rc & 0xFF) == SQLITE_NOTADB) return failForeign(rc, text);
    // Damage that leaves every record readable lies in the keys: BUILD mends it.
    if ((rc & 0xFF) == SQLITE_CORRUPT && db && recordsIntact()) code = FileError::KeysMustBeRebuilt;
    return setError(code, name, rc, text);
}

int FileInstance::lookUpRecord(std::int64_t id) {
    byId.bind(1, id);
    const int rc = byId.step();
    byId.reset();
    return rc;
}

bool FileInstance::recordsIntact() const {
    Statement all(db, "SELECT " + selectColumns + " FROM rec NOT INDEXED");
    if (!all) return false;
    int rc;
    while ((rc = all.step()) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE;
}

std::string FileInstance::diskImage() const {
    std::string image(buffer.image().data(), buffer.image().size());
    if (storedOem) {
        for (const FieldDecl& f : decl.fields()) {
            if (f.type != FieldType::String) continue;
            std::string converted = cp1252ToOem(std::string_view(image).substr(f.offset, f.size));
            image.replace(static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.size),
                          converted);
        }
    }
    return image;
}

int FileInstance::failDamagedRecord(std::int64_t id, std::string_view damage) const {
    return setError(FileError::FileSystemError, name, SQLITE_CORRUPT,
                    "record " + std::to_string(id) + " is damaged: " + std::string(damage));
}

int FileInstance::failVersionAtEnd() const {
    return failDamagedRecord(currentId, "its version cannot be raised");
}

int FileInstance::loadRow(const Statement& row, std::int64_t id, bool withMemos) {
    // The columns are taken as values: each sqlite3_column_* call costs more than the
    // reading of a small value, and a walk loads a row per record.
    sqlite3_value* const version = row.value(1);
    const std::string_view image = Statement::blobOf(row.value(2));
    std::span<char> target = buffer.image();
    // Every write stores the whole image and raises the version by one: anything else was
    // not written by a record file, and taking it would show or store a record it never was.
    std::string damage;
    if (id < 1)
        damage = "its id is not one the program writes";
    else if (image.size() != target.size())
        damage = "its image holds " + std::to_string(image.size()) + " bytes where " +
                 std::to_string(target.size()) + " belong";
    else if (sqlite3_value_type(version) != SQLITE_INTEGER ||
             sqlite3_value_int64(version) == std::numeric_limits<std::int64_t>::max())
        damage = "its version cannot be raised";
    if (!damage.empty()) {
        forgetCurrent();
        return failDamagedRecord(id, damage);
    }
    currentId = id;
    currentVersion = sqlite3_value_int64(version);
    memosLeftOut = !withMemos;
    if (!image.empty()) std::memcpy(target.data(), image.data(), image.size());
    if (storedOem) {
        for (const FieldDecl& f : decl.fields()) {
            if (f.type != FieldType::String) continue;
            std::string converted = oemToCp1252(std::string_view(target.data() + f.offset, f.size));
            std::memcpy(target.data() + f.offset, converted.data(),
                        std::min(converted.size(), static_cast<std::size_t>(f.size)));
        }
    }
    // Most memos and BLOBs of a walk's rows are empty: those cost no fetch.
    int column = 3;
    for (std::string& memo : buffer.memos()) {
        const std::string_view text =
            withMemos ? Statement::blobOf(row.value(column)) : std::string_view();
        if (text.empty())
            memo.clear();
        else if (storedOem)
            memo = oemToCp1252(text);
        else
            memo.assign(text);
        ++column;
    }
    for (std::string& blob : buffer.blobs()) {
        const std::string_view bytes =
            withMemos ? Statement::blobOf(row.value(column)) : std::string_view();
        if (bytes.empty())
            blob.clear();
        else
            blob.assign(bytes);
        ++column;
    }
    readSinceOpen = true;
    return 0;
}

void FileInstance::bindRecord(const Statement& s, int first) const {
    int param = first;
    // The image is bound where it lies (the statement steps before the buffer changes).
    if (storedOem) {
        boundImage_ = diskImage();
        s.bindBlobInPlace(param++, boundImage_);
    } else {
        // A record of no bytes is stored as an empty image, never as NULL.
        const std::span<const char> image = std::as_const(buffer).image();
        s.bindBlobInPlace(param++, image.empty() ? std::string_view("", 0)
                                                 : std::string_view(image.data(), image.size()));
    }
    for (const std::string& memo : buffer.memos())
        s.bindBlob(param++, storedOem ? cp1252ToOem(memo) : memo);
    for (const std::string& blob : buffer.blobs())
        s.bindBlob(param++, blob);
}

std::string FileInstance::keyOf(int key, std::int64_t id) const {
    return keycodec::encodeKey(decl.keys()[key], buffer, id);
}

std::string FileInstance::positionOf(int order, std::int64_t id, const std::string& key) const {
    if (order < 0) return "R:" + std::to_string(id);
    // Built in one buffer: a list takes a position for every row it reads.
    static const auto hexPairs = [] {
        std::array<char, 512> pairs{};
        for (int byte = 0; byte < 256; ++byte) {
            pairs[2 * byte] = "0123456789ABCDEF"[byte >> 4];
            pairs[2 * byte + 1] = "0123456789ABCDEF"[byte & 15];
        }
        return pairs;
    }();
    char orderText[16], idText[24];
    const std::size_t orderLength = static_cast<std::size_t>(
        std::to_chars(orderText, orderText + sizeof orderText, order).ptr - orderText);
    const std::size_t idLength =
        static_cast<std::size_t>(std::to_chars(idText, idText + sizeof idText, id).ptr - idText);
    std::string position(3 + orderLength + idLength + key.size() * 2, ':');
    char* out = position.data();
    *out++ = 'K';
    out = std::copy_n(orderText, orderLength, out) + 1;  // and the ':' already there
    out = std::copy_n(idText, idLength, out) + 1;
    for (unsigned char c : key)
        out = std::copy_n(&hexPairs[2 * c], 2, out);
    return position;
}

int FileInstance::parsePosition(std::string_view position, int& order, std::int64_t& id,
                                std::string& key) const {
    // Positions may come back blank padded from a STRING(512).
    while (!position.empty() && position.back() == ' ')
        position.remove_suffix(1);
    const auto number = parseDigits;
    if (position.starts_with("R:")) {
        order = -1;
        if (!number(position.substr(2), id)) return fail(FileError::EntryNotFound);
        key = keycodec::encodeId(id);
        return 0;
    }
    std::size_t first = position.find(':'), second = position.find(':', first + 1);
    std::int64_t orderNumber = 0;
    if (!position.starts_with("K") || second == std::string_view::npos ||
        !number(position.substr(1, first - 1), orderNumber) ||
        !number(position.substr(first + 1, second - first - 1), id) ||
        !unhex(position.substr(second + 1), key) ||
        orderNumber >= static_cast<std::int64_t>(decl.keys().size()))
        return fail(FileError::EntryNotFound);
    order = static_cast<int>(orderNumber);
    return 0;
}

int FileInstance::readById(std::int64_t id) {
    forgetCurrent();
    if (!isOpen()) return fail(FileError::FileNotOpen);
    if (id <= 0) return fail(FileError::EntryNotFound);
    byId.bind(1, id);
    int rc = byId.step();
    int code = 0;
    if (rc == SQLITE_ROW)
        code = loadRow(byId);
    else if (rc == SQLITE_DONE)
        code = fail(FileError::EntryNotFound);
    else
        code = failSqlite(rc);
    byId.reset();
    return code;
}

int FileInstance::journalFirstPage() {
    if (!userVersion_) userVersion_.prepare(db, "PRAGMA user_version");
    int rc = userVersion_ ? userVersion_.step() : sqlite3_errcode(db);
    const std::int64_t value = rc == SQLITE_ROW ? userVersion_.integer(0) : 0;
    if (userVersion_) userVersion_.reset();
    if (rc != SQLITE_ROW) return failSqlite(rc);
    // Writing the value back changes nothing but puts the page into the journal. A PRAGMA
    // takes no parameter: the statement is kept for the value the file holds.
    if (!sameUserVersion_ || sameUserVersionValue_ != value) {
        sameUserVersion_ = Statement();
        sameUserVersion_.prepare(db, "PRAGMA user_version = " + std::to_string(value));
        sameUserVersionValue_ = value;
    }
    if (!sameUserVersion_) return failSqlite(sqlite3_errcode(db));
    rc = sameUserVersion_.step();
    sameUserVersion_.reset();
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? 0 : failSqlite(rc);
}

int FileInstance::firstWriteInTx() {
    if (!txReasons || firstPageJournaled_) return 0;
    if (const int code = journalFirstPage()) return code;
    firstPageJournaled_ = true;
    return 0;
}

int FileInstance::withWriteTx(const std::function<int()>& work) {
    if (txReasons) {
        if (const int code = firstWriteInTx()) return code;
        return work();
    }
    endReadTx();
    int rc = execute(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return failSqlite(rc);
    if (const int code = journalFirstPage()) {
        execute(db, "ROLLBACK");
        return code;
    }
    int code = work();
    if (code) {
        execute(db, "ROLLBACK");
        return code;
    }
    rc = execute(db, "COMMIT");
    if (rc != SQLITE_OK) {
        code = failSqlite(rc);
        execute(db, "ROLLBACK");
    }
    return code;
}

int FileInstance::duplicateFailure() {
    for (int k = 0; k < static_cast<int>(decl.keys().size()); ++k) {
        if (decl.keys()[k].unique() && duplicates(k))
            return setError(FileError::DuplicateKey, name, 0, {}, decl.keys()[k].name);
    }
    return fail(FileError::DuplicateKey);
}

int FileInstance::addRecord() {
    if (!isOpen()) return fail(FileError::FileNotOpen);
    suspendCursors();
    std::int64_t id = 0;
    int code = withWriteTx([&] {
        // Inside a transaction that already added, the file's next id is known: no other
        // station can add while this one holds the write lock.
        std::int64_t next = addedInTx_ + 1;
        if (addedInTx_ == 0) {
            const int read = nextId.step();
            next = nextId.integer(0);
            nextId.reset();
            if (read != SQLITE_ROW) return failSqlite(read);
        }
        if (!highestId_) highestId_ = highestIdOf(db);
        id = claimId(*highestId_, next);
        if (id == 0)
            return setError(FileError::FileSystemError, name, SQLITE_FULL,
                            "no id is left for another record in the file");
        insert.bind(1, id);
        bindRecord(insert, 2);
        int param = 3 + static_cast<int>(decl.memos().size() + decl.blobs().size());
        boundKeys_.resize(decl.keys().size());
        for (int k = 0; k < static_cast<int>(decl.keys().size()); ++k) {
            keycodec::encodeKeyInto(boundKeys_[k], decl.keys()[k], buffer, id);
            insert.bindBlobInPlace(param++, boundKeys_[k]);
        }
        int rc = insert.step();
        insert.reset();
        if (rc == SQLITE_DONE) {
            if (txReasons) addedInTx_ = id;
            return 0;
        }
        if (mapSqlite(rc) == FileError::DuplicateKey) {
            std::int64_t keep = currentId;
            currentId = id;
            int duplicate = duplicateFailure();
            currentId = keep;
            return duplicate;
        }
        return failSqlite(rc);
    });
    if (code) {
        forgetCurrent();
        return code;
    }
    currentId = id;
    currentVersion = 1;
    memosLeftOut = false;
    return 0;
}

namespace {

std::string claimRow(std::string_view counter) {
    return "claimed " + std::string(counter);
}

}  // namespace

bool FileInstance::lastClaimed(const std::string& row, std::int64_t& last) {
    last = 0;
    Statement read(db, "SELECT value FROM meta WHERE name = ?1");
    if (!read) return false;
    read.bindText(1, row);
    const int rc = read.step();
    if (rc == SQLITE_ROW) {
        const std::string_view value = read.blob(0);
        std::from_chars(value.data(), value.data() + value.size(), last);
    }
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

bool FileInstance::roomForCounter(const std::string& row) {
    Statement count(db, "SELECT count(*) FROM meta WHERE name LIKE 'claimed %' AND name <> ?1");
    if (!count) return false;
    count.bindText(1, row);
    return count.step() == SQLITE_ROW && count.integer(0) < kMostNumberCounters;
}

int FileInstance::storeClaimed(const std::string& row, std::int64_t last) {
    Statement write(db, "INSERT OR REPLACE INTO meta(name, value) VALUES (?1, ?2)");
    if (!write) return failSqlite(sqlite3_errcode(db));
    write.bindText(1, row);
    write.bindText(2, std::to_string(last));
    const int rc = write.step();
    return rc == SQLITE_DONE ? 0 : failSqlite(rc);
}

int FileInstance::claimNumber(std::string_view counter, std::int64_t atLeast,
                              std::int64_t& claimed) {
    claimed = 0;
    if (!isOpen()) return fail(FileError::FileNotOpen);
    suspendCursors();
    const std::string row = claimRow(counter);
    std::int64_t number = 0;
    const int code = withWriteTx([&] {
        std::int64_t last = 0;
        if (!lastClaimed(row, last)) return failSqlite(sqlite3_errcode(db));
        if (last == 0 && !roomForCounter(row))
            return setError(FileError::FileSystemError, name, SQLITE_FULL,
                            "no room for another number counter in the file");
        if (last == std::numeric_limits<std::int64_t>::max())
            return setError(
                FileError::FileSystemError, name, SQLITE_CORRUPT,
                "the number counted under " + std::string(counter) + " cannot be raised");
        number = std::max(atLeast, last + 1);
        return storeClaimed(row, number);
    });
    if (code == 0) claimed = number;
    return code;
}

int FileInstance::releaseNumber(std::string_view counter, std::int64_t claimed) {
    if (!isOpen()) return fail(FileError::FileNotOpen);
    suspendCursors();
    const std::string row = claimRow(counter);
    return withWriteTx([&] {
        std::int64_t last = 0;
        if (!lastClaimed(row, last)) return failSqlite(sqlite3_errcode(db));
        return last == claimed ? storeClaimed(row, claimed - 1) : 0;
    });
}

std::vector<std::string> FileInstance::storedKeys(std::int64_t id) {
    std::vector<std::string> keys(decl.keys().size());
    if (keys.empty()) return keys;
    if (!storedKeys_) {
        std::string sql = "SELECT ";
        for (std::size_t k = 0; k < keys.size(); ++k)
            sql += (k ? ", " : "") + keyColumn(static_cast<int>(k));
        storedKeys_.prepare(db, sql + " FROM rec WHERE id = ?1");
    }
    storedKeys_.bind(1, id);
    if (storedKeys_.step() == SQLITE_ROW) {
        for (std::size_t k = 0; k < keys.size(); ++k)
            keys[k] = storedKeys_.blob(static_cast<int>(k));
    }
    storedKeys_.reset();
    return keys;
}

int FileInstance::putRecord() {
    if (!isOpen()) return fail(FileError::FileNotOpen);
    if (currentId == 0) return fail(FileError::RecordNotAvailable);
    // A record read for its fields alone is read whole before it is written back.
    if (memosLeftOut) return fail(FileError::RecordNotAvailable);
    if (currentVersion == std::numeric_limits<std::int64_t>::max()) return failVersionAtEnd();
    endReadTx();  // the write commits by itself, not with a batch of reads
    suspendCursors();
    // Only the keys whose values change are written: an unchanged key costs no index work.
    // Keys read from another station's newer version fail the version check below anyway.
    const std::vector<std::string> before = storedKeys(currentId);
    std::vector<std::string> after;
    std::string changed;
    for (int k = 0; k < static_cast<int>(decl.keys().size()); ++k) {
        after.push_back(keyOf(k, currentId));
        changed += before[k] != after[k] ? '1' : '0';
    }
    if (const int code = firstWriteInTx()) return code;
    Statement& update = updateFor(changed);
    if (!update) return failSqlite(sqlite3_errcode(db));
    bindRecord(update, 1);
    int param = 2 + static_cast<int>(decl.memos().size() + decl.blobs().size());
    for (std::size_t k = 0; k < after.size(); ++k) {
        if (changed[k] == '1') update.bindBlob(param++, after[k]);
    }
    update.bind(param++, currentId);
    update.bind(param, currentVersion);
    int rc = update.step();
    update.reset();
    if (rc != SQLITE_DONE) {
        if (mapSqlite(rc) == FileError::DuplicateKey) return duplicateFailure();
        return failSqlite(rc);
    }
    if (sqlite3_changes(db) == 0) {
        // Another station wrote the record since it was read, or deleted it; a look-up
        // that failed tells neither and is reported as the failure it is.
        const int found = lookUpRecord(currentId);
        if (found == SQLITE_DONE)
            return setErrorSaying(FileError::RecordNotAvailable, kDeletedElsewhere, name);
        if (found != SQLITE_ROW) return failSqlite(found);
        return fail(FileError::RecordChanged);
    }
    if (txReasons) versionsBeforeTx.emplace(currentId, currentVersion);
    ++currentVersion;
    for (Cursor* c : cursors) {
        int order = c->order();
        if (order >= 0 && c->started() && changed[order] == '1')
            c->recordMoved(currentId, before[order], after[order]);
    }
    return 0;
}

int FileInstance::deleteRecord() {
    if (!isOpen()) return fail(FileError::FileNotOpen);
    if (currentId == 0) return fail(FileError::RecordNotAvailable);
    endReadTx();  // the write commits by itself, not with a batch of reads
    suspendCursors();
    if (const int code = firstWriteInTx()) return code;
    remove.bind(1, currentId);
    remove.bind(2, currentVersion);
    int rc = remove.step();
    remove.reset();
    if (rc != SQLITE_DONE) return failSqlite(rc);
    if (sqlite3_changes(db) == 0) {
        // As for PUT: a record another station wrote since it was read is theirs to keep.
        const int found = lookUpRecord(currentId);
        if (found == SQLITE_DONE)
            return setErrorSaying(FileError::RecordNotAvailable, kDeletedElsewhere, name);
        if (found != SQLITE_ROW) return failSqlite(found);
        return fail(FileError::RecordChanged);
    }
    forgetCurrent();
    return 0;
}

Statement& FileInstance::keyLookup(int key) {
    Statement& s = getByKey_[key];
    if (!s) {
        std::string column = keyColumn(key);
        // A unique key's stored value is its components alone: one equality finds it.
        if (decl.keys()[key].unique())
            s.prepare(db, "SELECT " + selectColumns + " FROM rec WHERE " + column + " = ?1");
        else
            s.prepare(db, "SELECT " + selectColumns + " FROM rec WHERE " + column + " >= ?1 AND " +
                              column + " <= ?2 ORDER BY " + column + " LIMIT 1");
    }
    return s;
}

int FileInstance::getByKey(int key) {
    if (!isOpen()) {
        forgetCurrent();
        return fail(FileError::FileNotOpen);
    }
    const KeyDecl& k = decl.keys()[key];
    keycodec::encodeComponentsInto(lookupKey_, k, buffer);
    forgetCurrent();
    Statement& s = keyLookup(key);
    if (!s) return failSqlite(sqlite3_errcode(db));
    // Both values outlive the step, and every lookup binds them anew.
    s.bindBlobInPlace(1, lookupKey_);
    if (!k.unique()) {
        keycodec::upperBoundInto(lookupUpper_, k, lookupKey_);
        s.bindBlobInPlace(2, lookupUpper_);
    }
    int rc = s.step();
    int code = 0;
    if (rc == SQLITE_ROW)
        code = loadRow(s);
    else if (rc == SQLITE_DONE)
        code = fail(FileError::EntryNotFound);
    else
        code = failSqlite(rc);
    s.reset();
    return code;
}

bool FileInstance::duplicates(int key) {
    if (!isOpen() || !decl.keys()[key].unique()) return false;
    Statement& s = duplicateLookup_[key];
    if (!s) {
        std::string column = keyColumn(key);
        s.prepare(db, "SELECT id FROM rec WHERE " + column + " = ?1 AND id <> ?2 LIMIT 1");
    }
    s.bindBlob(1, keycodec::encodeComponents(decl.keys()[key], buffer));
    s.bind(2, currentId);
    bool found = s.step() == SQLITE_ROW;
    s.reset();
    return found;
}

int FileInstance::beginTx(unsigned reason, int waitMs) {
    if (!isOpen()) return fail(FileError::FileNotOpen);
    if (txReasons & reason) return reason == kTxLogout ? fail(FileError::LogoutActive) : 0;
    if (txReasons == 0) {
        endReadTx();
        // A walk of this connection still holding its read would make SQLite refuse the
        // write lock at once whenever another station is writing, instead of waiting for it:
        // the walks let go here and go on later from their key.
        suspendCursors();
        setBusyWait(waitMs);
        int rc = execute(db, "BEGIN IMMEDIATE");
        setBusyWait(defaultWaitMs());
        if (rc != SQLITE_OK) return failSqlite(rc);
        firstPageJournaled_ = false;  // by the transaction's first write
        addedInTx_ = 0;
    }
    txReasons |= reason;
    return 0;
}

int FileInstance::endTx(unsigned reason) {
    if (!(txReasons & reason)) return 0;
    txReasons &= ~reason;
    if (txReasons) return 0;
    addedInTx_ = 0;
    suspendCursors();
    versionsBeforeTx.clear();
    int rc = execute(db, "COMMIT");
    if (rc == SQLITE_OK) return 0;
    int code = failSqlite(rc);
    execute(db, "ROLLBACK");
    return code;
}

int FileInstance::rollbackTx() {
    if (!txReasons) return 0;
    txReasons = 0;
    addedInTx_ = 0;
    suspendCursors();
    auto before = versionsBeforeTx.find(currentId);
    if (before != versionsBeforeTx.end()) currentVersion = before->second;
    versionsBeforeTx.clear();
    int rc = execute(db, "ROLLBACK");
    return rc == SQLITE_OK ? 0 : failSqlite(rc);
}

void FileInstance::suspendCursors() {
    for (Cursor* c : cursors)
        c->suspend();
}

namespace {

// Pages a batch of held writes may change beyond those SQLite's cache holds anyway: tens of
// thousands of writes in random order of one key change about every page of that key in a
// file of a million records (some 7,000 for the tag file's pointer key), and the rest in
// order a page per few dozen writes; a second of an import's adds into a million contacts
// changes some 20,000 pages of their keys. Once held pages outgrow the room, every page read
// is let go at once and each write reads its keys' upper pages anew.
constexpr std::int64_t kHeldPagesRoom = 24576;

// The number a PRAGMA answers, or nothing when it answers none.
std::optional<std::int64_t> pragmaValue(sqlite3* db, const char* pragma) {
    Statement s(db, std::string("PRAGMA ") + pragma);
    if (s.step() != SQLITE_ROW) return std::nullopt;
    return s.integer(0);
}

}  // namespace

void FileInstance::holdWrites(bool on) {
    if (!db || on == writesHeld_) return;
    writesHeld_ = on;
    if (!on) {
        execute(db, "PRAGMA cache_spill = ON");
        if (cacheSizeBeforeHold_)
            execute(db, "PRAGMA cache_size = " + std::to_string(*cacheSizeBeforeHold_));
        cacheSizeBeforeHold_.reset();
        return;
    }
    execute(db, "PRAGMA cache_spill = OFF");
    // Held pages count against the cache's size but cannot leave it before the commit. Once
    // they fill it, every page read is let go as soon as it has been used, and each write
    // reads the keys' upper pages anew. So the cache grows by room for the held pages while
    // writes are held, and the pages read stay in it as many as before.
    const std::optional<std::int64_t> size = pragmaValue(db, "cache_size");
    const std::optional<std::int64_t> pageSize = pragmaValue(db, "page_size");
    if (!size || !pageSize || *pageSize <= 0) return;
    // A negative size is in KiB, a positive one in pages.
    const std::int64_t pages = *size >= 0 ? *size : -*size * 1024 / *pageSize;
    if (execute(db, "PRAGMA cache_size = " + std::to_string(pages + kHeldPagesRoom)) == SQLITE_OK)
        cacheSizeBeforeHold_ = size;
}

void FileInstance::setBusyWait(int milliseconds) {
    busyWaitMs_ = milliseconds;
    if (db) sqlite3_busy_handler(db, milliseconds > 0 ? &FileInstance::busyRetry : nullptr, this);
}

int defaultWaitMs() {
    return waitMilliseconds(5);
}

int FileInstance::busyRetry(void* self, int tries) {
    auto& f = *static_cast<FileInstance*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (tries == 0) f.busySince_ = now;
    const auto waited = now - f.busySince_;
    if (waited >= std::chrono::milliseconds(f.busyWaitMs_)) return 0;
    // Short steps first (a writer's commit), longer ones once the wait goes on.
    std::this_thread::sleep_for(waited < std::chrono::milliseconds(100)
                                    ? std::chrono::microseconds(500)
                                    : std::chrono::milliseconds(2));
    return 1;
}

Statement FileInstance::takeStatement(const std::string& sql) {
    auto kept = idleStatements_.find(sql);
    if (kept == idleStatements_.end()) return Statement();
    Statement s = std::move(kept->second);
    idleStatements_.erase(kept);
    return s;
}

void FileInstance::keepStatement(std::string sql, Statement statement) {
    if (!statement) return;
    // A few orders' worth is enough for lists that switch between their tabs.
    constexpr std::size_t kMostKept = 32;
    if (idleStatements_.size() >= kMostKept) idleStatements_.erase(idleStatements_.begin());
    idleStatements_.emplace(std::move(sql), std::move(statement));
}

}  // namespace rt::detail
