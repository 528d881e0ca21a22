// What the print service answers is taken only as far as it is proven. A job is the run's only
// when the service shows the run's own name on it: a Create-Job answer naming another job, or
// lost while another station made one, never sends the pages to, nor takes back, another
// run's job. A take-back the service does not confirm leaves the pages in doubt. Attributes of
// another type read as not there (no crash, no job taken as printed). Every HTTP and IPP status
// is said as what it is: a login the program cannot give (never asked for on the terminal), a
// forbidden request, a service error, a refused question; none quotes another request's status.

#include <cups/cups.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/print/print_job_state.h"
#include "runtime/print/print_service.h"
#include "runtime/print/printer.h"
#include "runtime/qt/page_painter.h"
#include "runtime/qt/print_backend.h"
#include "tests/support/answering_print_service.h"
#include "tests/support/print_service.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/service_jobs.h"

namespace {

using testing::HasSubstr;
using testing::Not;
using testsupport::AnswerChange;
using testsupport::AnsweringPrintService;
using testsupport::JobHeld;
using testsupport::jobsOn;
using Kind = AnswerChange::Kind;

rt::Page onePage() {
    rt::Page page;
    page.items.emplace_back(rt::PageBox{1000, 1000, 500, 500, 0, rt::kBlack, rt::kBlack, false});
    return page;
}

// Set when the library asks this thread for a password: the program must never let it ask
// (its own asks on the terminal).
bool asked = false;
const char* recordAsked(const char*, http_t*, const char*, const char*, void*) {
    asked = true;
    return nullptr;
}

ipp_t* withStatus(ipp_t* answer, ipp_status_t status) {
    ippSetStatusCode(answer, status);
    return answer;
}

ipp_t* withJobId(ipp_t* answer, int job) {
    if (ipp_attribute_t* id = ippFindAttribute(answer, "job-id", IPP_TAG_INTEGER))
        ippSetInteger(answer, &id, 0, job);
    return answer;
}

AnswerChange http(int operation, int status) {
    return {operation, 1, Kind::HttpStatus, {}, status};
}

// The service's own start: one paused queue, so that every job made stays to be looked at.
struct Service {
    testsupport::TestPrintService cupsd;
    bool start() {
        return cupsd.start().empty() && cupsd.addQueue("Office") && cupsd.pause("Office");
    }
};

struct PrintCase {
    const char* name;
    // The changes; `other` is a job of another run waiting for its document, made first.
    std::function<std::vector<AnswerChange>(int other)> changes;
    bool inDoubt;
    std::vector<std::string> errorHas;
};

TEST(PrintServiceAnswers, AJobIsUsedOrTakenBackOnlyWhenShownToBeTheRunsOwn) {
    if (!testsupport::TestPrintService::mayStart())
        GTEST_SKIP() << "starting a print service needs root";
    rt::qt::ensureApplication();
    const testsupport::ScopedVariable lpdest("LPDEST", std::nullopt);
    const std::vector<PrintCase> cases = {
        {"Create-Job answered with another run's job",
         [](int other) {
             return std::vector<AnswerChange>{{IPP_OP_CREATE_JOB, 1, Kind::Rewrite,
                                               [other](ipp_t* a) { return withJobId(a, other); }}};
         },
         false,
         {"printer Office did not get the pages", "a job that is not this run's"}},
        {"Create-Job's answer lost while another station makes a job titled alike",
         [](int) {
             AnswerChange lost{IPP_OP_CREATE_JOB, 1, Kind::ResetAfter};
             lost.meanwhile = [] { testsupport::makeWaitingJob("Office", "Report"); };
             return std::vector<AnswerChange>{lost};
         },
         false,
         {"printer Office did not get the pages",
          "the print service ended the connection without answering"}},
        {"the run's job looked for, its reasons integers",
         [](int) {
             return std::vector<AnswerChange>{
                 {IPP_OP_CREATE_JOB, 1, Kind::ResetAfter},
                 {IPP_OP_GET_JOBS, 1, Kind::Rewrite,
                  [](ipp_t* a) { return testsupport::withIntegers(a, "job-state-reasons"); }}};
         },
         false,
         {"printer Office did not get the pages"}},
        {"Send-Document refused once the whole document went, and the cancel lost",
         [](int) {
             return std::vector<AnswerChange>{
                 {IPP_OP_SEND_DOCUMENT, 1, Kind::Rewrite,
                  [](ipp_t* a) { return withStatus(a, IPP_STATUS_ERROR_DOCUMENT_FORMAT_ERROR); }},
                 {IPP_OP_CANCEL_JOB, 1, Kind::Lost}};
         },
         true,
         {"printer Office refused the pages: client-error-document-format-error",
          "the job could not be taken back: the print service ended the connection without "
          "answering"}},
        {"HTTP 403 to Send-Document",
         [](int) { return std::vector<AnswerChange>{http(IPP_OP_SEND_DOCUMENT, 403)}; },
         false,
         {"printer Office did not get the pages: the print service forbids the request (HTTP 403 "
          "Forbidden)"}},
        {"HTTP 500 to Send-Document",
         [](int) { return std::vector<AnswerChange>{http(IPP_OP_SEND_DOCUMENT, 500)}; },
         false,
         {"printer Office did not get the pages: the print service failed the request (HTTP 500"}},
        {"HTTP 403 to Create-Job",
         [](int) { return std::vector<AnswerChange>{http(IPP_OP_CREATE_JOB, 403)}; },
         false,
         {"printer Office did not get the pages: the print service forbids the request (HTTP 403 "
          "Forbidden)"}},
        {"HTTP 401 to Create-Job",
         [](int) { return std::vector<AnswerChange>{http(IPP_OP_CREATE_JOB, 401)}; },
         false,
         {"printer Office did not get the pages: the print service asks for a login the program "
          "cannot give"}},
        {"HTTP 401 to Send-Document",
         [](int) { return std::vector<AnswerChange>{http(IPP_OP_SEND_DOCUMENT, 401)}; },
         false,
         {"asks for a login the program cannot give"}},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.name);
        Service service;
        ASSERT_TRUE(service.start()) << service.cupsd.log();
        const int other = testsupport::makeWaitingJob("Office", "Report");
        ASSERT_GT(other, 0);
        bool taken = true, inDoubt = false;
        std::string error;
        int noted = 0;
        {
            AnsweringPrintService answering(c.changes(other));
            ASSERT_TRUE(answering.start().empty());
            rt::qt::QtPrintBackend backend;
            rt::PrintSettings settings;
            settings.device = "Office";
            std::string named;
            settings.beforeJobCreated = [&](const std::string&, const std::string& jobName) {
                named = jobName;
                return true;
            };
            settings.beforeJobComplete = [&](const std::string&, int jobId) {
                noted = jobId;
                return true;
            };
            rt::PagesInMemory pages({onePage()});
            asked = false;
            cupsSetPasswordCB2(recordAsked, nullptr);
            taken = backend.print(pages, settings, error);
            inDoubt = backend.jobInDoubt();
            EXPECT_FALSE(asked) << "the library asked for a password";
            EXPECT_TRUE(answering.allMade());
            EXPECT_THAT(named, HasSubstr("Report "));
        }
        EXPECT_FALSE(taken);
        EXPECT_EQ(inDoubt, c.inDoubt) << error;
        for (const std::string& words : c.errorHas)
            EXPECT_THAT(error, HasSubstr(words));
        EXPECT_THAT(error, Not(HasSubstr(": OK")));
        EXPECT_THAT(error, Not(HasSubstr("successful-ok")));
        // The other stations' jobs are as they were: waiting for their own documents. Of the
        // run's own, only a job in doubt may print; none is left waiting for a document.
        const std::map<int, JobHeld> jobs = jobsOn("Office");
        ASSERT_TRUE(jobs.count(other));
        for (const auto& [id, job] : jobs) {
            if (job.name == "Report") {  // another station's
                EXPECT_TRUE(job.leftPending()) << "job " << id << " state " << job.state;
                continue;
            }
            SCOPED_TRACE(testing::Message() << "job " << id << " " << job.name << " state "
                                            << job.state << " other " << other);
            EXPECT_FALSE(job.leftPending());
            EXPECT_EQ(job.mayPrint(), c.inDoubt);
            if (c.inDoubt) {
                EXPECT_EQ(id, noted);
            }
        }
    }
}

