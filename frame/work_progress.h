#pragma once
// Work a run does in steps outside its pass's own window (a report's pages on their way to
// paper or into a file, a draft run's opening walk): for as long as it lives, the wait cursor
// over the program's windows, and from the first step on a progress window of the run's
// module showing how far the work has come and offering Cancel. The window stays responsive
// between steps, and its Cancel is heard under the wait cursor as in any progress window.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class Window;
}

class WorkProgress {
  public:
    // `title`: the progress window's ("Printing Report").
    WorkProgress(std::string_view module, std::string title);
    ~WorkProgress();  // the window closes and the cursor is back to normal
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // The work has come to `done` of `total` steps (the bar stands below full whatever they
    // say: the work goes on after this call). Between steps the window takes its events once
    // its timer has run out; false once the user cancelled (or the program is ending), and
    // from then on.
    bool stepReached(std::size_t done, std::size_t total);
    bool cancelled() const { return cancelled_; }

  private:
    void open();

    std::string module_;
    std::string title_;
    std::unique_ptr<rt::Window> window_;
    long shown_ = -1;  // the percentage shown
    bool cancelled_ = false;
};
