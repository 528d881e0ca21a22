// PrintTaggedInvoices and PrintUnprintedInvoices: the invoice documents, one invoice a page.
// An invoice is claimed (marked printed) before its page is made, as checks are, so that two
// stations never print the same one; once the run has ended, the marks of invoices whose pages
// did not reach paper are put back (a preview left without printing, a cancelled run, a failed
// print, or a run killed on the way, put back by the next run). Both print the
// figures the invoice holds: nothing is worked out again while printing, so a printed invoice adds
// up as it was saved.
#include <string>
#include <vector>

#include "frame/record_report.h"
#include "frame/tagging.h"
#include "invoices/invoice_claims.h"
#include "invoices/invoice_document_report.h"
#include "invoices/invoice_procedures.h"
#include "records/company.h"
#include "records/orders.h"
#include "records/tag_file.h"
#include "runtime/text/fixed_text.h"
#include "runtime/ui/dialogs.h"

namespace {

PassSheet documentSheet(bool unprintedRun) {
    PassSheet s;
    s.file = &ORDERS;
    s.key = "ORD:KEYFIRSTNAME";
    s.displayName = "ORDERS";
    if (unprintedRun) s.filter = "Ord:Printed = ' '";
    return s;
}

std::vector<rt::RecordFile*> documentFiles(bool unprintedRun) {
    if (unprintedRun) return {&COMPANY, &ORDERS};
    return {&records::tagFile(), &COMPANY, &ORDERS};
}

class InvoiceDocuments : public ReportPass {
  public:
    explicit InvoiceDocuments(bool unprintedRun)
        : ReportPass(unprintedRun ? "Tovik050" : "Tovik049", documentFiles(unprintedRun),
                     documentSheet(unprintedRun)),
          unprintedRun_(unprintedRun),
          claims_(ORDERS, invoiceClaimWords()) {}

  protected:
    ReportStructurePtr makeReport() override {
        return windows::invoice_document::invoiceDocumentReport(unprintedRun_);
    }

    void beforePass() override { PutBackAbandonedInvoiceClaims(); }

    int recordVerdict() override {
        if (!unprintedRun_ && !GetTag_(TAG::Invoices, static_cast<long>(ORDERS.pointer())))
            return VERDICT::Skip;
        return markPrinted();
    }

    void afterDetail() override { claims_.placeLast(detailPage()); }

    bool beforeFileInPlace(const PrintRun& planned, const std::string& temporaryFile) override {
        return claims_.notePaper(planned, temporaryFile);
    }

    bool beforeJobCreated(const std::string& queue, const std::string& jobName) override {
        return claims_.noteJobName(queue, jobName);
    }

    bool beforeJobComplete(const PrintRun& planned, const std::string& queue, int jobId) override {
        return claims_.noteJob(planned, queue, jobId);
    }

    void afterPass() override {
        claims_.settle(printRun());
        if (!stopped_.empty())
            rt::message("Invoice printing stopped at invoice " + stopped_ + ".",
                        "Invoices Not Marked", ICON::Exclamation);
        if (unmarked_.empty()) return;
        std::string numbers;
        for (long n : unmarked_)
            numbers += (numbers.empty() ? "" : ", ") + std::to_string(n);
        rt::message(
            "These invoices could not be marked as printed and were not printed: " + numbers + ".",
            "Invoices Not Marked", ICON::Exclamation);
    }

  private:
    // Claims the invoice: marked printed. One marked meanwhile by another station is passed
    // over by the run of the unprinted ones; the tagged run prints it again as it is. Answers
    // the record's verdict; the end of the run where the file cannot be written (held by
    // another station, say).
    int markPrinted() {
        using Verdict = PrintClaims::Verdict;
        using Outcome = PrintClaims::Outcome;
        const long number = static_cast<long>(ORD::INVOICENUMBER.integer());
        const Outcome outcome = claims_.claim(
            [this] {
                if (rt::clip(ORD::PRINTED.text()) != "Y") return Verdict::Claim;
                return unprintedRun_ ? Verdict::PassOver : Verdict::PrintUnclaimed;
            },
            [] { ORD::PRINTED.setText("Y"); });
        if (outcome == Outcome::Failed) unmarked_.push_back(number);
        if (outcome == Outcome::Stopped) {
            stopped_ = std::to_string(number) + ": " + claims_.lastError();
            return VERDICT::End;
        }
        return outcome == Outcome::Claimed || outcome == Outcome::PrintUnclaimed ? VERDICT::Take
                                                                                 : VERDICT::Skip;
    }

    bool unprintedRun_;
    PrintClaims claims_;
    std::vector<long> unmarked_;
    std::string stopped_;  // the invoice the run stopped at, and why
};

}  // namespace

void PrintTaggedInvoices() {
    InvoiceDocuments(false).run();
}

void PrintUnprintedInvoices() {
    InvoiceDocuments(true).run();
}
