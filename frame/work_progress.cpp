#include "frame/work_progress.h"

#include <algorithm>

#include "frame/codes.h"
#include "frame/program_end.h"
#include "frame/progress_window.h"
#include "runtime/text/picture.h"
#include "runtime/ui/backend.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/scheduler.h"
#include "runtime/ui/window.h"

namespace P = windows::ProgressControl;

WorkProgress::WorkProgress(std::string_view module, std::string title)
    : module_(module), title_(std::move(title)) {
    rt::setCursor(CURSOR::Wait);
}

WorkProgress::~WorkProgress() {
    if (window_ && window_->isOpen()) window_->close();
    rt::setCursor(CURSOR::Normal);
}

void WorkProgress::open() {
    window_ = std::make_unique<rt::Window>(windows::progressWindow(module_));
    window_->setProp(0, PROP::Text, title_);
    window_->setProp(P::Bar, PROP::Progress, 0);
    window_->setProp(P::Percent, PROP::Text, "  0% Completed");
    window_->open();
}

bool WorkProgress::stepReached(std::size_t done, std::size_t total) {
    if (cancelled_) return false;
    // The work cannot be unwound by a halt: it stops, and the halt goes on once the run is
    // back in a procedure's own loop.
    if (HaltPending()) return !(cancelled_ = true);
    if (!window_) open();
    // Below 100 until the work is done: a document still takes its name, or goes to the
    // print service, after its last page; records added meanwhile make a walk longer.
    const long percent =
        total > 0 ? static_cast<long>(std::min<std::size_t>(done * 100 / total, 99)) : 0;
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
                // Cancel is the only way to stop the work (the window has no system menu);
                // a program that is ending stops it (CloseDown, below).
                window_->consume();
                break;
            default:
                break;
        }
    }
    cancelled_ = true;
    return false;
}
