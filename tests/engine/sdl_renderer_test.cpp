// The SDL renderer's caches, on the software renderer with the game's font: texts are
// rasterised once per (string, size), the text cache stays within its bounds by dropping the
// least recently drawn, and sprites are rasterised once, again only after a large change of
// scale, and a sprite that cannot be loaded is logged once and draws nothing.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/draw_list.h"
#include "platform/headless.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/sdl/font_locator.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sprite_renderer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(HM_TEST_DATA_DIR) / "screenshot";

class SdlRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        const auto fontFile = FontLocator::Find(error);
        ASSERT_TRUE(fontFile) << error;
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        font = TTF_OpenFont(fontFile->c_str(), 24);
        ASSERT_NE(font, nullptr) << TTF_GetError();
        target = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(target, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (target)
            SDL_FreeSurface(target);
        if (font)
            TTF_CloseFont(font);
        TTF_Quit();
    }

    Uint32 PixelAt(int x, int y) const {
        return static_cast<const Uint32*>(target->pixels)[y * target->pitch / 4 + x];
    }

    Log log;
    TTF_Font* font = nullptr;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(SdlRendererTest, ATextIsRasterisedOncePerStringAndSize) {
    TextCache cache(renderer, font, log);
    const auto* first = cache.Get("タネ 1,234", 20, TextAlign::Center, false);
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->width, 0);
    EXPECT_NEAR(first->height, 20, 1) << "lines are the pixel size apart";
    EXPECT_EQ(cache.Get("タネ 1,234", 20, TextAlign::Center, false), first);
    EXPECT_EQ(cache.Rasterised(), 1u) << "the same string again must cost nothing";

    cache.Get("タネ 1,234", 40, TextAlign::Center, false);  // a bigger window: sharper picture
    cache.Get("タネ 1,234", 20, TextAlign::Center, true);   // outlined
    EXPECT_EQ(cache.Rasterised(), 3u);

    const auto* two = cache.Get("一\n二", 20, TextAlign::Left, false);
    ASSERT_NE(two, nullptr);
    EXPECT_NEAR(two->height, 40, 2) << "two lines, one pixel size apart";
    const auto* outlined = cache.Get("縁", 24, TextAlign::Center, true);
    ASSERT_NE(outlined, nullptr);
    EXPECT_NE(outlined->outline, nullptr);
    EXPECT_EQ(outlined->outlinePx, TextCache::OutlineWidth(24));
}

TEST_F(SdlRendererTest, TextCacheStaysWithinItsBoundsDroppingTheLeastRecentlyDrawn) {
    constexpr size_t kEntries = 8;
    TextCache cache(renderer, font, log, kEntries);
    cache.Get("いつも", 20, TextAlign::Center, false);
    for (int i = 0; i < 200; ++i) {
        cache.Get("+" + std::to_string(i), 20, TextAlign::Center, false);
        cache.Get("いつも", 20, TextAlign::Center, false);  // drawn every frame: never dropped
        EXPECT_LE(cache.Count(), kEntries);
    }
    EXPECT_EQ(cache.Rasterised(), 201u);
    cache.Get("+199", 20, TextAlign::Center, false);  // recent: still there
    EXPECT_EQ(cache.Rasterised(), 201u);
    cache.Get("+0", 20, TextAlign::Center, false);  // long gone: made again
    EXPECT_EQ(cache.Rasterised(), 202u);

    // The byte bound holds as well: room for about two of these pictures only.
    const auto* probe = cache.Get("とても長い一行のテキスト", 40, TextAlign::Center, false);
    ASSERT_NE(probe, nullptr);
    const size_t oneBig = static_cast<size_t>(probe->width) * probe->height * 4;
    TextCache small(renderer, font, log, 100, oneBig * 2 + oneBig / 2);
    for (int i = 0; i < 10; ++i) {
        small.Get("とても長い一行のテキスト" + std::to_string(i), 40, TextAlign::Center, false);
        EXPECT_LE(small.Bytes(), oneBig * 2 + oneBig / 2 + oneBig / 4);
    }
    EXPECT_LE(small.Count(), 3u);
}

