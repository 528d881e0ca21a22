#include "frame/page_writing_progress.h"

#include "frame/codes.h"
#include "frame/program_end.h"
#include "frame/progress_window.h"
#include "runtime/text/picture.h"
#include "runtime/ui/backend.h"
#include "runtime/ui/scheduler.h"
#include "runtime/ui/window.h"

namespace P = windows::ProgressControl;

PageWritingProgress::PageWritingProgress(std::string_view module) : module_(module) {}

PageWritingProgress::~PageWritingProgress() {
    if (window_ && window_->isOpen()) window_->close();
}

void PageWritingProgress::open() {
    window_ = std::make_unique<rt::Window>(windows::progressWindow(module_));
    window_->setProp(0, PROP::Text, "Printing Report");
    window_->setProp(P::Bar, PROP::Progress, 0);
    window_->setProp(P::Percent, PROP::Text, "  0% Completed");
    window_->open();
}

bool PageWritingProgress::pageReached(std::size_t done, std::size_t total) {
    if (cancelled_) return false;
    // The printing cannot be unwound by a halt: it stops, and the halt goes on once the
    // run is back in a procedure's own loop.
    if (HaltPending()) return !(cancelled_ = true);
    if (!window_) open();
    // Below 100 until the last page is done: the document still takes its name, or goes to
    // the print service, after it.
    const long percent = total > 0 ? static_cast<long>(done * 100 / total) : 0;
    const bool moved = percent != shown_;
    if (moved) {
        shown_ = percent;
        window_->setProp(P::Bar, PROP::Progress, percent);
        window_->setProp(
            P::Percent, PROP::Text,
            rt::format(rt::Value(static_cast<long long>(percent)), "@N3") + "% Completed");
        window_->display();
    }
    // The window takes its events once its timer has run out; where the clock is the
    // program's own that is whenever the percentage has moved on.
    const bool programTime = rt::Scheduler::instance().backend().keepsProgramTime();
    if (!window_->timerDue() || (programTime && !moved)) return true;
    while (window_->accept()) {
        switch (window_->event()) {
            case EVENT::Timer:
                return true;
            case EVENT::Accepted:
                if (window_->field() == P::Cancel) {
                    cancelled_ = true;
                    window_->close();
                    return false;
                }
                break;
            case EVENT::CloseWindow:
                // Cancel is the only way to stop the printing (the window has no system
                // menu); a program that is ending stops it (CloseDown, below).
                window_->consume();
                break;
            default:
                break;
        }
    }
    cancelled_ = true;
    return false;
}
