#pragma once
// Finds the game's font, Motoya L Maruberi (MTLmr3m.ttf): the file named by the HM_FONT
// environment variable or by `setting` if either is given (it must then exist), else the first
// copy in the usual font folders: the Debian package's own place, then
// $XDG_DATA_HOME/fonts (~/.local/share/fonts), ~/.fonts, /usr/local/share/fonts and
// /usr/share/fonts, searched through their subfolders.
//
// Cost: one file check when the font is where the package puts it; otherwise a walk of the font
// folders (a few milliseconds on a desktop with many fonts). Call once at start.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct FontLocator {
    static constexpr const char* kFileName = "MTLmr3m.ttf";
    static constexpr const char* kPackagePath =
        "/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf";
    static constexpr const char* kEnvironmentVariable = "HM_FONT";

    // The font file, or nullopt with `error` set to one line saying what was looked at and how
    // to fix it.
    static std::optional<std::filesystem::path> Find(std::string& error,
                                                     const std::filesystem::path& setting = {});
};

}  // namespace engine
