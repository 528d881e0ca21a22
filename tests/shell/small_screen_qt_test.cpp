// Every window of the program on a screen too small for it at the desktop's scale: a screen of
// 1280 x 720 pixels at scale 2 (offscreen), 640 x 360 in the toolkit's units. Each window opens
// within the screen's free area, its title bar on the screen; a window with a resizer is scaled
// down to the room and shows every control, any other scrolls to every one of them.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "contacts/contact_procedures.h"
#include "followups/followup_procedures.h"
#include "frame/codes.h"
#include "frame/globals.h"
#include "genealogy/genealogy_procedures.h"
#include "labels/label_procedures.h"
#include "reference/reference_procedures.h"
#include "runtime/qt/qt_fonts.h"
#include "tests/runtime/qt/qt_test_support.h"
#include "tests/shell/window_room.h"
#include "tests/support/all_window_structures.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::Room;

// The small screen, set before the toolkit starts.
const std::string kScreenFile = [] {
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("tovik-small-screen-" + std::to_string(getpid()) + ".json"))
                                 .string();
    std::ofstream(file) << R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1280,)"
                        << R"( "height": 720, "logicalDpi": 96, "logicalBaseDpi": 96}]})";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).c_str(), 1);
    setenv("QT_SCALE_FACTOR", "2", 1);
    return file;
}();

struct RemoveScreenFile {
    ~RemoveScreenFile() { std::remove(kScreenFile.c_str()); }
} removeScreenFile;

QRect freeArea() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void expectWithinTheScreen(QWidget* frame, const std::string& what) {
    const QRect area = freeArea();
    const QRect at = frame->frameGeometry();
    EXPECT_TRUE(area.contains(at))
        << what << " at (" << at.x() << ", " << at.y() << ", " << at.width() << " x " << at.height()
        << ") on a screen of " << area.width() << " x " << area.height();
}

TEST(SmallScreenQt, TheScreenIsSmall) {
    rt::qt::ensureApplication();
    EXPECT_EQ(freeArea().size(), QSize(640, 360));
}

// Every window as its structure declares it: within the screen, every control reachable.
TEST(SmallScreenQt, EveryWindowOpensWithinTheScreenWithEveryControlReachable) {
    int larger = 0;  // windows the screen is too small for
    for (const testsupport::NamedStructure& named : testsupport::allWindowStructures()) {
        SCOPED_TRACE(named.name);
        qttest::QtSession session;
        std::atomic<rt::Window*> shown{nullptr};
        const rt::WindowStructure& structure = *named.structure;
        session.start([&] {
            rt::Window w(structure);
            qttest::runShown(w, shown);
        });
        QWidget* frame = session.shownWindow(shown);
        ASSERT_NE(frame, nullptr);
        session.settle();
        const rt::qt::DialogUnits units = rt::qt::dialogUnitsOf(rt::qt::uiFont(structure.font));
        if (units.x(structure.at.width) > freeArea().width() ||
            units.y(structure.at.height) > freeArea().height())
            ++larger;
        expectWithinTheScreen(frame, named.name);
        testsupport::expectControlsWithin(session.backend(), shown, Room::Scrolled, named.name);
        ASSERT_TRUE(session.finish());
    }
    EXPECT_GT(larger, 5) << "the screen is no smaller than most windows";
}

struct Opening {
    const char* name;
    void (*procedure)();
};

// Windows with a resizer that the small screen cannot hold at their size.
const Opening kScaledDown[] = {
    {"contacts list", &BrowseMAIL},
    {"add contacts", &AddContacts},
    {"business card list", &BrowsePrintBusinessCards},
    {"bookmark list", &WebBookMarks},
    {"sponsor list", &Sponsor},
};

TEST(SmallScreenQt, AWindowWithAResizerOpensScaledDownToTheScreen) {
    RegisterContactProcedures();
    RegisterReferenceProcedures();
    RegisterGenealogyProcedures();
    RegisterFollowUpProcedures();
    RegisterLabelProcedures();
    testsupport::TempDir dir{/*enter=*/true};
    for (const Opening& o : kScaledDown) {
        SCOPED_TRACE(o.name);
        qttest::QtSession session;
        void (*procedure)() = o.procedure;
        session.start([procedure] {
            GLO::Request = REQ::None;
            procedure();
        });
        rt::Window* w = session.shownTop();
        ASSERT_NE(w, nullptr);
        QWidget* frame = session.shownWindow(w);
        ASSERT_NE(frame, nullptr);
        session.settle();
        expectWithinTheScreen(frame, o.name);
        testsupport::expectControlsWithin(session.backend(), w, Room::Shown, o.name);
        EXPECT_TRUE(session.finish());
    }
}

}  // namespace
