// Pages printed on paper go to the print service as one job on the queue named, and count as
// printed only when the service took the job: on a service of the test's own, a queue that
// refuses jobs, a queue that is missing and a service that stopped each fail the job with
// the printer's name and the service's reason, and nothing goes to another queue; a paused
// queue takes the job and says where the pages wait. With no service answering, the default
// printer is none, and the reason says so. A service that takes the connection and goes silent
// at any request is said not to answer, within the time limit. Pages reach a queue on another
// paper unscaled, where they stand in a file; a printer that cannot be reached is said.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "runtime/print/printer.h"
#include "runtime/qt/page_painter.h"
#include "runtime/qt/print_backend.h"
#include "runtime/text/printer_names.h"
#include "tests/support/one_page.h"
#include "tests/support/pdf_words.h"
#include "tests/support/print_service.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/service_jobs.h"
#include "tests/support/short_wait_seconds.h"
#include "tests/support/silent_print_service.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::onePage;

using testing::HasSubstr;
using testsupport::TestPrintService;

struct JobCase {
    const char* name;
    std::string device;  // empty: the default queue
    std::function<void(TestPrintService&)> before;
    bool taken;
    std::string errorHas, errorHasToo;  // in the message when not taken
    std::string notice;
};

TEST(PrintServiceJob, OnlyAJobTheServiceTookIsPrinted) {
    if (!TestPrintService::mayStart()) GTEST_SKIP() << "starting a print service needs root";
    rt::qt::ensureApplication();
    const std::vector<JobCase> cases = {
        {"the default queue", "", {}, true, "", "", ""},
        {"a queue named", "Second", {}, true, "", "", ""},
        {"a queue that refuses jobs", "", [](TestPrintService& s) { s.refuseJobs("Office"); },
         false, "printer Office refuses jobs", "taken out of service", ""},
        {"a queue removed", "Second", [](TestPrintService& s) { s.remove("Second"); }, false,
         "printer Second", "not set up", ""},
        {"a stopped service", "", [](TestPrintService& s) { s.stop(); }, false,
         "no print service answers", "", ""},
        {"a paused queue", "Second", [](TestPrintService& s) { s.pause("Second"); }, true, "", "",
         "printer Second is paused: the pages wait in its queue"},
    };
    for (const JobCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestPrintService service;
        const std::string why = service.start();
        ASSERT_TRUE(why.empty()) << why;
        ASSERT_TRUE(service.addQueue("Office") && service.addQueue("Second")) << service.log();
        if (c.before) c.before(service);
        rt::qt::QtPrintBackend backend;
        rt::PrintSettings settings;
        settings.device = c.device;
        rt::PagesInMemory pages({onePage()});
        std::string error;
        EXPECT_EQ(backend.print(pages, settings, error), c.taken) << error;
        EXPECT_EQ(backend.notice(), c.notice);
        const std::string queue = c.device.empty() ? "Office" : c.device;
        if (c.taken) {
            EXPECT_EQ(service.jobsOn(queue), 1);
        } else {
            EXPECT_THAT(error, HasSubstr(c.errorHas));
            EXPECT_THAT(error, HasSubstr(c.errorHasToo));
        }
        // Nothing went anywhere else.
        const std::string other = queue == "Office" ? "Second" : "Office";
        EXPECT_EQ(service.jobsOn(other), 0) << other;
        if (c.notice.empty()) service.waitForJobs();
    }
}

