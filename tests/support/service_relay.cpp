#include "tests/support/service_relay.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace testsupport {
namespace fs = std::filesystem;

ServiceRelay::ServiceRelay(std::string kind) : kind_(std::move(kind)) {
    if (const char* server = std::getenv("CUPS_SERVER")) previousServer_ = server;
    target_ = previousServer_.value_or("");
    std::string pattern = (fs::temp_directory_path() / ("tovik-" + kind_ + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) {
        root_ = pattern;
        socket_ = root_ / (kind_ + ".sock");
    }
}

ServiceRelay::~ServiceRelay() {
    stop();
}

void ServiceRelay::stop() {
    if (stopped_) return;
    stopped_ = true;
    stopping_ = true;
    if (stopPipe_[1] >= 0) {
        const char stop = 1;
        (void)::write(stopPipe_[1], &stop, 1);
    }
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
    if (!root_.empty()) fs::remove_all(root_, ec);
}

std::string ServiceRelay::start() {
    if (root_.empty()) return "no folder for the " + kind_ + " service";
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
    setenv("CUPS_SERVER", socket_.c_str(), 1);
    acceptor_ = std::thread([this, listener] { acceptConnections(listener); });
    return {};
}

void ServiceRelay::acceptConnections(int listener) {
    while (!stopping_) {
        std::array<pollfd, 2> wait{{{listener, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}}};
        if (::poll(wait.data(), wait.size(), -1) < 0) continue;
        if (wait[1].revents) break;
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        ++connections_;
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

// Every IPP request begins with its version, its operation, its request id and the
// "attributes-charset" attribute.
std::vector<int> ippOperationsIn(std::string_view bytes) {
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

void resetConnection(int fd) {
    linger abort{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(fd);
}

std::size_t interimAnswersEnd(const std::string& answer) {
    std::size_t at = 0;
    while (answer.compare(at, 12, "HTTP/1.1 100") == 0) {
        const std::size_t end = answer.find("\r\n\r\n", at);
        if (end == std::string::npos) break;
        at = end + 4;
    }
    return at;
}

}  // namespace testsupport
