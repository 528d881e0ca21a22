#include "tests/checks/print_path_model.h"

#include <cups/cups.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <set>
#include <thread>

#include "checks/check_procedures.h"
#include "frame/tagging.h"
#include "records/all_files.h"
#include "records/checks.h"
#include "records/orders.h"
#include "runtime/text/fixed_text.h"
#include "runtime/text/printer_names.h"
#include "tests/checks/check_test_support.h"
#include "tests/checks/print_path_jobs.h"
#include "tests/checks/print_path_stations.h"
#include "tests/invoices/invoice_fixture.h"

namespace printpath {

namespace fs = std::filesystem;
using testsupport::Fault;
using testsupport::JobPolicy;
using testsupport::PlannedFault;
using testsupport::SeenRequest;

const char* nameOf(ServiceEvent event) {
    switch (event) {
        case ServiceEvent::None:
            return "none";
        case ServiceEvent::Restart:
            return "restart";
        case ServiceEvent::Purge:
            return "restart with its history purged";
        case ServiceEvent::QueueRemoved:
            return "queue removed";
        case ServiceEvent::QueueRenamed:
            return "queue renamed";
    }
    return "";
}

namespace {

// The queues a round prints to (its default): one that holds its jobs, one that prints them
// (into nothing), one whose printer fails so that it aborts them, and one named in Cyrillic.
enum class QueueKind { Paused, Completing, Aborting };
struct Queue {
    const char* name;
    QueueKind kind;
};
const Queue kQueues[] = {{"Office", QueueKind::Paused},
                         {"Finish", QueueKind::Completing},
                         {"Aborts", QueueKind::Aborting},
                         {"Печать", QueueKind::Paused}};
constexpr const char* kRenamed = "Front";  // the round's queue under its new name

constexpr int kSecond = 20;
// The longest a run may take: a request within its limit each, the record files' waits, and
// a loaded machine.
constexpr auto kRunLimit = std::chrono::seconds(20);
constexpr int kChecks = 3, kDrafts = 2, kInvoices = 2, kDraftsLeft = 3;

// IPP operations.
constexpr int kCreateJob = 0x0005, kSendDocument = 0x0006, kCancelJob = 0x0008, kGetJob = 0x0009,
              kGetJobs = 0x000A, kGetDefault = 0x4001;
constexpr int kNotFound = 0x0406;  // IPP status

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

// How the pages name each record (checks by number, drafts by payee, invoices by last name),
// and how a user names it: a check by its number, a draft by its client, an invoice by its
// number.
std::string checkName(int i) {
    return "NC00" + std::to_string(i);
}
std::string draftName(int i) {
    return "PD00" + std::to_string(i);
}
std::string invoiceName(int i) {
    return "NI00" + std::to_string(i);
}
std::string spokenName(const std::string& name) {
    return name.rfind("NI", 0) == 0 ? "invoice " + name.substr(4) : name;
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
        checktest::Check c("Bo", draftName(i), draftName(i), "10.00", "Y",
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

// How many times each record was counted printed, by its name on the pages.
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
        // Now and then a fault of the service or the way to it stays for several requests in
        // a row; an answer about another job stays a single lie (a service that names other
        // jobs in every answer would deceive any client).
        const bool stays = rng() % 5 == 0;
        const int longer = stays ? 1 + static_cast<int>(rng() % 4) : 0;
        const bool mayStay = f != Fault::WrongJobId && f != Fault::WrongType &&
                             f != Fault::Missing && f != Fault::KillBefore && f != Fault::KillAfter;
        const int times = 1 + (mayStay ? longer : 0);
        if (faulty && allowed(f)) plan.push_back({request, operation, f, detail, {}, times});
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

// The shape of a round: the service's policy, the queue it prints to, the stations' users
// and the opener's, and what happens to the service meanwhile.
struct Shape {
    JobPolicy policy = JobPolicy::Stock;
    std::size_t queue = 0;
    std::vector<uid_t> stationUsers = {0, 0};
    uid_t opener = 0;
    ServiceEvent event = ServiceEvent::None;
    int eventAt = -1;  // the round's request it comes at
};

Shape randomShape(std::mt19937& rng, const LeftOut& leftOut) {
    Shape shape;
    shape.policy = rng() % 4 == 0 ? JobPolicy::NamesToAdministrators : JobPolicy::Stock;
    shape.queue = rng() % std::size(kQueues);
    std::vector<uid_t> users = {kRoot.uid};
    const std::size_t ordinary = 2 + rng() % 2;
    for (std::size_t i = 0; i < ordinary; ++i)
        users.push_back(kOrdinaryUsers[i].uid);
    shape.stationUsers.resize(2 + rng() % 2);
    for (uid_t& user : shape.stationUsers) {
        const uid_t drawn = users[rng() % users.size()];
        user = leftOut.otherUsers ? 0 : drawn;
    }
    const uid_t opener = users[rng() % users.size()];
    shape.opener = leftOut.otherUsers || leftOut.otherOpeners ? 0 : opener;
    const bool event = rng() % 100 < 40;
    const auto kind = static_cast<ServiceEvent>(1 + rng() % 4);
    shape.eventAt = static_cast<int>(rng() % 16);
    if (event &&
        std::find(leftOut.events.begin(), leftOut.events.end(), kind) == leftOut.events.end())
        shape.event = kind;
    return shape;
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

// The service's account of the round's jobs: each job as last seen, by the epoch of its id;
// the jobs of a queue removed as they stood before (the service cancels them then).
using JobKey = std::pair<int, int>;
struct JobAccount {
    std::map<JobKey, ServiceJob> jobs;
    std::set<JobKey> lost;
    // Jobs not yet finished when their queue was removed: the removal cancelled them, or they
    // finished in the moment before it; a run asking later is told either, or nothing.
    std::set<JobKey> cutShort;
    void take(int epoch, const std::vector<ServiceJob>& seen) {
        for (const ServiceJob& job : seen)
            if (!lost.count({epoch, job.id})) jobs[{epoch, job.id}] = job;
    }
    // The jobs as they stand, the removed queue's the last seen of them.
    void loseAll(const std::string& removedQueue) {
        for (const auto& [key, job] : jobs) {
            lost.insert(key);
            if (job.queue == removedQueue && job.state < IPP_JSTATE_CANCELED) cutShort.insert(key);
        }
    }
};

// A job whose document the service got and that no one cancelled holds its pages: it prints,
// or printed.
bool holdsPages(const ServiceJob& job) {
    return !job.documents.empty() && job.state != IPP_JSTATE_CANCELED;
}
// One its printer failed after the service took the pages (aborted) may count either way: a
// run that was told the service took them counts them printed, one that learns later that the
// printer failed may put them back.
bool failedByItsPrinter(const ServiceJob& job) {
    return job.state == IPP_JSTATE_ABORTED;
}

}  // namespace

Bench::Bench() = default;
Bench::~Bench() {
    if (umask_) ::umask(*umask_);
}

// Whether a process may have a mount namespace of its own here (where the test's users are
// known); a container may refuse it.
bool mountNamespacesWork() {
    const pid_t child = fork();
    if (child == 0) _exit(::unshare(CLONE_NEWNS) == 0 ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

std::string Bench::rootAlone() const {
    return otherUsers_ ? std::string()
                       : "this machine gives no process a mount namespace of its own: the "
                         "stations play as root alone";
}

std::string Bench::start() {
    // The users' files are shared by the group: what one makes the others may change.
    umask_ = ::umask(002);
    otherUsers_ = mountNamespacesWork();
    std::vector<testsupport::ServiceUser> users;
    for (const RoundUser& user : kOrdinaryUsers)
        users.push_back({user.name, user.uid});
    if (otherUsers_) service_.setUsers("tovik", kGroup, users);
    service_.setPolicy(policy_);
    std::string why = service_.start();
    if (!why.empty()) return why;
    homes_.emplace();
    fs::permissions(homes_->path(), fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
    for (const RoundUser& user : kOrdinaryUsers) {
        const fs::path home = homes_->path() / user.name;
        fs::create_directory(home);
        if (::chown(home.c_str(), user.uid, kGroup) != 0) return "the homes cannot be made";
    }
    fs::create_directory(homes_->path() / kRoot.name);
    for (const Queue& queue : kQueues)
        queuesGone_.push_back(queue.name);
    why = ensureQueues();
    if (!why.empty()) return why;
    relay_.emplace(kSecond);
    return relay_->start();
}

// Every queue of the rounds as it should be, the renamed one gone.
std::string Bench::ensureQueues() {
    for (const Queue& queue : kQueues) {
        if (std::find(queuesGone_.begin(), queuesGone_.end(), queue.name) == queuesGone_.end())
            continue;
        const bool added =
            queue.kind == QueueKind::Aborting
                ? service_.addAbortingQueue(queue.name)
                : service_.addQueue(queue.name) &&
                      (queue.kind != QueueKind::Paused || service_.pause(queue.name));
        if (!added)
            return std::string("the queue ") + queue.name + " cannot be made\n" + service_.log();
    }
    if (!queuesGone_.empty()) service_.remove(kRenamed);
    queuesGone_.clear();
    return {};
}

std::string Bench::usePolicy(JobPolicy policy) {
    if (policy == policy_) return {};
    policy_ = policy;
    service_.setPolicy(policy);
    return service_.restart();
}

std::vector<std::string> Bench::play(unsigned seed, const LeftOut& leftOut,
                                     const std::vector<std::vector<PlannedFault>>& given,
                                     int secondMilliseconds) {
    const auto began = Clock::now();
    std::mt19937 rng(seed);
    // The shape draws from a generator of its own: a seed plays the stations it played before
    // rounds had a shape.
    std::mt19937 shapeRng(seed ^ 0x5eed5eedu);
    LeftOut left = leftOut;
    left.otherUsers = left.otherUsers || !otherUsers_;
    Shape shape = randomShape(shapeRng, left);
    if (!given.empty() || leftOut.asBefore) shape = Shape{};
    const Queue& queue = kQueues[shape.queue];
    std::vector<std::string> broken;
    if (std::string why = usePolicy(shape.policy); !why.empty()) return {why};
    if (std::string why = ensureQueues(); !why.empty()) return {why};
    if (!service_.makeDefault(queue.name))
        return {
            "the default queue cannot be set",
            service_.log().substr(service_.log().size() > 3000 ? service_.log().size() - 3000 : 0)};
    const std::string socket = service_.socketPath();
    std::vector<std::string> queueNames;
    for (const Queue& q : kQueues)
        queueNames.push_back(q.name);
    purgeJobs(socket, queueNames);

    testsupport::TempDir dir{/*enter=*/true};
    // The folder the group shares: its files take its group, each writable by the group.
    if (::chown(dir.path().c_str(), 0, kGroup) != 0 || ::chmod(dir.path().c_str(), 02775) != 0)
        return {"the data folder cannot be shared"};
    makeRecords();
    const int noRunsJob = rng() % 2 ? makeJobOfNoRun(socket, queue.name, true) : 0;
    const int noRunsWaitingJob = rng() % 2 ? makeJobOfNoRun(socket, queue.name, false) : 0;
    relay_->clear();
    std::vector<int> others;
    for (int job : {noRunsJob, noRunsWaitingJob})
        if (job > 0) others.push_back(job);
    relay_->setOtherJobs(others);

    // The service's account, taken before an event that loses jobs and at the end.
    JobAccount account;
    int epoch = 0;
    bool jobsLost = false;
    auto look = [&] { account.take(epoch, serviceJobs(socket, service_.spoolFolder())); };
    if (shape.event != ServiceEvent::None)
        relay_->setEvent(shape.eventAt, [&] {
            look();
            switch (shape.event) {
                case ServiceEvent::Restart:
                    service_.restart();
                    break;
                case ServiceEvent::Purge:
                    service_.restart(true);
                    relay_->newEpoch();
                    ++epoch;
                    jobsLost = true;
                    break;
                case ServiceEvent::QueueRemoved:
                    account.loseAll(queue.name);
                    service_.remove(queue.name);
                    queuesGone_.push_back(queue.name);
                    jobsLost = true;
                    break;
                case ServiceEvent::QueueRenamed:
                    (queue.kind == QueueKind::Aborting ? service_.addAbortingQueue(kRenamed)
                                                       : service_.addQueue(kRenamed));
                    if (queue.kind == QueueKind::Paused) service_.pause(kRenamed);
                    service_.makeDefault(kRenamed);
                    account.loseAll(queue.name);
                    service_.remove(queue.name);
                    queuesGone_.push_back(queue.name);
                    jobsLost = true;
                    break;
                case ServiceEvent::None:
                    break;
            }
        });

    UserGround ground{homes_->path(), service_.passwdFile().string(),
                      service_.groupFile().string()};
    static const Kind kKinds[] = {Kind::Checks, Kind::Drafts, Kind::BlankChecks, Kind::Invoices};
    std::vector<Station> stations(shape.stationUsers.size());
    for (std::size_t i = 0; i < stations.size(); ++i) {
        Station& s = stations[i];
        s.user = shape.stationUsers[i];
        s.kind = kKinds[rng() % std::size(kKinds)];
        s.plan = randomPlan(rng, leftOut.faults);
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
            ++planned_[std::string(testsupport::nameOf(f.fault)) + (f.times > 1 ? " (held)" : "")];
        if (startStation(s, ground) < 0) {
            relay_->setEvent(-1, {});
            return {"a station could not be started"};
        }
        relay_->plan(s.pid, s.plan);
    }
    ++planned_[std::string("event: ") + nameOf(shape.event)];
    for (const Station& s : stations)
        ++planned_[std::string("station as ") + (s.user == 0 ? "root" : "an ordinary user")];
    ++planned_[std::string("queue ") + (queue.kind == QueueKind::Paused       ? "paused"
                                        : queue.kind == QueueKind::Completing ? "completing"
                                                                              : "aborting")];
    if (shape.policy == JobPolicy::NamesToAdministrators) ++planned_["names to administrators"];
    const auto started = Clock::now();
    for (Station& s : stations) {
        std::this_thread::sleep_until(started + std::chrono::milliseconds(s.delayMilliseconds));
        (void)!write(s.go, "g", 1);
        ::close(s.go);
    }
    waitForStations(stations, started, kRunLimit, *relay_);
    relay_->waitForEvent();
    look();
    const std::vector<ServiceJob> afterTheRuns = serviceJobs(socket);

    // The next opening of the lists, by one of the round's users.
    std::vector<Station> opening(1);
    opening[0].opening = true;
    opening[0].user = shape.opener;
    opening[0].messages = dir / "messages-opening";
    if (secondMilliseconds > 0) opening[0].second = secondMilliseconds;
    if (startStation(opening[0], ground) < 0) {
        relay_->setEvent(-1, {});
        return {"the opening could not be started"};
    }
    waitForStations(opening, Clock::now(), kRunLimit, *relay_);
    relay_->waitForEvent();
    relay_->setEvent(-1, {});
    const bool eventRan = relay_->eventRan();
    look();
    const std::vector<std::string> openingSaid = linesOf(opening[0].messages);
    if (opening[0].overLimit || !WIFEXITED(opening[0].status) ||
        WEXITSTATUS(opening[0].status) != 0)
        broken.push_back("the next opening did not end as an opening ends");

    const std::vector<SeenRequest> seen = relay_->seen();
    const std::map<pid_t, std::size_t> deaths = relay_->deaths();
    for (const SeenRequest& r : seen)
        if (r.fault != Fault::None) ++met_[testsupport::nameOf(r.fault)];
    if (eventRan) ++met_[std::string("event: ") + nameOf(shape.event)];

    // What each station asked, and the jobs made, as the relay saw them.
    std::map<JobKey, pid_t> maker;  // job -> the station whose Create-Job the service answered
    for (const SeenRequest& r : seen)
        if (r.operation == kCreateJob && r.answeredJob > 0)
            maker[{r.epoch, r.answeredJob}] = r.station;
    std::map<pid_t, std::string> stationName;
    for (std::size_t i = 0; i < stations.size(); ++i)
        stationName[stations[i].pid] = "station " + std::to_string(i + 1) + " (" +
                                       nameOf(stations[i].kind) + ", " +
                                       nameOfUser(stations[i].user) + ")";
    auto nameOfStation = [&](pid_t pid) {
        const auto found = stationName.find(pid);
        return found == stationName.end()
                   ? std::string("the next opening (") + nameOfUser(shape.opener) + ")"
                   : found->second;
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
        // A job the service does not have (its history purged) is no one's.
        if (r.status == kNotFound) continue;
        const auto made = maker.find({r.epoch, r.jobId});
        if (made != maker.end() && made->second == r.station) continue;
        // The next opening takes back the jobs the runs noted; a job no run made is none.
        if (!stationName.count(r.station) && made != maker.end()) continue;
        // So does another station's opening, once the run that made the job was killed.
        const auto death = made == maker.end() ? deaths.end() : deaths.find(made->second);
        if (r.operation == kCancelJob && death != deaths.end() && death->second <= at) continue;
        // And once that run ended with its job left without its document (its take-back not
        // confirmed): its note stays for the next opening of any station.
        const bool makerEnded =
            made != maker.end() &&
            std::none_of(seen.begin() + static_cast<std::ptrdiff_t>(at), seen.end(),
                         [&](const SeenRequest& later) { return later.station == made->second; });
        if (r.operation == kCancelJob && makerEnded) continue;
        broken.push_back(nameOfStation(r.station) + " sent " + operationName(r.operation) +
                         " for job " + std::to_string(r.jobId) + ", which it did not make");
    }

    // The runs' ends.
    std::vector<std::string> printerWords;
    for (const std::string& name : {std::string(queue.name), std::string(kRenamed)})
        printerWords.push_back("printer " + rt::shownPrinterName(rt::printerNameOfQueue(name)));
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
        // An answer with an attribute changed (another job's id among them) keeps the
        // service's own status; one with its status changed says the status given (a success
        // below 0x0100).
        const bool taken = std::any_of(seen.begin(), seen.end(), [&](const SeenRequest& r) {
            const int told = r.fault == Fault::IppStatus ? r.detail : r.status;
            return r.station == s.pid && r.operation == kSendDocument && r.reached &&
                   r.status >= 0 && r.status < 0x0100 && told < 0x0100 &&
                   (r.fault == Fault::None || r.fault == Fault::WrongType ||
                    r.fault == Fault::Missing || r.fault == Fault::IppStatus ||
                    r.fault == Fault::WrongJobId);
        });
        const bool named = std::any_of(messages.begin(), messages.end(), [&](const std::string& m) {
            return std::any_of(printerWords.begin(), printerWords.end(), [&](const std::string& w) {
                return m.find(w) != std::string::npos;
            });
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
        if (faulted.size() == 1 && !eventRan)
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
            const auto made = maker.find({epoch, job.id});
            if (answeredAll && !wentSilent && !questionFailed && !eventRan && made != maker.end() &&
                made->second == s.pid && job.state == IPP_JSTATE_HELD)
                broken.push_back(name + " left its job " + std::to_string(job.id) +
                                 " waiting for its document");
        }
    }

    // The service's own account against the record files.
    std::map<std::string, int> inJobs, inFailedJobs;
    std::vector<std::string> jobAccount;
    for (const auto& [key, job] : account.jobs) {
        std::string held;
        for (const std::string& text : job.documents)
            held += " [" + text.substr(0, 300) + "]";
        jobAccount.push_back("job " + std::to_string(job.id) +
                             (key.first ? " (after the purge)" : "") + " on " + job.queue +
                             " state " + std::to_string(job.state) + held);
        if (key.first == 0 && (job.id == noRunsJob || job.id == noRunsWaitingJob)) {
            const bool asItWas = job.id == noRunsJob
                                     ? job.state != IPP_JSTATE_CANCELED && job.documents.size() == 1
                                     : job.state == IPP_JSTATE_HELD && job.documents.empty();
            if (!asItWas && !jobsLost)
                broken.push_back("job " + std::to_string(job.id) +
                                 " of no run was changed: state " + std::to_string(job.state) +
                                 ", " + std::to_string(job.documents.size()) + " documents");
            continue;
        }
        if (!holdsPages(job)) continue;
        if (job.documents.size() > 1)
            broken.push_back("job " + std::to_string(job.id) + " holds " +
                             std::to_string(job.documents.size()) + " documents");
        for (const std::string& text : job.documents)
            for (int i = 1; i <= std::max({kChecks, kDrafts, kInvoices}); ++i)
                for (const std::string& name : {checkName(i), draftName(i), invoiceName(i)})
                    if (text.find(name) != std::string::npos)
                        ++(failedByItsPrinter(job) || account.cutShort.count(key) ? inFailedJobs
                                                                                  : inJobs)[name];
    }
    for (const auto& [name, counted] : countedPrinted()) {
        const int standing = inJobs.count(name) ? inJobs.at(name) : 0;
        const int failed = inFailedJobs.count(name) ? inFailedJobs.at(name) : 0;
        if (counted >= standing && counted <= standing + failed) continue;
        // Counted printed in no job: the opening that leaves it so says which record it holds.
        // That is the last opening, or a station's opening that settled the run before it and
        // said the record stays printed, whether or not it reached paper; the run's own words
        // promise a later answer, and a put-back is no word on it.
        const std::string spoken = spokenName(name);
        const auto names = [&](const std::string& m) {
            return m.find(spoken) != std::string::npos;
        };
        const bool namedByAnOpening =
            standing == 0 &&
            (std::any_of(openingSaid.begin(), openingSaid.end(), names) ||
             std::any_of(stations.begin(), stations.end(), [&](const Station& s) {
                 const std::vector<std::string> said = linesOf(s.messages);
                 return std::any_of(said.begin(), said.end(), [&](const std::string& m) {
                     return m.rfind("A print run ended before the print service said whether", 0) ==
                                0 &&
                            names(m);
                 });
             }));
        if (!namedByAnOpening)
            broken.push_back(name + " is counted printed " + std::to_string(counted) +
                             " times and stands in " + std::to_string(standing) +
                             " jobs that hold its pages (and " + std::to_string(failed) +
                             " its printer failed)");
    }

    // The round's account: its shape, what each station asked and was told, and the jobs.
    std::vector<std::string> told;
    told.push_back(
        std::string("queue ") + queue.name + ", policy " +
        (shape.policy == JobPolicy::Stock ? "stock" : "names to administrators") + ", event " +
        nameOf(shape.event) +
        (shape.event == ServiceEvent::None
             ? std::string()
             : " at request " + std::to_string(shape.eventAt) + (eventRan ? "" : " (never came)")));
    for (const Station& s : stations) {
        std::string line = nameOfStation(s.pid) + ":";
        for (const SeenRequest& r : seen)
            if (r.station == s.pid) line += " " + describe(r) + ";";
        line += s.killed ? " killed at random" : "";
        told.push_back(line + " messages " + testing::PrintToString(linesOf(s.messages)));
    }
    {
        std::string line = nameOfStation(opening[0].pid) + ":";
        for (const SeenRequest& r : seen)
            if (r.station == opening[0].pid) line += " " + describe(r) + ";";
        told.push_back(line + " messages " + testing::PrintToString(openingSaid));
    }
    told.insert(told.end(), jobAccount.begin(), jobAccount.end());
    if (noRunsJob || noRunsWaitingJob)
        told.push_back("jobs of no run: " + std::to_string(noRunsJob) + " (with its document), " +
                       std::to_string(noRunsWaitingJob) + " (waiting for it)");
    if (std::getenv("TOVIK_PRINT_SHOW")) {  // every round's account, broken or not
        std::cout << "seed " << seed << (broken.empty() ? " holds:\n" : " broke:\n");
        for (const std::string& line : told)
            std::cout << "  " << line << "\n";
    }
    if (!broken.empty()) broken.insert(broken.end(), told.begin(), told.end());
    ++rounds_;
    seconds_ += std::chrono::duration<double>(Clock::now() - began).count();
    return broken;
}

std::string Bench::summary() const {
    std::string text =
        std::to_string(rounds_) + " rounds in " + std::to_string(seconds_) + " s; planned:";
    for (const auto& [name, count] : planned_)
        text += " " + name + " " + std::to_string(count) + ";";
    text += " met:";
    for (const auto& [name, count] : met_)
        text += " " + name + " " + std::to_string(count) + ";";
    return text;
}

int Bench::faultsMet() const {
    int met = 0;
    for (const auto& [name, count] : met_)
        met += count;
    return met;
}

}  // namespace printpath
