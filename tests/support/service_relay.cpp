/*
 * Relays each connection the program makes on a Unix socket of its own to the print service that
 * CUPS_SERVER named, on one thread per connection. The acceptor thread starts a relay per client
 * and joins finished ones as new ones arrive. Each relay reads one HTTP message at a time from
 * each side, parses its IPP body, and lets the derived kind's onRequest and onAnswer decide
 * whether it passes, is held, replaced, cut or dropped. A write to the stop pipe wakes every poll
 * at once, and because the pipe is never read it stays readable, so stop ends the acceptor, every
 * relay and every pause.
 */
#include "tests/support/service_relay.h"

#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "tests/support/ipp_message.h"

namespace testsupport {
namespace fs = std::filesystem;

namespace {

// The blank line that ends an HTTP header block, and with it any interim "100 Continue" response.
constexpr std::string_view kHeaderEnd = "\r\n\r\n";

// Loops because send may take fewer bytes than given; MSG_NOSIGNAL makes a vanished peer a failed
// send instead of a SIGPIPE that would end the test process.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (wrote <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

// The path is cut to fit sun_path less one byte, so the zeroed address always keeps its
// terminating zero.
int connectToSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

// The same made as user `uid` of group `gid` (this process being root): the system calls
// themselves change this thread's effective ids alone, and its real and saved ids stay, so
// the thread takes its own back.
int connectToSocketAs(const std::string& path, uid_t uid, gid_t gid) {
    // Effective ids are what the kernel records as the peer credentials the service reads.
    const uid_t ownUser = ::geteuid();
    const gid_t ownGroup = ::getegid();
    // The common case needs no switch.
    if (uid == ownUser && gid == ownGroup) return connectToSocket(path);
    // The group goes first, while the thread is still root and may change it.
    if (::syscall(SYS_setresgid, -1, gid, -1) != 0) return -1;
    if (::syscall(SYS_setresuid, -1, uid, -1) != 0) {
        ::syscall(SYS_setresgid, -1, ownGroup, -1);
        return -1;
    }
    // The connect happens under the switched ids, so the service sees the program's own user and
    // group.
    const int fd = connectToSocket(path);
    // The user comes back first, because only root may then set the group back.
    if (::syscall(SYS_setresuid, -1, ownUser, -1) != 0 ||
        ::syscall(SYS_setresgid, -1, ownGroup, -1) != 0)
        std::abort();  // a thread left as another user would act as that user
    return fd;
}

// Closes a connection with a reset, as a server that crashed: no orderly end.
void resetConnection(int fd) {
    // A linger of zero seconds makes close send a reset in place of an orderly end.
    linger abort{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(fd);
}

// The value of header `name` in the header block `head`; empty when it has none.
std::string headerValue(std::string_view head, std::string_view name) {
    // Each match of "\r\n" starts the next line, so the request or status line before the first
    // one is never taken for a header. The last line has no "\r\n" after it within `head`, so its
    // length comes out huge and substr takes the rest.
    for (std::size_t at = head.find("\r\n"); at != std::string_view::npos;
         at = head.find("\r\n", at + 2)) {
        const std::string_view line = head.substr(at + 2, head.find("\r\n", at + 2) - at - 2);
        // Matches "Content-Length: 12" for "content-length" regardless of case, and needs the
        // colon right after the name.
        if (line.size() > name.size() && line[name.size()] == ':' &&
            strncasecmp(line.data(), name.data(), name.size()) == 0) {
            std::string_view value = line.substr(name.size() + 1);
            while (!value.empty() && value.front() == ' ')
                value.remove_prefix(1);
            return std::string(value);
        }
    }
    return {};
}

// One HTTP message at the start of a stream: its header block and its body as far as it
// came, decoded from chunks; `length` the bytes of the whole message once `complete`.
struct HttpMessage {
    // The header block without its closing blank line.
    std::string head;
    std::string body;
    bool complete = false;
    // Counted from the start of `raw`, so the caller can erase exactly this message and keep any
    // bytes of the next.
    std::size_t length = 0;
};

// Nullopt until the header block has fully arrived; after that, whatever body has come so far.
std::optional<HttpMessage> httpMessage(std::string_view raw) {
    const std::size_t end = raw.find(kHeaderEnd);
    if (end == std::string_view::npos) return std::nullopt;
    HttpMessage m;
    m.head = std::string(raw.substr(0, end));
    std::size_t at = end + kHeaderEnd.size();
    // Chunks: "5\r\nhello\r\n0\r\n\r\n" yields body "hello", complete once the zero-size line and
    // the blank line after it are both there.
    if (strcasecmp(headerValue(m.head, "Transfer-Encoding").c_str(), "chunked") == 0) {
        for (;;) {
            const std::size_t line = raw.find("\r\n", at);
            if (line == std::string_view::npos) return m;
            const std::size_t size =
                std::stoul(std::string(raw.substr(at, line - at)), nullptr, 16);
            if (size == 0) {
                // A last chunk needs its own "\r\n" and the closing "\r\n", four bytes past the
                // start of its size line.
                if (raw.size() < line + 4) return m;
                m.complete = true;
                m.length = line + 4;
                return m;
            }
            const std::size_t data = line + 2;
            // A chunk still arriving adds the part of it that came.
            m.body += std::string(raw.substr(data, std::min(size, raw.size() - data)));
            // The chunk and its trailing "\r\n" must be whole before the next size line is read.
            if (raw.size() < data + size + 2) return m;
            at = data + size + 2;
        }
    }
    const std::string length = headerValue(m.head, "Content-Length");
    // With no Content-Length the body is empty and the message ends with its header block.
    const std::size_t size = length.empty() ? 0 : std::stoul(length);
    m.body = std::string(raw.substr(at, size));
    m.complete = raw.size() >= at + size;
    m.length = at + size;
    return m;
}

}  // namespace

// The answer always asks the client to close and carries no body; 401 adds a Basic challenge so
// the client sees a request for credentials.
std::string httpError(int status) {
    const char* reason = status == 401   ? "Unauthorized"
                         : status == 403 ? "Forbidden"
                         : status == 404 ? "Not Found"
                         : status == 500 ? "Internal Server Error"
                         : status == 503 ? "Service Unavailable"
                                         : "Failed";
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
    if (status == 401) text += "WWW-Authenticate: Basic realm=\"print service\"\r\n";
    return text + "Connection: close\r\nContent-Length: 0\r\n\r\n";
}

// With no CUPS_SERVER set, target_ stays empty and previousServer_ unset, so stop unsets the
// variable again.
ServiceRelay::ServiceRelay(std::string kind) : kind_(std::move(kind)) {
    if (const char* server = std::getenv("CUPS_SERVER")) previousServer_ = server;
    target_ = previousServer_.value_or("");
    std::string pattern = (fs::temp_directory_path() / ("tovik-" + kind_ + "-XXXXXX")).string();
    // If mkdtemp fails, root_ stays empty and start reports it.
    if (mkdtemp(pattern.data())) {
        root_ = pattern;
        socket_ = root_ / (kind_ + ".sock");
    }
}

ServiceRelay::~ServiceRelay() {
    stop();
}

// Only the first call does anything; the destructor calls it again after a derived kind already
// has.
void ServiceRelay::stop() {
    if (stopped_) return;
    stopped_ = true;
    stopping_ = true;
    if (stopPipe_[1] >= 0) {
        const char stop = 1;
        (void)::write(stopPipe_[1], &stop, 1);
    }
    // The acceptor is joined first, since it alone adds to relays_; afterwards the vector no
    // longer changes while it is walked.
    if (acceptor_.joinable()) acceptor_.join();
    for (Running& relay : relays_)
        relay.thread.join();
    for (int fd : stopPipe_)
        if (fd >= 0) ::close(fd);
    if (previousServer_)
        setenv("CUPS_SERVER", previousServer_->c_str(), 1);
    else
        unsetenv("CUPS_SERVER");
    std::error_code ec;
    // Removes the socket along with its folder.
    if (!root_.empty()) fs::remove_all(root_, ec);
}

std::string ServiceRelay::start() {
    if (root_.empty()) return "no folder for the " + kind_ + " service";
    // The pipe must exist before any thread polls on it.
    if (::pipe2(stopPipe_, O_CLOEXEC) != 0) return "no pipe for the " + kind_ + " service";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_.c_str(), sizeof address.sun_path - 1);
    if (listener < 0 ||
        ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 16) != 0) {
        if (listener >= 0) ::close(listener);
        return "the " + kind_ + " service cannot listen on " + socket_.string();
    }
    // Open to every user, as the print service's own socket is: stations may run as others.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(socket_, fs::perms::all);
    // Set only once the socket listens, so the program's first connection finds it ready.
    setenv("CUPS_SERVER", socket_.c_str(), 1);
    acceptor_ = std::thread([this, listener] { acceptConnections(listener); });
    return {};
}