struct QuestionCase {
    const char* name;
    std::vector<AnswerChange> changes;
    std::function<std::string()> ask;  // what the question answered, or why there is none
    std::string said;
};

// The questions about the printers: each status said as what it is, at the request it answers.
TEST(PrintServiceAnswers, EachStatusOfAQuestionIsSaidAsWhatItIs) {
    if (!testsupport::TestPrintService::mayStart())
        GTEST_SKIP() << "starting a print service needs root";
    rt::qt::ensureApplication();
    const testsupport::ScopedVariable lpdest("LPDEST", std::nullopt);
    const testsupport::ScopedVariable printer("PRINTER", std::nullopt);
    const auto defaultQueue = [] {
        std::string why;
        const std::string name = rt::defaultPrintQueue(why);
        return name.empty() ? why : name;
    };
    const auto queues = [] {
        std::string why;
        const auto names = rt::printQueues(why);
        return names ? std::to_string(names->size()) + " queues" : why;
    };
    const std::vector<QuestionCase> cases = {
        {"an IPP error to the default queue's question",
         {{IPP_OP_CUPS_GET_DEFAULT, 1, Kind::Rewrite,
           [](ipp_t* a) { return withStatus(a, IPP_STATUS_ERROR_BAD_REQUEST); }}},
         defaultQueue,
         "the print service refused the request: "},
        {"an IPP server error to the default queue's question",
         {{IPP_OP_CUPS_GET_DEFAULT, 1, Kind::Rewrite,
           [](ipp_t* a) { return withStatus(a, IPP_STATUS_ERROR_SERVICE_UNAVAILABLE); }}},
         defaultQueue,
         "the print service failed the request: "},
        {"HTTP 401 to the default queue's question",
         {http(IPP_OP_CUPS_GET_DEFAULT, 401)},
         defaultQueue,
         "the print service asks for a login the program cannot give"},
        {"HTTP 403 to the printers' list",
         {http(IPP_OP_CUPS_GET_PRINTERS, 403)},
         queues,
         "the print service forbids the request (HTTP 403 Forbidden)"},
        {"HTTP 503 to the printers' list",
         {http(IPP_OP_CUPS_GET_PRINTERS, 503)},
         queues,
         "the print service failed the request (HTTP 503 Service Unavailable)"},
        {"the default queue named as an integer",
         {{IPP_OP_CUPS_GET_DEFAULT, 1, Kind::Rewrite,
           [](ipp_t* a) { return testsupport::withIntegers(a, "printer-name"); }}},
         defaultQueue,
         "no printer is set up on this computer"},
    };
    Service service;
    ASSERT_TRUE(service.start()) << service.cupsd.log();
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.name);
        AnsweringPrintService answering(c.changes);
        ASSERT_TRUE(answering.start().empty());
        asked = false;
        cupsSetPasswordCB2(recordAsked, nullptr);
        EXPECT_THAT(c.ask(), HasSubstr(c.said));
        EXPECT_FALSE(asked) << "the library asked for a password";
        EXPECT_TRUE(answering.allMade());
    }
}

