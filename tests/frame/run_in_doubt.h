#pragma once
// A print run left as one whose print service went silent once it had the whole document:
// its job noted, then settled in doubt. The records it names are those left to the service.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/print_claims.h"
#include "frame/record_report.h"

namespace testsupport {

inline std::vector<std::string> settleJobInDoubt(PrintClaims& claims,
                                                 const std::string& queue = "Office",
                                                 int jobId = 41) {
    PrintRun planned;
    planned.ending = PrintRun::Ending::OnPaper;
    planned.pagesOnPaper = {0};
    EXPECT_TRUE(claims.noteJob(planned, queue, jobId));
    PrintRun inDoubt;
    inDoubt.ending = PrintRun::Ending::JobInDoubt;
    return claims.settle(inDoubt).withService;
}

}  // namespace testsupport
