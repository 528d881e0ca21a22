#include "tests/support/station_process.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string_view>

namespace testsupport {
namespace {

constexpr const char* kStation = "TOVIK_STATION";
constexpr const char* kWords = "TOVIK_STATION_WORDS";
// The test's print service: every test program's start points the library at none
// (no_print_service.cpp), a station's too, which then names the test's again.
constexpr const char* kServer = "TOVIK_STATION_CUPS_SERVER";

std::map<std::string, StationBody>& bodies() {
    static std::map<std::string, StationBody> named;
    return named;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

int playStation(const std::string& name) {
    const auto body = bodies().find(name);
    if (body == bodies().end()) return 127;
    if (const char* server = std::getenv(kServer)) setenv("CUPS_SERVER", server, 1);
    std::vector<std::string> words;
    std::istringstream lines(std::getenv(kWords) ? std::getenv(kWords) : "");
    for (std::string word; std::getline(lines, word);)
        words.push_back(word);
    return body->second(words);
}

}  // namespace

StationName::StationName(const char* name, StationBody body) {
    bodies()[name] = body;
}

namespace {

// The child's steps between fork and exec: system calls alone, on what the parent made (the
// parent may have other threads, whose locks the child must not wait for). Each id is set
// by the system call itself, for the one thread the child has.
[[noreturn]] void becomeStation(const StationUser& user, const std::vector<int>& descriptors,
                                const char* program, char* const* arguments,
                                char* const* environment) {
    if (!user.passwdFile.empty() &&
        (::unshare(CLONE_NEWNS) != 0 ||
         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
         ::mount(user.passwdFile.c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0 ||
         ::mount(user.groupFile.c_str(), "/etc/group", nullptr, MS_BIND, nullptr) != 0))
        _exit(126);
    if (::syscall(SYS_setgroups, user.groups.size(), user.groups.data()) != 0 ||
        ::syscall(SYS_setresgid, user.gid, user.gid, user.gid) != 0 ||
        ::syscall(SYS_setresuid, user.uid, user.uid, user.uid) != 0)
        _exit(126);
    constexpr int kAside = 200;
    const int count = static_cast<int>(descriptors.size());
    for (int i = 0; i < count; ++i)
        if (::dup2(descriptors[static_cast<std::size_t>(i)], kAside + i) < 0) _exit(126);
    for (int i = 0; i < count; ++i)
        if (::dup2(kAside + i, kFirstStationDescriptor + i) < 0) _exit(126);
    ::close_range(static_cast<unsigned>(kFirstStationDescriptor + count), ~0U, 0);
    ::execve(program, arguments, environment);
    _exit(127);
}

}  // namespace

pid_t startStationProcess(const std::string& name, const std::vector<std::string>& words,
                          const std::vector<int>& descriptors, const StationUser* user) {
    // Everything the child needs is made here: between the spawn and the program's start it
    // runs nothing of ours.
    std::string joined;
    for (const std::string& word : words)
        joined += word + "\n";
    std::vector<std::string> own = {std::string(kStation) + "=" + name,
                                    std::string(kWords) + "=" + joined};
    if (const char* server = std::getenv("CUPS_SERVER"))
        own.push_back(std::string(kServer) + "=" + server);
    if (user) own.push_back("HOME=" + user->home);
    std::vector<char*> environment;
    for (char** e = environ; *e; ++e)
        if (!startsWith(*e, kStation) && !(user && startsWith(*e, "HOME=")))
            environment.push_back(*e);
    for (std::string& variable : own)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    char* arguments[] = {program.data(), nullptr};

    if (user) {
        const pid_t pid = fork();
        if (pid == 0)
            becomeStation(*user, descriptors, program.c_str(), arguments, environment.data());
        return pid;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Out of the way first, then in place: a descriptor given may already hold a number of
    // the row.
    constexpr int kAside = 200;
    const int count = static_cast<int>(descriptors.size());
    for (int i = 0; i < count; ++i)
        posix_spawn_file_actions_adddup2(&actions, descriptors[static_cast<std::size_t>(i)],
                                         kAside + i);
    for (int i = 0; i < count; ++i)
        posix_spawn_file_actions_adddup2(&actions, kAside + i, kFirstStationDescriptor + i);
    posix_spawn_file_actions_addclosefrom_np(&actions, kFirstStationDescriptor + count);
    pid_t pid = -1;
    const int failed =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

}  // namespace testsupport

// The test program's start: a station plays its body, any other start runs the tests.
int main(int argc, char** argv) {
    if (const char* station = std::getenv("TOVIK_STATION"))
        return testsupport::playStation(station);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
