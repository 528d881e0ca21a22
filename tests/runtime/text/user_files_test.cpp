// The part name beside a file a user names stays a name the file system takes, whatever the
// length of the final name, and is made in the folder of that file.

#include "runtime/text/user_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "tests/support/file_bytes.h"
#include "tests/support/file_system_user.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(PartNames, StayWithinTheLongestNameWithoutCuttingACharacter) {
    const std::string suffix = ".part-4194304-12";
    const std::string e = "\xC3\xA9";  // two bytes
    std::string accented;
    while (accented.size() + e.size() <= NAME_MAX)
        accented += e;
    const struct {
        const char* what;
        std::string target;
        std::string part;
    } cases[] = {
        {"a short name", "dir/out.csv", "dir/out.csv" + suffix},
        {"the longest name", "dir/" + std::string(NAME_MAX, 'n'),
         "dir/" + std::string(NAME_MAX - suffix.size(), 'n') + suffix},
        {"a name of two-byte characters", accented,
         accented.substr(0, (NAME_MAX - suffix.size()) / 2 * 2) + suffix},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rt::partNameBeside(c.target, suffix), c.part);
    }
    // And the file system takes it.
    testsupport::TempDir dir{/*enter=*/true};
    const std::string part = rt::partNameBeside(std::string(NAME_MAX, 'n'), suffix);
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    EXPECT_GE(fd, 0);
    if (fd >= 0) ::close(fd);
}

// One rule for every file written under a name the user gave: what stands there is replaced
// only when this user may write it. Judged as nobody, in a folder everyone may write.
TEST(ReplacedFiles, OnlyAFileThisUserMayWriteIsReplacedAndTheQuestionSaysWhoseItIs) {
    if (geteuid() != 0) GTEST_SKIP() << "files of another user need root";
    testsupport::TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    struct Case {
        const char* what;
        uid_t owner;
        gid_t group;
        mode_t mode;
        int refused;
        const char* facts;  // as root asks
    };
    using testsupport::kNobody, testsupport::kNogroup;
    const Case cases[] = {
        {"the user's own file", kNobody, kNogroup, 0644, 0, " and belongs to nobody"},
        {"the user's own read-only file", kNobody, kNogroup, 0444, EACCES,
         " and is read-only and belongs to nobody"},
        {"another user's file", 0, 0, 0644, EACCES, ""},
        {"another user's read-only file", 0, 0, 0444, EACCES, " and is read-only"},
        {"another user's file the group may write", 0, kNogroup, 0664, 0, ""},
        {"another user's file anyone may write", 0, 0, 0666, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path file = dir / "old.pdf";
        testsupport::writeBytes(file, "old");
        ASSERT_EQ(::chown(file.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        EXPECT_EQ(rt::replacedFileFacts(file), c.facts);
        testsupport::FileSystemUser nobody;
        EXPECT_EQ(rt::mayReplaceUserFile(file), c.refused);
    }
    testsupport::FileSystemUser nobody;
    EXPECT_EQ(rt::mayReplaceUserFile(dir / "new.pdf"), 0);
    ASSERT_EQ(::mkfifo((dir / "pipe.pdf").c_str(), 0666), 0);
    EXPECT_EQ(rt::mayReplaceUserFile(dir / "pipe.pdf"), ENXIO);
    ASSERT_EQ(::symlink("old.pdf", (dir / "link.pdf").c_str()), 0);
    EXPECT_EQ(rt::mayReplaceUserFile(dir / "link.pdf"), 0);  // replaced, not followed
}

}  // namespace