// With no print service answering, or one without a printer, there is no default printer,
// the reason is said, and printing to the default printer fails with it.
TEST(PrintServiceJob, WithoutAServiceOrAPrinterTheReasonIsSaid) {
    if (!TestPrintService::mayStart()) GTEST_SKIP() << "starting a print service needs root";
    rt::qt::ensureApplication();
    TestPrintService service;
    ASSERT_TRUE(service.start().empty());
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running ? "a service without a printer" : "no service");
        if (!running) service.stop();
        const std::string reason =
            running ? "no printer is set up on this computer" : "no print service answers";
        rt::qt::QtPrintBackend backend;
        EXPECT_EQ(backend.defaultPrinterName(), "");
        EXPECT_EQ(backend.whyNoPrinter(), reason);
        // A service that answers lists its printers (none); none at all lists none, and says so.
        std::string why;
        const auto names = backend.printerNames(why);
        EXPECT_EQ(names.has_value(), running);
        EXPECT_EQ(why, running ? "" : "no print service answers");
        rt::PagesInMemory pages({onePage()});
        std::string error;
        EXPECT_FALSE(backend.print(pages, rt::PrintSettings{}, error));
        EXPECT_EQ(error, reason);
    }
}

// The user's own default printer comes before the service's, where the user keeps it: LPDEST,
// PRINTER, then the options file in the home folder (its instance left aside).
TEST(PrintServiceJob, TheUsersOwnDefaultComesBeforeTheServices) {
    if (!TestPrintService::mayStart()) GTEST_SKIP() << "starting a print service needs root";
    rt::qt::ensureApplication();
    TestPrintService service;
    ASSERT_TRUE(service.start().empty());
    ASSERT_TRUE(service.addQueue("Office") && service.addQueue("Second")) << service.log();
    testsupport::TempDir home;
    std::filesystem::create_directory(home / ".cups");
    const testsupport::ScopedVariable homeIs("HOME", home.path().string());
    const testsupport::ScopedVariable noLpdest("LPDEST", std::nullopt);
    const testsupport::ScopedVariable noPrinter("PRINTER", std::nullopt);
    const auto defaultName = [] { return rt::qt::QtPrintBackend().defaultPrinterName(); };
    EXPECT_EQ(defaultName(), "Office");
    std::ofstream(home / ".cups" / "lpoptions") << "Dest Office copies=2\n"
                                                   "Default Second/draft sides=one-sided\n";
    EXPECT_EQ(defaultName(), "Second");
    {
        const testsupport::ScopedVariable printerIs("PRINTER", "lp");  // names none
        EXPECT_EQ(defaultName(), "Second");
    }
    const testsupport::ScopedVariable lpdestIs("LPDEST", "Office");
    EXPECT_EQ(defaultName(), "Office");
}

// A queue named in a script the records' code page lacks prints under its own name, whether
// it is chosen from the list, is the user's default (LPDEST) or the service's.
TEST(PrintServiceJob, AQueueNamedInAnyScriptPrints) {
    if (!TestPrintService::mayStart()) GTEST_SKIP() << "starting a print service needs root";
    rt::qt::ensureApplication();
    TestPrintService service;
    ASSERT_TRUE(service.start().empty());
    const std::string queue = "Печать";
    ASSERT_TRUE(service.addQueue("Office") && service.addQueue(queue)) << service.log();
    testsupport::TempDir home;
    const testsupport::ScopedVariable homeIs("HOME", home.path().string());
    const testsupport::ScopedVariable noLpdest("LPDEST", std::nullopt);
    const testsupport::ScopedVariable noPrinter("PRINTER", std::nullopt);
    rt::qt::QtPrintBackend backend;
    std::string why;
    const auto names = backend.printerNames(why);
    ASSERT_TRUE(names.has_value()) << why;
    const auto listed = std::find_if(names->begin(), names->end(), [&](const std::string& name) {
        return rt::queueOfPrinterName(name) == queue;
    });
    ASSERT_NE(listed, names->end()) << testing::PrintToString(*names);
    EXPECT_EQ(rt::shownPrinterName(*listed), "??????");
    const struct {
        const char* name;
        std::string device;
        std::function<void()> before;
    } cases[] = {
        {"chosen from the list", *listed, {}},
        {"the user's default", "", [&] { setenv("LPDEST", queue.c_str(), 1); }},
        {"the service's default", "",
         [&] {
             unsetenv("LPDEST");
             ASSERT_TRUE(service.makeDefault(queue));
         }},
    };
    int jobs = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before) c.before();
        if (c.device.empty()) {
            EXPECT_EQ(backend.defaultPrinterName(), *listed);
        }
        rt::PrintSettings settings;
        settings.device = c.device;
        rt::PagesInMemory pages({onePage()});
        std::string error;
        EXPECT_TRUE(backend.print(pages, settings, error)) << error;
        // Asked of the service itself: its command-line tools print such a name as "??????".
        EXPECT_EQ(testsupport::jobsOn(queue).size(), static_cast<std::size_t>(++jobs));
        EXPECT_EQ(service.jobsOn("Office"), 0);
    }
}

