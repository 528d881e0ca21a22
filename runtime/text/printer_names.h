#pragma once
// The print service names its queues in UTF-8, and a name may hold characters Windows-1252
// lacks (a queue named in Cyrillic). The program keeps a printer's name as it keeps text, in
// Windows-1252, where the name fits; any other name is kept as its UTF-8 bytes, so that the
// queue it names is always found again. Both ways are exact for every queue name.

#include <string>
#include <string_view>

namespace rt {

// The printer name the program keeps for the queue `queue` (UTF-8).
std::string printerNameOfQueue(std::string_view queue);
// The queue (UTF-8) that a printer name the program keeps stands for.
std::string queueOfPrinterName(std::string_view printer);
// The printer's name as windows and messages show it (Windows-1252: a character it lacks is
// '?').
std::string shownPrinterName(std::string_view printer);

}  // namespace rt
