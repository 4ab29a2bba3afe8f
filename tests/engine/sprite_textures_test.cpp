// The sprite cache with a loader that makes its pictures ahead, on the software renderer:
// what the loader made is taken into the cache a picture at a time, under the Sprite the
// resource loader gives for its path (the first root wins), made again or freed when the scale
// has moved too far, and never rasterised twice when a picture needs one before its turn;
// without worker threads a picture makes what it needs itself. A see-through picture knows the
// largest rectangle of its opaque pixels, made here or by the loader.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/software_target.h"
#include "engine/sprite_roots.h"
#include "platform/draw_list.h"
#include "platform/font_locator.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sprite_textures.h"
#include "platform/sprite_loader.h"

namespace engine {
namespace {

class SpriteTexturesTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(renderer, nullptr) << SDL_GetError(); }

    // A loader of two workers, which `textures` owns from now on.
    static SpriteLoader& GiveLoader(SpriteTextures& textures) {
        auto owned = SpriteTextures::NewLoader(2);
        SpriteLoader& loader = *owned;
        textures.SetLoader(std::move(owned));
        return loader;
    }
    static int WidthOf(SDL_Texture* texture) {
        int w = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, nullptr);
        return w;
    }

    test::SpriteRoots roots;
    Log log;
    test::SoftwareTarget picture;
    SDL_Renderer* renderer = picture.renderer;
};

TEST_F(SpriteTexturesTest, EverySpriteUnderTheRootsIsMadeOnceAndTakenAPictureAtATime) {
    Resources resources(roots.Both(), log);
    SpriteTextures textures(renderer, log);
    SpriteLoader& loader = GiveLoader(textures);
    loader.WantAllUnder(roots.Both(), 2.0f, {SpriteLoader::FileKey(roots.second() / "Extra.svg")});
    loader.WaitUntilIdle();
    EXPECT_EQ(loader.Rasterised(), 2u)
        << "the box and the first root's ball; not the skipped, hidden, refused or other files";

    // With no time to spare, each picture still takes one, so the work moves on.
    textures.BetweenPictures(resources, 2.0f, 0);
    EXPECT_EQ(textures.Count(), 1u);
    EXPECT_FALSE(loader.Done());
    textures.BetweenPictures(resources, 2.0f, 0);
    EXPECT_EQ(textures.Count(), 2u);
    EXPECT_TRUE(loader.Done());
    textures.BetweenPictures(resources, 2.0f, 0);  // nothing left: no harm

    // Each under the resource loader's own Sprite for its path, at the scale, ready to draw.
    const Sprite* box = resources.LoadSprite("Sprites/Deep/Box");
    const Sprite* ball = resources.LoadSprite("UI/Ball");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(ball, nullptr);
    EXPECT_FALSE(textures.NeedsRasterising(*box, 2.0f));
    EXPECT_FALSE(textures.NeedsRasterising(*ball, 2.0f));
    EXPECT_EQ(WidthOf(textures.Get(*box, 2.0f)), 120);
    EXPECT_EQ(WidthOf(textures.Get(*ball, 2.0f)), 80) << "the first root's ball, not the box";
    EXPECT_EQ(textures.Loads(), 0u) << "nothing was rasterised on the frame thread";
    EXPECT_EQ(loader.Discarded(), 0u);
}

TEST_F(SpriteTexturesTest, PicturesMadeAtAScaleTooFarFromTheViewsAreMadeAgainOrFreed) {
    Resources resources(roots.Both(), log);
    SpriteTextures textures(renderer, log);
    SpriteLoader& loader = GiveLoader(textures);
    loader.WantAllUnder(roots.Both(), 1.0f, {});
    loader.WaitUntilIdle();
    ASSERT_EQ(loader.Rasterised(), 3u);

    // The window has grown to twice the size since: a picture about to be drawn is made again
    // at the new scale, the others are freed as they come up.
    const Sprite* ball = resources.LoadSprite("UI/Ball");
    textures.Prepare({ball}, 2.0f);
    EXPECT_EQ(WidthOf(textures.Get(*ball, 2.0f)), 80);
    EXPECT_EQ(loader.Rasterised(), 4u);
    textures.BetweenPictures(resources, 2.0f, 1.0);
    EXPECT_EQ(textures.Count(), 1u);
    EXPECT_EQ(loader.Discarded(), 2u);
    EXPECT_TRUE(loader.Done());
    EXPECT_EQ(textures.Loads(), 0u);

    // At a scale close to its own, a picture made ahead is taken whole.
    SpriteTextures again(renderer, log);
    SpriteLoader& secondLoader = GiveLoader(again);
    secondLoader.WantAllUnder(roots.Both(), 1.0f, {});
    secondLoader.WaitUntilIdle();
    again.Prepare({ball}, 1.1f);
    EXPECT_EQ(WidthOf(again.Get(*ball, 1.1f)), 40);
    EXPECT_EQ(secondLoader.Rasterised(), 3u) << "not made twice";
}

