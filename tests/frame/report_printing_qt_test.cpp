// A report printed as the program prints it, driven by a scenario through the destination
// window: into a PDF file under the name typed (headless and through real widgets), and on
// paper through the print service, a virtual PDF printer queue of a print server this test
// starts itself. Printed from the preview, the report gives the keyboard back to the window
// that ran it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "drivers/driver.h"
#include "drivers/qt/qt_driver.h"
#include "frame/codes.h"
#include "frame/globals.h"
#include "frame/record_report.h"
#include "frame/report_destination.h"
#include "runtime/print/printer.h"
#include "runtime/qt/page_painter.h"
#include "runtime/qt/print_backend.h"
#include "runtime/text/fixed_text.h"
#include "runtime/ui/dialogs.h"
#include "tests/frame/report_test_pages.h"
#include "tests/runtime/qt/qt_test_support.h"
#include "tests/support/pdf_report.h"
#include "tests/support/print_service.h"
#include "tests/support/program_hold.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

rt::RecordFile& names() {
    static rt::RecordFile* file =
        new rt::RecordFile(rt::FileDecl("PRINTED", "PRN:")
                               .attributes(rt::CREATE | rt::THREAD)
                               .STRING("PRN:NAME", 20)
                               .KEY("PRN:KEYNAME", rt::DUP | rt::NOCASE, {"PRN:NAME"}));
    return *file;
}

// Labels of every name, in name order.
class PrintNames : public ReportPass {
  public:
    PrintNames() : ReportPass("NameLabels", {&names()}, sheet(), options()) {}

  protected:
    ReportStructurePtr makeReport() override {
        return testsupport::labelReport([this] { return line_; });
    }
    int recordVerdict() override { return VERDICT::Take; }
    void beforeDetail() override { line_ = "LABEL " + std::string(rt::clip(name_.text())); }

  private:
    static PassSheet sheet() {
        PassSheet s;
        s.file = &names();
        s.key = "PRN:KEYNAME";
        s.displayName = "PRINTED";
        return s;
    }
    static ReportOptions options() {
        ReportOptions o;
        o.labelLayout = true;
        return o;
    }
    rt::Field name_{names(), "PRN:NAME"};
    std::string line_;
};

void makeNames(int count) {
    rt::RecordFile& f = names();
    if (f.create() == 0 && f.open() == 0) {
        rt::Field name(f, "PRN:NAME");
        for (int i = 1; i <= count; ++i) {
            char text[16];
            std::snprintf(text, sizeof text, "NAME %03d", i);
            f.clear();
            name.setText(text);
            f.add();
        }
        f.close();
    }
}

// The program of these tests: 31 names (two pages of labels), the report, and a message
// once it is done, so that a scenario can wait for the end of the printing.
void printThirtyOneLabels() {
    makeNames(31);
    PrintNames().run();
    rt::message("The labels are printed.");
}

// Both pages of labels, every label once, in the PDF file, with the footer a page shows:
// unnumbered when printed without the preview, which numbers the pages.
void expectTheLabels(const fs::path& pdf, const char* footer = "Page xxxxx of xxxxx",
                     int pages = 2) {
    ASSERT_TRUE(fs::exists(pdf)) << pdf;
    EXPECT_THAT(testsupport::commandOutput("pdfinfo '" + pdf.string() + "' 2>/dev/null"),
                testing::ContainsRegex("Pages: +" + std::to_string(pages) + "\n"));
    const std::string text =
        testsupport::commandOutput("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
    for (const char* label : {"LABEL NAME 001", "LABEL NAME 030", "LABEL NAME 031"})
        EXPECT_THAT(text, HasSubstr(label));
    EXPECT_THAT(text, HasSubstr(footer));
}

rt::ScenarioResult runWith(bool widgets, const std::string& script) {
    std::istringstream in(script);
    if (!widgets) return rt::runScenario(in, &printThirtyOneLabels, "printing");
    rt::qt::QtDriver driver;
    return rt::runScenarioWith(driver, in, &printThirtyOneLabels, "printing");
}

class PrintIntoAFile : public testing::TestWithParam<bool> {};

TEST_P(PrintIntoAFile, TheScenarioFindsThePdfUnderTheNameTyped) {
    testsupport::TempDir dir{/*enter=*/true};
    rt::qt::ensureApplication();
    rt::printer().reset();
    rt::qt::installPrintBackend();
    const std::string script = R"(
window "Report Destination"
press "Options"
window "Print Options"
press "Print To FIle"
type 7 "names.pdf"
press "OK"
window "Report Destination"
press "Print Report"
press "OK"
expect message "The labels are printed."
answer "OK"
)";
    rt::ScenarioResult result = runWith(GetParam(), script);
    ASSERT_TRUE(result.passed) << result.report;
    expectTheLabels(dir / "names.pdf");
    rt::printer().reset();
}

