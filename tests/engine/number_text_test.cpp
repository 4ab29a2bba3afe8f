/*
 * Checks the conversions between numbers and decimal text, and rounding to whole numbers.
 * FormatGeneral writes the form that is saved and ParseDecimal reads it back, while FormatCustom
 * lays a number out by a placeholder pattern. Both writers first cut the value to 15 significant
 * digits for a double or 7 for a float, and later rounding works on those digits, not on the
 * binary value. The last tests chain the functions: scientific text is parsed, scaled and
 * formatted again, and random numbers are written and read back.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::numtext::FormatCustom;
using engine::numtext::FormatGeneral;
using engine::numtext::ParseDecimal;
using engine::numtext::RoundHalfEven;

// NaN compares unequal even to itself, so the tests check it through its text, isnan or a refused
// parse.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

struct DoubleCase {
    double value;
    const char* text;
};

// Plain notation holds for decimal exponents from -4 to 14, judged after rounding to 15 digits. So
// 0.0001 stays plain and 1e-5 does not, and 999999999999999.5 becomes 1E+15 because the rounding
// carries. The exponent has a sign and at least two digits, and negative zero loses its sign.
TEST(FormatGeneralDouble, WritesTheSaveStoreForms) {
    const std::vector<DoubleCase> cases = {
        {0, "0"},
        {-0.0, "0"},
        {20, "20"},
        {15.5, "15.5"},
        {655360, "655360"},
        {12.5, "12.5"},
        {-3.5, "-3.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},  // rounded to 15 digits before anything else
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {123.456, "123.456"},
        {123456789012345, "123456789012345"},
        {999999999999999, "999999999999999"},
        {123456789012345.6, "123456789012346"},
        {1e15, "1E+15"},
        {999999999999999.5, "1E+15"},  // rounding carries into a new digit, then exponent form
        {1234567890123456, "1.23456789012346E+15"},
        {9007199254740993.0, "9.00719925474099E+15"},
        {1e16, "1E+16"},
        {-1e16, "-1E+16"},
        {1.5e16, "1.5E+16"},
        {0.0001, "0.0001"},
        {0.000123, "0.000123"},
        {1e-5, "1E-05"},
        {2.5e-5, "2.5E-05"},
        {-1.5e-7, "-1.5E-07"},
        {1e-300, "1E-300"},
        {1e308, "1E+308"},
        {DBL_MAX, "1.79769313486232E+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {NaN, "NaN"},
        {Inf, "Infinity"},
        {-Inf, "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatGeneral(c.value), c.text) << "value " << c.value;
    }
}

// With seven digits the exponent form starts at 1e7 instead of 1e15. The literal 16777217 has no
// exact float and is stored as 16777216, which rounds to 1.677722E+07.
TEST(FormatGeneralFloat, UsesSevenDigitsOfTheFloatItself) {
    struct Case {
        float value;
        const char* text;
    };
    const std::vector<Case> cases = {
        {3.33f, "3.33"},
        {5.0f, "5"},
        {2.67f, "2.67"},
        {0.1f, "0.1"},  // not the widened 0.100000001490116
        {3.3333333f, "3.333333"},
        {1234567.0f, "1234567"},
        {1e7f, "1E+07"},
        {16777217.0f, "1.677722E+07"},
        {1e-5f, "1E-05"},
        {0.0001f, "0.0001"},
        {-0.0f, "0"},
        {-2.5f, "-2.5"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatGeneral(c.value), c.text) << "value " << c.value;
    }
}

// Rounding to three digits can raise the exponent: 99950 is 9.995E4, goes up to 10.00E4 and is
// written 1.00E005. The exponent is padded to three digits and carries a sign only when negative.
TEST(FormatCustomScientific, RoundsToThreeDigitsHalvesAwayFromZero) {
    const std::vector<DoubleCase> cases = {
        {12345, "1.23E004"},
        {12355, "1.24E004"},
        {12350, "1.24E004"},  // an exact half goes up, not to the even 1.22/1.24 neighbour
        {12250, "1.23E004"},
        {99949, "9.99E004"},
        {99950, "1.00E005"},
        {99999, "1.00E005"},
        {10000, "1.00E004"},
        {1e16, "1.00E016"},
        {1.2345e19, "1.23E019"},
        {1e100, "1.00E100"},
        {1e200, "1.00E200"},
        {0.00123, "1.23E-003"},
        {-12345, "-1.23E004"},
        {0, "0.00E000"},
        {-0.0, "0.00E000"},
        // The runtime rounds its 15-digit form, not the exact binary value: the double just
        // below 12350 reads 12350.0000000000 and so goes up.
        {12349.999999999998, "1.24E004"},
        {NaN, "NaN"},
        {Inf, "Infinity"},
        {-Inf, "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatCustom(c.value, "0.00E000"), c.text) << "value " << c.value;
    }
}

// A '#' writes a digit only where one is significant, so 1.50 becomes 1.5 and zero becomes empty
// text. The placeholders before the point are no upper limit: 1234567.891 keeps its seven integer
// digits, and 1230 keeps its final zero.
TEST(FormatCustomFixed, DropsTrailingZerosAndThePoint) {
    const std::vector<DoubleCase> cases = {
        {1, "1"},
        {1.5, "1.5"},
        {12.3, "12.3"},
        {123, "123"},
        {1230, "1230"},
        {9990, "9990"},
        {1234567.891, "1234567.89"},
        {1e16, "10000000000000000"},
        {static_cast<double>(12.3f), "12.3"},  // 12.3000001907349 once widened
        {static_cast<double>(9.99f), "9.99"},  // 9.98999977111816
        {0.5, ".5"},                           // no leading zero with '#' placeholders
        {0, ""},
        {-0.0, ""},
        {0.001, ""},
        {-0.001, ""},  // rounds to nothing: no lone "-"
        {0.005, ".01"},
        {0.125, ".13"},
        {1.005, "1.01"},    // the double is 1.00499999999999989, its 15-digit form 1.005
        {2.675, "2.68"},    // likewise 2.67499999999999982
        {99.995, "100"},    // carry through every place
        {999.999, "1000"},  // carry into a new integer digit
        {-1.5, "-1.5"},
        {-1230.456, "-1230.46"},
        {NaN, "NaN"},
        {-Inf, "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatCustom(c.value, "###.##"), c.text) << "value " << c.value;
    }
}

TEST(FormatCustomFloat, TakesSevenDigitsBeforeCutting) {
    // 1.005f is 1.00499999523162841796875: seven digits say 1.005, fifteen say 1.00499999523163.
    EXPECT_EQ(FormatCustom(1.005f, "###.##"), "1.01");
    // The cast picks the double overload. Its third decimal is 4, so the value rounds down to
    // 1.00, and '#' then drops the zeros and the point.
    EXPECT_EQ(FormatCustom(static_cast<double>(1.005f), "###.##"), "1");
    EXPECT_EQ(FormatCustom(12.3f, "###.##"), "12.3");
    EXPECT_EQ(FormatCustom(12345.0f, "0.00E000"), "1.23E004");
    EXPECT_EQ(FormatCustom(std::numeric_limits<float>::quiet_NaN(), "###.##"), "NaN");
}

// A '0' forces a digit where '#' would leave it out: 7 under "000" is 007, and 0.5 under "0.00" is
// 0.50.
TEST(FormatCustomLayout, OtherPlaceholderLayoutsFollowTheSameRules) {
    EXPECT_EQ(FormatCustom(3.14159, "0.000"), "3.142");
    EXPECT_EQ(FormatCustom(0.5, "0.00"), "0.50");
    EXPECT_EQ(FormatCustom(7.0, "000"), "007");
    EXPECT_EQ(FormatCustom(12345.0, "0"), "12345");
    // "E+" writes the plus sign of a positive exponent, while "e-" shows a sign only for a
    // negative one. The case of the letter is kept.
    EXPECT_EQ(FormatCustom(12345.0, "0.0E+00"), "1.2E+04");
    EXPECT_EQ(FormatCustom(0.00012345, "0.0e-0"), "1.2e-4");
}

TEST(FormatCustomDeathTest, UnsupportedFormatIsAProgrammingError) {
    EXPECT_DEATH(FormatCustom(1.0, "#,##0"), "unsupported character");
    EXPECT_DEATH(FormatCustom(1.0, "0.0%"), "unsupported character");
    EXPECT_DEATH(FormatCustom(1.0, "0.0.0"), "second decimal point");
    EXPECT_DEATH(FormatCustom(1.0, ""), "without digit placeholders");
    // The pattern is checked before the value, so a NaN does not hide a bad pattern.
    EXPECT_DEATH(FormatCustom(NaN, "0;0"), "unsupported character");
}

// Steps 3 to 6 of the readable amount text: the "0.00E000" form, its first four characters read
// back as a float mantissa, multiplied by ten (exponent mod 4) times in single precision, then
// "###.##". The unit character and the small-value branches belong to the readable format.
struct ReadableCase {
    double value;
    const char* scientific;
    // The text after scaling, not the raw first four characters: 12345678 gives 1.23 and exponent
    // 7, and 7 mod 4 = 3 multiplications by ten make 1230.
    const char* mantissa;
};

// Rounding happens before the exponent is read, which can move a value into the next group.
// 99990000 becomes 1.00E008, and 8 mod 4 = 0 leaves 1 rather than 9999.
TEST(ReadableAmountSteps, ScientificTextAndMantissaOfEachTableValue) {
    const std::vector<ReadableCase> cases = {
        {10000.4, "1.00E004", "1"},      {12345, "1.23E004", "1.23"},
        {12355, "1.24E004", "1.24"},     {15000, "1.50E004", "1.5"},
        {99949, "9.99E004", "9.99"},     {99950, "1.00E005", "10"},
        {123456, "1.23E005", "12.3"},    {1234567, "1.23E006", "123"},
        {12345678, "1.23E007", "1230"},  {99990000, "1.00E008", "1"},
        {123456789, "1.23E008", "1.23"}, {1e12, "1.00E012", "1"},
        {9.994e15, "9.99E015", "9990"},  {9.995e15, "1.00E016", "1"},
        {1e16, "1.00E016", "1"},         {1.2345e19, "1.23E019", "1230"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scientific);
        const std::string text = FormatCustom(c.value, "0.00E000");
        ASSERT_EQ(text, c.scientific);
        // These fixed positions rely on a value without a minus sign: "1.23" fills 0 to 3, the E
        // is at 4 and the exponent digits follow from 5.
        const auto mantissa = ParseDecimal(std::string_view(text).substr(0, 4));
        const auto exponent = ParseDecimal(std::string_view(text).substr(5, 3));
        ASSERT_TRUE(mantissa && exponent);
        float m = static_cast<float>(*mantissa);
        for (int i = 0; i < static_cast<int>(*exponent) % 4; ++i)
            m *= 10.0f;
        // The float and its widened double must give the same text, so that the scaling error in
        // single precision never reaches the second decimal in these cases.
        EXPECT_EQ(FormatCustom(m, "###.##"), c.mantissa);
        EXPECT_EQ(FormatCustom(static_cast<double>(m), "###.##"), c.mantissa);
    }
}

// From 2^52 upwards a double has no fraction, so the value must come back untouched. Adding 0.5 to
// 2^52 + 1 would land on a tie and give 2^52 + 2.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    const std::vector<std::pair<double, double>> cases = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {1.5, 2},
        {12.5, 12},
        {13.5, 14},
        {2.4, 2},
        {2.6, 3},
        {-2.6, -3},
        {0.49999999999999994, 0},  // floor(x + 0.5) would give 1
        {84 * 1.2000000476837158 + 3 * 20, 161},
        {4503599627370497.0, 4503599627370497.0},  // 2^52 + 1: already whole
        {1e16, 1e16},
        {1.5e16, 1.5e16},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(RoundHalfEven(in), out) << "value " << in;
    }
    // Negative zero equals zero under EXPECT_EQ, so only the sign bit shows that the sign is kept.
    EXPECT_TRUE(std::signbit(RoundHalfEven(-0.4)));
    EXPECT_TRUE(std::isnan(RoundHalfEven(NaN)));
    EXPECT_EQ(RoundHalfEven(Inf), Inf);
    EXPECT_EQ(RoundHalfEven(-Inf), -Inf);
}

// The 15-digit text of DBL_MAX is slightly larger than DBL_MAX and would overflow in an ordinary
// conversion, so the parser has to bring it back to DBL_MAX. Exponents with very many digits must
// not overflow while they are being read, and a value too small for a double becomes zero.
TEST(ParseDecimal, ReadsTheAcceptedForms) {
    const std::vector<std::pair<const char*, double>> cases = {
        {"0", 0},
        {"20", 20},
        {"655360", 655360},
        {"12.5", 12.5},
        {"-3.5", -3.5},
        {"+5", 5},
        {"  42  ", 42},
        {"\t7\r\n", 7},
        {"1E+16", 1e16},
        {"1.23456789012346E+15", 1.23456789012346e15},
        {"2e3", 2000},
        {"2E-3", 0.002},
        {"1,234.5", 1234.5},
        {"1,234,567", 1234567},
        {"1,2,3", 123},  // separators are not checked for grouping
        {".5", 0.5},
        {"5.", 5},
        {"007", 7},
        {"0.1", 0.1},
        {"1.79769313486232E+308", DBL_MAX},  // what the largest double is written as
        {"-1.7976931348623E+308", -1.7976931348623e308},
        {"4.94065645841247E-324", std::numeric_limits<double>::denorm_min()},
        {"1e-400", 0},
        {"0e999999999999999999999", 0},
        {"1e00000000000000000000000003", 1000},
    };
    for (const auto& [text, value] : cases) {
        const auto parsed = ParseDecimal(text);
        ASSERT_TRUE(parsed.has_value()) << '"' << text << '"';
        EXPECT_EQ(*parsed, value) << '"' << text << '"';
    }
    // The parser keeps the sign of a zero, even one reached by underflow, although FormatGeneral
    // does not write it.
    EXPECT_TRUE(std::signbit(*ParseDecimal("-0")));
    EXPECT_TRUE(std::signbit(*ParseDecimal("-1e-400")));
}

// Overflow is refused, whereas underflow is accepted as zero. A comma needs a digit before it and
// may not follow the decimal point, so ",1" and "1.2,3" fail.
TEST(ParseDecimal, RefusesEverythingElse) {
    // Holding std::string instead of char pointers lets the last entry carry its zero byte, which
    // counts as a character and is refused.
    const std::vector<std::string> texts = {
        "",
        "   ",
        "abc",
        "12abc",
        "1.2.3",
        "NaN",
        "nan",
        "Infinity",
        "-Infinity",
        "inf",
        "1e400",
        "-1e400",
        "1.79769313486233E+308",
        "1.79769313486232E+309",
        std::string(400, '9'),
        "1e",
        "1e+",
        "1E5.5",
        "+",
        "-",
        ".",
        "+-5",
        "- 5",
        "1 2",
        ",1",
        "1.2,3",
        "0x10",
        "\xd9\xa1",  // a non-ASCII digit
        std::string("1\0", 2),
    };
    for (const auto& text : texts) {
        EXPECT_FALSE(ParseDecimal(text).has_value()) << '"' << text << '"';
    }
}

TEST(NumberTextRoundTrip, SavedAmountsReadBackUnchanged) {
    // Whole amounts, halves and cents below 1e15 survive a save and a load exactly.
    std::mt19937_64 gen(20240611);
    std::uniform_int_distribution<long long> whole(0, 999'999'999'999'999);
    for (int i = 0; i < 2000; ++i) {
        // Each kind fits in 15 digits: whole amounts have up to 15, halves 13 + 1 = 14, and cents
        // 11. That is why exact equality can be asked for below.
        const double amounts[] = {static_cast<double>(whole(gen)),
                                  static_cast<double>(whole(gen) % 10'000'000'000'000) + 0.5,
                                  static_cast<double>(whole(gen) % 100'000'000'000) / 100.0};
        for (const double x : amounts) {
            const auto back = ParseDecimal(FormatGeneral(x));
            ASSERT_TRUE(back.has_value()) << FormatGeneral(x);
            EXPECT_EQ(*back, x) << FormatGeneral(x);
        }
    }
    EXPECT_EQ(ParseDecimal(FormatGeneral(1e16)), 1e16);
    EXPECT_EQ(ParseDecimal(FormatGeneral(DBL_MAX)), DBL_MAX);
    EXPECT_EQ(ParseDecimal(FormatGeneral(-DBL_MAX)), -DBL_MAX);
}

TEST(NumberTextRoundTrip, AnyDoubleKeepsFifteenDigits) {
    std::mt19937_64 gen(7);
    int checked = 0;
    while (checked < 5000) {
        // Random bit patterns spread over the whole range of exponents and both signs, which a
        // uniform range of values would not. Patterns for NaN and infinity are skipped without
        // being counted.
        const uint64_t bits = gen();
        double x = 0;
        std::memcpy(&x, &bits, sizeof x);
        if (!std::isfinite(x))
            continue;
        ++checked;
        const std::string text = FormatGeneral(x);
        const auto back = ParseDecimal(text);
        ASSERT_TRUE(back.has_value()) << text;
        // Reading the text back and writing it again gives the same 15 digits.
        EXPECT_EQ(FormatGeneral(*back), text);
        // Rounding to 15 digits is off by at most half a unit in the last one, a relative 5e-15
        // when the leading digits are 1.0; the bound leaves a little room for reading back.
        // Subnormals have fewer significant bits and can't promise this.
        if (x != 0 && std::isnormal(x)) {
            EXPECT_LE(std::fabs(*back - x), std::fabs(x) * 6e-15) << text;
        }
    }
    // Special values never crash the store path: they simply do not read back.
    EXPECT_FALSE(ParseDecimal(FormatGeneral(NaN)).has_value());
    EXPECT_FALSE(ParseDecimal(FormatGeneral(Inf)).has_value());
    EXPECT_FALSE(ParseDecimal(FormatGeneral(-Inf)).has_value());
    // The sign is lost in writing, so this reads back as plain zero, which still compares equal.
    EXPECT_EQ(ParseDecimal(FormatGeneral(-0.0)), 0.0);
}

}  // namespace
