// The SDL renderer's caches, on the software renderer with the game's font: texts are
// rasterised once per (string, size), the text cache stays within its bounds by dropping the
// least recently drawn, and sprites are rasterised once, again only after a large change of
// scale, and a sprite that cannot be loaded is logged once and draws nothing. Repainting only
// what changed gives the same pixels as painting the whole picture, whatever changes.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/software_target.h"
#include "platform/draw_list.h"
#include "platform/headless.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/sdl/font_locator.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"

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
        fontPath = *fontFile;
        font = TTF_OpenFont(fontFile->c_str(), 24);
        ASSERT_NE(font, nullptr) << TTF_GetError();
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (font)
            TTF_CloseFont(font);
        TTF_Quit();
    }

    Uint32 PixelAt(int x, int y) const {
        return static_cast<const Uint32*>(target->pixels)[y * target->pitch / 4 + x];
    }

    Log log;
    fs::path fontPath;
    TTF_Font* font = nullptr;
    test::SoftwareTarget picture;
    SDL_Surface* target = picture.surface;
    SDL_Renderer* renderer = picture.renderer;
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

// The font's digits are monospaced and its full stop takes a whole digit cell; a decimal number
// is set with the stop narrowed to its dot, outlined or not, on one line or several, so "3.33"
// never reads "3. 33".
TEST_F(SdlRendererTest, AFullStopTakesLessRoomThanADigit) {
    TextCache cache(renderer, font, log);
    cache.SetKeepPixels(true);
    struct Case {
        const char* decimal;
        const char* digits;  // as many characters, the stop turned into a digit
        bool outline;
    } cases[] = {
        {"3.33", "3033", false}, {"1.2万", "102万", true}, {"-0\n-1.5", "-0\n-105", false}};
    for (const Case& c : cases) {
        const auto* tight = cache.Get(c.decimal, 40, TextAlign::Left, c.outline);
        ASSERT_NE(tight, nullptr) << c.decimal;
        const int tightWidth = tight->width;
        const int tightHeight = tight->height;
        const auto* cell = cache.Get(c.digits, 40, TextAlign::Left, c.outline);
        ASSERT_NE(cell, nullptr);
        // A digit cell is half the pixel size; the stop keeps about a quarter.
        EXPECT_LE(tightWidth, cell->width - 8) << c.decimal;
        EXPECT_GE(tightWidth, cell->width - 16) << c.decimal << ": the dot itself stays";
        EXPECT_EQ(tightHeight, cell->height) << c.decimal;
        if (c.outline) {
            const auto* again = cache.Get(c.decimal, 40, TextAlign::Left, true);
            ASSERT_NE(again->outlinePixels, nullptr);
            EXPECT_EQ(again->outlinePixels->w, tightWidth + 2 * again->outlinePx)
                << "the outline surrounds the fill exactly";
        }
    }
}

// A face for each size and outline draws what the one font resized and outlined draws.
TEST_F(SdlRendererTest, FacesOfTheFontFileDrawTheTextsTheOneFontDraws) {
    TextCache shared(renderer, font, log);
    TextCache faces(renderer, font, log);
    faces.UseFontFile(fontPath);
    shared.SetKeepPixels(true);
    faces.SetKeepPixels(true);
    auto same = [](const SDL_Surface* a, const SDL_Surface* b) {
        if (!a || !b || a->w != b->w || a->h != b->h)
            return false;
        for (int y = 0; y < a->h; ++y) {
            if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                            static_cast<const char*>(b->pixels) + y * b->pitch,
                            static_cast<size_t>(a->w) * 4) != 0)
                return false;
        }
        return true;
    };
    for (int round = 0; round < 2; ++round) {  // the second time from faces already open
        for (int size : {18, 31, 18, 44}) {
            for (bool outline : {false, true}) {
                const std::string text = "残り " + std::to_string(size * 7 + round);
                const auto* a = shared.Get(text, size, TextAlign::Left, outline);
                const auto* b = faces.Get(text, size, TextAlign::Left, outline);
                ASSERT_TRUE(a && b);
                EXPECT_TRUE(same(a->fillPixels, b->fillPixels)) << text << " at " << size;
                if (outline) {
                    EXPECT_TRUE(same(a->outlinePixels, b->outlinePixels)) << text << " outlined";
                }
            }
        }
    }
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

