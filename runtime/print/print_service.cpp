#include "runtime/print/print_service.h"

#include <cups/cups.h>
#include <cups/pwg.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string_view>
#include <vector>

#include "runtime/print/print_service_connection.h"

namespace rt {
namespace {

constexpr const char* kNoService = "no print service answers";
constexpr const char* kNoPrinter = "no printer is set up on this computer";

// The words for a request that got no whole answer.
std::string notAnswered(PrintServiceConnection& service, ServiceReply reply) {
    switch (reply) {
        case ServiceReply::Silent:
            return service.silence();
        case ServiceReply::NotFound:
            return "the print service answered \"not found\"";
        case ServiceReply::Refused:
            return std::string("the print service refused the request: ") +
                   httpStatus(httpGetStatus(service.http()));
        case ServiceReply::Answered:
        case ServiceReply::CutOff:
            break;
    }
    return "the print service's answer was cut off";
}

// What the service says of one queue.
struct QueueState {
    ServiceReply reply = ServiceReply::Silent;  // what came back to the question
    bool found = false;
    bool stopped = false;      // paused: takes jobs and holds them
    bool unreachable = false;  // its printer cannot be reached at the moment
    std::string message;       // printer-state-message, the queue's own words
    std::string media;         // media-default (a PWG media name)
};

// The reasons a printer gives when its device does not answer.
bool unreachableReason(std::string_view reason) {
    for (std::string_view known : {"offline", "connecting-to-device", "timed-out", "shutdown"})
        if (reason.rfind(known, 0) == 0) return true;
    return false;
}

// The service's own words for a device it cannot reach: a network printer that refuses the
// connection or does not exist leaves only these in the queue's state message, no reason.
bool unreachableMessage(std::string_view message) {
    for (std::string_view known :
         {"may not exist or is unavailable", "is not responding", "unable to connect",
          "unable to locate printer", "printer is not connected"})
        if (std::search(message.begin(), message.end(), known.begin(), known.end(),
                        [](char a, char b) {
                            return std::tolower(static_cast<unsigned char>(a)) == b;
                        }) != message.end())
            return true;
    return false;
}

QueueState askQueue(PrintServiceConnection& service, const std::string& queue) {
    QueueState state;
    if (service.silent()) return state;
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(queue).c_str());
    static const char* const wanted[] = {"printer-state", "printer-state-message",
                                         "printer-state-reasons", "media-default"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(wanted)), nullptr, wanted);
    ServiceReply reply;
    ipp_t* response = service.ask(request, "/", reply);
    state.reply = reply;
    if (!response) return state;
    const ipp_status_t status = ippGetStatusCode(response);
    state.found = status <= IPP_STATUS_OK_EVENTS_COMPLETE;
    if (state.found) {
        if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
            state.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
        if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
            state.message = ippGetString(a, 0, nullptr);
        if (ipp_attribute_t* a =
                ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD))
            for (int i = 0; i < ippGetCount(a); ++i)
                if (unreachableReason(ippGetString(a, i, nullptr))) state.unreachable = true;
        if (ipp_attribute_t* a = ippFindAttribute(response, "media-default", IPP_TAG_ZERO))
            if (const char* name = ippGetString(a, 0, nullptr)) state.media = name;
    }
    ippDelete(response);
    if (unreachableMessage(state.message)) state.unreachable = true;
    return state;
}

// A queue's name as a default names it, without its instance ("Office/draft").
std::string withoutInstance(std::string name) {
    name = name.substr(0, name.find_first_of(" \t"));
    return name.substr(0, name.find('/'));
}

// The Default line of an options file of the print service's library, if it has one.
std::string defaultIn(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        constexpr std::size_t kKeyword = sizeof "default" - 1;
        if (line.size() <= kKeyword || strncasecmp(line.c_str(), "default", kKeyword) != 0 ||
            !std::isspace(static_cast<unsigned char>(line[kKeyword])))
            continue;
        const std::size_t name = line.find_first_not_of(" \t", kKeyword);
        if (name != std::string::npos) return withoutInstance(line.substr(name));
    }
    return {};
}

// The user's own default, where the library looks for it before asking the service: LPDEST,
// then PRINTER ("lp" there names none), then the user's options file, then the system's.
std::string userDefaultQueue() {
    if (const char* lpdest = std::getenv("LPDEST"); lpdest && *lpdest)
        return withoutInstance(lpdest);
    if (const char* printer = std::getenv("PRINTER");
        printer && *printer && std::string_view(printer) != "lp")
        return withoutInstance(printer);
    if (const char* home = std::getenv("HOME"); home && *home)
        if (std::string name = defaultIn(std::filesystem::path(home) / ".cups" / "lpoptions");
            !name.empty())
            return name;
    const char* root = std::getenv("CUPS_SERVERROOT");
    return defaultIn(std::filesystem::path(root && *root ? root : "/etc/cups") / "lpoptions");
}

