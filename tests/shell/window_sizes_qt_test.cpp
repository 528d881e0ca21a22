// The resizable windows of the program in real widgets (offscreen), opened by their own
// procedures: made half and twice the size they opened at, every control stands within the
// room the window shows (scaled down by the window's resizer, none cut off), and back at the
// opening size each is the same picture, pixel for pixel. A seeded random run of sizes, back
// and forth, keeps to the same two rules (TOVIK_RESIZE_SEEDS="s1 s2 ..." runs other seeds).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "checks/check_procedures.h"
#include "contacts/contact_procedures.h"
#include "followups/followup_procedures.h"
#include "frame/codes.h"
#include "frame/globals.h"
#include "genealogy/genealogy_procedures.h"
#include "information/information_procedures.h"
#include "labels/label_procedures.h"
#include "reference/reference_procedures.h"
#include "tests/runtime/qt/qt_test_support.h"
#include "tests/shell/window_room.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::Room;

struct Opening {
    const char* name;
    void (*procedure)();
    long request;
    Room half;  // where its controls stand at half its size
};

// Every window the user can resize that keeps its controls in proportion (the information
// and help lists and forms keep theirs too, in a frame of one size), and the one resizable
// form without a resizer, whose client area scrolls instead.
const Opening kResizable[] = {
    {"zip list (select)", &ZipCode, REQ::Select, Room::Shown},
    {"zip list", &ZipCode2, REQ::None, Room::Shown},
    {"zip form", &UpdateZip, REQ::Insert, Room::Shown},
    {"area code list", &AreaCodes, REQ::None, Room::Shown},
    {"area code maintenance list", &UpdateAreaCodes, REQ::None, Room::Shown},
    {"area code form", &UpdateAreaCode, REQ::Insert, Room::Shown},
    {"bookmark list", &WebBookMarks, REQ::None, Room::Shown},
    {"bookmark form", &UpdateWeb, REQ::Insert, Room::Shown},
    {"software name list", &AddProductName, REQ::None, Room::Shown},
    {"software name form", &UpdatePLF, REQ::Insert, Room::Shown},
    {"business card list", &BrowsePrintBusinessCards, REQ::None, Room::Shown},
    {"business card form", &UpdatePrintCards, REQ::Insert, Room::Shown},
    {"sponsor list", &Sponsor, REQ::None, Room::Shown},
    {"up-line list", &BrowseUpline, REQ::None, Room::Shown},
    {"levels list", &BrowseLevels, REQ::None, Room::Shown},
    {"add contacts", &AddContacts, REQ::None, Room::Shown},
    {"contacts list", &BrowseMAIL, REQ::None, Room::Shown},
    {"check search", &SearchChecks, REQ::Search, Room::Scrolled},
};

class WindowSizesQt : public testing::Test {
  protected:
    void SetUp() override {
        RegisterContactProcedures();
        RegisterReferenceProcedures();
        RegisterCheckProcedures();
        RegisterGenealogyProcedures();
        RegisterFollowUpProcedures();
        RegisterInformationProcedures();
        RegisterLabelProcedures();
    }

    // Opens the window of `o` in a session of its own; nullptr (and a failure) when it does
    // not show.
    rt::Window* open(qttest::QtSession& session, const Opening& o) {
        // A caret that blinks would make two pictures of one window differ.
        QApplication::setCursorFlashTime(0);
        const long request = o.request;
        void (*procedure)() = o.procedure;
        session.start([request, procedure] {
            GLO::Request = request;
            procedure();
        });
        rt::Window* w = session.shownTop();
        if (!w || !session.shownWindow(w)) ADD_FAILURE() << o.name << " did not open";
        return w;
    }

    static void resizeTo(qttest::QtSession& session, QWidget* frame, QSize size) {
        frame->resize(size);
        session.settle();
    }

    // The window as it shows, kept as NAME.png in the folder TOVIK_WINDOW_SIZES_PICTURES
    // names, when it names one, to be looked at.
    static QImage picture(qttest::QtSession& session, QWidget* frame,
                          const std::string& name = {}) {
        session.settle();
        QImage image = frame->grab().toImage();
        if (const char* folder = std::getenv("TOVIK_WINDOW_SIZES_PICTURES");
            folder && !name.empty())
            image.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
        return image;
    }

    testsupport::TempDir dir{/*enter=*/true};
};

TEST_F(WindowSizesQt, HalfAndTwiceTheSizeShowEveryControlAndTheOpeningSizeComesBackAsItWas) {
    for (const Opening& o : kResizable) {
        SCOPED_TRACE(o.name);
        qttest::QtSession session;
        rt::Window* w = open(session, o);
        if (!w) continue;
        QWidget* frame = session.backend().windowWidget(w);
        const QSize opened = frame->size();
        const QImage before = picture(session, frame);
        testsupport::expectControlsWithin(session.backend(), w, Room::Shown, "as opened");

        resizeTo(session, frame, opened / 2);
        // The frame takes whole dialog units, which the model holds.
        EXPECT_LE(std::abs(frame->width() - opened.width() / 2), 3);
        EXPECT_LE(std::abs(frame->height() - opened.height() / 2), 3);
        testsupport::expectControlsWithin(session.backend(), w, o.half, "half");
        picture(session, frame, std::string(o.name) + " half");
        resizeTo(session, frame, opened * 2);
        testsupport::expectControlsWithin(session.backend(), w, Room::Shown, "twice");
        picture(session, frame, std::string(o.name) + " twice");

        resizeTo(session, frame, opened);
        EXPECT_EQ(picture(session, frame), before) << "not the same at its opening size";
        EXPECT_TRUE(session.finish());
    }
}

// Seeds that once found a fault stay in this list.
std::vector<unsigned> resizeSeeds() {
    std::vector<unsigned> seeds = {1, 7, 63};
    if (const char* more = std::getenv("TOVIK_RESIZE_SEEDS")) {
        seeds.clear();
        std::istringstream in(more);
        for (unsigned s; in >> s;)
            seeds.push_back(s);
    }
    return seeds;
}

TEST_F(WindowSizesQt, RandomSizesBackAndForthKeepEveryControlShown) {
    const Opening* windows[] = {&kResizable[1], &kResizable[7], &kResizable[11], &kResizable[16]};
    for (unsigned seed : resizeSeeds()) {
        std::mt19937 random(seed);
        for (const Opening* o : windows) {
            SCOPED_TRACE(std::string(o->name) + ", seed " + std::to_string(seed));
            qttest::QtSession session;
            rt::Window* w = open(session, *o);
            if (!w) continue;
            QWidget* frame = session.backend().windowWidget(w);
            const QSize opened = frame->size();
            const QImage before = picture(session, frame);
            std::uniform_int_distribution<int> percent(45, 220);
            for (int step = 0; step < 5; ++step) {
                const QSize size(opened.width() * percent(random) / 100,
                                 opened.height() * percent(random) / 100);
                SCOPED_TRACE("step " + std::to_string(step) + ": " + std::to_string(size.width()) +
                             " x " + std::to_string(size.height()));
                resizeTo(session, frame, size);
                testsupport::expectControlsWithin(session.backend(), w, Room::Shown, "resized");
            }
            resizeTo(session, frame, opened);
            EXPECT_EQ(picture(session, frame), before) << "not the same at its opening size";

            EXPECT_TRUE(session.finish());
        }
    }
}

}  // namespace