// A page whose document is far larger than what a socket holds: a picture of noise, which
// no compression makes small, so that sending it waits for the service to read.
rt::Page pageTooLargeForASocket() {
    QImage noise(1200, 1200, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, QRandomGenerator::global()->generate());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    noise.save(&buffer, "PNG");
    rt::Page page = onePage();
    page.items.emplace_back(rt::PageImage{500, 500, 6000, 6000, {png.begin(), png.end()}});
    return page;
}

TEST(PrintServiceJob, AServiceThatGoesSilentIsSaidNotToAnswer) {
    if (!TestPrintService::mayStart()) GTEST_SKIP() << "starting a print service needs root";
    rt::qt::ensureApplication();
    using testsupport::SilentAt;
    const rt::Page large = pageTooLargeForASocket();
    for (const SilentAt at :
         {SilentAt::LookUp, SilentAt::JobCreation, SilentAt::Sending, SilentAt::Answer}) {
        SCOPED_TRACE(static_cast<int>(at));
        TestPrintService service;
        ASSERT_TRUE(service.start().empty());
        ASSERT_TRUE(service.addQueue("Office")) << service.log();
        testsupport::SilentPrintService silent(at);
        ASSERT_TRUE(silent.start().empty());
        testsupport::ShortWaitSeconds seconds(50);  // the limit of each request: a second
        const std::string silence = "the print service at " + silent.address() + " does not answer";
        const auto began = std::chrono::steady_clock::now();
        rt::qt::QtPrintBackend backend;
        // The job first, with nothing known yet of the service's silence, as a print run that
        // finds the service frozen since its destination was chosen.
        rt::PrintSettings settings;
        settings.device = "Office";
        rt::PagesInMemory pages({large});
        std::string error;
        EXPECT_FALSE(backend.print(pages, settings, error));
        EXPECT_THAT(error, HasSubstr("printer Office"));
        EXPECT_THAT(error, HasSubstr(silence));
        if (at == SilentAt::LookUp) {
            // The default printer is none, for that reason.
            EXPECT_EQ(backend.defaultPrinterName(), "");
            EXPECT_EQ(backend.whyNoPrinter(), silence);
            EXPECT_EQ(backend.paperOf(""), std::nullopt);
            std::string why;
            EXPECT_EQ(backend.printerNames(why), std::nullopt);
            EXPECT_EQ(why, silence);
        }
        // Each request waited its second, not the library's minutes.
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(15));
    }
    // The printer the user named (LPDEST, PRINTER, the options files) is read without the
    // service: it shows at once while the service is silent, and the printers' list says why
    // it cannot be had.
    testsupport::SilentPrintService silent(SilentAt::LookUp);
    ASSERT_TRUE(silent.start().empty());
    testsupport::ShortWaitSeconds seconds(50);
    const testsupport::ScopedVariable lpdest("LPDEST", "Office");
    rt::qt::QtPrintBackend backend;
    EXPECT_EQ(backend.defaultPrinterName(), "Office");
    EXPECT_EQ(silent.connections(), 0);
    std::string why;
    EXPECT_EQ(backend.printerNames(why), std::nullopt);
    EXPECT_EQ(why, "the print service at " + silent.address() + " does not answer");
}

