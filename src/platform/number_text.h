#pragma once
// Number text: how the game writes numbers on screen and into the save store, and how it reads
// them back. The forms follow the number formatting of the managed runtime the game's texts and
// save entries were first written with, so a save or a label comes out character for character
// the same. None of it reads the process locale: the decimal mark is always '.', the group
// separator (read only) ',', and the exponent mark 'E'.
//
// Every function is pure and thread-safe; the texts are returned by value. Cost: a few hundred
// nanoseconds per call (one correctly rounded decimal conversion, one small string).

#include <optional>
#include <string>
#include <string_view>

namespace engine::numtext {

// The general form with at most 15 significant digits, the form the save store keeps amounts in:
// "0", "20", "12.5", "-3.5", "0.1", "123456789012345", "1.23456789012346E+15", "1E+16", "1E-05".
// The value is first rounded to 15 significant digits (so 0.1 + 0.2 gives "0.3"); trailing zeros
// are dropped; exponent form is used when the decimal exponent of the rounded value is 15 or more
// or -5 or less, with the sign always written and at least two exponent digits.
// NaN gives "NaN", infinities "Infinity" and "-Infinity", and -0.0 gives "0".
std::string FormatGeneral(double d);

// The same with at most 7 significant digits, for single-precision values: 3.33f gives "3.33",
// 5.0f "5", 1e7f "1E+07". The digits are those of the float itself, not of a widened double.
std::string FormatGeneral(float f);

// A custom number format. Supported: one section made of the digit placeholders '0' (always a
// digit) and '#' (a digit only where one is significant), at most one decimal point '.', and an
// optional exponent part "E" or "e" followed by an optional sign and one or more '0' (the minimum
// exponent digits; "E+" writes the sign always, "E" and "E-" only when negative). The two forms
// the game uses:
//   "0.00E000"  one digit, point, two decimals, three-digit exponent: 12345 -> "1.23E004",
//               99950 -> "1.00E005", 0.00123 -> "1.23E-003", 0 -> "0.00E000".
//   "###.##"    integer digits, at most two decimals, trailing zeros and point left out:
//               1230 -> "1230", 12.3 -> "12.3", 1.5 -> "1.5", 0.5 -> ".5", 0 -> "".
// Rounding follows the runtime: the value is first written with 15 correctly rounded significant
// digits, and those digits are then cut to the places the format shows, halves away from zero.
// So 12355 -> "1.24E004", 12350 -> "1.24E004", and the double nearest 1.005 gives "1.01" with
// "###.##" (its 15-digit form is 1.00500000000000). A negative value that rounds to nothing is
// written without its sign. NaN and infinities give "NaN", "Infinity", "-Infinity".
// Grouping, percent, literals, quoting and multiple sections are not supported: passing such a
// format is a programming error (assertion).
std::string FormatCustom(double d, std::string_view format);

// The same for a single-precision value: its digits are taken with 7 significant digits first,
// as the runtime does for floats, then cut as above (1.005f -> "1.01" with "###.##").
std::string FormatCustom(float f, std::string_view format);

// Nearest whole number, halves to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2. The sign
// of a zero result is kept (-0.4 -> -0.0). NaN and infinities are returned unchanged. Does not
// depend on the floating-point environment's rounding mode.
double RoundHalfEven(double d);

// Reads a decimal number: optional white space (space, tab, line breaks), an optional '+' or
// '-', digits with optional ',' group separators between them (only before the point, after the
// first digit: "1,234.5"), an optional '.' and fraction digits, an optional exponent ('E' or
// 'e', optional sign, digits), optional white space. At least one mantissa digit is needed
// (".5" and "5." are read). Returns nullopt for anything else: empty text, letters, "NaN",
// "Infinity", a second point, a dangling exponent ("1e"), and magnitudes too large for a double
// ("1e400"). Magnitudes too small for a double read as zero of the given sign. The result is the
// double nearest to the decimal value, so ParseDecimal(FormatGeneral(x)) gives back x to 15
// significant digits.
std::optional<double> ParseDecimal(std::string_view text);

}  // namespace engine::numtext
