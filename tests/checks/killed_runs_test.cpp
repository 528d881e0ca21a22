// A station killed at random moments of "Print All Checks" of 500 checks, three to a page,
// into a PDF file: afterwards every check is either in a readable PDF and marked printed, or
// back among the checks to print once the next opening of the list has said so. None is
// marked without being on paper. A station killed while its draft run's job waits: the next
// opening of the monthly drafts puts the drafts back and names them as drafts.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "checks/check_procedures.h"
#include "drivers/driver.h"
#include "drivers/headless_backend.h"
#include "runtime/text/fixed_text.h"
#include "runtime/ui/window.h"
#include "tests/checks/check_test_support.h"
#include "tests/checks/station_runs.h"
#include "tests/support/round_budget.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace stationruns;

constexpr int kChecksKilled = 500;
// Kills of a run: as many as fit two minutes, at least 8 (two of each moment below) and at
// most 20 (some 35 s here); a busier machine plays fewer.
constexpr int kLeastKills = 8;
constexpr int kKills = 20;

// The claims the print runs hold so far, as the record file keeps them. Opened for writing as
// a station opens it: a run killed inside a transaction leaves a journal that only a writer
// may roll back, and a read-only reader would find no table to count.
long claimsNoted(const fs::path& folder) {
    sqlite3* db = nullptr;
    long claims = 0;
    if (sqlite3_open_v2((folder / "CHECKS.KVF").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* count = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM write_notes", -1, &count, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(count) == SQLITE_ROW)
            claims = sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);
    }
    sqlite3_close(db);
    return claims;
}

// A file whose name starts with the PDF's: its temporary name while written, or the PDF.
bool pdfBeingWritten(const fs::path& pdf) {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(pdf.parent_path(), ec))
        if (e.path().filename().string().rfind(pdf.filename().string(), 0) == 0) return true;
    return false;
}

