// The "Printing Menu" and the card form through the driver: adding, copying and changing
// cards with pictures of each format, pictures chosen by long names, files that are no
// pictures, and clearing every card.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <filesystem>
#include <fstream>

#include "contacts/contact_procedures.h"
#include "contacts/contacts_list_window.h"
#include "invoices/invoice_procedures.h"
#include "labels/business_card_form_window.h"
#include "labels/business_card_list_window.h"
#include "labels/label_procedures.h"
#include "tests/labels/label_fixture.h"
#include "tests/runtime/system/picture_samples.h"
#include "tests/support/page_keeper.h"
#include "tests/support/short_wait_seconds.h"
#include "tests/support/station_thread.h"
#include "tests/support/temp_dir.h"

namespace {

using samples::asText;

using namespace labeltest;
using namespace windows::business_card_form::CardFormControl;
namespace ListControl = windows::business_card_list::CardListControl;

// Every card in business-name order: its business name and picture.
std::vector<std::pair<std::string, std::string>> storedCards() {
    std::vector<std::pair<std::string, std::string>> all;
    // Opens and closes the cards file itself, and each test calls it only after driver.finish()
    // has returned, either directly or through saveAndClose.
    CARDS.open();
    // Walking by the business-name key gives the order the tests compare against: Bmp Co, Gif Co,
    // Jpeg Co, Pcx Co, whatever order they were added in.
    CARDS.set(CAR::KEYBUSINESSNAME);
    // A return of 0 from next() counts as a record read and any other value ends the walk, so an
    // empty file gives an empty vector.
    while (CARDS.next() == 0)
        all.emplace_back(std::string(rt::clip(CAR::BUSINESSNAME.text())), CAR::PHOTOGRAPH.data());
    CARDS.close();
    return all;
}

// Each test gets a fresh temporary directory and a fresh driver. TearDown calls driver.finish() so
// the driver is ended even when an assertion ended the test early.
class CardListTest : public ::testing::Test {
  protected:
    void SetUp() override { RegisterLabelProcedures(); }
    void TearDown() override { driver.finish(); }

