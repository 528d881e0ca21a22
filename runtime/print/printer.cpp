#include "runtime/print/printer.h"

#include "runtime/print/page_spool.h"

namespace rt {
namespace {

// Named pages in print order, read from their spool one at a time; a page printed several
// times in a row (copies, not collated) is read once.
class ListedPages : public PageSource {
  public:
    using Progress = std::function<bool(std::size_t, std::size_t)>;
    // `readEach`: every page is read once before any is handed out (see check).
    ListedPages(const std::vector<std::string>& names, std::vector<int> order, bool readEach,
                const Progress& progress)
        : names_(names),
          order_(std::move(order)),
          readEach_(readEach),
          progress_(progress),
          steps_((readEach ? names_.size() : 0) + order_.size()) {}

    // Every page is looked up; with `readEach`, read as well.
    bool check(std::string& error) {
        for (const std::string& name : names_) {
            if (!readEach_) {
                if (!reader_.check(name, error)) return false;
                continue;
            }
            if (!advance(error)) return false;
            PageReadResult read = reader_.read(name);
            if (!read.ok()) {
                error = read.error;
                return false;
            }
        }
        return true;
    }

    std::size_t count() const override { return order_.size(); }
    bool cancelled() const { return cancelled_; }

    const Page* next(std::string& error) override {
        if (at_ >= order_.size()) {
            error = "no more pages to print";
            return nullptr;
        }
        if (!advance(error)) return nullptr;
        const int index = order_[at_++];
        if (index != held_) {
            held_ = -1;
            PageReadResult read = reader_.read(names_[static_cast<std::size_t>(index)]);
            if (!read.ok()) {
                error = read.error;
                return nullptr;
            }
            page_ = std::move(read.page);
            held_ = index;
        }
        return &page_;
    }

  private:
    // One more step of the print is about to be taken: told to the progress call, which may
    // stop the print.
    bool advance(std::string& error) {
        if (progress_ && !progress_(done_, steps_)) {
            cancelled_ = true;
            error = "the printing was cancelled";
            return false;
        }
        ++done_;
        return true;
    }

    const std::vector<std::string>& names_;
    std::vector<int> order_;
    bool readEach_;
    const Progress& progress_;
    std::size_t steps_;
    std::size_t done_ = 0;
    bool cancelled_ = false;
    std::size_t at_ = 0;
    PageReader reader_;
    Page page_;
    int held_ = -1;  // the index of the page in page_
};

}  // namespace

const Page* PagesInMemory::next(std::string& error) {
    if (at_ >= pages_.size()) {
        error = "no more pages to print";
        return nullptr;
    }
    return &pages_[at_++];
}

std::string Printer::device() const {
    if (!settings_.device.empty() || !backend_) return settings_.device;
    return backend_->defaultPrinterName();
}

PaperSize Printer::paper() const {
    if (paper_) return *paper_;
    if (!backend_ || settings_.printToFile) return kLetterPaper;
    // The printer the pages will go to: the one set, else the one the window named.
    if (settings_.device.empty() && pinned_ && pinned_->empty()) return kLetterPaper;
    const std::string device = settings_.device.empty() && pinned_ ? *pinned_ : settings_.device;
    return backend_->paperOf(device).value_or(kLetterPaper);
}

bool Printer::printPages(const std::vector<std::string>& names, std::string& error) {
    notice_.clear();
    inDoubt_ = false;
    jobLeft_ = false;
    cancelled_ = false;
    if (names.empty()) return true;
    if (!backend_) {
        error = "no printer is available";
        return false;
    }
    if (settings_.printToFile && settings_.fileName.empty()) {
        error = "printing into a file needs a file name";
        return false;
    }
    // A job sent to a device cannot be taken back once it has started, so its pages are read
    // once before; a file that fails half way is removed by the backend.
    ListedPages pages(
        names, printOrder(static_cast<int>(names.size()), settings_.copies, settings_.collate),
        !settings_.printToFile, progress_);
    if (!pages.check(error)) {
        cancelled_ = pages.cancelled();
        return false;
    }
    PrintSettings settings = settings_;
    settings.device = settings_.device.empty() && pinned_ ? *pinned_ : device();
    // The window named no printer: the pages go nowhere rather than to one found since.
    if (!settings.printToFile && pinned_ && settings.device.empty()) {
        error = backend_->whyNoPrinter();
        if (error.empty()) error = "no printer was named";
        return false;
    }
    if (!backend_->print(pages, settings, error)) {
        cancelled_ = pages.cancelled();
        inDoubt_ = !cancelled_ && backend_->jobInDoubt();
        jobLeft_ = backend_->jobLeft();
        return false;
    }
    notice_ = backend_->notice();
    return true;
}

void Printer::reset() {
    settings_ = PrintSettings{};
    pinned_.reset();
    notice_.clear();
    inDoubt_ = false;
    jobLeft_ = false;
    cancelled_ = false;
    progress_ = {};
    paper_.reset();
    backend_.reset();
}

Printer& printer() {
    static Printer instance;
    return instance;
}

std::vector<int> printOrder(int pageCount, int copies, bool collate) {
    std::vector<int> order;
    if (pageCount <= 0) return order;
    if (copies < 1) copies = 1;
    order.reserve(static_cast<std::size_t>(pageCount) * copies);
    if (collate) {
        for (int c = 0; c < copies; ++c)
            for (int p = 0; p < pageCount; ++p)
                order.push_back(p);
    } else {
        for (int p = 0; p < pageCount; ++p)
            for (int c = 0; c < copies; ++c)
                order.push_back(p);
    }
    return order;
}

}  // namespace rt
