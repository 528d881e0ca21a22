// The blank checks through their list and form over a real BLANK file: pictures of the four
// formats stored, reopened and printed; the stored picture kept unless a file was chosen and
// decoded; a cancelled new blank check removed; the client copied only when chosen; the
// three-up and one-up pages with the picture and the bank line.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <cstdlib>
#include <fstream>
#include <tuple>

#include "checks/check_procedures.h"
#include "checks/picture_fit.h"
#include "contacts/contact_procedures.h"
#include "frame/codes.h"
#include "frame/globals.h"
#include "records/blank.h"
#include "records/mail.h"
#include "runtime/qt/page_painter.h"
#include "runtime/qt/print_backend.h"
#include "runtime/text/fixed_text.h"
#include "tests/checks/check_test_support.h"
#include "tests/runtime/system/picture_samples.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace checktest;
using testing::Contains;
using testing::HasSubstr;

// Copies the sample's bytes one for one into a string, so they can be written to a file and
// compared with the picture field, whose data() is a string.
std::string asText(const samples::Bytes& b) {
    return std::string(b.begin(), b.end());
}

// Binary mode keeps the picture bytes unchanged. A relative path lands in the current folder,
// which is the fixture's entered TempDir.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// One blank check as read back: the first name and the check number with their padding clipped,
// and the raw picture bytes.
struct StoredBlank {
    std::string first, number, picture;
};

// Reads the BLANK records in the order set() with no key gives, which the tests take as the order
// stored. The file is closed afterwards so the procedure under test can open it again.
std::vector<StoredBlank> storedBlanks() {
    std::vector<StoredBlank> all;
    BLANK.open();
    BLANK.set();
    // next() returns 0 for each record it reads; the CHE1 fields then hold that record.
    while (BLANK.next() == 0)
        all.push_back({std::string(rt::clip(CHE1::FIRSTNAME.text())),
                       std::string(rt::clip(CHE1::CHECKNUMBER.text())), CHE1::PHOTOGRAPH.data()});
    BLANK.close();
    return all;
}

// Keeps only the image items of a page, in the order they appear in its item list.
std::vector<rt::PageImage> imagesOf(const rt::Page& page) {
    std::vector<rt::PageImage> out;
    for (const rt::PageItem& item : page.items)
        if (const auto* image = std::get_if<rt::PageImage>(&item)) out.push_back(*image);
    return out;
}

class BlankChecksTest : public testing::Test {
  protected:
    // The procedures are registered before any driver starts one. recordPrintedPages starts
    // collecting printed pages, and BLANK and MAIL are created empty in the entered TempDir.
    void SetUp() override {
        RegisterContactProcedures();
        RegisterCheckProcedures();
        recordPrintedPages();
        BLANK.create();
        MAIL.create();
    }
    // finish ends whatever procedure is still running, so nothing carries over into the next test.
    void TearDown() override { driver.finish(); }

    // A new blank check for `first` through "&Add", its picture chosen from `picture` (empty:
    // none).
    void addBlankCheck(const std::string& first, const std::string& picture) {
        driver.press("&Add");
        driver.waitWindow("Enter Check Information");
        driver.type("CHE1:FIRSTNAME", first);
        driver.type("CHE1:CHECKNAME", first + " Payer");
        driver.type("CHE1:BANKNAME", "First Bank");
        driver.type("CHE1:TRANSIT", "123456789");
        driver.type("CHE1:ACCOUNTNUMBER", "987654");
        // With an empty picture the "..." button is never pressed, so the check is stored without
        // a picture.
        if (!picture.empty()) {
            driver.press("...");
            driver.answer(picture);
        }
        driver.press("OK");
        // The list's title is matched with its trailing space, as every wait in these tests does.
        driver.waitWindow("Print Blank Checks ");
    }

    // dir is declared before driver, so the folder is entered before the driver exists and is left
    // only after the driver is destroyed.
    testsupport::TempDir dir{/*enter=*/true};
    rt::Driver driver;
};

