// Passes over the checks while another station keeps saving the same checks: the blank
// checks' numbering numbers each once or stops and says so, a print run prints and marks each
// check once, and every save of the other station stays.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "checks/check_procedures.h"
#include "drivers/driver.h"
#include "frame/codes.h"
#include "frame/globals.h"
#include "records/blank.h"
#include "records/checks.h"
#include "runtime/text/fixed_text.h"
#include "tests/checks/check_test_support.h"
#include "tests/support/pass_beside_station.h"
#include "tests/support/print_endings.h"
#include "tests/support/temp_dir.h"

namespace {

const testsupport::NamedDecl kBlankFile("blank", &records::blankDeclaration);
const testsupport::NamedDecl kChecksFile("checks", &records::checksDeclaration);

constexpr int kBlankChecks = 60;

// The other station's save between the numbering's read of a blank check and its write ends
// the numbering, told by warnings 15 and 31: the checks before it keep their numbers, the
// rest keep "0", and every save of the other station stays.
TEST(NumberingStations, BlankChecksAreNumberedOnceOrToldWhileAnotherStationSavesThem) {
    long savesDuringPasses = 0;  // the other station's saves while a pass ran
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        testsupport::TempDir dir{/*enter=*/true};
        const auto pointers =
            checktest::makeBlankChecks(std::vector<std::string>(kBlankChecks, "0"));
        GLO::LastCheckNumber = "";
        testsupport::BusyStation other(kBlankFile, pointers, "CHE1:PAYTO");
        ASSERT_TRUE(other.started());
        long response = 0;
        std::vector<std::string> messages;
        const long saves = testsupport::runBesideBusyStation(
            other, &EnterLastCheckNumber,
            [&messages](rt::Driver& d) {
                d.waitWindow("Enter Last Check Number Used");
                d.type("GLO:LastCheckNumber", "1000");
                d.press("OK");
                messages = testsupport::answerToTheEnd(d);
            },
            response);
        ASSERT_GE(saves, 1);
        savesDuringPasses += saves - 1;
        const long numbered = std::stol(std::string(rt::clip(GLO::LastCheckNumber.view()))) - 1000;
        if (numbered < kBlankChecks) {
            ASSERT_EQ(messages.size(), 2u);
            EXPECT_EQ(messages[0], "This record was changed by another station.");
            EXPECT_THAT(messages[1], testing::StartsWith("An error was experienced when making"));
        } else {
            EXPECT_TRUE(messages.empty());
        }
        BLANK.open();
        for (int k = 0; k < kBlankChecks; ++k) {
            ASSERT_EQ(BLANK.getPointer(pointers[k]), 0);
            EXPECT_EQ(rt::clip(CHE1::CHECKNUMBER.text()),
                      k < numbered ? std::to_string(1001 + k) : "0")
                << k;
            EXPECT_EQ(rt::clip(CHE1::PAYTO.text()),
                      testsupport::lastCyclicSave(k, kBlankChecks, saves))
                << k;
        }
        BLANK.close();
    }
    EXPECT_GT(savesDuringPasses, 0);
}

TEST(PrintingStations, APrintRunPrintsAndMarksEachCheckOnceWhileAnotherStationSavesThem) {
    constexpr int kChecks = 60;
    long savesDuringPasses = 0;  // the other station's saves while a pass ran
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        testsupport::TempDir dir{/*enter=*/true};
        std::vector<checktest::Check> checks;
        for (int i = 0; i < kChecks; ++i)
            checks.push_back(
                {"F" + std::to_string(i), "L" + std::to_string(i), "Payee " + std::to_string(i)});
        const auto pointers = checktest::makeChecks(checks);
        checktest::recordPrintedPages();
        testsupport::BusyStation other(kChecksFile, pointers, "CHE:CHECKMEMO");
        ASSERT_TRUE(other.started());
        long response = 0;
        const long saves = testsupport::runBesideBusyStation(
            other,
            [] {
                CHECKS.clear();
                PrintCheckStyle2ThreeUp();
            },
            checktest::printWithoutPreview, response);
        ASSERT_GE(saves, 1);
        savesDuringPasses += saves - 1;
        EXPECT_EQ(response, RESP::Completed);
        // Every check printed, each as often as the others (the payee may show on a stub).
        std::map<std::string, int> printed;
        const std::regex payee("Payee [0-9]+");
        for (const rt::Page& page : checktest::printedPages())
            for (const std::string& text : checktest::textsOf(page))
                for (std::sregex_iterator m(text.begin(), text.end(), payee), end; m != end; ++m)
                    ++printed[m->str()];
        ASSERT_EQ(printed.size(), static_cast<std::size_t>(kChecks));
        for (const auto& [name, times] : printed)
            EXPECT_EQ(times, printed.begin()->second) << name;
        CHECKS.open();
        for (int k = 0; k < kChecks; ++k) {
            ASSERT_EQ(CHECKS.getPointer(pointers[k]), 0);
            EXPECT_EQ(rt::clip(CHE::DONE.text()), "Y") << k;
            EXPECT_EQ(rt::clip(CHE::CHECKMEMO.text()),
                      testsupport::lastCyclicSave(k, kChecks, saves))
                << k;
        }
        CHECKS.close();
    }
    EXPECT_GT(savesDuringPasses, 0);
}

}  // namespace
