/*
 * Turns how one request ended into what the program acts on. outcomeOf switches on the kind of
 * reply: a whole IPP answer goes to ippOutcome, an HTTP status in place of an answer goes to
 * httpOutcome, and it fills the closed, cut-off, unreadable and silent cases itself. Each path
 * fills a RequestOutcome with what happened and the words for the user. Only an IPP answer sets
 * ippAnswer, the status and the service's own words. The words for a silent service come from the
 * caller.
 */
#include "runtime/print/print_service_status.h"

namespace rt {
namespace {

// Gives the number followed by the text httpStatus has for it, so 404 reads "HTTP 404 " plus that
// text.
std::string httpWords(int status) {
    return "HTTP " + std::to_string(status) + " " + httpStatus(static_cast<http_status_t>(status));
}

// An HTTP status in place of an answer, by its class.
RequestOutcome httpOutcome(int status) {
    RequestOutcome out;
    // The login statuses, not-found and forbidden all lie inside the ranges the later tests cover,
    // so they must be tested first. The range tests then run from the highest class down, so 503
    // meets the server-error branch before the 4xx one.
    if (status == HTTP_STATUS_UNAUTHORIZED || status == HTTP_STATUS_CUPS_AUTHORIZATION_CANCELED ||
        status == HTTP_STATUS_PROXY_AUTHENTICATION) {
        out.happened = Happened::LoginNeeded;
        out.words = "the print service asks for a login the program cannot give";
    } else if (status == HTTP_STATUS_NOT_FOUND) {
        out.happened = Happened::NotThere;
        out.words = "the print service answered \"not found\"";
    } else if (status == HTTP_STATUS_FORBIDDEN) {
        out.happened = Happened::Refused;
        out.words = "the print service forbids the request (" + httpWords(status) + ")";
    } else if (status >= HTTP_STATUS_SERVER_ERROR) {
        out.happened = Happened::Refused;
        out.words = "the print service failed the request (" + httpWords(status) + ")";
    } else if (status >= HTTP_STATUS_BAD_REQUEST) {
        out.happened = Happened::Refused;
        out.words = "the print service refused the request (" + httpWords(status) + ")";
    } else {
        // 1xx, 2xx other than OK, 3xx: no IPP answer came where one is due.
        out.happened = Happened::Lost;
        out.words = "the print service gave no answer to the request (" + httpWords(status) + ")";
    }
    return out;
}

// An IPP answer, by its status class.
RequestOutcome ippOutcome(PrintRequest request, const ServiceAnswer& answer) {
    RequestOutcome out;
    out.ippAnswer = true;
    out.status = answer.status();
    const int status = out.status;
    out.serviceWords = answer.words();
    // IPP statuses from 0x0000 to 0x00FF form the successful class; Done leaves words empty.
    if (status <= 0x00FF) {  // successful
        out.happened = Happened::Done;
        return out;
    }
    if (status == IPP_STATUS_ERROR_NOT_FOUND) {
        out.happened = Happened::NotThere;
        // A service with no default queue answers the question so.
        out.words = request == PrintRequest::DefaultQueue
                        ? "no printer is set up on this computer"
                        : "the print service answered \"not found\" (" + out.serviceWords + ")";
        return out;
    }
    if (status == IPP_STATUS_ERROR_NOT_AUTHENTICATED || status == IPP_STATUS_ERROR_NOT_AUTHORIZED) {
        out.happened = Happened::LoginNeeded;
        out.words = "the print service asks for a login the program cannot give";
        return out;
    }
    // Everything left is a refusal, and the words follow the class in the high byte. Any status
    // from 0x0500 up is a failure, 0x0400 to 0x04FF is a refusal, and 0x0100 to 0x03FF falls to
    // the last branch.
    out.happened = Happened::Refused;
    if (status >= 0x0500)  // server error
        out.words = "the print service failed the request: " + out.serviceWords;
    else if (status >= 0x0400)  // client error
        out.words = "the print service refused the request: " + out.serviceWords;
    else  // informational or redirection: no answer the program can act on
        out.words =
            "the print service gave an answer the program does not know: " + out.serviceWords;
    return out;
}

}  // namespace

RequestOutcome outcomeOf(PrintRequest request, const RequestEnd& end, const std::string& silence) {
    RequestOutcome out;
    // Every case but Silent returns inside the switch; Silent breaks out to the NoAnswer ending
    // below, which names the service through the caller's words.
    switch (end.reply) {
        case ServiceReply::Answered:
            return ippOutcome(request, end.answer);
        case ServiceReply::HttpStatus:
            return httpOutcome(end.httpStatus);
        case ServiceReply::Closed:
            out.happened = Happened::Lost;
            out.words = "the print service ended the connection without answering";
            return out;
        case ServiceReply::CutOff:
            out.happened = Happened::Lost;
            out.words = "the print service's answer was cut off";
            return out;
        case ServiceReply::Unreadable:
            out.happened = Happened::Lost;
            out.words = "the print service's answer could not be read";
            return out;
        case ServiceReply::Silent:
            break;
    }
    out.happened = Happened::NoAnswer;
    out.words = silence;
    return out;
}

}  // namespace rt
