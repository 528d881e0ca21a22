// The report and process engine through small test procedures over a real record file:
// the destination question, the progress window's batches, the preview, printing into a
// PDF file, cancelling, and a process that stops on a failed write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "drivers/driver.h"
#include "frame/codes.h"
#include "frame/globals.h"
#include "frame/record_process.h"
#include "frame/record_report.h"
#include "frame/tagging.h"
#include "frame/use_counts.h"
#include "records/tag_file.h"
#include "runtime/data/transaction.h"
#include "runtime/text/fixed_text.h"
#include "tests/frame/report_test_pages.h"
#include "tests/support/damaged_key.h"
#include "tests/support/pdf_report.h"
#include "tests/support/short_wait_seconds.h"
#include "tests/support/temp_dir.h"

namespace {

using testing::Contains;
using testing::HasSubstr;

// Built once and never deleted, so every test and both threads share this one declaration. Per the
// write-failure test below, LAB:KEYNUMBER (no DUP) refuses two records with the same number, while
// LAB:KEYNAME allows equal names and ignores case.
rt::RecordFile& labels() {
    static rt::RecordFile* file =
        new rt::RecordFile(rt::FileDecl("LABELS", "LAB:")
                               .attributes(rt::CREATE | rt::THREAD)
                               .STRING("LAB:NAME", 20)
                               .LONG("LAB:NUMBER")
                               .KEY("LAB:KEYNAME", rt::DUP | rt::NOCASE, {"LAB:NAME"})
                               .KEY("LAB:KEYNUMBER", 0, {"LAB:NUMBER"}));
    return *file;
}

// Fills LABELS with the given names, numbered as given; answers the records' pointers.
std::vector<std::int64_t> fillLabels(const std::vector<std::pair<std::string, long>>& rows) {
    rt::RecordFile& f = labels();
    std::vector<std::int64_t> pointers;
    // Removing first means each test starts with exactly the rows it passes in, not rows left over
    // from an earlier test.
    f.remove();  // CREATE never replaces a file
    // If the file can't be made or opened, the empty result means runReport tags nothing.
    if (f.create() != 0 || f.open() != 0) return pointers;
    rt::Field name(f, "LAB:NAME"), number(f, "LAB:NUMBER");
    for (const auto& [text, n] : rows) {
        f.clear();
        name.setText(text);
        number.setInteger(n);
        // Only an accepted add yields a pointer. A refused row leaves the result shorter than
        // `rows`, and the indexes that runReport tags by then shift.
        if (f.add() == 0) pointers.push_back(f.pointer());
    }
    // Closed again so the procedure under test opens LABELS itself, and the use counts read
    // afterwards can return to zero.
    f.close();
    return pointers;
}

// Builds "NAME 01", "NAME 02", … numbered 1, 2, …. The two-digit padding keeps name order equal to
// number order only up to 99. With 600 names, "NAME 100" sorts before "NAME 11".
std::vector<std::pair<std::string, long>> numberedNames(int count) {
    std::vector<std::pair<std::string, long>> rows;
    for (int i = 1; i <= count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "NAME %02d", i);
        rows.emplace_back(name, i);
    }
    return rows;
}

// An `expected` of 0 leaves the progress bar to count against the file's own record count, as the
// bar test below shows.
PassSheet labelSheet(long expected = 0) {
    PassSheet s;
    s.file = &labels();
    s.key = "LAB:KEYNAME";
    s.displayName = "LABELS";
    s.expectedRecords = expected;
    return s;
}

// A read error for the pass: after this many records handled (0: never) the file is closed
// under the view, so the next read fails with an error other than 33.
int readFailureAfter = 0;
// Counts records handled across the whole pass, and SetUp resets it. Because it is incremented
// before the comparison, a readFailureAfter of 0 never matches. With 12, the file closes after the
// twelfth record, so twelve labels are printed.
int handledRecords = 0;

// Whether QUICKSCAN was on at each record the pass handled, and after the procedure.
std::vector<bool> quickDuringPass;
// Starts true so that a pass that never writes it fails the check that QUICKSCAN ends off.
bool quickAfterPass = true;

// Called from both passes' after-record hooks, so the same counter drives a read failure in a
// report and in a process.
void readFailsAfter() {
    if (++handledRecords == readFailureAfter) labels().close();
}

// Labels of the records tagged in TAG::Contacts, in name order, one line each.
class PrintTestLabels : public ReportPass {
  public:
    // The pass is given both the tag file and LABELS, which the use-count check at the end of
    // runReport then expects to be released.
    explicit PrintTestLabels(PassSheet sheet = labelSheet(), ReportOptions o = options())
        : ReportPass("TestReport", {&records::tagFile(), &labels()}, std::move(sheet), o) {}

    // labelLayout is on by default. runReport and the plain-preview test start from these options.
    static ReportOptions options() {
        ReportOptions o;
        o.labelLayout = true;
        return o;
    }

