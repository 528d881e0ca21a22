// The blank checks' numbers: ClearBlankCheckNumbers sets every number to "0" when the list
// is opened from the menu; NumberBlankChecks gives them consecutive numbers after
// GLO::LastCheckNumber, the last check number used, and leaves the global at the last number
// it gave. The numbering walks the check numbers from the highest down (after a clearing,
// all "0": in the order the checks were stored), so a second numbering gives the next number
// to the highest. A check renumbered moves behind the walk and is not met again.
//
// Another station may number the same blank checks. Each number is written on the check as
// the walk read it, so a check another station wrote meanwhile ends the numbering with
// warnings 15 and 31; and a check carrying a number another station gave since this station
// last left it is never renumbered: that too ends the numbering and is told, so that every
// number a station showed as given stays on its check unless that station was told.

#include "checks/blank_check_numbering.h"

#include <map>

#include "checks/check_procedures.h"
#include "frame/globals.h"
#include "frame/record_process.h"
#include "records/blank.h"
#include "runtime/text/fixed_text.h"
#include "runtime/text/number_text.h"

namespace {

constexpr std::size_t kNumberWidth = 10;

PassSheet blankSheet(const char* key = "") {
    PassSheet s;
    s.file = &BLANK;
    s.key = key;
    s.displayName = "Blank";
    return s;
}

class ClearNumbers : public ProcessPass {
  public:
    ClearNumbers() : ProcessPass("Tovik096", {&BLANK}, blankSheet(), {ProcessWrite::Put, ""}) {}

  protected:
    void assignFields() override { CHE1::CHECKNUMBER.setText("0"); }
    void afterWrite() override { blank_numbers::noteGiven(BLANK.pointer(), "0"); }
};

class NumberChecks : public ProcessPass {
  public:
    NumberChecks()
        : ProcessPass("Tovik097", {&BLANK}, blankSheet("CHE1:KEYCHECKNUMBER"),
                      {ProcessWrite::GuardedPut, ""}) {}

  protected:
    bool mayWrite() override {
        return !blank_numbers::givenElsewhere(BLANK.pointer(), CHE1::CHECKNUMBER.text());
    }
    void assignFields() override {
        given_ = rt::numberToText(rt::textToNumber(GLO::LastCheckNumber.view()) + rt::Decimal(1));
        CHE1::CHECKNUMBER.setText(given_);
    }
    // Only a number written counts as used.
    void afterWrite() override {
        GLO::LastCheckNumber = given_;
        blank_numbers::noteGiven(BLANK.pointer(), given_);
    }

  private:
    std::string given_;
};

}  // namespace

namespace blank_numbers {

namespace {

// A station is a thread of its own (as its record buffers are): the menu's clearing, the
// list, its forms and its numbering all run on it.
thread_local std::map<std::int64_t, std::string> numbersLeft;

std::string_view numberIn(std::string_view text) {
    text = rt::clip(text);
    const std::size_t start = text.find_first_not_of(' ');
    return start == text.npos ? std::string_view{} : text.substr(start);
}

}  // namespace

void noteGiven(std::int64_t pointer, std::string_view number) {
    numbersLeft[pointer] = std::string(numberIn(number));
}

bool givenElsewhere(std::int64_t pointer, std::string_view number) {
    const std::string_view n = numberIn(number);
    if (n.empty() || n == "0") return false;
    const auto left = numbersLeft.find(pointer);
    return left != numbersLeft.end() && left->second != n;
}

std::string refusal(std::string_view lastUsed, long checks) {
    const std::string_view text = rt::clip(lastUsed);
    const std::size_t start = text.find_first_not_of(' ');
    const std::string_view digits = start == text.npos ? "" : text.substr(start);
    if (digits.find_first_not_of("0123456789") != digits.npos)
        return "The last check number used must be a whole number.";
    const std::string last = rt::numberToText(rt::textToNumber(digits) + rt::Decimal(checks));
    if (last.size() > kNumberWidth)
        return "The numbers of the " + std::to_string(checks) +
               " blank checks would not fit the check number's " + std::to_string(kNumberWidth) +
               " characters.";
    return "";
}

}  // namespace blank_numbers

void ClearBlankCheckNumbers() {
    ClearNumbers().run();
}

void NumberBlankChecks() {
    NumberChecks().run();
}