TEST_F(BlankChecksTest, EachPictureFormatIsStoredReopenedAndPrinted) {
    // One picture per format. Its bytes are also what the stored field and the printed image must
    // hold.
    const std::pair<const char*, std::string> pictures[] = {
        {"a.gif", asText(samples::gif())},
        {"a.bmp", asText(samples::bmp())},
        {"a.jpg", asText(samples::jpeg(samples::JpegKind::Rgb))},
        {"a.pcx", asText(samples::pcx8())},
    };
    for (const auto& [name, bytes] : pictures)
        writeFile(name, bytes);
    driver.start(&BrowseBlankChecks);
    driver.waitWindow("Print Blank Checks ");
    for (const auto& [name, bytes] : pictures)
        addBlankCheck(std::string("P") + name, (dir.path() / name).string());
    const auto stored = storedBlanks();
    // Records come back in the order added, so stored[i] belongs to pictures[i].
    ASSERT_EQ(stored.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(stored[i].picture, pictures[i].second) << pictures[i].first;
    // With 1000 as the last number used, the checks are numbered 1001 to 1004 in stored order:
    // Pa.gif gets 1001 and Pa.bmp 1002.
    driver.press("Set Check Numbers");
    driver.waitWindow("Enter Last Check Number Used");
    driver.type("GLO:LastCheckNumber", "1000");
    driver.press("OK");
    runPassToEnd(driver);
    driver.waitWindow("Print Blank Checks ");
    // Reopened, the form shows the stored picture.
    driver.press("&Open");
    driver.waitWindow("Enter Check Information");
    // Control 31 is read through its ImageFromBlob property; a non-empty value means the form
    // loaded the picture from the record.
    EXPECT_FALSE(driver.active()->propText(31, PROP::ImageFromBlob).empty());
    driver.press("Cancel");
    driver.waitWindow("Print Blank Checks ");
    driver.press("Print Checks 1 Up");
    printWithoutPreview(driver);
    driver.waitWindow("Print Blank Checks ");  // one up: the list stays
    // One-up printing gives one page per check, so four checks make four pages.
    ASSERT_EQ(printedPages().size(), 4u);
    // First-name order: Pa.bmp, Pa.gif, Pa.jpg, Pa.pcx; numbered in the order they were
    // stored.
    const int order[] = {1, 0, 2, 3};
    // The check number sits between C signs and the transit number between A signs, and the
    // account number is followed by a C. The spacing is fixed.
    const char* bankLines[] = {
        "C1002C A123456789A            987654C", "C1001C A123456789A            987654C",
        "C1003C A123456789A            987654C", "C1004C A123456789A            987654C"};
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(pictures[order[page]].first);
        const auto images = imagesOf(printedPages()[page]);
        ASSERT_EQ(images.size(), 1u);
        const std::string& bytes = pictures[order[page]].second;
        EXPECT_EQ(images[0].data, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        // Every source picture, whatever its pixel size, prints 500 by 500, the same box the PDF
        // test measures as 500 thousandths of an inch.
        EXPECT_EQ(images[0].width, 500);
        EXPECT_EQ(images[0].height, 500);
        EXPECT_THAT(textsOf(printedPages()[page]), Contains(HasSubstr(bankLines[page])));
    }
    // The one-up position is copied out before recordPrintedPages starts a new collection.
    const auto oneUp = imagesOf(printedPages()[0])[0];
    recordPrintedPages();
    driver.press("Print Checks 3 Up");
    printWithoutPreview(driver);
    ASSERT_TRUE(driver.finish());          // three up: the list closed itself
    // Four checks at three per page give one page of three and one page of one.
    ASSERT_EQ(printedPages().size(), 2u);  // three and one
    const auto threeUp = imagesOf(printedPages()[0]);
    ASSERT_EQ(threeUp.size(), 3u);
    // The three-up picture stands 21 to the left of and 11 below the one-up one, and each
    // check 3510 below the one before.
    EXPECT_EQ(threeUp[0].x, oneUp.x - 21);
    EXPECT_EQ(threeUp[0].y, oneUp.y + 11);
    EXPECT_EQ(threeUp[1].y - threeUp[0].y, 3510);
    EXPECT_EQ(threeUp[2].y - threeUp[1].y, 3510);
}

// Each case opens a check that already holds kept.bmp, acts on the form, then presses OK. Only the
// long-path case decodes a new file, so only it replaces the picture.
TEST_F(BlankChecksTest, TheStoredPictureIsKeptUnlessAFileWasChosenAndDecoded) {
    const std::string kept = asText(samples::bmp());
    const std::string other = asText(samples::gif());
    writeFile("kept.bmp", kept);
    writeFile("not-a-picture.gif", "plain text, no picture");
    // Pictures whose files lie: half of the data before an end marker, and a header asking
    // for 3 planes x 65535 bytes x 65535 lines (12.9 GB) over a few bytes.
    writeFile("half.jpg",
              asText(samples::cutInItsFirstScan(samples::jpeg(samples::JpegKind::Rgb))));
    writeFile("huge.pcx", asText(samples::pcxClaiming(3, 65535, 65535)));
    // Builds the action for a file the decoder rejects: choose the file, expect the message naming
    // its path and the decoder's reason, then dismiss it. name and why are captured by value, so
    // the returned lambda outlives the call to refused.
    const auto refused = [&](const char* name, const char* why) {
        return [&dir = dir, name, why](rt::Driver& d) {
            const std::string path = (dir.path() / name).string();
            d.press("...");
            d.answer(path);
            d.expectMessage("The file is not a picture that can be shown:\n" + path + "\n" + why);
            d.answer("OK");
        };
    };
    // A path far longer than the 40 characters the name entry shows.
    const std::string longFolder = (dir.path() / std::string(60, 'd')).string();
    std::filesystem::create_directories(longFolder);
    const std::string longPath = longFolder + "/picture.gif";
    writeFile(longPath, other);
    // stored points at the bytes the record must hold once the case has run.
    struct Case {
        const char* what;
        std::function<void(rt::Driver&)> act;
        const std::string* stored;
    };
    const Case cases[] = {
        {"tabbing through the name and onto ...",
         [](rt::Driver& d) {
             // Six Tabs walk over the file name entry and "..." without pressing it, so the
             // picture must stay.
             for (int i = 0; i < 6; ++i)  // from the first name over the file name and "..."
                 d.key("Tab");
         },
         &kept},
        {"a cancelled file dialog",
         [](rt::Driver& d) {
             d.press("...");
             d.cancel();
         },
         &kept},
        {"a file that is missing",
         [&](rt::Driver& d) {
             d.press("...");
             d.answer((dir.path() / "missing.jpg").string());
             d.expectMessage("The picture file could not be read:\n" +
                             (dir.path() / "missing.jpg").string() + "\nthere is no such file");
             d.answer("OK");
         },
         &kept},
        {"a file that is no picture",
         [&](rt::Driver& d) {
             d.press("...");
             d.answer((dir.path() / "not-a-picture.gif").string());
             d.answer("OK");
         },
         &kept},
        {"a JPEG cut short, an end marker added",
         refused("half.jpg", "JPEG: JPEG picture ends early"), &kept},
        {"a PCX asking for more than its data holds",
         refused("huge.pcx", "PCX: image data ends early"), &kept},
        {"a long path chosen",
         [&](rt::Driver& d) {
             d.press("...");
             d.answer(longPath);
             d.key("Tab");  // leaving the cut name shown changes nothing more
         },
         &other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs in its own nested folder, so BLANK holds only Ann. The pictures are still
        // chosen by absolute path under dir.
        testsupport::TempDir caseFolder{/*enter=*/true};  // a BLANK file of its own
        BLANK.create();
        driver.start(&BrowseBlankChecks);
        driver.waitWindow("Print Blank Checks ");
        addBlankCheck("Ann", (dir.path() / "kept.bmp").string());
        driver.press("&Open");
        driver.waitWindow("Enter Check Information");
        c.act(driver);
        driver.press("OK");
        driver.waitWindow("Print Blank Checks ");
        driver.press("Close");
        // finish returns true only if Close really ended the list.
        ASSERT_TRUE(driver.finish());
        const auto stored = storedBlanks();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].picture, *c.stored);
    }
}

