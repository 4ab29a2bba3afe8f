// The short amount text every screen shows, with both unit tables.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/number_text.h"
#include "state/readable_number.h"

namespace game {
namespace {

// An amount and the one text expected for it. The table tests send each row through both unit
// tables, so a difference between the tables fails as surely as a wrong text.
struct Case {
    double value;
    const char* text;
};

TEST(ReadableNumberTest, BothTablesAgreeUpToTheTrillions) {
    // Up to and including 10000 the amount prints as digits with its fraction cut off (9999.9
    // gives 9999). Just above that, three significant digits are rounded: 12355 is 1.2355万 and
    // reads 1.24万, while 99950 is 9.995万 and carries to 10万.
    const Case cases[] = {{-5, "0"},          {0, "0"},
                          {0.7, "0"},         {9999.9, "9999"},
                          {10000, "10000"},   {10000.4, "1万"},
                          {12345, "1.23万"},  {12355, "1.24万"},
                          {15000, "1.5万"},   {99949, "9.99万"},
                          {99950, "10万"},    {123456, "12.3万"},
                          {1234567, "123万"}, {12345678, "1230万"},
                          {99990000, "1億"},  {123456789, "1.23億"},
                          {1e12, "1兆"},      {9.994e15, "9990兆"},
                          {214366, "21.4万"}, {2282729, "228万"},
                          {12000, "1.2万"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ToReadableString(c.value, kSuffixToTrillion), c.text) << c.value;
        EXPECT_EQ(ToReadableString(c.value, kSuffixToQuadrillion), c.text) << c.value;
    }
}

TEST(ReadableNumberTest, PastTheTableTheUnitsGoOnSoTheCapReadsOneKei) {
    // Rounding picks the unit: 9.995e15 becomes 1.00e16 and so reads 1京, not 9990兆 or 10000兆.
    const Case cases[] = {{9.995e15, "1京"},
                          {1e16, "1京"},
                          {1.2345e19, "1230京"},
                          {9.995e19, "1垓"},
                          {2.5e20, "2.5垓"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ToReadableString(c.value, kSuffixToTrillion), c.text) << c.value;
        EXPECT_EQ(ToReadableString(c.value, kSuffixToQuadrillion), c.text) << c.value;
    }
}

// The form written the long way: three significant digits as the general custom format rounds
// them, then the unit.
std::string TheLongWay(double d, std::string_view table) {
    // 123456 gives "1.23E005": the first four characters are the mantissa, and the exponent starts
    // at index 5, after the E.
    const std::string scientific = engine::numtext::FormatCustom(d, "0.00E000");
    float m = std::stof(scientific.substr(0, 4));
    const int e = std::stoi(scientific.substr(5));
    // Units step by four powers of ten, so the remainder moves the point: exponent 5 leaves 1,
    // making 1.23 into 12.3, and 5 / 4 = 1 picks 万.
    for (int i = 0; i < e % 4; ++i)
        m *= 10.0f;
    const std::string units[] = {" ", "万", "億", "兆", "京"};
    return engine::numtext::FormatCustom(m, "###.##") +
           (e / 4 < static_cast<int>(table.size()) ? units[e / 4] : std::string("?"));
}

// Whole amounts take a shortcut past the general conversion; it must round exactly as that
// does: at every carry (9995, 99950, 999500...), halves, and across every unit up to 10^15.
TEST(ReadableNumberTest, WholeAmountsReadAsTheGeneralFormWritesThem) {
    std::vector<double> values = {
        10001,     12345,    12349,       12350,           12355,           99949,
        99950,     99951,    99999,       999499,          999500,          9995000,
        1e12,      1e12 + 1, 5e14 + 5e11, 999499999999999, 999500000000000, 123456789012345,
        100049999, 100050000};
    // The seed must not be zero, or the xorshift would yield only zeros.
    uint64_t x = 88172645463325252ull;  // a fixed xorshift sweep over every magnitude
    for (int i = 0; i < 20000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        // Powers 10^4 to 10^14, times a factor from 1 up to but not including 10 built from the
        // top 24 bits.
        const double magnitude = std::pow(10.0, 4 + static_cast<int>(x % 11));
        values.push_back(
            std::floor(magnitude * (1 + static_cast<double>(x >> 40) / (1 << 24) * 9)));
    }
    for (const double v : values) {
        // 10000 itself is written without a unit, so the long way does not apply to it.
        if (!(v > 10000) || !(v < 1e15))
            continue;
        ASSERT_EQ(ToReadableString(v, kSuffixToQuadrillion), TheLongWay(v, kSuffixToQuadrillion))
            << std::fixed << v;
    }
}

TEST(ReadableNumberTest, OddInputsNeverCrash) {
    EXPECT_EQ(ToReadableString(std::nan(""), kSuffixToTrillion), "0");
    EXPECT_EQ(ToReadableString(-0.0, kSuffixToTrillion), "0");
    // No exact text is fixed for sizes this far past the units, only that some text comes back.
    EXPECT_FALSE(ToReadableString(1e300, kSuffixToTrillion).empty());
    EXPECT_FALSE(ToReadableString(HUGE_VAL, kSuffixToTrillion).empty());
}

}  // namespace
}  // namespace game
