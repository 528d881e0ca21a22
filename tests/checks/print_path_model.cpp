#include "tests/checks/print_path_model.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <thread>

#include "checks/check_procedures.h"
#include "drivers/driver.h"
#include "drivers/headless_backend.h"
#include "frame/tagging.h"
#include "invoices/invoice_procedures.h"
#include "records/all_files.h"
#include "records/checks.h"
#include "records/orders.h"
#include "runtime/data/wait_seconds.h"
#include "runtime/print/printer.h"
#include "runtime/qt/print_backend.h"
#include "runtime/text/fixed_text.h"
#include "tests/checks/check_test_support.h"
#include "tests/checks/print_runs.h"
#include "tests/invoices/invoice_fixture.h"
#include "tests/support/pdf_report.h"
#include "tests/support/print_endings.h"
#include "tests/support/station_process.h"
#include "tests/support/temp_dir.h"

namespace printpath {

namespace fs = std::filesystem;
using testsupport::Fault;
using testsupport::PlannedFault;
using testsupport::SeenRequest;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kQueue = "Office";
// A station's "second" (its waits and the service's answer limit) in milliseconds: the limit
// is 20 of them.
constexpr int kSecond = 20;
// The longest a run may take: a request within its limit each, the record files' waits, and
// a loaded machine.
constexpr auto kRunLimit = std::chrono::seconds(20);
constexpr int kChecks = 3, kDrafts = 2, kInvoices = 2, kDraftsLeft = 3;

// IPP operations.
constexpr int kCreateJob = 0x0005, kSendDocument = 0x0006, kCancelJob = 0x0008, kGetJob = 0x0009,
              kGetJobs = 0x000A, kGetDefault = 0x4001;

std::string operationName(int operation) {
    switch (operation) {
        case kCreateJob:
            return "Create-Job";
        case kSendDocument:
            return "Send-Document";
        case kCancelJob:
            return "Cancel-Job";
        case 0x0009:
            return "Get-Job-Attributes";
        case 0x000A:
            return "Get-Jobs";
        case 0x000B:
            return "Get-Printer-Attributes";
        case 0x4001:
            return "CUPS-Get-Default";
        case 0x4002:
            return "CUPS-Get-Printers";
        default:
            return "operation " + std::to_string(operation);
    }
}

// How the pages name each record: checks by number, drafts by payee, invoices by last name.
std::string checkName(int i) {
    return "NC00" + std::to_string(i);
}
std::string draftName(int i) {
    return "PD00" + std::to_string(i);
}
std::string invoiceName(int i) {
    return "NI00" + std::to_string(i);
}

void makeRecords() {
    for (const records::RecordFileEntry& entry : records::allRecordFiles())
        entry.file->remove();
    std::vector<checktest::Check> rows;
    for (int i = 1; i <= kChecks; ++i) {
        checktest::Check c("Ann", "Client", "Payee " + std::to_string(i));
        c.checkNumber = checkName(i);
        rows.push_back(c);
    }
    // Drafts are printed checks, so that a check run passes them over.
    for (int i = 1; i <= kDrafts; ++i) {
        checktest::Check c("Bo", "Drafter", draftName(i), "10.00", "Y",
                           std::to_string(kDraftsLeft));
        c.checkNumber = "700";
        rows.push_back(c);
    }
    const std::vector<std::int64_t> pointers = checktest::makeChecks(rows);
    OpenTagFile_();
    NewTag_(TAG::ChecksToPrint);
    NewTag_(TAG::CheckRegister);
    NewTag_(TAG::MonthlyDrafts);
    CloseTagFile_();
    checktest::tagChecks(TAG::MonthlyDrafts, {pointers.begin() + kChecks, pointers.end()});
    std::vector<invoicetest::Invoice> invoices;
    for (int i = 1; i <= kInvoices; ++i)
        invoices.push_back({"Cy", invoiceName(i), i, "", 1, "10.00", "0", "10.00"});
    invoicetest::makeInvoices(invoices);
    checktest::makeBlankChecks({"501", "502"});
    for (const records::RecordFileEntry& entry : records::allRecordFiles())
        entry.file->create();
}

// How many times each record was counted printed, by its name.
std::map<std::string, int> countedPrinted() {
    std::map<std::string, int> counted;
    CHECKS.open();
    CHECKS.set(CHE::KEYCHECKID);
    while (CHECKS.next() == 0) {
        const std::string last(rt::clip(CHE::LASTNAME.text()));
        if (last == "Client")
            counted[std::string(rt::clip(CHE::CHECKNUMBER.text()))] =
                rt::clip(CHE::DONE.text()) == "Y" ? 1 : 0;
        else
            counted[std::string(rt::clip(CHE::PAYTO.text()))] =
                kDraftsLeft - std::atoi(std::string(rt::clip(CHE::X2.text())).c_str());
    }
    CHECKS.close();
    for (int i = 1; i <= kInvoices; ++i)
        counted[invoiceName(i)] =
            invoicetest::readInvoice(i) && invoicetest::text(ORD::PRINTED) == "Y" ? 1 : 0;
    return counted;
}

// The next opening of the lists: runs that ended are settled.
void openTheListsAgain() {
    printruns::openTheListAgain(&PostChecksToPrint);
    printruns::openTheListAgain(&BrowseInvoices);
}

// A station: a process that waits for its start, prints one kind through the print service
// and writes the messages it was shown into `messages`, one a line.
struct Station {
    Kind kind = Kind::Checks;
    pid_t pid = -1;
    int go = -1;
    std::vector<PlannedFault> plan;
    int delayMilliseconds = 0;
    int killAfterMilliseconds = -1;  // killed at that moment of its run; -1 never
    fs::path messages;
    int second = kSecond;
    // After the round.
    bool killed = false;
    int status = 0;
    bool overLimit = false;
};

// A station: waits for its start on its first descriptor, prints its kind and writes the
// messages it was shown into the file named, one a line. Its words: the kind, the length of
// its second in milliseconds, that file.
int playStation(const std::vector<std::string>& words) {
    if (words.size() != 3) return 1;
    char c = 0;
    if (read(testsupport::kFirstStationDescriptor, &c, 1) != 1) return 1;
    ::close(testsupport::kFirstStationDescriptor);
    rt::setWaitSecondLength(std::stoi(words[1]));
    rt::printer().reset();
    rt::qt::installPrintBackend();
    rt::Driver d;
    printruns::startTheRun(d, static_cast<Kind>(std::stoi(words[0])), "1001",
                           &PrintUnprintedInvoices);
    d.waitWindow("Report Destination");
    d.press("Print Report");
    d.press("OK");
    testsupport::runTimersUntilAsked(d);
    const std::vector<std::string> shown = testsupport::answerToTheEnd(d);
    std::ofstream out(words[2]);
    for (std::string m : shown) {
        std::replace(m.begin(), m.end(), '\n', ' ');
        out << m << "\n";
    }
    out.close();
    return d.finish() ? 0 : 2;
}
const testsupport::StationName kPrintingStation("printing", &playStation);

pid_t startStation(Station& s) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return -1;
    const pid_t pid = testsupport::startStationProcess(
        "printing",
        {std::to_string(static_cast<int>(s.kind)), std::to_string(s.second), s.messages.string()},
        {ends[0]});
    ::close(ends[0]);
    if (pid < 0) {
        ::close(ends[1]);
        return -1;
    }
    s.go = ends[1];
    s.pid = pid;
    return pid;
}

