#pragma once
// The two settings the game leaves to its configuration rather than its code: where the
// privacy-policy page is, and which ad unit the banner is requested for.
//
// They come from the config.json shipped with the resources, and a config.json in the data
// directory may override any of them (a tester pointing the privacy page at a draft, say).
// Loading never fails: a missing or unreadable file, or a value of the wrong kind, costs one log
// line per file and leaves the values from before it in place. Read once at start-up; the engine
// hands out a const reference that lives as long as the caller keeps the Settings alive.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Log;

struct Settings {
    static constexpr const char* kDefaultPrivacyPolicyUrl = "privacy.html";
    static constexpr const char* kDefaultAdUnitId = "hamster-mine-house-banner";
    // Larger files are not settings; they are refused unread.
    static constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

    // An http(s) address, or the file name of a page shipped with the resources.
    std::string privacyPolicyUrl = kDefaultPrivacyPolicyUrl;
    std::string adUnitId = kDefaultAdUnitId;

    // The shipped file over the defaults, then the override over that. Cost: two small file
    // reads.
    static Settings Load(const std::filesystem::path& resourcesConfig,
                         const std::filesystem::path& dataDirConfig, Log& log);

    // Applies the keys of one JSON object text on top of these values. Returns an empty string,
    // or what was wrong (the caller logs it); on a parse error nothing is applied.
    std::string Apply(std::string_view jsonText);
};

}  // namespace engine
