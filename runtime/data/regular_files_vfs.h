#pragma once
// SQLite opens a record file's journal by its name; a named pipe planted under that name
// would hold the opening station for good, and the journal of a read-only peek is opened as
// well. Record files go through a thin layer over SQLite's file system that refuses to open
// anything but a regular file (or a file SQLite makes new).
//
// A journal left beside a record file is played back into it by the next station that opens
// it. Whoever shares the folder can leave one there: a copy of a journal from an older state
// would undo every record saved since. The layer plays back only a journal (or write-ahead
// log) whose owner may write the record file, as the station that left it had to; and it
// opens a write-ahead log only while a record file kept in that mode is set back. A journal
// is played back only when it was written against the record file as it now stands
// (journal_match.h); after each playback the file's change counter is moved on once more, so
// that the state put back differs from any a station killed in its next write leaves.

#include <string>

namespace rt::detail {

// Puts the layer under every connection opened from now on, once per process; it wraps the
// file system that is SQLite's default at the first call.
void openRegularFilesOnly();

// Why `companion` (the journal or write-ahead log beside `recordFile`) is not the record
// file's own: it belongs to a user who may not write the record file. Empty when it is
// not there or its owner may write the record file (root and the file's owner always, a
// member of the file's group with the group's write right, anyone with the others'). A
// user the user database does not know counts as a member when only the folder's owner and
// the group may make files in the folder and the user is not its owner.
std::string foreignCompanion(const std::string& recordFile, const std::string& companion);

// While one lives, this thread's connections may open a write-ahead log.
class WriteAheadLogAllowed {
  public:
    WriteAheadLogAllowed();
    ~WriteAheadLogAllowed();
    WriteAheadLogAllowed(const WriteAheadLogAllowed&) = delete;
    WriteAheadLogAllowed& operator=(const WriteAheadLogAllowed&) = delete;
};

// Why the layer refused a file beside the record file `recordFile` on this thread, for an
// error text: its journal or write-ahead log another user's, a write-ahead log at all, or
// something other than a regular file under "-wal" or "-shm", or a journal not written against
// the record file as it now stands. Empty when none of these.
std::string refusalBeside(const std::string& recordFile);

}  // namespace rt::detail
