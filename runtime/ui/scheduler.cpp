#include "runtime/ui/scheduler.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <new>
#include <stdexcept>
#include <thread>

#include "runtime/ui/backend.h"
#include "runtime/ui/codes.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/window.h"

namespace rt {

struct Scheduler::AppThread {
    int number = 0;
    std::function<bool()> ready;  // set while the thread waits for the baton
    std::vector<Window*> windows;
    std::condition_variable turn;  // notified when the baton is handed to this thread
};

namespace {

// A hand-over of the baton between threads usually comes within microseconds: waiting for
// it awake for a moment spares the sleep and the wake-up, which cost tens of microseconds
// each (a walk's progress window takes a hundred such turns). The thread gives way to any
// other on its processor meanwhile.
template <typename Done>
void waitAwakeBriefly(Done done, int micros = 100) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(micros);
    while (!done() && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
}

thread_local Scheduler::AppThread* tSelf = nullptr;  // NOLINT: per-thread identity

struct StartBlock {
    Scheduler* scheduler;
    Scheduler::AppThread* self;
    std::function<void()> procedure;
};

// A C++ program needs more than the small stacks old procedures asked for.
constexpr std::size_t kMinimumStack = 8u << 20;

}  // namespace

Scheduler& Scheduler::instance() {
    static Scheduler scheduler;
    return scheduler;
}

void Scheduler::wake() {
    pick();
}

void Scheduler::pick() {
    if (owner_ == 0) {
        std::size_t n = threads_.size();
        for (std::size_t i = 1; i <= n; ++i) {
            AppThread* t = threads_[(lastPicked_ + i) % n].get();
            if (t->ready && t->ready()) {
                t->ready = nullptr;
                owner_ = t->number;
                lastPicked_ = (lastPicked_ + i) % n;
                // Only the thread given the baton wakes: the others would only wait again.
                t->turn.notify_one();
                break;
            }
        }
    }
    // The outside world waits for a free baton or for the program's end.
    if (owner_ == 0 || ended_) changed_.notify_all();
}

void Scheduler::waitUntil(std::unique_lock<std::mutex>& lock, std::function<bool()> ready) {
    AppThread* self = tSelf;
    if (!self) throw std::logic_error("waiting for events outside an application thread");
    // The hook may wait on the disk (a commit waiting for another program's reader): the
    // outside world posts its clicks and keys meanwhile. This thread keeps the baton.
    if (beforeWait_) {
        lock.unlock();
        beforeWait_();
        lock.lock();
    }
    self->ready = std::move(ready);
    if (owner_ == self->number) owner_ = 0;
    pick();
    if (owner_ != self->number) {
        lock.unlock();
        waitAwakeBriefly([&] { return owner_.load() == self->number; });
        lock.lock();
    }
    self->turn.wait(lock, [&] { return owner_ == self->number; });
}

void Scheduler::yieldBaton() {
    AppThread* self = tSelf;
    if (!self) return;
    std::unique_lock lock(mutex_);
    // The baton would come straight back (the outside world takes it only while every
    // application thread waits): nothing waits, so only the before-yield work is done.
    const bool othersReady = std::any_of(threads_.begin(), threads_.end(), [self](const auto& t) {
        return t.get() != self && t->ready && t->ready();
    });
    if (!othersReady) {
        lock.unlock();
        if (beforeYield_) beforeYield_();
        return;
    }
    // Others first: the round robin starts after this thread.
    waitUntil(lock, [] { return true; });
}

int Scheduler::currentThread() const {
    return tSelf ? tSelf->number : 0;
}

std::vector<Window*>& Scheduler::threadWindows() {
    if (!tSelf) throw std::logic_error("windows belong to application threads");
    return tSelf->windows;
}

std::vector<Window*>* Scheduler::windowsOfThread(int thread) {
    for (auto& t : threads_)
        if (t->number == thread) return &t->windows;
    return nullptr;
}

int Scheduler::start(std::function<void()> procedure, std::size_t stackSize) {
    auto thread = std::make_unique<AppThread>();
    AppThread* self = thread.get();
    auto* block = new StartBlock{this, self, std::move(procedure)};
    int number;
    {
        std::lock_guard lock(mutex_);
        number = self->number = nextThread_++;
        self->ready = [] { return true; };
        threads_.push_back(std::move(thread));
    }
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, std::max(stackSize, kMinimumStack));
    pthread_t handle;
    int rc = pthread_create(
        &handle, &attr,
        [](void* arg) -> void* {
            std::unique_ptr<StartBlock> b(static_cast<StartBlock*>(arg));
            b->scheduler->threadBody(b->self, std::move(b->procedure));
            return nullptr;
        },
        block);
    pthread_attr_destroy(&attr);
    std::lock_guard lock(mutex_);
    if (rc != 0) {
        delete block;
        std::erase_if(threads_, [self](const auto& t) { return t.get() == self; });
        throw std::runtime_error("cannot start a thread");
    }
    handles_.push_back(handle);
    return number;
}

