#pragma once
// A walk through one order of a file (a key, or record order), used by the file's own
// sequence and by views. The walk remembers where it stands as the stored key of the last
// record it passed, so its SQLite statement can be closed at any moment and the walk goes on
// by seeking that key again.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "runtime/data/sqlite_statement.h"

namespace rt::detail {

class FileInstance;

// A set of record ids: one bit each for the ids a file hands out (from 1 upwards), a hash
// set for any far beyond them. Clearing costs the part of the bits that was used.
class MetRecords {
  public:
    void add(std::int64_t id) {
        if (id < 0 || id >= kBitLimit) {
            far_.insert(id);
            return;
        }
        const std::size_t word = static_cast<std::size_t>(id >> 6);
        if (word >= words_.size()) words_.resize(std::max(word + 1, 2 * words_.size()));
        words_[word] |= std::uint64_t{1} << (id & 63);
        if (word < lowWord_) lowWord_ = word;
        if (word >= highWord_) highWord_ = word + 1;
    }
    bool contains(std::int64_t id) const {
        if (id < 0 || id >= kBitLimit) return far_.count(id) != 0;
        const std::size_t word = static_cast<std::size_t>(id >> 6);
        return word < words_.size() && (words_[word] >> (id & 63) & 1) != 0;
    }
    void clear() {
        for (std::size_t w = lowWord_; w < highWord_; ++w)
            words_[w] = 0;
        lowWord_ = SIZE_MAX;
        highWord_ = 0;
        far_.clear();
    }

  private:
    static constexpr std::int64_t kBitLimit = std::int64_t{1} << 26;  // 8 MB of bits at most
    std::vector<std::uint64_t> words_;
    std::size_t lowWord_ = SIZE_MAX, highWord_ = 0;  // the words that may hold a bit
    std::unordered_set<std::int64_t> far_;
};

class Cursor {
  public:
    explicit Cursor(FileInstance& file);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // -1 for record order.
    int order() const { return order_; }

    void setStart(int order);  // NEXT from the first record, PREVIOUS from the last
    // Both directions start at the given stored key: with `inclusive` a record with exactly
    // that key is read first.
    void setAt(int order, const std::string& forwardKey, const std::string& backwardKey,
               bool inclusive);
    void copyFrom(const Cursor& other);

    // Reads the next record in the direction. With `load` the record goes into the buffer
    // and becomes the current record; `accept` (if given) judges each record after loading.
    // With `fieldsOnly` the memos and BLOBs are not read: they come back empty.
    // 0, 33 at the end, or another error code.
    int read(bool forward, bool load, const std::function<bool()>& accept = {},
             bool fieldsOnly = false);
    // A fields-only read forward that first offers each row's stored image to `mayPass`: rows
    // it turns down are passed over without being loaded and counted in `passedOver`, up to
    // `most` of them (at least one). 0 with the next row it takes loaded, or 0 with no current
    // record (the buffer's bytes as they were) once `most` rows were passed over, or after any
    // one where the statement may not stay open between reads. Files stored in another code
    // page and rows of another size are loaded as by read().
    int readFieldsIf(const std::function<bool(std::string_view image)>& mayPass, long most,
                     long& passedOver);

    // Reads the next record forward from the order's key alone: its id and key, no row of
    // the record (lastId() names it). The statement stays open until endRead(), so that the
    // caller can read more in the same read transaction. 0, 33 at the end, or another error.
    int readKey();
    // After readKey(): the statement closes unless it may stay open between reads.
    void endRead();

    // The stored key and id of the last record this cursor read.
    const std::string& lastKey() const { return lastKey_; }
    std::int64_t lastId() const { return lastId_; }

    // Closes the open statement; the walk goes on by seeking its key again.
    void suspend();
    // Forgets the prepared statements (the file is closing or its columns changed).
    void dropStatements();
    // Hands the prepared statements back to the file for the next walk that needs them.
    void releaseStatements();
    // True once the walk has a place other than an end of its order.
    bool started() const { return forwardKey_.has_value() || backwardKey_.has_value(); }

    // This thread rewrote a record from oldKey to newKey in the walk's order. A record the
    // walk has met that moves from behind it to ahead of it is passed over once, so that a
    // walk that rewrites keys meets each record once; a record it has not met is met.
    void recordMoved(std::int64_t id, const std::string& oldKey, const std::string& newKey);

  private:
    enum class Anchor { None, Exclusive, Inclusive };
    // What a statement's rows hold besides the id (and the order's key, last).
    enum class Columns { Whole, Fields, KeyAlone };
    static Columns columnsFor(bool fieldsOnly) {
        return fieldsOnly ? Columns::Fields : Columns::Whole;
    }
    Statement& statementFor(bool forward, Anchor anchor, Columns columns);
    // Opens the statement of the direction unless it is live; 0 or the error's code.
    int goLive(bool forward, Columns columns);
    // The column of the order's key in the rows of the live statement.
    int keyColumnIndex(Columns columns) const;
    // The row with this id, the one the live statement stands on unless the walk is in
    // record order, becomes the walk's place in both directions.
    void placeAt(std::int64_t id, int keyColumn);
    // The live statement found no more rows (SQLITE_DONE) or failed: 33 or the error's code.
    int endOfRows(int rc, bool load);
    // The row just placed was read: it is the last record this cursor read.
    int tookRow(std::int64_t id);

    // The row with this id was stepped on (read, or passed over by a test or a SKIP).
    void stepped(std::int64_t id) {
        if (order_ >= 0) met_.add(id);
    }
    // Is the stored key ahead of the walk in the direction of its last read?
    bool ahead(const std::string& key) const;

    FileInstance& file_;
    int order_ = -1;
    std::optional<std::string> forwardKey_;
    std::optional<std::string> backwardKey_;
    bool inclusive_ = false;
    bool lastForward_ = true;  // the direction of the last read, found or not
    std::string lastKey_;
    std::int64_t lastId_ = 0;
    // The records this walk has stepped on since it was set, in a key order.
    MetRecords met_;
    // Records it met that this thread then rewrote from behind it to ahead of it: each is
    // passed over when the walk reaches it.
    std::unordered_set<std::int64_t> held_;
    struct Prepared {
        std::string sql;
        Statement statement;
    };
    std::map<int, Prepared> statements_;
    Statement* live_ = nullptr;
    bool liveForward_ = true;
    Columns liveColumns_ = Columns::Whole;
};

}  // namespace rt::detail