  protected:
    // The lambda reads line_ at the moment each detail is printed. beforeDetail must therefore
    // fill line_ first, or the label would show the previous record.
    ReportStructurePtr makeReport() override {
        return testsupport::labelReport([this] { return line_; });
    }
    // Notes QUICKSCAN for each record the pass considers, then takes only records tagged in
    // TAG::Contacts. The pointer is converted to long the same way runReport converts it when
    // tagging.
    int recordVerdict() override {
        quickDuringPass.push_back(labels().quickScan());
        return GetTag_(TAG::Contacts, static_cast<long>(labels().pointer())) ? VERDICT::Take
                                                                             : VERDICT::Skip;
    }
    // Prefixing "LABEL " lets isLabel count printed labels apart from the page-number line.
    void beforeDetail() override { line_ = "LABEL " + std::string(rt::clip(name_.text())); }
    // Runs after each printed label, so readFailureAfter counts labels printed, not records
    // skipped.
    void afterDetail() override { readFailsAfter(); }

  private:
    rt::Field name_{labels(), "LAB:NAME"};
    std::string line_;
};

// Multiplies every number by ten with a plain PUT, in name order.
class MultiplyNumbers : public ProcessPass {
  public:
    // The process is given only LABELS and empty options; its order and batch size come from the
    // sheet.
    explicit MultiplyNumbers(PassSheet sheet = labelSheet())
        : ProcessPass("TestProcess", {&labels()}, std::move(sheet), {}) {}

    // Records written so far (read between events).
    static inline int written = 0;

  protected:
    // Each record handled turns its number into ten times itself, e.g. 3 becomes 30. That value
    // can collide with another record under LAB:KEYNUMBER.
    void assignFields() override {
        quickDuringPass.push_back(labels().quickScan());
        number_.setInteger(number_.integer() * 10);
    }
    // Counts writes so the byte-counting test can read progress between timer events. It also
    // feeds the read-failure counter, so readFailureAfter 2 stops the process after two writes.
    void afterWrite() override {
        ++written;
        readFailsAfter();
    }

  private:
    rt::Field number_{labels(), "LAB:NUMBER"};
};

// The -1 defaults tell a procedure that never reached its end apart from one that reported values.
struct Outcome {
    long response = 0;
    long request = -1;
    long filesStillInUse = -1;
    std::vector<long> numbers;  // in name order, read after the procedure
};

// Reads every record by name after the procedure, which is how tests see which writes kept their
// change. It returns an empty vector if the file won't open.
std::vector<long> numbersInNameOrder() {
    std::vector<long> out;
    rt::RecordFile& f = labels();
    if (f.open() != 0) return out;
    f.set(f.key("LAB:KEYNAME"));
    rt::Field number(f, "LAB:NUMBER");
    while (f.next() == 0)
        out.push_back(static_cast<long>(number.integer()));
    f.close();
    return out;
}

// Each test gets a fresh entered temporary folder and a reset recording printer. Some loops call
// SetUp again to reset the shared globals between cases.
class ReportPassTest : public testing::Test {
  protected:
    // The globals above are file-scope and survive between tests, so each one is put back to its
    // starting value here.
    void SetUp() override {
        testsupport::resetRecordingPrinter();
        readFailureAfter = handledRecords = 0;
        quickDuringPass.clear();
        quickAfterPass = true;
    }

    // Runs `procedure` on an application thread over LABELS filled with `rows`, tagging
    // the first `tagged` records; `drive` plays the user.
    void runReport(const std::vector<std::pair<std::string, long>>& rows, int tagged,
                   const std::function<void(rt::Driver&)>& drive, long request = 0,
                   PassSheet sheet = labelSheet(),
                   ReportOptions options = PrintTestLabels::options()) {
        // The lambda runs on the driver's application thread while `drive` presses buttons from
        // this thread. finish() returns only after the lambda's references to locals are no longer
        // needed.
        rt::Driver d;
        d.start([&] {
            std::vector<std::int64_t> pointers = fillLabels(rows);
            // Tags the first `tagged` records by pointer, in insertion order. With 40 rows and 31
            // tagged, NAME 01 to NAME 31 are printed.
            OpenTagFile_();
            NewTag_(TAG::Contacts);
            for (int i = 0; i < tagged && i < static_cast<int>(pointers.size()); ++i)
                SetTag_(TAG::Contacts, static_cast<long>(pointers[static_cast<std::size_t>(i)]),
                        "");
            // Closing the tag file leaves the pass to open it. A non-zero filesStillInUse then
            // means the pass left it open.
            CloseTagFile_();
            if (beforePass) beforePass();
            // Set just before the run so the destination-cancel test can see the pass reset a
            // non-zero request to 0.
            GLO::Request = request;
            PrintTestLabels(sheet, options).run();
            // Read after run() returns, whatever way the pass ended, to show that QUICKSCAN was
            // turned off.
            quickAfterPass = labels().quickScan();
            result.response = GLO::Response;
            result.request = GLO::Request;
            // Sums both files' use counts. Zero means the pass closed everything it opened, on
            // every ending the tests check.
            result.filesStillInUse = UseCount(labels()) + UseCount(records::tagFile());
        });
        drive(d);
        d.finish();
    }

