/*
 * Turns the program's arguments into a CommandLine in one left-to-right pass, stopping at the
 * first one it can't accept. ParseCommandLine splits off an inline value, then tries the options
 * that need a value before the switch table; the number and size helpers accept a text only as a
 * whole. Its two lambdas share the current argument and its inline value, and reading a value can
 * also move the index past the next argument. A failure returns nullopt with the error text set,
 * and the options gathered so far are dropped.
 */
#include "platform/command_line.h"

#include <charconv>
#include <string_view>

namespace engine {
namespace {

// Succeeds only if the number uses up every character: "12" gives 12, while "12a", " 12", "+12"
// and a number too large for T give nullopt. For an unsigned T a minus sign fails as well.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

// Splits at the first x or X, so "450x800" gives 450 and 800, while "450x800x2" fails because
// "800x2" isn't a whole number. width and height are written only on success.
bool ParseWindowSize(std::string_view text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return false;
    const auto w = ParseWhole<int>(text.substr(0, x));
    const auto h = ParseWhole<int>(text.substr(x + 1));
    auto inRange = [](int v) {
        return v >= CommandLine::kMinWindowSide && v <= CommandLine::kMaxWindowSide;
    };
    if (!w || !h || !inRange(*w) || !inRange(*h))
        return false;
    width = *w;
    height = *h;
    return true;
}

// The options that take no value: each sets its own field.
bool* SwitchNamed(CommandLine& options, std::string_view arg) {
    struct Switch {
        std::string_view name;
        // A member pointer, so the static table can name a field before there is a CommandLine to
        // hold it.
        bool CommandLine::*field;
    };
    static constexpr Switch kSwitches[] = {
        {"--fullscreen", &CommandLine::fullscreen},
        {"--mute", &CommandLine::mute},
        {"--headless", &CommandLine::headless},
        {"--automation", &CommandLine::automation},
        {"--stats", &CommandLine::stats},
        {"--help", &CommandLine::help},
        {"-h", &CommandLine::help},
        {"--version", &CommandLine::version},
    };
    for (const Switch& s : kSwitches) {
        if (arg == s.name)
            return &(options.*s.field);
    }
    return nullptr;
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(std::span<const char* const> args, std::string& error) {
    CommandLine options;
    for (size_t i = 0; i < args.size(); ++i) {
        // A null entry is read as an empty argument and ends in the unexpected-argument error.
        std::string_view arg = args[i] ? args[i] : "";
        std::optional<std::string_view> inlineValue;
        // Only the long form is split, at the first "=": "--data-dir=a=b" has the value "a=b", but
        // "-h=1" stays whole and is reported as unknown.
        if (arg.rfind("--", 0) == 0) {
            if (const size_t eq = arg.find('='); eq != std::string_view::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        // The option's value: after "=", or the next argument.
        auto value = [&](std::string_view what) -> std::optional<std::string_view> {
            if (inlineValue) {
                // An "=" with nothing after it is an error, not a cue to take the next argument.
                if (inlineValue->empty())
                    error = std::string(arg) + " needs " + std::string(what);
                return inlineValue->empty() ? std::nullopt : inlineValue;
            }
            // "--scene --mute" is a forgotten value, not a scene called "--mute".
            if (i + 1 >= args.size() || !args[i + 1] || args[i + 1][0] == '\0' ||
                std::string_view(args[i + 1]).rfind("--", 0) == 0) {
                error = std::string(arg) + " needs " + std::string(what);
                return std::nullopt;
            }
            // Advancing i here keeps the loop from reading the value as an option of its own. The
            // test above lets a single dash through, so "--seed -1" gets as far as the number
            // check and fails there.
            return std::string_view(args[++i]);
        };
        auto flag = [&](bool& field) {
            if (inlineValue) {
                error = std::string(arg) + " takes no value";
                return false;
            }
            field = true;
            return true;
        };

        if (arg == "--window") {
            const auto v = value("a size, WxH");
            if (!v)
                return std::nullopt;
            if (!ParseWindowSize(*v, options.windowWidth, options.windowHeight)) {
                error = "--window wants WxH with each side from " +
                        std::to_string(CommandLine::kMinWindowSide) + " to " +
                        std::to_string(CommandLine::kMaxWindowSide) + ", not \"" + std::string(*v) +
                        "\"";
                return std::nullopt;
            }
            // Records that a size was given, since an explicit 450x800 looks the same as the
            // defaults.
            options.windowGiven = true;
        } else if (arg == "--data-dir" || arg == "--resources" || arg == "--screenshot") {
            const auto v = value(arg == "--screenshot" ? "a file name" : "a directory");
            if (!v)
                return std::nullopt;
            auto& field = arg == "--data-dir"    ? options.dataDir
                          : arg == "--resources" ? options.resources
                                                 : options.screenshot;
            field = std::filesystem::path(std::string(*v));
        } else if (arg == "--seed") {
            const auto v = value("a whole number");
            if (!v)
                return std::nullopt;
            options.seed = ParseWhole<uint64_t>(*v);
            if (!options.seed) {
                error = "--seed wants a whole number from 0, not \"" + std::string(*v) + "\"";
                return std::nullopt;
            }
        } else if (arg == "--frames") {
            const auto v = value("a number of frames");
            if (!v)
                return std::nullopt;
            options.frames = ParseWhole<int64_t>(*v);
            // The type is signed, so -5 parses and has to be refused here; 0 is accepted.
            if (!options.frames || *options.frames < 0) {
                error = "--frames wants a whole number from 0, not \"" + std::string(*v) + "\"";
                return std::nullopt;
            }
        } else if (arg == "--scene") {
            const auto v = value("a scene name");
            if (!v)
                return std::nullopt;
            options.scene = std::string(*v);
        } else if (bool* field = SwitchNamed(options, arg)) {
            if (!flag(*field))
                return std::nullopt;
        } else if (arg.rfind("-", 0) == 0) {
            // "-x" and a lone "-" land here; a word without a dash goes to the branch below, as
            // there are no positional arguments.
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        } else {
            error = "unexpected argument \"" + std::string(arg) + "\"";
            return std::nullopt;
        }
    }
    return options;
}

// The default size in this text is written by hand and has to follow kDefaultWidth and
// kDefaultHeight.
std::string Usage() {
    return "usage: hamster-mine [--window WxH] [--fullscreen] [--data-dir DIR] [--resources DIR]\n"
           "                    [--seed N] [--scene NAME] [--mute] [--headless] [--automation]\n"
           "                    [--frames N] [--screenshot FILE] [--stats] [--help] [--version]\n"
           "\n"
           "  --window WxH       window size in pixels (default 450x800); F11 toggles full screen\n"
           "  --fullscreen       start full screen\n"
           "  --data-dir DIR     where the save lives (default: the per-user data folder)\n"
           "  --resources DIR    read the authored resources from DIR\n"
           "  --seed N           seed of the random source (default: from the clock)\n"
           "  --scene NAME       start with scene NAME\n"
           "  --mute             no sound\n"
           "  --headless         no window and no sound, as fast as possible\n"
           "  --automation       read commands on standard input, answer in JSON lines\n"
           "  --frames N         quit (saving) after N frames\n"
           "  --screenshot FILE  write a PNG of the last frame (also with --headless)\n"
           "  --stats            print frame-time percentiles at exit\n"
           "  --help             this text\n"
           "  --version          the version\n";
}

}  // namespace engine
