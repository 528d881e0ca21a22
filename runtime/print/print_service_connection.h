#pragma once
// One connection to the print service the environment names now (the library otherwise keeps
// the first server it was told of for the life of the thread), shared by the job submission
// and the question about a noted job. Each request has the answer limit
// (kPrintServiceAnswerSeconds) as a whole, from its first byte sent to its answer's last byte
// read: a service that answers a byte at a time is cut off at the limit as one that says
// nothing. The connection then counts as silent and each later request on it fails at once. A
// service that went silent is taken as silent, without asking again, for one limit's length: a
// window that names the printer after every event would otherwise wait out the limit at each
// one. What a request got is carried here, never read from the library's last error, which may
// still hold an earlier request's status.

#include <cups/cups.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace rt {

// The address the service knows a queue by in a request ("printer-uri").
std::string printerUri(const std::string& queue);

// What came back for one request.
enum class ServiceReply {
    Answered,  // a whole answer (its IPP status may still refuse)
    NotFound,  // an HTTP "not found" in place of an answer
    Refused,   // another HTTP error in place of an answer
    CutOff,    // the connection ended or the answer could not be read whole
    Silent,    // no whole answer within the limit
};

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

    // Sends `request` (taken) to `resource` and reads its answer within the limit: the answer
    // (the caller's to delete) when one came whole, else null with `reply` saying what came.
    ipp_t* ask(ipp_t* request, const std::string& resource, ServiceReply& reply);

    // The limit of one request starts now; a request made of several calls of the library
    // (a document sent in parts) calls it once, and endRequest() after its answer.
    void startRequest();
    void endRequest();
    // What a request ended with, its answer `answer` (null when none came).
    ServiceReply replyTo(const ipp_t* answer) const;

  private:
    static int noAnswer(http_t* http, void* self);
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
    bool closing_ = false;
    std::thread watcher_;
};

}  // namespace rt