    // Writes the bytes to a file under the temporary directory. It first creates any folder named
    // in the path, which the long-name and folder-name tests need. Binary mode keeps the picture
    // bytes unaltered.
    std::filesystem::path writeFile(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = dir / name;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is handed to the form.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    void openList() {
        // Returns only once the list window is up. Tests call makeCards first, so the list opens
        // on known records.
        driver.start(&BrowsePrintBusinessCards);
        driver.waitWindow("Printing Menu");
    }
    // Chooses a file through "..." in the open form.
    void choosePicture(const std::filesystem::path& file) {
        // The file dialog is answered with the full path, so the form receives the whole name even
        // when its entry shows only part of it.
        driver.press("...");
        driver.answer(file.string());
    }
    // The picture as the form holds it, read back as text so it can be compared with the bytes
    // written to the file.
    std::string shownPicture() { return driver.active()->propText(Picture, PROP::ImageFromBlob); }
    // OK in the form, then Close in the "Printing Menu".
    void saveAndClose() {
        // Afterwards the driver has finished, which is the point at which the tests read the
        // stored cards.
        driver.press("OK");
        driver.waitWindow("Printing Menu");
        driver.press("Close");
        ASSERT_TRUE(driver.finish());
    }
    int rows() {
        const rt::ControlState* list = driver.active()->control(ListControl::List);
        // A list with no row model counts as empty rather than being read through a null pointer.
        return list->rows ? list->rows->rowCount() : 0;
    }

    // Declared before the driver, so the driver is destroyed first and the directory last. Every
    // file writeFile makes lies under this directory.
    testsupport::TempDir dir{/*enter=*/true};
    rt::Driver driver;
};

TEST_F(CardListTest, PicturesOfEachFormatAreStoredReopenedAndPrinted) {
    // Starts from no cards, so the four added below are the only rows.
    makeCards({});
    const std::pair<const char*, std::string> pictures[] = {
        {"Gif Co", asText(samples::gif())},
        {"Bmp Co", asText(samples::bmp())},
        {"Jpeg Co", asText(samples::jpeg(samples::JpegKind::Rgb))},
        {"Pcx Co", asText(samples::pcx24())},
    };
    openList();
    // With the list empty, Copy is expected to be disabled.
    EXPECT_TRUE(driver.active()->prop(ListControl::Copy, PROP::Disable));
    for (const auto& [business, bytes] : pictures) {
        driver.press("&Add");
        driver.waitWindow("Adding a Cards Record");
        driver.type(BusinessName, business);
        // Every file gets the same .pic extension whatever its format and is named after its
        // business, for example Gif Co.pic.
        choosePicture(writeFile(std::string(business) + ".pic", bytes));
        // The form must show exactly the bytes of the chosen file.
        EXPECT_EQ(shownPicture(), bytes);
        driver.press("OK");
        driver.waitWindow("Printing Menu");
    }
    EXPECT_EQ(rows(), 4);
    // Reopened, each card shows its own picture.
    driver.press("&Change");  // the last card written: "Pcx Co"
    driver.waitWindow("Changing a Cards Record");
    EXPECT_EQ(shownPicture(), pictures[3].second);
    driver.press("Cancel");
    driver.waitWindow("Printing Menu");
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
    // Read back in business-name order, so the expected pictures are entries 1, 0, 2 and 3 of the
    // table above.
    const auto stored = storedCards();
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[0], std::make_pair(std::string("Bmp Co"), pictures[1].second));
    EXPECT_EQ(stored[1], std::make_pair(std::string("Gif Co"), pictures[0].second));
    EXPECT_EQ(stored[2], std::make_pair(std::string("Jpeg Co"), pictures[2].second));
    EXPECT_EQ(stored[3], std::make_pair(std::string("Pcx Co"), pictures[3].second));
    // And printed, each in its own card.
    auto keeper = testsupport::installPageKeeper();
    // Four cards fit well within the ten that each style puts on its first page in the report
    // tests, so exactly one page is expected.
    EXPECT_EQ(printAtOnce(&PrintCardStyle5), RESP::Completed);
    ASSERT_EQ(keeper->printed.size(), 1u);
    std::vector<std::string> printed;
    for (const rt::PageItem& item : keeper->printed[0].items)
        if (const auto* i = std::get_if<rt::PageImage>(&item))
            printed.emplace_back(i->data.begin(), i->data.end());
    // Pictures come out in business-name order, the same order storedCards gives.
    EXPECT_EQ(printed, (std::vector<std::string>{pictures[1].second, pictures[0].second,
                                                 pictures[2].second, pictures[3].second}));
    // This fixture's TearDown does not reset the printer, so the test does it here after
    // installing the keeper.
    rt::printer().reset();
}

TEST_F(CardListTest, ALongChosenNameIsShownCutButLoadedWhole) {
    makeCards({});
    const std::string bytes = asText(samples::bmp());
    // The folder part makes the path long; writeFile creates the folder.
    const auto file = writeFile("a-folder-with-a-rather-long-name/and-a-picture-file.bmp", bytes);
    // The path must be longer than 40 characters, or the cut checked below would test nothing.
    ASSERT_GT(file.string().size(), 40u);
    openList();
    driver.press("&Add");
    driver.waitWindow("Adding a Cards Record");
    driver.type(BusinessName, "Long Path Co");
    choosePicture(file);
    // The entry keeps only the first 40 characters of the path.
    EXPECT_EQ(std::string(GLO::ImageFileName.view()), file.string().substr(0, 40));
    // The picture is still read from the whole path, not from the cut name.
    EXPECT_EQ(shownPicture(), bytes);
    saveAndClose();
    const auto stored = storedCards();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].second, bytes);
}

