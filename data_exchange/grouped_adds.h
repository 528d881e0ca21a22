#pragma once
// Adds records in groups, one transaction each: a group ends after its count of records or a
// second after it began, whichever comes first, and whenever commit() is called. A large import
// then waits for the disk once per group instead of after every record, and other stations see
// the new records, and get the file for their own writes, within a second. Each record changes
// a page of each of the file's keys, scattered in a large file, and each commit writes every
// page its group changed (twice, with the journal's copy): so, as a tag walk's batches do, a
// group that reached its count within its second is followed by one twice as large (up to
// kLongestBatchFactor times 1000); one that ran its second is followed by one half as large.
// All through the import the file holds its writes (HOLDWRITES): a group's changed pages stay
// in memory until its commit, so other stations go on reading, and the cache keeps room for
// the keys' pages between groups instead of reading them anew for each record. In a large file
// a group's records change pages all over its keys, a few for each record, so a group also
// ends once its changed pages have grown the file's cache by kHeldBytes: the memory an import
// holds stays bounded however large the file and however fast the machine. When
// the file cannot be taken for a transaction, each record is added on its own. The records added
// are remembered, so that an import that cannot go on can take its adds back.

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/data/record_file.h"

class GroupedAdds {
  public:
    explicit GroupedAdds(rt::RecordFile& file) : file_(file) {}
    ~GroupedAdds() {
        commit();
        if (holding_) file_.send("HOLDWRITES=off");
    }
    GroupedAdds(const GroupedAdds&) = delete;
    GroupedAdds& operator=(const GroupedAdds&) = delete;

    // ADD of the record in the buffer, inside the current group; answers ADD's error code,
    // or the error of the commit that the add made due when that commit failed.
    int add(long tag = 0);
    // Ends the current group. Answers 0 when its records are kept; otherwise the commit's
    // error code (rt::errorCode() tells it): the group was rolled back, and its records are
    // no longer counted as added (lostTags() names them).
    int commit();
    // Ends it when it has run for its second (before the program waits for the next event).
    int commitIfDue();
    // The `tags` of the records of the group whose commit failed last.
    const std::vector<long>& lostTags() const { return lost_; }
    // Tests: the records the first group holds at most (1000 when not set; 0 sets it back).
    static void setGroupRecords(int records);
    // Tests: the memory a group may add to the file's cache, at which it ends before its
    // count and its second (0 sets it back).
    static void setHeldBytes(std::int64_t bytes);
    // Tests: the clock a group's second is measured on (nullptr: the steady clock).
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static void setClock(Clock clock);
    // Takes back every record added: the current group is rolled back, the records of ended
    // groups are deleted. Answers the `tags` (given at their add) of those that the file still
    // holds afterwards (the file refused their deletes), read back from the file.
    std::vector<long> undo();

  private:
    struct Added {
        std::int64_t pointer;
        long tag;
    };
    bool deleteAllInOneGroup();
    bool stillHeld(const Added& added);

    rt::RecordFile& file_;
    bool open_ = false;
    bool holding_ = false;
    int count_ = 0;
    int factor_ = 1;  // of the first group's count, for the group going on
    std::chrono::steady_clock::time_point started_;
    std::int64_t cacheAtStart_ = 0;  // the file's cache as the group began
    std::vector<Added> kept_;        // committed
    std::vector<Added> pending_;     // in the open group
    std::vector<long> lost_;         // of the group whose commit failed
};