// The service's own default queue: empty, with `why`, when it names none or does not answer.
// The library's own look-up is not used: past an unanswered request it asks again on
// connections of its own, without the time limit.
std::string serviceDefaultQueue(PrintServiceConnection& service, std::string& why) {
    if (service.silent()) {
        why = service.silence();
        return {};
    }
    ServiceReply reply;
    ipp_t* response = service.ask(ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/", reply);
    std::string name;
    if (ipp_attribute_t* a =
            response ? ippFindAttribute(response, "printer-name", IPP_TAG_NAME) : nullptr)
        if (const char* text = ippGetString(a, 0, nullptr)) name = text;
    ippDelete(response);
    if (name.empty())
        why = reply == ServiceReply::Answered ? kNoPrinter : notAnswered(service, reply);
    return name;
}

// The default queue's name on an open connection: the user's own, or else the service's.
std::string defaultQueueOn(PrintServiceConnection& service, std::string& why) {
    if (std::string name = userDefaultQueue(); !name.empty()) return name;
    return serviceDefaultQueue(service, why);
}

bool refused(ipp_status_t status) {
    return status > IPP_STATUS_OK_EVENTS_COMPLETE;
}

// Hundredths of a millimetre (the service's media sizes) to 1/1000 inch, and back.
int thousandthsOfAnInch(int hundredthsOfAMillimetre) {
    return static_cast<int>(std::lround(hundredthsOfAMillimetre * 1000.0 / 2540.0));
}
int hundredthsOfAMillimetre(int thousandthsOfAnInch) {
    return static_cast<int>(std::lround(thousandthsOfAnInch * 2.54));
}

// What an answered request got: its status and the service's own words for it.
struct ServiceWords {
    ServiceReply reply = ServiceReply::Silent;
    ipp_status_t status = IPP_STATUS_ERROR_INTERNAL;
    std::string words;
};

ServiceWords wordsOf(ServiceReply reply, ipp_t* answer) {
    ServiceWords got;
    got.reply = reply;
    if (!answer) return got;
    got.status = ippGetStatusCode(answer);
    ipp_attribute_t* message = ippFindAttribute(answer, "status-message", IPP_TAG_TEXT);
    const char* text = message ? ippGetString(message, 0, nullptr) : nullptr;
    got.words = text && *text ? text : ippErrorString(got.status);
    return got;
}

void addJob(ipp_t* request, const std::string& queue, int job) {
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(queue).c_str());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
}

// Creates a job on `queue` on the service's own connection, as the library's cupsCreateJob
// would but without its look-up of the queue (which waits without the time limit): its id,
// or 0 with what the service answered in `got`.
int createJobOn(PrintServiceConnection& service, const std::string& queue, const std::string& title,
                int optionCount, cups_option_t* options, ServiceWords& got) {
    ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(queue).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    cupsEncodeOptions2(request, optionCount, options, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, optionCount, options, IPP_TAG_JOB);
    ServiceReply reply;
    ipp_t* response = service.ask(request, "/printers/" + queue, reply);
    got = wordsOf(reply, response);
    int job = 0;
    if (ipp_attribute_t* a =
            response ? ippFindAttribute(response, "job-id", IPP_TAG_INTEGER) : nullptr)
        job = ippGetInteger(a, 0);
    ippDelete(response);
    return job;
}

// Takes back `job`, kept in the service's history so that a later question about it is
// answered: true when the service says it is cancelled.
bool cancelJob(PrintServiceConnection& service, const std::string& queue, int job) {
    ipp_t* request = ippNewRequest(IPP_OP_CANCEL_JOB);
    addJob(request, queue, job);
    ServiceReply reply;
    ipp_t* answer = service.ask(request, "/jobs/", reply);
    const bool cancelled = answer && !refused(ippGetStatusCode(answer));
    ippDelete(answer);
    return cancelled;
}