TEST_F(CardListTest, AFileThatIsNoPictureOrNoChoiceKeepsTheCardsPicture) {
    const std::string gif = asText(samples::gif());
    // One card whose tenth value, its picture, is the GIF sample.
    makeCards({{"Kept Co", "Kay", "", "", "", "", "", "", "", gif}});
    // A .bmp name over bytes that are plain words.
    const auto notAPicture = writeFile("notes.bmp", "these are words, not pixels");
    openList();
    driver.press("&Change");
    driver.waitWindow("Changing a Cards Record");
    EXPECT_EQ(shownPicture(), gif);
    driver.press("...");
    driver.answer(notAPicture.string());
    // The refusal names the full path and says that the shown picture stays.
    driver.expectMessage("The picture " + notAPicture.string() +
                         " could not be loaded (not a JPEG, GIF, BMP or PCX picture). The "
                         "picture shown is kept.");
    driver.answer("OK");
    EXPECT_EQ(shownPicture(), gif);
    driver.press("...");
    driver.cancel();  // no choice
    EXPECT_EQ(shownPicture(), gif);
    // A blank name typed into the entry loads nothing either.
    driver.type(ImageFileName, "");
    EXPECT_EQ(shownPicture(), gif);
    // A title is typed so the record is saved with a change, and the stored picture is checked
    // after that save.
    driver.type(Title, "Owner");
    saveAndClose();
    const auto stored = storedCards();
    ASSERT_EQ(stored.size(), 1u);
    // The GIF the card started with is still stored.
    EXPECT_EQ(stored[0].second, gif);
}

// A chosen name whose 40th character is a blank: the entry shows the first 40 characters and
// the picture is still read from the whole name.
TEST_F(CardListTest, AChosenNameWithABlankAsItsFortiethCharacterIsLoadedWhole) {
    makeCards({});
    const std::string bytes = asText(samples::bmp());
    // The directory's path with a trailing separator, which starts every file name below.
    const std::string folder = (dir / "").string();
    // Leaves at least one character of padding before index 39.
    ASSERT_LT(folder.size(), 39u);
    const auto file =
        writeFile(std::string(39 - folder.size(), 'p') + " folder/picture.bmp", bytes);
    // Index 39 is the 40th character, the last one the entry keeps.
    ASSERT_EQ(file.string()[39], ' ');
    openList();
    driver.press("&Add");
    driver.waitWindow("Adding a Cards Record");
    driver.type(BusinessName, "Blank Co");
    choosePicture(file);
    // The picture still loads, so the name was not cut at that blank.
    EXPECT_EQ(shownPicture(), bytes);
    saveAndClose();
    const auto stored = storedCards();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].second, bytes);
}

// A GIF cut short is refused like any file that is no picture: the card keeps its own.
TEST_F(CardListTest, ACutShortGifIsRefusedAndTheStoredPictureKept) {
    // The card starts with the pcx8 sample as its picture.
    const std::string stored = asText(samples::pcx8());
    makeCards({{"Kept Co", "Kay", "", "", "", "", "", "", "", stored}});
    const std::string gif = asText(samples::gif());
    // Drops the last four bytes of a valid GIF.
    const auto cut = writeFile("cut.gif", gif.substr(0, gif.size() - 4));
    openList();
    driver.press("&Change");
    driver.waitWindow("Changing a Cards Record");
    driver.press("...");
    driver.answer(cut.string());
    // Dismisses the refusal message, whose text the previous test checks.
    driver.answer("OK");
    // The stored picture is still shown, not the cut GIF.
    EXPECT_EQ(shownPicture(), stored);
    driver.type(Title, "Owner");
    saveAndClose();
    const auto cards = storedCards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].second, stored);
}