// Two painters of the same pictures: one repaints what changed into a target that keeps its
// pixels, the other paints every picture whole. After every picture they must agree pixel for
// pixel, and the damage must be empty exactly when nothing changed: with every picture drawn
// by SDL, and with the game's own painters, the first in bands on several threads and the
// second on one.
class PartialRepaintTest : public SdlRendererTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PartialRepaintTest, RepaintingWhatChangedGivesThePixelsOfAWholePicture) {
    const bool direct = GetParam();
    HeadlessRunner::Options options;
    options.resourceRoots = {kData};
    HeadlessRunner runner(options);
    constexpr int kSprites = 14;
    std::vector<SceneObject*> sprites;
    UIText* count = nullptr;
    SceneObject* pop = nullptr;
    std::vector<SceneObject*> panels;  // plain colours, one opaque and one see-through
    runner.GetEngine().RegisterScene("Busy", [&](Scene& s) {
        Resources& res = runner.GetResources();
        for (int i = 0; i < kSprites; ++i) {
            SceneObject& o = s.CreateObject("sprite" + std::to_string(i));
            o.AddComponent<SpriteRenderer>(res.LoadSprite(i % 2 ? "Ball" : "Box"), i % 3);
            sprites.push_back(&o);
        }
        SceneObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        for (float alpha : {1.0f, 0.5f}) {
            SceneObject& panel = s.CreateObject("panel", &canvas);
            panel.AddComponent<UIPanel>(nullptr, Vec2{120, 80}, Color{1, 0.96f, 0.88f, alpha});
            panels.push_back(&panel);
        }
        count = &s.CreateObject("count", &canvas)
                     .AddComponent<UIText>("0", 24, Color{0.3f, 0.2f, 0.1f, 1});
        pop = &s.CreateObject("pop", &canvas);
        pop->AddComponent<UIText>("+12", 18);
    });
    ASSERT_TRUE(runner.GetEngine().StartWith("Busy"));
    Scene& scene = runner.CurrentScene();

