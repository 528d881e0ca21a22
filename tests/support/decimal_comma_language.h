#pragma once
// The C library's language set to German, as the toolkit does on a German desktop, for the
// life of the object: strtod, printf and their kin then read and write a decimal comma.
// scripts/install-deps generates the language where it is missing.

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace testsupport {

class DecimalCommaLanguage {
  public:
    static constexpr const char* kName = "de_DE.UTF-8";

    DecimalCommaLanguage() : previous_(std::setlocale(LC_ALL, nullptr)) {
        set_ = std::setlocale(LC_ALL, kName) != nullptr &&
               std::string(std::localeconv()->decimal_point) == ",";
    }
    ~DecimalCommaLanguage() { std::setlocale(LC_ALL, previous_.c_str()); }
    DecimalCommaLanguage(const DecimalCommaLanguage&) = delete;
    DecimalCommaLanguage& operator=(const DecimalCommaLanguage&) = delete;

    // For an ASSERT in the test: the language is missing when false.
    testing::AssertionResult isSet() const {
        if (set_) return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "the language " << kName << " is not installed (scripts/install-deps makes it)";
    }

  private:
    std::string previous_;
    bool set_ = false;
};

}  // namespace testsupport