TEST(PrintFromThePreview, ThePreviewClosesAndTheCallerHasTheKeyboardAgain) {
    testsupport::TempDir dir{/*enter=*/true};
    rt::qt::ensureApplication();
    rt::printer().reset();
    rt::qt::installPrintBackend();
    makeNames(31);
    qttest::CallerWindow caller{[] { PrintNames().run(); }};
    rt::qt::QtDriver driver;
    auto step = [&driver](const char* what, const std::function<void()>& act) {
        try {
            act();
        } catch (const std::exception& e) {
            ADD_FAILURE() << what << ": " << e.what() << "\n" << driver.dump();
            return false;
        }
        return true;
    };
    using rt::ControlName;
    driver.start([&] { caller(); });
    ASSERT_TRUE(step("into the destination window", [&] {
        driver.waitWindow("Caller");
        driver.press(ControlName::parse("\"Call\""));
        driver.waitWindow("Report Destination");
        driver.press(ControlName::parse("\"Options\""));
        driver.waitWindow("Print Options");
        driver.press(ControlName::parse("\"Print To FIle\""));
        driver.type(ControlName::parse("7"), "names.pdf");
        driver.press(ControlName::parse("\"OK\""));
        driver.waitWindow("Report Destination");
        driver.press(ControlName::parse("\"OK\""));
    }));
    ASSERT_TRUE(step("printing from the preview", [&] {
        driver.waitWindow("Report Preview");
        driver.press(ControlName::parse("1"));  // the tool bar's print button
        driver.waitWindow("Print Options");
        driver.press(ControlName::parse("\"OK\""));
    }));
    // Not through the driver's wait for a window, which would activate it.
    rt::Window* from = caller.window;
    ASSERT_NE(from, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        driver.settle();
        return qttest::topWindow() == from;
    }));
    EXPECT_TRUE(qttest::keyboardBackOn(driver.backend(), from, 2));
    EXPECT_TRUE(driver.finish());
    expectTheLabels(dir / "names.pdf", "Page 2 of 2");
    rt::printer().reset();
}

INSTANTIATE_TEST_SUITE_P(HeadlessAndWidgets, PrintIntoAFile, testing::Bool(),
                         [](const auto& info) { return info.param ? "Widgets" : "Headless"; });

// ---------------------------------------------------------------- pages being written

// Printing into PDF files through Qt, the program held before each page from the second on
// until the test lets it go on.
class HeldPdfPrinting : public rt::qt::QtPrintBackend {
  public:
    explicit HeldPdfPrinting(testsupport::ProgramHold& hold) : hold_(hold) {}
    std::string defaultPrinterName() override { return ""; }
    bool print(rt::PageSource& pages, const rt::PrintSettings& settings,
               std::string& error) override {
        Held held(pages, hold_);
        return QtPrintBackend::print(held, settings, error);
    }

  private:
    class Held : public rt::PageSource {
      public:
        Held(rt::PageSource& pages, testsupport::ProgramHold& hold) : pages_(pages), hold_(hold) {}
        std::size_t count() const override { return pages_.count(); }
        const rt::Page* next(std::string& error) override {
            if (at_++ > 0) hold_.here();
            return pages_.next(error);
        }

      private:
        rt::PageSource& pages_;
        testsupport::ProgramHold& hold_;
        std::size_t at_ = 0;
    };
    testsupport::ProgramHold& hold_;
};

// 120 names (four pages of labels), the report, and a message that says how it ended.
void printLabelsAndSay() {
    makeNames(120);
    PrintNames().run();
    rt::message(GLO::Response == RESP::Completed ? "The labels are printed."
                                                 : "The labels were not printed.");
}

bool windowShowing(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title) return true;
    return false;
}

QString messageShown() {
    auto* box = qobject_cast<QMessageBox*>(qttest::shownDialog());
    return box ? box->text() : QString();
}

// Lets the held printing go on, page by page, until a message shows; its text.
QString letGoUntilAMessage(testsupport::ProgramHold& hold) {
    for (int page = 0; page < 10; ++page) {
        const int before = hold.arrivals();
        hold.letGo();
        if (!hold.waitHeld(before + 1, [] { return !messageShown().isEmpty(); })) break;
        if (const QString text = messageShown(); !text.isEmpty()) return text;
    }
    return "(no message)";
}

