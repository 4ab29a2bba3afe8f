/*
 * Cuts text into lines and full-stop runs as views without copying, and works out pixel columns
 * and left edges with integer arithmetic.
 */
#include "platform/text_layout.h"

#include <algorithm>

namespace engine {

bool HasNarrowPunctuation(std::string_view text) {
    return text.find('.') != std::string_view::npos;
}

std::vector<std::string_view> TextLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return lines;
        start = end + 1;
    }
}

std::vector<TextRun> StopRuns(std::string_view line) {
    std::vector<TextRun> runs;
    size_t start = 0;
    while (start < line.size()) {
        // "1.50" gives "1", ".", "50", and ".." gives two stops; an empty line gives no runs.
        // Without a further stop the length is npos, which substr cuts to what is left.
        const size_t stop = line.find('.', start);
        const bool isStop = stop == start;
        const size_t length = isStop ? 1 : (stop == std::string_view::npos ? stop : stop - start);
        runs.push_back({line.substr(start, length), isStop});
        start += runs.back().text.size();
    }
    return runs;
}

std::pair<int, int> StopColumns(int minx, int maxx, int faceHeight, int cellWidth) {
    if (maxx <= minx)
        return {0, cellWidth};
    // With ink from 3 to 6, a face height of 28 and a 14 pixel cell, the air is 2 and the result
    // is 1 to 8.
    const int air = std::max(1, faceHeight / 14);
    // At least one column, even for ink that a font places at or past its cell's edge.
    const int from = std::clamp(minx - air, 0, std::max(0, cellWidth - 1));
    const int to = std::max(from + 1, std::min(maxx + air, cellWidth));
    return {from, to};
}

int AlignedX(TextAlign align, int width, int lineWidth) {
    switch (align) {
        case TextAlign::Left:
            return 0;
        case TextAlign::Right:
            return width - lineWidth;
        case TextAlign::Center:
            break;
    }
    // A line wider than the picture gets a negative edge and overhangs both sides.
    return (width - lineWidth) / 2;
}

}  // namespace engine
