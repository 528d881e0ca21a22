// Where the engine places bands: labels side by side, rows, pages, the paper's bottom.

#include <gtest/gtest.h>

#include "runtime/print/report.h"
#include "tests/runtime/print/report_fixtures.h"
#include "tests/support/label_sheet.h"

namespace {

using fixtures::findText;
using fixtures::texts;

// Id of the label band in the shared sheet; each print of it places one label in the next free
// slot.
constexpr int kLabel = testsupport::kLabelBand;

// The shared label sheet (three across, ten down at (250, 500)) with a page header, a page
// footer with the page number and a form band.
rt::ReportStructure fullLabelSheet(const int& labelNumber) {
    // The value lambda captures the counter by reference, so each label reads the counter's
    // current value when it is printed, not the 0 it held when the structure was built.
    rt::ReportStructure s =
        testsupport::labelSheet([&labelNumber] { return "Label " + std::to_string(labelNumber); });
    rt::ReportBand header;
    header.id = 100;
    header.at = {250, 100, 8000, 300};
    // The header band starts at y 100, above the area's top of 500, so its title lands at y 100 on
    // every page.
    header.controls.push_back(fixtures::textControl(101, 0, 0, "Mailing Labels"));
    s.pageHeader = header;
    rt::ReportBand footer;
    footer.id = 200;
    // The footer sits at y 10600, below the area's bottom of 500 + 10000, so labels never overlap
    // it.
    footer.at = {250, 10600, 8000, 250};
    rt::ReportControl pageNumber;
    pageNumber.id = 201;
    pageNumber.kind = rt::ReportControlKind::PageNumber;
    pageNumber.at = {7000, 0, 0, 0};
    footer.controls.push_back(pageNumber);
    s.pageFooter = footer;
    rt::ReportBand form;
    form.id = 300;
    // The form band covers the whole label area, and its box is the same size as the band.
    form.at = {250, 500, 8500, 10000};
    rt::ReportControl frame;
    frame.id = 301;
    frame.kind = rt::ReportControlKind::Box;
    frame.at = {0, 0, 8500, 10000};
    form.controls.push_back(frame);
    s.form = form;
    return s;
}

// Prints count labels with the counter set to 1..count before each print, finishes, and reads back
// every page the preview queue named; the counter must outlive the report because the lambda
// refers to it.
std::vector<rt::Page> runLabels(int count) {
    int labelNumber = 0;
    rt::Report report(fullLabelSheet(labelNumber));
    rt::PageList queue;
    report.setPreviewQueue(&queue);
    std::string error;
    EXPECT_TRUE(report.open(error)) << error;
    for (labelNumber = 1; labelNumber <= count; ++labelNumber)
        EXPECT_TRUE(report.print(kLabel));
    EXPECT_TRUE(report.finish());
    std::vector<rt::Page> pages = fixtures::readPages(queue.names);
    EXPECT_EQ(pages.size(), queue.names.size());
    EXPECT_TRUE(report.close(error));
    return pages;
}

TEST(ReportLayout, ThirtyOneLabelsFillOnePageAndStartASecond) {
    const std::vector<rt::Page> pages = runLabels(31);
    ASSERT_EQ(pages.size(), 2u);

    const auto first = texts(pages[0]);
    for (int n = 1; n <= 30; ++n) {
        const rt::PageText* label = findText(first, "Label " + std::to_string(n));
        ASSERT_NE(label, nullptr) << n;
        // Slots run three across and then down: label 5 gives column 1 and row 1, so x = 250 +
        // 2625 + 344 = 3219 and y = 500 + 1000 + 115 = 1615.
        const int column = (n - 1) % 3, row = (n - 1) / 3;
        EXPECT_EQ(label->x, 250 + column * 2625 + 344) << n;
        EXPECT_EQ(label->y, 500 + row * 1000 + 115) << n;
    }
    // Thirty slots fill page one, so the 31st label must not be on it.
    EXPECT_EQ(findText(first, "Label 31"), nullptr);

    const auto second = texts(pages[1]);
    const rt::PageText* last = findText(second, "Label 31");
    ASSERT_NE(last, nullptr);
    // The overflow label takes the first slot of the new page.
    EXPECT_EQ(last->x, 250 + 344);
    EXPECT_EQ(last->y, 500 + 115);

    // Header, footer (with its page number) and form band on both pages.
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const auto all = texts(pages[p]);
        ASSERT_NE(findText(all, "Mailing Labels"), nullptr);
        EXPECT_EQ(findText(all, "Mailing Labels")->y, 100);
        // The footer's page number shows the 1-based page, so page index p shows p + 1.
        EXPECT_NE(findText(all, std::to_string(p + 1)), nullptr);
        const auto* frame = std::get_if<rt::PageBox>(&pages[p].items[0]);
        ASSERT_NE(frame, nullptr) << "the form band is drawn first";
        EXPECT_EQ(frame->x, 250);
        EXPECT_EQ(frame->height, 10000);
    }
}

