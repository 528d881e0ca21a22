#pragma once
// REAL numbers written as text and read back the same in every language: always with a
// point. The C library's own conversions (printf, strtod, streams) follow the language the
// desktop hands the program and write or read a decimal comma in many of them.

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// As printf's "%.*f": 2.5 with 3 places is "2.500".
std::string realFixedText(double value, int places);

// As printf's "%.*g": the shorter of the fixed and the exponent form with `precision`
// significant digits, trailing zeros dropped ("1.1529215046e+18", "0.25").
std::string realGeneralText(double value, int precision);

// As strtod: leading white space, an optional sign, digits with an optional point and
// exponent (or "inf", "nan"); 0 when the text does not begin with a number. `used`
// receives the number of characters read (0 when none).
double readReal(std::string_view text, std::size_t* used = nullptr);

}  // namespace rt
