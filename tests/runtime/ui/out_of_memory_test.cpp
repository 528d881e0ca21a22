// A window that memory runs out under ends with a message to the user, and the run counts as
// failed, never as a window closed normally.
#include <gtest/gtest.h>

#include <new>

#include "drivers/driver.h"
#include "runtime/ui/codes.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/program.h"
#include "runtime/ui/scheduler.h"
#include "runtime/ui/window.h"
#include "tests/runtime/ui/ui_test_support.h"

using rt::ControlKind;
using uitest::control;

namespace {

// A window whose "Load" button fails to allocate, as a decoder asked for too much would.
void windowRunningOutOfMemory(const char* title) {
    rt::Window w(uitest::window(title, {control(1, ControlKind::Button, "Load")}));
    w.open();
    while (w.accept())
        if (w.event() == EVENT::Accepted) throw std::bad_alloc();
}

TEST(OutOfMemory, TheMainWindowEndsWithAMessageAndTheRunCountsAsFailed) {
    rt::Driver d;
    d.start([] { windowRunningOutOfMemory("Blank Check"); });
    EXPECT_FALSE(rt::Scheduler::instance().threadRanOutOfMemory());
    d.waitWindow("Blank Check");
    d.press("Load");
    d.expectMessage(rt::kOutOfMemoryText);
    d.answer("OK");
    ASSERT_TRUE(d.finish());
    EXPECT_TRUE(rt::Scheduler::instance().threadRanOutOfMemory());
}

TEST(OutOfMemory, AnotherThreadsWindowEndsWithAMessageWhileTheProgramGoesOn) {
    rt::Driver d;
    d.start([] {
        rt::Window main(uitest::window("Main", {control(1, ControlKind::Button, "Open")}));
        main.open();
        while (main.accept())
            if (main.event() == EVENT::Accepted)
                rt::start([] { windowRunningOutOfMemory("Picture"); }, 0);
    });
    d.waitWindow("Main");
    d.press("Open");
    d.waitWindow("Picture");
    d.press("Load");
    d.expectMessage(rt::kOutOfMemoryText);
    d.answer("OK");
    d.waitWindow("Main");
    ASSERT_TRUE(d.finish());
    EXPECT_TRUE(rt::Scheduler::instance().threadRanOutOfMemory());

    // The next run starts without the failure of this one.
    rt::Driver next;
    next.start([] {
        rt::Window w(uitest::window("Plain", {}));
        w.open();
        while (w.accept()) {
        }
    });
    ASSERT_TRUE(next.finish());
    EXPECT_FALSE(rt::Scheduler::instance().threadRanOutOfMemory());
}

}  // namespace
