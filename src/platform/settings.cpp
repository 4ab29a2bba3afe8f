/*
 * Builds the settings by laying two JSON files over the compiled-in values, one after the other.
 * Each file is read whole into memory, parsed without exceptions and merged key by key into the
 * same Settings object, so a key that is absent or rejected keeps what the earlier layer gave it.
 * Problems travel back as a result code or a text, and only the per-file step writes them to the
 * log.
 */
#include "platform/settings.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace engine {
namespace {

enum class ReadResult { Ok, Missing, Unreadable };

ReadResult ReadSmallFile(const std::filesystem::path& file, std::string& text) {
    std::error_code ec;
    // A failed lookup also makes exists() return false, so it counts as Missing, not Unreadable.
    if (!std::filesystem::exists(file, ec))
        return ReadResult::Missing;
    const auto bytes = std::filesystem::file_size(file, ec);
    // Exactly 65536 bytes still passes; 65537 is refused before the file is opened.
    if (ec || bytes > Settings::kMaxFileBytes)
        return ReadResult::Unreadable;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return ReadResult::Unreadable;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return ReadResult::Ok;
}

// One file over `settings`; at most one log line for it.
void ApplyFile(Settings& settings, const std::filesystem::path& file, bool missingIsNormal,
               Log& log) {
    std::string text;
    switch (ReadSmallFile(file, text)) {
        case ReadResult::Missing:
            log.Write("settings: no " + file.string() +
                      (missingIsNormal ? ", nothing overridden" : ", using the built-in values"));
            return;
        case ReadResult::Unreadable:
            log.Write("settings: cannot read " + file.string() + ", ignored");
            return;
        case ReadResult::Ok:
            break;
    }
    const std::string problem = settings.Apply(text);
    if (!problem.empty())
        log.Write("settings: " + file.string() + ": " + problem);
}

}  // namespace

std::string Settings::Apply(std::string_view jsonText) {
    // The false turns parse exceptions off: malformed or empty text yields a discarded value,
    // tested next.
    const nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return "not a JSON object, ignored";
    std::string problems;
    auto take = [&](const char* key, std::string& field) {
        const auto it = doc.find(key);
        if (it == doc.end())
            return;
        // Keys are judged separately: {"privacyPolicyUrl": 5, "adUnitId": "x"} reports the first
        // and still applies the second.
        if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
            problems += std::string(problems.empty() ? "" : "; ") + "\"" + key +
                        "\" must be a non-empty string, ignored";
            return;
        }
        field = it->get<std::string>();
    };
    take("privacyPolicyUrl", privacyPolicyUrl);
    take("adUnitId", adUnitId);
    return problems;
}

Settings Settings::Load(const std::filesystem::path& resourcesConfig,
                        const std::filesystem::path& dataDirConfig, Log& log) {
    Settings settings;
    // The order sets precedence: the later file overwrites the keys it shares with the earlier
    // one.
    ApplyFile(settings, resourcesConfig, false, log);
    ApplyFile(settings, dataDirConfig, true, log);
    return settings;
}

}  // namespace engine
