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
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/print/print_job_requests.h"
#include "runtime/print/print_job_state.h"
#include "runtime/print/print_service.h"
#include "runtime/print/printer.h"
#include "runtime/qt/page_painter.h"
#include "runtime/qt/print_backend.h"
#include "tests/support/answering_print_service.h"
#include "tests/support/one_page.h"
#include "tests/support/print_service.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/service_jobs.h"

namespace {

using testsupport::onePage;

using testing::HasSubstr;
using testing::Not;
using testsupport::AnswerChange;
using testsupport::AnsweringPrintService;
using testsupport::JobHeld;
using testsupport::jobsOn;
using Kind = AnswerChange::Kind;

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

// `answer` without the attributes `names`, as a service that withholds them.
ipp_t* without(ipp_t* answer, std::initializer_list<const char*> names) {
    for (const char* name : names)
        while (ipp_attribute_t* a = ippFindAttribute(answer, name, IPP_TAG_ZERO))
            ippDeleteAttribute(answer, a);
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

// What one report printed through the service with `changes` on its answers came to.
struct Printed {
    bool taken = false, inDoubt = false;
    std::string error, named;
    int noted = 0;  // the job the run was told of before its document went
};
Printed printThrough(const std::vector<AnswerChange>& changes) {
    Printed printed;
    AnsweringPrintService answering(changes);
    EXPECT_TRUE(answering.start().empty());
    rt::qt::QtPrintBackend backend;
    rt::PrintSettings settings;
    settings.device = "Office";
    settings.beforeJobCreated = [&](const std::string&, const std::string& jobName) {
        printed.named = jobName;
        return true;
    };
    settings.beforeJobComplete = [&](const std::string&, int jobId) {
        printed.noted = jobId;
        return true;
    };
    rt::PagesInMemory pages({onePage()});
    asked = false;
    cupsSetPasswordCB2(recordAsked, nullptr);
    printed.taken = backend.print(pages, settings, printed.error);
    printed.inDoubt = backend.jobInDoubt();
    EXPECT_FALSE(asked) << "the library asked for a password";
    EXPECT_TRUE(answering.allMade());
    return printed;
}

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
        // A service that withholds every mark of the job from its owner: the run cannot tell
        // the job for its own, says so, and takes it back.
        {"Create-Job's job shown without its name or uuid",
         [](int) {
             return std::vector<AnswerChange>{
                 {IPP_OP_GET_JOB_ATTRIBUTES, 1, Kind::Rewrite, [](ipp_t* a) {
                      return without(a, {"job-name", "job-uuid"});
                  }}};
         },
         false,
         {"printer Office did not get the pages",
          "the print service does not show this user the name or the mark of the job"}},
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
        const Printed printed = printThrough(c.changes(other));
        const bool taken = printed.taken, inDoubt = printed.inDoubt;
        const std::string& error = printed.error;
        const int noted = printed.noted;
        EXPECT_THAT(printed.named, HasSubstr("Report "));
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

// A service that withholds job names even from their owners (a policy that shows them to its
// administrators only): the run proves its job by the uuid it gave it, which the service keeps
// and shows, and prints.
TEST(PrintServiceAnswers, AJobWhoseNameIsWithheldFromItsOwnerIsProvenByItsUuid) {
    if (!testsupport::TestPrintService::mayStart())
        GTEST_SKIP() << "starting a print service needs root";
    rt::qt::ensureApplication();
    Service service;
    ASSERT_TRUE(service.start()) << service.cupsd.log();
    const Printed printed = printThrough({{IPP_OP_GET_JOB_ATTRIBUTES, 1, Kind::Rewrite,
                                           [](ipp_t* a) { return without(a, {"job-name"}); }}});
    const bool taken = printed.taken;
    const std::string &error = printed.error, &named = printed.named;
    const int noted = printed.noted;
    EXPECT_TRUE(taken) << error;
    const std::map<int, JobHeld> jobs = jobsOn("Office");
    ASSERT_TRUE(jobs.count(noted)) << noted;
    EXPECT_EQ(jobs.at(noted).name, named);
    EXPECT_TRUE(jobs.at(noted).mayPrint());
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
        // Its reasons do not decide: the job holds no document.
        {"its reasons integers",
         [](int job) {
             return rt::RunJob{"Office", job};
         },
         {{IPP_OP_GET_JOB_ATTRIBUTES, 1, Kind::Rewrite,
           [](ipp_t* a) { return testsupport::withIntegers(a, "job-state-reasons"); }}},
         rt::PrintJobState::NotAccepted,
         true},
        {"its state an integer",
         [](int job) {
             return rt::RunJob{"Office", job};
         },
         {{IPP_OP_GET_JOB_ATTRIBUTES, 1, Kind::Rewrite,
           [](ipp_t* a) { return testsupport::withIntegers(a, "job-state", 4); }}},
         rt::PrintJobState::NotShown,
         false},
        {"its documents not shown",
         [](int job) {
             return rt::RunJob{"Office", job, "Report"};
         },
         {{IPP_OP_GET_JOB_ATTRIBUTES, 1, Kind::Rewrite,
           [](ipp_t* a) {
               return without(a, {"number-of-documents", "job-k-octets"});
           }}},
         rt::PrintJobState::NotShown,
         false},
        // The stock policy shows a job's name to its owner only: the id the run proved is the
        // job's, unless a mark the service does show is another run's.
        {"the run's own job, its name withheld",
         [](int job) {
             return rt::RunJob{"Office", job, "Report"};
         },
         {{IPP_OP_GET_JOB_ATTRIBUTES, 1, Kind::Rewrite,
           [](ipp_t* a) { return without(a, {"job-name"}); }}},
         rt::PrintJobState::NotAccepted,
         true},
        {"another run's job under the id, its name withheld and its uuid shown",
         [](int job) {
             return rt::RunJob{"Office", job, rt::runJobName("Report")};
         },
         {{IPP_OP_GET_JOB_ATTRIBUTES, 1, Kind::Rewrite,
           [](ipp_t* a) { return without(a, {"job-name"}); }}},
         rt::PrintJobState::NotKnown,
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
