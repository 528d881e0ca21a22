#pragma once
// A print service (cupsd) of the test's own, in a scratch folder and on its own socket, never
// the machine's: queues that print into nothing or into PDF files (the virtual PDF printer), which
// the test can make refuse jobs, pause, remove, and the service itself stopped while a run goes on.
// While it lives, CUPS_SERVER names its socket for this process and the tools it starts;
// once stopped, the socket answers nobody. Only root may start it (the PDF printer runs as
// root). The service is stopped with the object, and with the test process if that dies.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class TestPrintService {
  public:
    TestPrintService();
    ~TestPrintService();
    TestPrintService(const TestPrintService&) = delete;
    TestPrintService& operator=(const TestPrintService&) = delete;

    // Empty when the service runs; otherwise why not (gtest: skip without root).
    std::string start();
    static bool mayStart();  // whether this process may start one (root)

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
