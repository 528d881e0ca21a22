// A commit that fails, at every writer of the program: the journal of the record file cannot be
// deleted (an I/O error there is the commit of the file's DELETE journal mode), and from that
// moment on it goes on failing, as a disk that broke does. Each writer says why in its own
// words, counts nothing as done, and the file reads afterwards as it was before.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "checks/check_procedures.h"
#include "contacts/contact_procedures.h"
#include "data_exchange/csv_file.h"
#include "data_exchange/data_exchange_procedures.h"
#include "data_exchange/grouped_adds.h"
#include "drivers/driver.h"
#include "frame/globals.h"
#include "frame/guarded_write.h"
#include "frame/print_claims.h"
#include "frame/program_end.h"
#include "frame/record_report.h"
#include "frame/tagging.h"
#include "frame/use_counts.h"
#include "genealogy/genealogy_procedures.h"
#include "records/blank.h"
#include "records/mail.h"
#include "records/tag_file.h"
#include "runtime/data/transaction.h"
#include "runtime/text/fixed_text.h"
#include "tests/checks/check_test_support.h"
#include "tests/frame/claim_notes.h"
#include "tests/frame/program_run.h"
#include "tests/frame/thing_claim_words.h"
#include "tests/frame/things_file.h"
#include "tests/genealogy/genealogy_fixture.h"
#include "tests/support/faulty_vfs.h"
#include "tests/support/file_bytes.h"
#include "tests/support/run_timers.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testsupport::things;
using testsupport::thingWords;

// Everything a record file holds, table by table and row by row, read through a connection of
// its own: a journal left behind by a failed commit is rolled back first, as any station's
// next opening does.
std::string contentsOf(const std::string& file) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open " + file;
    }
    std::vector<std::string> tables;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1,
                       &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    for (const std::string& table : tables) {
        out += "[" + table + "]\n";
        sqlite3_prepare_v2(db, ("SELECT * FROM \"" + table + "\"").c_str(), -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, c));
                out += "|" + std::string(bytes ? bytes : "", sqlite3_column_bytes(s, c));
            }
            out += "\n";
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

// What a run of the program said: every message box's text, and the halt's.
struct Said {
    std::vector<std::string> texts;
    std::string all() const {
        std::string joined;
        for (const std::string& t : texts)
            joined += t + "\n--\n";
        return joined;
    }
};

// Runs `body` as the program's main procedure, answering each box with its default.
Said runProgram(const std::function<void()>& body) {
    testsupport::ProgramRun run;
    run.run(body);
    Said said;
    for (const testsupport::ShownBox& b : run.boxes)
        said.texts.push_back(b.text);
    if (run.halted) said.texts.push_back("halt: " + run.haltMessage);
    return said;
}

// Answers every box the driven program shows with its default button, letting its timers
// run meanwhile, until it waits for nothing more.
void answerEverything(rt::Driver& d, Said& said) {
    for (int round = 0; round < 1000; ++round) {
        testsupport::runTimersToEnd(d);
        if (d.ended()) return;
        const auto dialogs = d.backend().pendingDialogs();
        if (dialogs.empty()) return;
        said.texts.push_back(dialogs.front()->text);
        rt::answerDialog(dialogs.front(), dialogs.front()->defaultButton);
    }
}

// Drives `procedure` with `script`, then answers what it still asks; a halt is said too.
Said drive(void (*procedure)(), const std::function<void(rt::Driver&, Said&)>& script) {
    ResetProgramExitCode();
    Said said;
    std::string halt;
    rt::Driver d;
    d.start([&] {
        try {
            procedure();
        } catch (const ProgramHalt& h) {
            halt = h.what();
        }
    });
    script(d, said);
    answerEverything(d, said);
    d.finish();
    if (!halt.empty()) said.texts.push_back("halt: " + halt);
    return said;
}

// --- the files of the rows ---

void storeThings(const std::vector<std::string>& names) {
    things().create();
    things().open();
    for (const std::string& name : names) {
        things().clear();
        things().buf().setText("THI:NAME", name);
        things().buf().setInteger("THI:COUNT", 1);
        things().add();
    }
    things().close();
}

