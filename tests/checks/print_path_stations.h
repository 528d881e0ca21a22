#pragma once
// The stations of the print path rounds: processes of their own, started as the test program
// again, as root or as an ordinary user of the round's group. A printing station waits for
// its start, prints one kind through the print service and writes the messages it was shown;
// an opening station opens the lists of checks and invoices, which settles the runs that
// ended, and writes the messages it was shown.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/checks/print_runs.h"
#include "tests/support/random_fault_service.h"
#include "tests/support/station_process.h"

namespace printpath {

using Clock = std::chrono::steady_clock;

// The users of the rounds: root and ordinary users of one group.
inline constexpr gid_t kGroup = 61000;
struct RoundUser {
    const char* name;
    uid_t uid;
};
inline constexpr RoundUser kRoot{"root", 0};
inline constexpr RoundUser kOrdinaryUsers[] = {
    {"tovik-ann", 61001}, {"tovik-bo", 61002}, {"tovik-cy", 61003}};
const char* nameOfUser(uid_t uid);

// How a station is started as its user: where its home is, and the files of the machine's
// users it reads.
struct UserGround {
    std::filesystem::path homes;
    std::string passwdFile, groupFile;
    testsupport::StationUser as(uid_t uid) const;
};

struct Station {
    printruns::Kind kind = printruns::Kind::Checks;
    bool opening = false;  // opens the lists instead of printing
    uid_t user = 0;
    pid_t pid = -1;
    int go = -1;
    std::vector<testsupport::PlannedFault> plan;
    int delayMilliseconds = 0;
    int killAfterMilliseconds = -1;  // killed at that moment of its run; -1 never
    std::filesystem::path messages;
    int second = 20;  // its "second" in milliseconds: the service's answer limit is 20 of them
    // After the round.
    bool killed = false;
    int status = 0;
    bool overLimit = false;
};

// Starts the station as its user, waiting for its go where it prints; its pid, -1 when it
// could not be started.
pid_t startStation(Station& s, const UserGround& ground);
// Waits for every station, killing those planned to be killed at their moment and those past
// `limit`.
void waitForStations(std::vector<Station>& stations, Clock::time_point started,
                     Clock::duration limit, testsupport::RandomFaultService& relay);
std::vector<std::string> linesOf(const std::filesystem::path& file);

}  // namespace printpath