    test::SoftwareTarget wholePicture;
    SDL_Surface* wholeTarget = wholePicture.surface;
    SDL_Renderer* wholeRenderer = wholePicture.renderer;
    ASSERT_NE(wholeRenderer, nullptr);
    {
        SdlRenderer partial(renderer, font, log);
        partial.SetPartialRepaint(true);
        SdlRenderer whole(wholeRenderer, font, log);
        partial.UseSoftwareTarget(direct);
        whole.UseSoftwareTarget(direct);
        // Bands painted side by side against one thread painting everything.
        partial.SetPaintThreads(direct ? 3 : 0);
        whole.SetPaintThreads(0);
        partial.SetSoftwareTarget(target);
        whole.SetSoftwareTarget(wholeTarget);
        View view;
        DrawList list;
        std::mt19937 random(11);
        auto uniform = [&](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(random);
        };
        for (int frame = 0; frame < 160; ++frame) {
            // A few things change each picture, as in play; every eighth picture nothing does,
            // and every fifth nearly everything does (more changes than a few rectangles hold).
            const bool still = frame % 8 == 7;
            const int changes = still            ? 0
                                : frame % 5 == 4 ? 30
                                                 : 1 + static_cast<int>(random() % 4);
            for (int c = 0; c < changes; ++c) {
                SceneObject& o = *sprites[random() % kSprites];
                auto& sprite = *o.GetComponent<SpriteRenderer>();
                switch (random() % 7) {
                    case 0:  // moved, overlapping others or partly out of the view
                        o.SetLocalPosition({uniform(-200, 200), uniform(-340, 340), 0});
                        break;
                    case 1:  // turned: drawn as triangles, not as a copy
                        o.SetLocalRotation(uniform(0, 360));
                        break;
                    case 2: {  // scaled: a stretched copy; or mirrored, perhaps at its own size
                        const bool own = random() % 3 == 0;
                        auto side = [&] {
                            const float sign = random() % 3 == 0 ? -1.0f : 1.0f;
                            return sign * (own ? 1.0f : uniform(0.3f, 3));
                        };
                        o.SetLocalScale({side(), side(), 1});
                        break;
                    }
                    case 3:  // faded, or tinted
                        sprite.color = Color{uniform(0, 1), 1, uniform(0, 1), uniform(0.2f, 1)};
                        break;
                    case 4:  // painted above or below the others
                        sprite.sortingOrder = static_cast<int>(random() % 5) - 2;
                        break;
                    case 5:  // gone, or back
                        o.SetActive(!o.ActiveSelf());
                        break;
                    default:  // a number counts up; a pop flies and grows
                        count->SetText(std::to_string(frame * 37));
                        pop->SetLocalPosition({uniform(-150, 150), uniform(-300, 300), 0});
                        pop->SetLocalScale({uniform(0.5f, 2), uniform(0.5f, 2), 1});
                        for (SceneObject* panel : panels) {
                            panel->SetLocalPosition({uniform(-150, 150), uniform(-300, 300), 0});
                            panel->GetComponent<UIPanel>()->size = {uniform(10, 400),
                                                                    uniform(10, 700)};
                        }
                        break;
                }
            }
            list.Clear();
            list.Build(scene);
            partial.Draw(list, view);
            whole.Draw(list, view);
            if (frame > 0 && still) {
                EXPECT_TRUE(partial.Damage().empty()) << "picture " << frame << " changed nothing";
            }

            int differing = 0;
            for (int y = 0; y < 640; ++y) {
                const auto* a = static_cast<const Uint32*>(target->pixels) + y * target->pitch / 4;
                const auto* b =
                    static_cast<const Uint32*>(wholeTarget->pixels) + y * wholeTarget->pitch / 4;
                for (int x = 0; x < 360; ++x) {
                    differing += a[x] != b[x];
                }
            }
            ASSERT_EQ(differing, 0) << "picture " << frame << ": pixels left from an earlier one";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Painters, PartialRepaintTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Direct" : "SdlOnly"; });

// The game's own painters (upright pictures tinted and faded, plain colours, texts) against
// SDL drawing the same picture: the same pixels but for rounding (pixel_rows_test.cpp). And a
// mirrored picture is its picture mirrored in the same place (SDL puts a mirrored copy a pixel
// aside, so it is no reference there).
TEST_F(SdlRendererTest, TheGamesOwnPaintersPaintWhatSdlPaints) {
    HeadlessRunner::Options options;
    options.resourceRoots = {kData};
    HeadlessRunner runner(options);
    SceneObject* mirrored = nullptr;
    runner.GetEngine().RegisterScene("Still", [&](Scene& s) {
        Resources& res = runner.GetResources();
        for (int i = 0; i < 6; ++i) {
            SceneObject& o = s.CreateObject("sprite" + std::to_string(i));
            auto& sprite = o.AddComponent<SpriteRenderer>(res.LoadSprite(i % 2 ? "Ball" : "Box"));
            o.SetLocalPosition({-120.0f + 35 * i, -200.0f + 50 * i, 0});
            if (i >= 2)
                sprite.color = Color{0.9f, 0.5f, 0.3f, i == 5 ? 0.4f : 1};
        }
        mirrored = &s.CreateObject("mirrored");
        mirrored->AddComponent<SpriteRenderer>(res.LoadSprite("Box"));
        mirrored->SetLocalPosition({120, 270, 0});
        SceneObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        for (float alpha : {1.0f, 0.5f}) {
            SceneObject& panel = s.CreateObject("panel", &canvas);
            panel.AddComponent<UIPanel>(nullptr, Vec2{120, 80}, Color{0.2f, 0.6f, 0.9f, alpha});
            panel.SetLocalPosition({alpha * 60, alpha * 100, 0});
        }
        s.CreateObject("count", &canvas)
            .AddComponent<UIText>("1234", 24, Color{0.3f, 0.2f, 0.1f, 1});
    });
    ASSERT_TRUE(runner.GetEngine().StartWith("Still"));
    const View view;
    DrawList list;
    list.Build(runner.CurrentScene());

    test::SoftwareTarget sdlPicture;
    ASSERT_NE(sdlPicture.renderer, nullptr);
    SdlRenderer bySdl(sdlPicture.renderer, font, log);
    bySdl.Draw(list, view);
    SDL_RenderFlush(sdlPicture.renderer);
    SdlRenderer ours(renderer, font, log);
    ours.UseSoftwareTarget(true);
    ours.SetSoftwareTarget(target);
    ours.Draw(list, view);
    SDL_RenderFlush(renderer);
    auto sdlPixel = [&](int x, int y) {
        return static_cast<const Uint32*>(sdlPicture.surface->pixels)[y * 360 + x];
    };
    int worst = 0;
    for (int y = 0; y < 640; ++y) {
        for (int x = 0; x < 360; ++x) {
            for (int shift = 0; shift < 24; shift += 8) {
                worst =
                    std::max(worst, std::abs(static_cast<int>((PixelAt(x, y) >> shift) & 0xff) -
                                             static_cast<int>((sdlPixel(x, y) >> shift) & 0xff)));
            }
        }
    }
    EXPECT_LE(worst, 3);

    // The unmirrored picture's box: where it differs from the backdrop.
    const Uint32 backdrop = PixelAt(0, 0);
    int x0 = 360, y0 = 640, x1 = -1, y1 = -1;
    for (int y = 0; y < 640; ++y) {
        for (int x = 250; x < 360; ++x) {
            if (y > 150 || PixelAt(x, y) == backdrop)
                continue;  // only the lone picture at the top right
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    ASSERT_LT(x0, x1);
    std::vector<Uint32> upright;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            upright.push_back(PixelAt(x, y));
    const int w = x1 - x0 + 1;
    for (const Vec3 scale : {Vec3{-1, 1, 1}, Vec3{1, -1, 1}, Vec3{-1, -1, 1}}) {
        mirrored->SetLocalScale(scale);
        list.Clear();
        list.Build(runner.CurrentScene());
        ours.Draw(list, view);
        int differing = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const int ux = scale.x < 0 ? x1 - (x - x0) : x;
                const int uy = scale.y < 0 ? y1 - (y - y0) : y;
                differing += PixelAt(x, y) != upright[static_cast<size_t>((uy - y0) * w + ux - x0)];
            }
        }
        EXPECT_EQ(differing, 0) << "mirrored " << scale.x << " x " << scale.y;
    }
}

}  // namespace
}  // namespace engine
