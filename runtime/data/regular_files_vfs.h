#pragma once
// SQLite opens a record file's journal by its name; a named pipe planted under that name
// would hold the opening station for good, and the journal of a read-only peek is opened as
// well. Record files go through a thin layer over SQLite's file system that refuses to open
// anything but a regular file (or a file SQLite makes new).

namespace rt::detail {

// Puts the layer under every connection opened from now on, once per process; it wraps the
// file system that is SQLite's default at the first call.
void openRegularFilesOnly();

}  // namespace rt::detail
