/*
 * Reads an IPP answer, either held by the program or parsed from raw bytes by answerFromBytes.
 * ServiceAnswer owns the parsed message and cuts its attribute list into groups. Each group is a
 * run of named attributes sharing one group tag. AnswerGroup checks each attribute's count and
 * value tag through typed() before integer, text or texts hand out a value. The read functions
 * turn those groups into QueueFacts, JobFacts and queue names, and readEveryWay runs all of them
 * over one buffer.
 */
#include "runtime/print/print_answer.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace rt {
namespace {

// Text takes texts and names, with or without a language; Name takes keywords and names but never
// plain text.
bool ofKind(ipp_tag_t tag, IppValue kind) {
    switch (kind) {
        case IppValue::Integer:
            return tag == IPP_TAG_INTEGER;
        case IppValue::Enum:
            return tag == IPP_TAG_ENUM;
        case IppValue::Text:
            return tag == IPP_TAG_TEXT || tag == IPP_TAG_NAME || tag == IPP_TAG_TEXTLANG ||
                   tag == IPP_TAG_NAMELANG;
        case IppValue::Keyword:
            return tag == IPP_TAG_KEYWORD;
        case IppValue::Name:
            return tag == IPP_TAG_KEYWORD || tag == IPP_TAG_NAME || tag == IPP_TAG_NAMELANG;
        case IppValue::Uri:
            return tag == IPP_TAG_URI;
    }
    return false;
}

// Every kind but Integer and Enum is read with ippGetString, so integer and text lookups each
// refuse the other's kinds.
bool isText(IppValue kind) {
    return kind != IppValue::Integer && kind != IppValue::Enum;
}

// The reasons a printer gives when its device does not answer.
bool unreachableReason(std::string_view reason) {
    // A prefix test, so a reason with a severity suffix such as "timed-out-error" still matches
    // "timed-out".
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
                            // Only the message side is lowered. The known phrases are written in
                            // lower case, so "Printer Is Not Responding" matches.
                            return std::tolower(static_cast<unsigned char>(a)) == b;
                        }) != message.end())
            return true;
    return false;
}

// A read cursor over the caller's buffer, which must outlive parsing. `ranOut` records that some
// read asked for more than was left.
struct Bytes {
    const unsigned char* data;
    std::size_t size, at = 0;
    bool ranOut = false;
};

ssize_t readBytes(void* context, ipp_uchar_t* buffer, size_t wanted) {
    auto* bytes = static_cast<Bytes*>(context);
    // Bounded by what remains, so `at` never passes `size`. With size 10, at 8 and wanted 4, two
    // bytes are copied, ranOut is set and 2 is returned.
    const std::size_t count = std::min(wanted, bytes->size - bytes->at);
    if (count < wanted) bytes->ranOut = true;
    if (count > 0) std::memcpy(buffer, bytes->data + bytes->at, count);
    bytes->at += count;
    return static_cast<ssize_t>(count);
}

}  // namespace

// The first attribute of that name decides. A later duplicate is never looked at, even when the
// first one fails the checks.
ipp_attribute_t* AnswerGroup::typed(std::string_view name, IppValue kind, bool single) const {
    for (ipp_attribute_t* a : attributes_) {
        const char* own = ippGetName(a);
        if (!own || name != own) continue;
        const int count = ippGetCount(a);
        if (count < 1 || (single && count != 1) || !ofKind(ippGetValueTag(a), kind)) return nullptr;
        // Each value is checked for null here, so the std::string built from ippGetString in
        // text() and texts() is never handed a null pointer.
        if (isText(kind))
            for (int i = 0; i < count; ++i)
                if (!ippGetString(a, i, nullptr)) return nullptr;
        return a;
    }
    return nullptr;
}

std::optional<int> AnswerGroup::integer(std::string_view name, IppValue kind) const {
    if (isText(kind)) return std::nullopt;
    if (ipp_attribute_t* a = typed(name, kind, true)) return ippGetInteger(a, 0);
    return std::nullopt;
}

std::optional<std::string> AnswerGroup::text(std::string_view name, IppValue kind) const {
    if (!isText(kind)) return std::nullopt;
    if (ipp_attribute_t* a = typed(name, kind, true))
        return std::string(ippGetString(a, 0, nullptr));
    return std::nullopt;
}

std::optional<std::vector<std::string>> AnswerGroup::texts(std::string_view name,
                                                           IppValue kind) const {
    if (!isText(kind)) return std::nullopt;
    ipp_attribute_t* a = typed(name, kind, false);
    if (!a) return std::nullopt;
    std::vector<std::string> values;
    for (int i = 0; i < ippGetCount(a); ++i)
        values.emplace_back(ippGetString(a, i, nullptr));
    return values;
}

// The self-move check keeps the answer from being deleted and then kept as a dangling pointer.
ServiceAnswer& ServiceAnswer::operator=(ServiceAnswer&& other) noexcept {
    if (this != &other) {
        ippDelete(answer_);
        answer_ = other.answer_;
        other.answer_ = nullptr;
    }
    return *this;
}

ipp_status_t ServiceAnswer::status() const {
    // An empty or moved-from answer reports an internal error rather than any status the service
    // sent.
    return answer_ ? ippGetStatusCode(answer_) : IPP_STATUS_ERROR_INTERNAL;
}

std::string ServiceAnswer::words() const {
    if (auto said = group(IPP_TAG_OPERATION).text("status-message"); said && !said->empty())
        return *said;
    return ippErrorString(status());
}

