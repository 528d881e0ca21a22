/*
 * Gives invoice print runs their claim wording, naming each invoice by its number, and puts back
 * abandoned invoice claims.
 */
#include "invoices/invoice_claims.h"

#include <string>

#include "records/orders.h"

ClaimWords invoiceClaimWords() {
    return {"invoices", "Invoice Printing",
            [] { return "invoice " + std::to_string(ORD::INVOICENUMBER.integer()); }};
}

void PutBackAbandonedInvoiceClaims() {
    PutBackAbandonedClaims(ORDERS, {invoiceClaimWords()});
}
