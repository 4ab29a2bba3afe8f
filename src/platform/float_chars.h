#pragma once
/// std::from_chars and std::to_chars for float and double, on every toolchain the game is built
/// with. Where the standard library lacks the floating-point overloads (the browser
/// toolchain's), the same contracts are kept over strtod and snprintf, which in that C library
/// never read a locale and round the exact binary value correctly. Reading: no leading spaces
/// or '+', no hexadecimal, `ptr` just past the number, `invalid_argument` when there is none,
/// `result_out_of_range` (value untouched) when it does not fit. Writing: the scientific form
/// at a given precision only.

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)

template <class T>
std::from_chars_result FloatFromChars(const char* first, const char* last, T& value,
                                      std::chars_format format = std::chars_format::general) {
    return std::from_chars(first, last, value, format);
}

inline std::to_chars_result ScientificToChars(char* first, char* last, double value,
                                              int precision) {
    return std::to_chars(first, last, value, std::chars_format::scientific, precision);
}

#else

template <class T>
std::from_chars_result FloatFromChars(const char* first, const char* last, T& value,
                                      std::chars_format format = std::chars_format::general) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
    (void)format;  // the game reads the general and scientific forms only, both strtod's
    const char* p = first;
    if (p != last && *p == '-')
        ++p;
    const auto starts = [&](char c) { return p != last && (*p == c || *p == c - 'a' + 'A'); };
    if (p == last ||
        !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || starts('i') || starts('n')))
        return {first, std::errc::invalid_argument};
    if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        value = first == p ? T(0) : -T(0);  // read as the number 0 followed by text
        return {p + 1, std::errc()};
    }
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    T parsed;
    if constexpr (std::is_same_v<T, float>)
        parsed = std::strtof(text.c_str(), &end);
    else
        parsed = std::strtod(text.c_str(), &end);
    const char* ptr = first + (end - text.c_str());
    if (ptr == first)
        return {first, std::errc::invalid_argument};
    if (errno == ERANGE)
        return {ptr, std::errc::result_out_of_range};
    value = parsed;
    return {ptr, std::errc()};
}

inline std::to_chars_result ScientificToChars(char* first, char* last, double value,
                                              int precision) {
    const int n = std::snprintf(first, static_cast<size_t>(last - first), "%.*e", precision, value);
    if (n < 0 || n >= last - first)
        return {last, std::errc::value_too_large};
    return {first + n, std::errc()};
}

#endif

}  // namespace engine
