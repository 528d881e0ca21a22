// The draft run and the draft register. The run numbers the tagged drafts in last-name order
// from the starting number, dates them today and counts their drafts left down by one; each
// draft is claimed (checks/check_claims.h) before its page prints, so a draft that cannot be
// written is neither printed nor given a number, and one another station's run claimed is
// passed over. When the run has ended, the drafts whose pages did not reach paper get back
// their number, date and count.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "checks/check_claims.h"
#include "checks/check_layout.h"
#include "checks/check_procedures.h"
#include "checks/check_register_report_layout.h"
#include "checks/draft_run.h"
#include "frame/globals.h"
#include "frame/record_report.h"
#include "frame/tagging.h"
#include "frame/use_counts.h"
#include "frame/work_progress.h"
#include "records/checks.h"
#include "records/payee.h"
#include "records/tag_file.h"
#include "runtime/data/read_batch.h"
#include "runtime/text/day_number.h"
#include "runtime/text/fixed_text.h"
#include "runtime/text/number_text.h"
#include "runtime/ui/dialogs.h"

namespace {

constexpr const char* kDraftsToRun = "Che:x2 <> 0";
constexpr std::size_t kNumberWidth = 10;  // GLO::LastCheckNumber and CHE:CHECKNUMBER
constexpr const char* kDraftRunModule = "Tovik094";
// The tags the count reads in one read of the files: a few milliseconds, which another
// station's write waits for at most, and between which the progress window takes its events.
constexpr int kCountStep = 500;

std::function<void()> countPause;

bool taggedDraft() {
    return GetTag_(TAG::MonthlyDrafts, static_cast<long>(CHECKS.pointer())) != 0;
}

PassSheet draftSheet(const char* key) {
    PassSheet s;
    s.file = &CHECKS;
    s.key = key;
    s.filter = kDraftsToRun;
    s.displayName = "Checks";
    s.expectedRecords = 0;  // the file's records: the bar is never full before the end
    return s;
}

std::string draftName() {
    return std::string(rt::clip(CHE::FIRSTNAME.text())) + " " +
           std::string(rt::clip(CHE::LASTNAME.text())) + " to " +
           std::string(rt::clip(CHE::PAYTO.text()));
}

class MonthlyDraftsReport : public ReportPass {
  public:
    explicit MonthlyDraftsReport(std::string first)
        : ReportPass(kDraftRunModule, {&TagFile, &CHECKS, &PAYEE}, draftSheet("CHE:KEYLASTNAME")),
          next_(std::move(first)),
          lastBefore_(GLO::LastCheckNumber.view()),
          claims_(draftClaimWords()) {}

  protected:
    void beforePass() override {
        PutBackAbandonedCheckClaims();
        // A draft another station's run numbers while this one goes on looks like any draft:
        // the run knows it by what it was when the run began. The walk reads every check
        // before the pass: under the wait cursor, and past its first step with its progress
        // and Cancel.
        bool walked = false;
        {
            WorkProgress reading(window().structure().module, "Reading Drafts");
            walked = claims_.rememberAsFound({&CHE::CHECKNUMBER, &CHE::CHECKDATE, &CHE::X2},
                                             taggedDraft, {&TagFile},
                                             [&reading](std::size_t read, std::size_t records) {
                                                 return reading.stepReached(read, records);
                                             });
        }
        // Cancelled there: the run ends as one cancelled at its destination, having claimed,
        // read into a page or printed nothing; the walk's gate went with it.
        if (!walked) FinishProcedure();
    }

    ReportStructurePtr makeReport() override {
        return checks_layout::makeCheckPageReport(
            checks_layout::CheckPage::Draft, [this](const std::string& name) -> rt::ValueSource {
                return [this, name] { return valueOf(name); };
            });
    }

    int recordVerdict() override {
        if (!taggedDraft()) return VERDICT::Skip;
        return writeNumbered();
    }

    void beforeDetail() override {
        micrLine_ = checks_layout::MicrLine(CHE::CHECKNUMBER.text(), CHE::TRANSIT.text(),
                                            CHE::ACCOUNTNUMBER.text(), CHE::CKSIGN.text(),
                                            CHE::ANSIGN.text());
        cityLine_ = checks_layout::CityLine(CHE::CITY.text(), CHE::STATE.text(), CHE::ZIP.text());
        // Each draft prints its own payee's address; a payee PAYEE lacks prints blank.
        PAY::PAYTO.setText(CHE::PAYTO.text());
        if (PAYEE.get(PAY::KEYPAYTO) != 0) PAYEE.clear();
    }

    void afterDetail() override {
        claims_.placeLast(detailPage());
        numbered_.push_back({detailPage(), std::string(rt::clip(CHE::CHECKNUMBER.text()))});
    }

    bool beforeFileInPlace(const PrintRun& planned, const std::string& temporaryFile) override {
        return claims_.notePaper(planned, temporaryFile);
    }

