#pragma once
/// How a text is cut up and placed before its glyphs are drawn, for a backend's text
/// rasteriser: the lines (broken at "\n" only), the runs of a line with each full stop apart
/// (the font is monospaced and a full stop fills a whole digit cell, so a line with one is
/// drawn run by run with the stop's cell cut to its dot), the columns of that cell kept, and
/// where a line goes in a picture of several. Every view is into the text given.
///
/// Cost: one pass over the text; no glyph is looked at.

#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui.h"

namespace engine {

// Whether the text has a full stop, and so is drawn run by run.
bool HasNarrowPunctuation(std::string_view text);

// The lines of `text`, empty ones included: "a\n" is "a" and "".
std::vector<std::string_view> TextLines(std::string_view text);

struct TextRun {
    std::string_view text;
    bool stop = false;  // a lone full stop
};
// The runs of `line`: each full stop alone, everything between them as one run.
std::vector<TextRun> StopRuns(std::string_view line);

// The columns [from, to) of a full stop's cell `cellWidth` pixels wide worth keeping: its
// glyph's ink from `minx` to `maxx` and a little air each side, in proportion to the face's
// height; the whole cell when the glyph has no ink.
std::pair<int, int> StopColumns(int minx, int maxx, int faceHeight, int cellWidth);

// The left edge of a line `lineWidth` pixels wide in a picture `width` wide.
int AlignedX(TextAlign align, int width, int lineWidth);

}  // namespace engine
