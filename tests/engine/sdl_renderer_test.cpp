// The SDL renderer's caches, on the software renderer with the game's font: texts are
// rasterised once per (string, size, colours), the text cache stays within its bounds by dropping
// the least recently drawn, and sprites are rasterised once, again only after a large change of
// scale, and a sprite that cannot be loaded is logged once and draws nothing. A picture is drawn
// again exactly when its draw list changes.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/software_target.h"
#include "platform/draw_list.h"
#include "platform/font_locator.h"
#include "platform/headless.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sprite_textures.h"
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

    // A texture's size and pixels, exactly: copied onto the target at its own size, unblended.
    std::vector<Uint32> PixelsOf(SDL_Texture* texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(texture, &mode);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        const SDL_Rect at{0, 0, w, h};
        SDL_RenderCopy(renderer, texture, nullptr, &at);
        SDL_RenderFlush(renderer);
        SDL_SetTextureBlendMode(texture, mode);
        std::vector<Uint32> pixels{static_cast<Uint32>(w), static_cast<Uint32>(h)};
        for (int y = 0; y < std::min(h, target->h); ++y) {
            for (int x = 0; x < std::min(w, target->w); ++x)
                pixels.push_back(PixelAt(x, y));
        }
        return pixels;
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

// A text is rasterised in its colours, so that an opaque one is drawn untinted: each colour's
// picture is the white one's coverage in that colour, and each colour is a picture of its own.
TEST_F(SdlRendererTest, ATextIsRasterisedInItsColours) {
    TextCache cache(renderer, font, log);
    auto inked = [](std::vector<Uint32> pixels, TextInk ink) {
        const Uint32 rgb = Uint32{ink.r} << 16 | Uint32{ink.g} << 8 | ink.b;
        for (size_t i = 2; i < pixels.size(); ++i)  // past the width and height
            pixels[i] = (pixels[i] & 0xff000000u) | rgb;
        return pixels;
    };
    const struct {
        TextInk fill, outline;
    } inks[] = {{{255, 120, 160}, {90, 50, 20}}, {{0, 0, 0}, {255, 255, 255}}, {{90, 50, 20}, {}}};
    for (const char* text : {"縁 35", "縁 3.5"}) {  // set whole, and in runs round the stop
        const auto* white = cache.Get(text, 24, TextAlign::Center, true);
        ASSERT_NE(white, nullptr);
        const std::vector<Uint32> whiteFill = PixelsOf(white->fill);
        const std::vector<Uint32> whiteOutline = PixelsOf(white->outline);
        for (const auto& ink : inks) {
            const auto* p = cache.Get(text, 24, TextAlign::Center, true, ink.fill, ink.outline);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(PixelsOf(p->fill), inked(whiteFill, ink.fill)) << text;
            EXPECT_EQ(PixelsOf(p->outline), inked(whiteOutline, ink.outline)) << text;
        }
    }
    EXPECT_EQ(cache.Rasterised(), 8u);
    cache.Get("縁 3.5", 24, TextAlign::Center, true, inks[0].fill, inks[0].outline);
    EXPECT_EQ(cache.Rasterised(), 8u) << "a colour drawn before costs nothing";
    // Without an outline its colour is no part of the picture.
    cache.Get("縁", 24, TextAlign::Center, false, {1, 2, 3}, {4, 5, 6});
    cache.Get("縁", 24, TextAlign::Center, false, {1, 2, 3}, {7, 8, 9});
    EXPECT_EQ(cache.Rasterised(), 9u);
}

// Drawn opaque, an outlined text is one picture, its glyphs over its outline: it shows what the
// outline and then the glyphs drawn over it show, within the rounding of a blend.
TEST_F(SdlRendererTest, AnOpaqueOutlinedTextIsOnePictureOfItsGlyphsOverItsOutline) {
    TextCache cache(renderer, font, log);
    constexpr Uint32 kBackdrop = 0xfffdf6e9;
    auto drawn = [&](const std::vector<std::pair<SDL_Texture*, int>>& layers) {
        SDL_FillRect(target, nullptr, kBackdrop);
        for (const auto& [texture, inset] : layers) {
            int w = 0, h = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
            const SDL_Rect at{8 + inset, 8 + inset, w, h};
            SDL_RenderCopy(renderer, texture, nullptr, &at);
        }
        SDL_RenderFlush(renderer);
        std::vector<Uint32> pixels;
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 200; ++x)
                pixels.push_back(PixelAt(x, y));
        }
        return pixels;
    };
    for (const char* text : {"縁 35", "縁 3.5", "一\n二"}) {
        const auto* p = cache.Get(text, 30, TextAlign::Center, true, {255, 120, 160}, {90, 50, 20});
        ASSERT_TRUE(p && p->both) << text;
        int ow = 0, oh = 0, bw = 0, bh = 0;
        SDL_QueryTexture(p->outline, nullptr, nullptr, &ow, &oh);
        SDL_QueryTexture(p->both, nullptr, nullptr, &bw, &bh);
        EXPECT_EQ(std::make_pair(bw, bh), std::make_pair(ow, oh)) << text;
        const auto two = drawn({{p->outline, 0}, {p->fill, p->outlinePx}});
        const auto one = drawn({{p->both, 0}});
        int worst = 0;
        for (size_t i = 0; i < one.size(); ++i) {
            for (int shift : {0, 8, 16}) {
                const int a = static_cast<int>(one[i] >> shift & 0xff);
                const int b = static_cast<int>(two[i] >> shift & 0xff);
                worst = std::max(worst, std::abs(a - b));
            }
        }
        EXPECT_LE(worst, 2) << text;
        EXPECT_NE(one, drawn({})) << text << ": drawn at all";
    }
    EXPECT_EQ(cache.Get("縁", 30, TextAlign::Center, false)->both, nullptr) << "no outline";
}

