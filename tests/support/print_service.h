#pragma once
// A print service (cupsd) of the test's own, in a scratch folder and on its own socket, never
// the machine's: queues that print into nothing or into PDF files (the virtual PDF printer), which
// the test can make refuse jobs, pause, remove, and the service itself stopped while a run goes on.
// While it lives, CUPS_SERVER names its socket for this process and the tools it starts;
// once stopped, the socket answers nobody. Only root may start it (the PDF printer runs as
// root). The service is stopped with the object, and with the test process if that dies.

#include <sys/types.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A user the service knows besides the machine's own: one of `group`.
struct ServiceUser {
    std::string name;
    uid_t uid = 0;
};

// Who may see and touch a job: everyone (no rule at all), or the policy a stock installation
// has (a job's name, its owner's and its documents shown only to the owner and the service's
// administrators; the job's own requests theirs alone), or that policy with every job's
// private values shown to administrators alone.
enum class JobPolicy { Open, Stock, NamesToAdministrators };

class TestPrintService {
  public:
    TestPrintService();
    ~TestPrintService();
    TestPrintService(const TestPrintService&) = delete;
    TestPrintService& operator=(const TestPrintService&) = delete;

    // Empty when the service runs; otherwise why not (gtest: skip without root).
    std::string start();
    static bool mayStart();  // whether this process may start one (root)

    // Before start(): users the service knows, all of group `group` (`gid`); the service and
    // the stations of those users read them from passwdFile() and groupFile() (the machine's
    // users and groups with them), bound over the machine's own in a mount namespace of their
    // own. The service tells its local users apart by the peer credentials of a connection,
    // and takes a user's name only from a connection of that user (or root).
    void setUsers(const std::string& group, gid_t gid, const std::vector<ServiceUser>& users);
    std::filesystem::path passwdFile() const { return root_ / "etc/passwd"; }
    std::filesystem::path groupFile() const { return root_ / "etc/group"; }
    // The policy of the next start (Open unless set).
    void setPolicy(JobPolicy policy) { policy_ = policy; }
    // The service stops and starts again on its socket, with the jobs it keeps, or, with
    // `purged`, with no job nor memory of one: its job ids start again at 1. Empty when it
    // runs again.
    std::string restart(bool purged = false);
    // The service's own socket (CUPS_SERVER names a relay in front of it, where one runs).
    std::string socketPath() const { return socket_.string(); }

    // A queue whose pages go nowhere, or into PDF files in ~/PDF of the user; the first added
    // is the default. The virtual printer names its files by job title and number, which
    // every test's service starts again at 1: a service with such a queue holds the folder
    // for its test, so that tests printing into it at once wait for each other.
    bool addQueue(const std::string& name, bool intoPdfFiles = false);
    // A queue whose printer is at a network address nobody listens on: it takes jobs, and its
    // printer cannot be reached.
    bool addUnreachableQueue(const std::string& name);
    // A queue whose printer fails at once, and which aborts each job its printer failed
    // instead of trying it again: the service keeps the job as aborted within a second.
    bool addAbortingQueue(const std::string& name);
    bool makeDefault(const std::string& name);
    bool refuseJobs(const std::string& name);  // cupsreject: the queue takes no job
    bool pause(const std::string& name);       // cupsdisable: jobs wait in the queue
    bool remove(const std::string& name);      // lpadmin -x
    void stop();                               // the service ends; its socket stays dead

    // Jobs the service took on `queue`, finished or not.
    int jobsOn(const std::string& queue) const;
    // Waits until the running service has no unfinished job (a paused queue's jobs stay).
    void waitForJobs(int seconds = 30) const;
    // Waits until the queue says its printer cannot be reached (as a job found out).
    bool waitUntilUnreachable(const std::string& name, int seconds = 30) const;
    std::string log() const;
    // Where the service keeps the documents of its jobs ("d" job "-" document).
    std::filesystem::path spoolFolder() const { return root_ / "spool"; }

  private:
    bool tool(const std::string& command) const;
    // Starts the service on the thread of its own, whichever thread asks: the service gets
    // the parent death signal when the thread that started it ends, not the process.
    std::string launch();
    std::string launchHere();

    std::thread keeper_;  // the thread that starts the service; lives as long as this
    std::mutex keeperMutex_;
    std::condition_variable keeperWakes_;
    bool launchAsked_ = false, keeperEnds_ = false;
    std::string launched_;

    JobPolicy policy_ = JobPolicy::Open;
    bool ownUsers_ = false;

    std::filesystem::path root_;
    std::filesystem::path socket_;
    pid_t server_ = 0;
    std::optional<std::string> previousServer_;
    bool anyQueue_ = false;
    int pdfFolderLock_ = -1;  // held while this service may print into ~/PDF
};

// The PDF files the virtual printer wrote since `since` (in ~/PDF of the user printing) whose
// text holds `text`: the folder is shared by every test printing into it at the same time.
std::vector<std::filesystem::path> printedSince(std::filesystem::file_time_type since,
                                                const std::string& text);

}  // namespace testsupport
