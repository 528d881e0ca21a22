#pragma once
// Keeps a draft run's opening walk and the claims of check and draft runs over one record
// file apart, across stations, without holding the record file itself: the walk reads the
// file in short read transactions (other stations' writes go on between them) while it holds
// the gate shared, and a claim holds the gate alone while it writes. So no claim is made while
// a walk reads, and the walk sees the records and the claims as at one moment.
//
// The gate is an advisory lock on a small file beside the record file ("<name>.walks"): it
// goes with its holder, even when the holder's process dies. A walk writes its progress into
// the file as it goes: a claim waits for a walk that moves on, however long it is, and gives
// up only when no walk has moved on for a whole wait (a frozen station).

#include <cstdint>

namespace rt {
class RecordFile;
}

class WalkHold {
  public:
    // Waits for a claim going on (up to `waitMs`).
    WalkHold(rt::RecordFile& file, int waitMs);
    ~WalkHold();
    WalkHold(const WalkHold&) = delete;
    WalkHold& operator=(const WalkHold&) = delete;

    // False when the gate could not be held: the file beside the record file cannot be made,
    // or a claim held it past the wait.
    bool held() const { return held_; }
    // Tells the claims waiting that the walk moves on.
    void movedOn();

  private:
    int fd_ = -1;
    bool held_ = false;
    std::uint64_t steps_ = 0;
};

class ClaimHold {
  public:
    // Waits for the walks going on, as long as one of them moves on within `waitMs`.
    ClaimHold(rt::RecordFile& file, int waitMs);
    ~ClaimHold();
    ClaimHold(const ClaimHold&) = delete;
    ClaimHold& operator=(const ClaimHold&) = delete;

    // False when a walk stood still for the whole wait. Where the gate's file cannot be made
    // no walk can hold it either: the claim goes on.
    bool held() const { return held_; }

  private:
    int fd_ = -1;
    bool held_ = false;
};
