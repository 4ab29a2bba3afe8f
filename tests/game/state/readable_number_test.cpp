// The short amount text every screen shows, with both unit tables.

#include <gtest/gtest.h>

#include <cmath>

#include "state/readable_number.h"

namespace game {
namespace {

struct Case {
    double value;
    const char* text;
};

TEST(ReadableNumberTest, BothTablesAgreeUpToTheTrillions) {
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

TEST(ReadableNumberTest, OddInputsNeverCrash) {
    EXPECT_EQ(ToReadableString(std::nan(""), kSuffixToTrillion), "0");
    EXPECT_EQ(ToReadableString(-0.0, kSuffixToTrillion), "0");
    EXPECT_FALSE(ToReadableString(1e300, kSuffixToTrillion).empty());
    EXPECT_FALSE(ToReadableString(HUGE_VAL, kSuffixToTrillion).empty());
}

}  // namespace
}  // namespace game
