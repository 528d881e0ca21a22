#pragma once
// One connection to the print service the environment names now (the library otherwise keeps
// the first server it was told of for the life of the thread), shared by the job submission
// and the question about a noted job. Each request has the answer limit
// (kPrintServiceAnswerSeconds) as a whole, from its first byte sent to its answer's last byte
// read: a service that answers a byte at a time is cut off at the limit as one that says
// nothing. The connection then counts as silent and each later request on it fails at once. A
// service that went silent is taken as silent, without asking again, for one limit's length: a
// window that names the printer after every event would otherwise wait out the limit at each
// one. What a request got is read from its own answer here, never from the library's last
// error, which may still hold an earlier request's status. The library never asks for a login
// on the terminal: a service that wants one is told none can be given.

#include <cups/cups.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "runtime/print/print_service_status.h"

namespace rt {

// The address the service knows a queue by in a request ("printer-uri").
std::string printerUri(const std::string& queue);

class PrintServiceConnection {
  public:
    PrintServiceConnection();
    ~PrintServiceConnection();
    PrintServiceConnection(const PrintServiceConnection&) = delete;
    PrintServiceConnection& operator=(const PrintServiceConnection&) = delete;

    // Null when the service could not be reached, or is taken as silent.
    http_t* http() const { return http_; }
    // The service took the connection but let a request's time run out.
    bool silent() const { return silent_; }
    std::string silence() const { return "the print service at " + server_ + " does not answer"; }

    // Sends `request` (taken) to `resource` and reads its answer within the limit.
    RequestEnd ask(ipp_t* request, const std::string& resource);
    // Sends `request` (taken) with the document read from `fd` from where it stands, and reads
    // the answer, all within one limit. `documentWent` is set once the whole document went.
    RequestEnd askWithDocument(ipp_t* request, const std::string& resource, int fd,
                               bool& documentWent, bool& documentUnreadable);
    // What `end` of `request` came to (the status table), said with this service's name.
    RequestOutcome outcomeOf(PrintRequest request, const RequestEnd& end) const;

  private:
    // The document a request carries, read from `fd`; what became of it.
    struct Document {
        int fd;
        bool went = false;
        bool unreadable = false;
    };
    // One request: its start, its limit, its end and a silence, whether it carries a document
    // or not.
    RequestEnd exchange(ipp_t* request, const std::string& resource, Document* document);
    RequestEnd sendDocument(http_status_t status, Document& document);
    static int noAnswer(http_t* http, void* self);
    // The limit of one request starts now, and its descriptor is held (the one the library
    // uses at this moment), so that the cut at the limit ends that connection and no other.
    void startRequest();
    void holdDescriptor();
    void endRequest();
    RequestEnd readAnswer(http_status_t sent);
    RequestEnd ended(RequestEnd end) const;
    void cutOff();
    void watch();

    int limit_;
    std::string server_;
    http_t* http_ = nullptr;
    std::atomic<bool> silent_ = false;
    // The end of the request under way; none between requests.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
    int heldFd_ = -1;  // a duplicate of the request's descriptor, while it goes on
    bool closing_ = false;
    std::thread watcher_;
};

}  // namespace rt