void Scheduler::threadBody(AppThread* self, std::function<void()> procedure) {
    tSelf = self;
    {
        std::unique_lock lock(mutex_);
        self->turn.wait(lock, [&] { return owner_ == self->number; });
    }
    try {
        procedure();
    } catch (const std::bad_alloc&) {
        // Memory ran out: the thread's windows are gone with what was typed into them, so
        // the user is told, and the program's end counts as a failure.
        {
            std::lock_guard lock(mutex_);
            outOfMemory_ = true;
        }
        std::cerr << "thread " << self->number << " ended: out of memory\n";
        try {
            message(kOutOfMemoryText, "Error", ICON::Hand, BUTTON::Ok);
        } catch (...) {
            // Too little memory even for the message: the exit status still tells.
        }
    } catch (const std::exception& e) {
        // A procedure that throws ends its thread; the program goes on.
        std::cerr << "thread " << self->number << " ended by an error: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "thread " << self->number << " ended by an unknown error\n";
    }
    std::unique_lock lock(mutex_);
    if (self->number == 1) {
        // The main procedure returned: every other thread is asked to end (its windows
        // close at their next wait) and the program ends when none is left.
        ending_ = true;
        wake();
        waitUntil(lock, [this] { return threads_.size() == 1; });
        ended_ = true;
        running_ = false;
        backend_->programEnded();
    }
    std::erase_if(threads_, [self](const auto& t) { return t.get() == self; });
    tSelf = nullptr;
    owner_ = 0;
    wake();
}

void Scheduler::startProgram(Backend& backend, std::function<void()> programMain) {
    {
        std::lock_guard lock(mutex_);
        if (running_) throw std::logic_error("a program is already running");
        running_ = true;
        ending_ = false;
        ended_ = false;
        owner_ = 0;
        nextThread_ = 1;
        outOfMemory_ = false;
        backend_ = &backend;
        zOrder_.clear();
    }
    start(std::move(programMain), 0);
    std::lock_guard lock(mutex_);
    wake();
}

bool Scheduler::programEnded() {
    return ended_;
}

bool Scheduler::threadRanOutOfMemory() {
    std::lock_guard lock(mutex_);
    return outOfMemory_;
}
bool Scheduler::programEnding() {
    return ending_;
}

Backend& Scheduler::backend() {
    if (!backend_) throw std::logic_error("no program is running");
    return *backend_;
}

bool Scheduler::waitIdle(int timeoutMs, int awakeMicros) {
    // A look without a wait (the display's check between its events) stays a look.
    if (timeoutMs > 0)
        waitAwakeBriefly([&] { return ended_ || owner_.load() == 0; },
                         std::min(awakeMicros, timeoutMs * 1000));
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [this] { return ended_ || owner_ == 0; });
}

void Scheduler::acquire() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return owner_ == 0; });
    owner_ = -1;
}

void Scheduler::release() {
    std::lock_guard lock(mutex_);
    if (owner_ == -1) owner_ = 0;
    wake();
}

bool Scheduler::waitEnded(int timeoutMs) {
    std::vector<pthread_t> handles;
    {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                               [this] { return ended_ && threads_.empty(); }))
            return false;
        handles.swap(handles_);
    }
    for (pthread_t h : handles)
        pthread_join(h, nullptr);
    return true;
}

}  // namespace rt
