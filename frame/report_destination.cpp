#include "frame/report_destination.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frame/file_name_entry.h"
#include "frame/report_destination_window.h"
#include "frame/report_job.h"
#include "runtime/print/printer.h"
#include "runtime/text/file_names.h"
#include "runtime/text/fixed_text.h"
#include "runtime/text/printer_names.h"
#include "runtime/text/user_files.h"
#include "runtime/ui/binding.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/window.h"

namespace {

namespace D = windows::report_destination::DestinationControl;
namespace O = windows::report_destination::PrintOptionsControl;

constexpr std::size_t kFileNameWidth = 60;  // what the file name entry shows (@s60)
using windows::report_destination::kFewestCopies;
using windows::report_destination::kMostCopies;

// The values of one call, bound to both windows.
struct DestinationValues {
    long copies = 1;
    std::string collate;      // the check box stores "1" when ticked
    std::string printToFile;  // likewise
    std::string fileName;     // the entry's text
    std::string printerName;  // as shown: the printer, or why there is none
    std::string device;       // the printer the windows name; empty when there is none
    FileNameEntry printFile;  // the file chosen in the save dialog, which asked before replacing it

    // The file system name of the file the entry names.
    std::string namedFile() const { return printFile.named(fileName); }

    // A look-up that found no printer (the print service did not answer, or names none) is
    // kept until the print service lists its printers for "Select": the windows read the
    // printer after every event, and a service that does not answer costs each look-up its
    // limit.
    bool noPrinterFound = false;

    void readPrinter() {
        if (noPrinterFound) return;
        device = PrinterDeviceName();
        printerName = device.empty() ? NoPrinterShown() : rt::shownPrinterName(device);
        noPrinterFound = device.empty();
    }
};

// Printing into a file that exists replaces it only when the user agrees; a folder, a pipe or
// a device of the name is said at once, before any question, and the window stays.
bool mayWriteInto(const DestinationValues& v) {
    const std::string name = v.namedFile();
    if (const std::string_view kind = rt::userFileKind(rt::givenFilePath(name));
        !name.empty() && !kind.empty()) {
        rt::message(rt::shownFileName(name) + " is " + std::string(kind) +
                        ": printing into a file needs the name of a file.",
                    "Report Destination", ICON::Exclamation);
        return false;
    }
    std::error_code ec;
    if (name.empty() || name == v.printFile.chosen() ||
        !std::filesystem::exists(rt::givenFilePath(name), ec))
        return true;
    // A file this user may not write, or another program holds, is not replaced: the rule of
    // every file written under a name the user gave (the export's too).
    if (const std::string refusal = rt::replaceRefusal(name); !refusal.empty()) {
        rt::message(refusal, "Report Destination", ICON::Exclamation);
        return false;
    }
    return rt::message("The file " + rt::shownFileName(name) + " already exists" +
                           rt::replacedFileFacts(rt::givenFilePath(name)) + ". Replace it?",
                       "Report Destination", ICON::Question, BUTTON::Yes + BUTTON::No,
                       BUTTON::No) == BUTTON::Yes;
}

bool ticked(const std::string& box) {
    return rt::clip(box) == "1";
}

// The printer set-up dialog starts from the options entered; what the user confirms there
// becomes them: the printer, or printing into the file chosen, and copies and collation.
void selectPrinter(DestinationValues& v) {
    rt::PrinterSettings settings;
    settings.device = v.device;
    settings.copies = static_cast<int>(v.copies);
    settings.mostCopies = kMostCopies;  // one range in both windows
    settings.collate = ticked(v.collate);
    settings.printToFile = ticked(v.printToFile);
    settings.fileName = v.namedFile();
    // The dialog offers the printers the print service listed, asked here under its limit: a
    // service that does not answer is said instead, and nothing waits on it.
    std::vector<std::string> printers;
    if (rt::PrintBackend* backend = rt::printer().backend()) {
        std::string why;
        std::optional<std::vector<std::string>> listed = backend->printerNames(why);
        if (!listed) {
            rt::message("The printers cannot be listed: " + why + ".", "Select A Printer",
                        ICON::Exclamation);
            return;
        }
        printers = std::move(*listed);
        v.noPrinterFound = false;  // the service answered: the printer is read again
    }
    if (!rt::printerDialog("Select A Printer", settings, printers)) return;
    v.copies = std::clamp(settings.copies, kFewestCopies, kMostCopies);
    v.collate = settings.collate ? "1" : "";
    if (settings.printToFile && !settings.fileName.empty()) {
        v.printToFile = "1";
        std::string shown(kFileNameWidth, ' ');
        v.printFile.choose(settings.fileName, shown);  // the dialog asked before replacing it
        v.fileName = shown;
        return;
    }
    v.printToFile = "";
    SetPrinterDevice(settings.device);
}

void runPrintOptions(DestinationValues& v) {
    rt::Window w(windows::report_destination::printOptionsWindow());
    w.bind(O::Copies, rt::bindLong("Copies", v.copies));
    w.bind(O::Collate, rt::bindText("Collate", v.collate));
    w.bind(O::PrintToFile, rt::bindText("PrintToFile", v.printToFile));
    w.bind(O::FileName, rt::bindText("FileName", v.fileName));
    w.bind(O::PrinterName, rt::bindText("PrinterName", v.printerName));
    v.readPrinter();
    w.open();
    while (w.accept()) {
        switch (w.accepted()) {
            case O::FileButton:
                // Choosing a file does not switch printing into a file on. Printing into a
                // file writes PDF, so that is what the dialog offers.
                if (auto chosen = rt::fileDialog("Select A File...", "PDF File|*.pdf",
                                                 v.namedFile(), /*save=*/true)) {
                    std::string shown(kFileNameWidth, ' ');
                    v.printFile.choose(*chosen, shown);
                    v.fileName = shown;
                }
                break;
            case O::Select:
                selectPrinter(v);
                break;
            case O::Ok:
            case O::Cancel:
                // Neither undoes what was entered: the values are bound to the controls.
                w.post(EVENT::CloseWindow);
                break;
            default:
                if (w.event() == EVENT::Rejected) {
                    rt::beep();
                    w.display(w.field());
                    w.select(w.field());
                }
                break;
        }
        v.readPrinter();
        w.display();
    }
}

}  // namespace

