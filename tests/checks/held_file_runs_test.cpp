// Another station holds the record file a run or a batch pass writes (a read transaction, a
// write transaction, or a process stopped with its write transaction open) while this station
// prints 20 checks, 20 drafts or 20 invoices, or clears the blank checks' numbers: each ends
// after about one wait instead of one wait a record, says that another station holds the file,
// and counts nothing that is not on paper.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "checks/check_procedures.h"
#include "drivers/driver.h"
#include "frame/tagging.h"
#include "invoices/invoice_procedures.h"
#include "records/all_files.h"
#include "records/blank.h"
#include "records/checks.h"
#include "records/orders.h"
#include "runtime/text/fixed_text.h"
#include "tests/checks/check_test_support.h"
#include "tests/invoices/invoice_fixture.h"
#include "tests/support/print_endings.h"
#include "tests/support/short_wait_seconds.h"
#include "tests/support/station_process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

constexpr int kRecords = 20;
// A record file's wait is five of its wait seconds, each this long here.
constexpr int kSecondMs = 200;
constexpr auto kWait = std::chrono::milliseconds(5 * kSecondMs);

enum class Hold { ReadTransaction, WriteTransaction, StoppedProcess };

const char* nameOf(Hold h) {
    return h == Hold::ReadTransaction    ? "a read transaction"
           : h == Hold::WriteTransaction ? "a write transaction"
                                         : "a stopped process";
}

// Another station, a process of its own on the file through the engine itself: it holds its
// transaction until it goes (a stopped one is stopped as soon as it holds it, and goes on
// only to end).
class HoldingStation {
  public:
    HoldingStation(const fs::path& file, Hold hold) : hold_(hold) {
        int ready[2], release[2];
        if (pipe2(ready, O_CLOEXEC) != 0 || pipe2(release, O_CLOEXEC) != 0) return;
        pid_ = testsupport::startStationProcess(
            "holding", {file.string(), hold == Hold::ReadTransaction ? "read" : "write"},
            {ready[1], release[0]});
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char c = 0;
        holds_ = ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
        if (holds_ && hold == Hold::StoppedProcess) ::kill(pid_, SIGSTOP);
    }
    ~HoldingStation() {
        if (pid_ <= 0) return;
        if (hold_ == Hold::StoppedProcess) ::kill(pid_, SIGCONT);
        (void)!::write(release_, "g", 1);
        ::close(release_);
        waitpid(pid_, nullptr, 0);
    }
    HoldingStation(const HoldingStation&) = delete;
    HoldingStation& operator=(const HoldingStation&) = delete;

    bool holds() const { return holds_; }

