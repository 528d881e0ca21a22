#pragma once
// A print service that takes the connection and then says nothing, as a frozen or overloaded
// server does: a relay on a socket of its own in front of the service CUPS_SERVER names when it
// starts (the test's own), passing the conversation through until the request it is told to go
// silent at. From there the whole service is silent, as a stopped server is: no request on any
// connection, old or new, is read on or answered, and connections stay open. While it lives,
// CUPS_SERVER names its socket; the previous value comes back when it ends.

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

enum class SilentAt {
    LookUp,       // the first request, whatever it asks (the default queue, a queue's state)
    JobCreation,  // the job is created
    Sending,      // the document is sent: nothing of it is read
    Answer,       // the document is read to its end, the service's answer never comes back
};

class SilentPrintService {
  public:
    explicit SilentPrintService(SilentAt at);
    ~SilentPrintService();
    SilentPrintService(const SilentPrintService&) = delete;
    SilentPrintService& operator=(const SilentPrintService&) = delete;

    // Empty when it listens; otherwise why not.
    std::string start();
    // The name the program gives the service (its socket).
    std::string address() const { return socket_.string(); }

  private:
    void acceptConnections(int listener);
    void relay(int client);

    SilentAt at_;
    std::filesystem::path root_, socket_;
    std::string target_;
    std::optional<std::string> previousServer_;
    int stopPipe_[2] = {-1, -1};
    std::atomic<bool> stopping_ = false;
    std::atomic<bool> silent_ = false;  // no request passes on, no answer comes back
    std::atomic<bool> mute_ = false;    // requests pass on, no answer comes back
    std::thread acceptor_;
    std::vector<std::thread> relays_;
};

}  // namespace testsupport
