// The home-screen icons the build draws: the sizes phones ask for, opaque (a launcher shows a
// transparent corner as black or white), and in the maskable ones the emblem's dark outline
// stays within the middle circle of 80 % that every launcher's mask keeps. And the web app
// manifest that names them: every icon it lists is drawn, at the size it states.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace {

struct IconCase {
    const char* file;
    int size;
    bool maskable;
};

// "#rrggbb", as the manifest's colours are written.
bool IsColour(const std::string& s) {
    return s.size() == 7 && s[0] == '#' &&
           s.find_first_not_of("0123456789abcdef", 1) == std::string::npos;
}

const std::string IconDir = std::string(HM_BINARY_DIR) + "/generated/web/icons/";

constexpr IconCase Icons[] = {
    {"icon-192.png", 192, false},        {"icon-512.png", 512, false},
    {"maskable-192.png", 192, true},     {"maskable-512.png", 512, true},
    {"apple-touch-icon.png", 180, true},
};

TEST(AppIconsTest, SizedOpaqueAndTheMaskableOnesKeepTheEmblemInTheSafeCircle) {
    for (const IconCase& icon : Icons) {
        SCOPED_TRACE(icon.file);
        const std::string path = IconDir + icon.file;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr) << path << ": " << IMG_GetError();
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, icon.size);
        EXPECT_EQ(s->h, icon.size);

        int transparent = 0, outlineInside = 0, outlineOutside = 0;
        const double centre = icon.size / 2.0, safe = 0.4 * icon.size;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x) {
                const Uint8* p = row + 4 * x;
                transparent += p[3] != 255 ? 1 : 0;
                // The art's outline brown and the emblem's eyes; the background has nothing
                // this dark.
                const bool dark = p[0] + p[1] + p[2] < 3 * 110;
                const bool inside = std::hypot(x + 0.5 - centre, y + 0.5 - centre) <= safe;
                (inside ? outlineInside : outlineOutside) += dark ? 1 : 0;
            }
        }
        SDL_FreeSurface(s);
        EXPECT_EQ(transparent, 0);
        EXPECT_GT(outlineInside, icon.size);  // the emblem is there at all
        if (icon.maskable) {
            EXPECT_EQ(outlineOutside, 0);
        } else {
            EXPECT_GT(outlineOutside, 0);  // the emblem fills the "any" icon out to its edge
        }
    }
}

TEST(AppIconsTest, TheManifestListsDrawnIconsAtTheirSizesForEveryPurpose) {
    std::ifstream in(std::string(HM_TEST_DATA_DIR) + "/../../web/manifest.webmanifest");
    ASSERT_TRUE(in) << "no web/manifest.webmanifest";
    const nlohmann::json manifest = nlohmann::json::parse(in);  // throws on a syntax error

    EXPECT_EQ(manifest["name"], "ハムスターマイン");
    EXPECT_EQ(manifest["orientation"], "portrait");
    EXPECT_TRUE(IsColour(manifest["theme_color"]));
    EXPECT_TRUE(IsColour(manifest["background_color"]));

    std::set<std::string> listed;  // "purpose size"
    for (const nlohmann::json& icon : manifest["icons"]) {
        const std::string src = icon["src"], sizes = icon["sizes"];
        SCOPED_TRACE(src);
        ASSERT_EQ(src.rfind("icons/", 0), 0u);
        SDL_Surface* s = IMG_Load((IconDir + src.substr(6)).c_str());
        ASSERT_NE(s, nullptr) << IMG_GetError();
        EXPECT_EQ(sizes, std::to_string(s->w) + "x" + std::to_string(s->h));
        SDL_FreeSurface(s);
        listed.insert(icon.value("purpose", "any") + " " + sizes);
    }
    for (const char* wanted : {"any 192x192", "any 512x512", "maskable 512x512"})
        EXPECT_TRUE(listed.count(wanted)) << "no " << wanted << " icon";
}

}  // namespace
