// A printed PDF shows the bank line, so it gets no more rights than the user's umask leaves;
// under umask 002 the stations of a group share it. A link planted under its name is
// replaced, never written through, and lends the document none of its target's rights.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "runtime/print/printer.h"
#include "runtime/qt/page_painter.h"
#include "runtime/qt/print_backend.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_system_user.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

mode_t modeOf(const fs::path& name) {
    struct stat entry {};
    if (::lstat(name.c_str(), &entry) != 0) return 07777;  // matches no mode made
    return entry.st_mode & 07777;
}

TEST(PdfModes, ADocumentGetsTheRightsTheUmaskLeavesOrThoseOfTheFileItReplaces) {
    rt::qt::ensureApplication();
    testsupport::TempDir dir;
    const fs::path victim = dir / "victim.txt";
    struct Case {
        mode_t umask, made;
    };
    for (const Case& c : {Case{077, 0600}, Case{002, 0664}}) {
        SCOPED_TRACE("umask " + std::to_string(c.umask));
        const mode_t previous = ::umask(c.umask);
        struct Target {
            const char* what;
            fs::path pdf;
            mode_t expected;
        };
        testsupport::writeBytes(victim, "mine");
        ASSERT_EQ(::chmod(victim.c_str(), 0640), 0);
        ASSERT_EQ(::symlink(victim.c_str(), (dir / "linked.pdf").c_str()), 0);
        testsupport::writeBytes(dir / "kept.pdf", "old");
        ASSERT_EQ(::chmod((dir / "kept.pdf").c_str(), 0660), 0);
        const Target targets[] = {
            {"a new file", dir / "printed.pdf", c.made},
            {"a link to a file elsewhere", dir / "linked.pdf", c.made},
            {"a file that exists", dir / "kept.pdf", 0660},
        };
        for (const Target& t : targets) {
            SCOPED_TRACE(t.what);
            rt::PagesInMemory pages({rt::Page{}});
            std::string error;
            EXPECT_TRUE(rt::qt::writePdf(pages, QString::fromStdString(t.pdf.string()), error))
                << error;
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(t.pdf)));
            EXPECT_EQ(testsupport::readBytes(t.pdf).rfind("%PDF", 0), 0u);
            EXPECT_EQ(modeOf(t.pdf), t.expected);
            fs::remove(t.pdf);
        }
        EXPECT_EQ(testsupport::readBytes(victim), "mine");
        EXPECT_EQ(modeOf(victim), 0640u);
        ::umask(previous);
    }
}

// Replacing a file takes only the right to write its folder: a document printed under the
// name of a file the user may not write leaves that file as it was, as the export does.
TEST(PdfModes, ADocumentNeverReplacesAFileTheUserMayNotWrite) {
    if (geteuid() != 0) GTEST_SKIP() << "files of another user need root";
    rt::qt::ensureApplication();
    testsupport::TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    using testsupport::kNobody, testsupport::kNogroup;
    struct Case {
        const char* what;
        uid_t owner;
        gid_t group;
        mode_t mode;
        bool replaced;
    };
    const Case cases[] = {
        {"the user's own read-only file", kNobody, kNogroup, 0444, false},
        {"another user's file in the user's folder", 0, 0, 0644, false},
        {"another user's file the group may write", 0, kNogroup, 0664, true},
        {"the user's own file", kNobody, kNogroup, 0644, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path pdf = dir / "old.pdf";
        testsupport::writeBytes(pdf, "old");
        ASSERT_EQ(::chown(pdf.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(pdf.c_str(), c.mode), 0);
        rt::PagesInMemory pages({rt::Page{}});
        std::string error;
        bool written = false;
        {
            testsupport::FileSystemUser nobody;
            written = rt::qt::writePdf(pages, QString::fromStdString(pdf.string()), error);
        }
        EXPECT_EQ(written, c.replaced) << error;
        if (c.replaced) {
            EXPECT_EQ(testsupport::readBytes(pdf).rfind("%PDF", 0), 0u);
        } else {
            EXPECT_EQ(error, "cannot write " + pdf.string() + ": Permission denied");
            EXPECT_EQ(testsupport::readBytes(pdf), "old");
            EXPECT_EQ(modeOf(pdf), c.mode);
        }
        fs::remove(pdf);
    }
    // Nothing of the runs is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 0);
}

}  // namespace