TEST(ReportLayout, ThirtyLabelsMakeExactlyOnePage) {
    // Thirty labels fill the page exactly without opening a second one, and a single label still
    // makes a page.
    EXPECT_EQ(runLabels(30).size(), 1u);
    EXPECT_EQ(runLabels(1).size(), 1u);
}

TEST(ReportLayout, NothingPrintedMakesNoPage) {
    // With no print at all, finish emits no empty page.
    EXPECT_TRUE(runLabels(0).empty());
}

struct FlowCase {
    const char* name;
    rt::ReportRect area;
    std::vector<int> heights;             // one band per entry
    std::vector<std::pair<int, int>> at;  // expected page (from 1) and y of each band
    // A width of 0 means the band takes the whole row, as the "no width" case shows.
    int width = 2000;                     // of every band
};

// A band goes to the next page when it would cross the area's bottom or the paper's.
TEST(ReportLayout, BandsThatWouldCrossTheBottomMoveToTheNextPage) {
    // "area bottom": 1000 + 4000 = 5000, then 9000 + 4000 = 13000 crosses the area's bottom of
    // 11000, so the third band starts page 2 at 1000. "exact fit": 6000 + 5000 ends exactly at
    // 11000 and stays, while the 1-high band moves on.
    const FlowCase cases[] = {
        {"area bottom",
         {0, 1000, 2000, 10000},
         {4000, 4000, 4000, 1000},
         {{1, 1000}, {1, 5000}, {2, 1000}, {2, 5000}}},
        {"exact fit", {0, 1000, 2000, 10000}, {5000, 5000, 1}, {{1, 1000}, {1, 6000}, {2, 1000}}},
        // Bands without a width take the whole row.
        {"no width", {0, 0, 8000, 10000}, {1000, 1000}, {{1, 0}, {1, 1000}}, 0},
        // The area runs past the paper (11000): only three rows of 3000 fit below 500.
        {"paper bottom",
         {0, 500, 2000, 11000},
         {3000, 3000, 3000, 3000},
         {{1, 500}, {1, 3500}, {1, 6500}, {2, 500}}},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        rt::ReportStructure s;
        s.paper = rt::kLetterPaper;
        s.area = c.area;
        // One counter shared by every detail control; band i is printed while the counter equals
        // i, so it shows "band i".
        int band = 0;
        for (std::size_t i = 0; i < c.heights.size(); ++i) {
            rt::ReportBand detail;
            // Ids start at 1 so they match the values the print loop passes.
            detail.id = static_cast<int>(i) + 1;
            detail.at = {0, 0, c.width, c.heights[i]};
            detail.controls.push_back(fixtures::stringControl(
                50 + detail.id, 0, 0, [&band] { return rt::Value("band " + std::to_string(band)); },
                ""));
            s.details.push_back(detail);
        }
        rt::Report report(s);
        rt::PageList queue;
        report.setPreviewQueue(&queue);
        std::string error;
        ASSERT_TRUE(report.open(error));
        for (band = 1; band <= static_cast<int>(c.heights.size()); ++band)
            ASSERT_TRUE(report.print(band));
        ASSERT_TRUE(report.finish());
        const auto pages = fixtures::readPages(queue.names);
        for (std::size_t i = 0; i < c.at.size(); ++i) {
            const auto [page, y] = c.at[i];
            ASSERT_LE(page, static_cast<int>(pages.size()));
            const auto all = texts(pages[page - 1]);
            const rt::PageText* t = findText(all, "band " + std::to_string(i + 1));
            ASSERT_NE(t, nullptr) << "band " << i + 1 << " on page " << page;
            EXPECT_EQ(t->y, y) << "band " << i + 1;
            // Never past the paper.
            EXPECT_LE(t->y + c.heights[i], 11000);
        }
        report.close(error);
    }
}

