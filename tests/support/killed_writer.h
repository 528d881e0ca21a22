#pragma once
// Record files as another program leaves them: SQL run by a process that then dies without
// closing the file (a hot journal, a write-ahead log left behind), and the root pages of two
// keys swapped in the schema, its text left exact. Both go through SQLite's own file system.

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/support/station_process.h"

namespace testsupport {

// True when the process ran the SQL and ended. It is a process of its own
// (killed_writer.cpp, station_process.cpp).
inline bool runThenDie(const std::string& file, const std::string& sql) {
    const pid_t child = startStationProcess("run-then-die", {file, sql});
    if (child < 0) return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A write whose pages reached the file before the station died: its journal is hot, and
// holds the records' pages as they were (each record's version raised, so that every page
// of them is written).
inline bool leaveHotJournal(const std::string& file) {
    return runThenDie(file,
                      "PRAGMA cache_size = 10; BEGIN; UPDATE rec SET version = version + 1; "
                      "CREATE TABLE junk(x); INSERT INTO junk VALUES (zeroblob(2000000));");
}

// The first two keys' indexes take each other's pages.
inline bool swapKeyPages(const std::string& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, "unix") != SQLITE_OK)
        return false;
    const int rc =
        sqlite3_exec(db,
                     "PRAGMA writable_schema = ON; UPDATE sqlite_master SET rootpage = "
                     "(SELECT sum(rootpage) FROM sqlite_master WHERE name IN "
                     "('rec_k0', 'rec_k1')) - rootpage WHERE name IN ('rec_k0', 'rec_k1')",
                     nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

}  // namespace testsupport
