#include "runtime/print/print_service_connection.h"

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <mutex>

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
    if (http_) httpSetTimeout(http_, limit_ / 1000.0, &PrintServiceConnection::noAnswer, this);
}

PrintServiceConnection::~PrintServiceConnection() {
    if (http_) httpClose(http_);
    if (silent_ && http_) {
        Silence& last = lastSilence();
        std::lock_guard lock(last.mutex);
        last.server = server_;
        last.until = Clock::now() + std::chrono::milliseconds(limit_);
    }
}

int PrintServiceConnection::noAnswer(http_t* http, void* self) {
    static_cast<PrintServiceConnection*>(self)->silent_ = true;
    // The library would otherwise connect again and repeat the request.
    ::shutdown(httpGetFd(http), SHUT_RDWR);
    httpSetTimeout(http, 0.001, &PrintServiceConnection::noAnswer, self);
    return 0;
}

}  // namespace rt