// Pages on Letter and on A4 reach a queue whose paper is A4 as they are: every word stands
// where it stands in the same pages printed into a file, measured from the sheet's top left.
TEST(PrintServiceJob, PagesStandWhereTheyStandInAFile) {
    if (!TestPrintService::mayStart()) GTEST_SKIP() << "starting a print service needs root";
    rt::qt::ensureApplication();
    testsupport::TempDir dir;
    TestPrintService service;
    ASSERT_TRUE(service.start().empty());
    ASSERT_TRUE(service.addQueue("Office", /*intoPdfFiles=*/true)) << service.log();
    rt::qt::QtPrintBackend backend;
    const rt::PaperSize a4{8268, 11693};
    ASSERT_EQ(backend.paperOf("Office"), a4);  // the queue's own paper
    // Reports that name no paper are made on it; into a file, on Letter.
    rt::printer().reset();
    rt::qt::installPrintBackend();
    rt::printer().pinDevice("Office");
    EXPECT_EQ(rt::printer().paper(), a4);
    rt::printer().setPrintToFile(true);
    EXPECT_EQ(rt::printer().paper(), rt::kLetterPaper);
    rt::printer().reset();
    for (const rt::PaperSize paper : {a4, rt::kLetterPaper}) {
        SCOPED_TRACE(paper.width);
        rt::Page page;
        page.width = paper.width;
        page.height = paper.height;
        const auto textAt = [](int x, int y, const char* text) {
            return rt::PageText{
                x, y, 0, 0, rt::TextAlign::Left, {}, rt::kBlack, rt::kTransparent, false, text};
        };
        page.items.emplace_back(textAt(250, 300, "Corner"));
        page.items.emplace_back(textAt(5600, 10200, "Bottom"));
        const std::filesystem::path file = dir.path() / "page.pdf";
        rt::PagesInMemory intoFile({page});
        std::string error;
        ASSERT_TRUE(rt::qt::writePdf(intoFile, QString::fromStdString(file.string()), error))
            << error;
        const auto since = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(1);
        rt::PrintSettings settings;
        settings.device = "Office";
        rt::PagesInMemory onPaper({page});
        ASSERT_TRUE(backend.print(onPaper, settings, error)) << error;
        service.waitForJobs();
        const std::vector<std::filesystem::path> printed =
            testsupport::printedSince(since, "Corner");
        ASSERT_EQ(printed.size(), 1u) << service.log();
        const auto expected = testsupport::pdfWords(file);
        const auto got = testsupport::pdfWords(printed.front());
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, expected[i].text);
            // Within 3 points: the service's fonts give a word box its own height. A page
            // fitted onto other paper moves and shrinks by far more (22 points on a check).
            EXPECT_NEAR(got[i].left, expected[i].left, 40) << got[i].text;
            EXPECT_NEAR(got[i].top, expected[i].top, 40) << got[i].text;
            EXPECT_NEAR(got[i].right - got[i].left, expected[i].right - expected[i].left, 40);
        }
        std::filesystem::remove(printed.front());
    }
}

// A queue that takes the job while its printer cannot be reached says so as it takes it.
TEST(PrintServiceJob, APrinterThatCannotBeReachedIsSaid) {
    if (!TestPrintService::mayStart()) GTEST_SKIP() << "starting a print service needs root";
    rt::qt::ensureApplication();
    TestPrintService service;
    ASSERT_TRUE(service.start().empty());
    ASSERT_TRUE(service.addUnreachableQueue("Far")) << service.log();
    rt::qt::QtPrintBackend backend;
    rt::PrintSettings settings;
    settings.device = "Far";
    for (int job = 1; job <= 2; ++job) {
        rt::PagesInMemory pages({onePage()});
        std::string error;
        ASSERT_TRUE(backend.print(pages, settings, error)) << error;
        if (job == 1) {
            // The first job finds out that the printer does not answer.
            ASSERT_TRUE(service.waitUntilUnreachable("Far")) << service.log();
            continue;
        }
        EXPECT_THAT(backend.notice(), HasSubstr("printer Far cannot be reached"));
        EXPECT_THAT(backend.notice(), HasSubstr("the pages wait in its queue"));
    }
    EXPECT_EQ(service.jobsOn("Far"), 2);
}

}  // namespace
