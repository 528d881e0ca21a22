// The contacts search form run headless as a program of its own, as the list calls it: the
// criterion typed ("HIT" in MAI:TAB1, the 1 % of contacts the benchmark files mark), "Begin
// Search", then "Select" timed until the form has closed, every match tagged.
#pragma once

#include <chrono>
#include <stdexcept>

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

// Types the criterion and begins the search, up to the question what to do with matches.
inline void beginSearch(rt::Driver& driver) {
    driver.waitWindow("Enter Search Criteria");
    driver.type("MAI:TAB1", "HIT");
    driver.press("&Begin Search");
    driver.waitWindow("Begin Search");
}

// Seconds from the press on "Select" until the form has closed and the program ended. On the
// program's own clock the progress window takes a turn at each percent; with
// `timersOnWallClock`, once every 10 ms, as in a window on the display.
inline double headlessSearch(bool timersOnWallClock = false) {
    ResetProgramExitCode();
    rt::Driver driver;
    driver.backend().setTimersOnWallClock(timersOnWallClock);
    driver.start(searchProgram);
    beginSearch(driver);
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
