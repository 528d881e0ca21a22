// The destination question: its answers and what it sets on TARGET:Printer.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "drivers/driver.h"
#include "frame/report_destination.h"
#include "runtime/print/printer.h"
#include "runtime/qt/print_backend.h"
#include "runtime/text/fixed_text.h"
#include "tests/frame/report_test_pages.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/short_wait_seconds.h"
#include "tests/support/silent_print_service.h"
#include "tests/support/temp_dir.h"

namespace {

int askDestination(const std::function<void(rt::Driver&)>& drive) {
    int answer = 0;
    rt::Driver d;
    d.start([&] { answer = SelectReportDestination(); });
    d.waitWindow("Report Destination");
    drive(d);
    d.finish();
    return answer;
}

void openOptions(rt::Driver& d) {
    d.press("Options");
    d.waitWindow("Print Options");
}

class DestinationTest : public testing::Test {
  protected:
    void SetUp() override { testsupport::resetRecordingPrinter(); }
};

TEST_F(DestinationTest, OkAtOnceViewsWithOneUncollatedCopy) {
    EXPECT_EQ(askDestination([](rt::Driver& d) {
                  EXPECT_EQ(rt::clip(d.text(rt::ControlName::parse("2"))), "Test Printer");
                  d.press("OK");
              }),
              DEST::View);
    auto state = testsupport::printerState();
    EXPECT_EQ(state.copies, 1);
    EXPECT_FALSE(state.collate);
    EXPECT_FALSE(state.printToFile);
}

TEST_F(DestinationTest, PrintReportAnswersPrint) {
    EXPECT_EQ(askDestination([](rt::Driver& d) {
                  d.press("Print Report");
                  d.press("OK");
              }),
              DEST::Print);
}

TEST_F(DestinationTest, OptionsCancelKeepsWhatWasEnteredAndOkSetsIt) {
    askDestination([](rt::Driver& d) {
        openOptions(d);
        d.type(3, "3");
        d.press("Collate");
        d.type(3, "16");  // refused: 1 to 15 only
        d.press("Cancel");
        d.waitWindow("Report Destination");
        d.press("OK");
    });
    auto state = testsupport::printerState();
    EXPECT_EQ(state.copies, 3);
    EXPECT_TRUE(state.collate);
}

TEST_F(DestinationTest, CancelSetsNothingEvenAfterOptionsWereChosen) {
    EXPECT_EQ(askDestination([](rt::Driver& d) {
                  openOptions(d);
                  d.type(3, "4");
                  d.press("Print To FIle");
                  d.type(7, "out.pdf");
                  d.press("OK");
                  d.waitWindow("Report Destination");
                  d.press("Cancel");
              }),
              DEST::Cancel);
    auto state = testsupport::printerState();
    EXPECT_EQ(state.copies, 1);
    EXPECT_FALSE(state.printToFile);
}

TEST_F(DestinationTest, PrintToFileFollowsItsCheckBoxEveryTime) {
    // A file chosen with the file button alone does not switch printing into a file on.
    askDestination([](rt::Driver& d) {
        openOptions(d);
        d.press(8);
        auto dialogs = d.backend().pendingDialogs();
        ASSERT_EQ(dialogs.size(), 1u);
        ASSERT_EQ(dialogs[0]->filters.size(), 1u);  // the format that is written
        EXPECT_EQ(dialogs[0]->filters[0].pattern, "*.pdf");
        d.answer("/tmp/chosen.pdf");
        EXPECT_EQ(rt::clip(d.text(rt::ControlName::parse("7"))), "/tmp/chosen.pdf");
        d.press("OK");
        d.waitWindow("Report Destination");
        d.press("OK");
    });
    EXPECT_FALSE(testsupport::printerState().printToFile);

    askDestination([](rt::Driver& d) {
        openOptions(d);
        d.press("Print To FIle");
        d.type(7, "report.pdf");
        d.press("OK");
        d.waitWindow("Report Destination");
        d.press("OK");
    });
    auto state = testsupport::printerState();
    EXPECT_TRUE(state.printToFile);
    EXPECT_EQ(state.fileName, "report.pdf");

    // The next report with the box clear goes to the device again.
    askDestination([](rt::Driver& d) { d.press("OK"); });
    EXPECT_FALSE(testsupport::printerState().printToFile);
}

// The file printed into is named as the file system names it: a file chosen in the dialog
// keeps its whole name while the entry shows it in the program's characters, and a name
// typed into the entry is taken from them.
TEST_F(DestinationTest, TheFilePrintedIntoKeepsTheFileSystemsName) {
    struct Case {
        const char* chosen;  // in the dialog; none: typed
        const char* entry;   // what the entry shows, or what is typed into it
        const char* file;    // the file printed into
    } cases[] = {
        {"/tmp/jos\xC3\xA9/Montr\xC3\xA9"
         "al.pdf",
         "/tmp/jos\xE9/Montr\xE9"
         "al.pdf",
         "/tmp/jos\xC3\xA9/Montr\xC3\xA9"
         "al.pdf"},
        {"/tmp/\xC5\x82ukasz/caf\xC3\xA9.pdf", "/tmp/?ukasz/caf\xE9.pdf",
         "/tmp/\xC5\x82ukasz/caf\xC3\xA9.pdf"},
        {nullptr, "caf\xE9.pdf", "caf\xC3\xA9.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        askDestination([&](rt::Driver& d) {
            openOptions(d);
            d.press("Print To FIle");
            if (c.chosen) {
                d.press(8);
                d.answer(c.chosen);
                EXPECT_EQ(rt::clip(d.text(rt::ControlName::parse("7"))), c.entry);
            } else {
                d.type(7, c.entry);
            }
            d.press("OK");
            d.waitWindow("Report Destination");
            d.press("OK");
        });
        EXPECT_EQ(testsupport::printerState().fileName, c.file);
    }
}