// Waits for every station, killing those planned to be killed at their moment and those past
// the run's limit.
void waitForStations(std::vector<Station>& stations, Clock::time_point started,
                     testsupport::RandomFaultService& relay) {
    std::set<std::size_t> running;
    for (std::size_t i = 0; i < stations.size(); ++i)
        if (stations[i].pid > 0) running.insert(i);
    while (!running.empty()) {
        for (auto it = running.begin(); it != running.end();) {
            Station& s = stations[*it];
            int status = 0;
            if (waitpid(s.pid, &status, WNOHANG) == s.pid) {
                s.status = status;
                it = running.erase(it);
                continue;
            }
            const auto elapsed = Clock::now() - started;
            if (s.killAfterMilliseconds >= 0 &&
                elapsed >=
                    std::chrono::milliseconds(s.delayMilliseconds + s.killAfterMilliseconds)) {
                relay.kill(s.pid);
                s.killed = true;
                s.killAfterMilliseconds = -1;
            } else if (elapsed > kRunLimit) {
                relay.kill(s.pid);
                s.overLimit = true;
            }
            ++it;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::vector<std::string> linesOf(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A connection to the service CUPS_SERVER names now: the library otherwise keeps the first
// it was told of, an earlier test's.
http_t* connectToService() {
    cupsSetServer(nullptr);
    return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 10000,
                        nullptr);
}

// A job of no run: as this user, titled as the runs title theirs; with its document, or
// still waiting for it. Its id; 0 when it could not be made.
int makeJobOfNoRun(bool withDocument) {
    http_t* http = connectToService();
    if (!http) return 0;
    const int job = cupsCreateJob(http, kQueue, "Report", 0, nullptr);
    if (job > 0 && withDocument) {
        cupsStartDocument(http, kQueue, job, "Report", CUPS_FORMAT_TEXT, 1);
        const std::string text = "JOB OF NO RUN\n";
        cupsWriteRequestData(http, text.data(), text.size());
        cupsFinishDocument(http, kQueue);
    }
    httpClose(http);
    return job;
}

void purgeJobs() {
    http_t* http = connectToService();
    if (!http) return;
    cupsCancelJob2(http, kQueue, CUPS_JOBID_ALL, 1);
    httpClose(http);
}

struct ServiceJob {
    int id = 0;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    std::vector<std::string> documents;  // their texts
};

bool mayPrint(ipp_jstate_t state) {
    return state != IPP_JSTATE_CANCELED && state != IPP_JSTATE_ABORTED;
}

// The jobs on the queue; with their documents' texts when `spool` is given.
std::vector<ServiceJob> serviceJobs(const fs::path& spool = {}) {
    std::vector<ServiceJob> found;
    http_t* http = connectToService();
    cups_job_t* jobs = nullptr;
    const int count = http ? cupsGetJobs2(http, &jobs, kQueue, 0, CUPS_WHICHJOBS_ALL) : 0;
    for (int i = 0; i < count; ++i) {
        ServiceJob job{jobs[i].id, jobs[i].state, {}};
        for (int document = 1; !spool.empty(); ++document) {
            char name[32];
            std::snprintf(name, sizeof name, "d%05d-%03d", job.id, document);
            const fs::path file = spool / name;
            if (!fs::exists(file)) break;
            std::ifstream in(file, std::ios::binary);
            std::string head(4, '\0');
            in.read(head.data(), 4);
            if (head == "%PDF") {
                job.documents.push_back(
                    testsupport::commandOutput("pdftotext '" + file.string() + "' - 2>/dev/null"));
            } else {
                std::stringstream text;
                text << head << in.rdbuf();
                job.documents.push_back(text.str());
            }
        }
        found.push_back(std::move(job));
    }
    cupsFreeJobs(count, jobs);
    if (http) httpClose(http);
    return found;
}

std::vector<PlannedFault> randomPlan(std::mt19937& rng, const std::vector<Fault>& leftOut) {
    auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
    auto allowed = [&](Fault f) {
        return std::find(leftOut.begin(), leftOut.end(), f) == leftOut.end();
    };
    static const Fault kAtAnyRequest[] = {
        Fault::Silent,  Fault::Mute,       Fault::Trickle,    Fault::Reset,     Fault::Cut,
        Fault::Garbage, Fault::HttpBefore, Fault::HttpAfter,  Fault::IppStatus, Fault::WrongType,
        Fault::Missing, Fault::WrongJobId, Fault::KillBefore, Fault::KillAfter};
    static const int kHttp[] = {401, 403, 404, 500, 503};
    static const int kIpp[] = {0x0001, 0x0002, 0x0300, 0x0400, 0x0401, 0x0406,
                               0x040B, 0x0500, 0x0503, 0x0507, 0x0900};
    // The same draws whatever is left out, so that a seed plans the same faults it can.
    auto draw = [&](int percent, int request, int operation, std::vector<PlannedFault>& plan) {
        const bool faulty = chance(percent);
        const Fault f = kAtAnyRequest[rng() % std::size(kAtAnyRequest)];
        int detail = static_cast<int>(rng() % 1000);
        if (f == Fault::HttpBefore || f == Fault::HttpAfter)
            detail = kHttp[static_cast<std::size_t>(detail) % std::size(kHttp)];
        if (f == Fault::IppStatus)
            detail = kIpp[static_cast<std::size_t>(detail) % std::size(kIpp)];
        if (faulty && allowed(f)) plan.push_back({request, operation, f, detail});
    };
    std::vector<PlannedFault> plan;
    for (int request = 0; request < 10; ++request)
        draw(12, request, 0, plan);
    // The requests that decide a run's account, each failed now and then at its first coming.
    for (const int operation :
         {kCreateJob, kSendDocument, kCancelJob, kGetJobs, kGetJob, kGetDefault})
        draw(8, -1, operation, plan);
    const bool wrongJob = chance(20), lostCancel = chance(20);
    const int other = static_cast<int>(rng() % 1000);
    if (wrongJob && allowed(Fault::WrongJobId))
        plan.push_back({-1, kCreateJob, Fault::WrongJobId, other});
    if (lostCancel && allowed(Fault::LostRequest))
        plan.push_back({-1, kCancelJob, Fault::LostRequest, 0});
    return plan;
}

// What a run must not say of the one fault it met: words that say another fault happened.
std::vector<std::string> wordsNotFor(const SeenRequest& r) {
    switch (r.fault) {
        case Fault::HttpBefore:
        case Fault::HttpAfter:
            return {"does not answer", "did not answer", "cut off"};
        case Fault::Garbage:
            return {"does not answer", "did not answer", "cut off"};
        case Fault::Reset:
            return r.operation == kSendDocument
                       ? std::vector<std::string>{"does not answer", "did not answer"}
                       : std::vector<std::string>{};
        case Fault::IppStatus:
            // "Not found" is the service's own way of saying it has no default printer.
            return r.operation == kGetDefault && r.detail >= 0x0400 && r.detail != 0x0406
                       ? std::vector<std::string>{"no printer is set up"}
                       : std::vector<std::string>{};
        default:
            return {};
    }
}

std::string describe(const SeenRequest& r) {
    std::string text = operationName(r.operation);
    if (r.jobId) text += " of job " + std::to_string(r.jobId);
    if (r.fault != Fault::None) {
        text += std::string(" [") + testsupport::nameOf(r.fault);
        if (r.detail && r.fault != Fault::Missing && r.fault != Fault::WrongType &&
            r.fault != Fault::WrongJobId) {
            char hex[16];
            std::snprintf(hex, sizeof hex, r.fault == Fault::IppStatus ? "0x%04x" : "%d", r.detail);
            text += std::string(" ") + hex;
        }
        text += "]";
    }
    if (r.answeredJob) text += " -> job " + std::to_string(r.answeredJob);
    return text;
}

}  // namespace

Bench::Bench() = default;
Bench::~Bench() = default;

std::string Bench::start() {
    std::string why = service_.start();
    if (!why.empty()) return why;
    if (!service_.addQueue(kQueue) || !service_.pause(kQueue)) return service_.log();
    relay_.emplace(kSecond);
    return relay_->start();
}

std::vector<std::string> Bench::play(unsigned seed, const std::vector<Fault>& leftOut,
                                     const std::vector<std::vector<PlannedFault>>& given,
                                     int secondMilliseconds) {
    const auto began = Clock::now();
    std::mt19937 rng(seed);
    std::vector<std::string> broken;
    testsupport::TempDir dir{/*enter=*/true};
    makeRecords();
    purgeJobs();
    const int noRunsJob = rng() % 2 ? makeJobOfNoRun(true) : 0;
    const int noRunsWaitingJob = rng() % 2 ? makeJobOfNoRun(false) : 0;
    relay_->clear();
    std::vector<int> others;
    for (int job : {noRunsJob, noRunsWaitingJob})
        if (job > 0) others.push_back(job);
    relay_->setOtherJobs(others);

    static const Kind kKinds[] = {Kind::Checks, Kind::Drafts, Kind::BlankChecks, Kind::Invoices};
    std::vector<Station> stations(2);
    for (std::size_t i = 0; i < stations.size(); ++i) {
        Station& s = stations[i];
        s.kind = kKinds[rng() % std::size(kKinds)];
        s.plan = randomPlan(rng, leftOut);
        s.delayMilliseconds = i == 0 ? 0 : static_cast<int>(rng() % 80);
        if (rng() % 100 < 8) s.killAfterMilliseconds = static_cast<int>(rng() % 600);
        if (i < given.size()) {
            // A plan given is played as it is: no kill, and records that count.
            s.plan = given[i];
            s.killAfterMilliseconds = -1;
            if (s.kind == Kind::BlankChecks) s.kind = Kind::Checks;
            // Two stations of one kind: the second would find every record claimed.
            if (i > 0 && s.kind == stations[0].kind)
                s.kind = s.kind == Kind::Invoices ? Kind::Checks : Kind::Invoices;
        }
        s.messages = dir / ("messages-" + std::to_string(i));
        if (secondMilliseconds > 0) s.second = secondMilliseconds;
        for (const PlannedFault& f : s.plan)
            ++planned_[testsupport::nameOf(f.fault)];
        if (startStation(s) < 0) return {"a station could not be started"};
        relay_->plan(s.pid, s.plan);
    }
    const auto started = Clock::now();
    for (Station& s : stations) {
        std::this_thread::sleep_until(started + std::chrono::milliseconds(s.delayMilliseconds));
        (void)!write(s.go, "g", 1);
        ::close(s.go);
    }
    waitForStations(stations, started, *relay_);
    const std::vector<SeenRequest> seen = relay_->seen();
    const std::map<pid_t, std::size_t> deaths = relay_->deaths();
    for (const SeenRequest& r : seen)
        if (r.fault != Fault::None) ++met_[testsupport::nameOf(r.fault)];
    const std::vector<ServiceJob> afterTheRuns = serviceJobs();
    openTheListsAgain();

    // What each station asked, and the jobs made, as the relay saw them.
    std::map<int, pid_t> maker;  // job -> the station whose Create-Job the service answered
    for (const SeenRequest& r : seen)
        if (r.operation == kCreateJob && r.answeredJob > 0) maker[r.answeredJob] = r.station;
    std::map<pid_t, std::string> stationName;
    for (std::size_t i = 0; i < stations.size(); ++i)
        stationName[stations[i].pid] =
            "station " + std::to_string(i + 1) + " (" + nameOf(stations[i].kind) + ")";
    auto nameOfStation = [&](pid_t pid) {
        const auto found = stationName.find(pid);
        return found == stationName.end() ? std::string("the next opening") : found->second;
    };
    // A plan given is the round's point: a fault of it never met (a station that never
    // reached the service) proves nothing.
    for (std::size_t i = 0; i < stations.size() && i < given.size(); ++i)
        for (const PlannedFault& f : given[i])
            if (std::none_of(seen.begin(), seen.end(), [&](const SeenRequest& r) {
                    return r.station == stations[i].pid && r.fault == f.fault &&
                           (f.operation == 0 || r.operation == f.operation);
                }))
                broken.push_back(nameOfStation(stations[i].pid) + " never met its planned " +
                                 testsupport::nameOf(f.fault) + " at " +
                                 operationName(f.operation));
    for (std::size_t at = 0; at < seen.size(); ++at) {
        const SeenRequest& r = seen[at];
        if (!r.reached || (r.operation != kCancelJob && r.operation != kSendDocument)) continue;
        const auto made = maker.find(r.jobId);
        if (made != maker.end() && made->second == r.station) continue;
        // The next opening takes back the jobs the runs noted; a job no run made is none.
        if (!stationName.count(r.station) && made != maker.end()) continue;
        // So does another station's opening, once the run that made the job was killed.
        const auto death = made == maker.end() ? deaths.end() : deaths.find(made->second);
        if (r.operation == kCancelJob && death != deaths.end() && death->second <= at) continue;
        broken.push_back(nameOfStation(r.station) + " sent " + operationName(r.operation) +
                         " for job " + std::to_string(r.jobId) + ", which it did not make");
    }

    // The runs' ends.
    for (const Station& s : stations) {
        const std::string name = nameOfStation(s.pid);
        bool killedByPlan = s.killed;
        for (const SeenRequest& r : seen)
            if (r.station == s.pid && (r.fault == Fault::KillBefore || r.fault == Fault::KillAfter))
                killedByPlan = true;
        if (s.overLimit) {
            broken.push_back(name + " did not end within its limits");
            continue;
        }
        if (WIFSIGNALED(s.status) && WTERMSIG(s.status) != SIGKILL) {
            broken.push_back(name + " crashed (signal " + std::to_string(WTERMSIG(s.status)) + ")");
            continue;
        }
        if (killedByPlan) continue;
        if (!WIFEXITED(s.status) || WEXITSTATUS(s.status) != 0) {
            broken.push_back(name + " did not end as a run ends");
            continue;
        }
        const std::vector<std::string> messages = linesOf(s.messages);
        // A job the service took whole, as the run was told, needs no word: printing says
        // nothing unless the pages wait.
        const bool madeJob = std::any_of(seen.begin(), seen.end(), [&](const SeenRequest& r) {
            return r.station == s.pid && r.operation == kCreateJob;
        });
        // An answer with an attribute changed keeps the service's own status.
        const bool taken = std::any_of(seen.begin(), seen.end(), [&](const SeenRequest& r) {
            return r.station == s.pid && r.operation == kSendDocument && r.reached &&
                   r.status >= 0 && r.status < 0x0100 &&
                   (r.fault == Fault::None || r.fault == Fault::WrongType ||
                    r.fault == Fault::Missing);
        });
        const bool named = std::any_of(messages.begin(), messages.end(), [](const std::string& m) {
            return m.find(std::string("printer ") + kQueue) != std::string::npos;
        });
        if (madeJob && !taken && !named)
            broken.push_back(name + " ended without a message naming the printer: " +
                             testing::PrintToString(messages));
        for (const std::string& m : messages)
            if (m.find("refused") != std::string::npos &&
                (m.find(": OK") != std::string::npos ||
                 m.find("successful-ok") != std::string::npos))
                broken.push_back(name + " said a success as a refusal: " + m);
        std::vector<SeenRequest> faulted;
        for (const SeenRequest& r : seen)
            if (r.station == s.pid && r.fault != Fault::None) faulted.push_back(r);
        if (faulted.size() == 1)
            for (const std::string& words : wordsNotFor(faulted.front()))
                for (const std::string& m : messages)
                    if (m.find(words) != std::string::npos)
                        broken.push_back(name + " said \"" + words + "\" of " +
                                         describe(faulted.front()) + ": " + m);
        // A service that answered every request lets the run take back a job it does not use.
        const bool answeredAll =
            std::all_of(faulted.begin(), faulted.end(), [](const SeenRequest& r) {
                return r.fault == Fault::HttpBefore || r.fault == Fault::HttpAfter ||
                       r.fault == Fault::IppStatus || r.fault == Fault::WrongType ||
                       r.fault == Fault::Missing;
            });
        // A request of its own past the limit (a loaded machine) leaves the run in doubt.
        const bool wentSilent = std::any_of(
            messages.begin(), messages.end(),
            [](const std::string& m) { return m.find("does not answer") != std::string::npos; });
        // Unless a question about its job failed: an id it could not prove is not cancelled,
        // and a job without its document prints nothing.
        const bool questionFailed =
            std::any_of(faulted.begin(), faulted.end(), [](const SeenRequest& r) {
                return r.operation == kGetJob || r.operation == kGetJobs ||
                       r.operation == kCancelJob;
            });
        for (const ServiceJob& job : afterTheRuns) {
            const auto made = maker.find(job.id);
            if (answeredAll && !wentSilent && !questionFailed && made != maker.end() &&
                made->second == s.pid && job.state == IPP_JSTATE_HELD)
                broken.push_back(name + " left its job " + std::to_string(job.id) +
                                 " waiting for its document");
        }
    }

    // The service's own account against the record files.
    std::map<std::string, int> inJobs;
    std::vector<std::string> jobAccount;
    for (const ServiceJob& job : serviceJobs(service_.spoolFolder())) {
        std::string held;
        for (const std::string& text : job.documents)
            held += " [" + text.substr(0, 300) + "]";
        jobAccount.push_back("job " + std::to_string(job.id) + " state " +
                             std::to_string(job.state) + held);
        if (job.id == noRunsJob || job.id == noRunsWaitingJob) {
            const bool asItWas = job.id == noRunsJob
                                     ? job.state == IPP_JSTATE_PENDING && job.documents.size() == 1
                                     : job.state == IPP_JSTATE_HELD && job.documents.empty();
            if (!asItWas)
                broken.push_back("job " + std::to_string(job.id) +
                                 " of no run was changed: state " + std::to_string(job.state) +
                                 ", " + std::to_string(job.documents.size()) + " documents");
            continue;
        }
        if (!mayPrint(job.state) || job.documents.empty()) continue;
        if (job.documents.size() > 1)
            broken.push_back("job " + std::to_string(job.id) + " may print " +
                             std::to_string(job.documents.size()) + " documents");
        for (const std::string& text : job.documents)
            for (int i = 1; i <= std::max({kChecks, kDrafts, kInvoices}); ++i)
                for (const std::string& name : {checkName(i), draftName(i), invoiceName(i)})
                    if (text.find(name) != std::string::npos) ++inJobs[name];
    }
    for (const auto& [name, counted] : countedPrinted()) {
        const int standing = inJobs.count(name) ? inJobs.at(name) : 0;
        if (standing != counted)
            broken.push_back(name + " is counted printed " + std::to_string(counted) +
                             " times and stands in " + std::to_string(standing) +
                             " jobs that may print");
    }

    // The round's account: what each station asked and was told, and the jobs.
    std::vector<std::string> account;
    for (const Station& s : stations) {
        std::string line = nameOfStation(s.pid) + ":";
        for (const SeenRequest& r : seen)
            if (r.station == s.pid) line += " " + describe(r) + ";";
        line += s.killed ? " killed at random" : "";
        account.push_back(line + " messages " + testing::PrintToString(linesOf(s.messages)));
    }
    account.insert(account.end(), jobAccount.begin(), jobAccount.end());
    if (noRunsJob || noRunsWaitingJob)
        account.push_back("jobs of no run: " + std::to_string(noRunsJob) +
                          " (with its document), " + std::to_string(noRunsWaitingJob) +
                          " (waiting for it)");
    if (std::getenv("TOVIK_PRINT_SHOW")) {  // every round's account, broken or not
        std::cout << "seed " << seed << (broken.empty() ? " holds:\n" : " broke:\n");
        for (const std::string& line : account)
            std::cout << "  " << line << "\n";
    }
    if (!broken.empty()) broken.insert(broken.end(), account.begin(), account.end());
    ++rounds_;
    seconds_ += std::chrono::duration<double>(Clock::now() - began).count();
    return broken;
}

std::string Bench::summary() const {
    std::string text =
        std::to_string(rounds_) + " rounds in " + std::to_string(seconds_) + " s; faults planned:";
    for (const auto& [name, count] : planned_)
        text += " " + name + " " + std::to_string(count);
    text += "; met:";
    for (const auto& [name, count] : met_)
        text += " " + name + " " + std::to_string(count);
    return text;
}

int Bench::faultsMet() const {
    int met = 0;
    for (const auto& [name, count] : met_)
        met += count;
    return met;
}

}  // namespace printpath
