// Putting back the claims of print runs over a real record file: a killed run's thousand
// claims go back in about one transaction, and every claim that cannot be made or put back
// says why (the record file's name and cause, a claim text that cannot be read, a full disk
// under the notes), while a claim another station settled meanwhile is neither put back nor
// told.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/print_claims.h"
#include "frame/record_report.h"
#include "runtime/data/errors.h"
#include "runtime/data/transaction.h"
#include "runtime/text/fixed_text.h"
#include "tests/frame/program_run.h"
#include "tests/frame/thing_claim_words.h"
#include "tests/frame/things_file.h"
#include "tests/support/faulty_vfs.h"
#include "tests/support/short_wait_seconds.h"
#include "tests/support/station_thread.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;
using testsupport::countOf;
using testsupport::notesLeft;
using testsupport::things;
using testsupport::thingWords;

using testsupport::storeThings;

PrintClaims::Outcome claimAt(PrintClaims& claims, std::int64_t pointer) {
    if (things().getPointer(pointer) != 0) return PrintClaims::Outcome::Failed;
    const PrintClaims::Outcome outcome =
        claims.claim([] { return PrintClaims::Verdict::Claim; },
                     [] { things().buf().setInteger("THI:COUNT", 2); });
    claims.placeLast(0);
    return outcome;
}

// A run that claims `pointers` and is killed: it ends without settling. Its claims are
// written in one transaction, so that a thousand are made at once.
void killedRun(const std::vector<std::int64_t>& pointers) {
    things().open();
    {
        PrintClaims killed(things(), thingWords());
        ASSERT_EQ(rt::logout(60, {&things()}), 0);
        for (std::int64_t p : pointers)
            ASSERT_EQ(claimAt(killed, p), PrintClaims::Outcome::Claimed) << killed.lastError();
        ASSERT_EQ(rt::commit(), 0);
    }
    things().close();
}

