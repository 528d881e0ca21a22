// Two stations number the same blank checks, each a process of its own that opened the list
// from the menu (which sets every number to "0"): the second starts with the first, 20 ms
// after it, or once it has ended. Every number a station gave stays on a check, and a station
// that did not number every check was told so (warnings 15 and 31).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "checks/check_procedures.h"
#include "drivers/driver.h"
#include "frame/globals.h"
#include "records/blank.h"
#include "runtime/text/fixed_text.h"
#include "tests/checks/check_test_support.h"
#include "tests/support/print_endings.h"
#include "tests/support/station_process.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kBlankChecksNumbered = 40;

// A station, a process of its own. It opens the blank checks as the menu does, says it is
// ready, and once told to go numbers them after `typed`, answering every message. It writes
// the last number it gave and the messages it showed into `out`, then says it is done.
class NumberingStation {
  public:
    NumberingStation(const std::string& typed, const std::string& out) {
        if (pipe2(go_, O_CLOEXEC) != 0 || pipe2(said_, O_CLOEXEC) != 0) return;
        pid_ = testsupport::startStationProcess("numbering", {typed, out}, {go_[0], said_[1]});
        ::close(go_[0]);
        ::close(said_[1]);
    }
    ~NumberingStation() {
        ::close(go_[1]);
        ::close(said_[0]);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    NumberingStation(const NumberingStation&) = delete;
    NumberingStation& operator=(const NumberingStation&) = delete;

    bool waitSaid() {
        char c = 0;
        return ::read(said_[0], &c, 1) == 1;
    }
    void go() { (void)!::write(go_[1], "g", 1); }
    int exitCode() {
        int status = 0;
        const bool ended = waitpid(pid_, &status, 0) == pid_;
        pid_ = 0;
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The station's body. Its words: `typed` and `out`; its descriptors: go and said.
    static int play(const std::vector<std::string>& words) {
        if (words.size() != 2) return 4;
        const std::string& typed = words[0];
        constexpr int go = testsupport::kFirstStationDescriptor, said = go + 1;
        const auto say = [] { (void)!::write(said, "s", 1); };
        std::vector<std::string> messages;
        {
            rt::Driver d;
            d.start([] {
                ClearBlankCheckNumbers();
                BrowseBlankChecks();
            });
            d.waitWindow("Print Blank Checks ");
            say();
            char c = 0;
            if (::read(go, &c, 1) != 1) return 1;
            d.press("Set Check Numbers");
            d.waitWindow("Enter Last Check Number Used");
            d.type("GLO:LastCheckNumber", typed);
            d.press("OK");
            messages = testsupport::answerToTheEnd(d);
            d.waitWindow("Print Blank Checks ");
            d.press("Close");
            if (!d.finish()) return 2;
        }
        std::ofstream file(words[1]);
        file << rt::clip(GLO::LastCheckNumber.view()) << "\n";
        for (const std::string& m : messages)
            file << m << "\n";
        file.close();
        say();
        return file ? 0 : 3;
    }

  private:
    int go_[2] = {-1, -1}, said_[2] = {-1, -1};
    pid_t pid_ = -1;
};
const testsupport::StationName kNumberingStation("numbering", &NumberingStation::play);

struct Numbered {
    long typed = 0, last = 0;
    std::vector<std::string> messages;
};

Numbered readNumbered(long typed, const std::string& out) {
    Numbered n;
    n.typed = typed;
    std::ifstream in(out);
    std::string line;
    if (std::getline(in, line)) n.last = std::stol(line);
    while (std::getline(in, line))
        n.messages.push_back(line);
    return n;
}

enum class Start { Together, TwentyMsLater, AfterTheFirst };

TEST(NumberingStations, EveryNumberAStationGaveIsOnACheckOrTheStationWasTold) {
    for (Start start : {Start::Together, Start::TwentyMsLater, Start::AfterTheFirst}) {
        for (int run = 0; run < 3; ++run) {
            SCOPED_TRACE("start " + std::to_string(static_cast<int>(start)) + ", run " +
                         std::to_string(run));
            testsupport::TempDir dir{/*enter=*/true};
            checktest::makeBlankChecks(std::vector<std::string>(kBlankChecksNumbered, "7"));
            NumberingStation a("1000", dir / "a.txt");
            ASSERT_TRUE(a.waitSaid());
            NumberingStation b("5000", dir / "b.txt");
            ASSERT_TRUE(b.waitSaid());
            a.go();
            if (start == Start::TwentyMsLater)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (start == Start::AfterTheFirst) {
                ASSERT_TRUE(a.waitSaid());
            }
            b.go();
            ASSERT_EQ(a.exitCode(), 0);
            ASSERT_EQ(b.exitCode(), 0);

            std::map<long, int> onChecks;  // number -> checks carrying it
            BLANK.open();
            BLANK.set();
            while (BLANK.next() == 0)
                ++onChecks[std::stol(std::string(rt::clip(CHE1::CHECKNUMBER.text())))];
            BLANK.close();
            long given = 0;
            for (const Numbered& s :
                 {readNumbered(1000, dir / "a.txt"), readNumbered(5000, dir / "b.txt")}) {
                SCOPED_TRACE("station numbering after " + std::to_string(s.typed));
                for (long number = s.typed + 1; number <= s.last; ++number)
                    EXPECT_EQ(onChecks[number], 1) << number;
                given += s.last - s.typed;
                if (s.last - s.typed < kBlankChecksNumbered) {
                    ASSERT_EQ(s.messages.size(), 2u);
                    EXPECT_EQ(s.messages[0], "This record was changed by another station.");
                } else {
                    EXPECT_TRUE(s.messages.empty());
                }
            }
            // Nothing but the numbers given and the "0" of the checks no station numbered.
            EXPECT_EQ(given + onChecks[0], kBlankChecksNumbered);
        }
    }
}

}  // namespace
