#include "tests/support/random_fault_service.h"

#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "tests/support/ipp_message.h"

namespace testsupport {

namespace {

constexpr int kCreateJob = 0x0005;
constexpr std::string_view kHeaderEnd = "\r\n\r\n";

// The attributes the program reads (a job's name proves it the run's own): a type changed or
// an attribute left out hits one of them where the answer has it.
constexpr std::array<std::string_view, 13> kReadAttributes = {"job-id",
                                                              "job-name",
                                                              "job-state",
                                                              "job-state-reasons",
                                                              "printer-state",
                                                              "printer-state-reasons",
                                                              "printer-state-message",
                                                              "printer-name",
                                                              "media-default",
                                                              "status-message",
                                                              "time-at-creation",
                                                              "number-of-documents",
                                                              "job-originating-user-name"};

void reset(int fd) {
    linger abort{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(fd);
}

// The value of header `name` in the header block `head`; empty when it has none.
std::string headerValue(std::string_view head, std::string_view name) {
    for (std::size_t at = head.find("\r\n"); at != std::string_view::npos;
         at = head.find("\r\n", at + 2)) {
        const std::string_view line = head.substr(at + 2, head.find("\r\n", at + 2) - at - 2);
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
    std::string head;
    std::string body;
    bool complete = false;
    std::size_t length = 0;
};

std::optional<HttpMessage> httpMessage(std::string_view raw) {
    const std::size_t end = raw.find(kHeaderEnd);
    if (end == std::string_view::npos) return std::nullopt;
    HttpMessage m;
    m.head = std::string(raw.substr(0, end));
    std::size_t at = end + kHeaderEnd.size();
    if (strcasecmp(headerValue(m.head, "Transfer-Encoding").c_str(), "chunked") == 0) {
        for (;;) {
            const std::size_t line = raw.find("\r\n", at);
            if (line == std::string_view::npos) return m;
            const std::size_t size =
                std::stoul(std::string(raw.substr(at, line - at)), nullptr, 16);
            if (size == 0) {
                if (raw.size() < line + 4) return m;
                m.complete = true;
                m.length = line + 4;
                return m;
            }
            const std::size_t data = line + 2;
            m.body += std::string(raw.substr(data, std::min(size, raw.size() - data)));
            if (raw.size() < data + size + 2) return m;
            at = data + size + 2;
        }
    }
    const std::string length = headerValue(m.head, "Content-Length");
    const std::size_t size = length.empty() ? 0 : std::stoul(length);
    m.body = std::string(raw.substr(at, size));
    m.complete = raw.size() >= at + size;
    m.length = at + size;
    return m;
}

// The answer `head` gave, with `body` in place of its own.
std::string withBody(const std::string& head, const std::string& body) {
    std::string out = head.substr(0, head.find("\r\n"));
    for (std::size_t at = head.find("\r\n"); at != std::string::npos;
         at = head.find("\r\n", at + 2)) {
        const std::string line = head.substr(at + 2, head.find("\r\n", at + 2) - at - 2);
        if (strncasecmp(line.c_str(), "Content-Length:", 15) == 0 ||
            strncasecmp(line.c_str(), "Transfer-Encoding:", 18) == 0)
            continue;
        out += "\r\n" + line;
    }
    return out + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string httpError(int status) {
    std::string text = "HTTP/1.1 " + std::to_string(status) + " Failed\r\nConnection: close\r\n";
    if (status == 401) text += "WWW-Authenticate: Basic realm=\"print service\"\r\n";
    return text + "Content-Length: 0\r\n\r\n";
}

// The attribute of `answer` that `detail` picks: one the program reads, where it has one.
std::string pickedAttribute(const IppMessage& answer, int detail) {
    std::vector<std::string> read, any;
    for (const std::string& name : answer.names()) {
        if (name == "attributes-charset" || name == "attributes-natural-language") continue;
        any.push_back(name);
        if (std::find(kReadAttributes.begin(), kReadAttributes.end(), name) !=
            kReadAttributes.end())
            read.push_back(name);
    }
    const std::vector<std::string>& from = read.empty() ? any : read;
    return from.empty() ? std::string() : from[static_cast<std::size_t>(detail) % from.size()];
}

}  // namespace

const char* nameOf(Fault fault) {
    switch (fault) {
        case Fault::None:
            return "none";
        case Fault::Silent:
            return "silent";
        case Fault::Mute:
            return "mute";
        case Fault::Trickle:
            return "trickle";
        case Fault::Reset:
            return "reset";
        case Fault::Cut:
            return "cut";
        case Fault::Garbage:
            return "garbage";
        case Fault::HttpBefore:
            return "http-before";
        case Fault::HttpAfter:
            return "http-after";
        case Fault::IppStatus:
            return "ipp-status";
        case Fault::WrongType:
            return "wrong-type";
        case Fault::Missing:
            return "missing";
        case Fault::WrongJobId:
            return "wrong-job-id";
        case Fault::LostRequest:
            return "lost-request";
        case Fault::KillBefore:
            return "kill-before";
        case Fault::KillAfter:
            return "kill-after";
        case Fault::Late:
            return "late";
        case Fault::LateCut:
            return "late-cut";
    }
    return "";
}

RandomFaultService::RandomFaultService(int secondMilliseconds)
    : ServiceRelay("random-fault"), second_(secondMilliseconds) {}

RandomFaultService::~RandomFaultService() {
    stop();
}

void RandomFaultService::plan(pid_t station, std::vector<PlannedFault> faults) {
    std::lock_guard lock(mutex_);
    plans_[station] = std::move(faults);
}

void RandomFaultService::setOtherJobs(std::vector<int> jobs) {
    std::lock_guard lock(mutex_);
    otherJobs_ = std::move(jobs);
}

std::vector<SeenRequest> RandomFaultService::seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

void RandomFaultService::kill(pid_t station) {
    std::lock_guard lock(mutex_);
    ::kill(station, SIGKILL);
    deaths_.emplace(station, seen_.size());
}

std::map<pid_t, std::size_t> RandomFaultService::deaths() const {
    std::lock_guard lock(mutex_);
    return deaths_;
}

void RandomFaultService::clear() {
    std::lock_guard lock(mutex_);
    seen_.clear();
    deaths_.clear();
    plans_.clear();
    counts_.clear();
}

PlannedFault RandomFaultService::takeFault(pid_t station, int index, int operation) {
    const auto found = plans_.find(station);
    if (found == plans_.end()) return {};
    std::vector<PlannedFault>& faults = found->second;
    for (auto f = faults.begin(); f != faults.end(); ++f)
        if (f->operation == 0 ? f->request == index : f->operation == operation) {
            const PlannedFault taken = *f;
            faults.erase(f);
            return taken;
        }
    return {};
}

// Another job than the station's own: one another station made, or one of the others.
int RandomFaultService::wrongJobFor(pid_t station, int detail) const {
    std::vector<int> jobs = otherJobs_;
    for (const SeenRequest& r : seen_)
        if (r.station != station && r.answeredJob > 0) jobs.push_back(r.answeredJob);
    return jobs.empty() ? 0 : jobs[static_cast<std::size_t>(detail) % jobs.size()];
}

int RandomFaultService::note(const SeenRequest& request) {
    std::lock_guard lock(mutex_);
    seen_.push_back(request);
    return static_cast<int>(seen_.size()) - 1;
}

void RandomFaultService::update(int at, const std::function<void(SeenRequest&)>& change) {
    std::lock_guard lock(mutex_);
    if (at >= 0 && at < static_cast<int>(seen_.size())) change(seen_[static_cast<std::size_t>(at)]);
}

// Waits `milliseconds`, or less when the relay stops.
void RandomFaultService::pause(int milliseconds) const {
    pollfd stop{stopPipe_[0], POLLIN, 0};
    ::poll(&stop, 1, milliseconds);
}

void RandomFaultService::relay(int client) {
    ucred peer{};
    socklen_t peerLength = sizeof peer;
    ::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &peerLength);
    const pid_t station = peer.pid;
    int server = connectToSocket(target_);
    enum class Mode { Pass, Drop };  // Drop: the client's bytes go nowhere
    Mode mode = Mode::Pass;
    bool inRequest = false;  // the request's start went on; the rest streams after it
    bool awaitingAnswer = false;
    int current = -1;
    PlannedFault fault;
    std::string fromClient, fromServer;
    std::array<char, 65536> chunk;
    bool ended = false;
    auto end = [&] { ended = true; };
    auto answer = [&](const std::string& bytes) {
        if (!writeAll(client, bytes.data(), bytes.size())) end();
    };
    while (!stopping_ && !ended && client >= 0) {
        std::array<pollfd, 3> wait{
            {{stopPipe_[0], POLLIN, 0}, {client, POLLIN, 0}, {server, POLLIN, 0}}};
        if (::poll(wait.data(), wait.size(), -1) < 0) continue;
        if (wait[0].revents) break;
        if (wait[1].revents) {
            const ssize_t got = ::recv(client, chunk.data(), chunk.size(), 0);
            if (got <= 0) break;
            if (mode == Mode::Drop) continue;
            if (inRequest) {
                if (!writeAll(server, chunk.data(), static_cast<std::size_t>(got))) break;
                continue;
            }
            fromClient.append(chunk.data(), static_cast<std::size_t>(got));
            const std::optional<HttpMessage> request = httpMessage(fromClient);
            if (!request) continue;
            std::optional<IppMessage> ipp = IppMessage::parse(request->body);
            const bool ippRequest = request->head.rfind("POST ", 0) == 0;
            if (ippRequest && !ipp && !request->complete) continue;  // wait for its attributes
            SeenRequest seen;
            seen.station = station;
            if (ipp) {
                seen.operation = ipp->code();
                seen.jobId = ipp->integer("job-id").value_or(0);
                std::lock_guard lock(mutex_);
                seen.index = counts_[station]++;
                fault = takeFault(station, seen.index, seen.operation);
            } else {
                fault = {};
            }
            seen.fault = fault.fault;
            seen.detail = fault.detail;
            current = note(seen);
            switch (fault.fault) {
                case Fault::KillBefore:
                    kill(station);
                    end();
                    continue;
                case Fault::LostRequest:
                    reset(client);
                    client = -1;
                    end();
                    continue;
                case Fault::Silent:
                    mode = Mode::Drop;
                    continue;
                case Fault::HttpBefore:
                    answer(httpError(fault.detail));
                    ::shutdown(client, SHUT_WR);
                    mode = Mode::Drop;
                    continue;
                default:
                    break;
            }
            if (fault.fault == Fault::Late) pause(fault.detail);
            if (!writeAll(server, fromClient.data(), fromClient.size())) break;
            update(current, [](SeenRequest& r) { r.reached = true; });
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
            if (!response || !response->complete || !awaitingAnswer) continue;
            const std::string raw = fromServer.substr(0, response->length);
            fromServer.erase(0, response->length);
            inRequest = false;
            awaitingAnswer = false;
            std::optional<IppMessage> ipp = IppMessage::parse(response->body);
            if (ipp) {
                const int status = ipp->code();
                const int job = ipp->integer("job-id").value_or(0);
                update(current, [&](SeenRequest& r) {
                    r.status = status;
                    if (r.operation == kCreateJob) r.answeredJob = job;
                });
            }
            if (mode == Mode::Drop) continue;
            switch (fault.fault) {
                case Fault::Mute:
                    mode = Mode::Drop;
                    break;
                case Fault::Trickle:
                    for (const char byte : raw) {
                        pollfd stop{stopPipe_[0], POLLIN, 0};
                        if (stopping_ || ::poll(&stop, 1, second_) != 0 ||
                            !writeAll(client, &byte, 1)) {
                            end();
                            break;
                        }
                    }
                    break;
                case Fault::Reset:
                    reset(client);
                    client = -1;
                    end();
                    break;
                case Fault::LateCut:
                    pause(fault.detail);
                    [[fallthrough]];
                case Fault::Cut:
                    writeAll(client, raw.data(), raw.size() / 2);
                    end();
                    break;
                case Fault::Garbage: {
                    std::string body = response->body;
                    for (std::size_t i = 8; i < body.size(); ++i)
                        body[i] = '\xff';
                    answer(withBody(response->head, body));
                    break;
                }
                case Fault::HttpAfter:
                    answer(httpError(fault.detail));
                    end();
                    break;
                case Fault::KillAfter:
                    kill(station);
                    end();
                    break;
                case Fault::IppStatus:
                case Fault::WrongType:
                case Fault::Missing:
                case Fault::WrongJobId:
                    if (ipp) {
                        const std::string name = fault.attribute.empty()
                                                     ? pickedAttribute(*ipp, fault.detail)
                                                     : fault.attribute;
                        if (fault.fault == Fault::IppStatus) {
                            ipp->setCode(fault.detail);
                        } else if (fault.fault == Fault::Missing) {
                            ipp->drop(name);
                        } else if (fault.fault == Fault::WrongType) {
                            if (ipp->integer(name))
                                ipp->setText(name, "wrong-type");
                            else
                                ipp->setInteger(name, 7);
                        } else {
                            std::lock_guard lock(mutex_);
                            if (const int other = wrongJobFor(station, fault.detail))
                                ipp->setInteger("job-id", other);
                        }
                        answer(withBody(response->head, ipp->bytes()));
                    } else {
                        answer(raw);
                    }
                    break;
                default:
                    answer(raw);
                    break;
            }
        }
    }
    if (client >= 0) ::close(client);
    if (server >= 0) ::close(server);
}

}  // namespace testsupport
