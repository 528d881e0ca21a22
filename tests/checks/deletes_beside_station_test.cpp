// A list's Delete of a record that another station wrote after the list read it: refused as a
// stale write is ("This record was changed by another station."), whether the other station
// wrote before Delete was pressed or while the box confirming the delete was open, and the
// record stays as the other station left it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "checks/check_procedures.h"
#include "drivers/driver.h"
#include "records/all_files.h"
#include "records/blank.h"
#include "records/checks.h"
#include "runtime/text/fixed_text.h"
#include "tests/checks/check_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

enum class Moment { BeforeDelete, WhileConfirming };

struct ListCase {
    const char* title;
    void (*list)();
    rt::RecordFile* file;
    const rt::Field* field;  // what the other station writes
    const char* written;
};

// Two unprinted checks and two blank checks (Ann and Bob each, Ann highlighted first); the
// pointers of Ann's check and Ann's blank check.
std::vector<std::int64_t> makeFolder() {
    const auto checks = checktest::makeChecks(
        {checktest::Check("Ann", "Smith", "Payee 1"), checktest::Check("Bob", "Jones", "Payee 2")});
    for (const records::RecordFileEntry& entry : records::allRecordFiles())
        if (entry.file != &CHECKS) entry.file->create();
    BLANK.open();
    std::int64_t blankAnn = 0;
    for (const char* name : {"Ann", "Bob"}) {
        BLANK.clear();
        CHE1::CHECKID.setInteger(blankAnn == 0 ? 1 : 2);
        CHE1::FIRSTNAME.setText(name);
        CHE1::CHECKNUMBER.setText("0");
        BLANK.add();
        if (blankAnn == 0) blankAnn = BLANK.pointer();
    }
    BLANK.close();
    return {checks[0], blankAnn};
}

// Another station, with a connection of its own, writes `text` into the record.
void writeElsewhere(rt::RecordFile& file, const rt::Field& field, std::int64_t pointer,
                    const std::string& text) {
    std::thread([&] {
        ASSERT_EQ(file.open(), 0);
        ASSERT_EQ(file.getPointer(pointer), 0);
        field.setText(text);
        EXPECT_EQ(file.put(), 0);
        file.close();
    }).join();
}

// The record at `pointer` as it now stands: the field's text, or "(deleted)".
std::string storedText(rt::RecordFile& file, const rt::Field& field, std::int64_t pointer) {
    std::string text = "(deleted)";
    std::thread([&] {
        file.open();
        if (file.getPointer(pointer) == 0) text = std::string(rt::clip(field.text()));
        file.close();
    }).join();
    return text;
}

TEST(DeletesBesideStation, ADeleteOfARecordAnotherStationWroteSinceTheListReadItIsRefused) {
    const ListCase lists[] = {
        {"Post Checks To Print", &PostChecksToPrint, &CHECKS, &CHE::DONE, "Y"},
        {"Print Blank Checks ", &BrowseBlankChecks, &BLANK, &CHE1::CHECKNUMBER, "5001"},
    };
    for (const ListCase& list : lists) {
        for (Moment moment : {Moment::BeforeDelete, Moment::WhileConfirming}) {
            SCOPED_TRACE(std::string(list.title) + (moment == Moment::BeforeDelete
                                                        ? ", written before Delete"
                                                        : ", written while confirming"));
            testsupport::TempDir dir{/*enter=*/true};
            const auto pointers = makeFolder();
            const std::int64_t ann = list.file == &CHECKS ? pointers[0] : pointers[1];

            std::vector<std::string> messages;
            {
                rt::Driver d;
                d.start(list.list);
                d.waitWindow(list.title);
                if (moment == Moment::BeforeDelete)
                    writeElsewhere(*list.file, *list.field, ann, list.written);
                d.press("&Delete");
                for (int round = 0; round < 5; ++round) {
                    const auto dialogs = d.backend().pendingDialogs();
                    if (dialogs.empty()) break;
                    messages.push_back(dialogs.front()->text);
                    if (moment == Moment::WhileConfirming && round == 0)
                        writeElsewhere(*list.file, *list.field, ann, list.written);
                    d.answer("OK");
                }
                d.press("Close");
                ASSERT_TRUE(d.finish());
            }
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(messages.back(), "This record was changed by another station.");
            EXPECT_EQ(storedText(*list.file, *list.field, ann), list.written);
        }
    }
}

}  // namespace
