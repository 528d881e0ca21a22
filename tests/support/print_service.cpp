/*
 * Runs a private cupsd for tests. The constructor makes a scratch folder and picks the socket
 * path, setUsers and setPolicy shape what start() writes, and start() writes cupsd.conf and
 * cups-files.conf, points CUPS_SERVER at the socket and hands the fork to launch(). launch() wakes
 * the keeper thread, which runs launchHere(): it forks and execs cupsd and polls the socket until
 * the service answers. Queue and state calls run the CUPS tools through tool(), which is pinned to
 * the socket. The destructor stops the server, ends the keeper, drops the PDF folder lock,
 * restores CUPS_SERVER and deletes the folder, so queue calls belong between start() and
 * destruction.
 */
#include "tests/support/print_service.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/pdf_report.h"

namespace testsupport {

namespace fs = std::filesystem;

// The folder is ~/PDF of the real uid, or /root when no passwd entry is found. The error_code
// makes a missing folder yield an empty list rather than throw. A file counts only when pdftotext
// output contains `text`.
std::vector<fs::path> printedSince(fs::file_time_type since, const std::string& text) {
    const passwd* user = getpwuid(getuid());
    const fs::path folder = fs::path(user && user->pw_dir ? user->pw_dir : "/root") / "PDF";
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".pdf" && entry.last_write_time(ec) >= since &&
            commandOutput("pdftotext '" + entry.path().string() + "' - 2>/dev/null").find(text) !=
                std::string::npos)
            found.push_back(entry.path());
    return found;
}

TestPrintService::TestPrintService() {
    // Kept so the destructor can put the caller's value back; with no prior value it unsets the
    // variable instead.
    if (const char* server = std::getenv("CUPS_SERVER")) previousServer_ = server;
    std::string pattern = (fs::temp_directory_path() / "tovik-print-XXXXXX").string();
    // mkdtemp fills in the X's in place. On failure root_ and socket_ stay empty, and start() then
    // reports that there is no folder.
    if (mkdtemp(pattern.data())) {
        root_ = pattern;
        // Open to all: the service's filters run as the print user and read the spool.
        fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
        // The socket lives inside the scratch folder, so remove_all in the destructor takes it
        // too.
        socket_ = root_ / "cups.sock";
    }
}

TestPrintService::~TestPrintService() {
    // The server is stopped first, while the keeper thread that forked it (and whose end would
    // signal it) still runs.
    stop();
    if (keeper_.joinable()) {
        {
            std::lock_guard lock(keeperMutex_);
            // Set under the mutex so the keeper's wait predicate cannot miss it.
            keeperEnds_ = true;
        }
        keeperWakes_.notify_all();
        keeper_.join();
    }
    // Closing the descriptor releases the flock taken in addQueue, letting a waiting test print
    // into ~/PDF.
    if (pdfFolderLock_ >= 0) ::close(pdfFolderLock_);
    if (previousServer_)
        setenv("CUPS_SERVER", previousServer_->c_str(), 1);
    else
        unsetenv("CUPS_SERVER");
    std::error_code ec;
    // With an error_code, a failed removal does not throw out of the destructor.
    if (!root_.empty()) fs::remove_all(root_, ec);
}

bool TestPrintService::mayStart() {
    return geteuid() == 0;
}

