// Pages printed into a PDF file and turned back into pixels with pdftoppm.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/qt/page_painter.h"
#include "runtime/qt/print_backend.h"
#include "tests/runtime/qt/rendered_page.h"
#include "tests/support/temp_dir.h"

namespace {

// Builds a 24-point regular Arial text item at page position (x, y); the width is the span the
// alignment works in, so right-aligned text at x 1000 and width 3000 should end at 4000 units,
// which is pixel 400 below.
rt::PageText text(int x, int y, int width, rt::TextAlign align, std::string content) {
    rt::PageText t;
    t.x = x, t.y = y, t.width = width;
    t.align = align;
    t.font = {"Arial", 24, rt::kFontRegular};
    t.text = std::move(content);
    return t;
}

// Runs the command through the shell and gathers all it prints, 256 bytes at a time; fgets stops
// at each newline, so lines longer than the chunk arrive in pieces and are still joined whole. If
// popen fails the result is empty, so the callers' find checks fail instead of crashing.
std::string commandOutput(const std::string& command) {
    std::string output;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 256> chunk;
        while (std::fgets(chunk.data(), chunk.size(), pipe))
            output += chunk.data();
        pclose(pipe);
    }
    return output;
}

TEST(PdfOutput, TextsAndBoxesStandWhereThePageSays) {
    testsupport::TempDir dir;
    rt::Page page;
    page.items.emplace_back(text(1000, 2000, 0, rt::TextAlign::Left, "HELLO"));
    page.items.emplace_back(text(1000, 4000, 3000, rt::TextAlign::Right, "RIGHT     "));
    page.items.emplace_back(text(1000, 6000, 3000, rt::TextAlign::Centre, "MIDDLE          "));
    page.items.emplace_back(rt::PageBox{5000, 5000, 1000, 500, 0, rt::kBlack, rt::kBlack, false});
    std::string error;
    ASSERT_TRUE(rendered::printToPdf({page}, dir / "out.pdf", error)) << error;

    // At 100 dots per inch a Letter page of 8.5 by 11 inches comes out 850 by 1100 pixels, so page
    // units are thousandths of an inch.
    const QImage image = rendered::pdfPage(dir / "out.pdf", 100);  // 1 pixel = 10 units
    ASSERT_EQ(image.size(), QSize(850, 1100));

    // The box at 5000,5000 sized 1000 by 500 units covers pixels 500 to 599 across and 500 to 549
    // down, the right and bottom edges being inclusive; the search area holds only the box.
    const QRect box = rendered::inkBounds(image, QRect(450, 450, 200, 150));
    EXPECT_NEAR(box.left(), 500, 1);
    EXPECT_NEAR(box.top(), 500, 1);
    EXPECT_NEAR(box.right(), 599, 1);
    EXPECT_NEAR(box.bottom(), 549, 1);

    // Blanks that pictures add do not move right-aligned or centred texts.
    // 24 points are 33 pixels here: the capitals stand inside the line below y.
    const QRect hello = rendered::inkBounds(image, QRect(50, 150, 500, 150));
    EXPECT_NEAR(hello.left(), 100, 3);
    EXPECT_GE(hello.top(), 200);
    EXPECT_LE(hello.bottom(), 200 + 34);
    EXPECT_GT(hello.width(), 60);

    // Trailing blanks must not count: the right edge is 4000 units, pixel 400, and the middle
    // text's centre is at 1000 + 3000 / 2 = 2500 units, pixel 250.
    const QRect right = rendered::inkBounds(image, QRect(50, 350, 400, 150));
    EXPECT_NEAR(right.right(), 400, 3);
    const QRect middle = rendered::inkBounds(image, QRect(50, 550, 400, 150));
    EXPECT_NEAR((middle.left() + middle.right()) / 2.0, 250, 3);
}

TEST(PdfOutput, ArialPrintsWithTheEmbeddedLiberationFont) {
    rt::qt::ensureApplication();
    // Family names are matched without regard to case or trailing blanks, as the "courier new "
    // case shows.
    EXPECT_EQ(rt::qt::fontFamilyFor("Arial"), "Liberation Sans");
    EXPECT_EQ(rt::qt::fontFamilyFor("Times New Roman"), "Liberation Serif");
    EXPECT_EQ(rt::qt::fontFamilyFor("courier new "), "Liberation Mono");
    EXPECT_EQ(QFontInfo(rt::qt::pageFont({"Arial", 10, rt::kFontBold})).family(),
              "Liberation Sans");
    // Sizes are turned into page units: 18 points are 18 / 72 = 0.25 inch, which is 250
    // thousandths.
    EXPECT_EQ(rt::qt::pageFont({"Arial", 18, 0}).pixelSize(), 250);

    testsupport::TempDir dir;
    rt::Page page;
    page.items.emplace_back(text(1000, 1000, 0, rt::TextAlign::Left, "Embedded"));
    std::string error;
    ASSERT_TRUE(rendered::printToPdf({page}, dir / "fonts.pdf", error)) << error;
    // pdffonts lists the fonts a PDF holds by their PostScript names, which carry no space, hence
    // "LiberationSans".
    const std::string fonts = commandOutput("pdffonts '" + (dir / "fonts.pdf").string() + "'");
    EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
}

