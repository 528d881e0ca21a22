#pragma once
// Rounds of a randomized or repeated test that fit a time budget: at least `least` (enough to
// judge), at most `most` (what a quiet machine plays), and more than `least` only while the
// budget lasts. A busy machine, or the sanitizers, play fewer rounds instead of running past
// the test's time limit.

#include <chrono>

namespace testsupport {

class RoundBudget {
  public:
    RoundBudget(int least, int most, std::chrono::seconds budget)
        : least_(least), most_(most), until_(std::chrono::steady_clock::now() + budget) {}

    // True when another round is to be played (and counts it).
    bool another() {
        if (played_ >= most_) return false;
        if (played_ >= least_ && std::chrono::steady_clock::now() >= until_) return false;
        ++played_;
        return true;
    }
    int played() const { return played_; }

  private:
    int least_;
    int most_;
    std::chrono::steady_clock::time_point until_;
    int played_ = 0;
};

}  // namespace testsupport
