#include "tests/support/silent_print_service.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace testsupport {
namespace fs = std::filesystem;

namespace {

// IPP operations, as a request names them.
constexpr int kCreateJob = 0x0005;
constexpr int kSendDocument = 0x0006;

// The operations of the requests that start in `bytes`: every IPP request begins with its
// version, its operation, its request id and the "attributes-charset" attribute.
std::vector<int> operationsIn(std::string_view bytes) {
    constexpr std::string_view kFirstAttribute = "attributes-charset";
    std::vector<int> found;
    for (std::size_t at = bytes.find(kFirstAttribute); at != std::string_view::npos;
         at = bytes.find(kFirstAttribute, at + 1))
        if (at >= 10)
            found.push_back((static_cast<unsigned char>(bytes[at - 10]) << 8) |
                            static_cast<unsigned char>(bytes[at - 9]));
    return found;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t wrote = ::send(fd, data, size, MSG_NOSIGNAL);
        if (wrote <= 0) return false;
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

int connectTo(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

}  // namespace

SilentPrintService::SilentPrintService(SilentAt at) : at_(at), silent_(at == SilentAt::LookUp) {
    if (const char* server = std::getenv("CUPS_SERVER")) previousServer_ = server;
    target_ = previousServer_.value_or("");
    std::string pattern = (fs::temp_directory_path() / "tovik-silent-XXXXXX").string();
    if (mkdtemp(pattern.data())) {
        root_ = pattern;
        socket_ = root_ / "silent.sock";
    }
}

SilentPrintService::~SilentPrintService() {
    stopping_ = true;
    if (stopPipe_[1] >= 0) {
        const char stop = 1;
        (void)::write(stopPipe_[1], &stop, 1);
    }
    if (acceptor_.joinable()) acceptor_.join();
    for (std::thread& relay : relays_)
        relay.join();
    for (int fd : stopPipe_)
        if (fd >= 0) ::close(fd);
    if (previousServer_)
        setenv("CUPS_SERVER", previousServer_->c_str(), 1);
    else
        unsetenv("CUPS_SERVER");
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
}

std::string SilentPrintService::start() {
    if (root_.empty()) return "no folder for the silent service";
    if (::pipe2(stopPipe_, O_CLOEXEC) != 0) return "no pipe for the silent service";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_.c_str(), sizeof address.sun_path - 1);
    if (listener < 0 ||
        ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 16) != 0) {
        if (listener >= 0) ::close(listener);
        return "the silent service cannot listen on " + socket_.string();
    }
    setenv("CUPS_SERVER", socket_.c_str(), 1);
    acceptor_ = std::thread([this, listener] { acceptConnections(listener); });
    return {};
}

void SilentPrintService::acceptConnections(int listener) {
    while (!stopping_) {
        std::array<pollfd, 2> wait{{{listener, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}}};
        if (::poll(wait.data(), wait.size(), -1) < 0) continue;
        if (wait[1].revents) break;
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) relays_.emplace_back([this, client] { relay(client); });
    }
    ::close(listener);
}

void SilentPrintService::relay(int client) {
    // A service already silent needs nothing behind it.
    int server = silent_ ? -1 : connectTo(target_);
    bool readClient = !silent_;  // false: silent, the client's bytes stay unread
    // What the client sent of a request whose operation is not known yet: held back, so that
    // the request that goes unanswered reaches the service not even in part.
    std::string held;
    std::array<char, 65536> chunk;
    while (!stopping_) {
        std::array<pollfd, 3> wait{{{stopPipe_[0], POLLIN, 0},
                                    {readClient ? client : -1, POLLIN, 0},
                                    {server, POLLIN, 0}}};
        if (::poll(wait.data(), wait.size(), -1) < 0) continue;
        if (wait[0].revents) break;
        if (wait[1].revents) {
            const ssize_t got = ::recv(client, chunk.data(), chunk.size(), 0);
            if (got <= 0) break;
            held.append(chunk.data(), static_cast<std::size_t>(got));
            const std::size_t request = held.find("POST ");
            const std::vector<int> operations = operationsIn(
                std::string_view(held).substr(request == std::string::npos ? 0 : request));
            if (request != std::string::npos && operations.empty()) continue;  // wait for it
            for (const int operation : operations) {
                if ((at_ == SilentAt::JobCreation && operation == kCreateJob) ||
                    (at_ == SilentAt::Sending && operation == kSendDocument))
                    silent_ = true;
                if (at_ == SilentAt::Answer && operation == kSendDocument) mute_ = true;
            }
            // The request that goes unanswered, and every one after it, is not passed on.
            if (silent_) {
                readClient = false;
                continue;
            }
            if (!writeAll(server, held.data(), held.size())) break;
            held.clear();
        }
        if (wait[2].revents) {
            const ssize_t got = ::recv(server, chunk.data(), chunk.size(), 0);
            if (got <= 0) break;
            if (!silent_ && !mute_ &&
                !writeAll(client, chunk.data(), static_cast<std::size_t>(got)))
                break;
        }
    }
    // The connection stays open until the relay ends, so that the client sees no end either.
    pollfd stop{stopPipe_[0], POLLIN, 0};
    while (!stopping_ && ::poll(&stop, 1, -1) <= 0) {
    }
    ::close(client);
    if (server >= 0) ::close(server);
}

}  // namespace testsupport