TEST(PdfOutput, EveryPageAndCopyIsWritten) {
    testsupport::TempDir dir;
    std::vector<rt::Page> pages(3);
    std::string error;
    ASSERT_TRUE(rendered::printToPdf(pages, dir / "three.pdf", error)) << error;
    const std::string info = commandOutput("pdfinfo '" + (dir / "three.pdf").string() + "'");
    // pdfinfo pads its labels with blanks, so the count is matched with that padding; 612 by 792
    // points are 8.5 by 11 inches.
    EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;
    EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;  // Letter
}

TEST(PdfOutput, AFileThatCannotBeWrittenIsAnError) {
    testsupport::TempDir dir;
    std::string error;
    // The folder does not exist, so the file cannot be opened and the error must be filled.
    EXPECT_FALSE(rendered::printToPdf({rt::Page{}}, dir / "no-such-folder" / "x.pdf", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace

namespace {

// A small file system of the test's own, mounted in a scratch folder and unmounted after.
class SmallDisk {
  public:
    // Mounting needs root; its output is thrown away, and on failure mounted_ stays false so the
    // test skips instead of failing.
    explicit SmallDisk(const std::filesystem::path& at) : at_(at) {
        std::filesystem::create_directory(at_);
        mounted_ = std::system(("mount -t tmpfs -o size=128k tovik-small '" + at_.string() +
                                "' 2>/dev/null")
                                   .c_str()) == 0;
    }
    // Unmounts only what it mounted; copying is deleted so that only one object ever unmounts the
    // folder.
    ~SmallDisk() {
        if (mounted_) std::system(("umount '" + at_.string() + "'").c_str());
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }

  private:
    std::filesystem::path at_;
    bool mounted_ = false;
};

// A disk that fills while the document is written, or that is full before, is said to be
// full, and no file is left behind.
TEST(PdfOutput, AFullDiskIsSaidAsAFullDisk) {
    testsupport::TempDir dir;
    SmallDisk disk(dir.path() / "small");
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    std::vector<rt::Page> many;
    // 300 pages of 40 lines each make 12000 distinct lines, far more than 128 KB of PDF.
    for (int i = 0; i < 300; ++i) {
        rt::Page page;
        for (int line = 0; line < 40; ++line)
            page.items.emplace_back(
                text(500, 500 + line * 250, 0, rt::TextAlign::Left,
                     "Line " + std::to_string(i * 40 + line) + " of a report that fills the disk"));
        many.push_back(std::move(page));
    }
    for (const bool fullBefore : {false, true}) {
        SCOPED_TRACE(fullBefore ? "full before" : "fills part-way");
        // dd without a count writes zeros until the small disk has no room left; the filler stays
        // in place for the rest of the loop.
        if (fullBefore)
            std::system(("dd if=/dev/zero of='" + (dir.path() / "small/filler").string() +
                         "' bs=4k 2>/dev/null")
                            .c_str());
        rt::PagesInMemory pages(many);
        const std::string file = (dir.path() / "small/report.pdf").string();
        std::string error;
        EXPECT_FALSE(rt::qt::writePdf(pages, QString::fromStdString(file), error));
        EXPECT_EQ(error, "cannot write " + file + ": the disk is full");
        // The part file written so far must be gone as well as the target name.
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

// The name in the message is shown as every message shows names (the program's characters),
// and a folder of the name is said to be one.
TEST(PdfOutput, TheFileIsNamedInTheProgramsCharacters) {
    testsupport::TempDir dir;
    std::filesystem::create_directory(dir.path() / "subdir");
    struct Case {
        std::string file, said;
    };
    // The name goes in as UTF-8 and must come back in the program's characters, where the accented
    // letter is a single byte.
    const std::vector<Case> cases = {
        {dir.path().string() + "/nope/Caf\xC3\xA9.pdf",
         "cannot write " + dir.path().string() + "/nope/Caf\xE9.pdf: No such file or directory"},
        {dir.path().string() + "/subdir",
         "cannot write " + dir.path().string() + "/subdir: it is a folder"},
    };
    for (const Case& c : cases) {
        rt::PagesInMemory pages({rt::Page{}});
        std::string error;
        EXPECT_FALSE(rt::qt::writePdf(pages, QString::fromStdString(c.file), error));
        EXPECT_EQ(error, c.said);
    }
}

}  // namespace
