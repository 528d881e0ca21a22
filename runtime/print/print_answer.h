#pragma once
// The print service's answers, read only through typed look-ups: an attribute counts as there
// only when each of its values has the type the program reads it as, and it holds as many as
// the look-up takes. A wrong type, a missing value or an empty text reads as "not there", never
// as a value, so that no answer of the service can make the program read what it does not
// hold. Each request's facts (a queue's state, a job list, a created job, a job's state) are
// read here and nowhere else.

#include <cups/cups.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// How the program reads one attribute.
enum class IppValue {
    Integer,  // an integer
    Enum,     // an enumeration (a state)
    Text,     // a text or a name, in any language
    Keyword,  // a keyword
    Name,     // a name or a keyword (media names come as either)
    Uri,      // a URI (a job's uuid)
};

// The attributes of one group of an answer: the operation's, one job's, one printer's.
class AnswerGroup {
  public:
    AnswerGroup() = default;
    explicit AnswerGroup(std::vector<ipp_attribute_t*> attributes)
        : attributes_(std::move(attributes)) {}

    // The single value of `name` as `kind`; none when absent, of another type, or not one value.
    std::optional<int> integer(std::string_view name, IppValue kind = IppValue::Integer) const;
    std::optional<std::string> text(std::string_view name, IppValue kind = IppValue::Text) const;
    // The values of `name`, one or more, each of `kind`; none otherwise.
    std::optional<std::vector<std::string>> texts(std::string_view name,
                                                  IppValue kind = IppValue::Keyword) const;

  private:
    // The one accessor every look-up goes through: the attribute `name` when it holds at least
    // one value and each is of `kind` (exactly one when `single`), else null.
    ipp_attribute_t* typed(std::string_view name, IppValue kind, bool single) const;

    std::vector<ipp_attribute_t*> attributes_;
};

// One answer of the service (owned). Its status and its groups.
class ServiceAnswer {
  public:
    ServiceAnswer() = default;
    explicit ServiceAnswer(ipp_t* answer) : answer_(answer) {}
    ~ServiceAnswer() { ippDelete(answer_); }
    ServiceAnswer(ServiceAnswer&& other) noexcept : answer_(other.answer_) {
        other.answer_ = nullptr;
    }
    ServiceAnswer& operator=(ServiceAnswer&& other) noexcept;
    ServiceAnswer(const ServiceAnswer&) = delete;
    ServiceAnswer& operator=(const ServiceAnswer&) = delete;

    explicit operator bool() const { return answer_ != nullptr; }
    ipp_status_t status() const;
    // The service's own words for its status: its status message, else the status's name.
    std::string words() const;
    // The groups of `tag` in order (IPP_TAG_JOB: one a job).
    std::vector<AnswerGroup> groups(ipp_tag_t tag) const;
    // The first group of `tag`; an empty one when there is none.
    AnswerGroup group(ipp_tag_t tag) const;

  private:
    ipp_t* answer_ = nullptr;
};

// An answer read from the bytes of an IPP message; none when they do not hold a whole one.
// `cutShort` is set when the bytes ended before the message did.
ServiceAnswer answerFromBytes(const unsigned char* data, std::size_t size,
                              bool* cutShort = nullptr);

// What the service says of one queue.
struct QueueFacts {
    bool stopped = false;      // paused: takes jobs and holds them
    bool unreachable = false;  // its printer cannot be reached at the moment
    std::string message;       // printer-state-message, the queue's own words
    std::string media;         // media-default (a PWG media name)
};
QueueFacts readQueue(const ServiceAnswer& answer);

// One job of a job list, or the job one answer is about.
struct JobFacts {
    int id = 0;                       // 0: none readable
    std::optional<std::string> name;  // job-name
    std::optional<int> state;         // job-state
    // job-state-reasons: none when they could not be read.
    std::optional<std::vector<std::string>> reasons;
    std::optional<std::string> uuid;  // job-uuid
    // What the service shows of the job's documents: number-of-documents (0 once a finished
    // job's files are removed), job-k-octets and time-at-processing (set once it printed).
    std::optional<int> documents, kOctets, processedAt;
};
std::vector<JobFacts> readJobs(const ServiceAnswer& answer);
JobFacts readJob(const ServiceAnswer& answer);

// The queues an answer names; the default queue a CUPS-Get-Default answer names (empty: none).
std::vector<std::string> readQueueNames(const ServiceAnswer& answer);
std::string readDefaultQueue(const ServiceAnswer& answer);

// Every reading above made of one answer's bytes, as the program makes them of the service's
// answers: a fuzzer's way in. The number of facts read, so that nothing is optimised away.
std::size_t readEveryWay(const unsigned char* data, std::size_t size);

}  // namespace rt