    void runProcess(const std::vector<std::pair<std::string, long>>& rows,
                    const std::function<void(rt::Driver&)>& drive, PassSheet sheet = labelSheet()) {
        // `written` is static and would otherwise carry the previous test's count into the
        // byte-counting checks.
        MultiplyNumbers::written = 0;
        rt::Driver d;
        d.start([&] {
            fillLabels(rows);
            MultiplyNumbers(sheet).run();
            quickAfterPass = labels().quickScan();
            result.response = GLO::Response;
            result.filesStillInUse = UseCount(labels());
            // Read on the application thread after the pass, so result.numbers reflects what was
            // committed.
            result.numbers = numbersInNameOrder();
        });
        drive(d);
        d.finish();
    }

    // Entered so the record files the procedures create by relative name land in this test's
    // folder.
    testsupport::TempDir dir{/*enter=*/true};
    Outcome result;
    std::function<void()> beforePass;  // runs after the file is filled, before the report
};

// Lets the progress window's timer run until the procedure has returned.
void runPassToEnd(rt::Driver& d) {
    // Stops as soon as the procedure has ended, a dialog is waiting for the caller to answer, or
    // no timer is left to fire. The 1000-round cap bounds the loop.
    for (int round = 0; round < 1000; ++round) {
        d.settle();
        if (d.ended() || !d.backend().pendingDialogs().empty() || !d.backend().fireNextTimer())
            return;
    }
}

// What the progress window titled `title` shows under its bar, read while it stands and
// before each of its timer events, at most `most` times: the last reading is left unanswered.
std::vector<std::string> percentsShown(rt::Driver& d, const std::string& title, int most) {
    // Reads control 3 of the active window before each timer event. With `most` 4, the readings
    // come before any event and after events one to three.
    std::vector<std::string> shown;
    for (;;) {
        rt::Window* w = d.active();
        // A missing window or a different title means the progress window has closed, so the
        // readings end there.
        if (!w || w->title() != title) break;
        shown.push_back(d.text(rt::ControlName::parse("3")));
        if (static_cast<int>(shown.size()) == most) break;
        d.timer();
    }
    return shown;
}

// rfind from position 0 only matches at the start, so this is a starts-with test.
bool isLabel(const std::string& text) {
    return text.rfind("LABEL ", 0) == 0;
}

// Runs a command-line PDF tool and collects its output. pdftotext needs "-" to write to standard
// output, and stderr is discarded. It returns an empty string if the pipe can't be opened.
std::string pdfText(const std::filesystem::path& pdf, const std::string& tool) {
    std::string output;
    std::string command =
        tool + " '" + pdf.string() + "' " + (tool == "pdftotext" ? "- " : "") + "2>/dev/null";
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 256> chunk;
        while (std::fgets(chunk.data(), chunk.size(), pipe))
            output += chunk.data();
        pclose(pipe);
    }
    return output;
}

// The names of the pages the preview shows now.
std::vector<std::string> shownPages(rt::Window& w) {
    // Only visible controls with a page file count, so a hidden page isn't taken for the page on
    // show.
    std::vector<std::string> files;
    for (int n : w.controlNumbers())
        if (const rt::ControlState* c = w.control(n); c && !c->pageFile.empty() && w.isVisible(n))
            files.push_back(c->pageFile);
    return files;
}

// 31 tagged labels at 30 a page make two pages: 30 on page one and NAME 31 alone on page two.
TEST_F(ReportPassTest, ThirtyOneLabelsGoThroughDestinationPreviewAndPrintIntoAPdfFile) {
    testsupport::installPdfPrinting();
    const std::string pdf = (dir / "labels.pdf").string();
    std::string firstPage;
    std::vector<std::string> firstPageTexts;
    std::string zone5;
    runReport(numberedNames(40), 31, [&](rt::Driver& d) {
        d.waitWindow("Report Destination");
        d.press("Options");
        d.waitWindow("Print Options");
        d.press("Print To FIle");
        // Control 7 of the Print Options window takes the output file's path.
        d.type(7, pdf);
        d.press("OK");
        d.waitWindow("Report Destination");
        d.press("OK");
        d.waitWindow("Report Preview");
        zone5 = d.active()->status(5);
        auto shown = shownPages(*d.active());
        ASSERT_EQ(shown.size(), 1u);
        firstPageTexts = testsupport::pageTexts(shown.front());
        d.press(1);  // "Print The Report"
        d.waitWindow("Print Options");
        d.press("OK");
    });
    EXPECT_EQ(result.response, RESP::Completed);
    EXPECT_EQ(result.filesStillInUse, 0);
    // Status zone 5 of the preview carries the page position.
    EXPECT_EQ(zone5, "Page 1 of 2");
    // Numbered in place, centred in the placeholder's 19 characters.
    EXPECT_THAT(firstPageTexts, Contains("    Page 1 of 2    "));
    EXPECT_EQ(rt::clip(firstPageTexts.front()), "LABEL NAME 01");
    EXPECT_EQ(std::count_if(firstPageTexts.begin(), firstPageTexts.end(), isLabel), 30);
    // pdfinfo prints a "Pages:" line, and the regex allows any run of spaces before the count.
    EXPECT_THAT(pdfText(pdf, "pdfinfo"), testing::ContainsRegex("Pages: +2\n"));
    std::string text = pdfText(pdf, "pdftotext");
    EXPECT_THAT(text, HasSubstr("LABEL NAME 31"));
    EXPECT_THAT(text, HasSubstr("Page 2 of 2"));
    // NAME 32 exists in the file but isn't tagged, so it must not reach the PDF.
    EXPECT_THAT(text, testing::Not(HasSubstr("LABEL NAME 32")));
    EXPECT_EQ(testsupport::printerState().printToFile, true);
}

