#include "runtime/print/print_service_connection.h"

#include <sys/socket.h>

#include <algorithm>

#include "runtime/data/wait_seconds.h"
#include "runtime/print/print_service.h"

namespace rt {
namespace {

constexpr int kConnectMilliseconds = 10000;

using Clock = std::chrono::steady_clock;

// The service that last let a request's time run out, and until when it is taken as silent.
struct Silence {
    std::mutex mutex;
    std::string server;
    Clock::time_point until;
};
Silence& lastSilence() {
    static Silence silence;
    return silence;
}

}  // namespace

std::string printerUri(const std::string& queue) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", queue.c_str());
    return uri;
}

PrintServiceConnection::PrintServiceConnection()
    : limit_(waitMilliseconds(kPrintServiceAnswerSeconds)) {
    cupsSetServer(nullptr);
    server_ = cupsServer();
    {
        Silence& last = lastSilence();
        std::lock_guard lock(last.mutex);
        if (last.server == server_ && Clock::now() < last.until) {
            silent_ = true;
            return;
        }
    }
    http_ = httpConnect2(server_.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                         std::min(limit_, kConnectMilliseconds), nullptr);
    if (!http_) return;
    httpSetTimeout(http_, limit_ / 1000.0, &PrintServiceConnection::noAnswer, this);
    watcher_ = std::thread([this] { watch(); });
}

PrintServiceConnection::~PrintServiceConnection() {
    if (watcher_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        changed_.notify_all();
        watcher_.join();
    }
    if (http_) httpClose(http_);
    if (silent_ && http_) {
        Silence& last = lastSilence();
        std::lock_guard lock(last.mutex);
        last.server = server_;
        last.until = Clock::now() + std::chrono::milliseconds(limit_);
    }
}

void PrintServiceConnection::startRequest() {
    {
        std::lock_guard lock(mutex_);
        deadline_ = Clock::now() + std::chrono::milliseconds(limit_);
    }
    changed_.notify_all();
}

void PrintServiceConnection::endRequest() {
    {
        std::lock_guard lock(mutex_);
        deadline_ = Clock::time_point::max();
    }
    changed_.notify_all();
}

// Ends the request under way when its limit passes, however the answer trickles in: the
// library's own timeout counts only the time without a byte.
void PrintServiceConnection::watch() {
    std::unique_lock lock(mutex_);
    while (!closing_) {
        if (deadline_ == Clock::time_point::max()) {
            changed_.wait(lock);
        } else if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout &&
                   Clock::now() >= deadline_) {
            cutOff();
            deadline_ = Clock::time_point::max();
        }
    }
}

void PrintServiceConnection::cutOff() {
    silent_ = true;
    // The library's reads and writes on the connection fail from here; a wait under way ends.
    ::shutdown(httpGetFd(http_), SHUT_RDWR);
}

int PrintServiceConnection::noAnswer(http_t* http, void* self) {
    auto* connection = static_cast<PrintServiceConnection*>(self);
    connection->silent_ = true;
    ::shutdown(httpGetFd(http), SHUT_RDWR);
    return 0;
}

ServiceReply PrintServiceConnection::replyTo(const ipp_t* answer) const {
    if (silent_) return ServiceReply::Silent;
    if (answer) return ServiceReply::Answered;
    const http_status_t status = httpGetStatus(http_);
    if (status == HTTP_STATUS_NOT_FOUND) return ServiceReply::NotFound;
    if (status >= HTTP_STATUS_BAD_REQUEST) return ServiceReply::Refused;
    return ServiceReply::CutOff;
}

ipp_t* PrintServiceConnection::ask(ipp_t* request, const std::string& resource,
                                   ServiceReply& reply) {
    if (!http_ || silent_) {
        ippDelete(request);
        reply = ServiceReply::Silent;
        return nullptr;
    }
    startRequest();
    ipp_t* answer = cupsDoRequest(http_, request, resource.c_str());
    endRequest();
    reply = replyTo(answer);
    if (reply != ServiceReply::Answered) {
        ippDelete(answer);
        return nullptr;
    }
    return answer;
}

}  // namespace rt
