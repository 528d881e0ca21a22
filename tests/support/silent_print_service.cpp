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

void SilentPrintService::relay(int client) {
    // A service already silent needs nothing behind it.
    int server = silent_ ? -1 : connectToSocket(target_);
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
            const std::vector<int> operations = ippOperationsIn(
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
