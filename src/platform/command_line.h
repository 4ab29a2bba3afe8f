#pragma once
// The desktop command line:
//
//   hamster-mine [--window WxH] [--fullscreen] [--data-dir DIR] [--resources DIR] [--seed N]
//                [--scene NAME] [--mute] [--headless] [--automation] [--frames N]
//                [--screenshot FILE] [--stats] [--help] [--version]
//
// Values follow their option as the next argument or after "=" (--frames=10). A repeated
// option keeps its last value. Parsing only reads the arguments; whether a scene name exists
// or a directory can be made is checked by the caller.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace engine {

struct CommandLine {
    static constexpr int kDefaultWidth = 450;
    static constexpr int kDefaultHeight = 800;
    static constexpr int kMinWindowSide = 64;
    static constexpr int kMaxWindowSide = 16384;

    int windowWidth = kDefaultWidth;
    int windowHeight = kDefaultHeight;
    bool windowGiven = false;
    bool fullscreen = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> resources;
    std::optional<uint64_t> seed;
    std::optional<std::string> scene;
    bool mute = false;
    bool headless = false;
    bool automation = false;
    std::optional<int64_t> frames;
    std::optional<std::filesystem::path> screenshot;
    bool stats = false;
    bool help = false;
    bool version = false;
};

// The options in `args` (without the program name), or nullopt with `error` set to one line
// naming the offending argument.
std::optional<CommandLine> ParseCommandLine(std::span<const char* const> args, std::string& error);

// The usage text, several lines, ending with a newline.
std::string Usage();

}  // namespace engine