TEST(ReportLayout, OffsetShiftsTheBandInsideItsSlotAndMinimumHeightHolds) {
    rt::ReportStructure s;
    s.paper = rt::kLetterPaper;
    // The width of 8500 holds two 3500-wide cards but not three, and the height of 10104 holds
    // five rows of 2000 but not six, so ten cards fill a page.
    s.area = {750, 500, 8500, 10104};
    rt::ReportBand card;
    card.id = 1;
    // The x of 10 moves the card's contents right inside its 3500-wide slot without widening the
    // slot.
    card.at = {10, 0, 3500, 1500};  // offset 10 to the right
    int n = 0;
    card.controls.push_back(fixtures::stringControl(
        2, 100, 100, [&n] { return rt::Value(std::to_string(n)); }, ""));
    s.details.push_back(card);
    rt::Report report(s);
    // Set after construction but before open; the 2000 replaces the band's 1500 as the row step.
    report.band(1)->minHeight = 2000;  // as the card reports do when they open
    rt::PageList queue;
    report.setPreviewQueue(&queue);
    std::string error;
    ASSERT_TRUE(report.open(error));
    for (n = 1; n <= 11; ++n)
        report.print(1);
    report.finish();
    const auto pages = fixtures::readPages(queue.names);
    ASSERT_EQ(pages.size(), 2u);
    const auto first = texts(pages[0]);
    EXPECT_EQ(findText(first, "1")->x, 750 + 10 + 100);
    // Card 2 is in the second column: the area's left edge plus one slot width, plus the offset
    // and the control's x.
    EXPECT_EQ(findText(first, "2")->x, 750 + 3500 + 10 + 100);
    EXPECT_EQ(findText(first, "3")->y, 500 + 2000 + 100);
    // Card 10 is in row 4 (rows count from 0), so its y is 500 + 4 × 2000 + 100.
    EXPECT_EQ(findText(first, "10")->y, 500 + 4 * 2000 + 100);
    EXPECT_NE(findText(texts(pages[1]), "11"), nullptr);
    report.close(error);
}

TEST(ReportLayout, EndPageStartsANewPage) {
    int n = 0;
    rt::Report report(fullLabelSheet(n));
    rt::PageList queue;
    report.setPreviewQueue(&queue);
    std::string error;
    ASSERT_TRUE(report.open(error));
    n = 1;
    report.print(kLabel);
    // Forces a page break after one label, so label 2 takes the first slot of page 2 at y 615, not
    // the second slot.
    report.endPage();
    n = 2;
    report.print(kLabel);
    report.finish();
    const auto pages = fixtures::readPages(queue.names);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(findText(texts(pages[1]), "Label 2")->y, 500 + 115);
    report.close(error);
}

