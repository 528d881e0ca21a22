/*
 * Relays print-service traffic and applies preset changes to chosen requests, counted per IPP
 * operation. onRequest counts each request and matches it against the changes by operation and
 * ordinal. A match is recorded as made, and its index is stored in the request's tag. Lost and
 * HttpStatus changes act at that point. Rewrite and ResetAfter let the request pass and act in
 * onAnswer, which finds the change again through the tag. Counts and made flags share one mutex,
 * since callers may read them while the relay runs.
 */
#include "tests/support/answering_print_service.h"

#include <cstring>

namespace testsupport {
namespace {

struct Bytes {
    std::string text;
    std::size_t at = 0;
};

// Copies out at most what is left after `at` and advances past it; once all is read it returns 0,
// which ippReadIO takes as end of input.
ssize_t readBytes(void* context, ipp_uchar_t* buffer, size_t size) {
    auto* bytes = static_cast<Bytes*>(context);
    const std::size_t count = std::min(size, bytes->text.size() - bytes->at);
    std::memcpy(buffer, bytes->text.data() + bytes->at, count);
    bytes->at += count;
    return static_cast<ssize_t>(count);
}

ssize_t writeBytes(void* context, ipp_uchar_t* buffer, size_t size) {
    static_cast<Bytes*>(context)->text.append(reinterpret_cast<const char*>(buffer), size);
    return static_cast<ssize_t>(size);
}

// The answer as rewritten, sent whole with its length; the service's own when unreadable.
std::string rewritten(const std::string& body, const std::function<ipp_t*(ipp_t*)>& rewrite) {
    Bytes in{body};
    ipp_t* answer = ippNew();
    // Only a read through the end-of-attributes tag reaches IPP_STATE_DATA; a short or malformed
    // body yields the empty string.
    if (ippReadIO(&in, readBytes, 1, nullptr, answer) != IPP_STATE_DATA) {
        ippDelete(answer);
        return {};
    }
    ipp_t* sent = rewrite(answer);
    // When `rewrite` built a new message the service's original is freed here, and the one sent is
    // freed once below, so neither leaks nor is freed twice.
    if (sent != answer) ippDelete(answer);
    // ippWriteIO resumes from the message's state; the read left it at DATA, so without going back
    // to IDLE neither header nor attributes would be written.
    ippSetState(sent, IPP_STATE_IDLE);
    Bytes out;
    ippWriteIO(&out, writeBytes, 1, nullptr, sent);
    ippDelete(sent);
    return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
           std::to_string(out.text.size()) + "\r\n\r\n" + out.text;
}

}  // namespace

AnsweringPrintService::AnsweringPrintService(std::vector<AnswerChange> changes)
    : ServiceRelay("answering"), changes_(std::move(changes)), made_(changes_.size(), false) {}

AnsweringPrintService::~AnsweringPrintService() {
    stop();
}

int AnsweringPrintService::requestsOf(int operation) const {
    std::lock_guard lock(mutex_);
    const auto found = counts_.find(operation);
    return found == counts_.end() ? 0 : found->second;
}

bool AnsweringPrintService::allMade() const {
    std::lock_guard lock(mutex_);
    for (const bool made : made_)
        if (!made) return false;
    return true;
}

AnsweringPrintService::RequestTurn AnsweringPrintService::onRequest(Request& request) {
    std::lock_guard lock(mutex_);
    // The count is 1-based: with a change {Create-Job, nth 2}, the first Create-Job counts 1 and
    // passes, the second counts 2 and matches.
    const int nth = ++counts_[request.operation];
    for (std::size_t i = 0; i < changes_.size(); ++i)
        if (changes_[i].operation == request.operation && changes_[i].nth == nth) {
            made_[i] = true;
            request.tag = static_cast<int>(i);
            if (changes_[i].kind == AnswerChange::Kind::Lost) return {RequestTurn::Kind::Lose};
            if (changes_[i].kind == AnswerChange::Kind::HttpStatus)
                return {RequestTurn::Kind::Answer, httpError(changes_[i].httpStatus)};
            // Rewrite and ResetAfter let the request reach the service; their work waits for the
            // answer.
            return {};
        }
    return {};
}

AnsweringPrintService::AnswerTurn AnsweringPrintService::onAnswer(const Request& request,
                                                                  const Answer& answer) {
    // onRequest only ever sets non-negative tags, so a negative one marks a request with no
    // change.
    if (request.tag < 0) return {};
    // Read without the lock because changes_ is only written by the constructor.
    const AnswerChange& change = changes_[static_cast<std::size_t>(request.tag)];
    if (change.meanwhile) change.meanwhile();
    if (change.kind == AnswerChange::Kind::ResetAfter) return {AnswerTurn::Kind::Reset};
    if (change.kind == AnswerChange::Kind::Rewrite)
        return {AnswerTurn::Kind::Pass, rewritten(answer.body, change.rewrite)};
    return {};
}

// Builds a new message rather than editing in place: nameless attributes are group separators and
// are re-added as such, and each attribute named `name` becomes one integer in the same group and
// position. The caller still owns `answer`.
ipp_t* withIntegers(ipp_t* answer, const char* name, int value) {
    ipp_t* changed = ippNew();
    ippSetOperation(changed, static_cast<ipp_op_t>(ippGetOperation(answer)));
    ippSetStatusCode(changed, ippGetStatusCode(answer));
    ippSetRequestId(changed, ippGetRequestId(answer));
    for (ipp_attribute_t* a = ippFirstAttribute(answer); a; a = ippNextAttribute(answer)) {
        if (!ippGetName(a))
            ippAddSeparator(changed);
        else if (std::strcmp(ippGetName(a), name) == 0)
            ippAddInteger(changed, ippGetGroupTag(a), IPP_TAG_INTEGER, name, value);
        else
            ippCopyAttribute(changed, a, 0);
    }
    return changed;
}

}  // namespace testsupport
