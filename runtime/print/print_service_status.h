#pragma once
// What one request to the print service came to, read from that request's own end and
// nothing else: every HTTP status class and every IPP status class, at every request the
// program makes, mapped in one table to what happened and the words that say it.

#include <string>

#include "runtime/print/print_answer.h"

namespace rt {

// The requests the program makes of the service.
enum class PrintRequest {
    DefaultQueue,  // CUPS-Get-Default
    QueueList,     // CUPS-Get-Printers
    QueueState,    // Get-Printer-Attributes
    CreateJob,
    SendDocument,
    JobState,  // Get-Job-Attributes
    JobList,   // Get-Jobs
    CancelJob,
};

// How a request ended on the connection.
enum class ServiceReply {
    Answered,    // a whole IPP answer (its status may still refuse)
    HttpStatus,  // an HTTP status other than OK in place of an answer
    Closed,      // the connection ended before any answer
    CutOff,      // part of an answer came, then the connection ended
    Unreadable,  // a whole answer came that is no IPP answer
    Silent,      // no whole answer within the limit
};

// Everything one request got.
struct RequestEnd {
    ServiceReply reply = ServiceReply::Silent;
    int httpStatus = 0;    // with HttpStatus
    ServiceAnswer answer;  // with Answered
};

// What happened, as the program acts on it.
enum class Happened {
    Done,         // the service did it
    NotThere,     // what the request names (the queue, the job) is not there
    LoginNeeded,  // the service asks for a login the program cannot give: it did nothing
    Refused,      // the service declined, or failed, the request: it did nothing
    Lost,         // the connection ended, or the answer could not be read: done or not, unknown
    NoAnswer,     // no answer within the limit: the service is taken as silent
};

struct RequestOutcome {
    Happened happened = Happened::NoAnswer;
    bool ippAnswer = false;  // an IPP answer came, with its status
    ipp_status_t status = IPP_STATUS_ERROR_INTERNAL;
    // The words for the user: "the print service ..." (empty when done).
    std::string words;
    // An IPP refusal: the service's own words for it (the status message).
    std::string serviceWords;
};

// The table: what `end` of `request` came to. `silence` says a service that went silent.
RequestOutcome outcomeOf(PrintRequest request, const RequestEnd& end, const std::string& silence);

}  // namespace rt
