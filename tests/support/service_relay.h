#pragma once
// A stand-in for the print service on a socket of its own, in front of the service that
// CUPS_SERVER named when it was made: the program is pointed at it for its life (CUPS_SERVER
// set on start, put back after), and each connection the program makes is handed to the
// relay of the kind that derives from it, on a thread of its own.

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testsupport {

class ServiceRelay {
  public:
    // `kind` names the stand-in in its folder's name and its messages ("silent", "faulty").
    explicit ServiceRelay(std::string kind);
    virtual ~ServiceRelay();
    ServiceRelay(const ServiceRelay&) = delete;
    ServiceRelay& operator=(const ServiceRelay&) = delete;

    // Empty when it listens; otherwise why not.
    std::string start();
    // The name the program gives the service (its socket).
    std::string address() const { return socket_.string(); }
    // How many connections the program has made to it so far.
    int connections() const { return connections_; }

  protected:
    // Ends every relay and gives CUPS_SERVER back; each kind calls it first in its destructor,
    // while its own members still stand for the relays that use them.
    void stop();
    // Serves one connection of the program until it or the service closes, or stopping_.
    virtual void relay(int client) = 0;

    std::string target_;          // the service behind: CUPS_SERVER when it was made
    int stopPipe_[2] = {-1, -1};  // readable once stopping
    std::atomic<bool> stopping_ = false;

  private:
    void acceptConnections(int listener);

    std::string kind_;
    std::filesystem::path root_, socket_;
    std::optional<std::string> previousServer_;
    std::thread acceptor_;
    // The relays, each with its end: those that ended are joined as new ones start, so that
    // thousands of connections do not keep thousands of threads.
    struct Running {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };
    std::vector<Running> relays_;
    std::atomic<int> connections_ = 0;
    bool stopped_ = false;
};

// The operations of the IPP requests that start in `bytes`.
std::vector<int> ippOperationsIn(std::string_view bytes);
// Writes all of `size` bytes to the socket; false when it closed.
bool writeAll(int fd, const char* data, std::size_t size);
// A connection to the socket at `path`; -1 when none.
int connectToSocket(const std::string& path);
// Closes a connection with a reset, as a server that crashed: no orderly end.
void resetConnection(int fd);
// The length of the interim answers ("HTTP/1.1 100 Continue") that start `answer`.
std::size_t interimAnswersEnd(const std::string& answer);

}  // namespace testsupport
