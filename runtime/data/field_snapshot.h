#pragma once
// One field of every record of a file, read in record order, for a walk in a key's order that
// needs each record's pointer and that field alone (View::nextListed): the walk reads the key
// alone and takes the field from here. Record order reads the file's pages one after another;
// reading each record through a key reads a page of its own at random, which costs more per
// record the larger the file. The snapshot serves only as long as nothing was written to the
// file since its first part was read; after that the walk reads each record as before.

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/data/record_file.h"

namespace rt {

namespace detail {
class FileInstance;

// What a read of the file can have seen change: SQLite's data version (it moves with every
// commit to the file, another station's included) and the rows this connection changed.
// Meaningful while a read transaction of the file is open.
struct ChangeStamp {
    unsigned dataVersion = 0;
    std::int64_t ownChanges = 0;
    bool operator==(const ChangeStamp&) const = default;
};
ChangeStamp changeStampOf(sqlite3* db);
}  // namespace detail

class FieldSnapshot {
  public:
    // `field` is the field's index, or -1 for none (the records' pointers alone).
    FieldSnapshot(RecordFile& file, int field);
    FieldSnapshot(const FieldSnapshot&) = delete;
    FieldSnapshot& operator=(const FieldSnapshot&) = delete;

    // Reads on for up to `most` records, in a read of its own that ends before the call
    // returns. A write seen since the first part, a file stored in another code page or a
    // failed read gives the snapshot up; it says nothing of its own.
    void readOn(long most);
    bool complete() const { return complete_; }
    bool usable() const { return complete_ && !givenUp_; }
    // From now on every record is read whole.
    void giveUp() { givenUp_ = true; }

  private:
    friend class View;
    // The entry of the record with this id: its version (8 bytes, in this machine's order)
    // and then the field's bytes; nullptr for a record the snapshot did not read (added
    // since, or one that does not read as a record).
    const char* find(std::int64_t id) const;
    void placeIds();

    detail::FileInstance* instance_;
    sqlite3* db_;
    int field_;
    int offset_ = 0, size_ = 0;
    std::size_t entrySize_ = sizeof(std::int64_t);
    detail::ChangeStamp stamp_;
    bool stamped_ = false, complete_ = false, givenUp_ = false;
    std::int64_t lastId_ = 0;
    // Each record's entry, one after the other. While the snapshot is read, and for good
    // where the ids lie far apart, the n-th entry is the n-th id's of ids_ (ascending), found
    // by a search. Where the ids are dense enough (they mostly are: a file hands them out one
    // after another), the complete snapshot holds the entry of id n at place n, an unread id's
    // marked, and ids_ is let go: a walk in a key's order meets the records' ids at random,
    // and then each entry is one place in memory, not one in each of three tables.
    std::vector<std::int64_t> ids_;
    std::string entries_;
    bool byId_ = false;
    std::string blank_;  // a cleared record's image
};

}  // namespace rt
