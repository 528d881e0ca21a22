// The claims of a run killed as its document was about to take its name stay only where the
// document did take it: a part file removed since (as the next run in its folder removes a
// killed run's) is not a document renamed, even when an older file holds the name.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "drivers/driver.h"
#include "frame/print_claims.h"
#include "frame/record_report.h"
#include "runtime/data/record_file.h"
#include "runtime/text/hex_text.h"
#include "tests/frame/things_file.h"
#include "tests/support/print_endings.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Case {
    const char* name;
    std::function<void(const fs::path& part, const fs::path& target)> afterKill;
    bool onPaper;
};

TEST(ClaimsOfAKilledRun, StayOnlyWhereTheDocumentTookItsName) {
    const Case cases[] = {
        {"renamed into place", [](auto& part, auto& target) { fs::rename(part, target); }, true},
        {"still under its temporary name", [](auto&, auto&) {}, false},
        {"its part file removed", [](auto& part, auto&) { fs::remove(part); }, false},
        {"its part file removed, an older document under the name",
         [](auto& part, auto& target) {
             std::ofstream(target) << "%PDF older";
             fs::remove(part);
         },
         false},
    };
    const ClaimWords words{"things", "Things"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir{/*enter=*/true};
        rt::RecordFile& file = testsupport::things();
        rt::Field count(file, "THI:COUNT");
        ASSERT_EQ(file.create(), 0);
        ASSERT_EQ(file.open(), 0);
        file.clear();
        count.setText("1");
        ASSERT_EQ(file.add(), 0);
        const auto pointer = file.pointer();
        const fs::path target = dir / "things.pdf";
        const fs::path part = dir / "things.pdf.part-Ab12Cd";
        {
            PrintClaims claims(file, words);
            ASSERT_EQ(claims.claim([] { return PrintClaims::Verdict::Claim; },
                                   [&] { count.setText("2"); }),
                      PrintClaims::Outcome::Claimed);
            claims.placeLast(0);
            std::ofstream(part) << "%PDF complete";
            PrintRun planned;
            planned.ending = PrintRun::Ending::OnPaper;
            planned.pagesOnPaper = {0};
            ASSERT_TRUE(claims.notePaper(planned, part.string()));
            // The run ends here unsettled, as a killed one does.
        }
        file.close();
        c.afterKill(part, target);
        // The next opening, on a thread of its own as the program runs it.
        rt::Driver d;
        d.start([&] {
            file.open();
            PutBackAbandonedClaims(file, {words});
            file.close();
        });
        testsupport::answerToTheEnd(d);
        ASSERT_EQ(file.open(), 0);
        ASSERT_EQ(file.getPointer(pointer), 0);
        EXPECT_EQ(count.text(), c.onPaper ? "2" : "1");
        file.close();
    }
}

std::string identityOf(const fs::path& file) {
    struct stat about {};
    ::stat(file.c_str(), &about);
    return "file:" + std::to_string(about.st_dev) + ":" + std::to_string(about.st_ino);
}

// What someone who may write in the data folder plants among the notes reaches nothing outside
// it: a note naming files elsewhere deletes none, a note that is a link is not followed, and a
// named pipe under a note's name does not hold the opening.
TEST(ClaimsOfAKilledRun, WhatIsPlantedAmongTheNotesReachesNothingOutside) {
    testsupport::TempDir elsewhere;
    const fs::path victim = elsewhere / "important.txt";
    const fs::path partShaped = elsewhere / "report.pdf.part-abc123";
    const fs::path linked = elsewhere / "bashrc";
    for (const fs::path& f : {victim, partShaped, linked})
        std::ofstream(f) << "theirs";
    testsupport::TempDir dir{/*enter=*/true};
    rt::RecordFile& file = testsupport::things();
    ASSERT_EQ(file.create(), 0);
    fs::create_directory("print-claims");
    std::ofstream("print-claims/THINGS.KVF-planted1.claims")
        << "kind " << rt::toHex("things") << "\npaper " << rt::toHex(victim.string()) << " "
        << identityOf(victim) << " 1\n";
    std::ofstream("print-claims/THINGS.KVF-planted2.claims")
        << "kind " << rt::toHex("things") << "\npaper " << rt::toHex(partShaped.string()) << " "
        << identityOf(partShaped) << " 1\n";
    fs::create_symlink(linked, "print-claims/THINGS.KVF-linked.claims");
    ASSERT_EQ(::mkfifo("print-claims/THINGS.KVF-pipe.claims", 0666), 0);

    // The opening, in a process of its own, so that one held for good is seen and ended.
    const pid_t opening = fork();
    if (opening == 0) {
        file.open();
        PrintClaims(file, {"things", "Things"}).claimedByOtherRuns();
        PutBackAbandonedClaims(file, {{"things", "Things"}});
        file.close();
        _exit(0);
    }
    int status = -1;
    for (int wait = 0; wait < 1000 && waitpid(opening, &status, WNOHANG) == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (waitpid(opening, &status, WNOHANG) == 0) {
        kill(opening, SIGKILL);
        waitpid(opening, &status, 0);
        ADD_FAILURE() << "the opening waits for good on the named pipe";
    }
    for (const fs::path& f : {victim, partShaped, linked}) {
        EXPECT_TRUE(fs::exists(f)) << f;
        std::ifstream in(f);
        std::string text;
        in >> text;
        EXPECT_EQ(text, "theirs") << f;
    }
}

// A notes folder that is a link to a folder elsewhere is neither read nor written: nothing
// there is removed, and a run claims nothing rather than keep its note there.
TEST(ClaimsOfAKilledRun, ANotesFolderThatIsALinkIsNotFollowed) {
    testsupport::TempDir elsewhere;
    const fs::path theirs = elsewhere / "THINGS.KVF-theirs.claims";
    std::ofstream(theirs) << "kind " << rt::toHex("things") << "\n";
    testsupport::TempDir dir{/*enter=*/true};
    rt::RecordFile& file = testsupport::things();
    ASSERT_EQ(file.create(), 0);
    fs::create_directory_symlink(elsewhere.path(), "print-claims");
    ASSERT_EQ(file.open(), 0);
    file.clear();
    ASSERT_EQ(file.add(), 0);
    PutBackAbandonedClaims(file, {{"things", "Things"}});
    PrintClaims claims(file, {"things", "Things"});
    EXPECT_EQ(claims.claim([] { return PrintClaims::Verdict::Claim; }, [] {}),
              PrintClaims::Outcome::Stopped);
    EXPECT_FALSE(claims.lastError().empty());
    file.close();
    EXPECT_TRUE(fs::exists(theirs));
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.path()), fs::directory_iterator()), 1);
}

}  // namespace
