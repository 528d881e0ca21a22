#pragma once
// A print service whose answers are changed on the way: a relay on a socket of its own in front
// of the service CUPS_SERVER names when it is made (the test's own), passing the conversation
// through except at the requests it is told of. There, the service's own answer is rewritten
// (its status, a job id, an attribute of another type), an HTTP status comes in place of an
// answer without the request reaching the service, the request is lost on the way (the
// connection reset before the service reads it), or the service does the request and the
// connection is reset before its answer. While it lives, CUPS_SERVER names its socket.

#include <cups/cups.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/service_relay.h"

namespace testsupport {

struct AnswerChange {
    enum class Kind { Rewrite, HttpStatus, Lost, ResetAfter };
    int operation = 0;  // the IPP operation of the request (IPP_OP_CREATE_JOB, ...)
    int nth = 1;        // which request of that operation, from 1
    Kind kind = Kind::Rewrite;
    // Rewrite: the answer sent in place of the service's `answer` (that one, changed, or a new
    // one: the relay deletes the service's own).
    std::function<ipp_t*(ipp_t* answer)> rewrite = {};
    int httpStatus = 0;  // HttpStatus: 401, 403, 404, 500...
    // Called once the service has done the request, before its answer goes on (another
    // station's request in between, say).
    std::function<void()> meanwhile = {};
};

class AnsweringPrintService : public ServiceRelay {
  public:
    explicit AnsweringPrintService(std::vector<AnswerChange> changes);
    ~AnsweringPrintService() override;

    // How many requests of `operation` came.
    int requestsOf(int operation) const;
    // Whether every change was made.
    bool allMade() const;

  private:
    RequestTurn onRequest(Request& request) override;
    AnswerTurn onAnswer(const Request& request, const Answer& answer) override;

    std::vector<AnswerChange> changes_;
    mutable std::mutex mutex_;
    std::map<int, int> counts_;
    std::vector<bool> made_;
};

// `answer` with each attribute `name` holding the integer `value` in place of its values, in
// its place; a new answer.
ipp_t* withIntegers(ipp_t* answer, const char* name, int value = 5);

}  // namespace testsupport
