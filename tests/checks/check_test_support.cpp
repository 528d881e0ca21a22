/*
 * Builds the fixtures for the checks tests. It fills the BLANK and CHECKS files from rows and
 * returns each record's pointer, creates the two tag tables and tags records by pointer, and
 * replaces the printer's backend with one that keeps every page. recordPrintedPages must run
 * before printedPages, because keeper() holds no backend until then. The driver helpers answer the
 * report destination window, then let timers run until the procedure returns or asks something.
 */
#include "tests/checks/check_test_support.h"

#include <memory>

#include "checks/check_procedures.h"
#include "frame/tagging.h"
#include "records/blank.h"
#include "records/checks.h"
#include "runtime/data/transaction.h"
#include "runtime/print/printer.h"
#include "runtime/text/day_number.h"
#include "runtime/text/fixed_text.h"
#include "tests/support/page_keeper.h"
#include "tests/support/print_endings.h"

namespace checktest {

namespace {

// Each page source goes to takePages, which appends its pages to printed and reports any failure
// through error.
class KeepingBackend : public rt::PrintBackend {
  public:
    std::string defaultPrinterName() override { return "Test Printer"; }
    bool print(rt::PageSource& pages, const rt::PrintSettings&, std::string& error) override {
        return testsupport::takePages(pages, printed, error);
    }
    std::vector<rt::Page> printed;
};

// A single backend for the whole process; recordPrintedPages swaps in a new one, so pages from an
// earlier recording do not carry over.
std::shared_ptr<KeepingBackend>& keeper() {
    static std::shared_ptr<KeepingBackend> backend;
    return backend;
}

}  // namespace

std::vector<std::int64_t> makeBlankChecks(const std::vector<std::string>& numbers) {
    std::vector<std::int64_t> pointers;
    BLANK.create();
    BLANK.open();
    // Ids start at 1 and rise with each number, so the first blank check gets CHECKID 1 and the
    // name "Name 1".
    long id = 0;
    for (const std::string& number : numbers) {
        BLANK.clear();
        CHE1::CHECKID.setInteger(++id);
        CHE1::FIRSTNAME.setText("Name " + std::to_string(id));
        CHE1::CHECKNUMBER.setText(number);
        BLANK.add();
        // The pointer is read right after add, so the returned vector follows the order of
        // numbers.
        pointers.push_back(BLANK.pointer());
    }
    BLANK.close();
    return pointers;
}

testsupport::AddingForm addingCheckForm() {
    return {&UpdateCheck,
            "Enter Check Information",
            "CHE:FIRSTNAME",
            records::checksDeclaration(),
            "CHE:CHECKID",
            {{"CHE:CHECKNUMBER", "1001"},
             {"CHE:PAYTO", "Acme"},
             {"CHE:MONTHLYAMOUNT", "10.00"},
             {"CHE:AMOUNT", "10.00"},
             {"CHE:BANKNAME", "First Bank"},
             {"CHE:TRANSIT", "123456789"},
             {"CHE:ACCOUNTNUMBER", "987654"}}};
}

std::vector<std::int64_t> makeChecks(const std::vector<Check>& checks) {
    std::vector<std::int64_t> pointers;
    CHECKS.remove();  // CREATE never replaces a file
    CHECKS.create();
    CHECKS.open();
    rt::logout(1, {&CHECKS});  // one commit for all of them
    long id = 0;
    for (const Check& c : checks) {
        CHECKS.clear();
        CHE::CHECKID.setInteger(++id);
        CHE::FIRSTNAME.setText(c.first);
        CHE::LASTNAME.setText(c.last);
        CHE::PAYTO.setText(c.payTo);
        CHE::AMOUNT.setNumber(rt::Decimal(c.amount));
        CHE::MONTHLYAMOUNT.setNumber(rt::Decimal(c.amount));
        // Every check gets the same date, so one expected value covers StoredCheck::date for all
        // rows.
        CHE::CHECKDATE.setInteger(rt::date(3, 1, 2026));
        CHE::BANKNAME.setText("First Bank");
        CHE::DONE.setText(c.done);
        CHE::X2.setText(c.draftsLeft);
        CHE::X1.setText(c.draftDay);
        CHE::CHECKNUMBER.setText(c.checkNumber);
        CHE::TRANSIT.setText("123456789");
        CHE::ACCOUNTNUMBER.setText("987654");
        CHE::CKSIGN.setText("C");
        CHE::ANSIGN.setText("A");
        CHE::CITY.setText("Springfield");
        CHE::STATE.setText("IL");
        CHE::ZIP.setText("62701");
        CHECKS.add();
        pointers.push_back(CHECKS.pointer());
    }
    // The commit closes the transaction that logout opened, after the last add and before the file
    // is closed.
    rt::commit();
    CHECKS.close();
    return pointers;
}

std::vector<StoredCheck> storedChecks() {
    std::vector<StoredCheck> all;
    CHECKS.open();
    CHECKS.set(CHE::KEYCHECKID);
    // Reads in CHECKID key order until next() returns nonzero; each text field passes through
    // rt::clip before it is copied.
    while (CHECKS.next() == 0)
        all.push_back(
            {std::string(rt::clip(CHE::LASTNAME.text())), std::string(rt::clip(CHE::DONE.text())),
             std::string(rt::clip(CHE::X2.text())), std::string(rt::clip(CHE::CHECKNUMBER.text())),
             std::string(rt::clip(CHE::CHECKMEMO.text())),
             static_cast<long>(CHE::CHECKDATE.integer())});
    CHECKS.close();
    return all;
}

std::vector<std::int64_t> makeThreeSmiths(long table) {
    const auto pointers = makeChecks({{"Ann", "Smith", "Acme", "10.00", "", "3"},
                                      {"Bob", "smith", "Bolt", "20.00", "", ""},
                                      {"Cy", "Smith", "Core", "30.00", "Y", "5"}});
    // Both tag tables are created after the checks exist, and they stay empty when table is 0.
    OpenTagFile_();
    NewTag_(TAG::ChecksToPrint);
    NewTag_(TAG::CheckRegister);
    CloseTagFile_();
    if (table) tagChecks(table, pointers);
    return pointers;
}

void tagChecks(long table, const std::vector<std::int64_t>& pointers) {
    OpenTagFile_();
    // Each pointer is narrowed to long for SetTag_ and tagged with an empty third argument.
    for (std::int64_t p : pointers)
        SetTag_(table, static_cast<long>(p), "");
    CloseTagFile_();
}

void recordPrintedPages() {
    // The printer is reset before the new keeper is installed, so it starts recording from its
    // reset state.
    rt::printer().reset();
    keeper() = std::make_shared<KeepingBackend>();
    rt::printer().setBackend(keeper());
}

const std::vector<rt::Page>& printedPages() {
    // Precondition: recordPrintedPages has run; before that, keeper() holds a null pointer.
    return keeper()->printed;
}

std::vector<std::string> textsOf(const rt::Page& page) {
    std::vector<std::string> out;
    // Only PageText items are kept, in the page's order; every other item kind is skipped.
    for (const rt::PageItem& item : page.items)
        if (const auto* text = std::get_if<rt::PageText>(&item)) out.push_back(text->text);
    return out;
}

void runPassToEnd(rt::Driver& d) {
    testsupport::runTimersUntilAsked(d);
}

void printWithoutPreview(rt::Driver& d) {
    // The window must be up before its buttons are pressed; "Print Report" picks the destination,
    // and OK confirms it.
    d.waitWindow("Report Destination");
    d.press("Print Report");
    d.press("OK");
    runPassToEnd(d);
}

}  // namespace checktest