// While its pages are written the wait cursor stands over the program's windows, and the
// progress window's Cancel is clicked there; by the message that tells how the printing
// ended, the cursor and the window are gone, whether it ran to its end, was cancelled or
// failed (the folder of the document removed while its pages were written).
TEST(ReportPagesProgressQt, TheWaitCursorStandsWhilePagesAreWrittenAndGoesWhateverTheEnd) {
    enum class End { Complete, Cancelled, Failed };
    const struct {
        const char* name;
        End end;
        const char* first;  // the first message, as it begins
        bool written;
    } cases[] = {
        {"to the end", End::Complete, "The labels are printed.", true},
        {"cancelled", End::Cancelled, "The labels were not printed.", false},
        {"failed", End::Failed, "The report could not be printed: cannot write", false},
    };
    using rt::ControlName;
    rt::qt::ensureApplication();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir{/*enter=*/true};
        fs::create_directory("out");
        rt::printer().reset();
        testsupport::ProgramHold hold;
        rt::printer().setBackend(std::make_shared<HeldPdfPrinting>(hold));
        rt::qt::QtDriver driver;
        driver.start(&printLabelsAndSay);
        try {
            driver.waitWindow("Report Destination");
            driver.press(ControlName::parse("\"Options\""));
            driver.waitWindow("Print Options");
            driver.press(ControlName::parse("\"Print To FIle\""));
            driver.type(ControlName::parse("7"), "out/names.pdf");
            driver.press(ControlName::parse("\"OK\""));
            driver.waitWindow("Report Destination");
            driver.press(ControlName::parse("\"Print Report\""));
            driver.press(ControlName::parse("\"OK\""));
            // The first page is drawn; the second waits.
            ASSERT_TRUE(hold.waitHeld(1, [] { return false; }));
            driver.waitWindow("Printing Report");
            EXPECT_EQ(driver.text(ControlName::parse("3")), "  0% Completed");
            EXPECT_TRUE(qttest::waitCursorShown());
            if (c.end == End::Cancelled) driver.press(ControlName::parse("\"Cancel\""));
        } catch (const std::exception& e) {
            FAIL() << e.what() << "\n" << driver.dump();
        }
        if (c.end == End::Failed) fs::remove_all("out");
        const QString first = letGoUntilAMessage(hold);
        EXPECT_TRUE(first.startsWith(c.first)) << first.toStdString();
        EXPECT_FALSE(qttest::waitCursorShown());
        EXPECT_FALSE(windowShowing("Printing Report"));
        EXPECT_TRUE(driver.finish());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        if (c.written) {
            expectTheLabels(dir / "out/names.pdf", "Page xxxxx of xxxxx", 4);
        } else if (fs::exists("out")) {
            // Cancelled before the third page: no document, no part of one.
            EXPECT_TRUE(fs::is_empty("out"));
        }
    }
    rt::printer().reset();
}

// ---------------------------------------------------------------- the print service

constexpr const char* kQueue = "TovikPDF";

TEST(PrintOnPaper, AReportReachesTheVirtualPdfPrinterThroughTheDestinationWindow) {
    if (!testsupport::TestPrintService::mayStart())
        GTEST_SKIP() << "starting a print service for this test needs root";
    testsupport::TempDir dir{/*enter=*/true};
    testsupport::TestPrintService service;
    const std::string why = service.start();
    ASSERT_TRUE(why.empty()) << why;
    ASSERT_TRUE(service.addQueue(kQueue, /*intoPdfFiles=*/true)) << service.log();
    rt::qt::ensureApplication();
    rt::printer().reset();
    rt::qt::installPrintBackend();
    const auto since = fs::file_time_type::clock::now() - std::chrono::seconds(1);
    // The printer is chosen in the printer dialog (the service's only queue, its default).
    const std::string script = R"(
window "Report Destination"
press "Options"
window "Print Options"
press "Select"
answer "Print"
window "Print Options"
expect 10 "TovikPDF"
press "OK"
window "Report Destination"
press "Print Report"
press "OK"
expect message "The labels are printed."
answer "OK"
)";
    rt::ScenarioResult result = runWith(true, script);
    ASSERT_TRUE(result.passed) << result.report << "\n" << service.log();
    // The job is done when the server has none left; its PDF is complete then.
    service.waitForJobs();
    std::vector<fs::path> printed = testsupport::printedSince(since, "LABEL NAME 001");
    ASSERT_EQ(printed.size(), 1u) << service.log();
    expectTheLabels(printed.front());
    if (!HasFailure()) fs::remove(printed.front());
    rt::printer().reset();
}

}  // namespace

namespace {

// "Current Printer:" of both windows names the default printer, or says why there is none.
TEST(CurrentPrinter, BothWindowsSayWhyNoPrinterCanBeNamed) {
    if (!testsupport::TestPrintService::mayStart())
        GTEST_SKIP() << "starting a print service for this test needs root";
    rt::qt::ensureApplication();
    testsupport::TestPrintService service;
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::string shown;
    };
    const Case cases[] = {
        {"no print service", [] {}, "No print service answers"},
        {"a service without a printer", [&] { ASSERT_TRUE(service.start().empty()); },
         "No printer is set up on this computer"},
        {"a service with a printer", [&] { ASSERT_TRUE(service.addQueue(kQueue)); }, kQueue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        rt::printer().reset();
        rt::qt::installPrintBackend();
        rt::Driver d;
        d.start([] { SelectReportDestination(); });
        d.waitWindow("Report Destination");
        EXPECT_EQ(rt::clip(d.text(rt::ControlName::parse("2"))), c.shown);
        d.press("Options");
        d.waitWindow("Print Options");
        EXPECT_EQ(rt::clip(d.text(rt::ControlName::parse("10"))), c.shown);
        d.press("OK");
        d.waitWindow("Report Destination");
        d.press("Cancel");
        EXPECT_TRUE(d.finish());
    }
    rt::printer().reset();
}

}  // namespace
