#include "runtime/text/printer_names.h"

#include "runtime/text/codepage.h"

namespace rt {
namespace {

// A kept name that reads as UTF-8: one the print service named.
bool readsAsUtf8(std::string_view printer) {
    return isUtf8(printer) && holdsUtf8Sequence(printer);
}

}  // namespace

std::string printerNameOfQueue(std::string_view queue) {
    const Cp1252Conversion kept = utf8ToCp1252Exactly(queue);
    // A name whose Windows-1252 bytes would read as UTF-8 ("Ã©") is kept as UTF-8 as well.
    if (kept.refused.empty() && !readsAsUtf8(kept.text)) return kept.text;
    if (!isUtf8(queue)) return utf8ToCp1252(queue);  // no service names a queue so
    return std::string(queue);
}

std::string queueOfPrinterName(std::string_view printer) {
    return readsAsUtf8(printer) ? std::string(printer) : cp1252ToUtf8(printer);
}

std::string shownPrinterName(std::string_view printer) {
    return utf8ToCp1252(queueOfPrinterName(printer));
}

}  // namespace rt
