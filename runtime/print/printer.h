#pragma once
// The printer object (TARGET:Printer): one for the program's run. It keeps the print
// settings between reports and sends finished pages to the device or a file through the
// print backend that the Qt layer installs.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/print/page.h"
#include "runtime/print/report_structure.h"

namespace rt {

struct PrintSettings {
    int copies = 1;
    bool collate = false;
    bool printToFile = false;
    std::string fileName;  // the file (its file system name) that receives the output when
                           // printToFile is set
    std::string device;    // the printer's name; empty for the system's default printer
    // Printing into a file: called once the document is complete under its temporary name
    // (given), before it replaces the file; false stops there and leaves no new file.
    std::function<bool(const std::string& temporaryFile)> beforeFileInPlace;
    // Printing through the print service: called with the name the job will bear (no other
    // run's) before the job is made on `queue`; false makes none.
    std::function<bool(const std::string& queue, const std::string& jobName)> beforeJobCreated;
    // Printing through the print service: called once the job exists on `queue` (its id given),
    // before its document can complete; false takes the job back.
    std::function<bool(const std::string& queue, int jobId)> beforeJobComplete;
};

// The pages of one print job, handed out one at a time in print order: a page stays valid
// until the next one is asked for, so a job never needs all of its pages in memory.
class PageSource {
  public:
    virtual ~PageSource() = default;
    virtual std::size_t count() const = 0;
    // The next page; null with the reason when it cannot be read.
    virtual const Page* next(std::string& error) = 0;
};

// Pages already in memory, in order.
class PagesInMemory : public PageSource {
  public:
    explicit PagesInMemory(std::vector<Page> pages) : pages_(std::move(pages)) {}
    std::size_t count() const override { return pages_.size(); }
    const Page* next(std::string& error) override;

  private:
    std::vector<Page> pages_;
    std::size_t at_ = 0;
};

// What actually prints: implemented by the Qt layer (device and PDF file), by tests with a
// recorder. `pages` arrive in print order with the copies already laid out. A page that
// cannot be read stops the job and fails it.
class PrintBackend {
  public:
    virtual ~PrintBackend() = default;
    virtual std::string defaultPrinterName() = 0;
    // Why there is no default printer (no print service answers, none is set up), as the last
    // look-up of the default found; empty when there is one or the backend cannot tell.
    virtual std::string whyNoPrinter() { return {}; }
    // Set when the print service takes the connection and lets a question go unanswered: the
    // printers cannot then be listed without waiting on it. Empty when it answers, or is not
    // there at all.
    virtual std::string silence() { return {}; }
    // The printers by name (Windows code page), asked within the limit; none, with `why` set
    // (the words for the user), when the print service does not answer the question whole.
    // A backend that cannot list printers offers its default printer, if any.
    virtual std::optional<std::vector<std::string>> printerNames(std::string& why) {
        why = silence();
        if (!why.empty()) return std::nullopt;
        std::vector<std::string> names;
        if (std::string name = defaultPrinterName(); !name.empty()) names.push_back(name);
        return names;
    }
    // The paper the named printer (the default printer when empty) prints on; none when the
    // backend cannot tell.
    virtual std::optional<PaperSize> paperOf(const std::string& /*device*/) { return {}; }
    virtual bool print(PageSource& pages, const PrintSettings& settings, std::string& error) = 0;
    // What the user should know of the last job that printed (a paused printer holds it).
    virtual std::string notice() { return {}; }
    // After pages that failed to print: the print service went silent after taking their job,
    // so they may print all the same.
    virtual bool jobInDoubt() { return false; }
    // After pages that failed to print: a job made for them without its document may be left
    // on the print service (it could not be confirmed taken back).
    virtual bool jobLeft() { return false; }
};

class Printer {
  public:
    int copies() const { return settings_.copies; }  // PROP:Copies
    void setCopies(int copies) { settings_.copies = copies < 1 ? 1 : copies; }
    bool collate() const { return settings_.collate; }  // PROP:Collate
    void setCollate(bool on) { settings_.collate = on; }
    bool printToFile() const { return settings_.printToFile; }  // PROP:PrintToFile
    void setPrintToFile(bool on) { settings_.printToFile = on; }
    const std::string& printFileName() const { return settings_.fileName; }  // PROP:PrintFileName
    void setPrintFileName(std::string name) { settings_.fileName = std::move(name); }

    // PROP:PrinterDevice: the selected printer, or the backend's default printer.
    std::string device() const;
    void setDevice(std::string name) { settings_.device = std::move(name); }

    // The printer a window named when the user chose to print: the report's job goes there
    // or nowhere, even when the default printer changes before its pages are sent. Set by the
    // destination question, cleared when the report ends.
    void pinDevice(std::string name) { pinned_ = std::move(name); }
    void unpinDevice() { pinned_.reset(); }

    // The call made before a document printed into a file takes its name (one report's).
    void setBeforeFileInPlace(std::function<bool(const std::string&)> call) {
        settings_.beforeFileInPlace = std::move(call);
    }
    // The call made before a report's job is made on the print service, with its name.
    void setBeforeJobCreated(std::function<bool(const std::string&, const std::string&)> call) {
        settings_.beforeJobCreated = std::move(call);
    }
    // The call made once a report's job exists on the print service, before it can complete.
    void setBeforeJobComplete(std::function<bool(const std::string&, int)> call) {
        settings_.beforeJobComplete = std::move(call);
    }
    // The call made before each page of a print is read or drawn: `done` of `total` steps
    // (a job for a printer reads every page once before it draws them), done below total.
    // False stops the print there: no file takes its name, no job is made, and printPages
    // answers false with lastCancelled() set.
    void setPageProgress(std::function<bool(std::size_t done, std::size_t total)> call) {
        progress_ = std::move(call);
    }

    // The printer's current paper, used by reports that name no paper of their own: the paper
    // set here, otherwise that of the printer the pages go to (Letter when printing into a
    // file or when the printer's paper is not known).
    PaperSize paper() const;
    void setPaper(PaperSize paper) { paper_ = paper; }

    void setBackend(std::shared_ptr<PrintBackend> backend) { backend_ = std::move(backend); }
    PrintBackend* backend() const { return backend_.get(); }

    // Prints the named pages (page_spool.h) in order with the current settings, reading one
    // page at a time. Every name is looked up first (for a device, every page is read): a
    // missing spool or a page beyond its end prints nothing and gives an error.
    bool printPages(const std::vector<std::string>& names, std::string& error);
    // What the backend said of the last pages that printed, for the user; empty otherwise.
    const std::string& lastNotice() const { return notice_; }
    // The last pages failed to print, yet their job may be with the print service.
    bool lastJobInDoubt() const { return inDoubt_; }
    // The last pages failed to print, and a job made for them may be left without them.
    bool lastJobLeft() const { return jobLeft_; }
    // The last print was stopped by the page progress call.
    bool lastCancelled() const { return cancelled_; }

    // Back to the settings the program starts with (tests).
    void reset();

  private:
    PrintSettings settings_;
    std::optional<std::string> pinned_;
    std::string notice_;
    bool inDoubt_ = false;
    bool jobLeft_ = false;
    bool cancelled_ = false;
    std::function<bool(std::size_t, std::size_t)> progress_;
    std::optional<PaperSize> paper_;
    std::shared_ptr<PrintBackend> backend_;
};

// TARGET:Printer.
Printer& printer();

// The order in which pages go out for the given copies: collated 1 2 3 1 2 3, otherwise
// 1 1 2 2 3 3 (page indexes from 0).
std::vector<int> printOrder(int pageCount, int copies, bool collate);

}  // namespace rt
