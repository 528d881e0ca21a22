// The form engine over a real file: the auto-numbered insert, OK on an unchanged record,
// the close-confirmation table, required entries, the delete request, captions and Ctrl+'.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>

#include "engine_fixture.h"
#include "frame/file_hooks.h"
#include "frame/globals.h"
#include "frame/program_end.h"
#include "runtime/data/transaction.h"
#include "tests/support/damaged_key.h"
#include "tests/support/faulty_vfs.h"
#include "tests/support/short_wait_seconds.h"
#include "tests/support/temp_dir.h"

namespace {

namespace et = enginetest;

// Builds a ControlName that addresses a form control by its number, with the third member left
// empty; every driver.text and driver.type call below finds its field this way.
rt::ControlName number(int control) {
    return rt::ControlName{rt::ControlName::By::Number, control, {}};
}

// Runs the form on the driver's side through startForm, then checks the result from the test's
// side. records() reads the file and captions() reads the dialogs still waiting for an answer.
// started_ records whether the driver still has to be finished.
class FormEngineTest : public testing::Test {
  protected:
    void SetUp() override {
        // Each test sets its list and form options after this point, before startForm, because the
        // form reads them only when it runs.
        ResetProgramExitCode();  // a halt of an earlier test must not end this program
        et::listOptions() = {};
        et::formOptions() = {};
    }
    void TearDown() override {
        // Tests that finish the driver themselves and then start again set started_ back to false,
        // so one run is never finished twice. Clearing the hooks keeps a hook that captured a
        // test's local counter from outliving that test.
        if (started_) driver.finish();
        SetFileHooks(et::items(), {});
    }
    // Runs the form with `request` on the record numbered `recordNumber` (0: a cleared buffer).
    void startForm(long request, long long recordNumber = 0) {
        started_ = true;
        // This body runs on the driver's side. done turns true only once UpdateItem has returned,
        // that is, when the form has ended. response is copied out of GLO::Response before the
        // file is closed.
        driver.start([this, request, recordNumber] {
            rt::RecordFile& f = et::items();
            f.open();
            f.clear();
            // Record number 0 leaves the buffer cleared, as the insert requests need. Otherwise
            // the number is put in the buffer and the record is fetched by the number key; the
            // fetch's result is not checked here.
            if (recordNumber) {
                f.buf().setInteger(et::kNum, recordNumber);
                f.get(et::kKeyNum);
            }
            GLO::Request = request;
            et::UpdateItem();
            response = GLO::Response;
            f.close();
            done = true;
        });
        // After this call the tests read the window, its fields or the pending dialogs directly.
        driver.settle();
    }
    // The records in number order as "NAME/NUM".
    std::vector<std::string> records() {
        // Opens its own instance of ITEMS, walks it by the number key until next() stops returning
        // 0, and clips the padded name. What it shows is therefore what is stored in the file, not
        // what the form holds.
        std::vector<std::string> out;
        rt::RecordFile& f = et::items();
        f.open();
        f.set(et::kKeyNum);
        while (f.next() == 0)
            out.push_back(std::string(rt::clip(f.buf().text(et::kName))) + "/" +
                          std::to_string(f.buf().integer(et::kNum)));
        f.close();
        return out;
    }
    std::vector<std::string> captions() {
        // Gives the captions in the order the dialogs are pending. The tests expect at most one at
        // a time and answer it before the next appears.
        std::vector<std::string> out;
        for (const auto& d : driver.backend().pendingDialogs())
            out.push_back(d->caption);
        return out;
    }

