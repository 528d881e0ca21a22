/*
 * Sits between the program's stations and the print service as a relay, which calls onRequest,
 * onPassed and onAnswer for each request. onRequest gives the request its index among its
 * station's requests and takes the matching fault from the plan. note() records the request in
 * seen_, and its position there becomes request.tag. The fault is kept in faults_ under that tag
 * so onAnswer can find it again. Faults on the way in end, lose, swallow or delay the request;
 * faults on the way out cut, slow or rewrite the answer. All shared state is guarded by mutex_.
 */
#include "tests/support/random_fault_service.h"

#include <signal.h>
#include <strings.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "tests/support/ipp_message.h"

namespace testsupport {

namespace {

// IPP's Create-Job operation code; only answers to it record answeredJob, and wrongJobFor draws
// jobs from those.
constexpr int kCreateJob = 0x0005;

// The attributes the program reads (a job's name proves it the run's own): a type changed or
// an attribute left out hits one of them where the answer has it.
constexpr std::array<std::string_view, 13> kReadAttributes = {"job-id",
                                                              "job-name",
                                                              "job-state",
                                                              "job-state-reasons",
                                                              "printer-state",
                                                              "printer-state-reasons",
                                                              "printer-state-message",
                                                              "printer-name",
                                                              "media-default",
                                                              "status-message",
                                                              "time-at-creation",
                                                              "number-of-documents",
                                                              "job-originating-user-name"};

// The answer `head` gave, with `body` in place of its own.
std::string withBody(const std::string& head, const std::string& body) {
    // The status line is kept as it stands.
    std::string out = head.substr(0, head.find("\r\n"));
    for (std::size_t at = head.find("\r\n"); at != std::string::npos;
         at = head.find("\r\n", at + 2)) {
        const std::string line = head.substr(at + 2, head.find("\r\n", at + 2) - at - 2);
        if (strncasecmp(line.c_str(), "Content-Length:", 15) == 0 ||
            strncasecmp(line.c_str(), "Transfer-Encoding:", 18) == 0)
            continue;
        out += "\r\n" + line;
    }
    return out + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The attribute of `answer` that `detail` picks: one the program reads, where it has one.
std::string pickedAttribute(const IppMessage& answer, int detail) {
    // `read` holds the answer's attributes that the program reads; `any` holds all of them except
    // the two charset and language attributes.
    std::vector<std::string> read, any;
    for (const std::string& name : answer.names()) {
        if (name == "attributes-charset" || name == "attributes-natural-language") continue;
        any.push_back(name);
        if (std::find(kReadAttributes.begin(), kReadAttributes.end(), name) !=
            kReadAttributes.end())
            read.push_back(name);
    }
    // Attributes the program reads are preferred. `detail` picks by modulo: with 3 candidates and
    // detail 7, index 7 % 3 = 1 is chosen. With no candidates the result is an empty name.
    const std::vector<std::string>& from = read.empty() ? any : read;
    return from.empty() ? std::string() : from[static_cast<std::size_t>(detail) % from.size()];
}

}  // namespace

const char* nameOf(Fault fault) {
    switch (fault) {
        case Fault::None:
            return "none";
        case Fault::Silent:
            return "silent";
        case Fault::Mute:
            return "mute";
        case Fault::Trickle:
            return "trickle";
        case Fault::Reset:
            return "reset";
        case Fault::Cut:
            return "cut";
        case Fault::Garbage:
            return "garbage";
        case Fault::HttpBefore:
            return "http-before";
        case Fault::HttpAfter:
            return "http-after";
        case Fault::IppStatus:
            return "ipp-status";
        case Fault::WrongType:
            return "wrong-type";
        case Fault::Missing:
            return "missing";
        case Fault::WrongJobId:
            return "wrong-job-id";
        case Fault::LostRequest:
            return "lost-request";
        case Fault::KillBefore:
            return "kill-before";
        case Fault::KillAfter:
            return "kill-after";
        case Fault::Late:
            return "late";
        case Fault::LateCut:
            return "late-cut";
    }
    // Reached only for a value outside the enum's listed cases.
    return "";
}

// secondMilliseconds is the length of a "second" for Trickle, which sends the answer one byte per
// second.
RandomFaultService::RandomFaultService(int secondMilliseconds)
    : ServiceRelay("random-fault"), second_(secondMilliseconds) {}

RandomFaultService::~RandomFaultService() {
    // Stops the relay here, in the derived destructor, so its hooks are not left running against
    // this class's members once they go.
    stop();
}

void RandomFaultService::plan(pid_t station, std::vector<PlannedFault> faults) {
    std::lock_guard lock(mutex_);
    // Replaces any earlier plan for the station. counts_ is not reset, so the plan's indexes count
    // from the station's first request since clear().
    plans_[station] = std::move(faults);
}

void RandomFaultService::setOtherJobs(std::vector<int> jobs) {
    std::lock_guard lock(mutex_);
    otherJobs_ = std::move(jobs);
}

std::vector<SeenRequest> RandomFaultService::seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

void RandomFaultService::kill(pid_t station) {
    std::lock_guard lock(mutex_);
    ::kill(station, SIGKILL);
    // emplace keeps the first death noted for a station, so a second kill does not move its count.
    deaths_.emplace(station, seen_.size());
}

std::map<pid_t, std::size_t> RandomFaultService::deaths() const {
    std::lock_guard lock(mutex_);
    return deaths_;
}

void RandomFaultService::clear() {
    std::lock_guard lock(mutex_);
    seen_.clear();
    deaths_.clear();
    plans_.clear();
    counts_.clear();
    // epoch_, otherJobs_ and eventRunning_ are left as they are.
    eventAt_ = -1;
    event_ = {};
    eventRan_ = false;
    faults_.clear();
}

void RandomFaultService::setEvent(int atRequest, std::function<void()> event) {
    std::lock_guard lock(mutex_);
    eventAt_ = atRequest;
    event_ = std::move(event);
}

bool RandomFaultService::eventRan() const {
    std::lock_guard lock(mutex_);
    return eventRan_;
}

void RandomFaultService::waitForEvent() {
    std::unique_lock lock(mutex_);
    // Woken by note() once the event has finished.
    eventEnded_.wait(lock, [this] { return !eventRunning_; });
}

void RandomFaultService::newEpoch() {
    std::lock_guard lock(mutex_);
    // Each request noted from now on carries the new epoch.
    ++epoch_;
}

// Called with mutex_ held. A fault with operation 0 matches by request index; any other fault
// matches the station's next request of that operation. Example: request 3 with times 2 matches
// index 3, then becomes times 1 with request 4, then matches index 4 and is erased. The fault is
// copied before it is changed. Without a match, a None fault is returned.
PlannedFault RandomFaultService::takeFault(pid_t station, int index, int operation) {
    const auto found = plans_.find(station);
    if (found == plans_.end()) return {};
    std::vector<PlannedFault>& faults = found->second;
    for (auto f = faults.begin(); f != faults.end(); ++f)
        if (f->operation == 0 ? f->request == index : f->operation == operation) {
            const PlannedFault taken = *f;
            if (--f->times > 0 && f->operation == 0) ++f->request;  // the next one too
            if (f->times <= 0) faults.erase(f);
            return taken;
        }
    return {};
}

// Another job than the station's own: one another station made, or one of the others.
int RandomFaultService::wrongJobFor(pid_t station, int detail) const {
    // Called with mutex_ held. A result of 0 means there is no other job, and the caller then
    // leaves job-id as it is.
    std::vector<int> jobs = otherJobs_;
    for (const SeenRequest& r : seen_)
        if (r.station != station && r.answeredJob > 0) jobs.push_back(r.answeredJob);
    return jobs.empty() ? 0 : jobs[static_cast<std::size_t>(detail) % jobs.size()];
}

int RandomFaultService::note(const SeenRequest& request) {
    std::function<void()> event;
    {
        std::lock_guard lock(mutex_);
        // eventAt_ counts every request of the round, not one station's, and it is compared before
        // this request is appended. The event therefore runs ahead of the request at that
        // position, and only once, since event_ is emptied.
        if (static_cast<int>(seen_.size()) == eventAt_ && event_) {
            event = std::move(event_);
            event_ = {};
            eventRunning_ = true;
        }
    }
    if (event) {
        // Runs outside mutex_, so the other hooks are not blocked on the lock while the event
        // runs.
        withServiceAlone(event);
        std::lock_guard lock(mutex_);
        eventRunning_ = false;
        eventRan_ = true;
        eventEnded_.notify_all();
    }
    std::lock_guard lock(mutex_);
    seen_.push_back(request);
    seen_.back().epoch = epoch_;
    // The request's position in seen_; onRequest stores it as request.tag.
    return static_cast<int>(seen_.size()) - 1;
}

void RandomFaultService::update(int at, const std::function<void(SeenRequest&)>& change) {
    std::lock_guard lock(mutex_);
    // A tag outside seen_ is ignored.
    if (at >= 0 && at < static_cast<int>(seen_.size())) change(seen_[static_cast<std::size_t>(at)]);
}

RandomFaultService::RequestTurn RandomFaultService::onRequest(Request& request) {
    const pid_t station = request.peer.pid;
    SeenRequest seen;
    seen.station = station;
    seen.operation = request.operation;
    seen.jobId = request.jobId;
    PlannedFault fault;
    // Requests with operation 0 get no index and no fault, and they do not advance the station's
    // count.
    if (request.operation != 0) {
        std::lock_guard lock(mutex_);
        seen.index = counts_[station]++;
        fault = takeFault(station, seen.index, seen.operation);
    }
    seen.fault = fault.fault;
    seen.detail = fault.detail;
    request.tag = note(seen);
    {
        std::lock_guard lock(mutex_);
        // The fault is stored for every request, None included, so that onAnswer can look it up by
        // tag.
        faults_[request.tag] = fault;
    }
    // Only faults that act before the service answers are handled here. The rest pass the request
    // on and act in onAnswer.
    switch (fault.fault) {
        case Fault::KillBefore:
            kill(station);
            return {RequestTurn::Kind::End};
        case Fault::LostRequest:
            return {RequestTurn::Kind::Lose};
        case Fault::Silent:
            return {RequestTurn::Kind::Swallow};
        case Fault::HttpBefore:
            return {RequestTurn::Kind::Answer, httpError(fault.detail)};
        case Fault::Late:
            // Passed on after `detail` milliseconds.
            return {RequestTurn::Kind::Pass, {}, fault.detail};
        default:
            return {};
    }
}

void RandomFaultService::onPassed(const Request& request) {
    update(request.tag, [](SeenRequest& r) { r.reached = true; });
}

RandomFaultService::AnswerTurn RandomFaultService::onAnswer(const Request& request,
                                                            const Answer& answer) {
    PlannedFault fault;
    {
        std::lock_guard lock(mutex_);
        // operator[] yields a None fault for a tag it has never seen.
        fault = faults_[request.tag];
    }
    // The service's own status is recorded before any fault changes the answer, so seen() keeps
    // what the service really said. A negative status means no answer came.
    if (answer.status >= 0)
        update(request.tag, [&](SeenRequest& r) {
            r.status = answer.status;
            if (r.operation == kCreateJob) r.answeredJob = answer.jobId;
        });
    // If the body does not parse, the four attribute faults below pass the answer on unchanged.
    std::optional<IppMessage> ipp = IppMessage::parse(answer.body);
    switch (fault.fault) {
        case Fault::Mute:
            return {AnswerTurn::Kind::Mute};
        case Fault::Trickle:
            return {AnswerTurn::Kind::Trickle, {}, second_};
        case Fault::Reset:
            return {AnswerTurn::Kind::Reset};
        case Fault::LateCut:
            return {AnswerTurn::Kind::Cut, {}, fault.detail};
        case Fault::Cut:
            return {AnswerTurn::Kind::Cut};
        case Fault::Garbage: {
            std::string body = answer.body;
            // The first 8 bytes are kept (IPP version, status and request id); everything after
            // them becomes 0xff.
            for (std::size_t i = 8; i < body.size(); ++i)
                body[i] = '\xff';
            return {AnswerTurn::Kind::Pass, withBody(answer.head, body)};
        }
        case Fault::HttpAfter:
            return {AnswerTurn::Kind::Last, httpError(fault.detail)};
        case Fault::KillAfter:
            kill(request.peer.pid);
            return {AnswerTurn::Kind::End};
        case Fault::IppStatus:
        case Fault::WrongType:
        case Fault::Missing:
        case Fault::WrongJobId: {
            if (!ipp) return {};
            const std::string name =
                fault.attribute.empty() ? pickedAttribute(*ipp, fault.detail) : fault.attribute;
            if (fault.fault == Fault::IppStatus) {
                ipp->setCode(fault.detail);
            } else if (fault.fault == Fault::Missing) {
                ipp->drop(name);
            } else if (fault.fault == Fault::WrongType) {
                // An attribute that integer() finds is given a text value; any other is given the
                // integer 7.
                if (ipp->integer(name))
                    ipp->setText(name, "wrong-type");
                else
                    ipp->setInteger(name, 7);
            } else {
                std::lock_guard lock(mutex_);
                if (const int other = wrongJobFor(request.peer.pid, fault.detail))
                    ipp->setInteger("job-id", other);
            }
            // The answer is rebuilt even when nothing changed, for example when no other job was
            // found.
            return {AnswerTurn::Kind::Pass, withBody(answer.head, ipp->bytes())};
        }
        default:
            return {};
    }
}

}  // namespace testsupport
