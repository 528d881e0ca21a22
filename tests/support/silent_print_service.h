#pragma once
// A print service that takes the connection and then says nothing, as a frozen or overloaded
// server does: a relay on a socket of its own in front of the service CUPS_SERVER names when it
// starts (the test's own), passing the conversation through until the request it is told to go
// silent at. From there the whole service is silent, as a stopped server is: no request on any
// connection, old or new, is read on or answered, and connections stay open. While it lives,
// CUPS_SERVER names its socket; the previous value comes back when it ends.

#include <atomic>
#include <string>

#include "tests/support/service_relay.h"

namespace testsupport {

enum class SilentAt {
    LookUp,       // the first request, whatever it asks (the default queue, a queue's state)
    JobCreation,  // the job is created
    Sending,      // the document is sent: nothing of it is read
    Answer,       // the document is read to its end, the service's answer never comes back
};

class SilentPrintService : public ServiceRelay {
  public:
    explicit SilentPrintService(SilentAt at);
    ~SilentPrintService() override;

  private:
    RequestTurn onRequest(Request& request) override;
    AnswerTurn onAnswer(const Request& request, const Answer& answer) override;
    bool silentNow() const override { return silent_; }

    SilentAt at_;
    std::atomic<bool> silent_ = false;  // no request passes on, no answer comes back
    std::atomic<bool> mute_ = false;    // requests pass on, no answer comes back
};

}  // namespace testsupport
