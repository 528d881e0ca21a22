// Untagging contacts while another station is frozen inside a commit of the tag file: each
// command removes the tags or ends the program with the halt, after one wait at most; a
// command never returns with the tags left while the rows show none.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "contacts/contact_procedures.h"
#include "drivers/driver.h"
#include "frame/codes.h"
#include "frame/globals.h"
#include "frame/program_end.h"
#include "frame/tag_writes.h"
#include "frame/tagging.h"
#include "records/mail.h"
#include "reference/reference_procedures.h"
#include "runtime/ui/dialogs.h"
#include "tests/support/short_wait_seconds.h"
#include "tests/support/station_thread.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

// The record files' wait is five of their seconds; a tag write waits as long for the lock.
constexpr int kWaitSecondMs = 40;
constexpr int kWaitMs = 5 * kWaitSecondMs;

// Another station stopped in the middle of a commit of the tag file: it holds the file
// exclusively (no one reads or writes it) for `holdMs`, then lets go.
class FrozenStation {
  public:
    explicit FrozenStation(int holdMs)
        : station_([holdMs](testsupport::StationThread& station) {
              sqlite3* db = nullptr;
              if (sqlite3_open("TagFile_.KVF", &db) != SQLITE_OK ||
                  sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
                  sqlite3_close(db);
                  return;
              }
              station.ready();
              std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
              sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
              sqlite3_close(db);
          }) {}
    bool frozen() { return station_.waitReady(); }
    void join() { station_.join(); }

  private:
    testsupport::StationThread station_;
};

enum class Command { Untag, UntagAll, Unselect };

const char* nameOf(Command c) {
    switch (c) {
        case Command::Untag:
            return "Untag";
        case Command::UntagAll:
            return "Untag All";
        case Command::Unselect:
            return "Unselect";
    }
    return "";
}

class UntagBesideFrozenStationTest : public testing::Test {
  protected:
    void SetUp() override {
        RegisterContactProcedures();
        RegisterReferenceProcedures();
        ResetProgramExitCode();
        GLO::TagCountTable = 0;
        SetTagWriteWait(kWaitMs);
    }
    void TearDown() override {
        SetTagWriteWait(5000);
        GLO::TagCountTable = 0;
    }

    // Three contacts, all tagged; the first two have first names beginning with "An".
    std::vector<std::int64_t> makeTaggedContacts() {
        std::vector<std::int64_t> pointers;
        MAIL.create();
        MAIL.open();
        for (const char* first : {"Andy", "Anna", "Bert"}) {
            MAIL.clear();
            MAI::FIRSTNAME.setText(first);
            MAI::LASTNAME.setText("Smith");
            MAIL.add();
            pointers.push_back(MAIL.pointer());
        }
        MAIL.close();
        OpenTagFile_();
        for (std::int64_t p : pointers)
            SetTag_(TAG::Contacts, static_cast<long>(p), "X");
        CloseTagFile_();
        return pointers;
    }

    testsupport::ShortWaitSeconds seconds{kWaitSecondMs};
};

TEST_F(UntagBesideFrozenStationTest, EachUntagRemovesTheTagsOrHaltsAfterOneWait) {
    for (const Command command : {Command::Untag, Command::UntagAll, Command::Unselect}) {
        for (const int waits : {1, 3, 6}) {
            SCOPED_TRACE(std::string(nameOf(command)) + ", frozen for " + std::to_string(waits) +
                         " waits");
            testsupport::TempDir dir{/*enter=*/true};
            const std::vector<std::int64_t> pointers = makeTaggedContacts();
            // The contacts the command untags: the highlighted one (Andy, first by first
            // name), every one, or those whose first name begins with "an".
            const std::size_t untagged = command == Command::Untag      ? 1
                                         : command == Command::UntagAll ? 3
                                                                        : 2;
            rt::Driver driver;
            driver.start(&BrowseMAIL);
            driver.waitWindow("Names And Information");
            const char* button = "&Untag";
            if (command == Command::UntagAll) button = "Unta&g All";
            if (command == Command::Unselect) {
                driver.press("&Search");
                driver.waitWindow("Enter Search Criteria");
                driver.type("MAI:FIRSTNAME", "an");
                driver.press("&Begin Search");
                driver.waitWindow("Begin Search");
                button = "&Unselect";
            }
            FrozenStation frozen(waits * kWaitMs);
            ASSERT_TRUE(frozen.frozen());
            const auto pressed = Clock::now();
            driver.press(button);
            // Until the command is done, or its first message.
            std::vector<std::string> captions;
            double commandMs = -1;
            for (int round = 0; round < 20 && !driver.ended(); ++round) {
                driver.settle();
                if (commandMs < 0)
                    commandMs =
                        std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
                auto dialogs = driver.backend().pendingDialogs();
                if (dialogs.empty()) break;
                captions.push_back(dialogs.front()->caption);
                rt::answerDialog(dialogs.front(), dialogs.front()->defaultButton);
            }
            const bool halted = ProgramExitCode() != 0;
            if (!halted) driver.press("Close");
            driver.finish();
            frozen.join();

            long left = 0;
            OpenTagFile_();
            for (std::size_t i = 0; i < untagged; ++i)
                left += GetTag_(TAG::Contacts, static_cast<long>(pointers[i]));
            CloseTagFile_();
            if (halted) {
                EXPECT_EQ(captions, std::vector<std::string>{"Halt"});
            } else {
                EXPECT_TRUE(captions.empty() || command == Command::Unselect);
                EXPECT_EQ(left, 0) << "the command ended without a word and left tags";
            }
            // A frozen station that outlasts the wait halts the command.
            if (waits > 1) {
                EXPECT_TRUE(halted);
            }
            // One wait, not one for the lock and another for the read, nor one a record.
            EXPECT_LT(commandMs, 2 * kWaitMs);
            ResetProgramExitCode();
        }
    }
}

}  // namespace