    // The folder is entered, so every test makes ITEMS.KVF afresh in an empty folder.
    testsupport::TempDir dir{/*enter=*/true};
    rt::Driver driver;
    bool started_ = false;
    // The form side writes response and done. The test side reads them after settle() or finish().
    long response = 0;
    bool done = false;
};

TEST_F(FormEngineTest, AutoNumberedInsertTakesOneAboveTheHighestNumber) {
    struct Case {
        std::vector<std::string> names;
        long long highest;  // renumbered to this before the form opens
        long long expected;
    };
    // First case: an empty file, so the first number is 1. Second case: A, B and C get numbers 1,
    // 2 and 3, and then 3 is renumbered to 41. The numbers become 1, 2 and 41, so the form must
    // offer 41 + 1 = 42 and not the free 4.
    for (const Case& c : {Case{{}, 0, 1}, Case{{"A", "B", "C"}, 41, 42}}) {
        SCOPED_TRACE(c.expected);
        et::makeItems(c.names);
        if (c.highest) {  // numbers 1, 2 and 41: lower free numbers do not count
            rt::RecordFile& f = et::items();
            f.open();
            // Fetches record 3 by its number and writes it back under the highest number, keeping
            // its name.
            f.buf().setInteger(et::kNum, 3);
            f.get(et::kKeyNum);
            f.buf().setInteger(et::kNum, c.highest);
            f.put();
            f.close();
        }
        et::formOptions().path = InsertPath::AutoNumbered;
        // prime fills the name before the window opens; the test then overwrites it with KEPT.
        et::formOptions().prime = [] { et::items().buf().setText(et::kName, "NEW"); };
        startForm(REQ::Insert);
        driver.waitWindow("Adding a ITEMS Record");
        // Numbered at opening, but in the file only once OK adds it.
        EXPECT_EQ(records().size(), c.names.size());
        EXPECT_EQ(std::stoll(driver.text(number(et::kFormNum))), c.expected);
        driver.type(number(et::kFormName), "KEPT");
        driver.press("OK");
        driver.settle();
        EXPECT_TRUE(done);
        EXPECT_EQ(response, RESP::Completed);
        EXPECT_EQ(records().back(), "KEPT/" + std::to_string(c.expected));
        // Ends this case's form by hand and resets both flags, so the next case's startForm starts
        // clean and TearDown does not finish it again.
        driver.finish();
        started_ = false;
        done = false;
    }
}

TEST_F(FormEngineTest, ANumberThatCannotBeClaimedAsksWarning25AndCancelAddsNothing) {
    // Shortens the lock wait, so each failed claim returns quickly instead of holding the test up.
    testsupport::ShortWaitSeconds seconds(100);  // the claim's wait for the lock runs out
    et::makeItems({"A", "B"});
    et::formOptions().path = InsertPath::AutoNumbered;
    // Another station holds the file in a transaction for as long as the form tries.
    rt::RecordFile& f = et::items();
    f.open();
    // logout starts a transaction on this thread's instance of the file and holds it until
    // rollback() below. Until then the form's claim of a number cannot get the file.
    ASSERT_EQ(rt::logout(1, {&f}), 0);
    startForm(REQ::Insert);
    EXPECT_THAT(captions(), testing::ElementsAre("Auto Increment Error"));
    EXPECT_THAT(driver.backend().pendingDialogs()[0]->text,
                testing::HasSubstr("Error: File Is Already Locked (32)."));
    // Retry only tries the claim again. The lock is still held, so the same box comes back.
    driver.answer("Retry");
    EXPECT_THAT(captions(), testing::ElementsAre("Auto Increment Error"));
    driver.answer("Cancel");
    driver.settle();
    // The rollback comes only after the form has ended, so the form meets the held lock
    // throughout.
    rt::rollback();
    f.close();
    EXPECT_TRUE(done);
    EXPECT_EQ(response, RESP::Cancelled);
    EXPECT_EQ(driver.active(), nullptr);  // the window was never shown
    EXPECT_THAT(records(), testing::ElementsAre("A/1", "B/2"));
}

TEST_F(FormEngineTest, ACancelledNumberedInsertAddsNothingAndItsNumberIsGivenOutAgain) {
    et::makeItems({"A"});
    et::formOptions().path = InsertPath::AutoNumbered;
    et::formOptions().question = CloseQuestion::SaveChanges;
    startForm(REQ::Insert);
    driver.waitWindow("Adding a ITEMS Record");
    EXPECT_THAT(records(), testing::ElementsAre("A/1"));
    // Nothing was typed, so closing asks nothing even with SaveChanges set, and the number was
    // never written.
    driver.close();  // unchanged: no question
    driver.settle();
    EXPECT_TRUE(captions().empty());
    EXPECT_EQ(response, RESP::Cancelled);
    EXPECT_THAT(records(), testing::ElementsAre("A/1"));
    driver.finish();

    done = false;
    et::formOptions().prime = [] { et::items().buf().setText(et::kName, "NEXT"); };
    // The cancelled insert stored nothing, so the highest number is still 1 and this insert is
    // given 2 again.
    startForm(REQ::Insert);
    driver.waitWindow("Adding a ITEMS Record");
    driver.press("OK");
    driver.settle();
    EXPECT_EQ(response, RESP::Completed);
    EXPECT_THAT(records(), testing::ElementsAre("A/1", "NEXT/2"));
}

TEST_F(FormEngineTest, ANumberedInsertDuplicatingAnotherKeyIsRefusedAtOkAndAddsNothing) {
    // Record A carries code C1, so the primed code C1 collides with it on the code key, though the
    // number itself is free.
    et::makeItems({"A", "B"});  // codes C1 and C2
    et::formOptions().path = InsertPath::AutoNumbered;
    et::formOptions().prime = [] { et::items().buf().setText(et::kCode, "C1"); };
    startForm(REQ::Insert);
    driver.waitWindow("Adding a ITEMS Record");
    driver.type(number(et::kFormName), "NEW");
    driver.press("OK");
    ASSERT_THAT(captions(), testing::ElementsAre("Duplicate Key Error"));
    driver.answer("OK");
    // After the refusal the form stays open with its number. Changing the code alone lets the same
    // OK succeed, and the record is stored as number 3.
    driver.type(number(et::kFormCode), "C3");
    driver.press("OK");
    driver.settle();
    EXPECT_EQ(response, RESP::Completed);
    EXPECT_THAT(records(), testing::ElementsAre("A/1", "B/2", "NEW/3"));
}

TEST_F(FormEngineTest, ADamagedNumberKeyIsReportedAs46AndRebuiltOnYes) {
    et::makeItems(et::numberedNames(200));
    // Damages the pages of the rec_k1 key in the file itself. It takes 200 records for that key to
    // span enough pages to damage.
    testsupport::damageKeyPages("ITEMS.KVF", "rec_k1");
    et::formOptions().path = InsertPath::AutoNumbered;
    startForm(REQ::Insert);
    // The opening finds the damage: the user is asked before anything is read or written.
    EXPECT_EQ(captions(), std::vector<std::string>{"Invalid Key"});
    // Yes rebuilds the key. Then the form opens as usual, and closing it unchanged adds nothing.
    driver.answer("Yes");
    driver.waitWindow("Adding a ITEMS Record");
    driver.close();
    driver.settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(response, RESP::Cancelled);
    const std::vector<std::string> rows = records();
    ASSERT_EQ(rows.size(), 200u);
    // The rebuilt key still orders all 200 records by number, from N01/1 to N200/200.
    EXPECT_EQ(rows.front(), "N01/1");
    EXPECT_EQ(rows.back(), "N200/200");
}

TEST_F(FormEngineTest, AChangedAutoNumberedInsertAsksAndNoDeletesTheAddedRecord) {
    et::makeItems({"A"});
    et::formOptions().path = InsertPath::AutoNumbered;
    et::formOptions().question = CloseQuestion::SaveChanges;
    startForm(REQ::Insert);
    driver.waitWindow("Adding a ITEMS Record");
    driver.type(number(et::kFormName), "EDITED");
    driver.close();
    ASSERT_THAT(captions(), testing::ElementsAre("Update Cancelled"));
    // On an auto-numbered insert, No on the save question takes back the record the form had
    // added, so only A stays.
    driver.answer("No");
    driver.settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(response, RESP::Cancelled);
    EXPECT_THAT(records(), testing::ElementsAre("A/1"));
}

TEST_F(FormEngineTest, YesOnTheSaveQuestionRunsTheChecksOfOk) {
    et::makeItems({});
    et::formOptions().question = CloseQuestion::SaveChanges;
    startForm(REQ::Insert);
    // Only the number is filled in. The name, which is required, stays blank, so the checks of OK
    // must stop the save.
    driver.type(number(et::kFormNum), "7");  // the required name stays blank
    driver.close();
    ASSERT_THAT(captions(), testing::ElementsAre("Update Cancelled"));
    driver.answer("Yes");
    driver.settle();
    // Yes ran the checks of OK, and they failed. The form stays open with the focus on the blank
    // name, and nothing is written.
    EXPECT_FALSE(done);
    EXPECT_EQ(driver.active()->focus(), et::kFormName);
    EXPECT_TRUE(records().empty());
    driver.type(number(et::kFormName), "NAMED");
    driver.close();
    driver.answer("Yes");
    driver.settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(response, RESP::Completed);
    EXPECT_THAT(records(), testing::ElementsAre("NAMED/7"));
}

TEST_F(FormEngineTest, AReadErrorWhileNumberingClosesTheFormAndAddsNothing) {
    et::makeItems({"A"});
    et::formOptions().path = InsertPath::AutoNumbered;
    // The file is closed under the form before it reads the highest number.
    et::formOptions().prime = [] { et::items().close(); };
    startForm(REQ::Insert);
    ASSERT_THAT(captions(), testing::ElementsAre("Record Retrieval Error"));
    EXPECT_THAT(driver.backend().pendingDialogs()[0]->text, testing::HasSubstr("ITEMS"));
    driver.answer("OK");
    driver.settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(response, RESP::Cancelled);
    // The error comes before the window would appear, so no window is ever active.
    EXPECT_EQ(driver.active(), nullptr);  // the window was never shown
    EXPECT_THAT(records(), testing::ElementsAre("A/1"));
}

// Claiming the number writes to the file: a full disk then fails an insert, and the message
// says so and names the full disk, not a record that could not be read.
TEST_F(FormEngineTest, AFullDiskWhileClaimingTheNumberIsAnInsertErrorNamingTheFullDisk) {
    et::makeItems({"A"});
    et::formOptions().path = InsertPath::AutoNumbered;
    testsupport::FaultyFileSystem fs;
    // Fails writes to the journal. The claim writes to the file, so the insert fails before any
    // window opens.
    fs.inject({testsupport::FaultOp::Write, "-journal", SQLITE_FULL, ENOSPC});
    startForm(REQ::Insert);
    ASSERT_THAT(captions(), testing::ElementsAre("Record Insert Error"));
    EXPECT_EQ(driver.backend().pendingDialogs()[0]->text,
              "An error was experienced during the update of record.  Error: database or disk "
              "is full (13).");
    driver.answer("OK");
    driver.settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(response, RESP::Cancelled);
    // The fault is lifted before records() reads the file, so that read cannot fail.
    fs.clear();
    EXPECT_THAT(records(), testing::ElementsAre("A/1"));
}

TEST_F(FormEngineTest, OkOnAnUnchangedRecordWritesNothingAndCompletes) {
    et::makeItems({"A", "B"});
    int updates = 0;
    FileHooks hooks;
    // Counts the updates that get as far as the hook. An OK that writes nothing must leave the
    // counter at 0.
    hooks.finishUpdate = [&] { ++updates; };
    SetFileHooks(et::items(), hooks);
    startForm(REQ::Change, 2);
    driver.waitWindow("Changing a ITEMS Record");
    driver.press("OK");
    driver.settle();
    EXPECT_EQ(response, RESP::Completed);
    EXPECT_EQ(updates, 0);

    // The fixture's run was not finished here, so the earlier finish is left to TearDown. A single
    // typed change makes exactly one update.
    startForm(REQ::Change, 2);
    driver.type(number(et::kFormName), "BB");
    driver.press("OK");
    driver.settle();
    EXPECT_EQ(response, RESP::Completed);
    EXPECT_EQ(updates, 1);
    EXPECT_THAT(records(), testing::ElementsAre("A/1", "BB/2"));
}

TEST_F(FormEngineTest, CloseConfirmationTable) {
    struct Case {
        CloseQuestion question;
        bool edit;
        // An empty box means no question is asked. staysOpen cases keep the form open, so their
        // response is never checked, and 0 fills that column.
        std::string expectedBox;  // "" for none
        std::string answer;
        bool staysOpen;
        long response;
        std::string stored;  // record 1 afterwards
    };
    // The question style decides what Cancel asks. ConfirmCancel only asks whether to drop the
    // edit, so Yes there gives Cancelled. SaveChanges asks whether to save, so Yes gives
    // Completed. None closes without a box.
    const std::vector<Case> cases = {
        {CloseQuestion::SaveChanges, false, "", "", false, RESP::Cancelled, "A/1"},
        {CloseQuestion::SaveChanges, true, "Update Cancelled", "Yes", false, RESP::Completed,
         "EDITED/1"},
        {CloseQuestion::SaveChanges, true, "Update Cancelled", "No", false, RESP::Cancelled, "A/1"},
        {CloseQuestion::SaveChanges, true, "Update Cancelled", "Cancel", true, 0, "A/1"},
        {CloseQuestion::ConfirmCancel, true, "Update Cancelled", "Yes", false, RESP::Cancelled,
         "A/1"},
        {CloseQuestion::ConfirmCancel, true, "Update Cancelled", "No", true, 0, "A/1"},
        {CloseQuestion::None, true, "", "", false, RESP::Cancelled, "A/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.question) << " " << c.edit << " " << c.answer);
        et::makeItems({"A"});
        et::formOptions().question = c.question;
        startForm(REQ::Change, 1);
        if (c.edit) driver.type(number(et::kFormName), "EDITED");
        driver.press("Cancel");
        if (c.expectedBox.empty()) {
            EXPECT_TRUE(captions().empty());
        } else {
            ASSERT_THAT(captions(), testing::ElementsAre(c.expectedBox));
            driver.answer(c.answer);
        }
        driver.settle();
        EXPECT_EQ(done, !c.staysOpen);
        if (!c.staysOpen) {
            EXPECT_EQ(response, c.response);
        }
        // Typing the original name back makes the record unchanged again, so the second Cancel
        // closes without a question and the stored record is still A.
        if (c.staysOpen) {  // undo the edit: now it closes without a question
            driver.type(number(et::kFormName), "A");
            driver.press("Cancel");
            driver.settle();
            EXPECT_TRUE(done);
        }
        driver.finish();
        started_ = false;
        done = false;
        EXPECT_EQ(records().front(), c.stored);
    }
}

TEST_F(FormEngineTest, AChangeByAnotherStationShowsTheirVersionAndTheFormStays) {
    et::makeItems({"A"});
    startForm(REQ::Change, 1);
    driver.type(number(et::kFormName), "MINE");
    // Another station (this test's thread has its own instance of the file) changes it.
    rt::RecordFile& f = et::items();
    f.open();
    f.buf().setInteger(et::kNum, 1);
    ASSERT_EQ(f.get(et::kKeyNum), 0);
    f.buf().setText(et::kName, "THEIRS");
    ASSERT_EQ(f.put(), 0);
    f.close();
    driver.press("OK");
    // The form refuses to overwrite the other station's write. It loads their version into the
    // field and keeps the window open.
    ASSERT_THAT(captions(), testing::ElementsAre("Update Operation Error"));
    driver.answer("OK");
    EXPECT_FALSE(done);
    EXPECT_EQ(rt::clip(driver.text(number(et::kFormName))), "THEIRS");
    driver.type(number(et::kFormName), "MINE");
    // The form now holds their version, so this OK writes MINE over it.
    driver.press("OK");  // now over their version
    driver.settle();
    EXPECT_EQ(response, RESP::Completed);
    EXPECT_THAT(records(), testing::ElementsAre("MINE/1"));
}

TEST_F(FormEngineTest, AFailedUpdateOffersRetryAndNoClosesAfterTheSaveQuestion) {
    // Shortens the wait, so the guarded update gives up quickly while the transaction below is
    // held.
    testsupport::ShortWaitSeconds seconds(100);  // the guarded update's wait runs out
    et::makeItems({"A"});
    et::formOptions().question = CloseQuestion::SaveChanges;
    startForm(REQ::Change, 1);
    driver.type(number(et::kFormName), "MINE");
    // Another station holds the file in a transaction: the guarded update cannot start.
    rt::RecordFile& f = et::items();
    f.open();
    ASSERT_EQ(rt::logout(1, {&f}), 0);
    driver.press("OK");
    // The guarded update cannot start, and two boxes follow in turn: first the framing error, then
    // the update error, which offers a retry. No declines the retry.
    ASSERT_THAT(captions(), testing::ElementsAre("Transaction Framing Error"));
    driver.answer("OK");
    ASSERT_THAT(captions(), testing::ElementsAre("Record Update Error"));
    driver.answer("No");
    // Still changed: the close asks whether to save.
    ASSERT_THAT(captions(), testing::ElementsAre("Update Cancelled"));
    driver.answer("No");
    driver.settle();
    rt::rollback();
    f.close();
    EXPECT_EQ(response, RESP::Cancelled);
    EXPECT_THAT(records(), testing::ElementsAre("A/1"));
}

TEST_F(FormEngineTest, LookupOnEntryCallsTheSelectListOnlyForAValueNotFound) {
    et::makeItems({});
    et::makeCodes({"AA", "BB", "CC"});
    et::formOptions().codeLookup = true;
    // Posts a focus event to the code field, which makes the form look the code up on entry.
    auto focusCode = [&] {
        rt::Input in;
        in.kind = rt::Input::Kind::Focus;
        in.control = et::kFormCode;
        driver.active()->postInput(in);
        driver.settle();
    };
    et::formOptions().prime = [] { et::items().buf().setText(et::kCode, "BB"); };
    startForm(REQ::Insert);
    focusCode();
    // BB is among the codes, so the lookup finds it and no select list opens.
    EXPECT_EQ(driver.active()->title(), "Adding a ITEMS Record");  // found: no list
    driver.press("Cancel");
    driver.finish();

    et::formOptions().prime = [] { et::items().buf().setText(et::kCode, "BX"); };
    startForm(REQ::Insert);
    focusCode();
    // BX is not found, so the select list opens on the next code in order, CC.
    driver.waitWindow("Browse Items");  // the select list, on the first code after BX
    EXPECT_EQ(et::highlightedName(driver), "CC");
    driver.press("&Select");
    driver.waitWindow("Adding a ITEMS Record");
    EXPECT_EQ(rt::clip(driver.text(number(et::kFormCode))), "CC");
    // Picking a code only fills the field. The form stays open until Cancel ends it as Cancelled.
    driver.press("Cancel");  // the lookup's answer did not complete the form
    driver.settle();
    EXPECT_EQ(response, RESP::Cancelled);
}

TEST_F(FormEngineTest, RequiredEntryStopsTheAcceptAllPass) {
    et::makeItems({});
    startForm(REQ::Insert);
    driver.waitWindow("Adding a ITEMS Record");
    driver.type(number(et::kFormNum), "5");
    // The pass that accepts every entry stops at the blank required name, so nothing is written
    // and the form stays open.
    driver.press("OK");  // the name is required and blank
    driver.settle();
    EXPECT_FALSE(done);
    EXPECT_TRUE(records().empty());
    driver.type(number(et::kFormName), "NAMED");
    driver.press("OK");
    driver.settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(response, RESP::Completed);
    EXPECT_THAT(records(), testing::ElementsAre("NAMED/5"));
}

TEST_F(FormEngineTest, DuplicateOfAUniqueKeyIsNamedAndTheFormStays) {
    et::makeItems({"A"});
    startForm(REQ::Insert);
    driver.type(number(et::kFormName), "B");
    driver.type(number(et::kFormNum), "1");  // number 1 exists
    driver.press("OK");
    ASSERT_THAT(captions(), testing::ElementsAre("Duplicate Key Error"));
    // The box names the key that clashed, the number key, because number 1 already belongs to A.
    EXPECT_THAT(driver.backend().pendingDialogs()[0]->text, testing::HasSubstr("ITM:KEYNUM"));
    driver.answer("OK");
    EXPECT_FALSE(done);
    // The focus goes to the name field after the duplicate box, and the form stays open for a
    // correction.
    EXPECT_EQ(driver.active()->focus(), et::kFormName);
    driver.press("Cancel");
}

TEST_F(FormEngineTest, DeleteRequestAsksWithoutAWindow) {
    et::makeItems({"A", "B"});
    startForm(REQ::Delete, 1);
    ASSERT_THAT(captions(), testing::ElementsAre("Confirm Delete"));
    // A delete request shows only the confirmation box, never the form window.
    EXPECT_EQ(driver.active(), nullptr);
    driver.answer("Cancel");
    driver.settle();
    EXPECT_EQ(response, RESP::Cancelled);
    EXPECT_EQ(records().size(), 2u);
    driver.finish();

    startForm(REQ::Delete, 1);
    driver.answer("OK");
    driver.settle();
    // OK deleted record 1, so only B/2 is left.
    EXPECT_EQ(response, RESP::Completed);
    EXPECT_THAT(records(), testing::ElementsAre("B/2"));
}

TEST_F(FormEngineTest, CaptionsFollowTheRequestAndTheStyle) {
    et::makeItems({"A"});
    // With StringControl the request text goes into a caption control, and the title stays the
    // form's own.
    et::formOptions().caption = CaptionStyle::StringControl;
    startForm(REQ::Change, 1);
    EXPECT_EQ(driver.active()->propText(et::kFormCaption, PROP::Text), "Record will be Changed");
    EXPECT_EQ(driver.active()->title(), "Item Form");
    driver.press("Cancel");
    driver.finish();

    et::formOptions().caption = CaptionStyle::StatusText;
    startForm(REQ::Insert);
    // With StatusText the request text goes into status field 1 instead.
    EXPECT_EQ(driver.active()->status(1), "Adding a ITEMS Record");
    driver.press("Cancel");
}

TEST_F(FormEngineTest, CtrlQuoteRecallsTheValuesLastSaved) {
    et::makeItems({"A", "B"});
    et::formOptions().ditto = true;
    startForm(REQ::Change, 1);
    // Nothing has been saved yet, so recalling fills the name with blanks.
    driver.key("Ctrl+'");  // nothing saved yet: a blank name
    EXPECT_EQ(rt::clip(driver.text(number(et::kFormName))), "");
    driver.type(number(et::kFormName), "SAVED");
    driver.press("OK");
    driver.settle();
    EXPECT_EQ(response, RESP::Completed);
    driver.finish();

    startForm(REQ::Change, 2);
    EXPECT_EQ(rt::clip(driver.text(number(et::kFormName))), "B");
    driver.key("Ctrl+'");
    // The values saved by the first form's OK outlast that form and are recalled into a different
    // record.
    EXPECT_EQ(rt::clip(driver.text(number(et::kFormName))), "SAVED");
    driver.press("Cancel");
}

TEST_F(FormEngineTest, AfterAnotherStationsChangeCtrlQuoteBringsBackWhatTheUserTriedToSave) {
    et::makeItems({"A"});
    et::formOptions().ditto = true;
    startForm(REQ::Change, 1);
    driver.type(number(et::kFormName), "MINE");
    rt::RecordFile& f = et::items();  // another station (this thread) changes the record
    f.open();
    f.buf().setInteger(et::kNum, 1);
    ASSERT_EQ(f.get(et::kKeyNum), 0);
    f.buf().setText(et::kName, "THEIRS");
    ASSERT_EQ(f.put(), 0);
    f.close();
    driver.press("OK");
    // The other station's change makes OK fail. The form shows their version, but it keeps what
    // the user tried to save, and Ctrl+' brings that back.
    ASSERT_THAT(captions(), testing::ElementsAre("Record Was Not Updated"));
    driver.answer("OK");
    EXPECT_EQ(rt::clip(driver.text(number(et::kFormName))), "THEIRS");
    EXPECT_EQ(driver.active()->focus(), et::kFormName);
    driver.key("Ctrl+'");
    EXPECT_EQ(rt::clip(driver.text(number(et::kFormName))), "MINE");
    driver.press("OK");
    driver.settle();
    EXPECT_EQ(response, RESP::Completed);
    EXPECT_THAT(records(), testing::ElementsAre("MINE/1"));
}

}  // namespace