    bool beforeJobCreated(const std::string& queue, const std::string& jobName) override {
        return claims_.noteJobName(queue, jobName);
    }

    bool beforeJobComplete(const PrintRun& planned, const std::string& queue, int jobId) override {
        inJob_ = planned;
        return claims_.noteJob(planned, queue, jobId);
    }

    void afterPass() override {
        const PrintRun& run = printRun();
        if (!claims_.settle(run).putBack.empty()) LOC.Response = RESP::Cancelled;
        // The last number used is the last one on paper, or that may be: a job the print
        // service went silent on may print yet. None: as before the run.
        const bool inDoubt = run.ending == PrintRun::Ending::JobInDoubt;
        GLO::LastCheckNumber = lastBefore_;
        for (const auto& [page, number] : numbered_)
            if (run.onPaper(page) || (inDoubt && inJob_.onPaper(page)))
                GLO::LastCheckNumber = number;
        if (!stopped_.empty()) {
            rt::message("Draft printing stopped at " + stopped_ + ".", "Draft Printing",
                        ICON::Exclamation);
            LOC.Response = RESP::Cancelled;
        }
        if (unwritten_.empty()) return;
        std::string text =
            "These drafts could not be written and were neither numbered nor printed:";
        for (const std::string& name : unwritten_)
            text += "\n" + name;
        rt::message(text, "Draft Printing", ICON::Exclamation);
        LOC.Response = RESP::Cancelled;
    }

  private:
    rt::Value valueOf(const std::string& name) const {
        if (name == "LOC:MicrLine") return rt::Value(micrLine_);
        if (name == "LOC:CityLine") return rt::Value(cityLine_);
        if (name.rfind("PAY:", 0) == 0) return PAYEE.buf().value(PAYEE.buf().field(name));
        return CHECKS.buf().value(CHECKS.buf().field("CHE:" + name));
    }

    // Claims the draft: the next number, today's date and one draft fewer. Only a claimed
    // draft uses up its number; one run out or claimed by another station meanwhile is
    // passed over. Answers the record's verdict; the end of the run where the file cannot be
    // written (held by another station, say).
    int writeNumbered() {
        using Verdict = CheckRunClaims::Verdict;
        using Outcome = CheckRunClaims::Outcome;
        const std::string number = next_;
        const Outcome outcome = claims_.claim(
            [] {
                return rt::textToNumber(CHE::X2.text()) == rt::Decimal(0) ? Verdict::PassOver
                                                                          : Verdict::Claim;
            },
            [&number] {
                const rt::Decimal left = rt::textToNumber(CHE::X2.text());
                CHE::CHECKNUMBER.setText(number);
                CHE::CHECKDATE.setInteger(rt::today());
                CHE::X2.setText(rt::numberToText(left - rt::Decimal(1)));
            });
        if (outcome == Outcome::Claimed) {
            GLO::LastCheckNumber = number;
            next_ = draft_run::advancedNumber(next_, 1);
            return VERDICT::Take;
        }
        if (outcome == Outcome::Stopped) {
            stopped_ = draftName() + ": " + claims_.failure();
            return VERDICT::End;
        }
        if (outcome == Outcome::Failed) {
            const std::string& why = claims_.failure();
            unwritten_.push_back(draftName() + (why.empty() ? "" : ": " + why));
        }
        return VERDICT::Skip;
    }

    std::string next_;
    std::string lastBefore_;  // GLO::LastCheckNumber when the run began
    PrintRun inJob_;          // the pages handed to the print service as one job
    std::string micrLine_, cityLine_;
    std::vector<std::string> unwritten_;
    std::string stopped_;  // the draft the run stopped at, and why
    CheckRunClaims claims_;
    std::vector<std::pair<int, std::string>> numbered_;  // page and number of each draft
};

class DraftRegisterReport : public ReportPass {
  public:
    DraftRegisterReport()
        : ReportPass("Tovik095", {&TagFile, &CHECKS}, draftSheet("CHE:KEYCHECKDATE")) {}

  protected:
    ReportStructurePtr makeReport() override {
        return checks_layout::makeDraftRegisterReport(
            [](const std::string& name) -> rt::ValueSource {
                const int field = CHECKS.buf().field(name);
                return [field] { return CHECKS.buf().value(field); };
            });
    }
    int recordVerdict() override { return taggedDraft() ? VERDICT::Take : VERDICT::Skip; }
};

// Runs `work` with CHECKS and the tag file open; a file the caller holds open stays as it is.
template <typename Work>
auto withDraftFiles(Work work) {
    const bool opened = !CHECKS.isOpen();
    if (opened) UseFile(CHECKS);
    OpenTagFile_();
    const auto result = work();
    CloseTagFile_();
    if (opened) ReleaseFile(CHECKS);
    return result;
}

// The tags the count reads at most: the table's count where this station knows it, else
// every tag of the file.
std::size_t tagsAtMost() {
    if (GLO::TagCountTable == TAG::MonthlyDrafts && GLO::TagCount > 0)
        return static_cast<std::size_t>(GLO::TagCount);
    return static_cast<std::size_t>(TagFile.records());
}

bool numbersFit(const std::string& first, long drafts) {
    return drafts <= 0 || draft_run::advancedNumber(first, drafts - 1).size() <= kNumberWidth;
}

}  // namespace

