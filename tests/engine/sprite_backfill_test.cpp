// Sprites rasterised ahead on worker threads, on the software renderer: every SVG under the
// resource roots is made once at the scale asked for, found by the game path the loader would
// give it (the first root wins), taken into the sprite cache a picture at a time, and never
// rasterised twice when a picture needs one before the backfill has handed it over.

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/software_target.h"
#include "platform/draw_list.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/sdl/font_locator.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sprite_backfill.h"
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
        std::string pattern = (fs::temp_directory_path() / "hm-backfill-XXXXXX").string();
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

class SpriteBackfillTest : public ::testing::Test {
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

TEST_F(SpriteBackfillTest, EverySpriteUnderTheRootsIsMadeOnceAndTakenAPictureAtATime) {
    Resources resources(roots.Both(), log);
    SpriteTextures textures(renderer, log);
    SpriteBackfill backfill(roots.Both(), 2.0f, 0, {"Extra"});
    backfill.WaitForWorkers();
    EXPECT_EQ(backfill.Rasterised(), 2u)
        << "the box and the first root's ball; not the skipped, hidden, refused or other files";

    // With no time to spare, each picture still takes one, so the work moves on.
    backfill.Upload(resources, textures, 2.0f, 0);
    EXPECT_EQ(textures.Count(), 1u);
    EXPECT_FALSE(backfill.Done());
    backfill.Upload(resources, textures, 2.0f, 0);
    EXPECT_EQ(textures.Count(), 2u);
    EXPECT_TRUE(backfill.Done());
    backfill.Upload(resources, textures, 2.0f, 0);  // nothing left: no harm

    // Each under the loader's own Sprite for its path, at the scale, ready to draw.
    const Sprite* box = resources.LoadSprite("Sprites/Deep/Box");
    const Sprite* ball = resources.LoadSprite("UI/Ball");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(ball, nullptr);
    EXPECT_FALSE(textures.NeedsRasterising(*box, 2.0f));
    EXPECT_FALSE(textures.NeedsRasterising(*ball, 2.0f));
    EXPECT_EQ(WidthOf(textures.Get(*box, 2.0f)), 120);
    EXPECT_EQ(WidthOf(textures.Get(*ball, 2.0f)), 80) << "the first root's ball, not the box";
    EXPECT_EQ(textures.Loads(), 0u) << "nothing was rasterised on the frame thread";
    EXPECT_EQ(backfill.Discarded(), 0u);
}

TEST_F(SpriteBackfillTest, PicturesMadeAtAScaleTooFarFromTheViewsAreFreedNotDrawn) {
    Resources resources(roots.Both(), log);
    SpriteTextures textures(renderer, log);
    SpriteBackfill backfill(roots.Both(), 1.0f, 0, {});
    backfill.WaitForWorkers();
    ASSERT_EQ(backfill.Rasterised(), 3u);

    // The window has grown to twice the size since: a picture asked for is the caller's to
    // make, and the others are freed as they come up.
    SDL_Surface* surface = nullptr;
    EXPECT_EQ(backfill.Take(*resources.LoadSprite("UI/Ball"), 2.0f, surface),
              SpriteBackfill::Claim::Yours);
    EXPECT_EQ(surface, nullptr);
    backfill.Upload(resources, textures, 2.0f, 1.0);
    EXPECT_EQ(textures.Count(), 0u);
    EXPECT_EQ(backfill.Discarded(), 3u);
    EXPECT_TRUE(backfill.Done());

    // At a scale close to its own, a picture asked for is handed over whole.
    SpriteBackfill again(roots.Both(), 1.0f, 0, {});
    again.WaitForWorkers();
    EXPECT_EQ(again.Take(*resources.LoadSprite("UI/Ball"), 1.1f, surface),
              SpriteBackfill::Claim::Ready);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->w, 40);
    SDL_FreeSurface(surface);
    EXPECT_EQ(again.Take(*resources.LoadSprite("UI/Ball"), 1.0f, surface),
              SpriteBackfill::Claim::Yours)
        << "handed over once only";
}

TEST_F(SpriteBackfillTest, TheByteBudgetKeepsTheBiggestPictures) {
    Resources resources(roots.Both(), log);
    SpriteTextures textures(renderer, log);
    // Room for the 60 x 40 box at scale 1 and nothing else.
    SpriteBackfill backfill(roots.Both(), 1.0f, 0, {}, 60 * 40 * 4);
    backfill.WaitForWorkers();
    EXPECT_EQ(backfill.Rasterised(), 1u);
    backfill.Upload(resources, textures, 1.0f, 1.0);
    EXPECT_FALSE(textures.NeedsRasterising(*resources.LoadSprite("Sprites/Deep/Box"), 1.0f));
    EXPECT_TRUE(textures.NeedsRasterising(*resources.LoadSprite("UI/Ball"), 1.0f));
    EXPECT_TRUE(backfill.Done());
}

TEST_F(SpriteBackfillTest, StoppedHalfWayItFreesWhatItMade) {
    // Destroyed at once (mid-walk), and after the work but before any upload: no wait on
    // anything but the picture in hand, and nothing left behind (the leak checker's part).
    { SpriteBackfill backfill(roots.Both(), 1.0f, 0, {}); }
    SpriteBackfill backfill(roots.Both(), 1.0f, 0, {});
    backfill.WaitForWorkers();
    EXPECT_FALSE(backfill.Done());
}

// A picture that needs sprites the backfill has not handed over yet: whatever the workers have
// reached (not listed yet, queued, in hand, made), each sprite gets one picture, made once.
TEST_F(SpriteBackfillTest, APictureDrawnBeforeItsTurnTakesFromTheBackfillAndNothingIsMadeTwice) {
    std::string error;
    const auto fontFile = FontLocator::Find(error);
    ASSERT_TRUE(fontFile) << error;
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* font = TTF_OpenFont(fontFile->c_str(), 24);
    ASSERT_NE(font, nullptr) << TTF_GetError();

    Sprite outside;  // a picture from elsewhere: never the backfill's
    outside.path = "Outside/Box";
    outside.file = kData / "Box.svg";
    outside.width = 60;
    outside.height = 40;
    View view;  // 360 x 640, scale 1: the target's size
    for (int round = 0; round < 20; ++round) {
        Resources resources(roots.Both(), log);
        SdlRenderer painter(renderer, font, log);
        painter.StartBackfill(roots.Both(), 1.0f);
        DrawList list;
        list.AddBanner(resources.LoadSprite("Sprites/Deep/Box"), "");
        list.AddBanner(resources.LoadSprite("Extra"), "");
        list.AddBanner(resources.LoadSprite("UI/Ball"), "");
        list.AddBanner(&outside, "");
        painter.Draw(list, view);
        EXPECT_EQ(painter.Sprites().Count(), 4u);

        SpriteBackfill& backfill = *painter.Backfill();
        backfill.WaitForWorkers();
        painter.UploadBackfill(resources, 1.0f, 1.0);
        EXPECT_TRUE(backfill.Done());
        EXPECT_EQ(backfill.Discarded(), 0u) << "a picture was made twice in round " << round;
        EXPECT_LE(painter.Sprites().Loads(), 1u) << "at most the outside one, where it is drawn";
    }
    TTF_CloseFont(font);
    TTF_Quit();
}

}  // namespace
}  // namespace engine
