#pragma once
// The printer set-up dialog offers only what its answer keeps: the printer or a PDF file,
// copies and collation. Qt's dialog also shows a page range, the page order, colour and
// two-sided printing, and the printer's own properties; none of them reaches the job, so a
// user who set them would be told nothing of their loss. They are taken off the dialog.

class QPrintDialog;

namespace rt::qt {

// Call before the dialog is shown; it keeps them off while it lives, also when another printer
// is chosen in it.
void offerOnlyKeptPrinterChoices(QPrintDialog& dialog);

}  // namespace rt::qt
