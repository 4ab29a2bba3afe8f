#include "platform/number_text.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/float_chars.h"

namespace engine::numtext {
namespace {

// Significant digits the runtime keeps before any formatting decision: 15 for a double, 7 for
// a float. Custom formats round again from these digits, which is why the double nearest 1.005
// comes out as "1.01".
constexpr int DoubleDigits = 15;
constexpr int SingleDigits = 7;

// A finite number as decimal digits: value = 0.d1d2d3... x 10^scale, with no trailing zeros in
// `digits`; zero has no digits.
struct DecimalDigits {
    std::string digits;
    int scale = 0;
    bool negative = false;
};

template <class Real>
DecimalDigits ToDigits(Real value, int precision) {
    DecimalDigits out;
    out.negative = std::signbit(value);
    if (value == 0)
        return out;

    // The exact binary value (a float widens exactly) rounded correctly, halves to even, and no
    // locale: what both the save texts and the labels need.
    char buf[64];
    const auto res = ScientificToChars(buf, buf + sizeof buf, static_cast<double>(std::fabs(value)),
                                       precision - 1);
    assert(res.ec == std::errc{} && "numtext: digit buffer too small");
    const char* p = buf;
    for (; p != res.ptr && *p != 'e'; ++p) {
        if (*p != '.')
            out.digits.push_back(*p);
    }
    assert(p != res.ptr && "numtext: scientific text without exponent");
    ++p;
    if (*p == '+')
        ++p;
    int exponent = 0;
    std::from_chars(p, res.ptr, exponent);
    out.scale = exponent + 1;
    while (!out.digits.empty() && out.digits.back() == '0')
        out.digits.pop_back();
    return out;
}

std::string NonFinite(double d) {
    if (std::isnan(d))
        return "NaN";
    return d > 0 ? "Infinity" : "-Infinity";
}

void AppendExponent(std::string& out, int exponent, char mark, int minDigits, bool alwaysSign) {
    out.push_back(mark);
    if (exponent < 0) {
        out.push_back('-');
        exponent = -exponent;
    } else if (alwaysSign) {
        out.push_back('+');
    }
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, exponent);
    const int written = static_cast<int>(res.ptr - buf);
    out.append(static_cast<size_t>(std::max(0, minDigits - written)), '0');
    out.append(buf, res.ptr);
}

std::string General(const DecimalDigits& n, int maxDigits) {
    if (n.digits.empty())
        return "0";  // also -0.0: a stored "-0" would only confuse
    std::string out;
    if (n.negative)
        out.push_back('-');
    int digPos = n.scale;
    const bool scientific = digPos > maxDigits || digPos < -3;
    if (scientific)
        digPos = 1;
    size_t i = 0;
    if (digPos > 0) {
        for (; digPos > 0; --digPos)
            out.push_back(i < n.digits.size() ? n.digits[i++] : '0');
    } else {
        out.push_back('0');
    }
    if (i < n.digits.size() || digPos < 0) {
        out.push_back('.');
        for (; digPos < 0; ++digPos)
            out.push_back('0');
        out.append(n.digits, i);
    }
    if (scientific)
        AppendExponent(out, n.scale - 1, 'E', 2, true);
    return out;
}

// The layout of a custom format, in the terms the runtime uses to lay the digits out.
struct CustomLayout {
    int digitCount = 0;   // placeholders in all
    int decimalPos = -1;  // placeholders before the point
    int firstZero = -1;   // index of the first '0' placeholder, -1 if none
    int lastZero = 0;     // placeholders up to and including the last '0'
    bool scientific = false;
    char exponentMark = 'E';
    bool exponentAlwaysSigned = false;
    int exponentDigits = 0;
    size_t mantissaEnd = 0;  // the exponent part starts here
};

CustomLayout ParseLayout(std::string_view format) {
    CustomLayout layout;
    size_t i = 0;
    for (; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '#') {
            ++layout.digitCount;
        } else if (c == '0') {
            if (layout.firstZero < 0)
                layout.firstZero = layout.digitCount;
            ++layout.digitCount;
            layout.lastZero = layout.digitCount;
        } else if (c == '.') {
            assert(layout.decimalPos < 0 && "numtext: custom format with a second decimal point");
            layout.decimalPos = layout.digitCount;
        } else {
            break;
        }
    }
    layout.mantissaEnd = i;
    if (i < format.size()) {
        assert((format[i] == 'E' || format[i] == 'e') &&
               "numtext: unsupported character in custom format (only 0 # . E are supported)");
        layout.exponentMark = format[i];
        ++i;
        if (i < format.size() && (format[i] == '+' || format[i] == '-')) {
            layout.exponentAlwaysSigned = format[i] == '+';
            ++i;
        }
        for (; i < format.size() && format[i] == '0'; ++i)
            ++layout.exponentDigits;
        assert(layout.exponentDigits > 0 && "numtext: exponent part needs at least one '0'");
        assert(i == format.size() && "numtext: nothing may follow the exponent digits");
        layout.scientific = true;
    }
    assert(layout.digitCount > 0 && "numtext: custom format without digit placeholders");
    if (layout.decimalPos < 0)
        layout.decimalPos = layout.digitCount;
    return layout;
}