// Claims every thing for a print run (its count 2), the claims written in one transaction.
void claimAll(PrintClaims& claims) {
    ASSERT_EQ(rt::logout(60, {&things()}), 0);
    things().set();
    while (things().next() == 0) {
        ASSERT_EQ(claims.claim([] { return PrintClaims::Verdict::Claim; },
                               [] { things().buf().setInteger("THI:COUNT", 2); }),
                  PrintClaims::Outcome::Claimed)
            << claims.lastError();
        claims.placeLast(0);
    }
    ASSERT_EQ(rt::commit(), 0);
}

// A contacts file of five distributors under one sponsor chain.
void storeMembers() {
    genealogytest::makeMembers({{"First", "D1", "S1"},
                                {"S1", "S1", "S2"},
                                {"S2", "S2", "S3"},
                                {"S3", "S3", ""},
                                {"Other", "D9", ""}});
}

long contactsTagged() {
    long count = -1;
    runProgram([&] {
        GLO::TagCountTable = 0;
        count = CountTags_(TAG::Contacts);
    });
    return count;
}

// --- the table ---

struct Row {
    const char* name;
    std::string file;  // the record file whose commit fails
    std::function<void()> prepare;
    // Does the work, calling `arm` just before the step whose commit fails first.
    std::function<Said(const std::function<void()>& arm)> act;
    std::vector<std::string> told;  // each in what the program said
    // Looks, once the disk works again, that nothing was counted as done (may be empty).
    std::function<void()> countedNothing = {};
};

