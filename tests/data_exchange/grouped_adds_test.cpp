// The sizes of an import's groups of adds, counted as the record file's commits: a group that
// reaches its count within its second is followed by one twice as large, one that runs its
// second by one half as large.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <filesystem>

#include "data_exchange/grouped_adds.h"
#include "records/mail.h"
#include "tests/support/faulty_vfs.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::FaultOp;

// Adds `records` records in groups of `first` records at first, the clock moving on by
// `stepMs` at each add; answers the commits the file saw and the records it holds.
std::pair<int, long> addAll(int records, int first, int stepMs) {
    testsupport::FaultyFileSystem fs;
    std::filesystem::remove("MAIL.KVF");
    MAIL.create();
    MAIL.open();
    GroupedAdds::setGroupRecords(first);
    auto clock = std::chrono::steady_clock::now();
    GroupedAdds::setClock([&clock] { return clock; });
    fs.inject({FaultOp::Commit, "", SQLITE_IOERR_DELETE, 0, INT_MAX});
    {
        GroupedAdds adds(MAIL);
        for (int n = 1; n <= records; ++n) {
            MAIL.clear();
            EXPECT_EQ(adds.add(n), 0);
            clock += std::chrono::milliseconds(stepMs);
        }
    }
    const int commits = fs.calls(FaultOp::Commit);
    fs.clear();
    GroupedAdds::setClock(nullptr);
    GroupedAdds::setGroupRecords(0);
    const long held = MAIL.records();
    MAIL.close();
    return {commits, held};
}

TEST(GroupedAdds, GroupsGrowWhileTheyFitTheirSecondAndShrinkWhenTheyDoNot) {
    testsupport::TempDir dir{/*enter=*/true};
    struct Case {
        const char* what;
        int records, first, stepMs, commits;
    } cases[] = {
        // 1, 2, 4, 8, 16, 32, 64 and the 1 left at the end.
        {"quick adds", 128, 1, 0, 8},
        // Up to 64 times the first group, then groups of that size: 127, 64, 64 and 1.
        {"up to 64 times the first", 256, 1, 0, 10},
        // Each add takes 600 ms: a group of 4 runs its second at its third record, and the
        // next is of 2, which fits: 1 + 2 + 3 + 2 + 3 + 2.
        {"slow adds", 13, 1, 600, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [commits, held] = addAll(c.records, c.first, c.stepMs);
        EXPECT_EQ(held, c.records);
        EXPECT_EQ(commits, c.commits);
    }
}

}  // namespace