// After a Create-Job whose answer was lost, the job may exist and wait for a document that
// never comes: this user's newest job of `title` on the queue, made since `since` and still
// waiting for its document, is taken back.
void cancelJobsWithoutAnswer(PrintServiceConnection& service, const std::string& queue,
                             const std::string& title, std::time_t since) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(queue).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
    static const char* const wanted[] = {"job-id", "job-name", "job-state-reasons",
                                         "time-at-creation"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(wanted)), nullptr, wanted);
    ServiceReply reply;
    ipp_t* answer = service.ask(request, "/", reply);
    if (!answer) return;
    struct Job {
        int id = 0;
        std::string name;
        bool incoming = false;
        int created = 0;
    };
    std::vector<Job> jobs(1);
    for (ipp_attribute_t* a = ippFirstAttribute(answer); a; a = ippNextAttribute(answer)) {
        const char* name = ippGetName(a);
        if (!name) {
            jobs.emplace_back();
            continue;
        }
        const std::string_view attribute = name;
        if (attribute == "job-id") jobs.back().id = ippGetInteger(a, 0);
        if (attribute == "time-at-creation") jobs.back().created = ippGetInteger(a, 0);
        if (attribute == "job-name" && ippGetString(a, 0, nullptr))
            jobs.back().name = ippGetString(a, 0, nullptr);
        if (attribute == "job-state-reasons")
            for (int i = 0; i < ippGetCount(a); ++i)
                if (std::string_view(ippGetString(a, i, nullptr)) == "job-incoming")
                    jobs.back().incoming = true;
    }
    ippDelete(answer);
    // The newest such job is the run's: the service numbers its jobs as it makes them.
    int newest = 0;
    for (const Job& job : jobs)
        if (job.incoming && job.name == title && job.created >= since)
            newest = std::max(newest, job.id);
    if (newest > 0) cancelJob(service, queue, newest);
}

// Why the service did not create the job, its status read first: a queue that refuses jobs
// with its own reason when it gives one, a queue that does not exist, or the service's words.
std::string whyNoJob(PrintServiceConnection& service, const std::string& queue,
                     const std::string& printer, const ServiceWords& got) {
    if (got.reply == ServiceReply::Silent) return printer + ": " + service.silence();
    if (got.reply == ServiceReply::Answered && !refused(got.status))
        return printer + " did not get the pages: the service made no job";
    const QueueState state = askQueue(service, queue);
    if (service.silent()) return printer + ": " + service.silence();
    if (state.reply == ServiceReply::Answered && !state.found)
        return printer + " is not set up on the print service";
    if (got.reply != ServiceReply::Answered)
        return printer + " did not get the pages: " + notAnswered(service, got.reply);
    if (got.status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS && !state.message.empty())
        return printer + " refuses jobs: " + state.message;
    return printer + " refused the pages: " + got.words;
}

}  // namespace

std::string defaultPrintQueue(std::string& why) {
    why.clear();
    PrintServiceConnection service;
    if (!service.http()) {
        why = service.silent() ? service.silence() : kNoService;
        return {};
    }
    return defaultQueueOn(service, why);
}

std::optional<std::vector<std::string>> printQueues(std::string& why) {
    why.clear();
    std::vector<std::string> queues;
    PrintServiceConnection service;
    if (!service.http()) {
        why = service.silent() ? service.silence() : kNoService;
        return std::nullopt;
    }
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
    ServiceReply reply;
    ipp_t* answer = service.ask(request, "/", reply);
    if (!answer) {
        why = notAnswered(service, reply);
        return std::nullopt;
    }
    for (ipp_attribute_t* a = ippFindAttribute(answer, "printer-name", IPP_TAG_NAME); a;
         a = ippFindNextAttribute(answer, "printer-name", IPP_TAG_NAME))
        if (const char* name = ippGetString(a, 0, nullptr)) queues.push_back(name);
    ippDelete(answer);
    return queues;
}

std::string printServiceSilence() {
    PrintServiceConnection service;
    if (service.http()) {
        // The service itself is asked, whatever default the user keeps.
        std::string why;
        serviceDefaultQueue(service, why);
    }
    return service.silent() ? service.silence() : std::string();
}

std::optional<PaperSize> queuePaper(const std::string& queue) {
    PrintServiceConnection service;
    if (!service.http()) return std::nullopt;
    std::string why;
    const std::string name = queue.empty() ? defaultQueueOn(service, why) : queue;
    if (name.empty()) return std::nullopt;
    const QueueState state = askQueue(service, name);
    pwg_media_t* media = state.media.empty() ? nullptr : pwgMediaForPWG(state.media.c_str());
    if (!media || media->width <= 0 || media->length <= 0) return std::nullopt;
    return PaperSize{thousandthsOfAnInch(media->width), thousandthsOfAnInch(media->length)};
}