int SelectReportDestination() {
    DestinationValues v;
    int destination = DEST::View;
    std::optional<int> answer;  // set by OK or Cancel

    rt::Window w(windows::report_destination::destinationWindow());
    w.bind(D::PrinterName, rt::bindText("PrinterName", v.printerName));
    v.readPrinter();
    w.open();
    w.setProp(D::Destination, PROP::Choice, destination);
    while (w.accept()) {
        switch (w.accepted()) {
            case D::Ok: {
                if (ticked(v.printToFile) && !mayWriteInto(v)) break;  // the window stays
                SetPrinterCopies(static_cast<int>(v.copies), ticked(v.collate));
                // The check box decides every time, so a report after one printed into a
                // file goes to the device again when the box is clear.
                SetPrintToFile(ticked(v.printToFile));
                if (ticked(v.printToFile)) rt::printer().setPrintFileName(v.namedFile());
                answer = w.choice(D::Destination) == 2 ? DEST::Print : DEST::View;
                // The pages go to the printer the window names, or nowhere: not to another
                // that became the default meanwhile.
                rt::printer().pinDevice(v.device);
                w.post(EVENT::CloseWindow);
                break;
            }
            case D::Cancel:
                answer = DEST::Cancel;
                w.post(EVENT::CloseWindow);
                break;
            case D::Options:
                // The printer is asked for again only where it may have changed: each look-up
                // costs a silent service its limit.
                runPrintOptions(v);
                v.readPrinter();
                break;
            default:
                break;
        }
        w.display();
    }
    if (answer) return *answer;
    // Closed some other way: the radios decide and nothing was set on the printer but the
    // printer the window named.
    destination = w.choice(D::Destination) == 2 ? DEST::Print : DEST::View;
    rt::printer().pinDevice(v.device);
    return destination;
}
