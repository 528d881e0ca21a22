#pragma once
// The progress of a report's pages on their way to paper or into a file: a progress window of
// the report's module, opened as the first page goes, showing how far the pages have come and
// offering Cancel. Drawing the pages is part of the run: the window stays responsive between
// pages, and Cancel stops the print before anything reached paper.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class Window;
}

class PageWritingProgress {
  public:
    explicit PageWritingProgress(std::string_view module);
    ~PageWritingProgress();  // the window closes
    PageWritingProgress(const PageWritingProgress&) = delete;
    PageWritingProgress& operator=(const PageWritingProgress&) = delete;

    // The printer's page progress call: `done` of `total` steps. Between pages the window
    // takes its events once its timer has run out; false once the user cancelled (or the
    // program is ending), and from then on.
    bool pageReached(std::size_t done, std::size_t total);
    bool cancelled() const { return cancelled_; }

  private:
    void open();

    std::string module_;
    std::unique_ptr<rt::Window> window_;
    long shown_ = -1;  // the percentage shown
    bool cancelled_ = false;
};