// Pictures drawn from rows of '#' (opaque), '+' (see-through) and '.' (clear) pixels.
TEST_F(SpriteTexturesTest, ASeeThroughPictureKnowsItsLargestOpaqueRectangle) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        SDL_Rect core;  // empty: none
    };
    const std::vector<Case> cases = {
        {"a card with clear corners",
         {".####.", "######", "######", "######", ".####."},
         {1, 0, 4, 5}},
        {"a see-through rim", {"++++++", "+####+", "+####+", "++++++"}, {1, 1, 4, 2}},
        {"an L, its wider arm", {"##....", "##....", "##....", "######", "######"}, {0, 3, 6, 2}},
        {"an L, its taller arm", {"###...", "###...", "###...", "######"}, {0, 0, 3, 4}},
        {"a see-through pixel splits it", {"######", "###+##", "######"}, {0, 0, 3, 3}},
        {"all see-through", {"++", "++"}, {0, 0, 0, 0}},
        {"all opaque: copied whole, no core needed", {"###", "###"}, {0, 0, 0, 0}},
    };
    const std::filesystem::path png = std::filesystem::path(HM_BINARY_DIR) / "opaque_core.png";
    for (const Case& c : cases) {
        const int w = static_cast<int>(c.rows[0].size()), h = static_cast<int>(c.rows.size());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr) << SDL_GetError();
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) {
                const char p = c.rows[y][x];
                row[x] = (p == '#' ? 0xff336699u : p == '+' ? 0x80336699u : 0u);
            }
        }
        ASSERT_EQ(IMG_SavePNG(s, png.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        Sprite sprite;
        sprite.path = c.what;
        sprite.file = png;
        sprite.width = static_cast<float>(w);
        sprite.height = static_cast<float>(h);
        SpriteTextures textures(renderer, log);
        SDL_Texture* texture = textures.Get(sprite, 1);
        ASSERT_NE(texture, nullptr) << c.what;
        const SDL_Rect got = textures.OpaqueCore(texture);
        EXPECT_EQ(got.x, c.core.x) << c.what;
        EXPECT_EQ(got.y, c.core.y) << c.what;
        EXPECT_EQ(got.w, c.core.w) << c.what;
        EXPECT_EQ(got.h, c.core.h) << c.what;
        // Its copy in the window's format: made once, of the core's size.
        SDL_Texture* copy = textures.OpaqueCoreCopy(texture);
        ASSERT_EQ(copy != nullptr, c.core.w > 0) << c.what;
        EXPECT_EQ(textures.OpaqueCoreCopy(texture), copy) << c.what;
        if (copy) {
            int cw = 0, ch = 0;
            SDL_QueryTexture(copy, nullptr, nullptr, &cw, &ch);
            EXPECT_EQ(cw, c.core.w) << c.what;
            EXPECT_EQ(ch, c.core.h) << c.what;
        }
    }

    // Made ahead by the loader, the box's picture (a bordered SVG) brings its core along.
    Resources resources(roots.Both(), log);
    SpriteTextures textures(renderer, log);
    SpriteLoader& loader = GiveLoader(textures);
    loader.WantAllUnder(roots.Both(), 2.0f, {});
    loader.WaitUntilIdle();
    textures.BetweenPictures(resources, 2.0f, 1.0);
    const Sprite* ball = resources.LoadSprite("UI/Ball");
    ASSERT_NE(ball, nullptr);
    SDL_Texture* made = textures.Get(*ball, 2.0f);
    EXPECT_EQ(textures.Loads(), 0u);
    const SDL_Rect core = textures.OpaqueCore(made);
    EXPECT_GT(core.w * core.h, WidthOf(made) * WidthOf(made) / 4) << "most of a round ball";
    EXPECT_LT(core.w, WidthOf(made));
}

// A picture that needs sprites before their turn: whatever the workers have reached (not
// listed yet, queued, in hand, made), each sprite gets one picture, made once; without worker
// threads, the picture makes each itself and nothing is made ahead.
class SpriteTexturesThreadsTest : public SpriteTexturesTest,
                                  public ::testing::WithParamInterface<unsigned> {};

TEST_P(SpriteTexturesThreadsTest,
       APictureDrawnBeforeItsTurnTakesFromTheLoaderAndNothingIsMadeTwice) {
    const unsigned threads = GetParam();
    std::string error;
    const auto fontFile = FontLocator::Find(error);
    ASSERT_TRUE(fontFile) << error;
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* font = TTF_OpenFont(fontFile->c_str(), 24);
    ASSERT_NE(font, nullptr) << TTF_GetError();

    Sprite outside;  // a picture from elsewhere: never found under the roots
    outside.path = "Outside/Box";
    outside.file = test::SpriteRoots::kData / "Box.svg";
    outside.width = 60;
    outside.height = 40;
    View view;  // 360 x 640, scale 1: the target's size
    for (int round = 0; round < (threads ? 20 : 1); ++round) {
        Resources resources(roots.Both(), log);
        SdlRenderer painter(renderer, font, log);
        auto owned = SpriteTextures::NewLoader(threads);
        SpriteLoader& loader = *owned;
        painter.Sprites().SetLoader(std::move(owned));
        loader.WantAllUnder(roots.Both(), 1.0f, {});
        DrawList list;
        list.AddBanner(resources.LoadSprite("Sprites/Deep/Box"), "");
        list.AddBanner(resources.LoadSprite("Extra"), "");
        list.AddBanner(resources.LoadSprite("UI/Ball"), "");
        list.AddBanner(&outside, "");
        painter.Draw(list, view);
        EXPECT_EQ(painter.Sprites().Count(), 4u);

        loader.WaitUntilIdle();
        painter.Sprites().BetweenPictures(resources, 1.0f, 1.0);
        EXPECT_TRUE(loader.Done());
        EXPECT_EQ(loader.Rasterised(), 4u) << "a picture was made twice in round " << round;
        EXPECT_EQ(loader.Discarded(), 0u);
        EXPECT_EQ(painter.Sprites().Loads(), 0u) << "each made by the loader";
    }
    TTF_CloseFont(font);
    TTF_Quit();
}

INSTANTIATE_TEST_SUITE_P(Workers, SpriteTexturesThreadsTest, ::testing::Values(0u, 3u),
                         [](const auto& info) { return info.param ? "Threads" : "NoThreads"; });

}  // namespace
}  // namespace engine
