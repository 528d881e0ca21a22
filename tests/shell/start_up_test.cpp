// The program from its start to its end, driven headless: the intro window, the main menu,
// its buttons, background pictures and external programs, and the exit codes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "drivers/driver.h"
#include "frame/codes.h"
#include "frame/globals.h"
#include "frame/procedure_registry.h"
#include "frame/program_end.h"
#include "records/config.h"
#include "records/plf.h"
#include "runtime/system/desktop_programs.h"
#include "runtime/text/fixed_text.h"
#include "shell/main_menu.h"
#include "shell/main_menu_window.h"
#include "shell/program_main.h"
#include "tests/frame/things_file.h"
#include "tests/support/temp_dir.h"

namespace {

namespace C = windows::main_menu::MenuControl;
// The main menu's title; tests wait for it to know the intro has given way to the menu, and the
// double blank must match exactly.
const char* const kTitle = "Ridar Uzad  Version 5.55";

class StartUpTest : public testing::Test {
  protected:
    void SetUp() override {
        // The exit code is reset so that ProgramExitCode reflects only this test's run.
        ResetProgramExitCode();
        // Every desktop launch is appended to launches, so tests can check the exact request,
        // command and working directory.
        desktop::SetLaunchRecorder([this](const desktop::Launch& l) { launches.push_back(l); });
    }
    void TearDown() override {
        // The recorder captures this, so it is cleared before the fixture goes away.
        desktop::SetLaunchRecorder(nullptr);
        for (const auto& [name, calls] : calls)
            RegisterProcedure(name, nullptr);
    }
    // Writes one PLF record whose product name the intro and the menu show. A failed ASSERT here
    // ends only this helper, not the test.
    static void storeProduct(const char* name) {
        ASSERT_EQ(PLF.create(), 0);
        ASSERT_EQ(PLF.open(), 0);
        PLF.clear();
        PLF::PRODUCTNAME.setText(name);
        ASSERT_EQ(PLF.add(), 0);
        PLF.close();
    }
    // Registers a stand-in for a procedure the main menu calls: it notes the request it
    // was called with.
    void registerStandIn(const std::string& name) {
        // operator[] makes an empty entry, so TearDown unregisters the name, and calls[name] is
        // empty rather than absent when it was never called.
        calls[name];
        RegisterProcedure(name, [this, name] {
            // The request is noted before it is cleared, so each entry is what the menu asked for
            // at that call.
            calls[name].push_back(GLO::Request);
            order.push_back(name);
            // Clearing the request and answering Cancelled returns to the menu as if the user
            // backed out, so no follow-up request is acted on.
            GLO::Request = 0;
            GLO::Response = RESP::Cancelled;
        });
    }
    std::string shown(int control) {
        return std::string(rt::clip(driver.active()->control(control)->shown));
    }
    void focus(int control) {
        // A Focus input is what a user moving to the control produces. The settle lets its
        // handler, such as the background change, run before the test reads the window.
        rt::Input in;
        in.kind = rt::Input::Kind::Focus;
        in.control = control;
        driver.active()->postInput(in);
        driver.settle();
    }
    std::string wallpaper() {
        // Folds three properties of control 0 into one string such as "image11.gif tiled 0".
        // describe writes a MenuBackground in the same form, so table rows and the program's own
        // table compare alike.
        rt::Window* w = driver.active();
        return w->propText(0, PROP::Wallpaper) + (w->prop(0, PROP::Tiled) ? " tiled" : " untiled") +
               " " + std::to_string(w->prop(0, PROP::WallpaperUntiled));
    }
    static std::string describe(const MenuBackground& b) {
        return std::string(b.picture) + (b.tiled ? " tiled" : " untiled") + " " +
               std::to_string(b.untiledProperty);
    }

