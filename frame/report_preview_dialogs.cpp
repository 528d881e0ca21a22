// The small windows of the preview: jump to a page, change the display, page numbering.
#include <string>

#include "frame/report_preview.h"
#include "frame/report_preview_window.h"
#include "runtime/print/page_spool.h"
#include "runtime/ui/binding.h"
#include "runtime/ui/window.h"

namespace {

// The 19-character placeholder that NumberReportPages looks for in each page; every replacement it
// writes is padded to exactly this width.
constexpr std::string_view kPagePlaceholder = "Page xxxxx of xxxxx";

// A spin value typed outside its range is pulled to the nearest limit.
void pullToLimit(rt::Window& w, long& value) {
    // The sign of eventDetail picks the limit: a positive detail takes RangeHigh and anything else
    // takes RangeLow. Callers only get here when the detail is nonzero.
    int control = w.field();
    value = w.eventDetail() > 0 ? static_cast<long>(w.prop(control, PROP::RangeHigh))
                                : static_cast<long>(w.prop(control, PROP::RangeLow));
    w.display(control);
}

}  // namespace

long JumpToReportPage(long current, long total) {
    namespace C = windows::report_preview::JumpControl;
    long page = current;
    long answer = current;
    // Entries in the Page control write into `page`, but `answer` changes only on OK or Cancel, so
    // a window closed any other way returns `current`.
    rt::Window w(windows::report_preview::jumpWindow());
    w.bind(C::Page, rt::bindLong("Page", page));
    w.open();
    w.setProp(C::Page, PROP::RangeLow, 1);
    // A total below 1 still gives a high limit of 1, so the range is never empty and 1 stays
    // valid.
    w.setProp(C::Page, PROP::RangeHigh, total < 1 ? 1 : total);
    w.display();
    while (w.accept()) {
        // An entry rejected for being out of range is moved to the nearer limit and the event is
        // consumed rather than handled as an acceptance.
        if (w.event() == EVENT::Rejected && w.field() == C::Page && w.eventDetail() != 0) {
            pullToLimit(w, page);
            w.consume();
        } else if (w.accepted() == C::Ok) {
            answer = page;
            w.post(EVENT::CloseWindow);
        } else if (w.accepted() == C::Cancel) {
            answer = current;
            w.post(EVENT::CloseWindow);
        }
    }
    return answer;
}

long JumpToReportPageBasic(long current, long total) {
    return JumpToReportPage(current, total);
}

void ChangeReportDisplay(long& across, long& down) {
    namespace C = windows::report_preview::DisplayControl;
    rt::Window w(windows::report_preview::displayWindow());
    w.bind(C::Across, rt::bindLong("Across", across));
    w.bind(C::Down, rt::bindLong("Down", down));
    w.open();
    while (w.accept()) {
        if (w.event() == EVENT::Rejected && w.eventDetail() != 0) {
            // Across and down are bound straight to the caller's variables, so every accepted
            // value is already stored and no OK button is checked.
            pullToLimit(w, w.field() == C::Across ? across : down);
            w.consume();
        }
    }
}

void ChangeReportDisplayBasic(long& across, long& down) {
    ChangeReportDisplay(across, down);
}

void NumberReportPages(const rt::PageList& pages) {
    // The total is the same on every page, so it is formatted once. The page number is the 1-based
    // position in pages.names.
    const std::string total = std::to_string(pages.names.size());
    for (std::size_t n = 0; n < pages.names.size(); ++n) {
        // A page number always prints: where "Page N of M" is wider than the placeholder
        // (from page 100,000 on), the shorter forms take its place.
        const std::string page = std::to_string(n + 1);
        std::string text = "Page " + page + " of " + total;
        if (text.size() > kPagePlaceholder.size()) text = page + " of " + total;
        if (text.size() > kPagePlaceholder.size()) text = "Page " + page;
        // For page 3 of 12, "Page 3 of 12" is 12 characters, so left = (19 - 12) / 2 = 3. The
        // resize then adds 4 trailing spaces to reach 19.
        std::size_t left = (kPagePlaceholder.size() - text.size()) / 2;
        std::string centred(left, ' ');
        centred += text;
        centred.resize(kPagePlaceholder.size(), ' ');
        rt::replaceTextInPage(pages.names[n], kPagePlaceholder, centred);
    }
}