// Waits (polling the folder) until `reached` holds or the station has ended, then kills it.
// Answers whether it was killed before it ended.
bool killWhen(pid_t station, const std::function<bool()>& reached) {
    int status = 0;
    while (!reached()) {
        if (waitpid(station, &status, WNOHANG) == station) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(station, SIGKILL);
    waitpid(station, &status, 0);
    return true;
}

struct Shown {
    std::string caption, text;
};

// Opens the list titled `title` as the next user does, answering its messages; what they said.
std::vector<Shown> openTheListAgain(void (*list)(), const std::string& title) {
    std::vector<Shown> messages;
    rt::Driver d;
    d.start(list);
    for (int round = 0; round < 200 && !d.ended(); ++round) {
        d.settle();
        const auto dialogs = d.backend().pendingDialogs();
        if (!dialogs.empty()) {
            messages.push_back({dialogs.front()->caption, dialogs.front()->text});
            d.answer("OK");
        } else if (rt::Window* w = d.active(); w && w->title() == title) {
            d.press("Close");
        }
    }
    EXPECT_TRUE(d.finish());
    return messages;
}

TEST(KilledRuns, EveryCheckIsOnPaperAndMarkedOrBackAmongTheChecksToPrint) {
    testsupport::TempDir dir{/*enter=*/true};
    const fs::path pdf = dir / "checks.pdf";
    writeStationScript(dir / "print.scenario", pdf.string());
    std::mt19937 random(25);
    long onPaper = 0, putBack = 0, printedAndPutBack = 0, unreadable = 0;
    testsupport::RoundBudget kills(kLeastKills, kKills, std::chrono::seconds(120));
    while (kills.another()) {
        const int kill = kills.played() - 1;
        makeFolderWithChecks(kChecksKilled);
        for (const fs::directory_entry& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind("checks.pdf", 0) == 0) fs::remove(e.path());
        // Three kills in four fall while the checks are claimed; the others once the PDF is
        // being written under its temporary name, or as it takes its own name.
        const long claims = kill % 4 != 3
                                ? std::uniform_int_distribution<long>(1, kChecksKilled)(random)
                            : kill % 8 == 3 ? kChecksKilled + 1
                                            : kChecksKilled + 2;
        const pid_t station = startStation(dir.path(), dir / "print.scenario");
        const bool killed = killWhen(station, [&] {
            if (claims <= kChecksKilled) return claimsNoted(dir.path()) >= claims;
            return claims == kChecksKilled + 1 ? pdfBeingWritten(pdf) : fs::exists(pdf);
        });
        const std::vector<Shown> messages =
            openTheListAgain(&PostChecksToPrint, "Post Checks To Print");
        SCOPED_TRACE("kill " + std::to_string(kill) + " at " + std::to_string(claims));

        std::multiset<std::string> inPdf;
        if (fs::exists(pdf)) {
            inPdf = checkNumbersIn(pdf);
            if (inPdf.empty()) ++unreadable;
            EXPECT_FALSE(inPdf.empty()) << "a PDF under the chosen name that cannot be read";
        }
        std::string told;
        for (const Shown& m : messages)
            told += m.text;
        const auto stored = checktest::storedChecks();
        ASSERT_EQ(stored.size(), static_cast<std::size_t>(kChecksKilled));
        long markedHere = 0, backHere = 0;
        for (const checktest::StoredCheck& c : stored) {
            const bool printed = inPdf.count(c.number) > 0;
            const bool named = told.find(c.number + " (") != std::string::npos;
            if (c.done == "Y") {
                ++markedHere;
                EXPECT_TRUE(printed) << c.number << " is marked printed but on no paper";
            } else {
                if (named) ++backHere;
                if (printed) ++printedAndPutBack;
            }
        }
        onPaper += markedHere;
        putBack += backHere;
        // Whatever the opening put back it named; nothing is left claimed.
        if (backHere > 0) {
            EXPECT_NE(told.find("were put back"), std::string::npos);
        }
        EXPECT_EQ(claimsNoted(dir.path()), 0);
        std::cout << "kill " << kill << (killed ? " after " : ", ended before ") << claims
                  << " claims: " << markedHere << " marked and in the PDF, " << backHere
                  << " put back at the next opening\n";
    }
    // A document that took its name holds checks that stay marked: none is put back.
    EXPECT_EQ(printedAndPutBack, 0);
    std::cout << kills.played() << " kills of " << kChecksKilled << " checks: " << onPaper
              << " checks marked and in the PDF, " << putBack << " put back and named, "
              << printedAndPutBack << " in a PDF and put back, " << unreadable
              << " unreadable PDF files\n";
}

TEST(KilledRuns, DraftsPutBackAfterAKilledRunAreNamedAsDraftsByClientAndTheNumberTheyCarry) {
    testsupport::TempDir dir{/*enter=*/true};
    makeFolderWithTaggedDrafts(3);
    // Killed while its job waits at the printer: every draft is claimed, none on paper.
    DraftStation station(dir / "out.txt");
    ASSERT_TRUE(station.started());
    station.go();
    ASSERT_TRUE(station.waitReady());
    station.killNow();
    EXPECT_EQ(station.exitCode(), -1);

    const std::vector<Shown> messages =
        openTheListAgain(&BrowseMonthlyDrafts, "Print Monthly Drafts");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Draft Printing");
    EXPECT_EQ(messages[0].text,
              "A print run ended before its pages were printed. These drafts it had claimed "
              "were put back as they were before it: Ann Client N0001 (number 700), Ann Client "
              "N0002 (number 700), Ann Client N0003 (number 700).");
    for (const checktest::StoredCheck& draft : checktest::storedChecks()) {
        EXPECT_EQ(draft.number, "700");
        EXPECT_EQ(draft.draftsLeft, "3");
    }
}

// A station killed while its PDF is written leaves the PDF's part file beside it; the next
// opening of the checks to print removes it.
TEST(KilledRuns, TheNextOpeningRemovesThePartFileOfARunKilledWhileWritingItsPdf) {
    testsupport::TempDir dir{/*enter=*/true};
    const fs::path pdf = dir / "checks.pdf";
    writeStationScript(dir / "print.scenario", pdf.string());
    auto partFiles = [&] {
        long found = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind("checks.pdf.part-", 0) == 0) ++found;
        return found;
    };
    for (int attempt = 0; attempt < 5; ++attempt) {
        makeFolderWithChecks(kChecksKilled);
        fs::remove(pdf);
        const pid_t station = startStation(dir.path(), dir / "print.scenario");
        if (!killWhen(station, [&] { return pdfBeingWritten(pdf); }) || fs::exists(pdf))
            continue;  // it finished first
        // Its write had already ended another way (on a loaded machine, the kill can come
        // after the part file went): no part file was left to remove; another try.
        if (partFiles() == 0) continue;
        ASSERT_EQ(partFiles(), 1);
        openTheListAgain(&PostChecksToPrint, "Post Checks To Print");
        EXPECT_EQ(partFiles(), 0);
        return;
    }
    FAIL() << "no station was killed while it wrote its PDF";
}