std::vector<AnswerGroup> ServiceAnswer::groups(ipp_tag_t tag) const {
    std::vector<AnswerGroup> found;
    std::vector<ipp_attribute_t*> current;
    ipp_tag_t currentTag = IPP_TAG_ZERO;
    // Only non-empty runs under the wanted tag are kept. Every run is cleared when it closes.
    auto close = [&] {
        if (currentTag == tag && !current.empty()) found.emplace_back(std::move(current));
        current.clear();
    };
    for (ipp_attribute_t* a = answer_ ? ippFirstAttribute(answer_) : nullptr; a;
         a = ippNextAttribute(answer_)) {
        const ipp_tag_t group = ippGetGroupTag(a);
        // An unnamed attribute ends the current run and resets the tag to zero. For example, job
        // attributes, an unnamed attribute, then more job attributes give two job groups, not one.
        if (!ippGetName(a) || group != currentTag) {
            close();
            currentTag = ippGetName(a) ? group : IPP_TAG_ZERO;
            if (!ippGetName(a)) continue;
        }
        current.push_back(a);
    }
    close();
    return found;
}

AnswerGroup ServiceAnswer::group(ipp_tag_t tag) const {
    std::vector<AnswerGroup> all = groups(tag);
    return all.empty() ? AnswerGroup() : std::move(all.front());
}

ServiceAnswer answerFromBytes(const unsigned char* data, std::size_t size, bool* cutShort) {
    Bytes bytes{data, size};
    ipp_t* answer = ippNew();
    ipp_state_t state;
    // Reading continues until the header and all attributes are in. It stops early on a parse
    // error or when the input runs out.
    while ((state = ippReadIO(&bytes, readBytes, 1, nullptr, answer)) != IPP_STATE_DATA)
        if (state == IPP_STATE_ERROR || bytes.ranOut) break;
    // Set only for a message left unfinished because the bytes ran out, not for one that failed to
    // parse.
    if (cutShort) *cutShort = state != IPP_STATE_DATA && bytes.ranOut;
    if (state != IPP_STATE_DATA) {
        ippDelete(answer);
        return {};
    }
    return ServiceAnswer(answer);
}

QueueFacts readQueue(const ServiceAnswer& answer) {
    QueueFacts facts;
    const AnswerGroup printer = answer.group(IPP_TAG_PRINTER);
    // An absent or mistyped printer-state compares unequal, so the queue reads as not stopped.
    facts.stopped = printer.integer("printer-state", IppValue::Enum) == IPP_PSTATE_STOPPED;
    facts.message = printer.text("printer-state-message").value_or("");
    // Any one matching reason, or a matching phrase in the message below, is enough to mark the
    // queue unreachable.
    for (const std::string& reason :
         printer.texts("printer-state-reasons").value_or(std::vector<std::string>{}))
        if (unreachableReason(reason)) facts.unreachable = true;
    if (unreachableMessage(facts.message)) facts.unreachable = true;
    // Read as Name, so a media-default sent as either a keyword or a name is accepted.
    facts.media = printer.text("media-default", IppValue::Name).value_or("");
    return facts;
}

namespace {
JobFacts jobIn(const AnswerGroup& job) {
    JobFacts facts;
    // A missing or mistyped job-id becomes 0. The other fields stay empty optionals.
    facts.id = job.integer("job-id").value_or(0);
    facts.name = job.text("job-name");
    facts.state = job.integer("job-state", IppValue::Enum);
    facts.reasons = job.texts("job-state-reasons");
    facts.uuid = job.text("job-uuid", IppValue::Uri);
    facts.documents = job.integer("number-of-documents");
    facts.kOctets = job.integer("job-k-octets");
    facts.processedAt = job.integer("time-at-processing");
    return facts;
}
}  // namespace

std::vector<JobFacts> readJobs(const ServiceAnswer& answer) {
    std::vector<JobFacts> jobs;
    for (const AnswerGroup& job : answer.groups(IPP_TAG_JOB))
        jobs.push_back(jobIn(job));
    return jobs;
}

JobFacts readJob(const ServiceAnswer& answer) {
    return jobIn(answer.group(IPP_TAG_JOB));
}

std::vector<std::string> readQueueNames(const ServiceAnswer& answer) {
    std::vector<std::string> names;
    // Groups without a usable name are skipped, so the list never holds an empty name.
    for (const AnswerGroup& printer : answer.groups(IPP_TAG_PRINTER))
        if (auto name = printer.text("printer-name"); name && !name->empty())
            names.push_back(*name);
    return names;
}

std::string readDefaultQueue(const ServiceAnswer& answer) {
    return answer.group(IPP_TAG_PRINTER).text("printer-name").value_or("");
}

// Used as a fuzzing entry. Returns 0 when the bytes do not hold a whole message.
std::size_t readEveryWay(const unsigned char* data, std::size_t size) {
    const ServiceAnswer answer = answerFromBytes(data, size);
    if (!answer) return 0;
    std::size_t facts = answer.words().size();
    const QueueFacts queue = readQueue(answer);
    facts += queue.message.size() + queue.media.size() + queue.stopped + queue.unreachable;
    std::vector<JobFacts> jobs = readJobs(answer);
    // readJob is appended even when there are no job groups. It then reads an empty group and
    // yields id 0 with every field empty.
    jobs.push_back(readJob(answer));
    for (const JobFacts& job : jobs)
        facts += static_cast<std::size_t>(job.id != 0) + job.name.value_or("").size() +
                 job.state.has_value() + job.reasons.has_value() + job.uuid.value_or("").size() +
                 job.documents.value_or(0) + job.kOctets.has_value() + job.processedAt.has_value();
    facts += readQueueNames(answer).size() + readDefaultQueue(answer).size();
    return facts;
}

}  // namespace rt
