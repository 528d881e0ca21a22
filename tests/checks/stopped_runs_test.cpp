// Print runs of checks, drafts and invoices stopped for good (killed) at each durable step they
// take, into a PDF file and on a print service of the test's own (accepting, and paused), alone
// and with a second station printing the same records while the first one stands still. After
// the next opening of the list, each record is marked printed exactly when its pages stand in
// one complete document or one job the service accepted, and no record stands in two.

#include <cups/cups.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "checks/check_procedures.h"
#include "drivers/driver.h"
#include "drivers/headless_backend.h"
#include "frame/tagging.h"
#include "invoices/invoice_procedures.h"
#include "records/all_files.h"
#include "records/checks.h"
#include "records/orders.h"
#include "runtime/print/printer.h"
#include "runtime/qt/print_backend.h"
#include "runtime/text/fixed_text.h"
#include "tests/checks/check_test_support.h"
#include "tests/checks/print_runs.h"
#include "tests/invoices/invoice_fixture.h"
#include "tests/support/pdf_report.h"
#include "tests/support/print_endings.h"
#include "tests/support/print_service.h"
#include "tests/support/station_process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 4;

using printruns::Kind;
using printruns::nameOf;
enum class Where { File, Service, PausedService };
// Where the first station stops for good: its claims made (records written with them), the
// document or job noted (the document complete under its temporary name, or the job created
// on the service and its document not yet complete), the document named or the job accepted,
// or nowhere (its run settles and ends).
enum class Step { Claimed, Noted, OnPaper, Ended };

const char* nameOf(Where w) {
    return w == Where::File ? "into a file" : w == Where::Service ? "on the service" : "paused";
}
const char* nameOf(Step s) {
    return s == Step::Claimed   ? "claimed"
           : s == Step::Noted   ? "noted"
           : s == Step::OnPaper ? "on paper"
                                : "ended";
}

std::string numberOf(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "N%04d", i);
    return text;
}

// How a page names its records: checks and invoices by N0001..., drafts by their payee.
const std::regex& recordName(Kind kind) {
    static const std::regex numbered("N[0-9]{4}"), payee("Payee [0-9]+");
    return kind == Kind::Drafts ? payee : numbered;
}

// Each page's record names, once a page.
std::vector<std::string> namesOnPage(Kind kind, const std::string& text) {
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), recordName(kind));
         it != std::sregex_iterator(); ++it)
        names.insert(it->str());
    return {names.begin(), names.end()};
}

// The pages a run hands to the printer, read as they pass: the record names of each.
class NamingPages : public rt::PageSource {
  public:
    NamingPages(rt::PageSource& pages, Kind kind) : pages_(pages), kind_(kind) {}
    std::size_t count() const override { return pages_.count(); }
    const rt::Page* next(std::string& error) override {
        const rt::Page* page = pages_.next(error);
        if (page) {
            std::string text;
            for (const std::string& t : checktest::textsOf(*page))
                text += std::string(rt::clip(t)) + "\n";
            for (const std::string& name : namesOnPage(kind_, text))
                names.push_back(name);
        }
        return page;
    }
    std::vector<std::string> names;

  private:
    rt::PageSource& pages_;
    Kind kind_;
};

// The real printing, stopped for good at `step`: it says so through `stopped` and waits to be
// killed. Each job created is written down with the records on it before it can complete.
class StoppingPrinter : public rt::qt::QtPrintBackend {
  public:
    StoppingPrinter(Kind kind, Step step, int stopped, fs::path jobs)
        : kind_(kind), step_(step), stopped_(stopped), jobs_(std::move(jobs)) {}
    bool print(rt::PageSource& pages, const rt::PrintSettings& settings,
               std::string& error) override {
        if (step_ == Step::Claimed) stopHere();
        NamingPages named(pages, kind_);
        rt::PrintSettings mine = settings;
        mine.beforeFileInPlace = [&](const std::string& temporary) {
            if (settings.beforeFileInPlace && !settings.beforeFileInPlace(temporary)) return false;
            if (step_ == Step::Noted) stopHere();
            return true;
        };
        mine.beforeJobComplete = [&](const std::string& queue, int job) {
            if (settings.beforeJobComplete && !settings.beforeJobComplete(queue, job)) return false;
            std::ofstream out(jobs_, std::ios::app);
            out << job;
            for (const std::string& name : named.names)
                out << "|" << name;
            out << "\n";
            out.close();
            if (step_ == Step::Noted) stopHere();
            return true;
        };
        const bool printed = QtPrintBackend::print(named, mine, error);
        if (printed && step_ == Step::OnPaper) stopHere();
        return printed;
    }

  private:
    void stopHere() {
        (void)!write(stopped_, "s", 1);
        for (;;)
            pause();
    }
    Kind kind_;
    Step step_;
    int stopped_;
    fs::path jobs_;
};