// A station of another user: started in `folder` as `uid` of group `gid`, with umask 002.
pid_t startStationAs(uid_t uid, gid_t gid, const fs::path& folder, const fs::path& script) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(3);
        umask(002);
        std::freopen("/dev/null", "w", stdout);
        const std::string reuid = "--reuid=" + std::to_string(uid);
        const std::string regid = "--regid=" + std::to_string(gid);
        execl("/usr/bin/setpriv", "setpriv", reuid.c_str(), regid.c_str(), "--clear-groups",
              TOVIK_DRIVE, script.c_str(), static_cast<char*>(nullptr));
        _exit(4);
    }
    return pid;
}

// Stations of two users of one group share a folder of mode 2775: the claims of a run of the
// one, killed, are put back by the next opening at a station of the other, which plays back
// the journal the killed run left (neither user is in this machine's user database: the
// folder, which only the group may write in, tells them members).
TEST(KilledRuns, AnotherUserOfTheGroupPutsBackTheClaimsOfAKilledRun) {
    if (geteuid() != 0 || !fs::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "stations of two users need root and setpriv";
    constexpr uid_t kFirstUser = 4201, kSecondUser = 4202;
    constexpr gid_t kGroup = 4200;
    testsupport::TempDir dir;
    fs::permissions(dir.path(), fs::perms(0755));
    const fs::path data = dir / "data";
    fs::create_directory(data);
    ASSERT_EQ(chown(data.c_str(), 0, kGroup), 0);
    ASSERT_EQ(chmod(data.c_str(), 02775), 0);
    const fs::path before = fs::current_path();
    fs::current_path(data);
    makeFolderWithChecks(60);
    fs::current_path(before);
    for (const fs::directory_entry& e : fs::directory_iterator(data)) {
        ASSERT_EQ(chown(e.path().c_str(), 0, kGroup), 0);
        ASSERT_EQ(chmod(e.path().c_str(), 0664), 0);
    }
    const fs::path pdf = data / "checks.pdf";
    writeStationScript(data / "print.scenario", pdf.string());
    std::ofstream(data / "open.scenario") << "window \"Ridar Uzad  Version 5.55\"\n"
                                             "press \"Post And Print Checks\"\n"
                                             "answer \"OK\"\n"
                                             "window \"Post Checks To Print\"\n"
                                             "press \"Close\"\n"
                                             "window \"Ridar Uzad  Version 5.55\"\n"
                                             "press \"E&xit\"\n";

    const pid_t first = startStationAs(kFirstUser, kGroup, data, data / "print.scenario");
    ASSERT_TRUE(killWhen(first, [&] { return claimsNoted(data) >= 10; }));
    // Counted in a copy: a journal the killed run left stays for the other user's station.
    {
        testsupport::TempDir copy;
        for (const char* name : {"CHECKS.KVF", "CHECKS.KVF-journal"})
            if (fs::exists(data / name)) fs::copy_file(data / name, copy / name);
        ASSERT_GT(claimsNoted(copy.path()), 0);
    }
    const pid_t second = startStationAs(kSecondUser, kGroup, data, data / "open.scenario");
    int status = 0;
    waitpid(second, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    EXPECT_FALSE(fs::exists(data / "CHECKS.KVF-journal"));  // played back, not refused
    EXPECT_EQ(claimsNoted(data), 0);
    const std::multiset<std::string> inPdf = checkNumbersIn(pdf);
    fs::current_path(data);
    for (const checktest::StoredCheck& c : checktest::storedChecks())
        EXPECT_EQ(c.done == "Y", inPdf.count(c.number) > 0) << c.number;
    fs::current_path(before);
}

}  // namespace
