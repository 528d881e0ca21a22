// The sizes of an import's groups of adds, counted as the record file's commits: a group that
// reaches its count within its second is followed by one twice as large, one that runs its
// second by one half as large, and one whose changed pages fill the memory a group may hold
// ends there.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <string>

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

// 12 MB of records (two full letters each) in one group by its count and its second, under a
// bound of 4 MB: each group ends once its changed pages have grown the file's cache by the
// bound, and the records of every group ended so are still taken back as one.
TEST(GroupedAdds, AGroupEndsWhenItsChangedPagesFillTheMemoryAGroupMayHold) {
    testsupport::TempDir dir{/*enter=*/true};
    constexpr int kRecords = 2000;
    constexpr std::int64_t kBound = 4 << 20;
    const std::string letter(2000, 'x');
    testsupport::FaultyFileSystem fs;
    MAIL.create();
    MAIL.open();
    GroupedAdds::setGroupRecords(kRecords);
    GroupedAdds::setHeldBytes(kBound);
    const auto clock = std::chrono::steady_clock::now();
    GroupedAdds::setClock([clock] { return clock; });
    fs.inject({FaultOp::Commit, "", SQLITE_IOERR_DELETE, 0, INT_MAX});
    {
        GroupedAdds adds(MAIL);
        std::int64_t groupStart = MAIL.cacheBytes(), mostGrown = 0;
        int commits = 0;
        for (int n = 1; n <= kRecords; ++n) {
            MAIL.clear();
            MAIL.buf().setMemo(MAIL.buf().memo("MAI:LETTER"), letter);
            MAIL.buf().setMemo(MAIL.buf().memo("MAI:CONTACTLETTER"), letter);
            ASSERT_EQ(adds.add(n), 0);
            mostGrown = std::max(mostGrown, MAIL.cacheBytes() - groupStart);
            if (fs.calls(FaultOp::Commit) != commits) {
                commits = fs.calls(FaultOp::Commit);
                groupStart = MAIL.cacheBytes();
            }
        }
        EXPECT_GE(commits, 2);
        EXPECT_LE(mostGrown, kBound + (64 << 10));
        adds.commit();
        EXPECT_EQ(MAIL.records(), kRecords);
        EXPECT_TRUE(adds.undo().empty());
    }
    fs.clear();
    GroupedAdds::setClock(nullptr);
    GroupedAdds::setGroupRecords(0);
    GroupedAdds::setHeldBytes(0);
    EXPECT_EQ(MAIL.records(), 0);
    MAIL.close();
}

}  // namespace