// A picture in folders named with an accent or with a character Windows-1252 lacks is stored;
// the entry shows the name in the program's characters and says which one it cannot hold.
TEST_F(BlankChecksTest, APictureInAFolderNamedWithAnyCharacterIsStored) {
    // folder is the folder's name as UTF-8 bytes, entryShows is the same name in the entry's
    // characters, and unstorable names the character the entry lacks.
    struct Case {
        const char* folder;
        const char* entryShows;
        const char* unstorable;
    } cases[] = {
        {"jos\xC3\xA9", "jos\xE9", ""},
        {"\xC5\x82ukasz", "?ukasz", "U+0142"},
    };
    const std::string bytes = asText(samples::bmp());
    driver.start(&BrowseBlankChecks);
    driver.waitWindow("Print Blank Checks ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entryShows);
        // Relative names, so each folder is made inside dir.
        std::filesystem::create_directory(c.folder);
        writeFile(std::string(c.folder) + "/p.bmp", bytes);
        driver.press("&Add");
        driver.waitWindow("Enter Check Information");
        driver.type("CHE1:FIRSTNAME", c.entryShows);
        driver.type("CHE1:CHECKNAME", "Payer");
        driver.type("CHE1:BANKNAME", "First Bank");
        driver.type("CHE1:TRANSIT", "123456789");
        driver.type("CHE1:ACCOUNTNUMBER", "987654");
        driver.press("...");
        driver.answer((dir.path() / c.folder / "p.bmp").string());
        const std::string shown = (dir.path() / c.entryShows / "p.bmp").string();
        // An empty unstorable means the name fits the entry, so no message is expected.
        if (*c.unstorable) {
            driver.expectMessage("The name of the file " + shown + " holds the character " +
                                 c.unstorable +
                                 ", which the Image File Name entry cannot hold: it shows a ? in "
                                 "its place. The file chosen is used all the same; a name typed "
                                 "into the entry must not hold that character.");
            driver.answer("OK");
        }
        // The entry holds 40 characters, so only the first 40 of the shown path are compared.
        EXPECT_EQ(std::string(GLO::ImageFileName.clipped()), shown.substr(0, 40));
        driver.press("OK");
        driver.waitWindow("Print Blank Checks ");
    }
    const auto stored = storedBlanks();
    ASSERT_EQ(stored.size(), 2u);
    // Both files are stored byte for byte, whatever their folder names were.
    for (const auto& blank : stored)
        EXPECT_EQ(blank.picture, bytes);
}