// Writing the pages of a long report is part of the run: a progress window shows how far the
// pages have come, never full before the document is done, and Cancel there leaves no
// document under the name and no part file beside it. Left to run, every page is written.
TEST_F(ReportPassTest, PagesAreWrittenWithTheirProgressAndCancelThereLeavesNoDocument) {
    // 600 tagged labels at 30 a page make 20 pages, so each page drawn moves the bar by 5%.
    testsupport::installPdfPrinting();
    // Runs the cancelled case first, then the full one into the same path. The full run removes
    // its PDF so the next check starts clean.
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "to the end");
        const std::filesystem::path pdf = dir / "labels.pdf";
        std::vector<std::string> shown;
        runReport(numberedNames(600), 600, [&](rt::Driver& d) {
            testsupport::chooseFileAtDestination(d, pdf);
            d.press("Print Report");
            d.press("OK");
            d.waitWindow("Printing Report");
            shown = percentsShown(d, "Printing Report", cancel ? 4 : 200);
            if (cancel) d.press("Cancel");
        });
        EXPECT_THAT(shown, testing::Not(Contains("100% Completed")));
        // The percentages are right-aligned to one width, so string order matches number order for
        // 0 to 99. "100%" would break that, but the line above rules it out.
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
        if (cancel) {
            ASSERT_EQ(shown.size(), 4u);
            EXPECT_EQ(shown.front(), "  0% Completed");
            // The fourth reading follows three timer events: 3 of 20 pages is 15%.
            EXPECT_EQ(shown.back(), " 15% Completed");  // three of twenty pages drawn
            EXPECT_EQ(result.response, RESP::Cancelled);
            EXPECT_FALSE(std::filesystem::exists(pdf));
        } else {
            EXPECT_EQ(shown.size(), 20u);
            // Twenty readings at 0, 5, … 95. The window closes after the last page instead of
            // showing 100.
            EXPECT_EQ(shown.back(), " 95% Completed");
            EXPECT_EQ(result.response, RESP::Completed);
            EXPECT_THAT(pdfText(pdf, "pdfinfo"), testing::ContainsRegex("Pages: +20\n"));
            std::filesystem::remove(pdf);
        }
        // Checked on both runs, so neither a cancelled nor a finished print leaves a partial file
        // beside the document.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos)
                << entry.path();
    }
}

