#include "data_exchange/grouped_adds.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "frame/tag_writes.h"
#include "runtime/data/errors.h"
#include "runtime/data/transaction.h"

namespace {

constexpr int kGroupRecords = 1000;
constexpr auto kGroupTime = std::chrono::seconds(1);
// What a group may add to the file's cache, its changed pages beyond the room the cache keeps
// for them (some 100 MB): a group of a million-record file changes some 100 MB in its second.
constexpr std::int64_t kHeldBytes = std::int64_t{64} << 20;

std::atomic<int> groupRecords{kGroupRecords};
std::atomic<std::int64_t> mostHeldBytes{kHeldBytes};
GroupedAdds::Clock groupClock;

std::chrono::steady_clock::time_point now() {
    return groupClock ? groupClock() : std::chrono::steady_clock::now();
}

}  // namespace

void GroupedAdds::setGroupRecords(int records) {
    groupRecords.store(records > 0 ? records : kGroupRecords);
}

void GroupedAdds::setHeldBytes(std::int64_t bytes) {
    mostHeldBytes.store(bytes > 0 ? bytes : kHeldBytes);
}

void GroupedAdds::setClock(Clock clock) {
    groupClock = std::move(clock);
}

int GroupedAdds::add(long tag) {
    if (!holding_) file_.send("HOLDWRITES=on");
    holding_ = true;
    if (!open_ && rt::logout(1, {&file_}) == 0) {
        open_ = true;
        count_ = 0;
        started_ = now();
        cacheAtStart_ = file_.cacheBytes();
    }
    const int code = file_.add();
    if (code == 0) (open_ ? pending_ : kept_).push_back({file_.pointer(), tag});
    if (code != 0) return code;
    if (open_ && ++count_ >= groupRecords.load() * factor_) {
        factor_ = std::min(2 * factor_, kLongestBatchFactor);
        return commit();
    }
    // Its changed pages fill the memory a group may hold: the next group is as large.
    if (open_ && file_.cacheBytes() - cacheAtStart_ >= mostHeldBytes.load()) return commit();
    return commitIfDue();
}

int GroupedAdds::commitIfDue() {
    if (!open_ || now() - started_ < kGroupTime) return 0;
    factor_ = std::max(1, factor_ / 2);  // the next group fits its second
    return commit();
}

int GroupedAdds::commit() {
    if (!open_) return 0;
    open_ = false;
    const int code = rt::commit();
    if (code == 0) {
        kept_.insert(kept_.end(), pending_.begin(), pending_.end());
    } else {
        lost_.clear();
        for (const Added& added : pending_)
            lost_.push_back(added.tag);
    }
    pending_.clear();
    return code;
}

// The deletes of every kept record in one transaction: all or none.
bool GroupedAdds::deleteAllInOneGroup() {
    if (rt::logout(1, {&file_}) != 0) return false;
    for (const Added& added : kept_) {
        const int code = file_.getPointer(added.pointer);
        if (code == rt::FileError::EntryNotFound) continue;  // another station's delete
        if (code != 0 || file_.deleteRecord() != 0) {
            rt::rollback();
            return false;
        }
    }
    return rt::commit() == 0;
}

bool GroupedAdds::stillHeld(const Added& added) {
    return file_.getPointer(added.pointer) != rt::FileError::EntryNotFound;
}

std::vector<long> GroupedAdds::undo() {
    if (open_) {
        open_ = false;
        rt::rollback();
    }
    if (holding_) file_.send("HOLDWRITES=off");  // the deletes may change many pages
    holding_ = false;
    pending_.clear();
    std::vector<long> left;
    if (!deleteAllInOneGroup()) {
        // A delete that met a full disk may have ended the transaction by itself, so the file
        // is read back: each record still there is deleted on its own, and what is left is
        // what the file holds, not what the deletes answered.
        for (const Added& added : kept_) {
            if (!stillHeld(added)) continue;
            if (file_.getPointer(added.pointer) == 0) file_.deleteRecord();
            if (stillHeld(added)) left.push_back(added.tag);
        }
    }
    kept_.clear();
    return left;
}
