// The contacts search form run headless as a program of its own, as the list calls it: the
// criterion typed (by default "HIT" in MAI:TAB1, the 1 % of contacts the benchmark files mark),
// "Begin Search", then "Select" timed until the form has closed, every match tagged.
#pragma once

#include <chrono>
#include <stdexcept>
#include <string>

#include "contacts/contact_procedures.h"
#include "drivers/driver.h"
#include "frame/codes.h"
#include "frame/globals.h"
#include "frame/program_end.h"
#include "records/mail.h"

namespace benchsupport {

// The search form over MAIL.KVF in the current folder.
inline void searchProgram() {
    records::mailFile().setName("MAIL.KVF");
    GLO::Request = REQ::Search;
    SearchMAIL();
}

// A search criterion as the user gives it: a field's entry, its text, and the match type
// chosen for it under "Search Type" (none: the field's first one).
struct SearchCriterion {
    std::string field = "MAI:TAB1";
    std::string text = "HIT";
    std::string matchType;
};

// Types the criterion and begins the search, up to the question what to do with matches.
inline void beginSearch(rt::Driver& driver, const SearchCriterion& criterion = {}) {
    driver.waitWindow("Enter Search Criteria");
    driver.type(criterion.field, criterion.text);
    if (!criterion.matchType.empty()) {
        // The typing leaves the focus on the next control: back to the field for its type.
        driver.key("Shift+Tab");
        driver.press("&Search Type");
        driver.waitWindow("Match Type for STRING Field");
        driver.press(criterion.matchType);
        driver.press("OK");
        driver.waitWindow("Enter Search Criteria");
    }
    driver.press("&Begin Search");
    driver.waitWindow("Begin Search");
}

// Seconds from the press on "Select" until the form has closed and the program ended. On the
// program's own clock the progress window takes a turn at each percent; with
// `timersOnWallClock`, once every 10 ms, as in a window on the display.
inline double headlessSearch(bool timersOnWallClock = false,
                             const SearchCriterion& criterion = {}) {
    ResetProgramExitCode();
    rt::Driver driver;
    driver.backend().setTimersOnWallClock(timersOnWallClock);
    driver.start(searchProgram);
    beginSearch(driver, criterion);
    const auto start = std::chrono::steady_clock::now();
    driver.press("&Select");
    // The driver lets the program's time pass until the form has closed.
    try {
        driver.waitWindow("(the form has closed)");
    } catch (const rt::DriverError&) {
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!driver.ended() || !driver.finish()) throw std::runtime_error("the search did not end");
    return seconds;
}

}  // namespace benchsupport
