// Sprites rasterised ahead by the sprite cache's loader, on the software renderer: every SVG
// under the resource roots is made once at the scale asked for, found by the game path the
// resource loader would give it (the first root wins), taken into the sprite cache a picture at
// a time, and never rasterised twice when a picture needs one before its turn; without worker
// threads a picture makes what it needs itself.

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/software_target.h"
#include "platform/draw_list.h"
#include "platform/font_locator.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sprite_loader.h"
#include "platform/sdl/sprite_textures.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(HM_TEST_DATA_DIR) / "screenshot";

// Two resource roots of copied test pictures:
//   first/Sprites/Deep/Box.svg   60 x 40
//   first/UI/Ball.svg            40 x 40
//   first/Broken.svg             no size in its header: the loader refuses it too
//   first/Shout.SVG, notes.txt   not sprites to the loader
//   second/UI/Ball.svg           a box: hidden by the first root's Ball
//   second/Extra.svg             40 x 40
class Roots {
  public:
    Roots() {
        std::string pattern = (fs::temp_directory_path() / "hm-loader-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Copy("Box.svg", first() / "Sprites/Deep/Box.svg");
        Copy("Ball.svg", first() / "UI/Ball.svg");
        Copy("Box.svg", first() / "Shout.SVG");
        Write(first() / "Broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>");
        Write(first() / "notes.txt", "not a picture");
        Copy("Box.svg", second() / "UI/Ball.svg");
        Copy("Ball.svg", second() / "Extra.svg");
    }
    ~Roots() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path first() const { return dir_ / "first"; }
    fs::path second() const { return dir_ / "second"; }
    std::vector<fs::path> Both() const { return {first(), second()}; }

  private:
    static void Copy(const char* name, const fs::path& to) {
        fs::create_directories(to.parent_path());
        fs::copy_file(kData / name, to, fs::copy_options::overwrite_existing);
    }
    static void Write(const fs::path& to, const std::string& text) {
        fs::create_directories(to.parent_path());
        std::ofstream(to) << text;
    }
    fs::path dir_;
};

class SpriteLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(renderer, nullptr) << SDL_GetError(); }

    static int WidthOf(SDL_Texture* texture) {
        int w = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, nullptr);
        return w;
    }

    Roots roots;
    Log log;
    test::SoftwareTarget picture;
    SDL_Renderer* renderer = picture.renderer;
};

TEST_F(SpriteLoaderTest, EverySpriteUnderTheRootsIsMadeOnceAndTakenAPictureAtATime) {
    Resources resources(roots.Both(), log);
    SpriteTextures textures(renderer, log);
    auto owned = std::make_unique<SpriteLoader>(2);
    SpriteLoader& loader = *owned;
    textures.SetLoader(std::move(owned));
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
    EXPECT_EQ(textures.Discarded(), 0u);
}

TEST_F(SpriteLoaderTest, PicturesMadeAtAScaleTooFarFromTheViewsAreMadeAgainOrFreed) {
    Resources resources(roots.Both(), log);
    SpriteTextures textures(renderer, log);
    auto owned = std::make_unique<SpriteLoader>(2);
    SpriteLoader& loader = *owned;
    textures.SetLoader(std::move(owned));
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
    EXPECT_EQ(textures.Discarded(), 2u);
    EXPECT_TRUE(loader.Done());
    EXPECT_EQ(textures.Loads(), 0u);

    // At a scale close to its own, a picture made ahead is taken whole.
    SpriteTextures again(renderer, log);
    auto second = std::make_unique<SpriteLoader>(2);
    second->WantAllUnder(roots.Both(), 1.0f, {});
    second->WaitUntilIdle();
    SpriteLoader& secondLoader = *second;
    again.SetLoader(std::move(second));
    again.Prepare({ball}, 1.1f);
    EXPECT_EQ(WidthOf(again.Get(*ball, 1.1f)), 40);
    EXPECT_EQ(secondLoader.Rasterised(), 3u) << "not made twice";
}

TEST_F(SpriteLoaderTest, TheByteBudgetKeepsTheBiggestPictures) {
    Resources resources(roots.Both(), log);
    SpriteTextures textures(renderer, log);
    // Room for the 60 x 40 box at scale 1 and nothing else.
    auto owned = std::make_unique<SpriteLoader>(2, 60 * 40 * 4);
    SpriteLoader& loader = *owned;
    textures.SetLoader(std::move(owned));
    loader.WantAllUnder(roots.Both(), 1.0f, {});
    loader.WaitUntilIdle();
    EXPECT_EQ(loader.Rasterised(), 1u);
    textures.BetweenPictures(resources, 1.0f, 1.0);
    EXPECT_FALSE(textures.NeedsRasterising(*resources.LoadSprite("Sprites/Deep/Box"), 1.0f));
    EXPECT_TRUE(textures.NeedsRasterising(*resources.LoadSprite("UI/Ball"), 1.0f));
    EXPECT_TRUE(loader.Done());
}

TEST_F(SpriteLoaderTest, StoppedHalfWayItFreesWhatItMade) {
    // Destroyed at once (mid-walk), and after the work but before anything is taken: no wait
    // on anything but the picture in hand, and nothing left behind (the leak checker's part).
    {
        SpriteLoader loader(2);
        loader.WantAllUnder(roots.Both(), 1.0f, {});
    }
    SpriteLoader loader(2);
    loader.WantAllUnder(roots.Both(), 1.0f, {});
    loader.WaitUntilIdle();
    EXPECT_FALSE(loader.Done());
}

// A picture that needs sprites before their turn: whatever the workers have reached (not
// listed yet, queued, in hand, made), each sprite gets one picture, made once; without worker
// threads, the picture makes each itself and nothing is made ahead.
class SpriteLoaderThreadsTest : public SpriteLoaderTest,
                                public ::testing::WithParamInterface<unsigned> {};

TEST_P(SpriteLoaderThreadsTest, APictureDrawnBeforeItsTurnTakesFromTheLoaderAndNothingIsMadeTwice) {
    const unsigned threads = GetParam();
    std::string error;
    const auto fontFile = FontLocator::Find(error);
    ASSERT_TRUE(fontFile) << error;
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* font = TTF_OpenFont(fontFile->c_str(), 24);
    ASSERT_NE(font, nullptr) << TTF_GetError();

    Sprite outside;  // a picture from elsewhere: never found under the roots
    outside.path = "Outside/Box";
    outside.file = kData / "Box.svg";
    outside.width = 60;
    outside.height = 40;
    View view;  // 360 x 640, scale 1: the target's size
    for (int round = 0; round < (threads ? 20 : 1); ++round) {
        Resources resources(roots.Both(), log);
        SdlRenderer painter(renderer, font, log);
        auto owned = std::make_unique<SpriteLoader>(threads);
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
        EXPECT_EQ(painter.Sprites().Discarded(), 0u);
        EXPECT_EQ(painter.Sprites().Loads(), 0u) << "each made by the loader";
    }
    TTF_CloseFont(font);
    TTF_Quit();
}

INSTANTIATE_TEST_SUITE_P(Workers, SpriteLoaderThreadsTest, ::testing::Values(0u, 3u),
                         [](const auto& info) { return info.param ? "Threads" : "NoThreads"; });

}  // namespace
}  // namespace engine
