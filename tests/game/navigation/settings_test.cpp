// The two settings: the shipped file, the override in the data directory, and what happens when
// either is missing or not what it should be.

#include "platform/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "game/game_test_kit.h"
#include "platform/log.h"

namespace game::test {
namespace {

// Binary mode keeps the bytes as given on every platform. The stream is a temporary and closes at
// the end of the statement, so the file is complete before it is loaded.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(SettingsTest, TheShippedFilePointsAtTheShippedPrivacyPage) {
    const std::filesystem::path resources = HM_RESOURCE_DIR;
    // An empty directory, so the override path names a file that does not exist.
    TempDir data;
    engine::Log log;
    const engine::Settings s =
        engine::Settings::Load(resources / "config.json", data.Path() / "config.json", log);
    EXPECT_EQ(s.privacyPolicyUrl, "privacy.html");
    // The page is named relative to the resource directory, so the two are joined before looking
    // for it.
    EXPECT_TRUE(std::filesystem::is_regular_file(resources / s.privacyPolicyUrl));
    EXPECT_FALSE(s.adUnitId.empty());
    // Only the absent override is mentioned; the shipped file itself reads cleanly.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("nothing overridden"), std::string::npos) << log.Lines()[0];
}

TEST(SettingsTest, OverridesAndBadFiles) {
    const std::string shipped = R"({"privacyPolicyUrl": "privacy.html", "adUnitId": "shipped"})";
    // An absent file and an empty one are different cases, which is why the contents are optional.
    // The last field counts log lines: an absent override costs one, and so does an unusable file,
    // while a clean override costs none.
    struct Case {
        const char* what;
        std::optional<std::string> resources;  // nullopt: no file
        std::optional<std::string> override_;
        std::string privacy;
        std::string adUnit;
        size_t logLines;
    };
    // Well-formed JSON with a known key and a value of 71680 characters, so size is the only
    // reason left to refuse it.
    const std::string big = "{\"adUnitId\": \"" + std::string(70 * 1024, 'x') + "\"}";
    // Each key is settled on its own: a usable override wins, then the shipped value, then the
    // built-in default. In the last row the broken shipped file leaves the page at its default,
    // while the ad unit still comes from the override as "o".
    const Case cases[] = {
        {"no override", shipped, std::nullopt, "privacy.html", "shipped", 1},
        {"override of one key", shipped, R"({"privacyPolicyUrl": "https://example.com/p"})",
         "https://example.com/p", "shipped", 0},
        {"override of both", shipped, R"({"privacyPolicyUrl": "a.html", "adUnitId": "test"})",
         "a.html", "test", 0},
        {"unknown keys are no problem", shipped, R"({"colour": "pink"})", "privacy.html", "shipped",
         0},
        {"malformed override", shipped, R"({"adUnitId": "half)", "privacy.html", "shipped", 1},
        {"override not an object", shipped, R"(["privacy.html"])", "privacy.html", "shipped", 1},
        {"empty override", shipped, "", "privacy.html", "shipped", 1},
        {"wrong kinds, one line for both", shipped,
         R"({"adUnitId": 5, "privacyPolicyUrl": "", "x": 1})", "privacy.html", "shipped", 1},
        {"good key kept beside a bad one", shipped,
         R"({"adUnitId": null, "privacyPolicyUrl": "b.html"})", "b.html", "shipped", 1},
        {"oversized override", shipped, big, "privacy.html", "shipped", 1},
        {"no shipped file", std::nullopt, std::nullopt, engine::Settings::kDefaultPrivacyPolicyUrl,
         engine::Settings::kDefaultAdUnitId, 2},
        {"malformed shipped file, good override", "{", R"({"adUnitId": "o"})",
         engine::Settings::kDefaultPrivacyPolicyUrl, "o", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh directories for each case, so a file from the row before cannot stand in for one
        // that should be missing.
        TempDir res, data;
        if (c.resources)
            Write(res.Path() / "config.json", *c.resources);
        if (c.override_)
            Write(data.Path() / "config.json", *c.override_);
        engine::Log log;
        const engine::Settings s =
            engine::Settings::Load(res.Path() / "config.json", data.Path() / "config.json", log);
        EXPECT_EQ(s.privacyPolicyUrl, c.privacy);
        EXPECT_EQ(s.adUnitId, c.adUnit);
        EXPECT_EQ(log.Lines().size(), c.logLines);
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix.
        for (const std::string& line : log.Lines())
            EXPECT_EQ(line.rfind("settings: ", 0), 0u) << line;
    }
}

TEST(SettingsTest, AnOverrideThatIsADirectoryIsIgnored) {
    TempDir res, data;
    Write(res.Path() / "config.json", R"({"adUnitId": "shipped"})");
    // The path exists but cannot be read as a file, which differs from a missing override. Loading
    // must still finish with the shipped value and a single log line.
    std::filesystem::create_directory(data.Path() / "config.json");
    engine::Log log;
    const engine::Settings s =
        engine::Settings::Load(res.Path() / "config.json", data.Path() / "config.json", log);
    EXPECT_EQ(s.adUnitId, "shipped");
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace game::test
