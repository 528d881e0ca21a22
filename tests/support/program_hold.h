#pragma once
// Holds the program at a point of its work until the test lets it go on, as if it waited for
// input there: the GUI, the drivers and the program's other threads see it waiting. A test in
// real widgets looks at what shows while the work stands (a progress window, the cursor), and
// clicks there, without guessing how fast the work goes.

#include <QTest>
#include <chrono>
#include <mutex>

#include "runtime/ui/scheduler.h"

namespace testsupport {

class ProgramHold {
  public:
    // On the program's thread: waits here until the test lets it go on.
    void here() {
        rt::Scheduler& s = rt::Scheduler::instance();
        std::unique_lock lock(s.mutex());
        const int arrival = ++arrivals_;
        heldSince_ = std::chrono::steady_clock::now();
        s.waitUntil(lock, [this, arrival] { return letGo_ >= arrival; });
    }

    // How many times the program came here.
    int arrivals() const {
        std::lock_guard lock(rt::Scheduler::instance().mutex());
        return arrivals_;
    }

    // On the GUI thread, taking its events meanwhile: waits until the program has come here
    // `times` times in all, or `done` holds; false when neither came within `limitMs`.
    template <typename Done>
    bool waitHeld(int times, Done done, int limitMs = 60000) {
        return QTest::qWaitFor([&] { return arrivals() >= times || done(); }, limitMs);
    }

    // Lets the program go on from where it waits, once it has waited there for 20 ms at
    // least: a progress window's timer, due every hundredth of a second, has run out then.
    void letGo() {
        (void)QTest::qWaitFor(
            [this] {
                std::lock_guard lock(rt::Scheduler::instance().mutex());
                return std::chrono::steady_clock::now() - heldSince_ >=
                       std::chrono::milliseconds(20);
            },
            60000);
        rt::Scheduler& s = rt::Scheduler::instance();
        std::lock_guard lock(s.mutex());
        letGo_ = arrivals_;
        s.wake();
    }

  private:
    int arrivals_ = 0;  // both under the scheduler's lock
    int letGo_ = 0;
    std::chrono::steady_clock::time_point heldSince_;
};

}  // namespace testsupport
