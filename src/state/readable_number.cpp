#include "state/readable_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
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

// The mantissa ("1.23") and exponent (4) that FormatCustom(d, "0.00E000") writes for d above
// 10000. That form first rounds to 15 significant digits, which hold a whole number below
// 10^15 exactly: such a number (every amount the mine pays) has its own digits cut, the fourth
// rounding the first three half away from zero, without the general conversion.
struct ThreeDigits {
    char mantissa[4];
    int exponent = 0;
};

ThreeDigits ScientificOf(double d) {
    ThreeDigits out;
    if (d < 1e15 && d == std::floor(d)) {
        char digits[24] = {};
        const char* end =
            std::to_chars(digits, digits + sizeof digits, static_cast<uint64_t>(d)).ptr;
        int lead = (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
        out.exponent = static_cast<int>(end - digits) - 1;
        if (digits[3] >= '5' && ++lead == 1000) {
            lead = 100;
            ++out.exponent;
        }
        out.mantissa[0] = static_cast<char>('0' + lead / 100);
        out.mantissa[1] = '.';
        out.mantissa[2] = static_cast<char>('0' + lead / 10 % 10);
        out.mantissa[3] = static_cast<char>('0' + lead % 10);
        return out;
    }
    const std::string scientific = engine::numtext::FormatCustom(d, "0.00E000");  // "1.23E004"
    std::copy(scientific.begin(), scientific.begin() + 4, out.mantissa);
    std::from_chars(scientific.data() + 5, scientific.data() + scientific.size(), out.exponent);
    return out;
}

}  // namespace

std::string ToReadableString(double d, std::string_view levelToSuffix) {
    if (!(d > 0))
        return "0";  // NaN too
    if (d <= 10000)
        return std::to_string(static_cast<long long>(d));
    if (std::isinf(d))
        return "∞";

    const ThreeDigits scientific = ScientificOf(d);
    float m = 0;
    engine::FloatFromChars(scientific.mantissa, scientific.mantissa + 4, m);
    const int e = scientific.exponent;
    for (int i = 0; i < e % 4; ++i)
        m *= 10.0f;
    return engine::numtext::FormatCustom(m, "###.##") + Unit(levelToSuffix, e / 4);
}

}  // namespace game