// The target folder doesn't exist, so writing the PDF fails after the pages are made. Exactly one
// error box is expected, and no file.
TEST_F(ReportPassTest, APrintThatFailsIsReportedAndAnswersNotCompleted) {
    testsupport::installPdfPrinting();
    const std::string pdf = (dir / "no such folder" / "labels.pdf").string();
    std::string errorBox;
    runReport(numberedNames(12), 12, [&](rt::Driver& d) {
        d.waitWindow("Report Destination");
        d.press("Options");
        d.waitWindow("Print Options");
        d.press("Print To FIle");
        d.type(7, pdf);
        d.press("OK");
        d.waitWindow("Report Destination");
        d.press("Print Report");
        d.press("OK");
        runPassToEnd(d);
        auto dialogs = d.backend().pendingDialogs();
        ASSERT_EQ(dialogs.size(), 1u);
        errorBox = dialogs[0]->caption;
        d.answer("OK");
        d.settle();
    });
    EXPECT_EQ(errorBox, "Report Error");
    EXPECT_EQ(result.response, RESP::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

// Goes straight to the recording printer, which keeps each page's lines for printedPages to
// return.
TEST_F(ReportPassTest, PrintedWithoutPreviewEveryPageGoesToThePrinter) {
    runReport(numberedNames(40), 31, [](rt::Driver& d) {
        d.waitWindow("Report Destination");
        d.press("Print Report");
        d.press("OK");
        runPassToEnd(d);
    });
    EXPECT_EQ(result.response, RESP::Completed);
    auto pages = testsupport::printedPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(rt::clip(pages[1].front()), "LABEL NAME 31");
    EXPECT_EQ(std::count_if(pages[0].begin(), pages[0].end(), isLabel), 30);
    // Printed without the preview, the page text keeps its placeholder.
    EXPECT_THAT(pages[1], Contains("Page xxxxx of xxxxx"));
}

// The page file seen in the preview names its spool. After leaving without printing, that spool
// must be deleted even though the response is Completed.
TEST_F(ReportPassTest, ViewedAndNotPrintedTheReportIsStillCompletedAndItsPagesAreGone) {
    std::string shownPage;
    runReport(numberedNames(12), 12, [&](rt::Driver& d) {
        d.waitWindow("Report Destination");
        d.press("OK");
        d.waitWindow("Report Preview");
        shownPage = shownPages(*d.active()).front();
        EXPECT_FALSE(testsupport::pageTexts(shownPage).empty());
        d.press(2);  // "Exit Without Printing Report"
    });
    EXPECT_EQ(result.response, RESP::Completed);
    EXPECT_TRUE(testsupport::printedPages().empty());
    // parsePageName recovers the spool path from the page name, and the assertion reports the name
    // if it doesn't parse.
    const std::optional<rt::SpooledPage> page = rt::parsePageName(shownPage);
    ASSERT_TRUE(page) << shownPage;
    EXPECT_FALSE(std::filesystem::exists(page->spool));
}

// PlainPreview skips the destination window. 35 labels at 30 a page give two pages, shown in
// status zone 2.
TEST_F(ReportPassTest, ThePlainPreviewAsksNothingAndPrintsEveryPage) {
    ReportOptions plain = PrintTestLabels::options();
    plain.destination = ReportOptions::Destination::PlainPreview;
    runReport(
        numberedNames(35), 35,
        [](rt::Driver& d) {
            d.waitWindow("Report Preview");
            EXPECT_EQ(d.active()->status(2), "Page 1 of 2");
            d.press("&Print");
        },
        0, labelSheet(), plain);
    EXPECT_EQ(result.response, RESP::Completed);
    EXPECT_EQ(testsupport::printedPages().size(), 2u);
}

// The request starts as REQ::Change so the test can show that cancelling at the destination leaves
// it 0.
TEST_F(ReportPassTest, CancelledAtTheDestinationOpensNothingAndLeavesNoRequest) {
    runReport(
        numberedNames(5), 5,
        [](rt::Driver& d) {
            d.waitWindow("Report Destination");
            d.press("Cancel");
        },
        REQ::Change);
    EXPECT_EQ(result.response, RESP::Cancelled);
    EXPECT_EQ(result.request, 0);
    EXPECT_EQ(result.filesStillInUse, 0);
    EXPECT_TRUE(testsupport::printedPages().empty());
}

// With nothing tagged, no record is taken. The pass answers Cancelled and nothing is printed, not
// even an empty page.
TEST_F(ReportPassTest, NothingTaggedMakesNoPageAndAnswersCancelled) {
    runReport(numberedNames(10), 0, [](rt::Driver& d) {
        d.waitWindow("Report Destination");
        d.press("Print Report");
        d.press("OK");
        runPassToEnd(d);
    });
    EXPECT_EQ(result.response, RESP::Cancelled);
    EXPECT_EQ(result.filesStillInUse, 0);
    EXPECT_TRUE(testsupport::printedPages().empty());
}

// The report's spools in a folder.
std::vector<std::filesystem::path> spoolsIn(const std::filesystem::path& folder) {
    // Only names starting "tovik-pages-" are counted, so other files in the folder don't affect
    // the spool checks.
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("tovik-pages-", 0) == 0)
            found.push_back(entry.path());
    return found;
}

TEST_F(ReportPassTest, ProgressCountsRecordsReadAndCancelPrintsNothingAndLeavesNoSpool) {
    // The report's spool goes into this test's own folder, where no other test writes.
    const char* tmp = std::getenv("TMPDIR");
    const std::string savedTmp = tmp ? tmp : "";
    // Points TMPDIR at the test folder so the spool can be counted there. The old value is put
    // back, or the variable unset, right after the run.
    setenv("TMPDIR", dir.path().c_str(), 1);
    std::size_t spoolsWhileRunning = 0;
    std::string afterFirstBatch, before;
    runReport(numberedNames(40), 40, [&](rt::Driver& d) {
        d.waitWindow("Report Destination");
        d.press("Print Report");
        d.press("OK");
        d.waitWindow("Generating Report");
        before = d.text(rt::ControlName::parse("3"));
        d.timer();
        // The first record and 25 more were read: 26 of 40.
        afterFirstBatch = d.text(rt::ControlName::parse("3"));
        spoolsWhileRunning = spoolsIn(dir.path()).size();
        d.press("Cancel");
    });
    tmp ? setenv("TMPDIR", savedTmp.c_str(), 1) : unsetenv("TMPDIR");
    // One record of 40 read is 2.5%, shown as 2.
    EXPECT_EQ(before, "  2% Completed");
    EXPECT_EQ(afterFirstBatch, " 65% Completed");
    EXPECT_EQ(result.response, RESP::Cancelled);
    EXPECT_TRUE(testsupport::printedPages().empty());
    // While generating, exactly one spool exists. After Cancel the folder holds none.
    EXPECT_EQ(spoolsWhileRunning, 1u);
    EXPECT_TRUE(spoolsIn(dir.path()).empty());
}

// The bar counts against what is known of the records: the file's count, over every record
// the view passed (its filter's left-outs too), or a count the pass gave, until the pass goes
// beyond it. It never reads 100% while the pass goes on (a count of 10 once held it full from
// the first batch on). Forty records, all tagged, batches of 25.
TEST_F(ReportPassTest, TheBarCountsAgainstWhatIsKnownAndIsNeverFullWhileThePassGoesOn) {
    // Each case gives a filter, an expected count and the two readings: before the first timer
    // event and after the first batch of 25.
    struct Case {
        const char* what;
        const char* filter;
        long expected;
        std::vector<std::string> shown;  // at the first record, then after each batch
    };
    for (const Case& c : {
             // File count 40: 1/40 is 2.5, shown as 2, then 26/40 is 65. With an expected 10, the
             // first reading is 1/10 = 10%. After 26 records the pass is past 10, so the bar falls
             // back to 26/40.
             Case{"the file's count", "", 0, {"  2% Completed", " 65% Completed"}},
             Case{"a count too small", "", 10, {" 10% Completed", " 65% Completed"}},
             Case{"the right count", "", 40, {"  2% Completed", " 65% Completed"}},
             Case{"a count of the filtered records",
                  "LAB:NUMBER > 10",
                  30,
                  {"  3% Completed", " 86% Completed"}},
             Case{"records the filter passed over",
                  "LAB:NUMBER > 10",
                  0,
                  {" 27% Completed", " 90% Completed"}},
         }) {
        SCOPED_TRACE(c.what);
        // SetUp ran once for the whole loop, so each case clears the printer itself before its
        // pages are counted.
        testsupport::resetRecordingPrinter();
        PassSheet sheet = labelSheet(c.expected);
        sheet.filter = c.filter;
        std::vector<std::string> shown;
        runReport(
            numberedNames(40), 40,
            [&](rt::Driver& d) {
                d.waitWindow("Report Destination");
                d.press("Print Report");
                d.press("OK");
                d.waitWindow("Generating Report");
                shown = percentsShown(d, "Generating Report", 10);
                runPassToEnd(d);
            },
            0, sheet);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(result.response, RESP::Completed);
        // A non-empty filter leaves 30 labels, one page. No filter prints 40, two pages.
        EXPECT_EQ(testsupport::printedPages().size(), c.filter[0] ? 1u : 2u);
    }
}

TEST_F(ReportPassTest, TheViewFilterChoosesTheRecordsAndABadOneIsIgnoredAfterItsWarning) {
    struct Case {
        const char* filter;
        std::size_t labels;
        bool warned;
    };
    // "LAB:NUMBER > 35" keeps numbers 36 to 40, five labels. The incomplete filter draws a warning
    // and is dropped, so all 40 print.
    for (const Case& c : {Case{"LAB:NUMBER > 35", 5, false}, Case{"LAB:NUMBER >", 40, true}}) {
        SCOPED_TRACE(c.filter);
        testsupport::resetRecordingPrinter();
        PassSheet sheet = labelSheet();
        sheet.filter = c.filter;
        bool warned = false;
        runReport(
            numberedNames(40), 40,
            [&](rt::Driver& d) {
                d.waitWindow("Report Destination");
                d.press("Print Report");
                d.press("OK");
                runPassToEnd(d);
                // Only the bad filter raises a box. Once it is answered the pass goes on, so it is
                // run to the end again.
                if (!d.backend().pendingDialogs().empty()) {
                    warned = d.backend().pendingDialogs().front()->caption == "View Open Error";
                    d.answer("OK");
                    runPassToEnd(d);
                }
            },
            0, sheet);
        EXPECT_EQ(warned, c.warned);
        EXPECT_EQ(result.response, RESP::Completed);
        std::size_t printed = 0;
        for (const auto& page : testsupport::printedPages())
            printed += static_cast<std::size_t>(std::count_if(page.begin(), page.end(), isLabel));
        EXPECT_EQ(printed, c.labels);
    }
}

TEST_F(ReportPassTest, TheByteCountingVariantEndsABatchOnceItsBytesAreRead) {
    PassSheet sheet = labelSheet();
    sheet.countBytes = true;
    // After two records 48 bytes are read, below 49, so a third is read. At 72 bytes the batch
    // ends. Seven records then go 3, 3, 1.
    sheet.batchSize = 2 * 24 + 1;  // a record of LABELS is 24 bytes: three records a batch
    std::vector<int> writtenAfterEvents;
    runProcess(
        numberedNames(7),
        [&](rt::Driver& d) {
            for (int event = 0; event < 3; ++event) {
                d.timer();
                writtenAfterEvents.push_back(MultiplyNumbers::written);
            }
        },
        sheet);
    // Counts are cumulative after each event: 3, then 6, then the last single record makes 7.
    EXPECT_EQ(writtenAfterEvents, (std::vector<int>{3, 6, 7}));
    EXPECT_EQ(result.response, RESP::Completed);
}

TEST_F(ReportPassTest, ProcessWritesEveryRecordAndAnswersCompleted) {
    runProcess({{"A", 1}, {"B", 2}, {"C", 3}}, runPassToEnd);
    EXPECT_EQ(result.response, RESP::Completed);
    EXPECT_EQ(result.filesStillInUse, 0);
    // A, B and C are processed in name order: 1, 2 and 3 become 10, 20 and 30.
    EXPECT_EQ(result.numbers, (std::vector<long>{10, 20, 30}));
}

TEST_F(ReportPassTest, ProcessWhoseThirdWriteFailsKeepsTheFirstTwoAndAnswersCancelled) {
    // C's new number 30 is D's: the unique key refuses the third write.
    std::string caption;
    // A and B become 10 and 20. C's write is refused, so C keeps 3, and the pass stops before D
    // (30) and E (5).
    runProcess({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 30}, {"E", 5}}, [&](rt::Driver& d) {
        d.expectMessage(
            "An error was experienced when making changes to the Process:View file.  Error: "
            "Creates Duplicate Key (40)");
        caption = d.backend().pendingDialogs().front()->caption;
        d.answer("OK");
    });
    EXPECT_EQ(caption, "Process PUT Error");
    EXPECT_EQ(result.response, RESP::Cancelled);
    EXPECT_EQ(result.filesStillInUse, 0);
    EXPECT_EQ(result.numbers, (std::vector<long>{10, 20, 3, 30, 5}));
}

