#pragma once
// A print service that fails one request the way servers fail: a relay on a socket of its own
// in front of the service CUPS_SERVER names when it starts (the test's own), passing the
// conversation through until the first request of the operation it is told to fail. That
// request then goes unanswered (from there the whole service is silent), is answered a byte a
// "second" (one of `secondMilliseconds`), is served and the connection reset without the answer,
// has its answer cut off half way, has its answer garbled, or is answered "not found" (HTTP
// 404) without reaching the service. While it lives, CUPS_SERVER names its socket.

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "tests/support/service_relay.h"

namespace testsupport {

enum class ServiceFault {
    None,  // every request passes: the requests are only counted
    Silent,
    ByteASecond,
    ResetAfterRequest,
    CutAnswer,
    GarbledAnswer,
    NotFound
};

// The IPP operations a fault can be set at.
enum class ServiceRequest : int {
    DefaultQueue = 0x4001,  // CUPS-Get-Default
    PrinterList = 0x4002,   // CUPS-Get-Printers
    QueueState = 0x000B,    // Get-Printer-Attributes (the paper question)
    CreateJob = 0x0005,
    SendDocument = 0x0006,
    JobState = 0x0009,  // Get-Job-Attributes
};

class FaultyPrintService : public ServiceRelay {
  public:
    FaultyPrintService(ServiceRequest at, ServiceFault fault, int secondMilliseconds);
    ~FaultyPrintService() override;

    // Whether the request to fail came.
    bool faulted() const { return fired_; }
    // How many requests of `request` came.
    int requestsOf(ServiceRequest request) const;

  private:
    RequestTurn onRequest(Request& request) override;
    AnswerTurn onAnswer(const Request& request, const Answer& answer) override;
    bool silentNow() const override { return silent_; }

    ServiceRequest at_;
    ServiceFault fault_;
    int second_;
    std::atomic<bool> fired_ = false;
    std::atomic<bool> silent_ = false;
    mutable std::mutex countsMutex_;
    std::map<int, int> counts_;
};

}  // namespace testsupport