TEST_F(DestinationTest, APrinterChosenWithSelectIsNamedInBothWindowsAtOnce) {
    std::string title, inOptions, inDestination;
    std::vector<std::string> offered;
    askDestination([&](rt::Driver& d) {
        openOptions(d);
        d.press("Select");
        auto dialog = d.backend().pendingDialogs().at(0);
        title = dialog->title;
        offered = dialog->printers;
        dialog->printer.device = "Other Printer";
        d.answer("OK");
        inOptions = rt::clip(d.text(rt::ControlName::parse("10")));
        d.press("OK");
        d.waitWindow("Report Destination");
        inDestination = rt::clip(d.text(rt::ControlName::parse("2")));
        d.press("OK");
    });
    EXPECT_EQ(title, "Select A Printer");
    EXPECT_EQ(offered, std::vector<std::string>{"Test Printer"});  // what the backend lists
    EXPECT_EQ(inOptions, "Other Printer");
    EXPECT_EQ(inDestination, "Other Printer");
    EXPECT_EQ(testsupport::printerState().device, "Other Printer");
}

}  // namespace

namespace {

// What the user confirms in "Select A Printer" becomes the options: printing into the file
// chosen there, its copies and collation; the printer stays the one the windows named.
TEST_F(DestinationTest, WhatSelectAPrinterConfirmsBecomesTheOptions) {
    std::string entry;
    askDestination([&](rt::Driver& d) {
        openOptions(d);
        d.press("Select");
        auto dialog = d.backend().pendingDialogs().at(0);
        EXPECT_EQ(dialog->printer.mostCopies, 15);  // the range of "Print Options"
        dialog->printer.printToFile = true;
        dialog->printer.fileName = "/tmp/from the dialog.pdf";
        dialog->printer.copies = 3;
        dialog->printer.collate = true;
        d.answer("OK");
        entry = rt::clip(d.text(rt::ControlName::parse("7")));
        d.press("OK");
        d.waitWindow("Report Destination");
        d.press("OK");
    });
    EXPECT_EQ(entry, "/tmp/from the dialog.pdf");
    auto state = testsupport::printerState();
    EXPECT_TRUE(state.printToFile);
    EXPECT_EQ(state.fileName, "/tmp/from the dialog.pdf");
    EXPECT_EQ(state.copies, 3);
    EXPECT_TRUE(state.collate);
    EXPECT_EQ(state.device, "Test Printer");
}

// A print service that takes the connection and says nothing: "Select A Printer" says so
// instead of waiting on it for the list of printers, and the options stay as they were.
TEST_F(DestinationTest, APrintServiceThatDoesNotAnswerIsSaidInsteadOfListingPrinters) {
    class SilentService : public rt::PrintBackend {
      public:
        std::string defaultPrinterName() override { return {}; }
        std::string silence() override {
            return "the print service at /run/x.sock does not answer";
        }
        bool print(rt::PageSource&, const rt::PrintSettings&, std::string&) override {
            return false;
        }
    };
    rt::printer().setBackend(std::make_shared<SilentService>());
    std::vector<std::shared_ptr<rt::Dialog>> shown;
    askDestination([&](rt::Driver& d) {
        openOptions(d);
        d.press("Select");
        shown = d.backend().pendingDialogs();
        d.answer("OK");
        d.waitWindow("Print Options");
        d.press("Cancel");
        d.waitWindow("Report Destination");
        d.press("Cancel");
    });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->kind, rt::DialogKind::Message);
    EXPECT_EQ(shown[0]->caption, "Select A Printer");
    EXPECT_EQ(shown[0]->text,
              "The printers cannot be listed: the print service at /run/x.sock does not answer.");
}

