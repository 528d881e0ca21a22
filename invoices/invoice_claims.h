#pragma once
// The claims of the invoice print runs (frame/print_claims.h): how invoices are named in their
// messages, and the put-back of the claims of runs that were killed.

#include "frame/print_claims.h"

ClaimWords invoiceClaimWords();

// Puts back the claims of invoice runs that no longer exist (ORDERS open).
void PutBackAbandonedInvoiceClaims();
