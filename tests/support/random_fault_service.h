#pragma once
// A print service that fails chosen requests of chosen stations, every way a server or the
// way to it fails: a relay (service_relay.h) in front of the service CUPS_SERVER names when it
// starts (the test's own cupsd). Each station is a process, known by the peer of its
// connections; its requests are counted from 0, and a plan says which of them fail and how.
// Every request is noted with what the service really answered, before any fault, so that a
// test can hold the program's account against the service's.

#include <sys/types.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/service_relay.h"

namespace testsupport {

enum class Fault {
    None,
    Silent,       // the request never reaches the service; no answer, the connection stays
    Mute,         // the request reaches the service; its answer never comes
    Trickle,      // the answer comes a byte a "second"
    Reset,        // the request reaches the service; the connection is reset instead of the answer
    Cut,          // half of the answer, then the connection ends
    Garbage,      // the answer's attributes turned to junk
    HttpBefore,   // an HTTP error (`detail`) in place of the service: the request goes nowhere
    HttpAfter,    // the request reaches the service, its answer is replaced by HTTP `detail`
    IppStatus,    // the answer's status becomes `detail`
    WrongType,    // the answer's attribute (`detail` picks it) gets a value of another type
    Missing,      // the answer's attribute (`detail` picks it) is left out
    WrongJobId,   // the answer names another job (`detail` picks it among the others)
    LostRequest,  // the request is lost on the way; the connection is reset
    KillBefore,   // the station is killed when its request comes
    KillAfter,    // the station is killed once the service did what it asked
    // Slower than a healthy service, within the station's limit (`detail` milliseconds):
    Late,     // the request reaches the service late
    LateCut,  // the answer comes late and cut in half
};
const char* nameOf(Fault fault);

// A fault at the station's request `request` (from 0), or at its first request of
// `operation` (IPP) when that is set; it hits `times` requests in a row (of that operation).
struct PlannedFault {
    int request = -1;
    int operation = 0;
    Fault fault = Fault::None;
    int detail = 0;
    std::string attribute = {};  // a type changed or an attribute left out: this one, if set
    int times = 1;
};

// One request as it came, and what the service answered to it.
struct SeenRequest {
    pid_t station = 0;
    int index = 0;         // the station's request, from 0
    int operation = 0;     // IPP operation
    int jobId = 0;         // the job the request names; 0 none
    bool reached = false;  // passed on to the service
    int status = -1;       // the service's own IPP status; -1: no answer came from it
    int answeredJob = 0;   // the job id in the service's own answer (Create-Job)
    Fault fault = Fault::None;
    int detail = 0;
    int epoch = 0;  // the service's job ids of this epoch (newEpoch())
};

class RandomFaultService : public ServiceRelay {
  public:
    explicit RandomFaultService(int secondMilliseconds);
    ~RandomFaultService() override;

    // The faults of `station`'s requests; a station without a plan passes every request.
    void plan(pid_t station, std::vector<PlannedFault> faults);
    // Jobs a wrong job id may name, besides those other stations made.
    void setOtherJobs(std::vector<int> jobs);
    // Every request since the last clear().
    std::vector<SeenRequest> seen() const;
    // Kills `station` now and notes when: how many requests had been seen by then.
    void kill(pid_t station);
    // `event` runs when the round's request `atRequest` (from 0) comes, before it goes on,
    // while no request is with the service (those under way are let finish, others wait).
    void setEvent(int atRequest, std::function<void()> event);
    // Whether the event ran since the last clear().
    bool eventRan() const;
    // Waits until no event runs.
    void waitForEvent();
    // The service's job ids name other jobs from now on (its history purged).
    void newEpoch();
    // The stations killed since the last clear(), each with the requests seen before its death.
    std::map<pid_t, std::size_t> deaths() const;
    void clear();

  private:
    RequestTurn onRequest(Request& request) override;
    void onPassed(const Request& request) override;
    AnswerTurn onAnswer(const Request& request, const Answer& answer) override;
    PlannedFault takeFault(pid_t station, int index, int operation);
    int wrongJobFor(pid_t station, int detail) const;
    int note(const SeenRequest& request);
    void update(int at, const std::function<void(SeenRequest&)>& change);

    int second_;
    mutable std::mutex mutex_;
    std::map<pid_t, std::vector<PlannedFault>> plans_;
    std::map<pid_t, int> counts_;
    std::vector<int> otherJobs_;
    std::vector<SeenRequest> seen_;
    std::map<pid_t, std::size_t> deaths_;
    int epoch_ = 0;
    int eventAt_ = -1;
    std::function<void()> event_;
    bool eventRan_ = false;
    bool eventRunning_ = false;
    std::condition_variable eventEnded_;
    std::map<int, PlannedFault> faults_;  // the fault of each request seen, by its note
};

}  // namespace testsupport