TEST_F(BlankChecksTest, ACancelledNewBlankCheckIsRemovedAndACopyGetsTheNextNumber) {
    // One client, Mia, for the "Select Client" list to offer.
    MAIL.open();
    MAIL.clear();
    MAI::FIRSTNAME.setText("Mia");
    MAI::BANKNAME.setText("Client Bank");
    MAIL.add();
    MAIL.close();
    driver.start(&BrowseBlankChecks);
    driver.waitWindow("Print Blank Checks ");
    // Ann is stored without a picture and becomes the only record, with CHECKID 1.
    addBlankCheck("Ann", "");
    // A cancelled client list copies nothing; a chosen client is copied.
    driver.press("&Add");
    driver.waitWindow("Enter Check Information");
    driver.press("Select Client");
    driver.waitWindow("");
    driver.press("Close");
    driver.waitWindow("Enter Check Information");
    // Closing the client list without selecting copies nothing, so the first name stays empty.
    driver.expectText(rt::ControlName::parse("CHE1:FIRSTNAME"), "");
    driver.press("Select Client");
    driver.waitWindow("");
    driver.press("&Select");
    driver.waitWindow("Enter Check Information");
    driver.expectText(rt::ControlName::parse("CHE1:FIRSTNAME"), "Mia");
    driver.press("Cancel");
    // Answering No removes the new record that Cancel abandoned, which the count of 1 below
    // confirms.
    driver.expectMessage("Do you want to save the changes to this record?");
    driver.answer("No");
    driver.waitWindow("Print Blank Checks ");
    EXPECT_EQ(storedBlanks().size(), 1u);
    driver.press("Cop&y");
    driver.waitWindow("Enter Check Information");
    // Cop&y opens the form on Ann's data, so her check name is already filled in.
    driver.expectText(rt::ControlName::parse("CHE1:CHECKNAME"), "Ann Payer");
    driver.press("OK");
    driver.waitWindow("Print Blank Checks ");
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
    const auto stored = storedBlanks();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].first, "Ann");
    BLANK.open();
    BLANK.set();
    std::vector<long> ids;
    while (BLANK.next() == 0)
        ids.push_back(CHE1::CHECKID.integer());
    BLANK.close();
    // The copy gets CHECKID 2: the removed record left no gap in the ids.
    EXPECT_EQ(ids, (std::vector<long>{1, 2}));
}

