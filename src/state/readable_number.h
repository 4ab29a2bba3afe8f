#pragma once
// The short on-screen form of an amount: at most four digits, then a Japanese unit in steps of
// ten thousand ("1.23万", "9990兆", "1京"). One implementation for every screen; each screen
// passes its own unit table (`LevelToSuffix`: the character at index k is the unit for 10^(4k)).
// Past the end of a table the units go on with the next Japanese ones (京 10^16, 垓 10^20, ...),
// so the cap 1e16 reads "1京" everywhere.

#include <string>
#include <string_view>

namespace game {

// The two tables the screens use.
inline constexpr std::string_view kSuffixToTrillion = " 万億兆";
inline constexpr std::string_view kSuffixToQuadrillion = " 万億兆京";

// d <= 0 gives "0"; up to 10000 the whole part in digits; above, three significant digits at
// most with the unit of the largest step of 10^4 below the value. Pure.
std::string ToReadableString(double d, std::string_view levelToSuffix);

}  // namespace game