// Page numbers past what their picture holds still print, whole and in the picture's style:
// a footer's "@N4" held three digits with a separator and wrote "####" from page 1,000 on.
TEST(ReportLayout, EveryPageNumberPrintsWhateverItsPictureHolds) {
    const std::vector<std::string> pictures = {"@N4", "@n3", "@N_4", "@N*4", ""};
    rt::ReportStructure s;
    s.paper = rt::kLetterPaper;
    s.area = {250, 250, 8000, 10000};
    rt::ReportBand detail;
    detail.id = 1;
    detail.at = {0, 0, 8000, 100};
    detail.controls.push_back(fixtures::textControl(2, 0, 0, "line"));
    s.details.push_back(detail);
    rt::ReportBand footer;
    footer.id = 10;
    footer.at = {250, 10500, 8000, 200};
    for (std::size_t n = 0; n < pictures.size(); ++n) {
        rt::ReportControl number;
        number.id = 11 + static_cast<int>(n);
        number.kind = rt::ReportControlKind::PageNumber;
        // Each picture's control sits 1000 further right, so the page texts come in the same order
        // as the pictures.
        number.at = {1000 * static_cast<int>(n), 0, 0, 0};
        number.picture = pictures[n];
        footer.controls.push_back(number);
    }
    s.pageFooter = footer;

    rt::Report report(std::move(s));
    rt::PageList queue;
    report.setPreviewQueue(&queue);
    std::string error;
    ASSERT_TRUE(report.open(error)) << error;
    // Each page holds one "line" and is closed by endPage, giving exactly 10000 page files.
    for (int page = 1; page <= 10000; ++page) {
        ASSERT_TRUE(report.print(1));
        ASSERT_TRUE(report.endPage());
    }
    ASSERT_EQ(queue.names.size(), 10000u);
    struct Case {
        int page;
        std::vector<std::string> shown;  // through each picture, in order
    };
    // At 999 the pictures pad or fill to their width. From 1000 on the number no longer fits a
    // four-wide picture and must print whole, with or without separators as each picture shows,
    // never as "####".
    for (const Case& c : {Case{999, {" 999", "999", " 999", "*999", "999"}},
                          Case{1000, {"1,000", "1,000", "1000", "1,000", "1000"}},
                          Case{10000, {"10,000", "10,000", "10000", "10,000", "10000"}}}) {
        SCOPED_TRACE(c.page);
        // Only the page under test is read, at index page − 1.
        const auto pages = fixtures::readPages({queue.names[static_cast<std::size_t>(c.page - 1)]});
        ASSERT_EQ(pages.size(), 1u);
        std::vector<std::string> shown;
        for (const rt::PageText& t : texts(pages[0]))
            if (t.text != "line") shown.push_back(t.text);
        EXPECT_EQ(shown, c.shown);
    }
    report.close(error);
}

}  // namespace

namespace {

// Three checks to a sheet: bands as wide as the area, 3583 high, shifted by (-10, 10).
TEST(ReportLayout, TenThreeUpChecksFillFourSheets) {
    rt::ReportStructure s;
    // The area's height of 11000 holds three 3583-high checks (10749) but not four, so ten checks
    // fill 3 + 3 + 3 + 1 sheets.
    s.area = {250, 125, 8250, 11000};
    rt::ReportBand check;
    check.id = 1;
    // The band's offset moves its contents 10 left and 10 down inside each 3583 slot.
    check.at = {-10, 10, 8250, 3583};
    int n = 0;
    rt::ReportControl micr;
    micr.id = 30;
    micr.kind = rt::ReportControlKind::String;
    micr.at = {1427, 2958, 8000, 271};
    micr.font = rt::PageFont{"MICR 012 BT", 18, rt::kFontRegular};
    micr.picture = "s70";
    micr.value = [&n] { return rt::Value("C" + std::to_string(n) + "C"); };
    check.controls.push_back(micr);
    s.details.push_back(check);

    rt::Report report(s);
    rt::PageList queue;
    report.setPreviewQueue(&queue);
    std::string error;
    ASSERT_TRUE(report.open(error));
    for (n = 1; n <= 10; ++n)
        report.print(1);
    report.finish();
    const auto pages = fixtures::readPages(queue.names);
    ASSERT_EQ(pages.size(), 4u);
    for (int check = 1; check <= 10; ++check) {
        // Pages and slots count from 0: check 5 is on page index 1 in slot 1, so y = 125 + 3583 +
        // 10 + 2958 = 6676.
        const std::size_t page = (check - 1) / 3;
        const int slot = (check - 1) % 3;
        const auto all = texts(pages[page]);
        const rt::PageText* line = findText(all, "C" + std::to_string(check) + "C");
        ASSERT_NE(line, nullptr) << check;
        // x is the same for every check, because each band spans the whole area width.
        EXPECT_EQ(line->x, 250 - 10 + 1427);
        EXPECT_EQ(line->y, 125 + slot * 3583 + 10 + 2958);
        EXPECT_EQ(line->font.face, "MICR 012 BT");
    }
    report.close(error);
}

}  // namespace
