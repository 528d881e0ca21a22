// The body of the process that runs SQL on a record file and dies without closing it.

#include <sqlite3.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/killed_writer.h"

namespace testsupport {
namespace {

// Its words: the file and the SQL (on one line). It ends at once, its connection open.
int runThenDieBody(const std::vector<std::string>& words) {
    if (words.size() != 2) return 10;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(words[0].c_str(), &db, SQLITE_OPEN_READWRITE, "unix") != SQLITE_OK)
        _exit(1);
    _exit(sqlite3_exec(db, words[1].c_str(), nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 2);
}

const StationName kRunThenDie("run-then-die", &runThenDieBody);

}  // namespace
}  // namespace testsupport