// Each tab lists in its own order: "First Name" in the order stored, "Last Name" by last
// name, "Company Name" by company name (the three orders differ for these two clients).
TEST_F(BlankChecksTest, EachTabListsInItsOwnOrder) {
    // Two clients whose orders differ: Smith after Adams by last name, but Alpha before Zulu by
    // company.
    MAIL.open();
    for (const auto& [first, last, company] :
         {std::tuple{"Ann", "Smith", "Alpha Co"}, std::tuple{"Bob", "Adams", "Zulu Co"}}) {
        MAIL.clear();
        MAI::FIRSTNAME.setText(first);
        MAI::LASTNAME.setText(last);
        MAI::COMPANYNAME.setText(company);
        MAI::CKECKNAME.setText(std::string(first) + " " + last);
        MAI::BANKNAME.setText("Client Bank");
        MAI::TRANSIT.setText("123456789");
        MAI::ACCOUNTNUMBER.setText("987654");
        MAIL.add();
    }
    MAIL.close();
    driver.start(&BrowseBlankChecks);
    driver.waitWindow("Print Blank Checks ");
    // Smith first: the client list shows Ann before Bob.
    for (int client : {1, 2}) {
        driver.press("&Add");
        driver.waitWindow("Enter Check Information");
        driver.press("Select Client");
        driver.waitWindow("");
        driver.choose(rt::ControlName::parse("2"), client);
        driver.press("&Select");
        driver.waitWindow("Enter Check Information");
        driver.press("OK");
        driver.waitWindow("Print Blank Checks ");
    }
    // Control "5" is the blank check list whose first row each tab is checked against.
    const rt::ControlName list = rt::ControlName::parse("5");
    const struct {
        const char* tab;
        const char* firstRow;
    } tabs[] = {{"Last Name", "Bob | Adams | Zulu Co | "},
                {"Company Name", "Ann | Smith | Alpha Co | "},
                {"First Name", "Ann | Smith | Alpha Co | "}};
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.tab);
        driver.press(t.tab);
        driver.expectRow(list, 1, t.firstRow);
    }
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
}

// The page written to PDF and rendered at 100 dots to the inch.
QImage renderedAsPdf(const rt::Page& page, const std::filesystem::path& folder) {
    // A Qt application object must exist before writePdf paints.
    rt::qt::ensureApplication();
    const std::filesystem::path pdf = folder / "page.pdf";
    std::string error;
    rt::PagesInMemory pages({page});
    EXPECT_TRUE(rt::qt::writePdf(pages, QString::fromStdString(pdf.string()), error)) << error;
    // -f 1 -l 1 renders only page 1. -singlefile writes page.png with no page-number suffix, the
    // name read back below.
    const std::string command = "pdftoppm -r 100 -f 1 -l 1 -png -singlefile '" + pdf.string() +
                                "' '" + (folder / "page").string() + "'";
    // std::system returns 0 when pdftoppm succeeds; otherwise the PNG is missing and the returned
    // image is null.
    EXPECT_EQ(std::system(command.c_str()), 0);
    return QImage(QString::fromStdString((folder / "page.png").string()));
}

// Returns true if any pixel in the half-open box [left, right) × [top, bottom) is darker than gray
// level 100.
bool darkIn(const QImage& image, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (qGray(image.pixel(x, y)) < 100) return true;
    return false;
}