// Runs SQL on the record file through a connection of its own.
void onTheFile(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("THINGS.KVF", &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

long claimRows() {
    sqlite3* db = nullptr;
    sqlite3_open("THINGS.KVF", &db);
    sqlite3_stmt* count = nullptr;
    long rows = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM write_notes", -1, &count, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW)
        rows = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    sqlite3_close(db);
    return rows;
}

TEST(ClaimsPutBack, AKilledRunsThousandClaimsGoBackInAboutOneTransaction) {
    testsupport::TempDir dir{/*enter=*/true};
    std::vector<std::string> names;
    for (int i = 1; i <= 1000; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "T%04d", i);
        names.push_back(name);
    }
    const auto p = storeThings(names);
    testsupport::ProgramRun run;
    int opening = -1, putBack = -1;
    run.run([&] {
        killedRun(p);
        // Every transaction's commit deletes the file's journal: the calls of that step count
        // them (the fault never fails).
        testsupport::FaultyFileSystem counting;
        counting.inject({testsupport::FaultOp::Commit, "THINGS.KVF-journal", SQLITE_IOERR, EIO,
                         /*after=*/1 << 30});
        things().open();
        opening = counting.calls(testsupport::FaultOp::Commit);
        PutBackAbandonedClaims(things(), {thingWords()});
        putBack = counting.calls(testsupport::FaultOp::Commit) - opening;
        things().close();
    });
    EXPECT_LE(putBack, 2) << "a plain opening made " << opening;
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_THAT(run.boxes[0].text,
                HasSubstr("put back as they were before it: T0001/1, T0002/1, "));
    EXPECT_THAT(run.boxes[0].text, HasSubstr("T1000/1."));
    EXPECT_THAT(run.boxes[0].text, Not(HasSubstr("could not")));
    for (std::int64_t pointer : {p.front(), p[499], p.back()})
        EXPECT_EQ(countOf(pointer), 1);
    EXPECT_EQ(claimRows(), 0);
    EXPECT_EQ(notesLeft(), 0);
}

// A killed run's claims, then the record file or its claims damaged: the next opening says
// why (and the run after it, where it claims), and puts back nothing it cannot read.
TEST(ClaimsPutBack, WhatCannotBePutBackOrClaimedIsToldWithItsCause) {
    struct Case {
        const char* name;
        const char* damage;        // SQL on the record file after the killed run
        const char* opening;       // what the next opening says
        const char* notOpening;    // what it must not say
        const char* claimFailure;  // what a new claim says ("": it is made)
        long countAfter;           // the count of the killed run's thing after the opening
    } cases[] = {
        // A claims table of another shape: the file itself is refused as damaged (below).
        {"damaged claims table", "DROP TABLE write_notes; CREATE TABLE write_notes(damaged BLOB)",
         nullptr, nullptr, nullptr, 0},
        {"claim text that cannot be read", "UPDATE write_notes SET note = X'4C5A5A'",
         "The claims on these could not be read; they were left as they are: Anvil/2.",
         "put back as they were before it: Anvil", "", 2},
        {"claim text naming no field of the file",
         "UPDATE write_notes SET note = CAST('L416E76696C THI:NOSUCH:31:32' AS BLOB)",
         "The claims on these could not be read; they were left as they are: Anvil/2.",
         "put back as they were before it: Anvil", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir{/*enter=*/true};
        const auto p = storeThings({"Anvil", "Bolt"});
        testsupport::ProgramRun run;
        PrintClaims::Outcome outcome = PrintClaims::Outcome::Claimed;
        std::string claimError;
        int opened = 0;
        std::string refusedFile;
        run.run([&] {
            killedRun({p[0]});
            onTheFile(c.damage);
            opened = things().open();
            refusedFile = rt::errorFile();
            if (!c.opening) return;
            PutBackAbandonedClaims(things(), {thingWords()});
            PrintClaims next(things(), thingWords());
            outcome = claimAt(next, p[1]);
            claimError = next.lastError();
            next.settle(PrintRun{});
            things().close();
        });
        if (!c.opening) {
            EXPECT_EQ(opened, rt::FileError::FileSystemError);
            EXPECT_EQ(refusedFile, "THINGS.KVF");
            continue;
        }
        ASSERT_GE(run.boxes.size(), 1u);
        EXPECT_THAT(run.boxes[0].text, HasSubstr(c.opening));
        EXPECT_THAT(run.boxes[0].text, Not(HasSubstr(c.notOpening)));
        if (*c.claimFailure) {
            EXPECT_EQ(outcome, PrintClaims::Outcome::Failed);
            EXPECT_THAT(claimError, HasSubstr(c.claimFailure));
        } else {
            EXPECT_EQ(outcome, PrintClaims::Outcome::Claimed) << claimError;
        }
        EXPECT_EQ(countOf(p[0]), c.countAfter);
        EXPECT_EQ(countOf(p[1]), 1);
    }
}

TEST(ClaimsPutBack, AClaimAnotherStationSettledMeanwhileIsNeitherPutBackNorTold) {
    testsupport::TempDir dir{/*enter=*/true};
    const auto p = storeThings({"Anvil", "Bolt", "Cog"});
    PrintRun onPaper;
    onPaper.ending = PrintRun::Ending::OnPaper;
    onPaper.pagesOnPaper = {0};
    testsupport::ProgramRun run;
    PutBack result;
    run.run([&] {
        things().open();
        PrintClaims claims(things(), thingWords());
        for (std::int64_t pointer : p)
            ASSERT_EQ(claimAt(claims, pointer), PrintClaims::Outcome::Claimed);
        // Another station takes the claims of Anvil and Bolt, puts them back itself (as a
        // station that found the run's note unlocked does) and claims them for a run of its
        // own, still going when this run settles.
        std::string tag;
        for (const fs::directory_entry& e : fs::directory_iterator("print-claims"))
            tag = e.path().filename().string();
        testsupport::StationThread station([&](testsupport::StationThread& self) {
            things().open();
            for (std::int64_t pointer : {p[0], p[1]}) {
                ASSERT_EQ(things().getPointer(pointer), 0);
                things().buf().setInteger("THI:COUNT", 1);
                ASSERT_EQ(things().putDroppingNote(tag), 0);
            }
            PrintClaims theirs(things(), thingWords());
            for (std::int64_t pointer : {p[0], p[1]})
                ASSERT_EQ(claimAt(theirs, pointer), PrintClaims::Outcome::Claimed);
            self.ready();
            self.waitForRelease();
            theirs.settle(onPaper);
            things().close();
        });
        ASSERT_TRUE(station.waitReady());
        result = claims.settle(PrintRun{});
        station.join();
        things().close();
    });
    EXPECT_THAT(result.putBack, testing::ElementsAre("Cog/1"));
    EXPECT_TRUE(result.failed.empty());
    EXPECT_TRUE(result.changedElsewhere.empty());
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_THAT(run.boxes[0].text, Not(HasSubstr("could not")));
    EXPECT_THAT(run.boxes[0].text, Not(HasSubstr("Anvil")));
    // The other station's run printed Anvil and Bolt: they stay counted; Cog went back.
    EXPECT_EQ(countOf(p[0]), 2);
    EXPECT_EQ(countOf(p[1]), 2);
    EXPECT_EQ(countOf(p[2]), 1);
    EXPECT_EQ(claimRows(), 0);
}

TEST(ClaimsPutBack, AFullDiskUnderTheNotesStopsTheRunAtItsFirstClaimAndSaysSo) {
    if (geteuid() != 0) GTEST_SKIP() << "a small file system of its own is mounted as root";
    testsupport::TempDir dir{/*enter=*/true};
    const auto p = storeThings({"Anvil", "Bolt"});
    fs::create_directory("print-claims");
    const pid_t child = fork();
    if (child == 0) {
        // The notes' folder on a full file system of this process's own.
        if (unshare(CLONE_NEWNS) != 0 ||
            mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", "print-claims", "tmpfs", 0, "size=4k") != 0)
            _exit(77);
        {
            std::ofstream fill("print-claims/filler");
            const std::string block(4096, 'x');
            for (int i = 0; i < 4 && fill; ++i)
                fill << block << std::flush;
        }
        things().open();
        PrintClaims claims(things(), thingWords());
        int wrong = 0;
        for (std::int64_t pointer : p) {
            const PrintClaims::Outcome outcome = claimAt(claims, pointer);
            if (outcome != PrintClaims::Outcome::Stopped ||
                claims.lastError().find("the disk holding the claims notes is full") ==
                    std::string::npos) {
                std::fprintf(stderr, "claim %d: %s\n", static_cast<int>(outcome),
                             claims.lastError().c_str());
                ++wrong;
            }
        }
        long notes = 0;
        for (const fs::directory_entry& e : fs::directory_iterator("print-claims"))
            notes += e.path().extension() == ".claims";
        things().close();
        _exit(wrong == 0 && notes == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no file system of its own could be mounted";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(countOf(p[0]), 1);
    EXPECT_EQ(countOf(p[1]), 1);
    EXPECT_LE(claimRows(), 0);
}

TEST(ClaimsPutBack, ARunEndingWhileAnotherStationHoldsTheFileWaitsOnceAndLeavesItsClaims) {
    testsupport::TempDir dir{/*enter=*/true};
    std::vector<std::string> names;
    for (int i = 1; i <= 20; ++i)
        names.push_back("Thing " + std::to_string(i));
    const auto p = storeThings(names);
    PrintRun firstOnPaper;
    firstOnPaper.ending = PrintRun::Ending::OnPaper;
    firstOnPaper.pagesOnPaper = {0};
    testsupport::ShortWaitSeconds seconds(50);  // a wait of five is a quarter of a second
    testsupport::ProgramRun run;
    PutBack result;
    std::chrono::steady_clock::duration took{};
    run.run([&] {
        things().open();
        PrintClaims claims(things(), thingWords());
        for (std::size_t i = 0; i < p.size(); ++i) {
            ASSERT_EQ(things().getPointer(p[i]), 0);
            ASSERT_EQ(claims.claim([] { return PrintClaims::Verdict::Claim; },
                                   [] { things().buf().setInteger("THI:COUNT", 2); }),
                      PrintClaims::Outcome::Claimed);
            claims.placeLast(i == 0 ? 0 : 1);
        }
        // Another station stops in the middle of its write transaction.
        testsupport::StationThread station([](testsupport::StationThread& self) {
            things().open();
            ASSERT_EQ(rt::logout(60, {&things()}), 0);
            self.ready();
            self.waitForRelease();
            rt::rollback();
            things().close();
        });
        ASSERT_TRUE(station.waitReady());
        const auto started = std::chrono::steady_clock::now();
        result = claims.settle(firstOnPaper);
        took = std::chrono::steady_clock::now() - started;
        station.join();
        // Once the station goes on, the next opening puts back what the run could not.
        PutBackAbandonedClaims(things(), {thingWords()});
        things().close();
    });
    // A wait a claim would be nineteen waits.
    EXPECT_LT(took, seconds(5) * 3);
    EXPECT_TRUE(result.putBack.empty());
    EXPECT_EQ(result.failed.size(), 19u);
    EXPECT_EQ(result.why,
              "THINGS.KVF: Error #32 - File Is Already Locked (another station holds it)");
    ASSERT_EQ(run.boxes.size(), 2u);
    EXPECT_THAT(run.boxes[0].text, HasSubstr("another station holds it"));
    EXPECT_THAT(run.boxes[1].text, HasSubstr("put back as they were before it: Thing 2/1, "));
    EXPECT_EQ(countOf(p[0]), 2);
    for (std::size_t i = 1; i < p.size(); ++i)
        EXPECT_EQ(countOf(p[i]), 1);
    EXPECT_EQ(claimRows(), 0);
    EXPECT_EQ(notesLeft(), 0);
}

}  // namespace
