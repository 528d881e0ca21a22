#include "checks/claims_gate.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "runtime/data/record_file.h"
#include "runtime/text/own_files.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string gateName(rt::RecordFile& file) {
    return file.name() + ".walks";
}

// The walks' progress as the gate's file holds it; empty when it cannot be read.
std::string progressOf(int fd) {
    char bytes[sizeof(std::uint64_t)] = {};
    const ssize_t got = ::pread(fd, bytes, sizeof bytes, 0);
    return got > 0 ? std::string(bytes, static_cast<std::size_t>(got)) : std::string();
}

void waitAMoment() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

WalkHold::WalkHold(rt::RecordFile& file, int waitMs) {
    fd_ = rt::openOwnFile(gateName(file), O_RDWR | O_CREAT);
    if (fd_ < 0) return;
    // Claims hold the gate for one write each: a claim that keeps it past the wait is a
    // frozen station's.
    const auto until = Clock::now() + std::chrono::milliseconds(waitMs);
    while (!(held_ = ::flock(fd_, LOCK_SH | LOCK_NB) == 0) && Clock::now() < until)
        waitAMoment();
}

WalkHold::~WalkHold() {
    if (fd_ >= 0) ::close(fd_);  // closing lets the gate go
}

void WalkHold::movedOn() {
    if (!held_) return;
    // Any change tells a waiting claim that a walk moves on; the walks' steps need not add up.
    ++steps_;
    char bytes[sizeof steps_];
    std::memcpy(bytes, &steps_, sizeof bytes);
    (void)!::pwrite(fd_, bytes, sizeof bytes, 0);
}

ClaimHold::ClaimHold(rt::RecordFile& file, int waitMs) {
    fd_ = rt::openOwnFile(gateName(file), O_RDONLY | O_CREAT);
    if (fd_ < 0) {
        held_ = true;
        return;
    }
    if ((held_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0)) return;
    // A walk reads: wait while it (or another walk) moves on, holding no read of this
    // station's that would keep another station's write waiting meanwhile.
    rt::suspendRecordScans();
    std::string progress = progressOf(fd_);
    auto stillSince = Clock::now();
    while (!(held_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0)) {
        if (const std::string now = progressOf(fd_); now != progress) {
            progress = now;
            stillSince = Clock::now();
        } else if (Clock::now() - stillSince >= std::chrono::milliseconds(waitMs)) {
            return;
        }
        waitAMoment();
    }
}

ClaimHold::~ClaimHold() {
    if (fd_ >= 0) ::close(fd_);
}