    // The station's body. Its words: the file and "read" or "write"; its descriptors: ready
    // and release.
    static int play(const std::vector<std::string>& words) {
        if (words.size() != 2) return 4;
        constexpr int ready = testsupport::kFirstStationDescriptor, release = ready + 1;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(words[0].c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return 2;
        const char* sql = words[1] == "read" ? "BEGIN; SELECT count(*) FROM rec;"
                                             : "BEGIN IMMEDIATE; UPDATE rec SET version = version;";
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return 3;
        (void)!::write(ready, "r", 1);
        char c = 0;
        (void)!::read(release, &c, 1);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return 0;
    }

  private:
    Hold hold_;
    pid_t pid_ = -1;
    int release_ = -1;
    bool holds_ = false;
};
const testsupport::StationName kHoldingStation("holding", &HoldingStation::play);

std::string numberOf(int i) {
    return "N" + std::to_string(1000 + i);
}

struct HeldRun {
    const char* name;
    const char* file;  // the record file it writes, on disk
    void (*make)();
    void (*run)(rt::Driver&);
    // Whether every record is as before the run (nothing counted).
    bool (*untouched)();
};

void makeChecks(bool drafts) {
    std::vector<checktest::Check> checks;
    for (int i = 1; i <= kRecords; ++i) {
        checktest::Check c("Ann", "Client " + numberOf(i), "Payee " + std::to_string(i), "10.00",
                           "", "3");
        c.checkNumber = drafts ? "700" : numberOf(i);
        checks.push_back(c);
    }
    const auto pointers = checktest::makeChecks(checks);
    if (drafts) checktest::tagChecks(TAG::MonthlyDrafts, pointers);
}

bool checksUntouched() {
    const auto checks = checktest::storedChecks();
    if (checks.size() != static_cast<std::size_t>(kRecords)) return false;
    for (const checktest::StoredCheck& c : checks)
        if (c.done != "" || c.draftsLeft != "3" || (c.number != "700" && c.number.rfind("N", 0)))
            return false;
    return true;
}

const HeldRun kRuns[] = {
    {"20 checks", "CHECKS.KVF", [] { makeChecks(false); },
     [](rt::Driver& d) {
         d.start(&PrintCheckStyle2ThreeUp);
         checktest::printWithoutPreview(d);
     },
     &checksUntouched},
    {"20 drafts", "CHECKS.KVF", [] { makeChecks(true); },
     [](rt::Driver& d) {
         d.start(&EnterStartingCheckNumber);
         d.waitWindow("");
         d.type("LOC:StartingNumber", "1001");
         d.press("Continue");
         checktest::printWithoutPreview(d);
     },
     &checksUntouched},
    {"20 invoices", "ORDERS.KVF",
     [] {
         std::vector<invoicetest::Invoice> invoices;
         for (int i = 1; i <= kRecords; ++i)
             invoices.push_back({"Ann", numberOf(i), i, "", 1, "10.00", "0", "10.00"});
         invoicetest::makeInvoices(invoices);
     },
     [](rt::Driver& d) {
         d.start(&PrintUnprintedInvoices);
         checktest::printWithoutPreview(d);
     },
     [] {
         for (int i = 1; i <= kRecords; ++i)
             if (!invoicetest::readInvoice(i) || invoicetest::text(ORD::PRINTED) != "")
                 return false;
         return true;
     }},
    {"clearing the blank checks' numbers", "BLANK.KVF",
     [] { checktest::makeBlankChecks(std::vector<std::string>(kRecords, "5")); },
     [](rt::Driver& d) { d.start(&ClearBlankCheckNumbers); },
     [] {
         BLANK.open();
         bool untouched = BLANK.set() == 0;
         long records = 0;
         while (untouched && BLANK.next() == 0) {
             ++records;
             untouched = rt::clip(CHE1::CHECKNUMBER.text()) == "5";
         }
         BLANK.close();
         return untouched && records == kRecords;
     }},
};

TEST(HeldFileRuns, EachEndsAfterAboutOneWaitSaysAnotherStationHoldsTheFileAndCountsNothing) {
    for (const HeldRun& r : kRuns) {
        for (Hold hold : {Hold::ReadTransaction, Hold::WriteTransaction, Hold::StoppedProcess}) {
            SCOPED_TRACE(std::string(r.name) + " beside " + nameOf(hold));
            testsupport::TempDir dir{/*enter=*/true};
            for (const records::RecordFileEntry& entry : records::allRecordFiles())
                entry.file->remove();
            r.make();
            for (const records::RecordFileEntry& entry : records::allRecordFiles())
                entry.file->create();
            checktest::recordPrintedPages();
            testsupport::ShortWaitSeconds seconds(kSecondMs);
            std::vector<std::string> messages;
            std::chrono::steady_clock::duration took{};
            {
                HoldingStation station(dir / r.file, hold);
                ASSERT_TRUE(station.holds());
                const auto started = std::chrono::steady_clock::now();
                rt::Driver d;
                r.run(d);
                messages = testsupport::answerToTheEnd(d);
                EXPECT_TRUE(d.finish());
                took = std::chrono::steady_clock::now() - started;
            }
            // A wait a record would be twenty waits and more.
            EXPECT_LT(took, 3 * kWait)
                << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
            std::string said;
            for (const std::string& m : messages)
                said += m + "\n";
            EXPECT_THAT(said, HasSubstr(r.file));
            EXPECT_THAT(said, HasSubstr("File Is Already Locked"));
            EXPECT_THAT(said, HasSubstr("another station holds it"));
            EXPECT_TRUE(checktest::printedPages().empty());
            EXPECT_TRUE(r.untouched());
        }
    }
}

}  // namespace
