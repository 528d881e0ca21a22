#include "tests/support/answering_print_service.h"

#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <optional>
#include <string_view>

namespace testsupport {
namespace {

// The body of a whole HTTP answer in `answer`, its chunks joined; none until all of it came.
std::optional<std::string> wholeBody(const std::string& answer) {
    const std::size_t headerEnd = answer.find("\r\n\r\n");
    if (headerEnd == std::string::npos) return std::nullopt;
    const std::string header = answer.substr(0, headerEnd);
    std::size_t at = headerEnd + 4;
    for (std::size_t line = 0; line < header.size();) {
        std::size_t end = header.find("\r\n", line);
        if (end == std::string::npos) end = header.size();
        const std::string field = header.substr(line, end - line);
        if (strncasecmp(field.c_str(), "Content-Length:", 15) == 0) {
            const std::size_t length = std::stoul(field.substr(15));
            if (answer.size() < at + length) return std::nullopt;
            return answer.substr(at, length);
        }
        line = end + 2;
    }
    std::string body;
    while (true) {
        const std::size_t line = answer.find("\r\n", at);
        if (line == std::string::npos) return std::nullopt;
        const std::size_t size = std::stoul(answer.substr(at, line - at), nullptr, 16);
        if (size == 0) return answer.size() >= line + 4 ? std::optional(body) : std::nullopt;
        if (answer.size() < line + 2 + size + 2) return std::nullopt;
        body += answer.substr(line + 2, size);
        at = line + 2 + size + 2;
    }
}

struct Bytes {
    std::string text;
    std::size_t at = 0;
};

ssize_t readBytes(void* context, ipp_uchar_t* buffer, size_t size) {
    auto* bytes = static_cast<Bytes*>(context);
    const std::size_t count = std::min(size, bytes->text.size() - bytes->at);
    std::memcpy(buffer, bytes->text.data() + bytes->at, count);
    bytes->at += count;
    return static_cast<ssize_t>(count);
}

ssize_t writeBytes(void* context, ipp_uchar_t* buffer, size_t size) {
    static_cast<Bytes*>(context)->text.append(reinterpret_cast<const char*>(buffer), size);
    return static_cast<ssize_t>(size);
}

// The answer as rewritten, sent whole with its length; the service's own when unreadable.
std::string rewritten(const std::string& body, const std::function<ipp_t*(ipp_t*)>& rewrite) {
    Bytes in{body};
    ipp_t* answer = ippNew();
    if (ippReadIO(&in, readBytes, 1, nullptr, answer) != IPP_STATE_DATA) {
        ippDelete(answer);
        return {};
    }
    ipp_t* sent = rewrite(answer);
    if (sent != answer) ippDelete(answer);
    ippSetState(sent, IPP_STATE_IDLE);
    Bytes out;
    ippWriteIO(&out, writeBytes, 1, nullptr, sent);
    ippDelete(sent);
    return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
           std::to_string(out.text.size()) + "\r\n\r\n" + out.text;
}

std::string httpAnswer(int status) {
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " +
                       httpStatus(static_cast<http_status_t>(status)) + "\r\n";
    if (status == HTTP_STATUS_UNAUTHORIZED) text += "WWW-Authenticate: Basic realm=\"CUPS\"\r\n";
    return text + "Connection: close\r\nContent-Length: 0\r\n\r\n";
}

}  // namespace

AnsweringPrintService::AnsweringPrintService(std::vector<AnswerChange> changes)
    : ServiceRelay("answering"), changes_(std::move(changes)), made_(changes_.size(), false) {}

AnsweringPrintService::~AnsweringPrintService() {
    stop();
}

int AnsweringPrintService::requestsOf(int operation) const {
    std::lock_guard lock(mutex_);
    const auto found = counts_.find(operation);
    return found == counts_.end() ? 0 : found->second;
}

bool AnsweringPrintService::allMade() const {
    std::lock_guard lock(mutex_);
    for (const bool made : made_)
        if (!made) return false;
    return true;
}

const AnswerChange* AnsweringPrintService::changeFor(int operation) {
    std::lock_guard lock(mutex_);
    const int nth = ++counts_[operation];
    for (std::size_t i = 0; i < changes_.size(); ++i)
        if (changes_[i].operation == operation && changes_[i].nth == nth) {
            made_[i] = true;
            return &changes_[i];
        }
    return nullptr;
}

void AnsweringPrintService::relay(int client) {
    int server = connectToSocket(target_);
    const AnswerChange* pending = nullptr;  // the change to the answer coming
    bool discard = false;                   // the rest of the client's request is dropped
    bool meanwhileDone = false;
    std::string held, answer;
    std::array<char, 65536> chunk;
    while (!stopping_ && client >= 0) {
        std::array<pollfd, 3> wait{
            {{stopPipe_[0], POLLIN, 0}, {client, POLLIN, 0}, {server, POLLIN, 0}}};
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
            for (const int operation : operations)
                if (const AnswerChange* change = changeFor(operation)) {
                    pending = change;
                    meanwhileDone = false;
                }
            if (pending && pending->kind == AnswerChange::Kind::Lost) {
                resetConnection(client);
                client = -1;
                break;
            }
            if (pending && pending->kind == AnswerChange::Kind::HttpStatus) {
                const std::string text = httpAnswer(pending->httpStatus);
                writeAll(client, text.data(), text.size());
                ::shutdown(client, SHUT_WR);
                discard = true;
                pending = nullptr;
                continue;
            }
            if (!writeAll(server, held.data(), held.size())) break;
            held.clear();
        }
        if (wait[2].revents) {
            const ssize_t got = ::recv(server, chunk.data(), chunk.size(), 0);
            if (got <= 0) break;
            answer.append(chunk.data(), static_cast<std::size_t>(got));
            const std::size_t interim = interimAnswersEnd(answer);
            if (interim > 0) {
                if (!writeAll(client, answer.data(), interim)) break;
                answer.erase(0, interim);
                if (answer.empty()) continue;
            }
            if (pending && pending->meanwhile && !meanwhileDone) {
                meanwhileDone = true;
                pending->meanwhile();
            }
            if (pending && pending->kind == AnswerChange::Kind::ResetAfter) {
                resetConnection(client);
                client = -1;
                break;
            }
            if (pending && pending->kind == AnswerChange::Kind::Rewrite) {
                const std::optional<std::string> body = wholeBody(answer);
                if (!body) continue;  // the rest of the answer first
                std::string text = rewritten(*body, pending->rewrite);
                if (text.empty()) text = answer;
                pending = nullptr;
                answer.clear();
                if (!writeAll(client, text.data(), text.size())) break;
                continue;
            }
            if (!writeAll(client, answer.data(), answer.size())) break;
            answer.clear();
        }
    }
    if (client >= 0) ::close(client);
    if (server >= 0) ::close(server);
}

ipp_t* withIntegers(ipp_t* answer, const char* name, int value) {
    ipp_t* changed = ippNew();
    ippSetOperation(changed, static_cast<ipp_op_t>(ippGetOperation(answer)));
    ippSetStatusCode(changed, ippGetStatusCode(answer));
    ippSetRequestId(changed, ippGetRequestId(answer));
    for (ipp_attribute_t* a = ippFirstAttribute(answer); a; a = ippNextAttribute(answer)) {
        if (!ippGetName(a))
            ippAddSeparator(changed);
        else if (std::strcmp(ippGetName(a), name) == 0)
            ippAddInteger(changed, ippGetGroupTag(a), IPP_TAG_INTEGER, name, value);
        else
            ippCopyAttribute(changed, a, 0);
    }
    return changed;
}

}  // namespace testsupport
