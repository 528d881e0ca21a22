// Window life, the accept loop, POST and SELECT, the accept-all pass.
#include "runtime/ui/window.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "runtime/ui/backend.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/scheduler.h"

namespace rt {

namespace {

// How long showNow waits for a window the window system does not paint (a minimised
// program, a toolkit busy elsewhere): the program goes on without.
constexpr std::chrono::milliseconds kShowNowLimit{1000};

}  // namespace

// Builds one ControlState per structure control, in the structure's order, which stepPass and
// destroy index into. A list whose format fails to parse throws invalid_argument, naming the
// control number and the window title.
Window::Window(const WindowStructure& structure, BindingResolver resolve) : structure_(structure) {
    controls_.reserve(structure_.controls.size());
    for (const ControlStructure& cs : structure_.controls) {
        ControlState c;
        c.structure = cs;
        // A binding is looked up only when a resolver is given and the control names a use;
        // otherwise the state keeps its default binding.
        if (resolve && !cs.use.empty()) c.binding = resolve(cs.use);
        if (cs.kind == ControlKind::List) {
            // A garbled format is a fault of the window structure: say so at once.
            std::string error;
            auto f = parseListFormat(cs.format, &error);
            if (!f)
                throw std::invalid_argument("list " + std::to_string(cs.number) + " of window \"" +
                                            structure_.title + "\": " + error);
            c.listFormat = *f;
        }
        // Splits at each "|" and keeps empty pieces: "a||b" gives "a", "" and "b", and a trailing
        // "|" adds a last empty item.
        if (!cs.from.empty()) {
            std::string_view from = cs.from;
            for (;;) {
                std::size_t bar = from.find('|');
                c.items.emplace_back(from.substr(0, bar));
                if (bar == std::string_view::npos) break;
                from.remove_prefix(bar + 1);
            }
        }
        if (!cs.icon.empty() && cs.kind == ControlKind::Image) c.structure.icon = cs.icon;
        c.scrollBar = cs.verticalScroll;
        controls_.push_back(std::move(c));
    }
    // A sheet starts on its first tab.
    for (auto& c : controls_)
        if (c.structure.kind == ControlKind::Sheet) c.choice = 1;
    // At least one status zone exists even when the structure defines none.
    status_.resize(std::max<std::size_t>(1, structure_.statusZones.size()));
}

// Destroying an open window closes it first, so it leaves its thread's list and the z-order, and
// the backend is told.
Window::~Window() {
    if (open_) close();
}

// Linear search by number; the first match wins, and an unknown number gives null.
ControlState* Window::find(int control) {
    for (auto& c : controls_)
        if (c.structure.number == control) return &c;
    return nullptr;
}

const ControlState* Window::find(int control) const {
    for (const auto& c : controls_)
        if (c.structure.number == control) return &c;
    return nullptr;
}

// An unknown control is ignored. On an open window the new value is shown and the backend told at
// once; a closed window shows it when open() runs.
void Window::bind(int control, BindingPtr binding) {
    if (ControlState* c = find(control)) {
        c->binding = std::move(binding);
        if (open_) {
            showValue(*c);
            changed(control);
        }
    }
}

void Window::setRows(int control, RowSourcePtr rows) {
    if (ControlState* c = find(control)) {
        c->rows = std::move(rows);
        if (open_) changed(control);
    }
}

// Does nothing on a closed window. Otherwise it takes the scheduler's lock itself, so it must be
// called without that lock, since std::mutex is not recursive.
void Window::changed(int control) {
    if (!open_) return;
    std::lock_guard lock(Scheduler::instance().mutex());
    Scheduler::instance().backend().controlChanged(*this, control);
}

// A window opens at most once: everOpened_ stays set after close, so a second open() does nothing.
// Values and the first focus are settled before the lock is taken. Then the window joins its
// thread's list and the z-order, and an OpenWindow event waits for its first accept().
void Window::open() {
    if (open_ || everOpened_) return;
    Scheduler& s = Scheduler::instance();
    for (auto& c : controls_)
        showValue(c);
    // The window starts on its first control that takes the focus below its tool bar; the
    // tool bar's buttons are reached by Tab.
    int first = 0;
    // Two passes: controls off the tool bar are tried first, then tool-bar controls, and only the
    // first focusable, visible, enabled one counts. With none, focus_ keeps its value.
    for (const bool toolbar : {false, true})
        for (auto& c : controls_)
            if (first == 0 && c.structure.toolbar == toolbar && focusable(c) &&
                isVisible(c.structure.number) && isEnabled(c.structure.number))
                first = c.structure.number;
    if (first != 0) focus_ = first;
    std::lock_guard lock(s.mutex());
    static std::uint64_t lastOpening = 0;  // guarded by the scheduler's lock
    // Each opening gets a fresh id, so postInputIfOpen can refuse input meant for an earlier
    // window at the same address.
    openingId_ = ++lastOpening;
    // threadWindows throws off an application thread, so open() must run on one. The window then
    // belongs to that thread.
    thread_ = s.currentThread();
    // The window below is the caller now: what the user did there before this call began
    // (a click on its Close while the call was being prepared) is dropped, not kept for
    // after the call.
    if (!s.threadWindows().empty()) s.threadWindows().back()->inputs_.clear();
    s.threadWindows().push_back(this);
    s.zOrder().push_back(this);
    open_ = everOpened_ = true;
    events_.push_back({EVENT::OpenWindow, 0, 0, 0, 0});
    s.backend().windowOpened(*this);
    // The backend is handed the timer here; close() hands it 0.
    if (structure_.timer > 0) s.backend().timerChanged(*this, structure_.timer);
}

// Clears queued events, raw input and any accept-all pass under the lock, then removes the window
// from its thread's list and the z-order.
void Window::close() {
    if (!open_) return;
    Scheduler& s = Scheduler::instance();
    std::lock_guard lock(s.mutex());
    open_ = false;
    passActive_ = false;
    events_.clear();
    inputs_.clear();
    if (auto* mine = s.windowsOfThread(thread_)) std::erase(*mine, this);
    auto& z = s.zOrder();
    // Only the active window, the last in the z-order, passes activity on; closing one below it
    // leaves the others untold.
    bool wasActive = !z.empty() && z.back() == this;
    std::erase(z, this);
    if (structure_.timer > 0) s.backend().timerChanged(*this, 0);
    s.backend().windowClosed(*this);
    // The window below becomes active again and is told so.
    if (wasActive && !z.empty()) {
        z.back()->events_.push_back({EVENT::GainFocus, 0, 0, 0, 0});
        // Wakes the thread owning the window below, which may be waiting in accept(), so it
        // receives GainFocus.
        s.wake();
    }
}

void Window::setFocus(int control) {
    if (focus_ == control) return;
    focus_ = control;
    if (!open_) return;
    std::lock_guard lock(Scheduler::instance().mutex());
    Scheduler::instance().backend().focusChanged(*this, focus_);
}

// Takes the lock itself, so it must be called without it. Events for a closed window are dropped.
void Window::queue(Pending p) {
    Scheduler& s = Scheduler::instance();
    std::lock_guard lock(s.mutex());
    if (!open_) return;
    events_.push_back(p);
    s.wake();
}

void Window::post(int event, int control) {
    queue({event, control, 0, 0, 0});
}

void Window::postInput(Input input) {
    std::lock_guard lock(Scheduler::instance().mutex());
    queueInput(std::move(input));
}

// The pointer may be stale, so it is used only once it is found in the z-order under the lock. A
// nonzero opening must match openingId_; 0 skips that check.
bool Window::postInputIfOpen(Window* window, Input input, std::uint64_t opening) {
    Scheduler& s = Scheduler::instance();
    std::lock_guard lock(s.mutex());
    // Every open window is in the z-order, and closing takes this lock: a window found
    // there cannot be destroyed before the input is queued.
    const auto& z = s.zOrder();
    if (std::find(z.begin(), z.end(), window) == z.end()) return false;
    if (opening != 0 && window->openingId_ != opening) return false;
    return window->queueInput(std::move(input));
}

// The caller holds the scheduler's lock. Input goes only to the innermost open window of its
// owning thread; a window with another opened above it on the same thread answers false.
bool Window::queueInput(Input input) {
    Scheduler& s = Scheduler::instance();
    if (!open_) return false;
    auto* mine = s.windowsOfThread(thread_);
    if (!mine || mine->empty() || mine->back() != this) return false;
    // A second timer is refused with false while one waits, either as raw input or already turned
    // into an event.
    if (input.kind == Input::Kind::Timer) {
        // Timer events do not pile up while the procedure is busy.
        for (const auto& e : events_)
            if (e.event == EVENT::Timer) return false;
        for (const auto& i : inputs_)
            if (i.kind == Input::Kind::Timer) return false;
    }
    inputs_.push_back(std::move(input));
    s.wake();
    return true;
}

// Also true while the program ends, so a waiting accept() wakes to deliver CloseDown.
bool Window::hasWork() const {
    return !events_.empty() || !inputs_.empty() || passActive_ ||
           Scheduler::instance().programEnding();
}

// The procedure calls this in a loop. It first finishes the previous event: unless it was
// consumed, its default action runs. Under the lock it then serves, in this order, the program's
// end, queued events, raw input, the accept-all pass, and otherwise gives the baton away until
// there is work. It answers false once the window is closed.
bool Window::accept() {
    if (hasCurrent_) {
        hasCurrent_ = false;
        if (!consumed_) defaultAction(current_);
    }
    // The procedure may have refilled a list's rows behind the model's back: the backend
    // reads them again before the user sees the window.
    for (const auto& c : controls_)
        if (c.structure.kind == ControlKind::List) changed(c.structure.number);
    Scheduler& s = Scheduler::instance();
    std::unique_lock lock(s.mutex());
    for (;;) {
        if (!open_) return false;
        // The program's end goes before queued events, which are not delivered then.
        if (s.programEnding()) {
            // The program is ending: the procedure sees CloseDown once, then the window
            // closes whatever it answers.
            if (!closeDownSeen_) {
                closeDownSeen_ = true;
                current_ = {EVENT::CloseDown, 0, 0, 0, 0};
                break;
            }
            // close() takes the lock itself, so the lock is released first.
            lock.unlock();
            close();
            return false;
        }
        if (!events_.empty()) {
            current_ = events_.front();
            events_.pop_front();
            break;
        }
        if (!inputs_.empty()) {
            Input in = std::move(inputs_.front());
            inputs_.pop_front();
            // Input is applied without the lock, and the loop starts over so that any event it
            // queued is found first.
            lock.unlock();
            applyInput(in);
            lock.lock();
            continue;
        }
        // The pass advances one control per round: stepPass queues Accepted, Rejected or
        // Completed, which the next round delivers as an event.
        if (passActive_) {
            lock.unlock();
            stepPass();
            lock.lock();
            continue;
        }
        // Other threads get the baton until this window closes or has work; the lock is held again
        // when waitUntil returns.
        s.waitUntil(lock, [this] { return !open_ || hasWork(); });
    }
    lock.unlock();
    // Stamps the delivery time, from which timerDue measures the next interval.
    if (current_.event == EVENT::Timer) lastTimer_ = std::chrono::steady_clock::now();
    hasCurrent_ = true;
    consumed_ = false;
    setKeyCode(current_.key, current_.character);
    return true;
}

// True without throttling when there is no timer, when the backend keeps program time, or when a
// raw timer input already waits. Otherwise the elapsed time is compared with the timer value times
// 10 ms, so 50 needs 500 ms since the last delivery.
bool Window::timerDue() {
    Scheduler& s = Scheduler::instance();
    std::lock_guard lock(s.mutex());
    if (structure_.timer <= 0 || s.backend().keepsProgramTime()) return true;
    for (const auto& i : inputs_)
        if (i.kind == Input::Kind::Timer) return true;
    return std::chrono::steady_clock::now() - lastTimer_ >=
           std::chrono::milliseconds(structure_.timer * 10);
}

// CloseWindow and CloseDown close the window. An Accepted on a control whose standard action is
// Close posts CloseWindow. A Rejected moves the focus back to its control.
void Window::defaultAction(const Pending& p) {
    switch (p.event) {
        case EVENT::CloseWindow:
        case EVENT::CloseDown:
            close();
            break;
        case EVENT::Accepted:
            if (const ControlState* c = find(p.control);
                c && c->structure.action == StandardAction::Close)
                post(EVENT::CloseWindow);
            break;
        case EVENT::Rejected:
            if (find(p.control)) setFocus(p.control);
            break;
        default:
            break;
    }
}

// Selecting 0 starts the accept-all pass instead. Otherwise any running pass stops, every
// enclosing tab is brought forward, the focus moves and Selected is queued. An unknown control is
// ignored.
void Window::select(int control) {
    if (control == 0) {
        acceptAll();
        return;
    }
    ControlState* c = find(control);
    if (!c) return;
    passActive_ = false;
    selectedAt_ = std::chrono::steady_clock::now();
    // Bring the tab the control is on (or the tab itself) to the front of its sheet.
    for (ControlState* p = c; p; p = find(p->structure.parent)) {
        if (p->structure.kind != ControlKind::Tab) continue;
        if (ControlState* sheet = find(p->structure.parent)) {
            int index = 0;
            for (const auto& t : controls_)
                if (t.structure.kind == ControlKind::Tab &&
                    t.structure.parent == sheet->structure.number) {
                    ++index;
                    if (t.structure.number == p->structure.number && sheet->choice != index) {
                        sheet->choice = index;
                        changed(sheet->structure.number);
                    }
                }
        }
    }
    setFocus(control);
    post(EVENT::Selected, control);
}

// Restarts from the first control even while a pass runs. On an open window the owning thread is
// woken so a waiting accept() can run the pass.
void Window::acceptAll() {
    passActive_ = true;
    passNext_ = 0;
    if (open_) {
        std::lock_guard lock(Scheduler::instance().mutex());
        Scheduler::instance().wake();
    }
}

// Runs without the lock and checks at most one control per call, resuming at passNext_. Controls
// of other kinds, and hidden, disabled or read-only ones, are skipped. A control that passes
// queues Accepted and the pass goes on. One that fails queues Rejected with its detail and stops
// the pass. After the last control Completed is queued: an entry and a check box give Accepted,
// Accepted, Completed.
void Window::stepPass() {
    while (passNext_ < controls_.size()) {
        ControlState& c = controls_[passNext_++];
        switch (c.structure.kind) {
            case ControlKind::Entry:
            case ControlKind::Text:
            case ControlKind::Spin:
            case ControlKind::Combo:
            case ControlKind::DropList:
            case ControlKind::Check:
            case ControlKind::Option:
                break;
            default:
                continue;
        }
        int number = c.structure.number;
        // Controls on a tab behind another are checked too; hidden ones are not.
        if (isHidden(number) || !isEnabled(number) || c.structure.readOnly) continue;
        int detail = 0;
        if (!checkControl(c, detail)) {
            passActive_ = false;
            queue({EVENT::Rejected, number, 0, 0, detail});
            return;
        }
        queue({EVENT::Accepted, number, 0, 0, 0});
        return;
    }
    passActive_ = false;
    queue({EVENT::Completed, 0, 0, 0, 0});
}

// Control 0 means every control. Each one is shown and reported, and the report does nothing on a
// closed window.
void Window::display(int control) {
    for (auto& c : controls_) {
        if (control != 0 && c.structure.number != control) continue;
        showValue(c);
        changed(c.structure.number);
    }
}

// After showing every value, an open window on an application thread asks the backend to paint and
// waits up to kShowNowLimit for the callback. The flag is shared with the callback, so a paint
// that arrives after the wait gave up still writes to live memory. When showPainted answers false,
// nothing waits.
void Window::showNow() {
    display();
    struct Painted {
        std::mutex mutex;
        std::condition_variable done;
        bool painted = false;
    };
    auto shown = std::make_shared<Painted>();
    {
        Scheduler& s = Scheduler::instance();
        std::lock_guard lock(s.mutex());
        // Off the application threads (the GUI thread itself, say) the paint cannot come.
        if (!open_ || s.currentThread() == 0) return;
        if (!s.backend().showPainted(*this, [shown] {
                std::lock_guard painted(shown->mutex);
                shown->painted = true;
                shown->done.notify_all();
            }))
            return;
    }
    // The baton stays here: nothing else of the program runs or takes input meanwhile.
    std::unique_lock lock(shown->mutex);
    shown->done.wait_for(lock, kShowNowLimit, [&] { return shown->painted; });
}

// A list answers its selected row, and other controls their choice, such as a sheet's 1-based tab
// index. An unknown control answers 0.
int Window::choice(int control) const {
    const ControlState* c = find(control);
    if (!c) return 0;
    return c->structure.kind == ControlKind::List ? c->selectedRow : c->choice;
}

std::vector<int> Window::controlNumbers() const {
    std::vector<int> out;
    for (const auto& c : controls_)
        out.push_back(c.structure.number);
    return out;
}

ControlKind Window::kind(int control) const {
    const ControlState* c = find(control);
    // An unknown control reports String.
    return c ? c->structure.kind : ControlKind::String;
}

// Number 0 picks one above the highest in use: controls 3 and 7 give 8, and an empty window gives
// 1. A number already in use creates nothing and answers 0.
int Window::create(ControlKind kind, int parent, int number) {
    if (number == 0) {
        number = 1;
        for (const auto& c : controls_)
            number = std::max(number, c.structure.number + 1);
    } else if (find(number)) {
        return 0;
    }
    ControlState c;
    c.structure.number = number;
    c.structure.kind = kind;
    c.structure.parent = parent;
    if (kind == ControlKind::Sheet) c.choice = 1;
    controls_.push_back(std::move(c));
    if (open_) {
        std::lock_guard lock(Scheduler::instance().mutex());
        Scheduler::instance().backend().controlCreated(*this, number);
    }
    return number;
}

void Window::destroy(int control) {
    auto it = std::find_if(controls_.begin(), controls_.end(), [control](const ControlState& c) {
        return c.structure.number == control;
    });
    if (it == controls_.end()) return;
    std::size_t index = static_cast<std::size_t>(it - controls_.begin());
    controls_.erase(it);
    // Keeps the pass on the same next control: removing index 1 with passNext_ at 3 moves it to 2.
    if (passNext_ > index) --passNext_;
    if (focus_ == control) focus_ = 0;
    if (open_) {
        std::lock_guard lock(Scheduler::instance().mutex());
        Scheduler::instance().backend().controlDestroyed(*this, control);
    }
}

// Visible unless the control or a parent is hidden, or sits on a tab not in front. An unknown
// control is not visible. A parent number that matches no control ends the walk as visible, and so
// does reaching the 64-level guard.
bool Window::isVisible(int control) const {
    const ControlState* c = find(control);
    for (int guard = 0; c && guard < 64; ++guard) {
        if (c->structure.hidden) return false;
        const ControlState* parent = find(c->structure.parent);
        if (!parent) return true;
        // The contents of a tab show only while the tab is in front; the tab itself shows.
        if (parent->structure.kind == ControlKind::Tab && !tabInFront(*parent)) return false;
        c = parent;
    }
    return c != nullptr;
}

// A tab is in front when its 1-based position among its sheet's tabs equals the sheet's choice. A
// tab without a sheet parent counts as in front.
bool Window::tabInFront(const ControlState& tab) const {
    const ControlState* sheet = find(tab.structure.parent);
    if (!sheet) return true;
    int index = 0;
    for (const auto& t : controls_)
        if (t.structure.kind == ControlKind::Tab && t.structure.parent == sheet->structure.number) {
            ++index;
            if (&t == &tab) return index == sheet->choice;
        }
    return false;
}

// Looks only at hidden flags up the chain and not at tabs, so the accept-all pass still checks
// controls behind another tab. An unknown control is not hidden.
bool Window::isHidden(int control) const {
    const ControlState* c = find(control);
    for (int guard = 0; c && guard < 64; ++guard) {
        if (c->structure.hidden) return true;
        c = find(c->structure.parent);
    }
    return false;
}

// An unknown control counts as enabled, and the walk stops after 64 levels.
bool Window::isEnabled(int control) const {
    const ControlState* c = find(control);
    for (int guard = 0; c && guard < 64; ++guard) {
        if (c->structure.disabled) return false;
        c = find(c->structure.parent);
    }
    return true;
}

// Control 0 means the window's own keys, and an unknown control is ignored. A key is added only
// once.
void Window::addAlertKey(int control, int key) {
    ControlState* c = control == 0 ? nullptr : find(control);
    if (control != 0 && !c) return;
    std::vector<int>& keys = c ? c->structure.alertKeys : structure_.alertKeys;
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}

void Window::removeAlertKey(int control, int key) {
    if (control == 0) {
        std::erase(structure_.alertKeys, key);
    } else if (ControlState* c = find(control)) {
        std::erase(c->structure.alertKeys, key);
    }
}

// Control 0 asks the window's own list; an unknown control answers false.
bool Window::isAlertKey(int control, int key) const {
    const std::vector<int>* keys = &structure_.alertKeys;
    if (control != 0) {
        const ControlState* c = find(control);
        if (!c) return false;
        keys = &c->structure.alertKeys;
    }
    return std::find(keys->begin(), keys->end(), key) != keys->end();
}

// Zones count from 1; outside the range the answer is empty.
std::string Window::status(int zone) const {
    return zone >= 1 && zone <= static_cast<int>(status_.size()) ? status_[zone - 1] : "";
}

void Window::setStatus(int zone, std::string_view text) {
    if (zone < 1) return;
    // Writing past the end grows the list: setting zone 4 on a window with one zone adds empty
    // zones 2 and 3. The change is then reported as control 0.
    if (zone > static_cast<int>(status_.size())) status_.resize(zone);
    status_[zone - 1] = std::string(text);
    changed(0);
}

// Answers 0 for an unknown control or a closed window; otherwise the backend answers, under the
// lock.
int Window::visibleRows(int control) const {
    if (!find(control)) return 0;
    if (!open_) return 0;
    std::lock_guard lock(Scheduler::instance().mutex());
    return Scheduler::instance().backend().visibleRows(*this, control);
}

}  // namespace rt