// One station's run, in a process of its own: printing every record of the kind, stopped at
// the step. Its words: the kind, where it prints, the step, the PDF file, the first draft
// number; its first descriptor is written once it stands still.
int playStation(const std::vector<std::string>& words) {
    if (words.size() != 5) return 1;
    const auto kind = static_cast<Kind>(std::stoi(words[0]));
    const auto where = static_cast<Where>(std::stoi(words[1]));
    const auto step = static_cast<Step>(std::stoi(words[2]));
    rt::printer().reset();
    rt::printer().setBackend(std::make_shared<StoppingPrinter>(
        kind, step, testsupport::kFirstStationDescriptor, fs::current_path() / "jobs"));
    rt::Driver d;
    printruns::startTheRun(d, kind, words[4], &PrintUnprintedInvoices);
    if (where == Where::File) testsupport::chooseFileAtDestination(d, words[3]);
    d.waitWindow("Report Destination");
    d.press("Print Report");
    d.press("OK");
    testsupport::runTimersUntilAsked(d);
    testsupport::answerToTheEnd(d);
    return d.finish() ? 0 : 2;
}
const testsupport::StationName kStoppingStation("stopping", &playStation);

// Starts a station; its process id. `stopped` is read once it stands still (or ends once it
// ended).
pid_t startStation(Kind kind, Where where, Step step, const fs::path& pdf,
                   const std::string& draftsFrom, int& stopped) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return -1;
    const pid_t pid = testsupport::startStationProcess(
        "stopping",
        {std::to_string(static_cast<int>(kind)), std::to_string(static_cast<int>(where)),
         std::to_string(static_cast<int>(step)), pdf.string(), draftsFrom},
        {ends[1]});
    ::close(ends[1]);
    if (pid < 0) {
        ::close(ends[0]);
        return -1;
    }
    stopped = ends[0];
    return pid;
}

// Waits until the station stands still at its step (true) or has ended (false).
bool standsStill(int stopped) {
    char c = 0;
    const bool still = read(stopped, &c, 1) == 1;
    ::close(stopped);
    return still;
}

void makeRecords(Kind kind) {
    for (const records::RecordFileEntry& entry : records::allRecordFiles())
        entry.file->remove();
    if (kind == Kind::Invoices) {
        std::vector<invoicetest::Invoice> invoices;
        for (int i = 1; i <= kRecords; ++i)
            invoices.push_back({"Ann", numberOf(i), i, "", 1, "10.00", "0", "10.00"});
        invoicetest::makeInvoices(invoices);
    } else {
        std::vector<checktest::Check> checks;
        for (int i = 1; i <= kRecords; ++i) {
            checktest::Check c("Ann", "Client " + numberOf(i), "Payee " + std::to_string(i),
                               "10.00", "", "3");
            c.checkNumber = kind == Kind::Drafts ? "700" : numberOf(i);
            checks.push_back(c);
        }
        const auto pointers = checktest::makeChecks(checks);
        if (kind == Kind::Drafts) checktest::tagChecks(TAG::MonthlyDrafts, pointers);
    }
    for (const records::RecordFileEntry& entry : records::allRecordFiles())
        entry.file->create();
}

// The next opening of the kind's list, its messages answered.
void openTheListAgain(Kind kind) {
    printruns::openTheListAgain(kind == Kind::Checks   ? &PostChecksToPrint
                                : kind == Kind::Drafts ? &BrowseMonthlyDrafts
                                                       : &BrowseInvoices);
}

// The records marked printed, by their names.
std::set<std::string> markedPrinted(Kind kind) {
    std::set<std::string> marked;
    if (kind == Kind::Invoices) {
        for (int i = 1; i <= kRecords; ++i)
            if (invoicetest::readInvoice(i) && invoicetest::text(ORD::PRINTED) == "Y")
                marked.insert(numberOf(i));
        return marked;
    }
    for (const checktest::StoredCheck& c : checktest::storedChecks()) {
        if (kind == Kind::Checks && c.done == "Y") marked.insert(c.number);
        // A draft's client is "Client N0003", its payee "Payee 3".
        if (kind == Kind::Drafts && c.draftsLeft == "2")
            marked.insert("Payee " + std::to_string(std::stoi(c.last.substr(c.last.size() - 4))));
    }
    return marked;
}

// The records on the pages of a complete document under `pdf`, once a page.
std::vector<std::string> inDocument(Kind kind, const fs::path& pdf) {
    std::vector<std::string> names;
    if (!fs::exists(pdf)) return names;
    const std::string text = testsupport::pdfText(pdf);
    EXPECT_FALSE(text.empty()) << pdf << " is no complete document";
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1)
        for (const std::string& name : namesOnPage(kind, text.substr(start, end - start)))
            names.push_back(name);
    return names;
}

