// The body of the station that keeps saving, and the declarations it rebuilds by name.

#include "tests/support/busy_station.h"

#include <poll.h>
#include <unistd.h>

#include <map>

namespace testsupport {
namespace {

std::map<std::string, rt::FileDecl (*)()>& namedDecls() {
    static std::map<std::string, rt::FileDecl (*)()> decls;
    return decls;
}

constexpr int kPauseMs = 1;

// Its words: the declaration's name, the field, the records' pointers; its descriptors: the
// stop it waits for, the report of its saves (after the first, and at its end).
int keepSaving(const std::vector<std::string>& words) {
    if (words.size() < 3) return 10;
    const auto make = namedDecls().find(words[0]);
    if (make == namedDecls().end()) return 11;
    std::vector<std::int64_t> pointers;
    for (std::size_t i = 2; i < words.size(); ++i)
        pointers.push_back(std::stoll(words[i]));
    const auto save = cyclicSaves(make->second(), pointers, words[1]);
    const int stop = kFirstStationDescriptor, report = kFirstStationDescriptor + 1;
    long saves = 0;
    if (!save(saves++)) return 2;
    (void)!::write(report, &saves, sizeof saves);
    pollfd wait{stop, POLLIN, 0};
    while (::poll(&wait, 1, kPauseMs) == 0) {
        if (!save(saves++)) return 2;
    }
    (void)!::write(report, &saves, sizeof saves);
    return 0;
}

const StationName kBusy("busy", &keepSaving);

}  // namespace

NamedDecl::NamedDecl(const char* name, rt::FileDecl (*make)()) : name(name), make(make) {
    namedDecls()[name] = make;
}

}  // namespace testsupport