TEST_F(ReportPassTest, AProcessWhoseWriteWaitsInVainQuotesTheLockInItsWarning) {
    // The ShortWaitSeconds object lasts for the whole test, so the pass's lock wait is shortened
    // throughout.
    testsupport::ShortWaitSeconds seconds(100);  // the write's wait for the lock runs out
    std::string caption;
    runProcess({{"A", 1}, {"B", 2}}, [&](rt::Driver& d) {
        d.waitWindow("Processing Records");
        // Another station holds the file in a transaction for as long as the pass waits.
        rt::RecordFile& other = labels();
        ASSERT_EQ(other.open(), 0);
        ASSERT_EQ(rt::logout(1, {&other}), 0);
        runPassToEnd(d);
        d.expectMessage(
            "An error was experienced when making changes to the Process:View file.  Error: File "
            "Is Already Locked (32)");
        caption = d.backend().pendingDialogs().front()->caption;
        d.answer("OK");
        // Ending the transaction and closing lets the cancelled pass release its files and finish.
        rt::rollback();
        other.close();
        runPassToEnd(d);
    });
    EXPECT_EQ(caption, "Process PUT Error");
    EXPECT_EQ(result.response, RESP::Cancelled);
    // The very first write times out, so neither number changes.
    EXPECT_EQ(result.numbers, (std::vector<long>{1, 2}));
}

