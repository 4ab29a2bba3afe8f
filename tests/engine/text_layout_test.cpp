// How a text is cut into lines and runs before it is drawn, where a full stop's cell is cut,
// and where a line goes in its picture.

#include "platform/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {
namespace {

TEST(TextLayoutTest, LinesBreakAtNewlinesOnlyAndKeepEmptyOnes) {
    const struct {
        std::string_view text;
        std::vector<std::string_view> lines;
    } cases[] = {
        {"", {""}},         {"ひとつ", {"ひとつ"}},   {"a b\nc", {"a b", "c"}},
        {"a\n", {"a", ""}}, {"\n\nb", {"", "", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextLines(c.text), c.lines) << c.text;
}

TEST(TextLayoutTest, EachFullStopIsARunOfItsOwn) {
    // Runs written with the stops as ".", the rest between bars.
    auto runs = [](std::string_view line) {
        std::string out;
        for (const TextRun& r : StopRuns(line))
            out += r.stop ? std::string(".") : "|" + std::string(r.text) + "|";
        return out;
    };
    EXPECT_EQ(runs(""), "");
    EXPECT_EQ(runs("123"), "|123|");
    EXPECT_EQ(runs("3.33"), "|3|.|33|");
    EXPECT_EQ(runs("..x."), "..|x|.");
    EXPECT_EQ(runs("x1.5倍"), "|x1|.|5倍|");
    EXPECT_TRUE(HasNarrowPunctuation("1.5"));
    EXPECT_FALSE(HasNarrowPunctuation("1,5"));
}

TEST(TextLayoutTest, AStopsCellIsCutToItsInkWithAirWithinTheCell) {
    // minx, maxx, face height, cell width -> columns kept.
    EXPECT_EQ(StopColumns(4, 8, 28, 20), std::make_pair(2, 10));     // 2 pixels of air a side
    EXPECT_EQ(StopColumns(4, 8, 10, 20), std::make_pair(3, 9));      // at least one
    EXPECT_EQ(StopColumns(1, 19, 28, 20), std::make_pair(0, 20));    // never past the cell
    EXPECT_EQ(StopColumns(5, 5, 28, 20), std::make_pair(0, 20));     // no ink: the whole cell
    EXPECT_EQ(StopColumns(22, 25, 28, 20), std::make_pair(19, 20));  // ink past the cell's edge
}

TEST(TextLayoutTest, LinesAreAlignedWithinThePicture) {
    EXPECT_EQ(AlignedX(TextAlign::Left, 100, 40), 0);
    EXPECT_EQ(AlignedX(TextAlign::Center, 100, 41), 29);
    EXPECT_EQ(AlignedX(TextAlign::Right, 100, 40), 60);
    EXPECT_EQ(AlignedX(TextAlign::Center, 40, 40), 0);
}

}  // namespace
}  // namespace engine
