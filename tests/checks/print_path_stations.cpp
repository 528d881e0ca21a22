/*
 * Runs each station as a separate copy of the test program, under the name its StationName pairs
 * with playPrinting or playOpening. startStation launches a station as its user and gives a
 * printing station the read end of a pipe; a byte written on the kept write end is its go.
 * waitForStations polls every started station until it exits, killing it at its planned moment or
 * once past the limit. Each station writes the messages it was shown to its file, one per line,
 * and linesOf reads them back.
 */
#include "tests/checks/print_path_stations.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <thread>

#include "checks/check_procedures.h"
#include "drivers/driver.h"
#include "drivers/headless_backend.h"
#include "invoices/invoice_procedures.h"
#include "runtime/data/wait_seconds.h"
#include "runtime/print/printer.h"
#include "runtime/qt/print_backend.h"
#include "tests/support/print_endings.h"

namespace printpath {

namespace fs = std::filesystem;

// Any uid not among the ordinary users, root's 0 included, gives root's name.
const char* nameOfUser(uid_t uid) {
    for (const RoundUser& user : kOrdinaryUsers)
        if (user.uid == uid) return user.name;
    return kRoot.name;
}

testsupport::StationUser UserGround::as(uid_t uid) const {
    // The station's only group is kGroup, and its home is homes/<name>: uid 61002 gives
    // homes/tovik-bo.
    return {uid, kGroup, {kGroup}, (homes / nameOfUser(uid)).string(), passwdFile, groupFile};
}

namespace {

void writeMessages(const std::string& file, const std::vector<std::string>& shown) {
    std::ofstream out(file);
    for (std::string m : shown) {
        // Newlines become spaces so each message stays one line, as linesOf reads the file line by
        // line.
        std::replace(m.begin(), m.end(), '\n', ' ');
        out << m << "\n";
    }
}

// A printing station. Its words: the kind, the length of its second in milliseconds, the
// messages' file; its first descriptor gives the go.
int playPrinting(const std::vector<std::string>& words) {
    if (words.size() != 3) return 1;
    char c = 0;
    // Blocks until the parent writes a byte on the go end; if the write end closes with nothing
    // written, read returns 0 and the station exits with 1.
    if (read(testsupport::kFirstStationDescriptor, &c, 1) != 1) return 1;
    ::close(testsupport::kFirstStationDescriptor);
    rt::setWaitSecondLength(std::stoi(words[1]));
    rt::printer().reset();
    rt::qt::installPrintBackend();
    rt::Driver d;
    printruns::startTheRun(d, static_cast<printruns::Kind>(std::stoi(words[0])), "1001",
                           &PrintUnprintedInvoices);
    d.waitWindow("Report Destination");
    d.press("Print Report");
    d.press("OK");
    testsupport::runTimersUntilAsked(d);
    writeMessages(words[2], testsupport::answerToTheEnd(d));
    // Exit code 1 means bad words or no go, 2 means the driver did not finish, and 0 means it did.
    return d.finish() ? 0 : 2;
}
const testsupport::StationName kPrinting("printing", &playPrinting);

// An opening station. Its words: the length of its second, the messages' file.
int playOpening(const std::vector<std::string>& words) {
    if (words.size() != 2) return 1;
    rt::setWaitSecondLength(std::stoi(words[0]));
    rt::printer().reset();
    rt::qt::installPrintBackend();
    std::vector<std::string> shown;
    bool ended = true;
    for (void (*list)() : {&PostChecksToPrint, &BrowseInvoices}) {
        bool listEnded = false;
        const std::vector<std::string> said = printruns::openAndCloseTheList(list, listEnded);
        shown.insert(shown.end(), said.begin(), said.end());
        // Messages of both lists are gathered in order; the result is true only if both lists
        // ended.
        ended = ended && listEnded;
    }
    writeMessages(words[1], shown);
    return ended ? 0 : 2;
}
const testsupport::StationName kOpening("opening", &playOpening);

}  // namespace

pid_t startStation(Station& s, const UserGround& ground) {
    const testsupport::StationUser user = ground.as(s.user);
    // A root station gets no user, so it starts without switching user.
    const testsupport::StationUser* as = s.user == 0 ? nullptr : &user;
    if (s.opening) {
        s.pid = testsupport::startStationProcess(
            "opening", {std::to_string(s.second), s.messages.string()}, {}, as);
        return s.pid;
    }
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return -1;
    const pid_t pid = testsupport::startStationProcess(
        "printing",
        {std::to_string(static_cast<int>(s.kind)), std::to_string(s.second), s.messages.string()},
        {ends[0]}, as);
    ::close(ends[0]);
    // The parent closes its copy of the read end in every case; on failure it closes the write end
    // too, so no descriptor is left.
    if (pid < 0) {
        ::close(ends[1]);
        return -1;
    }
    // Kept open until the caller writes the go byte.
    s.go = ends[1];
    s.pid = pid;
    return pid;
}

void waitForStations(std::vector<Station>& stations, Clock::time_point started,
                     Clock::duration limit, testsupport::RandomFaultService& relay) {
    std::set<std::size_t> running;
    for (std::size_t i = 0; i < stations.size(); ++i)
        if (stations[i].pid > 0) running.insert(i);
    while (!running.empty()) {
        for (auto it = running.begin(); it != running.end();) {
            Station& s = stations[*it];
            int status = 0;
            // WNOHANG makes this a poll; a station's status is recorded once and it leaves the
            // running set.
            if (waitpid(s.pid, &status, WNOHANG) == s.pid) {
                s.status = status;
                it = running.erase(it);
                continue;
            }
            const auto elapsed = Clock::now() - started;
            // The kill moment counts from `started` plus the station's delay: a delay of 50 with a
            // kill after 30 kills at 80 ms. It is then set to -1 so the kill happens once.
            if (s.killAfterMilliseconds >= 0 &&
                elapsed >=
                    std::chrono::milliseconds(s.delayMilliseconds + s.killAfterMilliseconds)) {
                relay.kill(s.pid);
                s.killed = true;
                s.killAfterMilliseconds = -1;
            } else if (elapsed > limit && !s.overLimit) {
                relay.kill(s.pid);
                s.overLimit = true;
            }
            ++it;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// A file that cannot be opened yields an empty list.
std::vector<std::string> linesOf(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace printpath
