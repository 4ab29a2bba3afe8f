// Every text the real program puts on screen can be drawn with the cut-down font the browser
// build ships: a seeded random player goes through every scene, once as a new player (the
// tutorial's texts) and once with amounts near the cap (the readable numbers' units), and every
// character of every text in the "ui" listings must have a glyph in that font, as SDL_ttf sees
// it. This catches the texts the game composes while it runs, which a look at the sources
// alone does not see.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "game_process.h"
#include "random_player.h"

namespace e2e {
namespace {

constexpr int64_t Frames = kSanitized ? 20'000 : 60'000;

// The code points of a UTF-8 text (a malformed sequence gives U+FFFD, which the font lacks).
std::vector<char32_t> CodePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t len = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : 4;
        char32_t cp = len == 1 ? lead : lead & (0x7F >> len);
        bool bad = i + len > text.size() || (len == 4 && lead >> 3 != 30);
        for (size_t k = 1; !bad && k < len; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            bad = next >> 6 != 2;
            cp = cp << 6 | (next & 0x3F);
        }
        out.push_back(bad ? U'\uFFFD' : cp);
        i += bad ? 1 : len;
    }
    return out;
}

struct Start {
    const char* name;
    SaveEntries save;  // empty: a new player
    size_t scenes;     // how many scenes the run reaches at least
};

void PrintTo(const Start& start, std::ostream* os) {
    *os << start.name;
}

class ShownTextGlyphsTest : public ::testing::TestWithParam<Start> {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        font = TTF_OpenFont(HM_FONT_SUBSET, 16);
        ASSERT_NE(font, nullptr) << HM_FONT_SUBSET << ": " << TTF_GetError();
    }
    static void TearDownTestSuite() {
        if (font)
            TTF_CloseFont(font);
        font = nullptr;
        TTF_Quit();
    }
    static inline TTF_Font* font = nullptr;
};

TEST_P(ShownTextGlyphsTest, EveryCharacterOnScreenIsInTheShippedFont) {
    ScratchDir data{"hm-e2e-glyphs"};
    ASSERT_FALSE(data.Path().empty());
    std::string error;
    if (!GetParam().save.empty()) {
        ASSERT_TRUE(WriteSave(data.Path(), GetParam().save, error)) << error;
    }
    GameOptions options;
    options.dataDir = data.Path();
    options.seed = 4242;
    auto game = GameProcess::Start(options, error);
    ASSERT_NE(game, nullptr) << error;

    RandomPlayer player(*game, options.seed);
    std::map<char32_t, std::string> seen;  // each character and the first text it was in
    while (game->Frame() < Frames) {
        for (const Json& e : game->Ui()) {
            if (!e["text"].is_string())
                continue;
            const std::string text = e["text"];
            for (char32_t cp : CodePoints(text))
                seen.emplace(cp, text);
        }
        ASSERT_TRUE(player.Act()) << "the game stopped answering at frame " << game->Frame();
    }
    ASSERT_EQ(game->Quit(), 0) << game->ErrText();

    std::string missing;
    int japanese = 0;
    for (const auto& [cp, text] : seen) {
        japanese += cp >= 0x3000 ? 1 : 0;
        if (cp < 0x20)
            continue;  // line breaks
        if (!TTF_GlyphIsProvided32(font, cp)) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
            missing += std::string("\n  ") + hex + " in \"" + text + "\"";
        }
    }
    EXPECT_TRUE(missing.empty()) << "characters shown that " << HM_FONT_SUBSET
                                 << " has no glyph for:" << missing;
    // The run must have shown the game's texts at all, or it proves nothing.
    EXPECT_GT(japanese, 60) << "only " << seen.size() << " distinct characters were shown";
    EXPECT_GE(player.ScenesSeen().size(), GetParam().scenes);
}

INSTANTIATE_TEST_SUITE_P(Starts, ShownTextGlyphsTest,
                         ::testing::Values(Start{"NewPlayer", {}, 4},
                                           Start{"AmountsNearTheCap",
                                                 {{"tutorial", int64_t{22}},
                                                  {"tutorialR", int64_t{13}},
                                                  {"level", int64_t{6}},
                                                  {"upgrade", int64_t{22}},
                                                  {"seeds", std::string("9.87654321E+15")},
                                                  {"amethyst", std::string("123456789012")},
                                                  {"topaz", std::string("98765432")},
                                                  {"emerald", std::string("1E+16")},
                                                  {"sapphire", std::string("45678")},
                                                  {"ruby", std::string("5")},
                                                  {"diamond", std::string("3.2E+13")}},
                                                 8}),
                         [](const ::testing::TestParamInfo<Start>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace e2e
