// A print service that fails one request the ways servers fail (silent, an answer a byte a
// second, the connection reset once the request is served, the answer cut off or garbled, or
// "not found"), at each request a print makes in turn: the default queue, the printer list,
// the paper question, the job's creation, its document and the question about the job at a
// later opening. Each request ends within the answer limit, whatever trickles in; what is said
// names what happened and quotes no status of an earlier request; a print is taken only when
// the service took it; a job the run will not use is taken back (kept in the service's
// history), one that may print is in doubt and noted; and the later question about a job says
// what the service says, a job it does not know included.

#include <cups/cups.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/print/print_job_state.h"
#include "runtime/print/print_service.h"
#include "runtime/print/print_service_connection.h"
#include "runtime/print/printer.h"
#include "runtime/qt/page_painter.h"
#include "runtime/qt/print_backend.h"
#include "tests/support/faulty_print_service.h"
#include "tests/support/one_page.h"
#include "tests/support/print_service.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/service_jobs.h"
#include "tests/support/short_wait_seconds.h"

namespace {

using testsupport::onePage;

using testing::HasSubstr;
using testing::Not;
using testsupport::FaultyPrintService;
using testsupport::JobHeld;
using testsupport::jobsOn;
using testsupport::ServiceFault;
using testsupport::ServiceRequest;
using Clock = std::chrono::steady_clock;

constexpr int kSecondMilliseconds = 50;  // the answer limit is then a second

// The words said of a request that got no whole answer, by the way it failed.
std::string wordsFor(ServiceFault fault) {
    switch (fault) {
        case ServiceFault::Silent:
        case ServiceFault::ByteASecond:
            return "does not answer";
        case ServiceFault::NotFound:
            return "\"not found\"";
        case ServiceFault::ResetAfterRequest:
            return "ended the connection without answering";
        case ServiceFault::GarbledAnswer:
            return "answer could not be read";
        default:
            return "answer was cut off";
    }
}

struct FaultRow {
    ServiceRequest at;
    ServiceFault fault;
};

std::vector<FaultRow> everyFaultAtEveryRequest() {
    std::vector<FaultRow> rows;
    for (ServiceRequest at :
         {ServiceRequest::DefaultQueue, ServiceRequest::PrinterList, ServiceRequest::QueueState,
          ServiceRequest::CreateJob, ServiceRequest::SendDocument, ServiceRequest::JobState})
        for (ServiceFault fault :
             {ServiceFault::Silent, ServiceFault::ByteASecond, ServiceFault::ResetAfterRequest,
              ServiceFault::CutAnswer, ServiceFault::GarbledAnswer, ServiceFault::NotFound})
            rows.push_back({at, fault});
    return rows;
}

TEST(PrintServiceFaults, EveryRequestEndsWithinItsLimitAndIsToldAsItWent) {
    if (!testsupport::TestPrintService::mayStart())
        GTEST_SKIP() << "starting a print service needs root";
    rt::qt::ensureApplication();
    const testsupport::ScopedVariable lpdest("LPDEST", std::nullopt);
    const testsupport::ScopedVariable printer("PRINTER", std::nullopt);
    testsupport::TestPrintService service;
    ASSERT_TRUE(service.start().empty());
    ASSERT_TRUE(service.addQueue("Office")) << service.log();
    const auto limit =
        std::chrono::milliseconds(kSecondMilliseconds * rt::kPrintServiceAnswerSeconds);
    for (const FaultRow& row : everyFaultAtEveryRequest()) {
        SCOPED_TRACE(testing::Message() << "request " << std::hex << static_cast<int>(row.at)
                                        << std::dec << ", fault " << static_cast<int>(row.fault));
        const bool silent = row.fault == ServiceFault::Silent;
        // A request that ran out its limit leaves the service taken as silent for a limit.
        const bool ranOut = silent || row.fault == ServiceFault::ByteASecond;
        const std::string words = wordsFor(row.fault);
        const std::map<int, JobHeld> before = jobsOn("Office");
        int noted = 0;
        bool taken = false, inDoubt = false;
        {
            testsupport::ShortWaitSeconds seconds(kSecondMilliseconds);
            FaultyPrintService faulty(row.at, row.fault, kSecondMilliseconds);
            ASSERT_TRUE(faulty.start().empty());
            Clock::duration longest{};
            auto timed = [&](auto step) {
                const auto began = Clock::now();
                step();
                longest = std::max(longest, Clock::now() - began);
            };
            // A step fails at the faulty request, saying how; after a silence every step
            // fails, said not to be answered; after a request that ran out its limit, a step
            // may, for a limit. Nothing quotes an earlier request's status.
            bool faultedBefore = false;
            auto judge = [&](bool succeeded, const std::optional<std::string>& said) {
                const bool here = faulty.faulted() && !faultedBefore;
                const bool after = faultedBefore;
                faultedBefore = faulty.faulted();
                const std::string text = said.value_or("");
                if (here) {
                    EXPECT_FALSE(succeeded);
                    if (said) {
                        EXPECT_THAT(text, HasSubstr(words));
                    }
                } else if (after && silent) {
                    EXPECT_FALSE(succeeded);
                    if (said) {
                        EXPECT_THAT(text, HasSubstr("does not answer"));
                    }
                } else if (after && ranOut && !succeeded) {
                    if (said) {
                        EXPECT_THAT(text, HasSubstr("does not answer"));
                    }
                } else {
                    EXPECT_TRUE(succeeded) << text;
                }
                EXPECT_THAT(text, Not(HasSubstr("successful-ok")));
                EXPECT_THAT(text, Not(HasSubstr("No such file")));
                return here;
            };

            std::string why;
            std::string name;
            timed([&] { name = rt::defaultPrintQueue(why); });
            judge(name == "Office", why);
            std::optional<std::vector<std::string>> queues;
            timed([&] { queues = rt::printQueues(why); });
            judge(queues == std::vector<std::string>{"Office"}, why);
            std::optional<rt::PaperSize> paper;
            timed([&] { paper = rt::queuePaper("Office"); });
            judge(paper.has_value(), std::nullopt);

            rt::qt::QtPrintBackend backend;
            rt::PrintSettings settings;
            settings.device = "Office";
            settings.beforeJobComplete = [&](const std::string& queue, int jobId) {
                EXPECT_EQ(queue, "Office");
                noted = jobId;
                return true;
            };
            rt::PagesInMemory pages({onePage()});
            std::string error;
            timed([&] { taken = backend.print(pages, settings, error); });
            inDoubt = backend.jobInDoubt();
            if (!taken) {
                EXPECT_THAT(error, HasSubstr("printer Office"));
            }
            // Only a job whose whole document went may be in doubt, and it was noted. A service
            // silent from the document's first byte may have taken it whole into its buffers or
            // not: its job is in doubt, or left without its document for the next opening.
            if (judge(taken, error)) {
                if (row.at == ServiceRequest::SendDocument && silent) {
                    EXPECT_TRUE(inDoubt || backend.jobLeft()) << error;
                } else {
                    EXPECT_EQ(inDoubt, row.at == ServiceRequest::SendDocument &&
                                           row.fault != ServiceFault::NotFound)
                        << error;
                }
            } else {
                EXPECT_FALSE(inDoubt) << error;
            }
            if (inDoubt) {
                EXPECT_GT(noted, 0);
            }

            if (noted > 0) {
                rt::PrintJobState state = rt::PrintJobState::Unknown;
                timed([&] { state = rt::printJobState({"Office", noted}); });
                const bool known =
                    state == rt::PrintJobState::Accepted || state == rt::PrintJobState::NotAccepted;
                if (judge(known, std::nullopt)) {
                    EXPECT_EQ(state, row.fault == ServiceFault::NotFound
                                         ? rt::PrintJobState::NotKnown
                                         : rt::PrintJobState::Unknown);
                }
            }
            EXPECT_TRUE(faulty.faulted());
            // Each request within its limit: a step is at most two (a question and the
            // taking back of a job).
            EXPECT_LT(longest, 2 * limit + std::chrono::milliseconds(500))
                << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count() << " ms";
            std::cout << "[ row ] request " << std::hex << static_cast<int>(row.at) << std::dec
                      << " fault " << static_cast<int>(row.fault) << ": longest step "
                      << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count()
                      << " ms\n";
        }
        // The next opening, on the service answering again: a job in doubt is what the service
        // says; one taken back never prints; a job not taken is nowhere, and none is left
        // waiting for its document where the service answered.
        rt::PrintJobState state = rt::PrintJobState::NotAccepted;
        if (noted > 0) state = rt::printJobState({"Office", noted});
        if (taken) {
            EXPECT_EQ(state, rt::PrintJobState::Accepted);
        } else if (!inDoubt) {
            EXPECT_EQ(state, rt::PrintJobState::NotAccepted);
        } else {
            EXPECT_NE(state, rt::PrintJobState::Unknown);
        }
        int mayPrint = 0, leftPending = 0;
        for (const auto& [id, job] : jobsOn("Office")) {
            if (before.count(id)) continue;
            mayPrint += job.mayPrint();
            leftPending += job.leftPending();
        }
        EXPECT_EQ(mayPrint, state == rt::PrintJobState::Accepted ? 1 : 0);
        // A job made by a request that ran out its limit, or whose question that shows it is
        // the run's ran out its limit, cannot be taken back then; it gets no document and
        // prints nothing.
        const bool unprovenJob =
            (row.at == ServiceRequest::CreateJob && row.fault == ServiceFault::ByteASecond) ||
            (row.at == ServiceRequest::JobState && ranOut);
        if (!unprovenJob) {
            EXPECT_EQ(leftPending, 0);
        }
    }
    // A job the service never had is one it does not know.
    EXPECT_EQ(rt::printJobState({"Office", 99999}), rt::PrintJobState::NotKnown);
}

}  // namespace