namespace {

// The rules of who may do what: everything for everyone, or a stock installation's.
std::string policyText(JobPolicy policy) {
    if (policy == JobPolicy::Open)
        return "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n"
               "  </Limit>\n</Policy>\n";
    const std::string owner = "    Require user @OWNER @SYSTEM\n    Order deny,allow\n";
    const std::string system =
        "    AuthType Default\n    Require user @SYSTEM\n"
        "    Order deny,allow\n";
    // Stock and NamesToAdministrators differ only in the JobPrivateAccess line; the remaining
    // limits are shared.
    return std::string("<Policy default>\n") +
           (policy == JobPolicy::NamesToAdministrators ? "  JobPrivateAccess @SYSTEM\n"
                                                       : "  JobPrivateAccess default\n") +
           "  JobPrivateValues default\n  SubscriptionPrivateAccess default\n"
           "  SubscriptionPrivateValues default\n"
           "  <Limit Create-Job Print-Job Print-URI Validate-Job>\n    Order deny,allow\n"
           "  </Limit>\n"
           "  <Limit Send-Document Send-URI Hold-Job Release-Job Restart-Job Purge-Jobs "
           "Set-Job-Attributes Create-Job-Subscription Renew-Subscription Cancel-Subscription "
           "Get-Notifications Reprocess-Job Cancel-Current-Job Suspend-Current-Job Resume-Job "
           "Cancel-My-Jobs Close-Job CUPS-Move-Job CUPS-Get-Document>\n" +
           owner +
           "  </Limit>\n"
           "  <Limit CUPS-Add-Modify-Printer CUPS-Delete-Printer CUPS-Add-Modify-Class "
           "CUPS-Delete-Class CUPS-Set-Default CUPS-Get-Devices>\n" +
           system +
           "  </Limit>\n"
           "  <Limit Pause-Printer Resume-Printer Enable-Printer Disable-Printer "
           "Pause-Printer-After-Current-Job Hold-New-Jobs Release-Held-New-Jobs "
           "Deactivate-Printer Activate-Printer Restart-Printer Shutdown-Printer Startup-Printer "
           "Promote-Job Schedule-Job-After Cancel-Jobs CUPS-Accept-Jobs CUPS-Reject-Jobs>\n" +
           system + "  </Limit>\n  <Limit Cancel-Job CUPS-Authenticate-Job>\n" + owner +
           "  </Limit>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
}

// Whether a connection to the socket at `path` is taken.
bool answers(const fs::path& path) {
    // SOCK_CLOEXEC keeps the probe from leaking into a cupsd or tool forked meanwhile.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most sizeof sun_path - 1 bytes; the value-initialized address keeps the
    // terminating zero.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const bool taken =
        fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);
    return taken;
}

}  // namespace

void TestPrintService::setUsers(const std::string& group, gid_t gid,
                                const std::vector<ServiceUser>& users) {
    fs::create_directories(root_ / "etc");
    // Starting from the machine's files keeps its own users known; overwrite lets a second call
    // start over rather than append twice.
    fs::copy_file("/etc/passwd", passwdFile(), fs::copy_options::overwrite_existing);
    fs::copy_file("/etc/group", groupFile(), fs::copy_options::overwrite_existing);
    std::string members;
    std::ofstream passwd(passwdFile(), std::ios::app);
    for (const ServiceUser& user : users) {
        // Each user gets `gid` as primary group, no home and no shell. Users "a" (5001) and "b"
        // (5002) in group "g" give the lines "a:x:5001:gid::/nonexistent:/bin/false" and so on,
        // then "g:x:gid:a,b".
        passwd << user.name << ":x:" << user.uid << ":" << gid << "::/nonexistent:/bin/false\n";
        members += (members.empty() ? "" : ",") + user.name;
    }
    std::ofstream(groupFile(), std::ios::app) << group << ":x:" << gid << ":" << members << "\n";
    // Readable by all, since the service's filters run as the print user.
    for (const fs::path& file : {passwdFile(), groupFile()})
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write |
                                  fs::perms::group_read | fs::perms::others_read);
    // launchHere binds these files over /etc only when this is set.
    ownUsers_ = true;
}