// A picture 300 by 150 pixels, as a BMP file's bytes.
std::string wideBmp() {
    // Draws a plain 300 by 150 image and saves it as BMP into an in-memory buffer. The test calls
    // this twice and compares the results, so each call is expected to give the same bytes.
    QImage image(300, 150, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Qt chooses the writer by the format name BMP.
    image.save(&buffer, "BMP");
    return bytes.toStdString();
}

TEST_F(CardListTest, ANameTypedIntoTheEntryShowsThePictureFittedInProportion) {
    makeCards({});
    const auto file = writeFile("wide.bmp", wideBmp());
    openList();
    driver.press("&Add");
    driver.waitWindow("Adding a Cards Record");
    driver.type(BusinessName, "Wide Co");
    // Typing the path into the entry also loads the picture, without the file dialog.
    driver.type(ImageFileName, file.string());
    // At most 100 dialog units on either side, the proportions of its own size kept.
    rt::Window* form = driver.active();
    // The image's own size, against which the fitted size is checked.
    const long long ownWidth = form->prop(Picture, PROP::ImageWidth);
    const long long ownHeight = form->prop(Picture, PROP::ImageHeight);
    // Wider than 100, so the picture has to be shrunk.
    ASSERT_GT(ownWidth, 100);
    EXPECT_EQ(form->prop(Picture, PROP::Width), 100);
    // Integer division: an own size of 300 by 150 would give 100 by 50.
    EXPECT_EQ(form->prop(Picture, PROP::Height), 100 * ownHeight / ownWidth);
    saveAndClose();
    const auto stored = storedCards();
    ASSERT_EQ(stored.size(), 1u);
    // The stored picture is the file's bytes, rebuilt by a second call.
    EXPECT_EQ(stored[0].second, wideBmp());
}

TEST_F(CardListTest, CopyMakesASecondCardWithTheSameTextsAndNoPicture) {
    makeCards(
        {{"Copy Co", "Cal", "Boss", "1 St", "Town", "1", "2", "e", "w", asText(samples::bmp())}});
    openList();
    // Copy opens the form in adding mode.
    driver.press("Cop&y");
    driver.waitWindow("Adding a Cards Record");
    EXPECT_EQ(shownPicture(), "");
    driver.press("OK");
    driver.waitWindow("Printing Menu");
    EXPECT_EQ(rows(), 2);
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
    const auto stored = storedCards();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].first, "Copy Co");
    EXPECT_EQ(stored[1].first, "Copy Co");
    // Both records share the business name, so their order is not checked. The test checks only
    // that exactly one of them has a picture.
    EXPECT_NE(stored[0].second.empty(), stored[1].second.empty());  // one with, one without
}

TEST_F(CardListTest, ClearAllAboveDeletesEveryCardAndClosesTheMenu) {
    std::vector<Card> cards;
    // Thirty cards named Biz0 to Biz29, none of them with a picture.
    for (int i = 0; i < 30; ++i)
        cards.push_back({"Biz" + std::to_string(i), "", "", "", "", "", "", "", "", ""});
    makeCards(cards);
    openList();
    driver.press("Clear All Above");
    // Running the driver's timers carries the clearing through. Afterwards the driver is expected
    // to have finished without Close being pressed.
    runTimers(driver);
    ASSERT_TRUE(driver.finish());
    EXPECT_TRUE(storedCards().empty());
}

TEST_F(CardListTest, AFailedDeleteIsToldAndTheClearingEndsNotCompleted) {
    makeCards({{"A Co", "", "", "", "", "", "", "", "", ""},
               {"B Co", "", "", "", "", "", "", "", "", ""}});
    testsupport::ShortWaitSeconds seconds(50);
    // Another station keeps the cards file locked.
    testsupport::StationThread station([](testsupport::StationThread& self) {
        CARDS.open();
        // The other thread reports ready only once it holds the lock, so the clearing below always
        // meets the lock.
        ASSERT_EQ(CARDS.lock(1), 0);
        self.ready();
        // Holds the lock until released, then unlocks and closes the file.
        self.waitForRelease();
        CARDS.unlock();
        CARDS.close();
    });
    // The clearing starts only after the lock is in place.
    ASSERT_TRUE(station.waitReady());
    long response = 0;
    // ClearAllCards runs inside the driver, and GLO::Response is copied out so it can be checked
    // after finish.
    driver.start([&] {
        ClearAllCards();
        response = GLO::Response;
    });
    runTimers(driver);
    driver.expectMessage(
        "An error was experienced when deleting a record from the Process:View file.  Error: File "
        "Is Already Locked (32)");
    // The active window's control 3 must not read Process Completed.
    EXPECT_NE(driver.active()->propText(3, PROP::Text), "Process Completed");
    driver.answer("OK");
    ASSERT_TRUE(driver.finish());
    // Joining waits until the other thread has unlocked and closed the file, before storedCards
    // opens it.
    station.join();
    // The clearing answers Cancelled, and both cards remain.
    EXPECT_EQ(response, RESP::Cancelled);
    EXPECT_EQ(storedCards().size(), 2u);
}

