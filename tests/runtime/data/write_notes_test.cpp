// Noted writes: a PUT and its note stand or fall together, a file made without notes opens and
// takes them, and a put-back that drops the note happens once.

#include <gtest/gtest.h>

#include <thread>

#include "runtime/data/record_file.h"
#include "runtime/data/transaction.h"
#include "sample_files.h"
#include "tests/support/temp_dir.h"

namespace {

class WriteNotesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Made and closed with no noted write: a file as older programs made it.
        ASSERT_EQ(people.create(), 0);
        ASSERT_EQ(people.open(), 0);
        people.clear();
        people.buf().setText("PEO:NAME", "Ann");
        ASSERT_EQ(people.add(), 0);
        ann = people.pointer();
        ASSERT_EQ(people.close(), 0);
    }
    std::vector<rt::WriteNote> notes() {
        int error = -1;
        std::vector<rt::WriteNote> found = people.writeNotes(error);
        EXPECT_EQ(error, 0);
        return found;
    }
    testsupport::TempDir dir{true};
    rt::RecordFile people{datatest::peopleDecl()};
    std::int64_t ann = 0;
};

TEST_F(WriteNotesTest, AFileWithoutNotesOpensAndTakesANotedWriteWithItsVersion) {
    ASSERT_EQ(people.open(rt::ACCESS::ReadOnly | rt::ACCESS::DenyNone), 0);  // nothing noted
    EXPECT_TRUE(notes().empty());
    ASSERT_EQ(people.close(), 0);

    ASSERT_EQ(people.open(), 0);
    ASSERT_EQ(people.getPointer(ann), 0);
    people.buf().setText("PEO:CITY", "Rome");
    ASSERT_EQ(people.putNoted("run-1", "claim"), 0);
    const std::vector<rt::WriteNote> noted = notes();
    ASSERT_EQ(noted.size(), 1u);
    EXPECT_EQ(noted[0].tag, "run-1");
    EXPECT_EQ(noted[0].pointer, ann);
    EXPECT_EQ(noted[0].text, "claim");
    ASSERT_EQ(people.getPointer(ann), 0);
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

TEST_F(WriteNotesTest, ARolledBackWriteLeavesNoNoteAndADroppedNoteIsPutBackOnce) {
    ASSERT_EQ(people.open(), 0);
    ASSERT_EQ(rt::logout(1, {&people}), 0);
    ASSERT_EQ(people.getPointer(ann), 0);
    people.buf().setText("PEO:CITY", "Rome");
    ASSERT_EQ(people.putNoted("run-1", "claim"), 0);
    ASSERT_EQ(rt::rollback(), 0);
    EXPECT_TRUE(notes().empty());
    ASSERT_EQ(people.getPointer(ann), 0);
    EXPECT_EQ(people.buf().text("PEO:CITY"), std::string(8, ' '));

    people.buf().setText("PEO:CITY", "Rome");
    ASSERT_EQ(people.putNoted("run-1", "claim"), 0);
    people.buf().setText("PEO:CITY", "");
    ASSERT_EQ(people.putDroppingNote("run-1"), 0);
    EXPECT_TRUE(notes().empty());
    // The note is gone: a second put-back writes nothing.
    ASSERT_EQ(people.getPointer(ann), 0);
    people.buf().setText("PEO:CITY", "Bern");
    EXPECT_EQ(people.putDroppingNote("run-1"), rt::FileError::RecordChanged);
    ASSERT_EQ(people.getPointer(ann), 0);
    EXPECT_EQ(people.buf().text("PEO:CITY"), std::string(8, ' '));
    people.close();
}

}  // namespace
