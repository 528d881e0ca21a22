// Any bytes as the print service's answer, read by the program's own questions to the
// service: the default queue, the queues, a queue's paper and state, a job handed over and
// the state of a noted job. A stand-in service on a socket of its own answers every request
// with the input: as the body of an IPP answer, or as the whole HTTP answer when the input
// starts with "HTTP/" (the connection then closes).
//   --make-seeds DIR  writes IPP answers made by the print service's own library into DIR.

#include <cups/cups.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "runtime/data/wait_seconds.h"
#include "runtime/print/print_job_state.h"
#include "runtime/print/print_service.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

// MSG_NOSIGNAL makes a write to a client that has gone return an error instead of raising SIGPIPE;
// the loop carries on after partial sends, and a result of zero or less gives false.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Reads from `fd` into `buffer` until it holds `want` bytes; false when the connection ends.
bool readUntil(int fd, std::string& buffer, std::size_t want) {
    char chunk[4096];
    while (buffer.size() < want) {
        // recv gives 0 when the peer closes and a negative value on error, and both end the read;
        // bytes beyond want stay in buffer for the next request.
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
    return true;
}

// Reads up to and including `mark`; false when the connection ends first.
bool readPast(int fd, std::string& buffer, std::string_view mark, std::size_t& end) {
    // Asks for one byte more than buffer holds, so each pass takes whatever has arrived, then
    // searches the whole buffer again; end is just past the mark, e.g. 18 for a head of 14 bytes
    // followed by "\r\n\r\n".
    while ((end = buffer.find(mark)) == std::string::npos)
        if (!readUntil(fd, buffer, buffer.size() + 1)) return false;
    end += mark.size();
    return true;
}

// Matches name case-insensitively only when ':' follows it directly, drops leading spaces and
// gives an empty string when the header is absent; "Content-Length: 12" gives "12".
std::string headerValue(std::string_view head, std::string_view name) {
    for (std::size_t at = 0; at < head.size();) {
        const std::size_t end = head.find("\r\n", at);
        // On the last line end is npos, so end - at is huge and substr takes the rest of head.
        const std::string_view line = head.substr(at, end - at);
        if (line.size() > name.size() && strncasecmp(line.data(), name.data(), name.size()) == 0 &&
            line[name.size()] == ':') {
            std::string_view value = line.substr(name.size() + 1);
            while (!value.empty() && value.front() == ' ')
                value.remove_prefix(1);
            return std::string(value);
        }
        if (end == std::string_view::npos) break;
        at = end + 2;
    }
    return {};
}

// A stand-in print service answering every request of a connection with the same bytes.
class AnsweringService {
  public:
    AnsweringService() {
        path_ = (fuzzing::workFolder() / "service.sock").string();
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copying at most one byte less than sun_path leaves its last byte zero from the {}
        // initialisation, so a long path is cut short but stays terminated.
        std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
        if (listener_ < 0 ||
            ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 8) != 0)
            std::abort();
        ::setenv("CUPS_SERVER", path_.c_str(), 1);
        // The detached thread keeps this pointer; the one instance made by service is never
        // deleted, so the pointer stays valid.
        std::thread([this] { acceptConnections(); }).detach();
    }

    // The serving thread reads answer_ while a run replaces it, hence the mutex.
    void answerWith(std::string_view bytes) {
        std::lock_guard lock(mutex_);
        answer_.assign(bytes);
    }

  private:
    // One connection at a time: serve returns when the client ends or a whole HTTP answer has been
    // sent, and a failed accept is simply tried again.
    void acceptConnections() {
        for (;;) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            serve(client);
            ::close(client);
        }
    }

    // Request after request: its head, its body (sized or in chunks), then the answer.
    void serve(int client) {
        // Kept across requests of a connection, since one read can bring the start of the next
        // request.
        std::string buffer;
        for (;;) {
            std::size_t headEnd = 0;
            if (!readPast(client, buffer, "\r\n\r\n", headEnd)) return;
            const std::string head = buffer.substr(0, headEnd);
            buffer.erase(0, headEnd);
            // A client sending "Expect: 100-continue" holds back its body until this interim
            // answer arrives.
            if (strcasecmp(headerValue(head, "Expect").c_str(), "100-continue") == 0 &&
                !writeAll(client, "HTTP/1.1 100 Continue\r\n\r\n"))
                return;
            if (strcasecmp(headerValue(head, "Transfer-Encoding").c_str(), "chunked") == 0) {
                for (;;) {
                    std::size_t lineEnd = 0;
                    if (!readPast(client, buffer, "\r\n", lineEnd)) return;
                    // The size line is hex and strtoul stops at the first non-hex character;
                    // "1a\r\n" gives 26, so 28 bytes, the data and its CRLF, are read and dropped,
                    // and a size of 0 ends the body.
                    const std::size_t size = std::strtoul(buffer.c_str(), nullptr, 16);
                    buffer.erase(0, lineEnd);
                    if (!readUntil(client, buffer, size + 2)) return;
                    buffer.erase(0, size + 2);
                    if (size == 0) break;
                }
            } else {
                // With no Content-Length the value is empty and parses as 0, so no body is
                // awaited.
                const std::size_t length =
                    std::strtoul(headerValue(head, "Content-Length").c_str(), nullptr, 10);
                if (!readUntil(client, buffer, length)) return;
                buffer.erase(0, length);
            }
            // Copied under the lock so the lock is not held while writing to the socket.
            std::string answer;
            {
                std::lock_guard lock(mutex_);
                answer = answer_;
            }
            // Input beginning "HTTP/" is the whole answer, framing included, so the connection is
            // closed after it.
            if (answer.rfind("HTTP/", 0) == 0) {
                writeAll(client, answer);
                return;
            }
            // Any other input is wrapped with its exact length, keeping the connection open for
            // the next request.
            const std::string headOut =
                "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n"
                "Content-Length: " +
                std::to_string(answer.size()) + "\r\n\r\n";
            if (!writeAll(client, headOut) || !writeAll(client, answer)) return;
        }
    }

    std::string path_;
    int listener_ = -1;
    std::mutex mutex_;
    std::string answer_;
};

