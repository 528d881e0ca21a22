#pragma once
// Stations of a test: processes of their own that play the program beside the test. A
// station is this test program started again, whose main() (station_process.cpp, linked in
// place of the test library's) plays the station's body instead of the tests. Never a fork of
// the test: a fork of a process whose other threads may hold a lock (the allocator's, under
// the address sanitizer) can hang before its first step.

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// A station's body: the words it was started with, the descriptors given it numbered from
// kFirstStationDescriptor; its exit status.
using StationBody = int (*)(const std::vector<std::string>& words);
constexpr int kFirstStationDescriptor = 3;

// Names a body at static initialisation: `const StationName kStopped("stopped", &stopped);`
struct StationName {
    StationName(const char* name, StationBody body);
};

// A user other than this process's to run a station as (this process being root): its ids and
// groups, its home, and the machine's users and groups as that station reads them (files
// bound over the machine's own in a mount namespace of the station's own; empty: the
// machine's own).
struct StationUser {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
    std::string home;
    std::string passwdFile, groupFile;
};

// Starts station `name` with `words` (no line ends in them), `descriptors` given it in their
// order from kFirstStationDescriptor on, as `user` where one is given; it reaches the print
// service this process names. Its process id; -1 when it could not be started.
pid_t startStationProcess(const std::string& name, const std::vector<std::string>& words,
                          const std::vector<int>& descriptors = {},
                          const StationUser* user = nullptr);

}  // namespace testsupport