std::vector<Row> rows() {
    std::vector<Row> r;
    const std::string ioError = "disk I/O error (2570)";

    // The first thing of the file read as a form has it, then written by `write`.
    const auto guarded = [](std::function<int()> write) {
        return [write](const std::function<void()>& arm) {
            int result = -1;
            Said said = runProgram([&] {
                UseFile(things());
                things().set();
                things().next();
                things().buf().setText("THI:NAME", "Alpha Two");
                arm();
                result = write();
                ReleaseFile(things());
            });
            EXPECT_EQ(result, GUARDED::Failed);
            return said;
        };
    };
    const auto twoThings = [] { storeThings({"Alpha", "Beta"}); };
    r.push_back({"a guarded update",
                 "THINGS.KVF",
                 twoThings,
                 guarded([] { return GuardedUpdate(things(), 0); }),
                 {"An error (" + ioError, "when attempting to update a record from the file"}});
    r.push_back({"a guarded delete",
                 "THINGS.KVF",
                 twoThings,
                 guarded([] { return GuardedDelete(things()); }),
                 {"An error (" + ioError, "when attempting to delete a record from the file"}});

    // One tag of the contacts table counted, then `write`: the count it answers after the
    // halt is the one it had.
    const auto tagWrite = [](std::function<void()> write) {
        return [write](const std::function<void()>& arm) {
            long counted = -1;
            Said said = runProgram([&] {
                CountTags_(TAG::Contacts);
                arm();
                try {
                    write();
                } catch (const ProgramHalt&) {
                    counted = CountTags_(TAG::Contacts);
                    throw;
                }
            });
            EXPECT_EQ(counted, 1);
            return said;
        };
    };
    const auto oneTag = [] { runProgram([] { SetTag_(TAG::Contacts, 1, "ONE"); }); };
    r.push_back({"SetTag_",
                 "TagFile_.KVF",
                 oneTag,
                 tagWrite([] { SetTag_(TAG::Contacts, 2, "TWO"); }),
                 {"halt: Error #90 - File System Error (SetTag_/ADD)"}});
    r.push_back({"ClrTag_",
                 "TagFile_.KVF",
                 oneTag,
                 tagWrite([] { ClrTag_(TAG::Contacts, 1); }),
                 {"halt: Error #90 - File System Error (ClrTag_/DELETE)"}});

    // A table sharing the file with another one is cleared a tag at a time, ten a step.
    r.push_back({"a clearing pass",
                 "TagFile_.KVF",
                 [] {
                     runProgram([] {
                         for (long pointer = 1; pointer <= 12; ++pointer)
                             SetTag_(TAG::Contacts, pointer, "ONE");
                         SetTag_(TAG::Invoices, 1, "ONE");
                     });
                 },
                 [](const std::function<void()>& arm) {
                     return runProgram([&] {
                         arm();
                         NewTag_(TAG::Contacts);
                     });
                 },
                 {"Error #90 - File System Error (NewTag_/SlowButSure/DELETE)"},
                 [] { EXPECT_EQ(contactsTagged(), 12); }});

    // The contacts list's buttons: every contact tagged, or every tag of the list cleared.
    const auto listButton = [](const char* button) {
        return [button](const std::function<void()>& arm) {
            return drive(&BrowseMAIL, [&](rt::Driver& d, Said&) {
                d.waitWindow("Names And Information");
                arm();
                d.press(button);
            });
        };
    };
    const auto oneContactTagged = [] { EXPECT_EQ(contactsTagged(), 1); };
    r.push_back({"Tag All",
                 "TagFile_.KVF",
                 [oneTag] {
                     storeMembers();
                     oneTag();
                 },
                 listButton("Tag &All"),
                 {"halt: Error #90 - "},
                 oneContactTagged});
    r.push_back({"Untag All",
                 "TagFile_.KVF",
                 [oneTag] {
                     storeMembers();
                     oneTag();
                 },
                 listButton("Unta&g All"),
                 {"halt: Error #90 - "},
                 oneContactTagged});

    // Claims put back by `settle` with the file open: none is said to be put back, and the
    // run's note stays for the next opening.
    using Settle = std::function<PutBack(const std::function<void()>& arm)>;
    const auto puttingBack = [](Settle settle) {
        return [settle](const std::function<void()>& arm) {
            PutBack result;
            Said said = runProgram([&] {
                things().open();
                result = settle(arm);
                things().close();
            });
            EXPECT_TRUE(result.putBack.empty());
            EXPECT_EQ(testsupport::claimNotesLeft(), 1);
            return said;
        };
    };
    const std::vector<std::string> leftClaimed = {
        "These could not be read and will be put back at the next opening of the list or the "
        "next print run: Anvil/2, Bolt/2.",
        "THINGS.KVF: Error #90 - File System Error (disk I/O error)."};
    r.push_back({"the end of a print run", "THINGS.KVF",
                 [] {
                     storeThings({"Anvil", "Bolt"});
                 },
                 puttingBack([](const std::function<void()>& arm) {
                     PrintClaims claims(things(), thingWords());
                     claimAll(claims);
                     arm();
                     return claims.settle(PrintRun{});
                 }),
                 leftClaimed});
    r.push_back({"the opening after a killed run", "THINGS.KVF",
                 [] {
                     storeThings({"Anvil", "Bolt"});
                     runProgram([] {
                         things().open();
                         {
                             PrintClaims killed(things(), thingWords());
                             claimAll(killed);
                         }
                         things().close();
                     });
                 },
                 puttingBack([](const std::function<void()>& arm) {
                     arm();
                     return PutBackAbandonedClaims(things(), {thingWords()});
                 }),
                 leftClaimed});

    const auto import = [](const std::function<void()>& arm) {
        return drive(&ImportMAIL, [&](rt::Driver& d, Said&) {
            d.answer("in.csv");
            d.waitWindow("Assign fields for Import...");
            d.choose(rt::ControlName::parse("1"), 1);
            d.choose(rt::ControlName::parse("2"), 1);  // MAI:FirstName
            d.press("&Assign");
            arm();
            d.press("&OK");
        });
    };
    const auto fiveLines = [] {
        fs::remove("MAIL.KVF");
        MAIL.create();
        testsupport::writeBytes("in.csv", "Ann1\r\nAnn2\r\nAnn3\r\nAnn4\r\nAnn5\r\n");
    };
    r.push_back({"an import group ended by its count",
                 "MAIL.KVF",
                 [fiveLines] {
                     fiveLines();
                     GroupedAdds::setGroupRecords(2);
                 },
                 [import](const std::function<void()>& arm) {
                     Said said = import(arm);
                     GroupedAdds::setGroupRecords(0);
                     return said;
                 },
                 {"The records of lines 1, 2 could not be kept in the file: Error #90 - ",
                  "Nothing was imported."}});

    // The group's second passes while the import reads line 26, the last of its first step
    // of 25 records: the group is then committed before the program waits for its next event.
    r.push_back({"an import group ended by its time",
                 "MAIL.KVF",
                 [] {
                     fs::remove("MAIL.KVF");
                     MAIL.create();
                     std::string lines;
                     for (int n = 1; n <= 40; ++n)
                         lines += "Ann" + std::to_string(n) + "\r\n";
                     testsupport::writeBytes("in.csv", lines);
                     const auto start = std::chrono::steady_clock::now();
                     GroupedAdds::setClock([start] {
                         return start + std::chrono::seconds(ImportLineNumber() >= 26 ? 2 : 0);
                     });
                 },
                 [import](const std::function<void()>& arm) {
                     Said said = import(arm);
                     GroupedAdds::setClock(nullptr);
                     return said;
                 },
                 {"The records of lines 1, 2, 3", "could not be kept in the file: Error #90 - ",
                  "Nothing was imported."}});

    r.push_back({"the blank checks' numbering",
                 "BLANK.KVF",
                 [] {
                     checktest::makeBlankChecks({"0", "0", "0"});
                     GLO::LastCheckNumber = "41";
                 },
                 [](const std::function<void()>& arm) {
                     Said said = drive(&EnterLastCheckNumber, [&](rt::Driver& d, Said&) {
                         d.waitWindow("Enter Last Check Number Used");
                         d.type("GLO:LastCheckNumber", "1000");
                         arm();
                         d.press("OK");
                     });
                     // No number was given after the one typed.
                     EXPECT_EQ(GLO::LastCheckNumber.clipped(), "1000");
                     return said;
                 },
                 {"An error (disk I/O error (2570)) was experienced when attempting to update a "
                  "record from the file.  Probable Cause: Blank.",
                  "An error was experienced when making changes to the Process:View file.  Error: "
                  "disk I/O error (2570)"}});

    r.push_back({"the blank checks' clearing",
                 "BLANK.KVF",
                 [] {
                     checktest::makeBlankChecks({"5", "6"});
                 },
                 [](const std::function<void()>& arm) {
                     return drive(&ClearBlankCheckNumbers, [&](rt::Driver&, Said&) { arm(); });
                 },
                 {"An error was experienced when making changes to the Process:View file.  Error: "
                  "disk I/O error (2570)"}});

    r.push_back({"the genealogy posting",
                 "MAIL.KVF",
                 storeMembers,
                 [](const std::function<void()>& arm) {
                     return runProgram([&] {
                         UseFile(MAIL);
                         MAIL.set();
                         MAIL.next();  // First, under S1, S2 and S3
                         arm();
                         LevelWalk();
                         ReleaseFile(MAIL);
                     });
                 },
                 {"An error (" + ioError, "when attempting to update a record from the file"}});
    return r;
}

TEST(FailedCommits, ACommitThatFailsIsToldChangesNothingAndCountsNothing) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        testsupport::TempDir dir{/*enter=*/true};
        row.prepare();
        std::string before;
        Said said;
        int failures = 0;
        {
            testsupport::FaultyFileSystem disk;
            said = row.act([&] {
                before = contentsOf(row.file);
                disk.inject({testsupport::FaultOp::Commit, row.file + "-journal",
                             SQLITE_IOERR_DELETE, EIO});
            });
            failures = disk.failures();
        }
        EXPECT_GT(failures, 0) << "no commit failed";
        for (const std::string& words : row.told)
            EXPECT_THAT(said.all(), HasSubstr(words));
        EXPECT_EQ(contentsOf(row.file), before) << said.all();
        if (row.countedNothing) row.countedNothing();
    }
}

}  // namespace