// First called from LLVMFuzzerInitialize, which sets CUPS_SERVER before any run sends a request.
AnsweringService& service() {
    static AnsweringService* const one = new AnsweringService;  // lives as long as the process
    return *one;
}

// A PDF document of one empty page, as a job's document.
int documentFile() {
    // Written and opened once; the descriptor is shared by every run, so its offset must be
    // rewound before each submission.
    static const int fd = [] {
        const std::filesystem::path path = fuzzing::workFolder() / "job.pdf";
        std::ofstream(path, std::ios::binary)
            << "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
               "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
               "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]>>endobj\n"
               "trailer<</Root 1 0 R>>\n%%EOF\n";
        return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }();
    return fd;
}

// Output callback for ippWriteIO: returning the full count tells it every byte was taken.
ssize_t appendTo(void* context, ipp_uchar_t* data, size_t bytes) {
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(data), bytes);
    return static_cast<ssize_t>(bytes);
}

// Takes ownership of answer and deletes it; the IDLE state makes ippWriteIO write the message from
// its start, and only IPP_STATE_DATA means the whole message was written.
void writeAnswer(const std::filesystem::path& path, ipp_t* answer) {
    std::string bytes;
    ippSetState(answer, IPP_STATE_IDLE);
    if (ippWriteIO(&bytes, &appendTo, 1, nullptr, answer) != IPP_STATE_DATA) std::exit(1);
    ippDelete(answer);
    std::ofstream(path, std::ios::binary) << bytes;
}

