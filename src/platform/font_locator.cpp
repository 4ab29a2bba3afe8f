/*
 * Looks for the font in order of preference and stops at the first hit: a file named explicitly,
 * the package's fixed path, then a walk through the user's and the system's font folders. An
 * explicit name that is not a file ends the search with an error instead of falling back. File
 * checks use error codes, so a path that cannot be examined counts as absent.
 */
#include "platform/font_locator.h"

#include <cstdlib>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::optional<fs::path> SearchFolder(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return std::nullopt;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    // An error during the walk ends it, and the folder then counts as not having the font.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().filename() == FontLocator::kFileName && IsFile(it->path())) {
            return it->path();
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> FontLocator::Find(std::string& error, const fs::path& setting) {
    fs::path chosen = setting;
    std::string origin = "the font setting";
    // A non-empty variable overrides the setting; an empty one counts as unset.
    if (const char* env = std::getenv(kEnvironmentVariable); env && *env) {
        chosen = env;
        origin = kEnvironmentVariable;
    }
    if (!chosen.empty()) {
        if (IsFile(chosen))
            return chosen;
        error = origin + " names \"" + chosen.string() + "\", which is not a file";
        return std::nullopt;
    }
    if (IsFile(kPackagePath))
        return fs::path(kPackagePath);

    std::vector<fs::path> folders;
    const char* home = std::getenv("HOME");
    // When XDG_DATA_HOME is set it replaces ~/.local/share, but ~/.fonts is still searched.
    // Without HOME that folder is left out.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        folders.push_back(fs::path(data) / "fonts");
    } else if (home && *home) {
        folders.push_back(fs::path(home) / ".local/share/fonts");
    }
    if (home && *home)
        folders.push_back(fs::path(home) / ".fonts");
    folders.push_back("/usr/local/share/fonts");
    folders.push_back("/usr/share/fonts");
    for (const fs::path& folder : folders) {
        if (auto found = SearchFolder(folder))
            return found;
    }
    error = std::string("the font Motoya L Maruberi (") + kFileName +
            ") is in none of the font folders (~/.local/share/fonts, ~/.fonts, "
            "/usr/local/share/fonts, /usr/share/fonts): install fonts-motoya-l-maruberi or set " +
            kEnvironmentVariable + " to the font file";
    return std::nullopt;
}

}  // namespace engine
