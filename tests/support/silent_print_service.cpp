#include "tests/support/silent_print_service.h"

namespace testsupport {

namespace {

// IPP operations, as a request names them.
constexpr int kCreateJob = 0x0005;
constexpr int kSendDocument = 0x0006;

}  // namespace

SilentPrintService::SilentPrintService(SilentAt at)
    : ServiceRelay("silent"), at_(at), silent_(at == SilentAt::LookUp) {}

SilentPrintService::~SilentPrintService() {
    stop();
}

// The request that goes silent, and every one after it, is not read on, nor is any of it
// passed to the service.
SilentPrintService::RequestTurn SilentPrintService::onRequest(Request& request) {
    if ((at_ == SilentAt::JobCreation && request.operation == kCreateJob) ||
        (at_ == SilentAt::Sending && request.operation == kSendDocument))
        silent_ = true;
    if (at_ == SilentAt::Answer && request.operation == kSendDocument) mute_ = true;
    if (silent_) return {RequestTurn::Kind::Unread};
    return {};
}

SilentPrintService::AnswerTurn SilentPrintService::onAnswer(const Request&, const Answer&) {
    if (silent_ || mute_) return {AnswerTurn::Kind::Mute};
    return {};
}

}  // namespace testsupport