// A print service that takes the connection and never answers, its silence forgotten by the
// time of the next click: both windows read the printer after every event, yet the service
// is asked once for all the clicks, and asked again only when the user lists the printers.
TEST_F(DestinationTest, AServiceThatDoesNotAnswerIsAskedOnceForAllTheClicks) {
    testsupport::TempDir dir;
    // No default of the user's own: the service itself is asked.
    testsupport::ScopedVariable lpdest("LPDEST", std::nullopt),
        printerName("PRINTER", std::nullopt), home("HOME", dir.path().string()),
        serverRoot("CUPS_SERVERROOT", dir.path().string());
    testsupport::ShortWaitSeconds seconds(5);
    testsupport::SilentPrintService silent(testsupport::SilentAt::LookUp);
    ASSERT_EQ(silent.start(), "");
    rt::qt::installPrintBackend();
    std::string shown;
    askDestination([&](rt::Driver& d) {
        // Each click comes after the service's silence is no longer remembered by the
        // connection: a look-up at a click would connect again.
        auto click = [&](const char* button) {
            std::this_thread::sleep_for(seconds(30));
            d.press(button);
        };
        openOptions(d);
        click("Print To FIle");
        click("Print To FIle");
        click("Collate");
        click("OK");
        d.waitWindow("Report Destination");
        click("Options");
        d.waitWindow("Print Options");
        shown = rt::clip(d.text(rt::ControlName::parse("10")));
        click("Cancel");
        d.waitWindow("Report Destination");
        click("Cancel");
    });
    EXPECT_EQ(silent.connections(), 1);
    EXPECT_EQ(shown.rfind("The print service at ", 0), 0u) << shown;  // the silence, cut to fit
}

// A print file name that is a folder is said to be one at once, before any question of
// replacing it; the window stays and nothing is set.
TEST_F(DestinationTest, AFolderAsThePrintFileIsSaidBeforeAnyQuestion) {
    testsupport::TempDir dir{/*enter=*/true};
    std::filesystem::create_directory("subdir");
    std::vector<std::string> messages;
    const int answer = askDestination([&](rt::Driver& d) {
        openOptions(d);
        d.press("Print To FIle");
        d.type(7, "subdir");
        d.press("OK");
        d.waitWindow("Report Destination");
        d.press("OK");
        for (auto& dialog : d.backend().pendingDialogs())
            messages.push_back(dialog->text);
        d.answer("OK");
        d.waitWindow("Report Destination");
        d.press("Cancel");
    });
    EXPECT_EQ(answer, DEST::Cancel);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "subdir is a folder: printing into a file needs the name of a file.");
    EXPECT_FALSE(testsupport::printerState().printToFile);
}

}  // namespace
