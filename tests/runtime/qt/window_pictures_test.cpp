// The pictures of one run are named by the titles their windows show; a title that several
// window structures show names each of them apart, whatever the order they came in.
#include "runtime/qt/window_pictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <set>

#include "runtime/qt/page_painter.h"
#include "runtime/ui/window_structure.h"
#include "tests/support/temp_dir.h"

namespace {

// One window met during the run: its structure's module and label, the title it shows, and the
// width its frame is given. That width is read back from the saved file to tell which window wrote
// it.
struct Met {
    const char* module;
    const char* label;
    const char* title;
    int width;  // tells the pictures apart
};

// The file names, without their folder, of everything in the folder. A set is used so the order
// the directory lists them in does not matter when comparing.
std::set<std::string> picturesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Reads a saved picture back and gives its width. A file that cannot be read gives a null QImage,
// whose width is 0, so the check fails instead of crashing.
int widthOf(const std::filesystem::path& file) {
    return QImage(QString::fromStdString(file.string())).width();
}

// Saves every entry in order through one WindowPictures, so the names depend only on the entries
// given and never on another call. Each frame is width by 20 pixels, and its structure carries
// only module and label.
std::set<std::string> saveAll(const std::filesystem::path& folder, const std::vector<Met>& met) {
    rt::qt::WindowPictures pictures(folder.string());
    for (const Met& m : met) {
        rt::WindowStructure structure;
        structure.module = m.module;
        structure.label = m.label;
        QWidget frame;
        frame.setFixedSize(m.width, 20);
        pictures.save(frame, structure, m.title);
    }
    return picturesIn(folder);
}

TEST(WindowPictures, ASharedTitleNamesEveryWindowApartInAnyOrder) {
    rt::qt::ensureApplication();
    // Eleven windows but ten names are expected: the last entry repeats the second one's module,
    // label and title, so both name the same file.
    const std::vector<Met> met = {
        {"Tovik023", "P1$FORMWINDOW", "Enter Search Criteria", 101},
        {"Tovik001", "BrowseMAIL", "Names And Information", 102},
        {"Tovik165", "P1$FORMWINDOW", "Enter Search Criteria", 103},
        {"Tovik030", "Reprint", "Select Style", 104},
        {"Tovik030", "Tagged", "Select Style", 105},
        {"Tovik_SF", "Calendar", "Contact Date", 106},
        {"Tovik_SF", "Calendar", "Appointment Date", 107},
        {"Tovik004", "Form", "", 108},
        {"Tovik036", "Menu", "Ridar Uzad  Version 5.55", 109},
        {"Tovik160", "Panel", "Close Panel->", 110},
        {"Tovik001", "BrowseMAIL", "Names And Information", 111},  // met again
    };
    // Going by these names, a title shown by two modules adds the module, and one shown by two
    // labels of the same module adds the label. An empty title becomes (untitled) with the module,
    // a doubled space becomes one, and > becomes _.
    const std::set<std::string> expected = {"Enter Search Criteria - Tovik023.png",
                                            "Enter Search Criteria - Tovik165.png",
                                            "Names And Information.png",
                                            "Select Style - Reprint.png",
                                            "Select Style - Tagged.png",
                                            "Contact Date.png",
                                            "Appointment Date.png",
                                            "(untitled) Tovik004.png",
                                            "Ridar Uzad Version 5.55.png",
                                            "Close Panel-_.png"};
    testsupport::TempDir inOrder, reversed;
    EXPECT_EQ(saveAll(inOrder.path(), met), expected);
    // Reversed, the Tovik001 entry of width 111 comes first and the one of width 102 last, yet the
    // set of names must not change.
    EXPECT_EQ(saveAll(reversed.path(), std::vector<Met>(met.rbegin(), met.rend())), expected);
    // Each file holds its own window's picture, the earlier one renamed, not overwritten.
    EXPECT_EQ(widthOf(inOrder / "Enter Search Criteria - Tovik023.png"), 101);
    EXPECT_EQ(widthOf(inOrder / "Enter Search Criteria - Tovik165.png"), 103);
    // The repeated window keeps one file holding the last picture saved: width 111 in order, 102
    // reversed.
    EXPECT_EQ(widthOf(inOrder / "Names And Information.png"), 111);
    EXPECT_EQ(widthOf(reversed / "Names And Information.png"), 102);
}

TEST(WindowPictures, AModuleSharedInsideATitleNamesItsWindowsByLabel) {
    // The test calls only nameFor and count here, never save.
    rt::qt::WindowPictures pictures("/nonexistent");
    EXPECT_EQ(pictures.nameFor("Tovik030", "Reprint", "Print"), "Print");
    // A second module showing Print changes the first one's name too. Tovik031 gets its module
    // appended, and Tovik030's Reprint, asked again, now gets Print - Tovik030 instead of the
    // plain Print it got first.
    EXPECT_EQ(pictures.nameFor("Tovik031", "Window", "Print"), "Print - Tovik031");
    EXPECT_EQ(pictures.nameFor("Tovik030", "Reprint", "Print"), "Print - Tovik030");
    // A second label inside Tovik030 turns its windows' names to labels, while Tovik031, alone in
    // its module, keeps the module name.
    EXPECT_EQ(pictures.nameFor("Tovik030", "Tagged", "Print"), "Print - Tagged");
    EXPECT_EQ(pictures.nameFor("Tovik030", "Reprint", "Print"), "Print - Reprint");
    EXPECT_EQ(pictures.nameFor("Tovik031", "Window", "Print"), "Print - Tovik031");
    // Three distinct module and label pairs were asked for; asking again for one does not count it
    // twice.
    EXPECT_EQ(pictures.count(), 3);
}

// A frame whose client area scrolls, or cuts a button off, is named among the clipped ones;
// one that shows all of its area is not.
TEST(WindowPictures, AFrameThatScrollsOrCutsAButtonOffIsNamedClipped) {
    rt::qt::ensureApplication();
    testsupport::TempDir dir;
    rt::qt::WindowPictures pictures(dir.path().string());
    struct Case {
        const char* title;
        QSize canvas;  // what the client area holds
        QPoint button;
        std::size_t faults;
    } cases[] = {{"Fits", {200, 100}, {120, 60}, 0},
                 {"Scrolls", {200, 130}, {120, 60}, 2},  // down, then across for the bar
                 {"Cut", {200, 100}, {180, 60}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // clipped() keeps growing across the cases, so each case is judged by how many names it
        // added, not by the total.
        const std::size_t before = pictures.clipped().size();
        QWidget frame;
        // The frame and the borderless scroll area over it are both 200 x 100, so the canvas shows
        // whole only if it is at most that size.
        frame.setFixedSize(200, 100);
        auto* area = new QScrollArea(&frame);
        area->setFrameShape(QFrame::NoFrame);
        area->setGeometry(0, 0, 200, 100);
        auto* canvas = new QWidget;
        canvas->setFixedSize(c.canvas);
        auto* button = new QPushButton("OK", canvas);
        // The button is 60 x 20. At x 120 its right edge is 180, inside the canvas; at x 180 it
        // reaches 240, past the canvas's 200, which is the Cut case.
        button->setGeometry(QRect(c.button, QSize(60, 20)));
        area->setWidget(canvas);
        frame.show();
        rt::WindowStructure structure;
        structure.module = c.title;
        pictures.save(frame, structure, c.title);
        EXPECT_EQ(pictures.clipped().size() - before, c.faults);
    }
}

}  // namespace
