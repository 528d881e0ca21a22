// The contact search over a file whose last-name key is damaged. Damage already there when
// the search opens the file is found by the opening: the key rebuild is offered before the
// search window shows. Damage that comes while the file is open is met by the search: the
// read error names error 46 and the rebuild is offered, whichever way the matches were to
// be used. Yes rebuilds the keys and the search finds every match; No ends the program and
// leaves the file and the tags as they were.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "contacts/contact_procedures.h"
#include "drivers/driver.h"
#include "frame/codes.h"
#include "frame/globals.h"
#include "frame/tagging.h"
#include "records/mail.h"
#include "runtime/text/fixed_text.h"
#include "tests/frame/program_run.h"
#include "tests/support/damaged_key.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kSmiths = 40;
constexpr const char* kLastNameIndex = "rec_k6";  // MAI:KEYLASTNAME, the seventh key

// 200 contacts, kSmiths of them named Smith and the rest Jones.
void makeDamagedContacts() {
    RegisterContactProcedures();
    MAIL.remove();  // CREATE never replaces a file
    MAIL.create();
    MAIL.open();
    for (int i = 0; i < 200; ++i) {
        MAIL.clear();
        MAI::FIRSTNAME.setText("First" + std::to_string(i));
        MAI::LASTNAME.setText(i % 5 == 0 ? "Smith" : "Jones");
        MAIL.add();
    }
    MAIL.close();
}

void damageLastNameKey() {
    testsupport::damageKeyPages("MAIL.KVF", kLastNameIndex, /*whileOpen=*/true);
}

// The program: the contact search on its own; its answer is kept.
long searchResponse = 0;
void SearchContacts() {
    GLO::Request = REQ::Search;
    SearchMAIL();
    searchResponse = GLO::Response;
}

// The search for last names beginning with "Sm" (a start in the last-name key), up to the
// question of what to do with the matches. `whileOpen` runs once the file is open.
void searchSmiths(rt::Driver& d, const std::function<void()>& whileOpen = nullptr) {
    d.waitWindow("Enter Search Criteria");
    if (whileOpen) whileOpen();
    d.type("MAI:LASTNAME", "Sm");
    d.press("&Search Type");
    d.waitWindow("Match Type for STRING Field");
    d.press("&Begins with this");
    d.press("OK");
    d.waitWindow("Enter Search Criteria");
    d.press("&Begin Search");
    d.waitWindow("Begin Search");
}

// Counted afresh from the file: the test thread's own count cache knows nothing of the
// program's tag writes.
long taggedContacts() {
    GLO::TagCountTable = 0;
    OpenTagFile_();
    const long count = CountTags_(TAG::Contacts);
    CloseTagFile_();
    return count;
}

// What the matches were to be used for, as chosen in "Begin Search".
const char* const kUses[] = {"&Edit", "&Select"};

constexpr const char* kInvalidKey =
    "Invalid Key: MAIL.KVF key file is invalid.  Do you want to rebuild the key?";

TEST(ContactSearchDamagedKey, DamageFoundAtOpeningIsRebuiltOnYesBeforeTheSearch) {
    testsupport::TempDir dir{/*enter=*/true};
    makeDamagedContacts();
    damageLastNameKey();

    searchResponse = 0;
    rt::Driver driver;
    driver.start(SearchContacts);
    auto dialogs = driver.backend().pendingDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs.front()->caption + ": " + dialogs.front()->text, kInvalidKey);
    driver.answer("Yes");
    searchSmiths(driver);
    driver.press("&Select");
    ASSERT_TRUE(driver.finish());
    EXPECT_TRUE(driver.backend().pendingDialogs().empty());
    EXPECT_EQ(searchResponse, -kSmiths);
    EXPECT_EQ(taggedContacts(), kSmiths);
}

TEST(ContactSearchDamagedKey, DamageMetInTheSearchIsRebuiltOnYesAndTheNextSearchFindsEveryMatch) {
    for (const char* use : kUses) {
        SCOPED_TRACE(use);
        testsupport::TempDir dir{/*enter=*/true};
        makeDamagedContacts();

        std::vector<std::string> boxes;
        searchResponse = 0;
        rt::Driver driver;
        driver.start(SearchContacts);
        searchSmiths(driver, damageLastNameKey);
        driver.press(use);
        for (int i = 0; i < 3; ++i) {
            auto dialogs = driver.backend().pendingDialogs();
            if (dialogs.empty()) break;
            boxes.push_back(dialogs.front()->caption + ": " + dialogs.front()->text);
            driver.answer(dialogs.front()->caption == "Invalid Key" ? "Yes" : "OK");
        }
        ASSERT_TRUE(driver.finish());
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0],
                  "Record Retrieval Error: Error: (Key File Must Be Rebuilt (46)) attempting to "
                  "access a record from the MAIL file.  Returning to previous window.");
        EXPECT_EQ(boxes[1], kInvalidKey);
        EXPECT_EQ(searchResponse, RESP::Cancelled);
        EXPECT_EQ(taggedContacts(), 0);  // a search stopped by an error tags nothing

        // The same search again: every Smith is found, in the last-name key.
        rt::Driver again;
        again.start(SearchContacts);
        searchSmiths(again);
        again.press("&Select");
        ASSERT_TRUE(again.finish());
        EXPECT_TRUE(again.backend().pendingDialogs().empty());
        EXPECT_EQ(searchResponse, -kSmiths);
        EXPECT_EQ(taggedContacts(), kSmiths);
    }
}

TEST(ContactSearchDamagedKey, NoEndsTheProgramAndChangesNothing) {
    struct Case {
        const char* when;
        const char* use;  // nullptr: the program ends before the search window shows
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        {"found at opening", nullptr, {"Invalid Key", "Halt"}},
        {"met in the search", "&Edit", {"Record Retrieval Error", "Invalid Key", "Halt"}},
        {"met in the search", "&Select", {"Record Retrieval Error", "Invalid Key", "Halt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.when) + (c.use ? std::string(" ") + c.use : ""));
        testsupport::TempDir dir{/*enter=*/true};
        makeDamagedContacts();
        std::string before;
        auto damage = [&] {
            damageLastNameKey();
            before = testsupport::readBytes("MAIL.KVF");
        };
        if (!c.use) damage();

        testsupport::ProgramRun run;
        // OK on a retrieval error, No on the rebuild.
        run.answers = c.use ? std::deque<int>{0, BTN::No} : std::deque<int>{BTN::No};
        bool searching = false;
        run.run(SearchContacts, [&](rt::Driver& d) {
            if (searching || !c.use) return false;
            searching = true;
            searchSmiths(d, damage);
            d.press(c.use);
            return true;
        });
        EXPECT_EQ(run.captions(), c.captions);
        EXPECT_TRUE(run.halted);
        EXPECT_EQ(run.haltMessage, "Invalid Key!");
        EXPECT_TRUE(testsupport::readBytes("MAIL.KVF") == before) << "the file changed";
        EXPECT_EQ(taggedContacts(), 0);
    }
}

}  // namespace