// The font's digits are monospaced and its full stop takes a whole digit cell; a decimal number
// is set with the stop narrowed to its dot, outlined or not, on one line or several, so "3.33"
// never reads "3. 33".
TEST_F(SdlRendererTest, AFullStopTakesLessRoomThanADigit) {
    TextCache cache(renderer, font, log);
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
            ASSERT_NE(again->outline, nullptr);
            int outlineWidth = 0;
            SDL_QueryTexture(again->outline, nullptr, nullptr, &outlineWidth, nullptr);
            EXPECT_EQ(outlineWidth, tightWidth + 2 * again->outlinePx)
                << "the outline surrounds the fill exactly";
        }
    }
}

// A face for each size and outline draws what the one font resized and outlined draws.
TEST_F(SdlRendererTest, FacesOfTheFontFileDrawTheTextsTheOneFontDraws) {
    TextCache shared(renderer, font, log);
    TextCache faces(renderer, font, log);
    faces.UseFontFile(fontPath);
    auto same = [&](SDL_Texture* a, SDL_Texture* b) {
        return a && b && PixelsOf(a) == PixelsOf(b);
    };
    for (int round = 0; round < 2; ++round) {  // the second time from faces already open
        for (int size : {18, 31, 18, 44}) {
            for (bool outline : {false, true}) {
                const std::string text = "残り " + std::to_string(size * 7 + round);
                const auto* a = shared.Get(text, size, TextAlign::Left, outline);
                const auto* b = faces.Get(text, size, TextAlign::Left, outline);
                ASSERT_TRUE(a && b);
                EXPECT_TRUE(same(a->fill, b->fill)) << text << " at " << size;
                if (outline) {
                    EXPECT_TRUE(same(a->outline, b->outline)) << text << " outlined";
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
    for (int frame = 0; frame < 3; ++frame) {
        painter.Invalidate();  // drawn every time, though nothing changed
        painter.Draw(list, view);
    }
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
    painter.Sprites().SetLoader(SpriteTextures::NewLoader(2));
    View view;
    for (int frame = 0; frame < 3; ++frame) {
        list.Clear();
        list.Build(runner.CurrentScene());
        painter.Invalidate();  // drawn every time, though nothing changed
        painter.Draw(list, view);
    }
    EXPECT_EQ(painter.Sprites().Count(), 3u);
    EXPECT_EQ(painter.Sprites().Loads(), 1u)
        << "only the sprite that failed side by side was tried again where it is drawn";
    EXPECT_FALSE(painter.Sprites().NeedsRasterising(*runner.GetResources().LoadSprite("Box"), 1));
    int mentions = 0;
    for (const std::string& line : log.Lines())
        mentions += line.find("Sprites/Gone") != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

// A picture that would be drawn as the last one was is not drawn again (the output keeps what
// it shows, here a scribble that a drawing would cover), and any change that moves a pixel
// draws it again, whole: the same pixels as a renderer drawing that list for the first time.
TEST_F(SdlRendererTest, PiecesOfAPictureSideBySideMeetWithoutAGapOrAnOverlap) {
    // A half-clear picture drawn as rows and a column of pieces, at window scales where a
    // row's edge falls between pixels: inside them every pixel is the picture blended once
    // (a gap would show the backdrop, an overlap a second blend).
    const fs::path svg = fs::path(HM_BINARY_DIR) / "sdl_renderer_test_veil.svg";
    {
        std::ofstream out(svg);
        out << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
            << R"(<rect width="100" height="100" fill="#cc3300" fill-opacity="0.5"/></svg>)";
    }
    Sprite veil;
    veil.path = "Veil";
    veil.file = svg;
    veil.width = veil.height = 100;
    for (const int width : {360, 396, 450, 563}) {
        SCOPED_TRACE(testing::Message() << "a window " << width << " wide");
        const View view{width, width * 16 / 9};
        test::SoftwareTarget target(view.pixelWidth, view.pixelHeight);
        SdlRenderer painter(target.renderer, font, log);
        HeadlessRunner runner;
        runner.GetEngine().RegisterScene("Rows", [&](Scene& s) {
            auto& r = s.CreateObject("veil").AddComponent<SpriteRenderer>(&veil);
            for (float y = -40; y < 40; y += 7.3f)
                r.pieces.push_back({{{-40, y + 7.3f}, {0, y + 7.3f}, {0, y}, {-40, y}}});
            r.pieces.push_back({{{0, 40}, {40, 40}, {40, -40}, {0, -40}}});
        });
        ASSERT_TRUE(runner.GetEngine().StartWith("Rows"));
        DrawList list;
        list.Build(runner.CurrentScene());
        ASSERT_TRUE(painter.Draw(list, view));
        SDL_RenderFlush(target.renderer);
        auto at = [&](Vec2 world) {
            const Vec2 p = view.WorldToScreen(world);
            return static_cast<const Uint32*>(
                target.surface->pixels)[static_cast<int>(p.y) * target.surface->pitch / 4 +
                                        static_cast<int>(p.x)];
        };
        const Uint32 once = at({-20, 3});
        EXPECT_NE(once, at({60, 60})) << "the veil is drawn";
        for (float y = -38; y < 38; y += 0.25f) {
            for (const float x : {-30.0f, -1.0f, 1.0f, 30.0f})
                ASSERT_EQ(at({x, y}), once) << "at (" << x << ", " << y << ")";
        }
    }
}

// Pieces that together make the whole of a picture, reaching its edges, draw what the whole
// picture draws, pixel for pixel, wherever the picture's edges fall between pixels: each is
// in register with the picture's texels (a texel off shows in the gradient, a gap the backdrop,
// an overlap a second blend).
TEST_F(SdlRendererTest, PiecesOfAPictureDrawWhatTheWholePictureDraws) {
    const fs::path svg = fs::path(HM_BINARY_DIR) / "sdl_renderer_test_ramp.svg";
    {
        std::ofstream out(svg);
        out << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="60">)"
            << R"(<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">)"
            << R"(<stop offset="0" stop-color="#102030"/><stop offset="1" stop-color="#f0e0d0"/>)"
            << R"svg(</linearGradient></defs><rect width="100" height="60" fill="url(#g)" )svg"
            << R"(fill-opacity="0.6"/><circle cx="50" cy="30" r="20" fill="#003366"/></svg>)";
    }
    Sprite ramp;
    ramp.path = "Ramp";
    ramp.file = svg;
    ramp.width = 100;
    ramp.height = 60;
    std::vector<SpritePiece> pieces;
    for (float y = -30; y < 30; y += 7.3f) {
        const float top = std::min(y + 7.3f, 30.0f);
        for (const auto& [x0, x1] : {std::pair{-50.0f, -12.0f}, {-12.0f, 21.0f}, {21.0f, 50.0f}})
            pieces.push_back({{{x0, top}, {x1, top}, {x1, y}, {x0, y}}});
    }
    for (const int width : {360, 396, 450, 500, 563}) {
        SCOPED_TRACE(testing::Message() << "a window " << width << " wide");
        const View view{width, width * 16 / 9};
        auto draw = [&](bool inPieces) {
            auto target = std::make_unique<test::SoftwareTarget>(view.pixelWidth, view.pixelHeight);
            SdlRenderer painter(target->renderer, font, log);
            HeadlessRunner runner;
            runner.GetEngine().RegisterScene("Ramp", [&](Scene& s) {
                SceneObject& o = s.CreateObject("ramp");
                o.SetLocalPosition({0.37f, -0.21f, 0});
                auto& r = o.AddComponent<SpriteRenderer>(&ramp);
                if (inPieces)
                    r.pieces = pieces;
            });
            EXPECT_TRUE(runner.GetEngine().StartWith("Ramp"));
            DrawList list;
            list.Build(runner.CurrentScene());
            EXPECT_TRUE(painter.Draw(list, view));
            SDL_RenderFlush(target->renderer);
            const auto* px = static_cast<const Uint32*>(target->surface->pixels);
            return std::vector<Uint32>(px, px + target->surface->h * target->surface->pitch / 4);
        };
        const std::vector<Uint32> whole = draw(false), inPieces = draw(true);
        ASSERT_EQ(whole.size(), inPieces.size());
        ASSERT_NE(std::count(whole.begin(), whole.end(), whole[0]), std::ssize(whole))
            << "the picture is drawn";
        size_t differ = 0;
        for (size_t i = 0; i < whole.size(); ++i)
            differ += whole[i] != inPieces[i];
        EXPECT_EQ(differ, 0u);
    }
}

TEST_F(SdlRendererTest, APictureIsDrawnAgainOnlyWhenWhatItShowsChanges) {
    HeadlessRunner::Options options;
    options.resourceRoots = {kData};
    HeadlessRunner runner(options);
    SceneObject* box = nullptr;
    SceneObject* ball = nullptr;
    UIText* count = nullptr;
    UIText* label = nullptr;
    runner.GetEngine().RegisterScene("Still", [&](Scene& s) {
        Resources& res = runner.GetResources();
        box = &s.CreateObject("box");
        box->AddComponent<SpriteRenderer>(res.LoadSprite("Box"));
        ball = &s.CreateObject("ball");
        ball->AddComponent<SpriteRenderer>(res.LoadSprite("Ball"));
        ball->SetLocalPosition({30, 20, 0});
        SceneObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        count = &s.CreateObject("count", &canvas)
                     .AddComponent<UIText>("12", 24, Color{0.3f, 0.2f, 0.1f, 1});
        count->Object().SetLocalPosition({0, -200, 0});
        label = &s.CreateObject("label", &canvas).AddComponent<UIText>("縁 3.5", 30);
        label->outline = true;
        label->Object().SetLocalPosition({0, 200, 0});
    });
    ASSERT_TRUE(runner.GetEngine().StartWith("Still"));
    Scene& scene = runner.CurrentScene();
    SdlRenderer painter(renderer, font, log);
    const View view;
    DrawList list;
    auto draw = [&] {
        list.Clear();
        list.Build(scene);
        return painter.Draw(list, view);
    };
    auto scribble = [&] { SDL_FillRect(target, nullptr, 0xff00ff00); };
    auto samePixelsAsAFreshRenderer = [&] {
        test::SoftwareTarget fresh;
        // A font of its own: a text cache resizes the font it is given.
        std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)> ownFont(
            TTF_OpenFont(fontPath.c_str(), 24), TTF_CloseFont);
        SdlRenderer other(fresh.renderer, ownFont.get(), log);
        EXPECT_TRUE(other.Draw(list, view));
        SDL_RenderFlush(fresh.renderer);
        SDL_RenderFlush(renderer);
        int differing = 0;
        for (int y = 0; y < 640; ++y) {
            for (int x = 0; x < 360; ++x)
                differing +=
                    PixelAt(x, y) != static_cast<const Uint32*>(fresh.surface->pixels)[y * 360 + x];
        }
        return differing;
    };

    ASSERT_TRUE(draw());
    EXPECT_EQ(samePixelsAsAFreshRenderer(), 0);
    struct Change {
        const char* what;
        std::function<void()> make;
        bool drawn;
    };
    const std::vector<Change> changes = {
        {"nothing", [] {}, false},
        {"the same string set again", [&] { count->SetText(std::string("1") + "2"); }, false},
        {"moved by a tenth of a pixel, drawn at its own size",
         [&] {
             box->SetLocalPosition({0.1f, 0, 0});
         },
         false},
        {"moved",
         [&] {
             box->SetLocalPosition({-40, 60, 0});
         },
         true},
        {"turned", [&] { ball->SetLocalRotation(30); }, true},
        {"tinted",
         [&] {
             box->GetComponent<SpriteRenderer>()->color = Color{1, 0.5f, 0.5f, 1};
         },
         true},
        {"sorted above", [&] { box->GetComponent<SpriteRenderer>()->sortingOrder = 3; }, true},
        {"a digit of the text", [&] { count->SetText("13"); }, true},
        {"the text's colour",
         [&] {
             count->color = Color{0.9f, 0.2f, 0.1f, 1};
         },
         true},
        {"the text faded", [&] { count->color.a = 0.5f; }, true},
        {"the text's colour back, faded",
         [&] {
             count->color = {0.3f, 0.2f, 0.1f, 0.5f};
         },
         true},
        {"an outlined text faded", [&] { label->color.a = 0.6f; }, true},
        {"its outline alone faded",
         [&] {
             label->color.a = 1;
             label->outlineColor.a = 0.6f;
         },
         true},
        {"both opaque again", [&] { label->outlineColor.a = 1; }, true},
        {"hidden", [&] { ball->SetActive(false); }, true},
        {"nothing, once more", [] {}, false},
    };
    for (const Change& change : changes) {
        change.make();
        scribble();
        EXPECT_EQ(draw(), change.drawn) << change.what;
        if (change.drawn) {
            EXPECT_EQ(samePixelsAsAFreshRenderer(), 0) << change.what;
        } else {
            EXPECT_EQ(PixelAt(5, 5), 0xff00ff00u) << change.what << ": drawn after all";
        }
    }
    painter.Invalidate();  // the output no longer shows it (a new window surface)
    EXPECT_TRUE(draw());
    EXPECT_EQ(samePixelsAsAFreshRenderer(), 0);
}

}  // namespace
}  // namespace engine
