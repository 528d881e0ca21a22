#pragma once
// Guarded writes: forms change and delete existing records only through these, each in a
// short transaction over the one file (waiting at most 2 seconds for other stations).

#include "runtime/data/record_file.h"

// How long a guarded write waits for other stations' transactions.
inline constexpr int kGuardedWaitSeconds = 2;

namespace GUARDED {
inline constexpr int Done = 0;
inline constexpr int Failed = 1;            // after its warning
inline constexpr int ChangedElsewhere = 2;  // nothing written; the other version is loaded
}  // namespace GUARDED

// Rewrites the record in the buffer. When another station changed it since it was read,
// writes nothing, tells so (warning 38 with `flag` 1, warning 15 with 0), loads the other
// station's version into the buffer and answers 2.
int GuardedUpdate(rt::RecordFile& file, int flag);

// Deletes the record in the buffer as it was read; 0 deleted, 1 failed after its warning,
// which names the file by its display name. When another station changed the record since
// it was read, deletes nothing, tells so with warning 15, loads the other station's version
// into the buffer and answers 2.
int GuardedDelete(rt::RecordFile& file);

// Warning 15 saying that another station changed the record: the answer to a stale write,
// for callers that find the change themselves.
void ShowChangedElsewhere();
// Keeps error 89 as the saved error, for a warning that quotes it after warning 15 (which
// forgets the saved error).
void SaveChangedElsewhere();
// Keeps the error of this thread's last guarded write that failed as the saved error again,
// for a warning that quotes it after the write's own warning (which forgets it).
void SaveGuardedWriteFailure();
