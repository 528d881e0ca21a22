#include "runtime/print/print_service.h"

#include <cups/cups.h>
#include <cups/pwg.h>
#include <strings.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "runtime/print/print_job_requests.h"
#include "runtime/print/print_service_connection.h"

namespace rt {
namespace {

constexpr const char* kNoService = "no print service answers";
constexpr const char* kNoPrinter = "no printer is set up on this computer";

// What the service says of one queue.
struct QueueAnswer {
    RequestOutcome outcome;
    QueueFacts facts;
};

QueueAnswer askQueue(PrintServiceConnection& service, const std::string& queue) {
    ipp_t* request = queueRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
    static const char* const wanted[] = {"printer-state", "printer-state-message",
                                         "printer-state-reasons", "media-default"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(wanted)), nullptr, wanted);
    const RequestEnd end = service.ask(request, "/");
    QueueAnswer answer{service.outcomeOf(PrintRequest::QueueState, end), {}};
    if (answer.outcome.happened == Happened::Done) answer.facts = readQueue(end.answer);
    return answer;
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
// Read without the service, so that the printer the user named shows when none answers.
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

// Why no connection was made: a service taken as silent, or none there.
std::string unconnected(const PrintServiceConnection& service) {
    return service.silent() ? service.silence() : kNoService;
}

// The service's own default queue: empty, with `why`, when it names none or does not answer.
// The library's own look-up is not used: past an unanswered request it asks again on
// connections of its own, without the time limit.
std::string serviceDefaultQueue(std::string& why) {
    PrintServiceConnection service;
    if (!service.http()) {
        why = unconnected(service);
        return {};
    }
    const RequestEnd end = service.ask(ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    const RequestOutcome outcome = service.outcomeOf(PrintRequest::DefaultQueue, end);
    const std::string name =
        outcome.happened == Happened::Done ? readDefaultQueue(end.answer) : std::string();
    if (name.empty()) why = outcome.happened == Happened::Done ? kNoPrinter : outcome.words;
    return name;
}

// Hundredths of a millimetre (the service's media sizes) to 1/1000 inch, and back.
int thousandthsOfAnInch(int hundredthsOfAMillimetre) {
    return static_cast<int>(std::lround(hundredthsOfAMillimetre * 1000.0 / 2540.0));
}
int hundredthsOfAMillimetre(int thousandthsOfAnInch) {
    return static_cast<int>(std::lround(thousandthsOfAnInch * 2.54));
}

// What making the run's job came to. A job exists for the run only once the service shows it
// bears the run's marks: its name, or, where the service withholds names (its stock policy
// from everyone but the owner, a stricter one from the owner too), the uuid the run gave it.
struct MadeJob {
    enum class Proof {
        Failed,      // the Create-Job or the question after it failed: `outcome` says how
        Proven,      // the job `id` is the run's
        NotTheRuns,  // the answer named a job bearing another run's marks
        Unproven,    // the service shows no mark of job `id`: it cannot be told for the run's
    };
    Proof proof = Proof::Failed;
    int id = 0;  // the job the service's answer named; 0 when it named none
    RequestOutcome outcome;
};

// Creates the job marked for the run on `queue`, as the library's cupsCreateJob would but
// without its look-up of the queue (which waits without the time limit), and asks the service
// about the job its answer names.
MadeJob createJob(PrintServiceConnection& service, const std::string& queue,
                  const std::string& jobName, PaperSize paper) {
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
    ipp_t* request = queueRequest(IPP_OP_CREATE_JOB, queue);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, jobName.c_str());
    cupsEncodeOptions2(request, optionCount, options, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, optionCount, options, IPP_TAG_JOB);
    cupsFreeOptions(optionCount, options);
    ippAddString(request, IPP_TAG_JOB, IPP_TAG_URI, "job-uuid", nullptr,
                 runJobUuid(jobName).c_str());
    const RequestEnd end = service.ask(request, "/printers/" + queue);
    MadeJob made;
    made.outcome = service.outcomeOf(PrintRequest::CreateJob, end);
    if (made.outcome.happened != Happened::Done) return made;
    const std::optional<int> job = end.answer.group(IPP_TAG_JOB).integer("job-id");
    if (!job || *job <= 0) {
        made.outcome.happened = Happened::Lost;
        made.outcome.words = "the print service answered without a job";
        return made;
    }
    made.id = *job;
    const JobAnswer asked = askJob(service, queue, *job);
    if (asked.outcome.happened != Happened::Done) {
        // Not shown to be the run's: no job. The run's own, if made, is looked for by its marks.
        made.outcome = asked.outcome;
        if (asked.outcome.happened != Happened::NoAnswer) made.outcome.happened = Happened::Lost;
        return made;
    }
    switch (ownerOf(asked.job, jobName)) {
        case JobOwner::Run:
            made.proof = MadeJob::Proof::Proven;
            break;
        case JobOwner::Another:
            made.proof = MadeJob::Proof::NotTheRuns;
            break;
        case JobOwner::NotShown:
            made.proof = MadeJob::Proof::Unproven;
            break;
    }
    return made;
}

// Why a job that was made is not used, in the user's words.
std::string whyNotUsed(MadeJob::Proof proof) {
    return proof == MadeJob::Proof::NotTheRuns
               ? "the print service answered with a job that is not this run's"
               : "the print service does not show this user the name or the mark of the job "
                 "it made, so the job cannot be told for this run's";
}

// Why the service made no job: a queue that refuses jobs with its own reason when it gives
// one, a queue that does not exist, the service's refusal in its own words, or what happened
// to the request.
std::string whyNoJob(PrintServiceConnection& service, const std::string& queue,
                     const std::string& printer, const RequestOutcome& outcome) {
    if (outcome.happened == Happened::NoAnswer) return printer + ": " + outcome.words;
    const bool refused = outcome.happened == Happened::Refused && outcome.ippAnswer;
    if (outcome.happened == Happened::NotThere || refused) {
        const QueueAnswer state = askQueue(service, queue);
        if (state.outcome.happened == Happened::NoAnswer) return printer + ": " + service.silence();
        if (state.outcome.happened == Happened::NotThere)
            return printer + " is not set up on the print service";
        if (outcome.status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS && !state.facts.message.empty())
            return printer + " refuses jobs: " + state.facts.message;
        if (refused) return printer + " refused the pages: " + outcome.serviceWords;
    }
    return printer + " did not get the pages: " + outcome.words;
}

}  // namespace

std::string defaultPrintQueue(std::string& why) {
    why.clear();
    if (std::string name = userDefaultQueue(); !name.empty()) return name;
    return serviceDefaultQueue(why);
}

std::optional<std::vector<std::string>> printQueues(std::string& why) {
    why.clear();
    PrintServiceConnection service;
    if (!service.http()) {
        why = unconnected(service);
        return std::nullopt;
    }
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
    const RequestEnd end = service.ask(request, "/");
    const RequestOutcome outcome = service.outcomeOf(PrintRequest::QueueList, end);
    // A service without a queue answers "not found": the list is empty.
    if (outcome.happened == Happened::NotThere && end.reply == ServiceReply::Answered)
        return std::vector<std::string>{};
    if (outcome.happened != Happened::Done) {
        why = outcome.words;
        return std::nullopt;
    }
    return readQueueNames(end.answer);
}

std::optional<PaperSize> queuePaper(const std::string& queue) {
    std::string why;
    const std::string name = queue.empty() ? defaultPrintQueue(why) : queue;
    if (name.empty()) return std::nullopt;
    PrintServiceConnection service;
    if (!service.http()) return std::nullopt;
    const QueueAnswer state = askQueue(service, name);
    const std::string& wanted = state.facts.media;
    pwg_media_t* media = wanted.empty() ? nullptr : pwgMediaForPWG(wanted.c_str());
    if (!media || media->width <= 0 || media->length <= 0) return std::nullopt;
    return PaperSize{thousandthsOfAnInch(media->width), thousandthsOfAnInch(media->length)};
}

PrintServiceAnswer submitPdfJob(const std::string& queue, int fd, const std::string& title,
                                PaperSize paper, const std::function<bool(int jobId)>& created,
                                const std::function<bool(const std::string& jobName)>& named) {
    PrintServiceAnswer answer;
    const std::string printer = "printer " + queue;
    const std::string jobName = runJobName(title);
    if (named && !named(jobName)) {
        answer.error = printer + " did not get the pages: the run could not note the job";
        return answer;
    }
    PrintServiceConnection service;
    if (!service.http()) {
        answer.error = printer + " did not get the pages: " + unconnected(service);
        return answer;
    }
    const MadeJob made = createJob(service, queue, jobName, paper);
    if (made.proof != MadeJob::Proof::Proven) {
        // Whatever the answer said, the run's job may have been made (an answer lost, or naming
        // another job): it never gets a document, and is taken back where the service answers.
        bool takenBack = made.outcome.happened != Happened::NoAnswer &&
                         takeBackUnsentJobs(service, queue, jobName) == TakenBack::All;
        // A job the service shows no mark of is the one its answer to this request named.
        if (made.proof == MadeJob::Proof::Unproven)
            takenBack = cancelJob(service, queue, made.id).happened == Happened::Done && takenBack;
        // A refusal of the Create-Job itself made nothing.
        const bool mayBeMade = made.outcome.happened != Happened::Refused &&
                               made.outcome.happened != Happened::NotThere &&
                               made.outcome.happened != Happened::LoginNeeded;
        answer.jobLeft = mayBeMade && !takenBack;
        answer.error = made.proof == MadeJob::Proof::Failed
                           ? whyNoJob(service, queue, printer, made.outcome)
                           : printer + " did not get the pages: " + whyNotUsed(made.proof);
        return answer;
    }
    const int job = made.id;
    // Until the service took the whole document, a failure takes the job back (none of it
    // prints). A job the service does not confirm taken back may print once the whole document
    // went to it: it is in doubt; without it, it is left without a document for the next
    // opening to take back.
    bool documentWent = false, documentUnreadable = false;
    auto takeBack = [&](const std::string& why) {
        const RequestOutcome cancelled = cancelJob(service, queue, job);
        answer.error = printer + " " + why;
        if (cancelled.happened != Happened::Done) {
            (documentWent ? answer.inDoubt : answer.jobLeft) = true;
            answer.error += "; the job could not be taken back: " + cancelled.words;
        }
        return answer;
    };
    if (created && !created(job))
        return takeBack("did not get the pages: the run could not note the job");
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return takeBack("did not get the pages: the document could not be read");
    ipp_t* request = queueRequest(IPP_OP_SEND_DOCUMENT, queue, job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, title.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 CUPS_FORMAT_PDF);
    ippAddBoolean(request, IPP_TAG_OPERATION, "last-document", 1);
    const RequestEnd end = service.askWithDocument(request, "/printers/" + queue, fd, documentWent,
                                                   documentUnreadable);
    const RequestOutcome sent = service.outcomeOf(PrintRequest::SendDocument, end);
    if (documentUnreadable)
        return takeBack("did not get the pages: the document could not be read");
    if (sent.happened != Happened::Done) {
        // The whole document went and no answer says what became of it: it may print.
        if (documentWent &&
            (sent.happened == Happened::Lost || sent.happened == Happened::NoAnswer)) {
            answer.inDoubt = true;
            answer.error = printer + ": " + sent.words;
            return answer;
        }
        return takeBack(sent.happened == Happened::Refused && sent.ippAnswer
                            ? "refused the pages: " + sent.serviceWords
                            : "did not get the pages: " + sent.words);
    }
    answer.accepted = true;
    answer.jobId = job;
    // The pages are with the service now; where they wait is said.
    const QueueAnswer state = askQueue(service, queue);
    if (state.facts.stopped)
        answer.notice = printer + " is paused: the pages wait in its queue";
    else if (state.facts.unreachable)
        answer.notice =
            printer + " cannot be reached" +
            (state.facts.message.empty() ? std::string() : " (" + state.facts.message + ")") +
            ": the pages wait in its queue";
    return answer;
}

}  // namespace rt