TEST_F(CardListTest, TheContactsListOpensTheLabelsEnvelopesAndCards) {
    // The contacts list also needs the contact and invoice procedures registered.
    RegisterContactProcedures();
    RegisterInvoiceProcedures();
    makeContacts({{"Al", "Adams", "", "", "", "", ""}});
    makeCards({});
    using namespace windows::contacts_list::ContactsControl;
    driver.start(&BrowseMAIL);
    driver.waitWindow("Names And Information");
    // With one contact and an empty cards file, all three tools are enabled.
    for (int control : {PrintTaggedLabels, ToolEnvelope, ToolBusinessCards})
        EXPECT_FALSE(driver.active()->prop(control, PROP::Disable)) << control;
    // The business-cards tool opens the cards list, and Close there returns to the contacts list.
    driver.press(ToolBusinessCards);
    driver.waitWindow("Printing Menu");
    driver.press("Close");
    driver.waitWindow("Names And Information");
    driver.press("Print Tagged Labels");
    driver.waitWindow("Select Type Of Label");
    driver.press("Close");
    driver.waitWindow("Names And Information");
}

// Folder names as the file system spells them: a name the entry can show reads as the user
// knows it, one with a character the entry lacks is said and the picture loads all the same,
// both when chosen and when the entry is left as it shows the name.
TEST_F(CardListTest, APictureInAFolderNamedWithAnyCharacterLoadsAndTheEntrySaysWhatItCannotHold) {
    struct Case {
        // The folder's name as raw bytes in the file system.
        const char* folder;
        const char* entryShows;  // the folder's name in the entry (Windows-1252)
        // The code point reported as missing from the entry; it is empty when the entry can show
        // the whole name.
        const char* unstorable;
    } cases[] = {
        {"jos\xC3\xA9", "jos\xE9", ""},
        {"\xC5\x82ukasz", "?ukasz", "U+0142"},
    };
    const std::string bytes = asText(samples::bmp());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entryShows);
        // Each pass starts from an empty cards file.
        makeCards({});
        const auto file = writeFile(std::string(c.folder) + "/p.bmp", bytes);
        openList();
        driver.press("&Add");
        driver.waitWindow("Adding a Cards Record");
        driver.type(BusinessName, "Name Co");
        choosePicture(file);
        // Only a folder with a character the entry lacks brings the message, which names the path
        // as the entry spells it.
        if (*c.unstorable) {
            driver.expectMessage("The name of the file " + (dir / c.entryShows).string() +
                                 "/p.bmp holds the character " + c.unstorable +
                                 ", which the Image File Name entry cannot hold: it shows a ? in "
                                 "its place. The file chosen is used all the same; a name typed "
                                 "into the entry must not hold that character.");
            driver.answer("OK");
        }
        // The entry holds the path built from entryShows, cut to 40 characters.
        EXPECT_EQ(std::string(GLO::ImageFileName.clipped()),
                  ((dir / c.entryShows).string() + "/p.bmp").substr(0, 40));
        // The picture loads from the real path whatever the entry shows.
        EXPECT_EQ(shownPicture(), bytes);
        saveAndClose();
        const auto stored = storedCards();
        ASSERT_FALSE(stored.empty());
        EXPECT_EQ(stored.back().second, bytes);
    }
}

}  // namespace
