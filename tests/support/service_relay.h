#pragma once
// A stand-in for the print service on a socket of its own, in front of the service that
// CUPS_SERVER named when it was made: the program is pointed at it for its life (CUPS_SERVER
// set on start, put back after), and each connection the program makes is relayed on a thread
// of its own, to the service as the program's own user (the service reads who connects from
// the peer's credentials). The relay reads each request whole up to its attributes and each
// answer whole; the kind that derives from it says what becomes of each (onRequest,
// onAnswer): passed on, held unread, answered in the service's place, lost, changed, cut off,
// sent a byte at a time or never.

#include <sys/socket.h>
#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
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
    // A request as it came.
    struct Request {
        ucred peer{};       // the program's process and user
        int operation = 0;  // IPP operation; 0 when the request is none
        int jobId = 0;      // the job it names; 0 none
        int tag = -1;       // the kind's own mark of the request (onRequest sets it)
    };
    // What becomes of a request.
    struct RequestTurn {
        enum class Kind {
            Pass,     // on to the service, `delay` milliseconds late
            Unread,   // nothing more of the connection is read or answered: it stays open
                      // until the relay ends
            Swallow,  // the connection's bytes are read and go nowhere: no answer
            Answer,   // `bytes` answer in the service's place; the request goes nowhere
            Lose,     // the connection is reset before the service reads the request
            End,      // the connection ends at once
        };
        Kind kind = Kind::Pass;
        std::string bytes = {};
        int delay = 0;
    };
    // The service's whole answer to a request that passed.
    struct Answer {
        std::string raw;   // as it came
        std::string head;  // its HTTP header block
        std::string body;  // its body, its chunks joined
        int status = -1;   // IPP status; -1 when the body is no IPP answer
        int jobId = 0;     // the job id it names
    };
    // What becomes of an answer.
    struct AnswerTurn {
        enum class Kind {
            Pass,     // as it came, or `bytes` in its place where given
            Last,     // `bytes` in its place, then the connection ends
            Trickle,  // a byte every `delay` milliseconds
            Reset,    // the connection is reset in its place
            Cut,      // `delay` milliseconds late, the first half, then the connection ends
            Mute,     // never sent, nor any later answer on the connection
            End,      // the connection ends
        };
        Kind kind = Kind::Pass;
        std::string bytes = {};
        int delay = 0;
    };
    // As a connection of the program comes, before anything of it is read.
    virtual void onConnection(const ucred&) {}
    virtual RequestTurn onRequest(Request& request) = 0;
    // Once the request's start went on to the service.
    virtual void onPassed(const Request&) {}
    virtual AnswerTurn onAnswer(const Request& request, const Answer& answer) = 0;
    // Whether a new connection is left unread (a service gone silent).
    virtual bool silentNow() const { return false; }

    // Ends every relay and gives CUPS_SERVER back; each kind calls it first in its destructor,
    // while its own members still stand for the relays that use them.
    void stop();
    // Runs `change` while no request is with the service: those under way are let finish,
    // the others wait.
    void withServiceAlone(const std::function<void()>& change);
    // Waits `milliseconds`, or less when the relay stops.
    void pause(int milliseconds) const;

  private:
    void acceptConnections(int listener);
    void relay(int client);
    bool trickle(int client, std::string_view bytes, int milliseconds) const;

    std::string target_;          // the service behind: CUPS_SERVER when it was made
    int stopPipe_[2] = {-1, -1};  // readable once stopping
    std::atomic<bool> stopping_ = false;
    std::shared_mutex withService_;  // held shared while a request is with the service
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

// An HTTP error in place of an answer: `status` with no body, the connection to close.
std::string httpError(int status);

}  // namespace testsupport
