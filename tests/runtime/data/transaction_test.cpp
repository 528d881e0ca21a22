/*
 * Checks transactions and noted writes on one record file in a temporary folder. Each test starts
 * from the fixture's file holding only Ann, whose pointer is kept in ann. A transaction opens with
 * rt::logout over a list of open files and ends with rt::commit or rt::rollback; both answer 0
 * when no transaction is open. A noted write pairs a put with a tag and text that writeNotes reads
 * back, and putDroppingNote writes the record while removing that note.
 */
#include "runtime/data/transaction.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "runtime/data/record_file.h"
#include "sample_files.h"
#include "tests/support/temp_dir.h"

namespace {

class TransactionTest : public ::testing::Test {
  protected:
    // Ann is the record every test starts with, so later counts such as 2 and 101 include her.
    void SetUp() override {
        ASSERT_EQ(people.create(), 0);
        ASSERT_EQ(people.open(), 0);
        people.clear();
        people.buf().setText("PEO:NAME", "Ann");
        people.buf().setInteger("PEO:NUMBER", 1);
        ASSERT_EQ(people.add(), 0);
        ann = people.pointer();
    }
    testsupport::TempDir dir{true};
    rt::RecordFile people{datatest::peopleDecl()};
    std::int64_t ann = 0;
};

TEST_F(TransactionTest, CommitKeepsAndRollbackUndoes) {
    ASSERT_EQ(rt::logout(1, {&people}), 0);
    // A second LOGOUT while one is open is refused, and the first transaction stays open for the
    // put below.
    EXPECT_EQ(rt::logout(1, {&people}), rt::FileError::LogoutActive);
    EXPECT_EQ(rt::errorText(), "LOGOUT Already Active");
    people.buf().setText("PEO:CITY", "Rome");
    ASSERT_EQ(people.put(), 0);
    ASSERT_EQ(rt::rollback(), 0);
    ASSERT_EQ(people.getPointer(ann), 0);
    // A text field reads back padded with spaces to its width, so an unwritten city is eight
    // spaces.
    EXPECT_EQ(people.buf().text("PEO:CITY"), std::string(8, ' '));

    // After a rolled-back PUT the buffer's record is still the file's: no false 89.
    ASSERT_EQ(rt::logout(1, {&people}), 0);
    people.buf().setText("PEO:CITY", "Oslo");
    ASSERT_EQ(people.put(), 0);
    ASSERT_EQ(rt::rollback(), 0);
    people.buf().setText("PEO:CITY", "Oslo");
    // The rollback ended the transaction, so this put writes outside one and must not answer
    // RecordChanged.
    EXPECT_EQ(people.put(), 0);

    ASSERT_EQ(rt::logout(1, {&people}), 0);
    people.clear();
    people.buf().setText("PEO:NAME", "Bob");
    people.buf().setInteger("PEO:NUMBER", 2);
    ASSERT_EQ(people.add(), 0);
    ASSERT_EQ(rt::commit(), 0);
    EXPECT_EQ(people.records(), 2);

    // An id handed out in a rolled-back transaction is not handed out again.
    ASSERT_EQ(rt::logout(1, {&people}), 0);
    people.buf().setInteger("PEO:NUMBER", 3);
    ASSERT_EQ(people.add(), 0);
    std::int64_t rolledBack = people.pointer();
    ASSERT_EQ(rt::rollback(), 0);
    people.buf().setInteger("PEO:NUMBER", 4);
    ASSERT_EQ(people.add(), 0);
    // The rolled-back add still used up its pointer, so the next add gets a higher one.
    EXPECT_GT(people.pointer(), rolledBack);
    // The rollback above already closed the transaction, so this add was written outside one, and
    // neither this rollback nor the commit has anything to end.
    EXPECT_EQ(rt::rollback(), 0);
    EXPECT_EQ(rt::commit(), 0);
}

TEST_F(TransactionTest, LogoutNeedsOpenFilesAndStreamBatchesWrites) {
    rt::RecordFile closed{datatest::notesDecl()};
    // One unopened file in the list fails the whole LOGOUT and leaves no transaction behind.
    EXPECT_EQ(rt::logout(1, {&people, &closed}), rt::FileError::FileNotOpen);
    EXPECT_FALSE(rt::logoutActive());

    ASSERT_EQ(people.lock(1), 0);
    ASSERT_EQ(people.stream(), 0);
    for (long n = 10; n < 110; ++n) {
        people.clear();
        people.buf().setInteger("PEO:NUMBER", n);
        ASSERT_EQ(people.add(), 0);
    }
    ASSERT_EQ(people.flush(), 0);
    ASSERT_EQ(people.unlock(), 0);
    // The 100 streamed adds carry the numbers 10 to 109, which makes 101 with Ann.
    EXPECT_EQ(people.records(), 101);
}

std::vector<rt::WriteNote> notesIn(rt::RecordFile& file) {
    // Starts at -1 so a writeNotes that never sets the error fails the check.
    int error = -1;
    std::vector<rt::WriteNote> found = file.writeNotes(error);
    EXPECT_EQ(error, 0);
    return found;
}

// A noted write and its note stand or fall together; a file made without notes (as every file
// before them) opens and takes them.
TEST_F(TransactionTest, AFileWithoutNotesOpensAndTakesANotedWriteWithItsVersion) {
    ASSERT_EQ(people.close(), 0);
    ASSERT_EQ(people.open(rt::ACCESS::ReadOnly | rt::ACCESS::DenyNone), 0);  // nothing noted
    EXPECT_TRUE(notesIn(people).empty());
    ASSERT_EQ(people.close(), 0);

    ASSERT_EQ(people.open(), 0);
    ASSERT_EQ(people.getPointer(ann), 0);
    people.buf().setText("PEO:CITY", "Rome");
    // The note keeps the tag, the written record's pointer and the text, as the checks below read
    // back.
    ASSERT_EQ(people.putNoted("run-1", "claim"), 0);
    const std::vector<rt::WriteNote> noted = notesIn(people);
    ASSERT_EQ(noted.size(), 1u);
    EXPECT_EQ(noted[0].tag, "run-1");
    EXPECT_EQ(noted[0].pointer, ann);
    EXPECT_EQ(noted[0].text, "claim");
    ASSERT_EQ(people.getPointer(ann), 0);
    // Each isAsNoted check follows a fresh getPointer, so it judges the record as it is now in the
    // file.
    EXPECT_TRUE(people.isAsNoted(noted[0]));

    // Another station writes the record: it is no longer as the noted write left it.
    std::thread([&] {
        people.open();
        people.getPointer(ann);
        people.buf().setText("PEO:CITY", "Oslo");
        EXPECT_EQ(people.put(), 0);
        people.close();
    }).join();
    ASSERT_EQ(people.getPointer(ann), 0);
    EXPECT_FALSE(people.isAsNoted(noted[0]));
    people.close();
    ASSERT_EQ(people.open(), 0);  // the table added keeps the file a record file
    people.close();
}

TEST_F(TransactionTest, ARolledBackWriteLeavesNoNoteAndADroppedNoteIsPutBackOnce) {
    ASSERT_EQ(rt::logout(1, {&people}), 0);
    ASSERT_EQ(people.getPointer(ann), 0);
    people.buf().setText("PEO:CITY", "Rome");
    ASSERT_EQ(people.putNoted("run-1", "claim"), 0);
    ASSERT_EQ(rt::rollback(), 0);
    EXPECT_TRUE(notesIn(people).empty());
    ASSERT_EQ(people.getPointer(ann), 0);
    EXPECT_EQ(people.buf().text("PEO:CITY"), std::string(8, ' '));

    people.buf().setText("PEO:CITY", "Rome");
    ASSERT_EQ(people.putNoted("run-1", "claim"), 0);
    // The empty text blanks the city, which the later reread shows as eight spaces.
    people.buf().setText("PEO:CITY", "");
    ASSERT_EQ(people.putDroppingNote("run-1"), 0);
    EXPECT_TRUE(notesIn(people).empty());
    // The note is gone: a second put-back writes nothing.
    ASSERT_EQ(people.getPointer(ann), 0);
    people.buf().setText("PEO:CITY", "Bern");
    // With the note dropped, the put-back is refused as RecordChanged, so Bern is never written.
    EXPECT_EQ(people.putDroppingNote("run-1"), rt::FileError::RecordChanged);
    ASSERT_EQ(people.getPointer(ann), 0);
    EXPECT_EQ(people.buf().text("PEO:CITY"), std::string(8, ' '));
    people.close();
}

}  // namespace
