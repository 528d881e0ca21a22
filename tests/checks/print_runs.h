#pragma once
// A print run of each kind started through the headless driver up to its destination
// question, and the next opening of a list with its messages answered (which settles the runs
// that ended): shared by the tests of runs stopped or failed on their way.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checks/check_procedures.h"
#include "drivers/driver.h"
#include "drivers/headless_backend.h"

namespace printruns {

enum class Kind { Checks, Drafts, BlankChecks, Invoices };

inline const char* nameOf(Kind kind) {
    switch (kind) {
        case Kind::Checks:
            return "checks";
        case Kind::Drafts:
            return "drafts";
        case Kind::BlankChecks:
            return "blank checks";
        case Kind::Invoices:
            return "invoices";
    }
    return "";
}

// Every unprinted check three to a page, the tagged drafts numbered from `draftsFrom`, every
// blank check three to a sheet, or every unprinted invoice (`printInvoices`, from the
// invoices, which the checks do not link).
inline void startTheRun(rt::Driver& d, Kind kind, const std::string& draftsFrom,
                        void (*printInvoices)() = nullptr) {
    switch (kind) {
        case Kind::Checks:
            d.start(&PrintCheckStyle2ThreeUp);
            break;
        case Kind::Drafts:
            d.start(&EnterStartingCheckNumber);
            d.waitWindow("");
            d.type("LOC:StartingNumber", draftsFrom);
            d.press("Continue");
            break;
        case Kind::BlankChecks:
            d.start(&PrintBlankChecksThreeUp);
            break;
        case Kind::Invoices:
            d.start(printInvoices);
            break;
    }
}

// The list opened and closed again, its messages answered: their texts; `ended` false when
// the list did not end.
inline std::vector<std::string> openAndCloseTheList(void (*list)(), bool& ended) {
    std::vector<std::string> shown;
    rt::Driver d;
    d.start(list);
    for (int round = 0; round < 200 && !d.ended(); ++round) {
        d.settle();
        const auto dialogs = d.backend().pendingDialogs();
        if (!dialogs.empty()) {
            shown.push_back(dialogs.front()->text);
            d.answer("OK");
        } else if (d.active()) {
            d.press("Close");
        }
    }
    ended = d.finish();
    return shown;
}

inline void openTheListAgain(void (*list)()) {
    bool ended = false;
    openAndCloseTheList(list, ended);
    EXPECT_TRUE(ended);
}

}  // namespace printruns