// The jobs the service accepted whole: waiting (a paused queue), printing or printed. A job
// still waiting for its document, cancelled or aborted is on no paper.
std::set<int> acceptedJobs() {
    std::set<int> accepted;
    // The service of this test, as named now: the library keeps the first one it was asked
    // about, and each test has a service of its own.
    cupsSetServer(nullptr);
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                10000, nullptr);
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i)
        if (jobs[i].state == IPP_JSTATE_PENDING || jobs[i].state == IPP_JSTATE_PROCESSING ||
            jobs[i].state == IPP_JSTATE_STOPPED || jobs[i].state == IPP_JSTATE_COMPLETED)
            accepted.insert(jobs[i].id);
    cupsFreeJobs(count, jobs);
    if (http) httpClose(http);
    return accepted;
}

// The records on the pages of the jobs written down, that the service accepted.
std::vector<std::string> inAcceptedJobs(const fs::path& jobs) {
    std::vector<std::string> names;
    const std::set<int> accepted = acceptedJobs();
    std::ifstream in(jobs);
    for (std::string line; std::getline(in, line);) {
        std::istringstream parts(line);
        std::string job, name;
        std::getline(parts, job, '|');
        if (!accepted.count(std::stoi(job))) continue;
        while (std::getline(parts, name, '|'))
            names.push_back(name);
    }
    return names;
}

// A kind of record and where its run prints: each pair a test of its own, so that they run
// side by side.
struct KindAndPlace {
    Kind kind;
    Where where;
};

class StoppedRuns : public testing::TestWithParam<KindAndPlace> {
  protected:
    void SetUp() override {
        if (!testsupport::TestPrintService::mayStart())
            GTEST_SKIP() << "starting a print service needs root";
        ASSERT_EQ(service.start(), "");
        ASSERT_TRUE(
            service.addQueue("Office") && service.addQueue("Paused") && service.pause("Paused") &&
            service.makeDefault(GetParam().where == Where::PausedService ? "Paused" : "Office"))
            << service.log();
    }
    void TearDown() override { rt::printer().reset(); }
    testsupport::TestPrintService service;
};

TEST_P(StoppedRuns, EachRecordIsMarkedExactlyWhenItsPagesStandInOneDocumentOrAcceptedJob) {
    const Kind kind = GetParam().kind;
    const Where where = GetParam().where;
    for (Step step : {Step::Claimed, Step::Noted, Step::OnPaper, Step::Ended})
        for (bool second : {false, true}) {
            // A run that ended leaves nothing to share: a later run prints anew.
            if (second && step == Step::Ended) continue;
            SCOPED_TRACE(std::string("stopped ") + nameOf(step) +
                         (second ? ", a second station printing" : ", alone"));
            testsupport::TempDir dir{/*enter=*/true};
            makeRecords(kind);
            int stopped = -1;
            const pid_t first = startStation(kind, where, step, dir / "first.pdf", "1001", stopped);
            ASSERT_GT(first, 0);
            EXPECT_EQ(standsStill(stopped), step != Step::Ended);
            if (second) {
                const pid_t other =
                    startStation(kind, where, Step::Ended, dir / "second.pdf", "5001", stopped);
                ASSERT_GT(other, 0);
                standsStill(stopped);
                int status = 0;
                waitpid(other, &status, 0);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            }
            kill(first, SIGKILL);
            waitpid(first, nullptr, 0);
            openTheListAgain(kind);

            std::map<std::string, int> onPaper;
            for (const fs::path& pdf : {dir / "first.pdf", dir / "second.pdf"})
                for (const std::string& name : inDocument(kind, pdf))
                    ++onPaper[name];
            for (const std::string& name : inAcceptedJobs(dir / "jobs"))
                ++onPaper[name];
            const std::set<std::string> marked = markedPrinted(kind);
            for (const auto& [name, times] : onPaper) {
                EXPECT_EQ(times, 1) << name << " stands on paper " << times << " times";
                EXPECT_TRUE(marked.count(name)) << name << " is on paper, not marked";
            }
            for (const std::string& name : marked)
                EXPECT_TRUE(onPaper.count(name)) << name << " is marked, on no paper";
            if (step == Step::Ended && !second) {
                EXPECT_EQ(marked.size(), static_cast<std::size_t>(kRecords));
            }
        }
}

std::vector<KindAndPlace> everyKindAndPlace() {
    std::vector<KindAndPlace> all;
    for (Kind kind : {Kind::Checks, Kind::Drafts, Kind::Invoices})
        for (Where where : {Where::File, Where::Service, Where::PausedService})
            all.push_back({kind, where});
    return all;
}

void PrintTo(const KindAndPlace& p, std::ostream* out) {
    *out << nameOf(p.kind) << ", " << nameOf(p.where);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, StoppedRuns, testing::ValuesIn(everyKindAndPlace()),
                         [](const testing::TestParamInfo<KindAndPlace>& info) {
                             const Where w = info.param.where;
                             return std::string(nameOf(info.param.kind)) +
                                    (w == Where::File      ? "_into_a_file"
                                     : w == Where::Service ? "_on_the_service"
                                                           : "_on_a_paused_queue");
                         });

}  // namespace
