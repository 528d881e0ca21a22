// The part name beside a file a user names stays a name the file system takes, whatever the
// length of the final name, and is made in the folder of that file.

#include "runtime/text/user_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <string>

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

}  // namespace
