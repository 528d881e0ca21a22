#include "tests/support/faulty_print_service.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace testsupport {

namespace {

// The answer with its IPP bytes past the status and request id turned to junk, its HTTP
// header and chunks kept as they were.
std::string garbled(std::string answer) {
    std::size_t at = answer.find("\r\n\r\n");
    if (at == std::string::npos) return answer;
    at += 4;
    std::size_t seen = 0;
    auto spoil = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < answer.size(); ++i, ++seen)
            if (seen >= 8) answer[i] = '\xff';
    };
    if (answer.find("chunked") > at) {
        spoil(at, answer.size());
        return answer;
    }
    while (at < answer.size()) {
        const std::size_t line = answer.find("\r\n", at);
        if (line == std::string::npos) break;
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

// The rest of an answer that started with `first`: what the service sends until it pauses.
std::string FaultyPrintService::drainAnswer(int server, std::string first) {
    std::array<char, 65536> chunk;
    for (;;) {
        pollfd more{server, POLLIN, 0};
        if (::poll(&more, 1, 200) <= 0) return first;
        const ssize_t got = ::recv(server, chunk.data(), chunk.size(), 0);
        if (got <= 0) return first;
        first.append(chunk.data(), static_cast<std::size_t>(got));
    }
}

// Sends `bytes` one a second; false when the client went or the service stops.
bool FaultyPrintService::trickle(int client, const std::string& bytes) {
    for (const char byte : bytes) {
        pollfd stop{stopPipe_[0], POLLIN, 0};
        if (stopping_ || ::poll(&stop, 1, second_) != 0) return false;
        if (!writeAll(client, &byte, 1)) return false;
    }
    return true;
}

void FaultyPrintService::relay(int client) {
    int server = silent_ ? -1 : connectToSocket(target_);
    bool readClient = !silent_;
    bool faulty = false;   // the answer coming is the one to fail
    bool discard = false;  // the rest of the client's request is read and dropped
    bool closed = false;
    std::string held;
    std::array<char, 65536> chunk;
    while (!stopping_ && !closed) {
        std::array<pollfd, 3> wait{{{stopPipe_[0], POLLIN, 0},
                                    {readClient ? client : -1, POLLIN, 0},
                                    {server, POLLIN, 0}}};
        if (::poll(wait.data(), wait.size(), -1) < 0) continue;
        if (wait[0].revents) break;
        if (wait[1].revents) {
            const ssize_t got = ::recv(client, chunk.data(), chunk.size(), 0);
            if (got <= 0) break;
            if (discard) continue;
            held.append(chunk.data(), static_cast<std::size_t>(got));
            const std::size_t request = held.find("POST ");
            const std::vector<int> operations = ippOperationsIn(
                std::string_view(held).substr(request == std::string::npos ? 0 : request));
            if (request != std::string::npos && operations.empty()) continue;  // wait for it
            {
                std::lock_guard lock(countsMutex_);
                for (const int operation : operations)
                    ++counts_[operation];
            }
            for (const int operation : operations)
                if (fault_ != ServiceFault::None && operation == static_cast<int>(at_) &&
                    !fired_.exchange(true)) {
                    faulty = true;
                    if (fault_ == ServiceFault::Silent) silent_ = true;
                }
            if (silent_) {
                readClient = false;
                continue;
            }
            if (faulty && fault_ == ServiceFault::NotFound) {
                constexpr std::string_view kNotFound =
                    "HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
                writeAll(client, kNotFound.data(), kNotFound.size());
                ::shutdown(client, SHUT_WR);
                discard = true;
                continue;
            }
            if (!writeAll(server, held.data(), held.size())) break;
            held.clear();
        }
        if (wait[2].revents) {
            const ssize_t got = ::recv(server, chunk.data(), chunk.size(), 0);
            if (got <= 0) break;
            std::string answer(chunk.data(), static_cast<std::size_t>(got));
            if (silent_) continue;
            // "100 Continue" lets the request go on: it passes, the fault is for the answer.
            const std::size_t interim = interimAnswersEnd(answer);
            if (interim > 0) {
                if (!writeAll(client, answer.data(), interim)) break;
                answer.erase(0, interim);
                if (answer.empty()) continue;
            }
            if (!faulty) {
                if (!writeAll(client, answer.data(), answer.size())) break;
                continue;
            }
            switch (fault_) {
                case ServiceFault::ByteASecond:
                    if (!trickle(client, answer)) closed = true;
                    break;
                case ServiceFault::ResetAfterRequest:
                    resetConnection(client);
                    client = -1;
                    closed = true;
                    break;
                case ServiceFault::CutAnswer: {
                    answer = drainAnswer(server, answer);
                    writeAll(client, answer.data(), answer.size() / 2);
                    ::close(client);
                    client = -1;
                    closed = true;
                    break;
                }
                case ServiceFault::GarbledAnswer:
                    answer = garbled(drainAnswer(server, answer));
                    writeAll(client, answer.data(), answer.size());
                    faulty = false;
                    break;
                case ServiceFault::None:
                case ServiceFault::Silent:
                case ServiceFault::NotFound:
                    break;
            }
        }
    }
    // A silent service keeps its connections open until it ends.
    if (silent_) {
        pollfd stop{stopPipe_[0], POLLIN, 0};
        while (!stopping_ && ::poll(&stop, 1, -1) <= 0) {
        }
    }
    if (client >= 0) ::close(client);
    if (server >= 0) ::close(server);
}

}  // namespace testsupport