// The read-error warning of a pass: its caption and whether it names the file.
std::string answerReadError(rt::Driver& d) {
    // Runs the pass until it either ends or stops at a box. A read error that shows no box returns
    // "no warning".
    runPassToEnd(d);
    auto dialogs = d.backend().pendingDialogs();
    if (dialogs.empty()) return "no warning";
    std::string seen = dialogs.front()->caption;
    // A box whose text doesn't name LABELS gets a suffix, so the comparison in the caller fails
    // with a readable reason.
    if (dialogs.front()->text.find("from the LABELS file") == std::string::npos)
        seen += " without the file's name";
    d.answer("OK");
    runPassToEnd(d);
    return seen;
}

TEST_F(ReportPassTest, AReportStoppedByAReadErrorPrintsWhatItMadeAndAnswersCancelled) {
    // The file closes after the twelfth label, so the next read fails. The twelve labels already
    // made still print, on one page.
    readFailureAfter = 12;
    std::string warning;
    runReport(numberedNames(40), 40, [&](rt::Driver& d) {
        d.waitWindow("Report Destination");
        d.press("Print Report");
        d.press("OK");
        warning = answerReadError(d);
    });
    EXPECT_EQ(warning, "Record Retrieval Error");
    EXPECT_EQ(result.response, RESP::Cancelled);
    EXPECT_EQ(result.filesStillInUse, 0);
    auto pages = testsupport::printedPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(std::count_if(pages[0].begin(), pages[0].end(), isLabel), 12);
}

// Keys damaged while the report has the file open: the pass meets the damage.
TEST_F(ReportPassTest, AReportMeetingDamagedKeysQuotes46AndOffersTheRebuild) {
    // The key pages are damaged after generation has started, so the error comes from a read in
    // the middle of the pass.
    std::vector<std::string> boxes;
    runReport(numberedNames(200), 200, [&](rt::Driver& d) {
        d.waitWindow("Report Destination");
        d.press("Print Report");
        d.press("OK");
        d.waitWindow("Generating Report");
        testsupport::damageKeyPages("LABELS.KVF", "rec_k0", /*whileOpen=*/true);
        runPassToEnd(d);
        // Answers up to three boxes: "Yes" to the rebuild offer and "OK" to any other box.
        for (int i = 0; i < 3; ++i) {
            auto dialogs = d.backend().pendingDialogs();
            if (dialogs.empty()) break;
            boxes.push_back(dialogs.front()->caption + ": " + dialogs.front()->text);
            d.answer(dialogs.front()->caption == "Invalid Key" ? "Yes" : "OK");
            runPassToEnd(d);
        }
    });
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0],
              "Record Retrieval Error: Error: (Key File Must Be Rebuilt (46)) attempting to access "
              "a record from the LABELS file.  Returning to previous window.");
    EXPECT_EQ(boxes[1],
              "Invalid Key: LABELS.KVF key file is invalid.  Do you want to rebuild the key?");
    EXPECT_EQ(result.response, RESP::Cancelled);
    // Reading the file by name after the rebuild finds all 200 records.
    labels().open();
    labels().set(labels().key("LAB:KEYNAME"));
    int read = 0;
    while (labels().next() == 0)
        ++read;
    EXPECT_EQ(read, 200);
    labels().close();
}

