#pragma once
// A print run left as one whose print service went silent once it had the whole document:
// its job noted, then settled in doubt. The records it names are those left to the service.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/print_claims.h"
#include "frame/record_report.h"

namespace testsupport {

inline std::vector<std::string> settleJobInDoubt(PrintClaims& claims) {
    PrintRun planned;
    planned.ending = PrintRun::Ending::OnPaper;
    planned.pagesOnPaper = {0};
    EXPECT_TRUE(claims.noteJob(planned, "Office", 41));
    PrintRun inDoubt;
    inDoubt.ending = PrintRun::Ending::JobInDoubt;
    return claims.settle(inDoubt).withService;
}

}  // namespace testsupport