void ServiceRelay::acceptConnections(int listener) {
    while (!stopping_) {
        std::array<pollfd, 2> wait{{{listener, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}}};
        // An interrupted poll is simply retried.
        if (::poll(wait.data(), wait.size(), -1) < 0) continue;
        // Stopping wins even when a client is also waiting.
        if (wait[1].revents) break;
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        ++connections_;
        // A relay's flag is set as the last thing its thread does, so joining one that ended
        // returns promptly.
        std::erase_if(relays_, [](Running& r) {
            if (!*r.ended) return false;
            r.thread.join();
            return true;
        });
        auto ended = std::make_shared<std::atomic<bool>>(false);
        relays_.push_back({std::thread([this, client, ended] {
                               relay(client);
                               *ended = true;
                           }),
                           ended});
    }
    ::close(listener);
}

// Relays hold withService_ shared while a request is with the service, so the exclusive lock waits
// for those to be answered and holds back new ones.
void ServiceRelay::withServiceAlone(const std::function<void()>& change) {
    std::unique_lock alone(withService_);
    change();
}

// The stop pipe is the only descriptor polled, so this returns at the timeout or as soon as stop
// writes.
void ServiceRelay::pause(int milliseconds) const {
    pollfd stop{stopPipe_[0], POLLIN, 0};
    ::poll(&stop, 1, milliseconds);
}