// Cuts the digits to `pos` places, rounding on the digit after the cut, halves away from zero.
// This second rounding works on the already rounded 15 (or 7) digits, as the runtime's does.
void RoundDigits(DecimalDigits& n, int pos) {
    std::string& dig = n.digits;
    int i = 0;
    while (i < pos && i < static_cast<int>(dig.size()))
        ++i;
    if (i == pos && i < static_cast<int>(dig.size()) && dig[static_cast<size_t>(i)] >= '5') {
        while (i > 0 && dig[static_cast<size_t>(i - 1)] == '9')
            --i;
        if (i > 0) {
            ++dig[static_cast<size_t>(i - 1)];
        } else {
            ++n.scale;
            dig[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && dig[static_cast<size_t>(i - 1)] == '0')
            --i;
    }
    if (i == 0)
        n.scale = 0;
    dig.resize(static_cast<size_t>(i));
}

std::string Custom(DecimalDigits n, std::string_view format) {
    const CustomLayout layout = ParseLayout(format);
    const int decimalPos = layout.decimalPos;

    if (!n.digits.empty()) {
        RoundDigits(
            n, layout.scientific ? layout.digitCount : n.scale + layout.digitCount - decimalPos);
    }
    if (n.digits.empty())
        n.scale = 0;

    // Placeholders, counted from the point, that must show a digit even where it is a zero.
    const int firstDigit = (layout.firstZero >= 0 && layout.firstZero < decimalPos)
                               ? decimalPos - layout.firstZero
                               : 0;
    const int lastDigit = layout.lastZero > decimalPos ? decimalPos - layout.lastZero : 0;

    int digPos = 0;
    int adjust = 0;
    if (layout.scientific) {
        digPos = decimalPos;
    } else {
        digPos = std::max(n.scale, decimalPos);
        adjust = n.scale - decimalPos;
    }

    std::string out;
    if (n.negative && !n.digits.empty())
        out.push_back('-');
    size_t next = 0;
    const auto takeDigit = [&]() -> char {
        return next < n.digits.size() ? n.digits[next++] : '\0';
    };
    bool pointWritten = false;
    for (size_t i = 0; i < layout.mantissaEnd; ++i) {
        const char c = format[i];
        if (c == '.') {
            if (digPos != 0 || pointWritten)
                continue;
            // The point shows when the format asks for fixed decimals or digits are left.
            if (lastDigit < 0 || (decimalPos < layout.digitCount && next < n.digits.size())) {
                out.push_back('.');
                pointWritten = true;
            }
            continue;
        }
        char ch = '\0';
        if (adjust < 0) {
            ++adjust;
            ch = digPos <= firstDigit ? '0' : '\0';
        } else {
            // More integer digits than placeholders: the first placeholder writes them all.
            for (; adjust > 0; --adjust, --digPos) {
                const char d = takeDigit();
                out.push_back(d != '\0' ? d : '0');
            }
            ch = takeDigit();
            if (ch == '\0')
                ch = digPos > lastDigit ? '0' : '\0';
        }
        if (ch != '\0')
            out.push_back(ch);
        --digPos;
    }
    if (layout.scientific) {
        const int exponent = n.digits.empty() ? 0 : n.scale - decimalPos;
        AppendExponent(out, exponent, layout.exponentMark, layout.exponentDigits,
                       layout.exponentAlwaysSigned);
    }
    return out;
}

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string FormatGeneral(double d) {
    if (!std::isfinite(d))
        return NonFinite(d);
    return General(ToDigits(d, DoubleDigits), DoubleDigits);
}

std::string FormatGeneral(float f) {
    if (!std::isfinite(f))
        return NonFinite(f);
    return General(ToDigits(f, SingleDigits), SingleDigits);
}

std::string FormatCustom(double d, std::string_view format) {
    if (!std::isfinite(d)) {
        ParseLayout(format);  // a bad format is a bug whatever the value
        return NonFinite(d);
    }
    return Custom(ToDigits(d, DoubleDigits), format);
}

std::string FormatCustom(float f, std::string_view format) {
    if (!std::isfinite(f)) {
        ParseLayout(format);
        return NonFinite(f);
    }
    return Custom(ToDigits(f, SingleDigits), format);
}

double RoundHalfEven(double d) {
    if (!std::isfinite(d))
        return d;
    const double away = std::round(d);
    // Only an exact half needs the even neighbour; d - trunc(d) is exact for every double.
    if (std::fabs(d - std::trunc(d)) != 0.5)
        return away;
    return 2.0 * std::round(d / 2.0);
}

std::optional<double> ParseDecimal(std::string_view text) {
    const size_t n = text.size();
    size_t p = 0;
    while (p < n && IsWhite(text[p]))
        ++p;

    std::string number;  // the text without white space, '+' and separators, for from_chars
    if (p < n && (text[p] == '+' || text[p] == '-')) {
        if (text[p] == '-')
            number.push_back('-');
        ++p;
    }
    const size_t signEnd = number.size();
    size_t intDigits = 0;
    for (; p < n; ++p) {
        if (IsDigit(text[p])) {
            number.push_back(text[p]);
            ++intDigits;
        } else if (text[p] != ',' || intDigits == 0) {
            break;
        }
    }
    size_t fracDigits = 0;
    if (p < n && text[p] == '.') {
        number.push_back('.');
        for (++p; p < n && IsDigit(text[p]); ++p) {
            number.push_back(text[p]);
            ++fracDigits;
        }
    }
    if (intDigits + fracDigits == 0)
        return std::nullopt;

    // Decimal exponent, saturated: only needed to tell overflow from underflow below.
    long long exponent = 0;
    if (p < n && (text[p] == 'e' || text[p] == 'E')) {
        size_t q = p + 1;
        bool negativeExponent = false;
        if (q < n && (text[q] == '+' || text[q] == '-')) {
            negativeExponent = text[q] == '-';
            ++q;
        }
        const size_t digitsStart = q;
        for (; q < n && IsDigit(text[q]); ++q) {
            exponent = std::min<long long>(exponent * 10 + (text[q] - '0'), 1'000'000'000);
        }
        if (q == digitsStart)
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
        number.push_back('e');
        if (negativeExponent)
            number.push_back('-');
        number.append(text.substr(digitsStart, q - digitsStart));
        p = q;
    }
    while (p < n && IsWhite(text[p]))
        ++p;
    if (p != n)
        return std::nullopt;

    double value = 0;
    const char* first = number.data();
    const char* last = number.data() + number.size();
    const auto res = FloatFromChars(first, last, value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        const bool negative = number[0] == '-';
        // Out of range either way: where the first non-zero digit sits says which way.
        const std::string_view mantissa(number.data() + signEnd,
                                        intDigits + (fracDigits > 0 ? fracDigits + 1 : 0));
        const size_t lead = mantissa.find_first_not_of("0.");
        if (lead == std::string_view::npos)
            return negative ? -0.0 : 0.0;
        const long long magnitude = lead < intDigits
                                        ? static_cast<long long>(intDigits - lead)
                                        : -static_cast<long long>(lead - intDigits - 1);
        if (magnitude + exponent <= 0)
            return negative ? -0.0 : 0.0;
        // The largest doubles are written "1.79769313486232E+308", which is a little above the
        // largest double: read that text (and anything up to it) as the largest double, so that
        // every text FormatGeneral writes reads back.
        if (magnitude + exponent == 309) {
            std::string digits;
            for (const char c : mantissa.substr(lead)) {
                if (c != '.')
                    digits.push_back(c);
            }
            while (!digits.empty() && digits.back() == '0')
                digits.pop_back();
            if (digits <= "179769313486232") {
                return negative ? -std::numeric_limits<double>::max()
                                : std::numeric_limits<double>::max();
            }
        }
        return std::nullopt;
    }
    if (res.ec != std::errc{} || res.ptr != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace engine::numtext