PrintServiceAnswer submitPdfJob(const std::string& queue, int fd, const std::string& title,
                                PaperSize paper, const std::function<bool(int jobId)>& created) {
    PrintServiceAnswer answer;
    const std::string printer = "printer " + queue;
    PrintServiceConnection service;
    if (!service.http()) {
        answer.error = printer + " did not get the pages: " +
                       (service.silent() ? service.silence() : kNoService);
        return answer;
    }
    http_t* http = service.http();
    // The job asks for the document's own paper, its pages placed as they are: a page fitted
    // onto another paper would move and shrink what must stand at its place (the bank line,
    // labels on their sheet).
    cups_option_t* options = nullptr;
    int optionCount = 0;
    if (pwg_media_t* media = pwgMediaForSize(hundredthsOfAMillimetre(paper.width),
                                             hundredthsOfAMillimetre(paper.height)))
        optionCount = cupsAddOption("media", media->pwg, optionCount, &options);
    optionCount = cupsAddOption("print-scaling", "none", optionCount, &options);
    optionCount = cupsAddOption("fit-to-page", "false", optionCount, &options);
    ServiceWords got;
    const std::time_t since = std::time(nullptr);
    const int job = createJobOn(service, queue, title, optionCount, options, got);
    cupsFreeOptions(optionCount, options);
    if (job <= 0) {
        // An answer that did not come whole may hide a job made: it gets no document.
        if (got.reply == ServiceReply::CutOff || got.reply == ServiceReply::Refused ||
            (got.reply == ServiceReply::Answered && !refused(got.status)))
            cancelJobsWithoutAnswer(service, queue, title, since);
        answer.error = whyNoJob(service, queue, printer, got);
        return answer;
    }
    // Until the whole document is sent, a failure takes the job back (none of it prints); a
    // job the service does not confirm taken back is in doubt.
    auto takeBack = [&](const std::string& why) {
        if (cancelJob(service, queue, job)) {
            answer.error = printer + " did not get the pages: " + why;
        } else {
            answer.inDoubt = true;
            answer.error = printer + ": " + (service.silent() ? service.silence() : why);
        }
        return answer;
    };
    if (created && !created(job)) return takeBack("the run could not note the job");
    if (::lseek(fd, 0, SEEK_SET) != 0) return takeBack("the document could not be read");
    ipp_t* request = ippNewRequest(IPP_OP_SEND_DOCUMENT);
    addJob(request, queue, job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, title.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 CUPS_FORMAT_PDF);
    ippAddBoolean(request, IPP_TAG_OPERATION, "last-document", 1);
    const std::string resource = "/printers/" + queue;
    // The document and the answer are one request, within one limit.
    service.startRequest();
    bool sent = cupsSendRequest(http, request, resource.c_str(), 0) == HTTP_STATUS_CONTINUE;
    ippDelete(request);
    std::array<char, 65536> chunk;
    bool readable = true;
    while (sent) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            readable = got == 0;
            break;
        }
        sent = cupsWriteRequestData(http, chunk.data(), static_cast<std::size_t>(got)) ==
               HTTP_STATUS_CONTINUE;
    }
    if (!sent || !readable) {
        service.endRequest();
        if (!readable) return takeBack("the document could not be read");
        return takeBack(notAnswered(service, service.replyTo(nullptr)));
    }
    ipp_t* response = cupsGetResponse(http, resource.c_str());
    service.endRequest();
    const ServiceWords done = wordsOf(service.replyTo(response), response);
    ippDelete(response);
    if (done.reply == ServiceReply::Answered && refused(done.status)) {
        cancelJob(service, queue, job);
        answer.error = printer + " refused the pages: " + done.words;
        return answer;
    }
    if (done.reply == ServiceReply::NotFound) return takeBack(notAnswered(service, done.reply));
    if (done.reply != ServiceReply::Answered) {
        // The whole document went; whether the service kept it is not known: it may print.
        answer.inDoubt = true;
        answer.error = printer + ": " + notAnswered(service, done.reply);
        return answer;
    }
    answer.accepted = true;
    answer.jobId = job;
    // The pages are with the service now; where they wait is said.
    const QueueState state = askQueue(service, queue);
    if (state.stopped)
        answer.notice = printer + " is paused: the pages wait in its queue";
    else if (state.unreachable)
        answer.notice = printer + " cannot be reached" +
                        (state.message.empty() ? std::string() : " (" + state.message + ")") +
                        ": the pages wait in its queue";
    return answer;
}

}  // namespace rt