namespace draft_run {

std::string advancedNumber(std::string_view digits, long by) {
    std::string next = rt::numberToText(rt::textToNumber(digits) + rt::Decimal(by));
    if (next.size() < digits.size()) next.insert(0, digits.size() - next.size(), '0');
    return next;
}

StartingNumber readStartingNumber(std::string_view typed) {
    const std::string_view text = rt::clip(typed);
    const std::size_t start = text.find_first_not_of(' ');
    const std::string_view digits = start == std::string_view::npos ? "" : text.substr(start);
    const bool whole = !digits.empty() && digits.find_first_not_of("0123456789") == digits.npos;
    if (!whole || rt::textToNumber(digits) <= rt::Decimal(0))
        return {std::nullopt, "The starting check number must be a positive whole number."};
    return {std::string(digits), ""};
}

std::string proposedStartingNumber() {
    // The last number used is a whole number, 0 included (a run started from 1).
    const std::string_view text = rt::clip(GLO::LastCheckNumber.view());
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    const std::string_view last = text.substr(start);
    if (last.find_first_not_of("0123456789") != std::string_view::npos) return {};
    const std::string next = advancedNumber(last, 1);
    return next.size() <= kNumberWidth ? next : std::string();
}

void keepStartingNumber(const std::string& first) {
    std::string before = rt::numberToText(rt::textToNumber(first) - rt::Decimal(1));
    if (first.front() == '0' && before.size() < first.size())
        before.insert(0, first.size() - before.size(), '0');
    GLO::LastCheckNumber = before;
}

std::optional<long> countTaggedDrafts(const CountStep& step) {
    return withDraftFiles([&step]() -> std::optional<long> {
        const rt::RecordBuffer saved = CHECKS.buf();
        const std::size_t tags = tagsAtMost();
        std::size_t read = 0;
        long drafts = 0;
        long pointer = FirstTag_(TAG::MonthlyDrafts);
        bool stopped = false;
        while (pointer != 0) {
            {
                rt::ReadBatch checks(CHECKS);
                rt::ReadBatch tagged(TagFile);
                for (int n = 0; n < kCountStep && pointer != 0; ++n) {
                    ++read;
                    if (CHECKS.getPointer(pointer) == 0 &&
                        rt::textToNumber(CHE::X2.text()) != rt::Decimal(0))
                        ++drafts;
                    pointer = NextTag_(TAG::MonthlyDrafts);
                }
            }
            if (pointer == 0) break;
            rt::suspendRecordScans();
            if (step && !step(read, tags)) {
                stopped = true;
                break;
            }
            if (countPause) countPause();
        }
        EndTagWalk_();
        CHECKS.buf() = saved;
        if (stopped) return std::nullopt;
        return drafts;
    });
}

RunCheck checkRun(const std::string& first, std::string_view module) {
    // There are no more tagged drafts than records: only a starting number that close to the
    // field's end needs them counted.
    if (numbersFit(first, withDraftFiles([] { return static_cast<long>(CHECKS.records()); })))
        return {};
    std::optional<long> drafts;
    {
        WorkProgress counting(module, "Counting Drafts");
        drafts = countTaggedDrafts([&counting](std::size_t read, std::size_t tags) {
            return counting.stepReached(read, tags);
        });
    }
    if (!drafts) return {.cancelled = true, .refusal = {}};
    if (numbersFit(first, *drafts)) return {};
    return {.cancelled = false,
            .refusal = "The check numbers of the " + std::to_string(*drafts) +
                       " tagged drafts would not fit the check number's " +
                       std::to_string(kNumberWidth) + " characters. Start lower."};
}

void printDraftsFrom(const std::string& first) {
    MonthlyDraftsReport(first).run();
}

void setCountPause(std::function<void()> pause) {
    countPause = std::move(pause);
}

}  // namespace draft_run

void PrintMonthlyDrafts() {
    const draft_run::StartingNumber start =
        draft_run::readStartingNumber(draft_run::proposedStartingNumber());
    if (!start.number) {
        rt::message(start.refusal, "Draft Printing", ICON::Exclamation);
        GLO::Response = RESP::Cancelled;
        return;
    }
    const draft_run::RunCheck check = draft_run::checkRun(*start.number, kDraftRunModule);
    if (!check.mayStart()) {
        if (!check.refusal.empty()) rt::message(check.refusal, "Draft Printing", ICON::Exclamation);
        GLO::Response = RESP::Cancelled;
        return;
    }
    draft_run::printDraftsFrom(*start.number);
}

void PrintDraftRegister() {
    DraftRegisterReport().run();
}
