// A printer's name as the program keeps it finds its queue again, whatever script the print
// service named the queue in, and windows show it in their code page.

#include "runtime/text/printer_names.h"

#include <gtest/gtest.h>

namespace {

TEST(PrinterNames, EveryQueueIsFoundAgainFromTheNameKept) {
    const struct {
        const char* queue;  // as the service names it
        const char* kept;   // as the program keeps it
        const char* shown;
    } cases[] = {
        {"Office", "Office", "Office"},
        {"B\xC3\xBCro", "B\xFCro", "B\xFCro"},                 // "Büro" fits Windows-1252
        {"Печать", "Печать", "??????"},                        // Cyrillic: kept as it came
        {"Kopie-Печать", "Kopie-Печать", "Kopie-??????"},      // mixed
        {"\xC3\x83\xC2\xA9", "\xC3\x83\xC2\xA9", "\xC3\xA9"},  // "Ã©": its 1252 bytes read as "é"
        {"\xC3\x83\xC2\xA9 \xC3\xA9", "\xC3\xA9 \xE9",
         "\xC3\xA9 \xE9"},                 // "Ã© é": no UTF-8 in 1252
        {"\xE2\x82\xAC", "\x80", "\x80"},  // "€"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        EXPECT_EQ(rt::printerNameOfQueue(c.queue), c.kept);
        EXPECT_EQ(rt::queueOfPrinterName(rt::printerNameOfQueue(c.queue)), c.queue);
        EXPECT_EQ(rt::shownPrinterName(c.kept), c.shown);
    }
    // A name typed in the windows (Windows-1252) names the queue it spells.
    EXPECT_EQ(rt::queueOfPrinterName("B\xFCro"), "B\xC3\xBCro");
    EXPECT_EQ(rt::queueOfPrinterName("Caf\xE9 2"), "Caf\xC3\xA9 2");
}

}  // namespace