TEST_F(SdlRendererTest, SpritesAreRasterisedOnceAndAgainOnlyAfterALargeChangeOfScale) {
    Resources resources({kData}, log);
    const Sprite* box = resources.LoadSprite("Box");
    ASSERT_NE(box, nullptr);
    SpriteTextures textures(renderer, log);
    SDL_Texture* t = textures.Get(*box, 1.0f);
    ASSERT_NE(t, nullptr);
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 60);
    EXPECT_EQ(h, 40);
    textures.Get(*box, 1.1f);
    textures.Get(*box, 0.9f);
    EXPECT_EQ(textures.Loads(), 1u) << "small scale changes reuse the picture";
    SDL_QueryTexture(textures.Get(*box, 2.5f), nullptr, nullptr, &w, &h);
    EXPECT_EQ(textures.Loads(), 2u);
    EXPECT_EQ(w, 150) << "rasterised at width x scale";
    EXPECT_EQ(h, 100);

    // A PNG keeps its own pixels at every scale.
    const fs::path png = fs::path(HM_BINARY_DIR) / "sdl_renderer_test_dot.png";
    SDL_Surface* dot = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(dot, nullptr, 0xff336699);
    ASSERT_EQ(IMG_SavePNG(dot, png.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(dot);
    Sprite pngSprite;
    pngSprite.path = "Dot";
    pngSprite.file = png;
    pngSprite.width = 8;
    pngSprite.height = 4;
    ASSERT_NE(textures.Get(pngSprite, 1), nullptr);
    textures.Get(pngSprite, 3);
    EXPECT_EQ(textures.Loads(), 3u);
}

TEST_F(SdlRendererTest, ASpriteThatCannotBeLoadedIsLoggedOnceAndDrawsNothing) {
    Sprite gone;
    gone.path = "Sprites/Gone";
    gone.file = kData / "no-such-file.svg";
    gone.width = 100;
    gone.height = 100;

    SdlRenderer painter(renderer, font, log);
    View view;  // 360 x 640: the target's size
    DrawList list;
    list.AddBanner(&gone, "");  // a full-width strip showing the missing picture
    for (int frame = 0; frame < 3; ++frame)
        painter.Draw(list, view);
    int mentions = 0;
    for (const std::string& line : log.Lines()) {
        mentions += line.find("Sprites/Gone") != std::string::npos;
    }
    EXPECT_EQ(mentions, 1) << "the failure is logged once, not every frame";
    EXPECT_EQ(painter.Sprites().Loads(), 1u) << "and not retried";
    // Nothing was painted over the backdrop where the banner strip would be.
    const SDL_Color b = SdlRenderer::kBackdrop;
    const Uint32 backdrop = SDL_MapRGBA(target->format, b.r, b.g, b.b, b.a);
    EXPECT_EQ(PixelAt(180, 20), backdrop);
}

TEST_F(SdlRendererTest, TheNewSpritesOfAPictureAreRasterisedTogetherAndFailuresStillReported) {
    HeadlessRunner::Options options;
    options.resourceRoots = {kData};
    HeadlessRunner runner(options);
    Sprite gone;
    gone.path = "Sprites/Gone";
    gone.file = kData / "no-such-file.svg";
    gone.width = gone.height = 50;
    runner.GetEngine().RegisterScene("Three", [&](Scene& s) {
        Resources& res = runner.GetResources();
        s.CreateObject("box").AddComponent<SpriteRenderer>(res.LoadSprite("Box"));
        s.CreateObject("ball").AddComponent<SpriteRenderer>(res.LoadSprite("Ball"));
        s.CreateObject("gone").AddComponent<SpriteRenderer>(&gone);
    });
    ASSERT_TRUE(runner.GetEngine().StartWith("Three"));
    DrawList list;
    list.Build(runner.CurrentScene());

    SdlRenderer painter(renderer, font, log);
    View view;
    for (int frame = 0; frame < 3; ++frame)
        painter.Draw(list, view);
    EXPECT_EQ(painter.Sprites().Count(), 3u);
    EXPECT_EQ(painter.Sprites().Loads(), 1u)
        << "only the sprite that failed side by side was tried again where it is drawn";
    EXPECT_FALSE(painter.Sprites().NeedsRasterising(*runner.GetResources().LoadSprite("Box"), 1));
    int mentions = 0;
    for (const std::string& line : log.Lines())
        mentions += line.find("Sprites/Gone") != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

}  // namespace
}  // namespace engine