std::string TestPrintService::start() {
    if (root_.empty()) return "no folder for the print service";
    if (!mayStart()) return "starting a print service for this test needs root";
    // All tools are checked before any configuration is written, so a missing one leaves the
    // folder as it was.
    for (const char* tool :
         {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/sbin/cupsreject", "/usr/sbin/cupsdisable"})
        if (!fs::exists(tool)) return std::string(tool) + " is missing (scripts/install-deps)";
    if (!fs::exists("/usr/lib/cups/backend/cups-pdf"))
        return "the cups-pdf backend is missing (scripts/install-deps)";
    for (const char* sub : {"etc", "spool/tmp", "cache", "state", "log"})
        fs::create_directories(root_ / sub);
    // The service listens only on the unix socket. PreserveJobFiles keeps job documents in the
    // spool, where spoolFolder() points.
    std::ofstream(root_ / "etc/cupsd.conf") << "Listen " << socket_.string() << "\n"
                                            << "LogLevel info\nWebInterface No\nBrowsing No\n"
                                            << "PreserveJobHistory Yes\nPreserveJobFiles Yes\n"
                                            << "<Location />\n  Order allow,deny\n"
                                            << "  Allow all\n</Location>\n"
                                            << policyText(policy_);
    std::ofstream(root_ / "etc/cups-files.conf")
        << "ServerRoot " << (root_ / "etc").string() << "\n"
        << "RequestRoot " << (root_ / "spool").string() << "\n"
        << "TempDir " << (root_ / "spool/tmp").string() << "\n"
        << "CacheDir " << (root_ / "cache").string() << "\n"
        << "StateDir " << (root_ / "state").string() << "\n"
        << "ErrorLog " << (root_ / "log/error_log").string() << "\n"
        << "AccessLog " << (root_ / "log/access_log").string() << "\n"
        << "PageLog " << (root_ / "log/page_log").string() << "\n"
        << "SystemGroup root\nFileDevice Yes\n";
    // The socket is named before the service runs: nothing of this process reaches the
    // machine's service even if this one does not start.
    setenv("CUPS_SERVER", socket_.c_str(), 1);
    return launch();
}

std::string TestPrintService::launch() {
    // The lock is held while the keeper is created, so the new thread blocks on the mutex until
    // the wait below releases it.
    std::unique_lock lock(keeperMutex_);
    if (!keeper_.joinable())
        keeper_ = std::thread([this] {
            std::unique_lock waiting(keeperMutex_);
            for (;;) {
                keeperWakes_.wait(waiting, [this] { return launchAsked_ || keeperEnds_; });
                if (keeperEnds_) return;
                // Runs with keeperMutex_ held, so a second launch() blocks until this one has
                // finished and its result is stored.
                launched_ = launchHere();
                launchAsked_ = false;
                keeperWakes_.notify_all();
            }
        });
    launchAsked_ = true;
    keeperWakes_.notify_all();
    // The wait releases the lock so the keeper can run; launched_ is read back under the lock.
    keeperWakes_.wait(lock, [this] { return !launchAsked_; });
    return launched_;
}

std::string TestPrintService::launchHere() {
    // Everything the child needs is built before fork, because the child of a multi-threaded
    // process should not allocate.
    const std::string conf = (root_ / "etc/cupsd.conf").string();
    const std::string files = (root_ / "etc/cups-files.conf").string();
    const std::string passwd = passwdFile().string(), group = groupFile().string();
    const bool ownUsers = ownUsers_;
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) return "cupsd could not be started";
    if (child == 0) {
        // The service ends with the test process, whatever ends it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
        // The users of the test, in a mount namespace of the service's own.
        if (ownUsers && (::unshare(CLONE_NEWNS) != 0 ||
                         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                         ::mount(passwd.c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0 ||
                         ::mount(group.c_str(), "/etc/group", nullptr, MS_BIND, nullptr) != 0))
            _exit(126);
        // -f keeps cupsd in the foreground, so the child pid is the server itself and stop() can
        // signal and reap it.
        execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    server_ = child;
    // Polls for up to 1000 × 10 ms, about 10 s. A non-blocking reap catches a cupsd that exits
    // early and returns its log.
    for (int i = 0; i < 1000 && !answers(socket_); ++i) {
        if (waitpid(server_, nullptr, WNOHANG) == server_) {
            server_ = 0;
            return "cupsd ended at its start\n" + log();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last check after the loop, since the final sleep may have been the one in which the
    // socket opened.
    if (!answers(socket_)) return "cupsd did not open " + socket_.string() + "\n" + log();
    return {};
}

std::string TestPrintService::restart(bool purged) {
    stop();
    if (purged) {
        std::error_code ec;
        // Only regular files at the top of the spool (job files) are removed, leaving spool/tmp.
        // Removing job.cache as well makes job ids start again at 1.
        for (const auto& entry : fs::directory_iterator(root_ / "spool", ec))
            if (entry.is_regular_file()) fs::remove(entry.path(), ec);
        fs::remove(root_ / "cache/job.cache", ec);
    }
    return launch();
}

bool TestPrintService::tool(const std::string& command) const {
    // Straight to the service, past any relay in front of it.
    return std::system(("CUPS_SERVER='" + socket_.string() + "' timeout 20 " + command +
                        " > /dev/null 2>&1")
                           .c_str()) == 0;
}

bool TestPrintService::addQueue(const std::string& name, bool intoPdfFiles) {
    // The queue turns the PDF it gets into PostScript with cairo, which keeps the texts
    // readable (ghostscript's way loses which glyph is which character), and hands it to the
    // virtual PDF printer or to nothing.
    const std::string device = intoPdfFiles ? "cups-pdf:/" : "file:///dev/null";
    // The lock is taken once per service. LOCK_EX blocks until another test's service closes its
    // descriptor, and O_NOFOLLOW refuses a symlink in its place.
    if (intoPdfFiles && pdfFolderLock_ < 0) {
        pdfFolderLock_ = ::open("/tmp/tovik-test-virtual-pdf-printer.lock",
                                O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (pdfFolderLock_ < 0 || ::flock(pdfFolderLock_, LOCK_EX) != 0) return false;
    }
    const bool added =
        tool("/usr/sbin/lpadmin -p " + name + " -E -v " + device +
             " -m lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd" + " -o pdftops-renderer-default=pdftocairo");
    // Only the first queue that is added becomes the default; the result is then makeDefault's.
    if (added && !anyQueue_) {
        anyQueue_ = true;
        return makeDefault(name);
    }
    return added;
}

bool TestPrintService::addUnreachableQueue(const std::string& name) {
    // A port just let go of: nothing listens there.
    int port = 0;
    // Binding port 0 on loopback lets the kernel choose a free port. getsockname reads it back and
    // close frees it, so nothing listens there. Port 0 left means the probe failed.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (probe >= 0) ::close(probe);
    if (port == 0) return false;
    const bool added =
        tool("/usr/sbin/lpadmin -p " + name + " -E -v socket://127.0.0.1:" + std::to_string(port) +
             " -m lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd");
    if (added && !anyQueue_) {
        anyQueue_ = true;
        return makeDefault(name);
    }
    return added;
}

bool TestPrintService::addAbortingQueue(const std::string& name) {
    // A parallel port that is a folder (the service's own) fails to open at once: the backend
    // gives up, and the queue's policy for a job its printer failed is to abort it.
    const bool added =
        tool("/usr/sbin/lpadmin -p " + name + " -E -v parallel:" + root_.string() +
             " -m lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd" + " -o printer-error-policy=abort-job");
    if (added && !anyQueue_) {
        anyQueue_ = true;
        return makeDefault(name);
    }
    return added;
}

bool TestPrintService::makeDefault(const std::string& name) {
    return tool("/usr/sbin/lpadmin -d " + name);
}

bool TestPrintService::refuseJobs(const std::string& name) {
    return tool("/usr/sbin/cupsreject -r 'taken out of service' " + name);
}

bool TestPrintService::pause(const std::string& name) {
    return tool("/usr/sbin/cupsdisable " + name);
}

bool TestPrintService::remove(const std::string& name) {
    return tool("/usr/sbin/lpadmin -x " + name);
}

void TestPrintService::stop() {
    // server_ is 0 when no server runs, so a second stop, or the destructor after stop, does
    // nothing.
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    int status = 0;
    // Allows up to 50 × 100 ms, 5 s, for SIGTERM, then sends SIGKILL and reaps the server with a
    // blocking wait.
    for (int i = 0; i < 50 && waitpid(server_, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (waitpid(server_, &status, WNOHANG) == 0) {
        kill(server_, SIGKILL);
        waitpid(server_, &status, 0);
    }
    server_ = 0;
}

int TestPrintService::jobsOn(const std::string& queue) const {
    // -W all lists finished and unfinished jobs. Each job line begins "queue-id", e.g. "Office-3
    // …" for queue "Office".
    std::istringstream lines(
        commandOutput("timeout 10 lpstat -W all -o " + queue + " 2>/dev/null"));
    int jobs = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(queue + "-", 0) == 0) ++jobs;
    return jobs;
}

void TestPrintService::waitForJobs(int seconds) const {
    if (server_ <= 0) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        std::string out;
        int code = -1;
        // Ends only when lpstat exits 0 and prints nothing; stderr is merged so an error is never
        // read as an empty queue. At the deadline it returns without saying so.
        if (std::FILE* pipe = popen("timeout 10 lpstat -o 2>&1", "r")) {
            std::array<char, 256> chunk;
            while (std::fgets(chunk.data(), chunk.size(), pipe))
                out += chunk.data();
            code = pclose(pipe);
        }
        if (code == 0 && out.empty()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

bool TestPrintService::waitUntilUnreachable(const std::string& name, int seconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // Polls every 200 ms for "unavailable" in the long printer listing; false at the deadline.
        const std::string state = commandOutput("timeout 10 lpstat -l -p " + name + " 2>&1");
        if (state.find("unavailable") != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

std::string TestPrintService::log() const {
    // Empty when no error log has been written yet.
    std::ifstream in(root_ / "log/error_log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace testsupport
