#include "runtime/print/print_service_connection.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>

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

// The library asks this for a password where a service wants a login: none is given, and
// nothing is asked on the terminal the program was started from.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) {
    return nullptr;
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
    cupsSetPasswordCB2(noPassword, nullptr);  // the library's callback is the thread's own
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
    holdDescriptor();
}

// Called on the request's own thread, between calls of the library: the descriptor read here
// is the one the library goes on with (it may have connected again in its last call).
void PrintServiceConnection::holdDescriptor() {
    const int fd = httpGetFd(http_);
    {
        std::lock_guard lock(mutex_);
        if (heldFd_ >= 0) ::close(heldFd_);
        heldFd_ = fd >= 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
    }
    changed_.notify_all();
}

void PrintServiceConnection::endRequest() {
    {
        std::lock_guard lock(mutex_);
        deadline_ = Clock::time_point::max();
        if (heldFd_ >= 0) ::close(heldFd_);
        heldFd_ = -1;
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

// With the lock held: the connection of the request under way ends (the socket the held
// duplicate names, whichever descriptor the library has now); a wait under way ends.
void PrintServiceConnection::cutOff() {
    silent_ = true;
    if (heldFd_ >= 0) ::shutdown(heldFd_, SHUT_RDWR);
}

// On the request's thread, inside the library: its descriptor is the request's.
int PrintServiceConnection::noAnswer(http_t* http, void* self) {
    auto* connection = static_cast<PrintServiceConnection*>(self);
    connection->silent_ = true;
    ::shutdown(httpGetFd(http), SHUT_RDWR);
    return 0;
}

RequestEnd PrintServiceConnection::ended(RequestEnd end) const {
    if (silent_) {
        end.reply = ServiceReply::Silent;
        end.answer = {};
    }
    return end;
}

// The answer to the request just sent (`sent`: what sending it got back), read whole and then
// parsed, so that an answer that ends early is told from one that cannot be read.
RequestEnd PrintServiceConnection::readAnswer(http_status_t sent) {
    RequestEnd end;
    http_status_t status = sent;
    if (status == HTTP_STATUS_CONTINUE) {
        holdDescriptor();
        // Each header line, and an interim "100 Continue", reads as "continue".
        do {
            status =
                httpGetState(http_) == HTTP_STATE_WAITING ? HTTP_STATUS_ERROR : httpUpdate(http_);
        } while (status == HTTP_STATUS_CONTINUE);
    }
    if (status == HTTP_STATUS_ERROR) {
        end.reply = ServiceReply::Closed;
        return ended(std::move(end));
    }
    if (status != HTTP_STATUS_OK) {
        httpFlush(http_);
        end.reply = ServiceReply::HttpStatus;
        end.httpStatus = status;
        return ended(std::move(end));
    }
    const off_t length = httpGetLength2(http_);
    std::string body;
    std::array<char, 16384> chunk;
    ssize_t got;
    while ((got = httpRead2(http_, chunk.data(), chunk.size())) > 0)
        body.append(chunk.data(), static_cast<std::size_t>(got));
    const bool whole = got == 0 && (length < 0 || length >= (off_t{1} << 30) ||
                                    static_cast<off_t>(body.size()) == length);
    bool cutShort = false;
    end.answer = answerFromBytes(reinterpret_cast<const unsigned char*>(body.data()), body.size(),
                                 &cutShort);
    if (end.answer)
        end.reply = ServiceReply::Answered;
    else
        end.reply =
            whole && !(cutShort && length < 0) ? ServiceReply::Unreadable : ServiceReply::CutOff;
    return ended(std::move(end));
}

RequestEnd PrintServiceConnection::ask(ipp_t* request, const std::string& resource) {
    return exchange(request, resource, nullptr);
}

RequestEnd PrintServiceConnection::askWithDocument(ipp_t* request, const std::string& resource,
                                                   int fd, bool& documentWent,
                                                   bool& documentUnreadable) {
    Document document{fd};
    RequestEnd end = exchange(request, resource, &document);
    documentWent = document.went;
    documentUnreadable = document.unreadable;
    return end;
}

RequestEnd PrintServiceConnection::exchange(ipp_t* request, const std::string& resource,
                                            Document* document) {
    if (!http_ || silent_) {
        ippDelete(request);
        return ended({});
    }
    startRequest();
    // A document goes in chunks: its length is not told first.
    const http_status_t sent =
        cupsSendRequest(http_, request, resource.c_str(), document ? 0 : ippLength(request));
    ippDelete(request);
    RequestEnd end = document ? sendDocument(sent, *document) : readAnswer(sent);
    endRequest();
    return ended(std::move(end));
}

// The document after its request (`status`: what sending the request got back), then the
// answer, once the whole document went.
RequestEnd PrintServiceConnection::sendDocument(http_status_t status, Document& document) {
    if (status == HTTP_STATUS_CONTINUE) holdDescriptor();
    std::array<char, 65536> chunk;
    while (status == HTTP_STATUS_CONTINUE) {
        const ssize_t got = ::read(document.fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            document.unreadable = true;
            break;
        }
        if (got == 0) {
            document.went = httpWrite2(http_, "", 0) >= 0;  // the chunks' end
            if (!document.went) status = HTTP_STATUS_ERROR;
            break;
        }
        status = cupsWriteRequestData(http_, chunk.data(), static_cast<std::size_t>(got));
    }
    if (document.went) return readAnswer(HTTP_STATUS_CONTINUE);
    RequestEnd end;
    if (status == HTTP_STATUS_CONTINUE || status == HTTP_STATUS_ERROR || status == HTTP_STATUS_OK) {
        end.reply = ServiceReply::Closed;  // the document stopped on the way
    } else {
        end.reply = ServiceReply::HttpStatus;  // answered before the whole document went
        end.httpStatus = status;
    }
    return end;
}

RequestOutcome PrintServiceConnection::outcomeOf(PrintRequest request,
                                                 const RequestEnd& end) const {
    return rt::outcomeOf(request, end, silence());
}

}  // namespace rt
