#pragma once
// The writing side of tagging: the tag file's lock taken for each write, with a wait for
// another station's lock, batches of writes for whole walks, and the fatal stop that a failed
// write ends in.

#include <optional>
#include <string>
#include <string_view>

#include "runtime/data/lock_waiters.h"

// How long a tag write waits for another station's lock before it fails (5 seconds unless a
// test shortens it).
void SetTagWriteWait(int milliseconds);
int TagWriteWait();

struct TagWriteFailure;

// Holds the tag file's lock for one write (or one step of writes): waits up to TagWriteWait()
// for another station's lock, letting the program's other threads run meanwhile.
class TagFileLock {
  public:
    TagFileLock();
    ~TagFileLock();
    TagFileLock(const TagFileLock&) = delete;
    TagFileLock& operator=(const TagFileLock&) = delete;

    bool held() const { return held_; }
    // Why the lock was not granted, as the failure of the write labelled `label`.
    TagWriteFailure refusal(std::string_view label) const;
    // Commits what was written under the lock; answers 0 or the error code.
    int release();

  private:
    bool held_ = false;
    int refusedCode_ = 0;
    std::string refusedText_;
};

// The tag writes of a whole walk (Tag All, a search's Select, ...): while a batch lives on a
// thread, SetTag_ and ClrTag_ there share one write transaction of the tag file for up to
// kTagBatchWrites writes or kTagBatchMs milliseconds instead of a durable commit each. Between
// batches the lock is let go, and a station waiting for it goes first; a batch ends early
// when it sees one waiting, so another station's tag write waits a few writes at most. A
// batch is also committed before the thread waits for its next event
// (EndTagBatchBeforeWait). One batch per thread; a nested one does nothing.
inline constexpr int kTagBatchWrites = 1000;
inline constexpr int kTagBatchMs = 100;
// A walk writes its tags in its list's order, not in the order of the tag file's pointer key:
// in a large file each write lands on a page of that key of its own, and each commit writes
// every page its batch changed (twice, with the journal's copy) and waits for the disk. In
// batches of a thousand a walk over a million records wrote each of the key's pages a hundred
// times over. So a batch that ran full while no station waited is followed by one twice its
// size and time, up to kLongestTagBatchFactor times; one that met a waiting station starts over
// from the smallest. At 64 times a walk over a million records still wrote the key's some
// 7,000 pages in each of a dozen full batches, twice with the journal, and its time grew
// faster than the file; at 512 a walk over a million records commits about ten times in all,
// holding up to some 80 MB of changed pages until a commit.
inline constexpr int kLongestTagBatchFactor = 512;
// Groups of records added (grouped_adds.h) grow as tag batches once did, up to this factor.
inline constexpr int kLongestBatchFactor = 64;
// Every so many writes a batch looks whether a station waits for the lock, and ends if so.
inline constexpr int kAwaitedCheckWrites = 64;
// While another station writes too (within the last kSharingMs one was seen waiting, or
// held the lock a batch waited for), a batch ends after kSharedBatchWrites writes: that
// station's next write waits for the commit of a short batch, not of a full one.
inline constexpr int kSharedBatchWrites = 128;
inline constexpr int kSharingMs = 1000;

class TagWriteBatch {
  public:
    TagWriteBatch();
    // Commits what is still pending; a failure there is not reported (call finish()).
    ~TagWriteBatch();
    TagWriteBatch(const TagWriteBatch&) = delete;
    TagWriteBatch& operator=(const TagWriteBatch&) = delete;

    // Commits the writes so far; ends the program on a failed write or commit.
    void finish();
    // Number of batches committed so far (tests look at it).
    long commits() const { return commits_; }

    // --- for the tag writes ---
    // The batch of this thread, nullptr without one.
    static TagWriteBatch* current();
    // Takes the lock for the next batch unless it is held; answers 0 or the refusal's code
    // (its text in `text`).
    int take(std::string& text);
    // One write was done under the batch (`label` names it for a failed commit); a full
    // batch is committed, then other stations waiting for the lock get their turn.
    void wrote(std::string_view label);
    // Commits the batch now; a failure is kept for the next write or finish().
    void commit();
    // Has the batch reached its size or its time?
    bool due() const;
    // The number of writes, and the milliseconds, a batch that no station waits for holds.
    int writeLimit() const { return kTagBatchWrites * factor_; }
    long timeLimitMs() const { return static_cast<long>(kTagBatchMs) * factor_; }

  private:
    friend class TagBatchPause;
    friend void EndTagBatchIfAwaited();
    void giveWay();
    void haltOnFailure();
    // Is another station's sign up? Notes when one was last seen, unless the signs are stale.
    bool signUp();
    // Does another station wait for the lock (a sign up that is not stale)?
    bool othersWait();
    // Has a station been seen waiting within the last kSharingMs?
    bool sharing() const;
    // A full batch, or one that met a waiting station, sets the size of the next.
    void sizeNextBatch(bool stationMet);

    bool active_ = false;  // this object is the thread's batch
    bool holding_ = false;
    int writes_ = 0;
    int factor_ = 1;  // of the smallest batch's size and time, for the batch going on
    long commits_ = 0;
    long startedMs_ = 0;
    long awaitedAtMs_ = -kSharingMs;  // when a waiting station was last seen
    bool signStale_ = false;          // a sign stayed up through a whole wait
    std::string label_;
    int failedCode_ = 0;
    std::string failedText_;
    std::string failedFullDisk_;
};

// Commits this thread's tag batch, if one is open (before the thread waits for an event),
// unless the wait is a TagBatchPause.
void EndTagBatchBeforeWait();
// At a yield that no other thread takes: commits this thread's tag batch only when another
// station (or thread) waits for the tag file's lock, so that it waits one slice at most.
void EndTagBatchIfAwaited();

// A short pause of a walk for its timer (the search's progress window): a batch that is due
// is committed first, and then the batch lasts through the pause instead of paying a
// durable commit at each one. Its limits still hold: it ends at the first write or pause
// after kTagBatchMs.
class TagBatchPause {
  public:
    TagBatchPause();
    ~TagBatchPause();
    TagBatchPause(const TagBatchPause&) = delete;
    TagBatchPause& operator=(const TagBatchPause&) = delete;
};

// A tag write of its own (a Tag press, not part of a walk's batch) says from its start that
// it waits for the tag file, before the file is opened and read: a station writing in
// batches lets it go first after its next commit instead of starting another batch while
// this one waits for a read.
class SingleTagWriteSign {
  public:
    SingleTagWriteSign();
    // The write is done (or failed): the sign comes down.
    void drop() { sign_.reset(); }

  private:
    std::optional<rt::LockWaitSign> sign_;
};

// A failed write on the tag file, kept until the file is let go.
struct TagWriteFailure {
    int code = 0;
    std::string text;
    std::string label;
    std::string fullDisk;  // the file whose disk was full, when that was the cause
    explicit operator bool() const { return code != 0; }
};

// The thread's last file error with the operation's label.
TagWriteFailure failureOf(std::string_view label);

// Ends the program: "Error #<code> - <text> (<label>)" in a box titled "Halt", followed by
// ": the disk holding FILE is full" when that was the cause.
[[noreturn]] void HaltOnTagFailure(const TagWriteFailure& failure);