// Keys damaged before the pass opens the file: the opening asks before a record is read, and
// after the rebuild the report prints every record.
TEST_F(ReportPassTest, AReportOpeningDamagedKeysOffersTheRebuildBeforeItReads) {
    // The damage is done after LABELS is filled and before the report opens it, so the rebuild
    // question comes before any record is read.
    beforePass = [] { testsupport::damageKeyPages("LABELS.KVF", "rec_k0"); };
    std::vector<std::string> boxes;
    runReport(numberedNames(200), 200, [&](rt::Driver& d) {
        d.waitWindow("Report Destination");
        d.press("Print Report");
        d.press("OK");
        // Boxes are collected after a settle, with no timer fired. If none appears, the test
        // returns and the expectations below fail.
        d.settle();
        for (auto dialog : d.backend().pendingDialogs())
            boxes.push_back(dialog->caption + ": " + dialog->text);
        if (boxes.empty()) return;
        d.answer("Yes");
        runPassToEnd(d);
    });
    EXPECT_EQ(boxes, std::vector<std::string>{"Invalid Key: LABELS.KVF key file is invalid.  "
                                              "Do you want to rebuild the key?"});
    EXPECT_EQ(result.response, RESP::Completed);
    auto pages = testsupport::printedPages();
    long printed = 0;
    for (const auto& page : pages)
        printed += std::count_if(page.begin(), page.end(), isLabel);
    EXPECT_EQ(printed, 200);
}

TEST_F(ReportPassTest, AProcessStoppedByAReadErrorKeepsWhatItWroteAndAnswersCancelled) {
    // After two writes the file closes. A and B keep 10 and 20, and C and D are never written.
    readFailureAfter = 2;
    std::string warning;
    runProcess({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}},
               [&](rt::Driver& d) { warning = answerReadError(d); });
    EXPECT_EQ(warning, "Record Retrieval Error");
    EXPECT_EQ(result.response, RESP::Cancelled);
    EXPECT_EQ(result.filesStillInUse, 0);
    EXPECT_EQ(result.numbers, (std::vector<long>{10, 20, 3, 4}));
}

// Every record of a pass is read under QUICKSCAN, and the pass sends it off however it
// ends: completed, cancelled, or stopped by a read or write error.
TEST_F(ReportPassTest, APassReadsUnderQuickScanAndLeavesItOffHoweverItEnds) {
    // Each case drives one ending of a pass and relies on the file-scope QUICKSCAN globals.
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    auto printAll = [](rt::Driver& d) {
        d.waitWindow("Report Destination");
        d.press("Print Report");
        d.press("OK");
        runPassToEnd(d);
    };
    auto cancelEarly = [](rt::Driver& d) {
        d.waitWindow("Report Destination");
        d.press("Print Report");
        d.press("OK");
        d.waitWindow("Generating Report");
        d.timer();
        d.press("Cancel");
    };
    auto failingWrite = [](rt::Driver& d) {
        d.expectMessage(
            "An error was experienced when making changes to the Process:View file.  Error: "
            "Creates Duplicate Key (40)");
        d.answer("OK");
    };
    const std::vector<Case> cases = {
        {"report completed", [&] { runReport(numberedNames(30), 30, printAll); }},
        {"report cancelled", [&] { runReport(numberedNames(40), 40, cancelEarly); }},
        {"report read error",
         [&] {
             readFailureAfter = 12;
             runReport(numberedNames(40), 40, [](rt::Driver& d) { answerReadError(d); });
         }},
        {"process completed", [&] { runProcess(numberedNames(30), runPassToEnd); }},
        {"process write error",
         [&] {
             runProcess({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 30}, {"E", 5}}, failingWrite);
         }},
        {"process read error",
         [&] {
             readFailureAfter = 2;
             runProcess({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}},
                        [](rt::Driver& d) { answerReadError(d); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the globals and the printer between cases.
        SetUp();
        c.run();
        // An empty list would mean no record was handled, which would make the Each(true) check
        // pass vacuously.
        EXPECT_FALSE(quickDuringPass.empty());
        EXPECT_THAT(quickDuringPass, testing::Each(true));
        EXPECT_FALSE(quickAfterPass);
    }
}

}  // namespace