// An answer of the given status with request id 1 and the charset and language attributes that
// open IPP answers; the caller owns it.
ipp_t* answerOf(ipp_status_t status) {
    ipp_t* answer = ippNew();
    ippSetVersion(answer, 2, 0);
    ippSetStatusCode(answer, status);
    ippSetRequestId(answer, 1);
    ippAddString(answer, IPP_TAG_OPERATION, IPP_TAG_CHARSET, "attributes-charset", nullptr,
                 "utf-8");
    ippAddString(answer, IPP_TAG_OPERATION, IPP_TAG_LANGUAGE, "attributes-natural-language",
                 nullptr, "en");
    return answer;
}

// One seed file per kind of answer; the separators split the queues and jobs answers into one
// attribute group per printer or job.
void makeSeeds(const std::filesystem::path& folder) {
    ipp_t* queues = answerOf(IPP_STATUS_OK);
    for (const char* name : {"Office", "Labels"}) {
        ippAddSeparator(queues);
        ippAddString(queues, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr, name);
    }
    writeAnswer(folder / "queues", queues);

    ipp_t* printer = answerOf(IPP_STATUS_OK);
    ippAddString(printer, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr, "Office");
    ippAddInteger(printer, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_STOPPED);
    ippAddString(printer, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-state-message", nullptr,
                 "Paused by the office");
    const char* reasons[] = {"paused", "offline-report"};
    ippAddStrings(printer, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "printer-state-reasons", 2, nullptr,
                  reasons);
    ippAddString(printer, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "media-default", nullptr,
                 "na_letter_8.5x11in");
    writeAnswer(folder / "printer", printer);

    ipp_t* job = answerOf(IPP_STATUS_OK);
    ippAddInteger(job, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", 42);
    ippAddInteger(job, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state", IPP_JSTATE_PENDING);
    ippAddString(job, IPP_TAG_JOB, IPP_TAG_KEYWORD, "job-state-reasons", nullptr, "job-incoming");
    writeAnswer(folder / "job", job);

    ipp_t* jobs = answerOf(IPP_STATUS_OK);
    for (int id : {41, 42}) {
        ippAddSeparator(jobs);
        ippAddInteger(jobs, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", id);
        ippAddString(jobs, IPP_TAG_JOB, IPP_TAG_NAME, "job-name", nullptr, "Report");
        ippAddString(jobs, IPP_TAG_JOB, IPP_TAG_KEYWORD, "job-state-reasons", nullptr,
                     "job-incoming");
        ippAddInteger(jobs, IPP_TAG_JOB, IPP_TAG_INTEGER, "time-at-creation", 1700000000);
    }
    writeAnswer(folder / "jobs", jobs);

    ipp_t* refused = answerOf(IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS);
    ippAddString(refused, IPP_TAG_OPERATION, IPP_TAG_TEXT, "status-message", nullptr,
                 "The printer is not accepting jobs.");
    writeAnswer(folder / "refused", refused);

    writeAnswer(folder / "not_found", answerOf(IPP_STATUS_ERROR_NOT_FOUND));
    // Written as raw bytes: starting with "HTTP/", it exercises the path where the input is the
    // whole answer.
    std::ofstream(folder / "http_404", std::ios::binary)
        << "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Returns only when not asked for seeds, so making seeds never starts the service.
    fuzzing::makeSeedsWhenAsked(*argc, *argv, &makeSeeds);
    // An answer that stops short is waited for the request's limit: made 20 times 10 ms, so
    // that such inputs cost a moment.
    rt::setWaitSecondLength(10);
    service();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every request made during this run receives these same bytes.
    service().answerWith(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string why;
    // Each question's result is ignored; only a crash or a sanitizer report fails the run.
    rt::defaultPrintQueue(why);
    rt::printQueues(why);
    rt::queuePaper("Office");
    rt::printJobState({"Office", 42});
    ::lseek(documentFile(), 0, SEEK_SET);
    rt::submitPdfJob("Office", documentFile(), "Report", rt::kLetterPaper,
                     [](int jobId) { return jobId > 0; });
    return 0;
}