TEST_F(BlankChecksTest, ThePdfPagesShowThePictureInItsPlaceAndTheBankLine) {
    // A picture large enough that the renderer's smoothing leaves its halves whole: the top
    // half red, the bottom half blue.
    QImage halves(40, 40, QImage::Format_RGB32);
    // Blue is filled first, then rows 0 to 19 are painted red, leaving the top half red and the
    // bottom half blue.
    halves.fill(Qt::blue);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            halves.setPixel(x, y, qRgb(255, 0, 0));
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    // The BMP bytes are written into an in-memory buffer and then stored as the record's picture.
    ASSERT_TRUE(halves.save(&buffer, "BMP"));
    BLANK.open();
    BLANK.clear();
    // The record is written directly rather than through the form. CKSIGN and ANSIGN supply the C
    // and A signs of the bank line.
    CHE1::CHECKID.setInteger(1);
    CHE1::FIRSTNAME.setText("Ann");
    CHE1::CHECKNAME.setText("Ann Payer");
    CHE1::CHECKNUMBER.setText("1001");
    CHE1::TRANSIT.setText("123456789");
    CHE1::ACCOUNTNUMBER.setText("987654");
    CHE1::CKSIGN.setText("C");
    CHE1::ANSIGN.setText("A");
    CHE1::PHOTOGRAPH.setData(std::string(bmp.constData(), static_cast<std::size_t>(bmp.size())));
    BLANK.add();
    BLANK.close();
    struct Case {
        const char* what;
        void (*report)();
        int pictureX, pictureY;  // 1/1000 inch from the sheet's corner
    };
    // 250 and 125 are common to both reports; the second terms are the picture's offsets within
    // the check. For one up, the picture sits at 844 by 458 thousandths.
    for (const Case& c : {Case{"one up", &PrintBlankChecksOneUp, 250 + 594, 125 + 333},
                          Case{"three up", &PrintBlankChecksThreeUp, 250 + 573, 125 + 344}}) {
        SCOPED_TRACE(c.what);
        recordPrintedPages();
        driver.start(c.report);
        printWithoutPreview(driver);
        ASSERT_TRUE(driver.finish());
        ASSERT_EQ(printedPages().size(), 1u);
        const QImage image = renderedAsPdf(printedPages()[0], dir.path());
        ASSERT_FALSE(image.isNull());
        // At 100 dots to the inch the 500-thousandths picture is 50 dots square.
        const int left = c.pictureX / 10, top = c.pictureY / 10;
        const QColor upper = image.pixelColor(left + 25, top + 12);
        const QColor lower = image.pixelColor(left + 25, top + 37);
        EXPECT_GT(upper.red(), 200);
        EXPECT_LT(upper.blue(), 60);
        EXPECT_GT(lower.blue(), 200);
        EXPECT_LT(lower.red(), 60);
        // Nothing of it outside its square.
        EXPECT_EQ(image.pixelColor(left - 3, top + 25), QColor(Qt::white));
        EXPECT_EQ(image.pixelColor(left + 53, top + 25), QColor(Qt::white));
        // The bank line prints in its own band, 3000 below the check's top, from x 1427.
        const int micrTop = (125 + 3000) / 10, micrLeft = (250 + 1427) / 10;
        EXPECT_TRUE(darkIn(image, micrLeft, micrTop, micrLeft + 300, micrTop + 27));
        EXPECT_FALSE(darkIn(image, 0, micrTop, micrLeft - 2, micrTop + 27));
    }
}

}  // namespace

namespace {

TEST(BlankCheckPicture, TheLargerSideIsFittedToTheBoxKeepingTheAspect) {
    struct Case {
        int width, height, fittedWidth, fittedHeight;
    };
    for (const Case& c : {Case{50, 80, 50, 80}, Case{200, 100, 100, 50}, Case{100, 400, 25, 100},
                          Case{300, 300, 100, 100}, Case{250, 120, 100, 48}}) {
        // The larger side becomes 100 and the other keeps the ratio, so 250 × 120 gives 100 × 48,
        // since 120 × 100 / 250 = 48. A picture already inside the box, such as 50 × 80, is left
        // as it is.
        const auto [w, h] = picture_fit::fitted(c.width, c.height, 100);
        EXPECT_EQ(w, c.fittedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(h, c.fittedHeight) << c.width << "x" << c.height;
    }
}

}  // namespace
