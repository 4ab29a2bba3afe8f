// Upright pictures on SDL's software renderer: which quads SDL copies as an upright picture; a
// see-through picture drawn around its opaque core puts the colours SDL's own blend puts on the
// output, and a copy stretched once and drawn at one texel per pixel the very bytes of SDL's;
// the stretched copies are kept only while recent pictures draw them, within a budget of bytes.

#include "platform/sdl/scaled_copies.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/software_target.h"

namespace engine {
namespace {

constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// The corners of an upright picture at (x, y), w x h, in the draw list's order (top left, top
// right, bottom right, bottom left).
std::vector<SDL_Vertex> Quad(float x, float y, float w, float h, SDL_Color c) {
    return {{{x, y}, c, {0, 0}},
            {{x + w, y}, c, {1, 0}},
            {{x + w, y + h}, c, {1, 1}},
            {{x, y + h}, c, {0, 1}}};
}

TEST(UprightCopyTest, OnlyUprightWholePicturesOnTheirCopyDiagonalAreCopies) {
    const SDL_Color white{255, 255, 255, 255};
    const std::vector<int> quad(kQuadIndices, kQuadIndices + 6);
    struct Case {
        const char* what;
        std::vector<SDL_Vertex> v;
        std::vector<int> indices;
        bool copy;
        SDL_Rect box{};
    };
    std::vector<Case> cases = {
        {"whole pixels", Quad(10, 20, 60, 40, white), quad, true, {10, 20, 60, 40}},
        // As SDL truncates: the corner and the size, each on its own.
        {"fractions", Quad(10.7f, 20.2f, 59.6f, 40.9f, white), quad, true, {10, 20, 59, 40}},
        {"past the top left", Quad(-5.5f, -3.25f, 30, 20, white), quad, true, {-5, -3, 30, 20}},
        {"the triangles the other way round",
         Quad(10, 20, 60, 40, white),
         {2, 3, 0, 1, 2, 0},
         true,
         {10, 20, 60, 40}},
        {"the other diagonal", Quad(10, 20, 60, 40, white), {0, 1, 3, 1, 2, 3}, false},
        {"a corner repeated", Quad(10, 20, 60, 40, white), {0, 1, 1, 0, 2, 3}, false},
        {"no width", Quad(10, 20, 0, 40, white), quad, false},
    };
    Case mirrored{"mirrored", Quad(10, 20, 60, 40, white), quad, false};
    for (SDL_Vertex& v : mirrored.v)
        v.tex_coord.x = 1 - v.tex_coord.x;
    cases.push_back(mirrored);
    Case part{"part of a picture", Quad(10, 20, 60, 40, white), quad, false};
    part.v[1].tex_coord.x = part.v[2].tex_coord.x = 0.5f;
    cases.push_back(part);
    Case shaded{"corners of two colours", Quad(10, 20, 60, 40, white), quad, false};
    shaded.v[2].color = {255, 0, 0, 255};
    cases.push_back(shaded);
    Case skewed{"a parallelogram", Quad(10, 20, 60, 40, white), quad, false};
    skewed.v[2].position.x += 6;
    skewed.v[3].position.x += 6;
    cases.push_back(skewed);

    for (const Case& c : cases) {
        const auto got = AsUprightCopy(c.v.data(), static_cast<int>(c.v.size()), c.indices.data(),
                                       static_cast<int>(c.indices.size()));
        ASSERT_EQ(got.has_value(), c.copy) << c.what;
        if (!got)
            continue;
        EXPECT_EQ(got->box.x, c.box.x) << c.what;
        EXPECT_EQ(got->box.y, c.box.y) << c.what;
        EXPECT_EQ(got->box.w, c.box.w) << c.what;
        EXPECT_EQ(got->box.h, c.box.h) << c.what;
    }
    const auto corners = Quad(10, 20, 60, 40, white);
    EXPECT_FALSE(AsUprightCopy(corners.data(), 3, kQuadIndices, 3)) << "a single triangle";
}

class ScaledCopiesTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    void SetUp() override {
        ASSERT_NE(copied.renderer, nullptr) << SDL_GetError();
        ASSERT_NE(direct.renderer, nullptr) << SDL_GetError();
    }

