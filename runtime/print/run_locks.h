#pragma once
// The files a run keeps for itself beside others' (claims notes, part files, the register of
// its own files): locked whole while the run lives, so that a file nobody holds is one whose
// run has ended. The lock belongs to the open file description: whichever thread, let go
// when the file is closed or the process ends, never inherited by a program the run starts.

namespace rt {

// Takes the lock on the whole file; false when another run holds it (or it cannot be had).
bool lockWhole(int fd);
// Whether another run holds a lock on the file, without taking one.
bool heldByAnother(int fd);

}  // namespace rt
