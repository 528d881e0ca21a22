// BrowseInvoices: "Browse Invoice Records".
#include "invoices/invoice_list.h"

#include "frame/tagging.h"
#include "invoices/invoice_claims.h"
#include "invoices/invoice_list_window.h"
#include "invoices/invoice_procedures.h"
#include "records/orders.h"
#include "runtime/text/number_text.h"
#include "runtime/ui/codes.h"

namespace {

using namespace windows::invoice_list;
using namespace InvoiceListControl;

// A keyed order whose locator is the given entry control. The stop kind is left as
// BrowseOrder::keyed sets it.
BrowseOrder entryOrder(int key, int entry) {
    BrowseOrder o = BrowseOrder::keyed(key, LocatorKind::Entry);
    o.entryControl = entry;
    return o;
}

}  // namespace

// Every print button goes through report(), so the list is re-read after the report returns. Only
// the tagged-invoice print is called with REQ::Select.
InvoiceList::InvoiceList() : BrowseProcedure(invoiceListWindow(), sheet()) {
    OnButton(CompanyNames, [this] { Call(&BrowseCompanies); });
    OnButton(InventoryFile, [this] { Call(&InventoryFileBrowse); });
    OnButton(PrintTaggedInvoice, [this] { report(&PrintTaggedInvoices, REQ::Select); });
    OnButton(PrintUnprinted, [this] { report(&PrintUnprintedInvoices); });
    OnButton(PrintTaggedReport, [this] { report(&PrintInvoiceReport); });
    OnButton(PrintShippingLabels, [this] { report(&PrintInvoiceShippingLabels); });
}

BrowseSheet InvoiceList::sheet() {
    BrowseSheet s;
    s.file = &ORDERS;
    s.displayName = "ORDERS";
    s.list = List;
    s.tabs = Sheet;
    // The first four orders locate through an entry control. The last two both run by first name:
    // one holds only invoices not yet printed (a blank Printed), with a step locator. The other
    // holds only invoices with a positive balance, with an incremental locator.
    s.orders = {entryOrder(ORD::KEYFIRSTNAME, FirstName),
                entryOrder(ORD::KEYLASTNAME, LastName),
                entryOrder(ORD::KEYCOMPANY, Company),
                entryOrder(ORD::KEYORDERDATE, OrderDate),
                BrowseOrder::keyed(ORD::KEYFIRSTNAME, LocatorKind::Step, StopKind::None,
                                   "(Ord:Printed = ' ')"),
                BrowseOrder::keyed(ORD::KEYFIRSTNAME, LocatorKind::Incremental, StopKind::None,
                                   "(Ord:Balance > 0)")};
    s.buttons.insert = Add;
    s.buttons.change = Open;
    s.buttons.remove = Delete;
    s.buttons.close = Close;
    s.rowControls = {Open, Delete, TagAll, UntagAll, NextTag, Tag, Untag, PreviousTag};
    s.updateForm = [] { UpdateInvoice(); };
    s.popupText = "Add|&Open|&Delete";
    // While the list is empty, Open and Delete are greyed in the pop-up menu. Add stays available.
    s.popupTextEmpty = "Add|~&Open|~&Delete";
    s.popupButtons = {Add, Open, Delete};
    // Tags are kept in TAG::Invoices, which the tagged invoice print reads. Each tagging action is
    // bound to its own button.
    s.tagging.table = TAG::Invoices;
    s.tagging.valueField = ORD::FIRSTNAME.index();
    s.tagging.iconColumn = true;
    s.tagging.tag = Tag;
    s.tagging.untag = Untag;
    s.tagging.tagAll = TagAll;
    s.tagging.untagAll = UntagAll;
    s.tagging.nextTagged = NextTag;
    s.tagging.previousTagged = PreviousTag;
    s.tagging.showTagged = ShowTagged;
    s.tagging.showAllText = "Sho&w All";
    s.tagging.showTaggedText = "Sho&w Tagged";
    s.tagging.noMoreTaggedIcon = ICON::Asterisk;  // the information icon
    return s;
}

void InvoiceList::setUpWindow() {
    // The tags of the last opening are gone: the reports work on what is tagged now.
    NewTag_(TAG::Invoices);
    BrowseProcedure::setUpWindow();
    window().setListIcon(List, 1, "~Check.ico");
}

// The base refresh runs first, then the window is shown, then abandoned claims are put back. The
// final refresh shows invoices whose printed mark was put back as unprinted again.
void InvoiceList::firstRefreshWindow() {
    BrowseProcedure::firstRefreshWindow();
    // No invoice stays held by a print run that ended without finishing. The list is on the
    // screen first: a run whose job was in doubt asks the print service, which may take its
    // limit.
    window().showNow();
    PutBackAbandonedInvoiceClaims();
    refreshWindow();
}

void InvoiceList::extraColumns(std::vector<rt::Value>& row) {
    row.emplace_back(ORD::FIRSTNAME.text());
    row.emplace_back(ORD::LASTNAME.text());
    row.emplace_back(ORD::COMPANY.text());
    // The order date is stored as an integer and the balance as text. Both are turned into numbers
    // for their columns.
    row.emplace_back(rt::Decimal(ORD::ORDERDATE.integer()));
    row.emplace_back(rt::textToNumber(ORD::BALANCE.text()));
}

// Calls the report with Redisplay::No, then sets RefreshPending so the list is read again
// afterwards.
void InvoiceList::report(void (*print)(), std::optional<long> request) {
    Call(print, request, Redisplay::No);
    LOC.RefreshPending = 1;
}

void BrowseInvoices() {
    InvoiceList().run();
}