    // A picture with every kind of pixel a blend treats apart (clear, solid, see-through) in
    // colours that change along both axes, so that a stretch off by a texel shows. `opaque`:
    // without alpha, drawn as a plain copy, as the game's opaque sprites are.
    static SDL_Texture* MakePicture(SDL_Renderer* renderer, bool opaque, int width = 40,
                                    int height = 30) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
            0, width, height, 32, opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888);
        if (!s)
            return nullptr;
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                const Uint32 alpha = x < 3 ? 0 : (x + y) % 3 == 0 ? 0x80 : 0xff;
                const Uint32 rgb = (Uint32(x * 6) << 16) | (Uint32(y * 8) << 8) | Uint32(x * y);
                row[x] = (opaque ? 0xffu : alpha) << 24 | rgb;
            }
        }
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        SDL_FreeSurface(s);
        if (t) {
            SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        return t;
    }

    static void Clear(const test::SoftwareTarget& t) {
        SDL_SetRenderDrawColor(t.renderer, 240, 230, 200, 255);
        SDL_RenderClear(t.renderer);
    }

    // Whether the two outputs hold the same bytes; `colours`: the same red, green and blue,
    // the fourth byte of a pixel (unused in RGB888: neither shown nor read back) left out.
    bool SameBytes(bool colours = false) {
        SDL_RenderFlush(copied.renderer);
        SDL_RenderFlush(direct.renderer);
        const Uint32 mask = colours ? 0x00ffffffu : 0xffffffffu;
        for (int y = 0; y < kHeight; ++y) {
            const auto* a =
                static_cast<const Uint32*>(copied.surface->pixels) + y * copied.surface->pitch / 4;
            const auto* b =
                static_cast<const Uint32*>(direct.surface->pixels) + y * direct.surface->pitch / 4;
            for (int x = 0; x < kWidth; ++x) {
                if ((a[x] & mask) != (b[x] & mask))
                    return false;
            }
        }
        return true;
    }

    // The largest difference in a colour channel between the two outputs.
    int MostOff() {
        SDL_RenderFlush(copied.renderer);
        SDL_RenderFlush(direct.renderer);
        int most = 0;
        for (int y = 0; y < kHeight; ++y) {
            const auto* a =
                static_cast<const Uint32*>(copied.surface->pixels) + y * copied.surface->pitch / 4;
            const auto* b =
                static_cast<const Uint32*>(direct.surface->pixels) + y * direct.surface->pitch / 4;
            for (int x = 0; x < kWidth; ++x) {
                for (int shift = 0; shift < 24; shift += 8) {
                    const int off = int((a[x] >> shift) & 0xff) - int((b[x] >> shift) & 0xff);
                    most = std::max(most, std::abs(off));
                }
            }
        }
        return most;
    }

    // The core `rect` of `picture` (drawn on `copied`) in the window's format, written unblended.
    SDL_Texture* CoreCopy(SDL_Texture* picture, const SDL_Rect& rect) {
        SDL_Texture* copy = SDL_CreateTexture(copied.renderer, SDL_PIXELFORMAT_RGB888,
                                              SDL_TEXTUREACCESS_TARGET, rect.w, rect.h);
        const SDL_Rect whole{0, 0, rect.w, rect.h};
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
        SDL_SetRenderTarget(copied.renderer, copy);
        SDL_RenderCopy(copied.renderer, picture, &rect, &whole);
        SDL_SetRenderTarget(copied.renderer, nullptr);
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
        return copy;
    }

    // A window's output: no alpha of its own.
    test::SoftwareTarget copied{kWidth, kHeight, SDL_PIXELFORMAT_RGB888};
    test::SoftwareTarget direct{kWidth, kHeight, SDL_PIXELFORMAT_RGB888};  // SDL's own copy
};