// Sends `bytes` one every `milliseconds`; false when the client went or the relay stops.
bool ServiceRelay::trickle(int client, std::string_view bytes, int milliseconds) const {
    for (const char byte : bytes) {
        pollfd stop{stopPipe_[0], POLLIN, 0};
        // A nonzero poll means the stop pipe became readable.
        if (stopping_ || ::poll(&stop, 1, milliseconds) != 0) return false;
        if (!writeAll(client, std::string_view(&byte, 1))) return false;
    }
    return true;
}

// The one loop of every kind: a request read up to its attributes, its turn asked, passed on
// (the rest of it streaming after), its answer read whole and its turn asked.
void ServiceRelay::relay(int client) {
    Request connection;
    socklen_t peerLength = sizeof connection.peer;
    ::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &connection.peer, &peerLength);
    onConnection(connection.peer);
    enum class Mode { Pass, Swallow, Unread, Mute };
    // A connection arriving after the service went silent gets no service connection at all; -1 in
    // poll is ignored.
    Mode mode = silentNow() ? Mode::Unread : Mode::Pass;
    int server = mode == Mode::Unread
                     ? -1
                     : connectToSocketAs(target_, connection.peer.uid, connection.peer.gid);
    // Taken before the first request passes and released once its answer is whole, not per
    // connection.
    std::shared_lock withService(withService_, std::defer_lock);
    bool inRequest = false;  // the request's start went on; the rest streams after it
    bool awaitingAnswer = false;
    Request current = connection;
    std::string fromClient, fromServer;
    std::array<char, 65536> chunk;
    bool ended = false;
    auto answer = [&](std::string_view bytes) {
        if (!writeAll(client, bytes)) ended = true;
    };
    while (!stopping_ && !ended && client >= 0) {
        // Unread stops polling the client, so its bytes pile up unread.
        const bool readClient = mode != Mode::Unread;
        std::array<pollfd, 3> wait{{{stopPipe_[0], POLLIN, 0},
                                    {readClient ? client : -1, POLLIN, 0},
                                    {server, POLLIN, 0}}};
        if (::poll(wait.data(), wait.size(), -1) < 0) continue;
        if (wait[0].revents) break;
        if (wait[1].revents) {
            const ssize_t got = ::recv(client, chunk.data(), chunk.size(), 0);
            if (got <= 0) break;
            if (mode == Mode::Swallow) continue;
            // Once a request's start has gone on, the rest of its body streams through as it
            // comes.
            if (inRequest) {
                if (!writeAll(server,
                              std::string_view(chunk.data(), static_cast<std::size_t>(got))))
                    break;
                continue;
            }
            fromClient.append(chunk.data(), static_cast<std::size_t>(got));
            const std::optional<HttpMessage> request = httpMessage(fromClient);
            if (!request) continue;
            const std::optional<IppMessage> ipp = IppMessage::parse(request->body);
            const bool ippRequest = request->head.rfind("POST ", 0) == 0;
            // A POST waits until its IPP attributes parse or its body has all arrived; any other
            // request, such as a GET, goes on with operation 0.
            if (ippRequest && !ipp && !request->complete) continue;  // wait for its attributes
            // Starts from the connection so a tag or job of an earlier request on it does not
            // carry over.
            current = connection;
            if (ipp) {
                current.operation = ipp->code();
                current.jobId = ipp->integer("job-id").value_or(0);
            }
            const RequestTurn turn = onRequest(current);
            switch (turn.kind) {
                case RequestTurn::Kind::End:
                    ended = true;
                    continue;
                case RequestTurn::Kind::Lose:
                    resetConnection(client);
                    client = -1;
                    continue;
                case RequestTurn::Kind::Unread:
                    mode = Mode::Unread;
                    continue;
                case RequestTurn::Kind::Swallow:
                    mode = Mode::Swallow;
                    continue;
                case RequestTurn::Kind::Answer:
                    answer(turn.bytes);
                    ::shutdown(client, SHUT_WR);
                    mode = Mode::Swallow;
                    continue;
                case RequestTurn::Kind::Pass:
                    break;
            }
            if (turn.delay > 0) pause(turn.delay);
            if (!withService.owns_lock()) withService.lock();
            // The whole buffered start goes on, header plus as much body as came.
            if (server < 0 || !writeAll(server, fromClient)) break;
            onPassed(current);
            fromClient.clear();
            inRequest = true;
            awaitingAnswer = true;
        }
        if (wait[2].revents) {
            const ssize_t got = ::recv(server, chunk.data(), chunk.size(), 0);
            if (got <= 0) break;
            fromServer.append(chunk.data(), static_cast<std::size_t>(got));
            // "100 Continue" lets the request go on: it passes as it came.
            while (fromServer.rfind("HTTP/1.1 100", 0) == 0 ||
                   fromServer.rfind("HTTP/1.0 100", 0) == 0) {
                const std::size_t interim = fromServer.find(kHeaderEnd);
                if (interim == std::string::npos) break;
                if (mode == Mode::Pass) answer(fromServer.substr(0, interim + kHeaderEnd.size()));
                fromServer.erase(0, interim + kHeaderEnd.size());
            }
            const std::optional<HttpMessage> response = httpMessage(fromServer);
            // Service bytes with no request awaiting them stay buffered.
            if (!response || !response->complete || !awaitingAnswer) continue;
            Answer whole;
            whole.raw = fromServer.substr(0, response->length);
            whole.head = response->head;
            whole.body = response->body;
            fromServer.erase(0, response->length);
            inRequest = false;
            awaitingAnswer = false;
            // Released before onAnswer, so withServiceAlone can run while the kind decides.
            if (withService.owns_lock()) withService.unlock();
            if (const std::optional<IppMessage> ipp = IppMessage::parse(whole.body)) {
                whole.status = ipp->code();
                whole.jobId = ipp->integer("job-id").value_or(0);
            }
            // The kind sees every answer, even when the connection no longer passes answers on.
            const AnswerTurn turn = onAnswer(current, whole);
            if (mode != Mode::Pass) continue;
            switch (turn.kind) {
                case AnswerTurn::Kind::Pass:
                    // Empty bytes mean the answer as it came.
                    answer(turn.bytes.empty() ? whole.raw : turn.bytes);
                    break;
                case AnswerTurn::Kind::Last:
                    answer(turn.bytes);
                    ended = true;
                    break;
                case AnswerTurn::Kind::Trickle:
                    if (!trickle(client, whole.raw, turn.delay)) ended = true;
                    break;
                case AnswerTurn::Kind::Reset:
                    resetConnection(client);
                    client = -1;
                    break;
                case AnswerTurn::Kind::Cut:
                    pause(turn.delay);
                    // A 300-byte answer sends its first 150 bytes.
                    answer(std::string_view(whole.raw).substr(0, whole.raw.size() / 2));
                    ended = true;
                    break;
                case AnswerTurn::Kind::Mute:
                    mode = Mode::Mute;
                    break;
                case AnswerTurn::Kind::End:
                    ended = true;
                    break;
            }
        }
    }
    // A connection left unread stays open until the relay ends: the program sees no end
    // either.
    if (mode == Mode::Unread) {
        // The loop retries an interrupted poll and ends only when stopping.
        pollfd stop{stopPipe_[0], POLLIN, 0};
        while (!stopping_ && ::poll(&stop, 1, -1) <= 0) {
        }
    }
    // A reset already closed the client and left -1.
    if (client >= 0) ::close(client);
    if (server >= 0) ::close(server);
}

}  // namespace testsupport
