/*
 * Relays print-service traffic and injects one fault at the first request of a chosen operation,
 * counting requests per operation. onRequest counts each request and claims the single fault
 * through an atomic flag, marking the chosen request with tag 1. It then either stops reading,
 * answers 404 itself, or lets the request through. onAnswer applies the remaining faults to the
 * tagged request's answer. The silent flag, once set, halts every connection in both hooks.
 */
#include "tests/support/faulty_print_service.h"

#include <string>

namespace testsupport {

namespace {

// The answer with its IPP bytes past the status and request id turned to junk, its HTTP
// header and chunks kept as they were.
std::string garbled(std::string answer) {
    // No header end means there is no body to spoil, so the answer goes back unchanged.
    std::size_t at = answer.find("\r\n\r\n");
    if (at == std::string::npos) return answer;
    at += 4;
    std::size_t seen = 0;
    // `seen` counts body bytes across all chunks, so the first 8 bytes of the IPP message survive
    // even when they span a chunk boundary.
    auto spoil = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < answer.size(); ++i, ++seen)
            if (seen >= 8) answer[i] = '\xff';
    };
    // "chunked" appearing only after the header, or nowhere, means a plain body, spoiled whole.
    if (answer.find("chunked") > at) {
        spoil(at, answer.size());
        return answer;
    }
    while (at < answer.size()) {
        const std::size_t line = answer.find("\r\n", at);
        if (line == std::string::npos) break;
        // Each chunk starts with a hex size line: "1a\r\n" gives 26, the data follows, and the
        // next size line comes after the data's CRLF.
        const std::size_t size = std::stoul(answer.substr(at, line - at), nullptr, 16);
        if (size == 0) break;
        spoil(line + 2, line + 2 + size);
        at = line + 2 + size + 2;
    }
    return answer;
}

}  // namespace

FaultyPrintService::FaultyPrintService(ServiceRequest at, ServiceFault fault,
                                       int secondMilliseconds)
    : ServiceRelay("faulty"), at_(at), fault_(fault), second_(secondMilliseconds) {}

FaultyPrintService::~FaultyPrintService() {
    stop();
}

int FaultyPrintService::requestsOf(ServiceRequest request) const {
    std::lock_guard lock(countsMutex_);
    const auto found = counts_.find(static_cast<int>(request));
    return found == counts_.end() ? 0 : found->second;
}

FaultyPrintService::RequestTurn FaultyPrintService::onRequest(Request& request) {
    // Once silent, no request on any connection is read on.
    if (silent_) return {RequestTurn::Kind::Unread};
    bool faulty = false;
    {
        std::lock_guard lock(countsMutex_);
        ++counts_[request.operation];
        // The exchange runs only when fault and operation match, so just the first such request,
        // on any connection, claims the fault.
        faulty = fault_ != ServiceFault::None && request.operation == static_cast<int>(at_) &&
                 !fired_.exchange(true);
        request.tag = faulty ? 1 : 0;
    }
    if (!faulty) return {};
    if (fault_ == ServiceFault::Silent) {
        silent_ = true;
        return {RequestTurn::Kind::Unread};
    }
    if (fault_ == ServiceFault::NotFound) return {RequestTurn::Kind::Answer, httpError(404)};
    return {};
}

FaultyPrintService::AnswerTurn FaultyPrintService::onAnswer(const Request& request,
                                                            const Answer& answer) {
    // Checked before the tag so that answers already under way when silence began are muted as
    // well.
    if (silent_) return {AnswerTurn::Kind::Mute};
    if (request.tag != 1) return {};
    switch (fault_) {
        case ServiceFault::ByteASecond:
            return {AnswerTurn::Kind::Trickle, {}, second_};
        case ServiceFault::ResetAfterRequest:
            return {AnswerTurn::Kind::Reset};
        case ServiceFault::CutAnswer:
            return {AnswerTurn::Kind::Cut};
        case ServiceFault::GarbledAnswer:
            // Unlike a rewrite, this works on the raw answer, HTTP header and chunking included.
            return {AnswerTurn::Kind::Pass, garbled(answer.raw)};
        case ServiceFault::None:
        case ServiceFault::Silent:
        case ServiceFault::NotFound:
            break;
    }
    return {};
}

}  // namespace testsupport