// A card: a clear margin, a see-through rim, rounded corners and an opaque middle, the
// rectangle kCore, in colours that change along both axes.
constexpr SDL_Rect kCore{5, 4, 30, 22};
SDL_Texture* MakeCard(SDL_Renderer* renderer) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        return nullptr;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const int edge = std::min({x, y, s->w - 1 - x, s->h - 1 - y});
            const bool corner = std::min(x, s->w - 1 - x) + std::min(y, s->h - 1 - y) < 9;
            const bool inside =
                x >= kCore.x && y >= kCore.y && x < kCore.x + kCore.w && y < kCore.y + kCore.h;
            Uint32 alpha = edge < 2 ? 0 : edge < 4 || corner ? 0x90 : 0xff;
            if (inside)
                alpha = 0xff;
            const Uint32 rgb = (Uint32(x * 6) << 16) | (Uint32(y * 8) << 8) | Uint32(x * y);
            row[x] = alpha << 24 | rgb;
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (t)
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

TEST_F(ScaledCopiesTest, APictureDrawnAroundItsOpaqueCorePutsTheColoursSdlsBlendPuts) {
    SDL_Texture* card = MakeCard(copied.renderer);
    SDL_Texture* directCard = MakeCard(direct.renderer);
    ASSERT_NE(card, nullptr) << SDL_GetError();
    ASSERT_NE(directCard, nullptr) << SDL_GetError();
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Rect whole{0, 0, kWidth, kHeight};
    const SDL_Rect bars{20, 0, 120, kHeight};
    SDL_Texture* coreCopy = CoreCopy(card, kCore);
    struct Case {
        const char* what;
        float x, y;
        SDL_Rect clip;
    };
    for (const Case& c : std::vector<Case>{
             {"inside", 30, 40, whole},
             {"from fractions of pixels", 30.6f, 40.4f, whole},
             {"past the top left edge", -12.5f, -8, whole},
             {"past the bottom right edge", 140, 100, whole},
             {"cut by the clip", 10, 40, bars},
         }) {
        for (const test::SoftwareTarget* t : {&copied, &direct}) {
            Clear(*t);
            SDL_RenderSetClipRect(t->renderer, &c.clip);
        }
        const auto v = Quad(c.x, c.y, 40, 30, white);
        const auto copy = AsUprightCopy(v.data(), 4, kQuadIndices, 6);
        ASSERT_TRUE(copy) << c.what;
        ASSERT_TRUE(DrawAroundOpaqueCore(copied.renderer, card, kCore, coreCopy, copy->box))
            << c.what;
        SDL_RenderGeometry(direct.renderer, directCard, v.data(), 4, kQuadIndices, 6);
        EXPECT_TRUE(SameBytes(true)) << c.what;
    }

    // A check of the check: a core that takes in see-through pixels shows.
    Clear(copied);
    Clear(direct);
    const auto v = Quad(30, 40, 40, 30, white);
    const SDL_Rect tooBig{kCore.x - 2, kCore.y, kCore.w + 2, kCore.h};
    SDL_Texture* tooBigCopy = CoreCopy(card, tooBig);
    ASSERT_TRUE(DrawAroundOpaqueCore(copied.renderer, card, tooBig, tooBigCopy,
                                     AsUprightCopy(v.data(), 4, kQuadIndices, 6)->box));
    SDL_RenderGeometry(direct.renderer, directCard, v.data(), 4, kQuadIndices, 6);
    EXPECT_FALSE(SameBytes(true));

    // Only at its own size, and only with a core and its copy.
    const auto grown = Quad(30, 40, 44, 33, white);
    EXPECT_FALSE(DrawAroundOpaqueCore(copied.renderer, card, kCore, coreCopy,
                                      AsUprightCopy(grown.data(), 4, kQuadIndices, 6)->box));
    EXPECT_FALSE(DrawAroundOpaqueCore(copied.renderer, card, SDL_Rect{0, 0, 0, 0}, coreCopy,
                                      AsUprightCopy(v.data(), 4, kQuadIndices, 6)->box));
    EXPECT_FALSE(DrawAroundOpaqueCore(copied.renderer, card, kCore, nullptr,
                                      AsUprightCopy(v.data(), 4, kQuadIndices, 6)->box));
    SDL_DestroyTexture(coreCopy);
    SDL_DestroyTexture(tooBigCopy);
    SDL_DestroyTexture(card);
    SDL_DestroyTexture(directCard);
}