    // Declared first, so the folder is entered before the driver is built and left only after the
    // driver is destroyed.
    testsupport::TempDir dir{/*enter=*/true};
    std::vector<desktop::Launch> launches;
    std::map<std::string, std::vector<long>> calls;
    std::vector<std::string> order;
    rt::Driver driver;
};

// An empty folder gives an intro with a blank name and a menu with a blank product name. Exiting
// leaves PLF.KVF and CONFIG.KVF existing but holding no records, and exactly one launch.
TEST_F(StartUpTest, FirstStartInAnEmptyFolderShowsABlankNameAndLeavesEmptyFiles) {
    driver.start(&ProgramMain);
    ASSERT_NE(driver.active(), nullptr);
    EXPECT_EQ(driver.active()->structure().label, "P1$WINDOW");
    EXPECT_EQ(shown(1), "");
    driver.waitWindow(kTitle);  // the intro window's first timer event gives way
    EXPECT_EQ(shown(C::ProductName), "");
    driver.press("E&xit");
    ASSERT_TRUE(driver.finish());
    EXPECT_EQ(ProgramExitCode(), 0);
    // The files are looked for in dir, the folder the fixture entered, so they were made in the
    // working directory.
    for (const char* name : {"PLF.KVF", "CONFIG.KVF"}) {
        EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
    }
    for (rt::RecordFile* file : {&PLF, &CONFIG}) {
        EXPECT_EQ(file->open(), 0) << file->name();
        EXPECT_EQ(file->records(), 0) << file->name();
        file->close();
    }
    ASSERT_EQ(launches.size(), 1u);  // the chime
    EXPECT_EQ(launches[0].request, "C:\\WINDOWS\\MEDIA\\Chimes.wav");
}

TEST_F(StartUpTest, ProductNameOfTheFirstRecordIsShownAndARightClickClosesTheIntro) {
    storeProduct("Tovik Contact Manager");
    driver.start(&ProgramMain);
    EXPECT_EQ(shown(1), "Tovik Contact Manager");
    // A right click closes the intro at once, without its timer. The menu then starts on the tiled
    // background.
    driver.key("RightClick");
    driver.settle();
    ASSERT_NE(driver.active(), nullptr);
    EXPECT_EQ(driver.active()->title(), kTitle);
    EXPECT_EQ(shown(C::ProductName), "Tovik Contact Manager");
    EXPECT_EQ(wallpaper(), "image1.gif tiled 0");
    driver.press(C::ExitButton);
    ASSERT_TRUE(driver.finish());
    EXPECT_EQ(ProgramExitCode(), 0);
}

TEST_F(StartUpTest, IntroClosesOnAnyMouseClickOrItsFirstTimerButNotOnAKey) {
    const char* const clicks[] = {"LeftClick", "DoubleClick", "RightClick"};
    for (const char* click : clicks) {
        SCOPED_TRACE(click);
        // Each kind of click gets a Driver of its own, so no intro state carries from one run to
        // the next.
        rt::Driver run;
        run.start(&ProgramMain);
        ASSERT_NE(run.active(), nullptr);
        EXPECT_EQ(run.active()->prop(0, PROP::Timer), 300);  // 3 seconds
        run.click(rt::ControlName{rt::ControlName::By::Number, 1, {}}, 0, click);
        ASSERT_NE(run.active(), nullptr);
        EXPECT_EQ(run.active()->title(), kTitle);
        run.close();
        ASSERT_TRUE(run.finish());
    }
    // A key is no click: the intro stays until its timer fires.
    driver.start(&ProgramMain);
    driver.key("Enter");
    driver.key("Space");
    ASSERT_NE(driver.active(), nullptr);
    EXPECT_EQ(driver.active()->structure().label, "P1$WINDOW");
    // Only the timer closes the intro, which shows that Enter and Space were ignored.
    driver.timer();
    ASSERT_NE(driver.active(), nullptr);
    EXPECT_EQ(driver.active()->title(), kTitle);
    driver.close();
    ASSERT_TRUE(driver.finish());
    EXPECT_EQ(ProgramExitCode(), 0);
}

TEST_F(StartUpTest, ButtonsWithoutTheirProcedureAreDisabledAndTheOthersCallIt) {
    // Only ZipCode is registered. Buttons that call a procedure are enabled only when it exists,
    // while the program launchers and Exit need none.
    registerStandIn("ZipCode");
    driver.start(&ProgramMain);
    driver.waitWindow(kTitle);
    rt::Window* w = driver.active();
    EXPECT_TRUE(w->isEnabled(C::ZipCodes));
    for (int c : {C::Names, C::Contacts, C::BlankChecks, C::Help, C::WebBookmarks})
        EXPECT_FALSE(w->isEnabled(c)) << c;
    for (int c : {C::Calculator, C::FileManager, C::WordProcessor, C::ExitButton})
        EXPECT_TRUE(w->isEnabled(c)) << c;
    driver.press("Zip Codes");
    EXPECT_THAT(calls["ZipCode"], testing::ElementsAre(REQ::None));
    driver.close();
    ASSERT_TRUE(driver.finish());
}

// Each row focuses a control and then presses it. A nullptr in onSelected means focusing leaves
// the picture unchanged, and a nullptr in afterCall means the return keeps the selected picture.
// For Appointments, focus shows "image9.gif untiled 1" and the return shows "Image4.gif untiled
// 1".
TEST_F(StartUpTest, BackgroundPictureFollowsTheFocusAndTheReturnOfEachCall) {
    struct Row {
        int control;
        const char* onSelected;  // nullptr: unchanged
        const char* afterCall;
    };
    const Row table[] = {
        {C::BlankChecks, "image10.gif untiled 1", nullptr},
        {C::Appointments, "image9.gif untiled 1", "Image4.gif untiled 1"},
        {C::Contacts, "image5.gif untiled 1", nullptr},
        {C::MonthlyDrafts, "image10.gif untiled 1", nullptr},
        {C::CheckRegister, "image10.gif untiled 1", nullptr},
        {C::ChecksToPrint, "image10.gif untiled 1", nullptr},
        {C::Invoices, "image3.gif untiled 1", "image2.gif tiled 0"},
        {C::BusinessCards, nullptr, "image1.gif tiled 0"},
        {C::AreaCodes, "image12.gif tiled 0", "image2.gif tiled 0"},
        {C::ZipCodes, "image11.gif tiled 0", "Image4.gif untiled 1"},
        {C::Names, "image7.gif untiled 1", nullptr},
        {C::WebBookmarks, "image6.gif untiled 1", "image7.gif untiled 1"},
        {C::ImportExport, nullptr, nullptr},
        {C::Help, nullptr, nullptr},
    };
    // Every procedure the menu calls is stood in for, so each button is enabled and each press
    // returns at once.
    for (const char* name : {"BrowseMAIL", "BrowseContacts", "BrowseAppointments",
                             "SelectInvoiceCompany", "PostChecksToPrint", "BrowseCheckRegister",
                             "BrowseMonthlyDrafts", "ClearBlankCheckNumbers", "BrowseBlankChecks",
                             "ZipCode", "AreaCodes", "ImportExportMenu", "BrowsePrintBusinessCards",
                             "HelpBrowse", "WebBookMarks", "Information", "PrivateLabelMenu"})
        registerStandIn(name);
    driver.start(&ProgramMain);
    driver.waitWindow(kTitle);
    // Rows run in table order and each starts from the picture the previous row left. Moving a row
    // changes the expected picture of any row with a nullptr.
    for (const Row& row : table) {
        SCOPED_TRACE(row.control);
        std::string before = wallpaper();
        focus(row.control);
        std::string selected = row.onSelected ? row.onSelected : before;
        EXPECT_EQ(wallpaper(), selected);
        driver.press(row.control);
        EXPECT_EQ(wallpaper(), row.afterCall ? row.afterCall : selected);
    }
    // The table the program keeps says the same.
    EXPECT_EQ(describe(*BackgroundOnSelected(C::ZipCodes)), "image11.gif tiled 0");
    // BackgroundAfterCall holds no value for Contacts, which matches the nullptr afterCall in its
    // row.
    EXPECT_FALSE(BackgroundAfterCall(C::Contacts).has_value());

    // "Print Blank Checks" clears the numbers before the list opens; "Invoice Files" asks
    // for a selection; everything else is called without a request.
    auto at = [&](const std::string& name) {
        // Gives the index of the first call of a name, or order.size() when it was never called.
        return std::find(order.begin(), order.end(), name) - order.begin();
    };
    EXPECT_LT(at("ClearBlankCheckNumbers"), at("BrowseBlankChecks"));
    EXPECT_THAT(calls["SelectInvoiceCompany"], testing::ElementsAre(REQ::Select));
    EXPECT_THAT(calls["BrowseMAIL"], testing::ElementsAre(REQ::None));
    EXPECT_EQ(std::string(GLO::HelpTopic.clipped()), "Print The Manual");

    // The information item and the notice region both call Information, hence two calls.
    driver.press(C::InformationItem);
    driver.press(C::NoticeRegion);
    EXPECT_EQ(calls["Information"].size(), 2u);
    // This key combination reaches PrivateLabelMenu, which no button calls.
    driver.key("Alt+Shift+Insert");
    driver.settle();
    EXPECT_EQ(calls["PrivateLabelMenu"].size(), 1u);
    driver.press("E&xit");
    ASSERT_TRUE(driver.finish());
    EXPECT_EQ(ProgramExitCode(), 0);
}

// PATH for the length of a test: a folder holding only the given programs (empty scripts).
class ProgramsOnPath {
  public:
    // Each name becomes an executable empty shell script in a fresh temporary folder, and PATH
    // becomes that folder alone. Only these programs can be found; with none given, nothing is.
    explicit ProgramsOnPath(std::initializer_list<const char*> programs) {
        const char* old = std::getenv("PATH");
        saved_ = old ? old : "";
        for (const char* name : programs) {
            const std::filesystem::path file = bin_ / name;
            std::ofstream(file) << "#!/bin/sh\n";
            std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        }
        setenv("PATH", bin_.path().c_str(), 1);
    }
    // Restores the saved PATH; a PATH unset before comes back set but empty.
    ~ProgramsOnPath() { setenv("PATH", saved_.c_str(), 1); }

