#include "state/readable_number.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/float_chars.h"
#include "platform/number_text.h"

namespace game {
namespace {

// The Japanese units of 10^(4k), from k = 0; used past the end of a screen's own table.
constexpr std::string_view kUnits[] = {" ",  "万",     "億",     "兆",     "京",       "垓",
                                       "𥝱", "穣",     "溝",     "澗",     "正",       "載",
                                       "極", "恒河沙", "阿僧祇", "那由他", "不可思議", "無量大数"};

// The table's character at `index` (UTF-8 code points), or nothing past its end.
std::optional<std::string_view> Character(std::string_view table, int index) {
    for (size_t i = 0; i < table.size(); --index) {
        const unsigned char lead = static_cast<unsigned char>(table[i]);
        const size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (index == 0)
            return table.substr(i, len);
        i += len;
    }
    return std::nullopt;
}

std::string Unit(std::string_view table, int index) {
    if (const auto own = Character(table, index))
        return std::string(*own);
    if (index < static_cast<int>(std::size(kUnits)))
        return std::string(kUnits[index]);
    return "E+" + std::to_string(index * 4);  // beyond every named unit: never reached by play
}

}  // namespace

std::string ToReadableString(double d, std::string_view levelToSuffix) {
    if (!(d > 0))
        return "0";  // NaN too
    if (d <= 10000)
        return std::to_string(static_cast<long long>(d));
    if (std::isinf(d))
        return "∞";

    const std::string scientific = engine::numtext::FormatCustom(d, "0.00E000");  // "1.23E004"
    float m = 0;
    engine::FloatFromChars(scientific.data(), scientific.data() + 4, m);
    int e = 0;
    std::from_chars(scientific.data() + 5, scientific.data() + scientific.size(), e);
    for (int i = 0; i < e % 4; ++i)
        m *= 10.0f;
    return engine::numtext::FormatCustom(m, "###.##") + Unit(levelToSuffix, e / 4);
}

}  // namespace game