TEST_F(ScaledCopiesTest, AStretchedCopyPutsTheBytesSdlsStretchPuts) {
    struct Case {
        const char* what;
        float x, y, w, h;
        SDL_Color color;
        bool opaque = false;
        bool fade = false;  // an opaque picture blended at its alpha, as the renderer fades one
    };
    const SDL_Color white{255, 255, 255, 255};
    const std::vector<Case> cases = {
        {"grown", 20, 15, 72, 51, white},
        {"shrunk", 30, 40, 31, 22, white},
        {"at fractions of pixels", 20.6f, 15.3f, 55.7f, 41.9f, white},
        {"tinted and see-through", 20, 15, 60, 45, {204, 102, 255, 160}},
        {"tinted, large", 30, 20, 96, 72, {120, 200, 60, 255}},
        {"past the top left edge", -13.4f, -9.8f, 64, 48, white},
        {"past the bottom right edge", 120, 95, 50, 37, {255, 255, 255, 200}},
        {"opaque, grown", 10, 10, 100, 75, white, true},
        {"opaque, past an edge", 130, -20, 52, 39, white, true},
        {"opaque, fading", 10, 10, 100, 75, {255, 255, 255, 100}, true, true},
    };
    for (const Case& c : cases) {
        SDL_Texture* picture = MakePicture(copied.renderer, c.opaque);
        SDL_Texture* directPicture = MakePicture(direct.renderer, c.opaque);
        ASSERT_NE(picture, nullptr) << SDL_GetError();
        ASSERT_NE(directPicture, nullptr) << SDL_GetError();
        if (c.fade) {
            SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureBlendMode(directPicture, SDL_BLENDMODE_BLEND);
        }
        ScaledCopies copies(copied.renderer);
        const SDL_Rect clip{0, 0, kWidth, kHeight};
        SDL_RenderSetClipRect(copied.renderer, &clip);
        SDL_RenderSetClipRect(direct.renderer, &clip);
        // Twice: the copy made, then the copy kept.
        for (int picture_ = 0; picture_ < 2; ++picture_) {
            Clear(copied);
            Clear(direct);
            const auto v = Quad(c.x, c.y, c.w, c.h, c.color);
            const auto copy = AsUprightCopy(v.data(), 4, kQuadIndices, 6);
            ASSERT_TRUE(copy) << c.what;
            ASSERT_TRUE(copies.Draw(picture, 1, *copy, clip, kWidth, kHeight))
                << c.what << ": " << SDL_GetError();
            SDL_RenderGeometry(direct.renderer, directPicture, v.data(), 4, kQuadIndices, 6);
            EXPECT_TRUE(SameBytes()) << c.what << (picture_ ? ", the copy kept" : "");
            copies.EndPicture();
        }
        EXPECT_EQ(copies.CopyCount(), 1u) << c.what;
        SDL_DestroyTexture(picture);
        SDL_DestroyTexture(directPicture);
    }
}