  private:
    testsupport::TempDir bin_;
    std::string saved_;
};

TEST_F(StartUpTest, ExternalProgramsAreStartedInTheWorkingDirectoryWithoutWaiting) {
    ProgramsOnPath installed{"gnome-calculator", "xdg-open", "libreoffice"};
    driver.start(&ProgramMain);
    driver.waitWindow(kTitle);
    // Cleared so the launch made at start-up is not counted with the three buttons.
    launches.clear();
    driver.press("Calculator");
    driver.press("Windows File Manager");
    driver.press("Word Processor");
    EXPECT_EQ(driver.active()->title(), kTitle);
    ASSERT_EQ(launches.size(), 3u);
    // The requests keep their trailing blank. The resolved command is checked only to be
    // non-empty, since it depends on the programs found.
    EXPECT_EQ(launches[0].request, "calc.exe ");
    EXPECT_EQ(launches[1].request, "winfile.exe ");
    EXPECT_EQ(launches[2].request, "write.exe ");
    for (const auto& l : launches) {
        EXPECT_EQ(l.workingDirectory, std::filesystem::current_path()) << l.request;
        EXPECT_FALSE(l.command.empty()) << l.request;
    }
    // The file manager is opened on the working directory.
    EXPECT_EQ(launches[1].command.back(), std::filesystem::current_path().string());
    driver.close();
    ASSERT_TRUE(driver.finish());
}

TEST_F(StartUpTest, AProgramThatIsNotInstalledIsReportedAndTheMenuGoesOn) {
    // No program is on PATH, so every launcher fails, shows its message, and after OK leaves the
    // menu active.
    ProgramsOnPath nothing{};
    driver.start(&ProgramMain);
    driver.waitWindow(kTitle);
    const struct {
        const char* button;
        const char* text;
    } cases[] = {
        {"Calculator", "No calculator could be started: none is installed on this computer."},
        {"Windows File Manager",
         "No file manager could be started: none is installed on this computer."},
        {"Word Processor",
         "No word processor could be started: none is installed on this computer."},
    };
    for (const auto& c : cases) {
        driver.press(c.button);
        driver.expectMessage(c.text);
        driver.answer("OK");
        EXPECT_EQ(driver.active()->title(), kTitle) << c.button;
    }
    driver.close();
    ASSERT_TRUE(driver.finish());
}

TEST_F(StartUpTest, AnUnusableRecordFileEndsTheProgramWithANonZeroExitCode) {
    rt::RecordFile& wrong = testsupport::thingsOtherLayout();
    // Written under PLF's name with another layout, so the program's open of PLF.KVF fails its
    // declaration check.
    wrong.setName("PLF.KVF");
    ASSERT_EQ(wrong.create(), 0);
    wrong.close();
    // The shared object gets its own name back, so later users of thingsOtherLayout do not open
    // PLF.KVF.
    wrong.setName("THINGS.KVF");
    driver.start(&ProgramMain);
    driver.expectMessage(
        "Error: (Invalid Record Declaration (47)) accessing PLF.KVF.  Press OK to end this "
        "application.");
    driver.answer("OK");
    driver.expectMessage("Invalid File!");
    driver.answer("OK");
    ASSERT_TRUE(driver.finish());
    EXPECT_NE(ProgramExitCode(), 0);
}

// Without a mouse: Tab from the menu's first focus reaches every tool button in the tool bar's
// order (each announcing itself, so that the background follows it), and Space or Enter on a
// tool button calls what it names.
TEST_F(StartUpTest, EveryToolButtonIsReachedByTabAndPressedBySpaceOrEnter) {
    struct Row {
        int control;
        const char* calls;  // the procedure called, or the program started
    };
    const Row toolBar[] = {
        {C::Names, "BrowseMAIL"},
        {C::Contacts, "BrowseContacts"},
        {C::Appointments, "BrowseAppointments"},
        {C::Invoices, "SelectInvoiceCompany"},
        {C::ChecksToPrint, "PostChecksToPrint"},
        {C::CheckRegister, "BrowseCheckRegister"},
        {C::MonthlyDrafts, "BrowseMonthlyDrafts"},
        {C::BlankChecks, "BrowseBlankChecks"},
        {C::ZipCodes, "ZipCode"},
        {C::AreaCodes, "AreaCodes"},
        {C::ImportExport, "ImportExportMenu"},
        {C::Calculator, "calc.exe"},
        {C::FileManager, "winfile.exe"},
        {C::BusinessCards, "BrowsePrintBusinessCards"},
        {C::WordProcessor, "write.exe"},
        {C::Help, "HelpBrowse"},
    };
    for (const char* name :
         {"BrowseMAIL", "BrowseContacts", "BrowseAppointments", "SelectInvoiceCompany",
          "PostChecksToPrint", "BrowseCheckRegister", "BrowseMonthlyDrafts",
          "ClearBlankCheckNumbers", "BrowseBlankChecks", "ZipCode", "AreaCodes", "ImportExportMenu",
          "BrowsePrintBusinessCards", "HelpBrowse", "WebBookMarks"})
        registerStandIn(name);
    ProgramsOnPath installed{"gnome-calculator", "xdg-open", "libreoffice"};
    driver.start(&ProgramMain);
    driver.waitWindow(kTitle);
    rt::Window* w = driver.active();
    // Tab from the first focus until it comes round, every control it stops on.
    std::vector<int> stops;
    // Tabs at most 40 times and stops at the first control reached twice. The cap ends the loop if
    // the focus never comes round.
    for (int i = 0; i < 40; ++i) {
        driver.key("Tab");
        driver.settle();
        if (std::find(stops.begin(), stops.end(), w->focus()) != stops.end()) break;
        stops.push_back(w->focus());
    }
    std::vector<int> toolStops;
    // Only tool-bar controls are kept, so other stops in the cycle do not affect the order check.
    for (int c : stops)
        if (std::any_of(std::begin(toolBar), std::end(toolBar),
                        [c](const Row& r) { return r.control == c; }))
            toolStops.push_back(c);
    std::vector<int> expected;
    for (const Row& r : toolBar)
        expected.push_back(r.control);
    EXPECT_EQ(toolStops, expected);
    // Reached by Tab, "Zip Codes" shows its picture as it takes the focus.
    while (w->focus() != C::ZipCodes) {
        driver.key("Tab");
        driver.settle();
    }
    EXPECT_EQ(wallpaper(), "image11.gif tiled 0");

    // Alternates the keys, starting with Space, so both activate buttons across the table.
    bool enter = false;
    for (const Row& row : toolBar) {
        SCOPED_TRACE(row.calls);
        while (w->focus() != row.control) {
            driver.key("Tab");
            driver.settle();
        }
        const std::size_t calledBefore = order.size();
        const std::size_t startedBefore = launches.size();
        driver.key(enter ? "Enter" : "Space");
        driver.settle();
        enter = !enter;
        // A called procedure wins over a launch; with neither, "nothing" fails the check. rt::clip
        // makes a request such as "calc.exe " compare equal to "calc.exe".
        const std::string what = order.size() > calledBefore       ? order.back()
                                 : launches.size() > startedBefore ? launches.back().request
                                                                   : "nothing";
        EXPECT_EQ(rt::clip(what), row.calls);
    }
    driver.close();
    ASSERT_TRUE(driver.finish());
}

}  // namespace