struct JobStateCase {
    const char* name;
    std::function<rt::RunJob(int job)> run;  // the run's note, `job` a job waiting for a document
    std::vector<AnswerChange> changes;
    rt::PrintJobState state;
    bool jobTakenBack;
};

// A later opening asks about a run's job: it is answered as far as the service shows it, and a
// job is taken back only when it bears the run's name.
TEST(PrintServiceAnswers, ALaterQuestionTouchesOnlyTheRunsOwnJob) {
    if (!testsupport::TestPrintService::mayStart())
        GTEST_SKIP() << "starting a print service needs root";
    const std::vector<JobStateCase> cases = {
        {"its reasons integers",
         [](int job) {
             return rt::RunJob{"Office", job};
         },
         {{IPP_OP_GET_JOB_ATTRIBUTES, 1, Kind::Rewrite,
           [](ipp_t* a) { return testsupport::withIntegers(a, "job-state-reasons"); }}},
         rt::PrintJobState::Unknown,
         false},
        {"its state an integer",
         [](int job) {
             return rt::RunJob{"Office", job};
         },
         {{IPP_OP_GET_JOB_ATTRIBUTES, 1, Kind::Rewrite,
           [](ipp_t* a) { return testsupport::withIntegers(a, "job-state", 4); }}},
         rt::PrintJobState::Unknown,
         false},
        {"an older note's job waiting for its document",
         [](int job) {
             return rt::RunJob{"Office", job};
         },
         {},
         rt::PrintJobState::NotAccepted,
         true},
        {"the run's id on another run's job",
         [](int job) {
             return rt::RunJob{"Office", job, "Report 0123456789abcdef"};
         },
         {},
         rt::PrintJobState::NotKnown,
         false},
        {"the run's own job, named",
         [](int job) {
             return rt::RunJob{"Office", job, "Report"};
         },
         {},
         rt::PrintJobState::NotAccepted,
         true},
        {"stopped before it learnt its job's id",
         [](int) {
             return rt::RunJob{"Office", 0, "Report"};
         },
         {},
         rt::PrintJobState::NotAccepted,
         true},
        {"its cancel lost",
         [](int job) {
             return rt::RunJob{"Office", job, "Report"};
         },
         {{IPP_OP_CANCEL_JOB, 1, Kind::Lost}},
         rt::PrintJobState::Unknown,
         false},
    };
    for (const JobStateCase& c : cases) {
        SCOPED_TRACE(c.name);
        Service service;
        ASSERT_TRUE(service.start()) << service.cupsd.log();
        const int job = testsupport::makeWaitingJob("Office", "Report");
        ASSERT_GT(job, 0);
        {
            AnsweringPrintService answering(c.changes);
            ASSERT_TRUE(answering.start().empty());
            EXPECT_EQ(rt::printJobState(c.run(job)), c.state);
            EXPECT_TRUE(answering.allMade());
        }
        const std::map<int, JobHeld> jobs = jobsOn("Office");
        ASSERT_TRUE(jobs.count(job));
        EXPECT_EQ(jobs.at(job).cancelled(), c.jobTakenBack);
    }
}

}  // namespace