// A large see-through picture drawn faded comes from a copy made faded and tinted, one for each
// tint: SDL's colours within two steps of a channel, without its modulated blend.
TEST_F(ScaledCopiesTest, ALargeFadedPictureIsDrawnFromACopyMadeFaded) {
    struct Case {
        const char* what;
        float x, y, w, h;
        SDL_Color color;
    };
    const std::vector<Case> cases = {
        {"faded", 10, 10, 100, 75, {255, 255, 255, 90}},
        {"tinted and faded", 5, 8, 120, 90, {204, 102, 255, 160}},
        {"past the bottom right edge, faded", 90, 70, 110, 82, {255, 255, 255, 200}},
    };
    SDL_Texture* picture = MakePicture(copied.renderer, false);
    SDL_Texture* directPicture = MakePicture(direct.renderer, false);
    ASSERT_NE(picture, nullptr) << SDL_GetError();
    ASSERT_NE(directPicture, nullptr) << SDL_GetError();
    const SDL_Rect clip{0, 0, kWidth, kHeight};
    SDL_RenderSetClipRect(copied.renderer, &clip);
    SDL_RenderSetClipRect(direct.renderer, &clip);
    for (const Case& c : cases) {
        ScaledCopies copies(copied.renderer);
        for (int picture_ = 0; picture_ < 2; ++picture_) {
            Clear(copied);
            Clear(direct);
            const auto v = Quad(c.x, c.y, c.w, c.h, c.color);
            const auto copy = AsUprightCopy(v.data(), 4, kQuadIndices, 6);
            ASSERT_TRUE(copy) << c.what;
            ASSERT_GE(copy->box.w * copy->box.h, ScaledCopies::kLeastFadedArea) << c.what;
            ASSERT_TRUE(copies.Draw(picture, 1, *copy, clip, kWidth, kHeight)) << c.what;
            SDL_RenderGeometry(direct.renderer, directPicture, v.data(), 4, kQuadIndices, 6);
            EXPECT_LE(MostOff(), 2) << c.what << (picture_ ? ", the copy kept" : "");
            copies.EndPicture();
        }
        EXPECT_EQ(copies.CopyCount(), 1u) << c.what;
    }

    // At its own size too (a dimmed button), the clip cutting it or not.
    SDL_Texture* large = MakePicture(copied.renderer, false, 80, 60);
    SDL_Texture* directLarge = MakePicture(direct.renderer, false, 80, 60);
    ASSERT_NE(large, nullptr) << SDL_GetError();
    ASSERT_NE(directLarge, nullptr) << SDL_GetError();
    for (const SDL_Rect& cut : {clip, SDL_Rect{0, 0, 60, 50}}) {
        ScaledCopies copies(copied.renderer);
        Clear(copied);
        Clear(direct);
        SDL_RenderSetClipRect(copied.renderer, &cut);
        SDL_RenderSetClipRect(direct.renderer, &cut);
        const auto v = Quad(20, 15, 80, 60, {255, 255, 255, 77});
        ASSERT_TRUE(copies.Draw(large, 2, *AsUprightCopy(v.data(), 4, kQuadIndices, 6), cut, kWidth,
                                kHeight));
        SDL_RenderGeometry(direct.renderer, directLarge, v.data(), 4, kQuadIndices, 6);
        EXPECT_LE(MostOff(), 2) << "at its own size, clipped to " << cut.w << " x " << cut.h;
    }
    SDL_RenderSetClipRect(copied.renderer, &clip);
    SDL_RenderSetClipRect(direct.renderer, &clip);
    SDL_DestroyTexture(large);
    SDL_DestroyTexture(directLarge);

    ScaledCopies copies(copied.renderer);
    for (const Uint8 alpha : {90, 91, 90}) {
        const auto v = Quad(10, 10, 100, 75, {255, 255, 255, alpha});
        ASSERT_TRUE(copies.Draw(picture, 1, *AsUprightCopy(v.data(), 4, kQuadIndices, 6), clip,
                                kWidth, kHeight));
    }
    EXPECT_EQ(copies.CopyCount(), 2u) << "one copy for each tint";
    SDL_DestroyTexture(picture);
    SDL_DestroyTexture(directPicture);
}

// What SDL would not stretch whole, or not stretch at all, is left to it, and nothing drawn.
TEST_F(ScaledCopiesTest, QuadsSdlDrawsOtherwiseAreLeftAlone) {
    SDL_Texture* picture = MakePicture(copied.renderer, false);
    ASSERT_NE(picture, nullptr) << SDL_GetError();
    ScaledCopies copies(copied.renderer);
    const SDL_Rect whole{0, 0, kWidth, kHeight};
    const SDL_Rect bars{20, 0, 120, kHeight};  // a wide window's view between bars
    struct Case {
        const char* what;
        float x, y, w, h;
        SDL_Rect clip;
        bool drawn;
        Uint8 alpha = 255;
    };
    for (const Case& c : std::vector<Case>{
             {"at its own size", 30, 30, 40, 30, whole, false},
             {"faded at its own size, small", 30, 30, 40, 30, whole, false, 90},
             {"at its own size from a fraction", 30.5f, 30.5f, 40.2f, 30.7f, whole, false},
             {"cut by the clip within the output", 10, 30, 60, 45, bars, false},
             {"inside the clip", 30, 30, 60, 45, bars, true},
             {"past the output's edge across the clip", 130, 30, 60, 45, bars, true},
         }) {
        Clear(copied);
        const auto v = Quad(c.x, c.y, c.w, c.h, {255, 255, 255, c.alpha});
        const auto copy = AsUprightCopy(v.data(), 4, kQuadIndices, 6);
        ASSERT_TRUE(copy) << c.what;
        EXPECT_EQ(copies.Draw(picture, 1, *copy, c.clip, kWidth, kHeight), c.drawn) << c.what;
        copies.EndPicture();
        EXPECT_EQ(copies.CopyCount(), c.drawn ? 1u : 0u) << c.what;
    }
    SDL_DestroyTexture(picture);
}

TEST_F(ScaledCopiesTest, ACopyIsKeptWhileRecentPicturesDrawIt) {
    SDL_Texture* picture = MakePicture(copied.renderer, false);
    ASSERT_NE(picture, nullptr) << SDL_GetError();
    ScaledCopies copies(copied.renderer);
    const SDL_Rect clip{0, 0, kWidth, kHeight};
    const SDL_Color white{255, 255, 255, 255}, faded{255, 255, 255, 90};
    auto drawPicture = [&](std::initializer_list<std::pair<float, SDL_Color>> widths) {
        for (const auto& [w, color] : widths) {
            const auto v = Quad(10, 10, w, w * 0.75f, color);
            EXPECT_TRUE(copies.Draw(picture, 7, *AsUprightCopy(v.data(), 4, kQuadIndices, 6), clip,
                                    kWidth, kHeight));
        }
        copies.EndPicture();
        return copies.CopyCount();
    };
    EXPECT_EQ(drawPicture({{60, white}}), 1u);
    EXPECT_EQ(drawPicture({{60, white}, {60, faded}}), 1u) << "one copy per picture and size";
    EXPECT_EQ(drawPicture({{60, white}, {80, white}}), 2u);
    for (uint64_t i = 1; i < ScaledCopies::kKeptPictures; ++i)
        ASSERT_EQ(drawPicture({{80, white}}), 2u) << "kept over " << i << " pictures";
    EXPECT_EQ(drawPicture({{80, white}}), 1u) << "the copy no recent picture drew is dropped";
    EXPECT_EQ(copies.Bytes(), 80u * 60u * 4u);

    // Past the bytes allowed, the least recently drawn go first, whatever their age: the 80 px
    // copy, then one of three drawn together.
    constexpr int kBig = 1000;  // under half of kMostBytes a copy, far past the output's edge
    static_assert(ScaledCopies::kMostBytes / (kBig * kBig * 4) == 2);
    for (int i = 0; i < 3; ++i) {
        const auto v = Quad(-900, -900, kBig, static_cast<float>(kBig - i), white);
        ASSERT_TRUE(copies.Draw(picture, 7, *AsUprightCopy(v.data(), 4, kQuadIndices, 6), clip,
                                kWidth, kHeight));
    }
    EXPECT_EQ(drawPicture({}), 2u);
    EXPECT_LE(copies.Bytes(), ScaledCopies::kMostBytes);
    EXPECT_GT(copies.Bytes(), ScaledCopies::kMostBytes / 2) << "no more dropped than needed";
    SDL_DestroyTexture(picture);
}

}  // namespace
}  // namespace engine
