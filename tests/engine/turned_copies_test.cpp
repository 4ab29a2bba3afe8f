// Turned pictures on SDL's software renderer: which quads are turned rectangles showing a whole
// picture; a small picture drawn from its turns made ahead and a larger one drawn as SDL's
// turned copy land where SDL's triangles put the same quad, the right way round and tinted
// alike; which quads are left to the triangles; the turns are kept and shared, the copies only
// while pictures draw them.

#include "platform/sdl/turned_copies.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/software_target.h"

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// The corners of a w x h picture centred on (cx, cy), turned clockwise by `degrees`, mirrored
// left to right first when asked; in the draw list's order (top left, top right, bottom right,
// bottom left of the picture).
std::vector<SDL_Vertex> Quad(float cx, float cy, float w, float h, double degrees, SDL_Color c,
                             bool mirrored = false) {
    const float a = static_cast<float>(degrees * kPi / 180);
    const float cs = std::cos(a), sn = std::sin(a);
    const float m = mirrored ? -1.0f : 1.0f;
    const float lx[4] = {-w / 2, w / 2, w / 2, -w / 2};
    const float ly[4] = {-h / 2, -h / 2, h / 2, h / 2};
    const float u[4] = {0, 1, 1, 0};
    const float v[4] = {0, 0, 1, 1};
    std::vector<SDL_Vertex> out;
    for (int i = 0; i < 4; ++i) {
        const float x = m * lx[i], y = ly[i];
        out.push_back({{cx + x * cs - y * sn, cy + x * sn + y * cs}, c, {u[i], v[i]}});
    }
    return out;
}

TEST(TurnedQuadTest, OnlyTurnedRectanglesShowingAWholePictureAreTurnedQuads) {
    const SDL_Color white{255, 255, 255, 255};
    struct Case {
        const char* what;
        std::vector<SDL_Vertex> v;
        std::vector<int> indices;
        bool turned;
        double degrees = 0;
        bool mirrored = false;
    };
    const std::vector<int> quad(kQuadIndices, kQuadIndices + 6);
    std::vector<Case> cases = {
        {"turned a little", Quad(100, 80, 60, 40, 30, white), quad, true, 30},
        {"turned past a half turn", Quad(100, 80, 60, 40, 200, white), quad, true, -160},
        {"turned backwards", Quad(100, 80, 60, 40, -75, white), quad, true, -75},
        {"mirrored and turned", Quad(100, 80, 60, 40, 50, white, true), quad, true, 50, true},
        {"the other diagonal", Quad(100, 80, 60, 40, 30, white), {0, 1, 3, 1, 2, 3}, true, 30},
        {"upright", Quad(100, 80, 60, 40, 0, white), quad, false},
        {"upright, mirrored", Quad(100, 80, 60, 40, 0, white, true), quad, true, 0, true},
        {"upside down", Quad(100, 80, 60, 40, 180, white, true), quad, true, 180, true},
        {"a quarter turn", Quad(100, 80, 60, 40, 90, white), quad, true, 90},
        {"two triangles that leave a gap",
         Quad(100, 80, 60, 40, 30, white),
         {0, 1, 2, 0, 1, 3},
         false},
        {"a corner repeated", Quad(100, 80, 60, 40, 30, white), {0, 1, 1, 0, 2, 3}, false},
    };
    Case skewed{"a parallelogram", Quad(100, 80, 60, 40, 30, white), quad, false};
    skewed.v[2].position.x += 6;
    skewed.v[3].position.x += 6;
    cases.push_back(skewed);
    Case part{"part of a picture", Quad(100, 80, 60, 40, 30, white), quad, false};
    part.v[1].tex_coord.x = part.v[2].tex_coord.x = 0.5f;
    cases.push_back(part);
    Case shaded{"corners of two colours", Quad(100, 80, 60, 40, 30, white), quad, false};
    shaded.v[2].color = {255, 0, 0, 255};
    cases.push_back(shaded);
    Case tiny{"under a pixel across", Quad(100, 80, 0.5f, 40, 30, white), quad, false};
    cases.push_back(tiny);

    for (const Case& c : cases) {
        const auto got = AsTurnedQuad(c.v.data(), static_cast<int>(c.v.size()), c.indices.data(),
                                      static_cast<int>(c.indices.size()));
        ASSERT_EQ(got.has_value(), c.turned) << c.what;
        if (!got)
            continue;
        EXPECT_NEAR(std::remainder(got->degrees - c.degrees, 360.0), 0, 1e-3) << c.what;
        EXPECT_EQ(got->mirrored, c.mirrored) << c.what;
        EXPECT_NEAR(got->centre.x, 100, 1e-3) << c.what;
        EXPECT_NEAR(got->centre.y, 80, 1e-3) << c.what;
        EXPECT_NEAR(got->width, 60, 1e-3) << c.what;
        EXPECT_NEAR(got->height, 40, 1e-3) << c.what;
    }
    const auto corners = Quad(100, 80, 60, 40, 30, white);
    EXPECT_FALSE(AsTurnedQuad(corners.data(), 3, kQuadIndices, 3)) << "a single triangle";
}

// The same pattern at two sizes: one small enough to be turned ahead, one drawn as SDL's turned
// copy.
struct Size {
    const char* what;
    int width;
    int height;
};
constexpr Size kSmall{"a small picture", 56, 35};
constexpr Size kLarge{"a larger picture", 120, 75};
constexpr Size kTiny{"a tiny picture", 24, 15};  // under the turned copies' least area
static_assert(kSmall.width * kSmall.height <= TurnedCopies::kMostTurnedArea &&
              kLarge.width * kLarge.height > TurnedCopies::kMostTurnedArea);

class TurnedCopiesTest : public ::testing::Test {
  protected:
    static constexpr int kSide = 320;
    static constexpr float kMiddle = kSide / 2.0f;

    void SetUp() override {
        ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
        ASSERT_NE(other.renderer, nullptr) << SDL_GetError();
        for (const Size& size : {kSmall, kLarge}) {
            pictures.push_back(MakePicture(target.renderer, size));
            otherPictures.push_back(MakePicture(other.renderer, size));
            ASSERT_NE(pictures.back(), nullptr) << SDL_GetError();
            ASSERT_NE(otherPictures.back(), nullptr) << SDL_GetError();
        }
    }
    void TearDown() override {
        for (SDL_Texture* t : pictures)
            SDL_DestroyTexture(t);
        for (SDL_Texture* t : otherPictures)
            SDL_DestroyTexture(t);
    }
    SDL_Texture* Picture(const Size& size) { return pictures[size.width == kSmall.width ? 0 : 1]; }
    SDL_Texture* OtherPicture(const Size& size) {
        return otherPictures[size.width == kSmall.width ? 0 : 1];
    }

    // Four quarters of different colours, one of them half see-through, inside a clear
    // border (the whole picture clear when asked): any turn, mirroring or tint drawn wrong
    // shows in many pixels.
    static SDL_Texture* MakePicture(SDL_Renderer* renderer, const Size& size, bool clear = false) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
        if (!s)
            return nullptr;
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                const bool border = x < 2 || y < 2 || x >= s->w - 2 || y >= s->h - 2;
                const bool right = x >= s->w / 2, bottom = y >= s->h / 2;
                const Uint32 colour = right ? (bottom ? 0x80e0e020u : 0xff2040e0u)
                                            : (bottom ? 0xff20c040u : 0xffe03020u);
                row[x] = border || clear ? 0 : colour;
            }
        }
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        SDL_FreeSurface(s);
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        return t;
    }

    static void Clear(const test::SoftwareTarget& t) {
        SDL_SetRenderDrawColor(t.renderer, 240, 230, 200, 255);
        SDL_RenderClear(t.renderer);
    }

    // The pixels that differ between the two targets by more than a little in some channel.
    int DifferingPixels() {
        SDL_RenderFlush(target.renderer);
        SDL_RenderFlush(other.renderer);
        int differing = 0;
        for (int y = 0; y < kSide; ++y) {
            const auto* a =
                reinterpret_cast<const Uint8*>(target.surface->pixels) + y * target.surface->pitch;
            const auto* b =
                reinterpret_cast<const Uint8*>(other.surface->pixels) + y * other.surface->pitch;
            for (int x = 0; x < kSide * 4; x += 4) {
                bool lit = false;
                for (int c = 0; c < 3; ++c)
                    lit |= std::abs(int(a[x + c]) - int(b[x + c])) > 24;
                differing += lit;
            }
        }
        return differing;
    }

    // The middle of what is drawn on the target: the mean place of its pixels, each weighed by
    // how far its colour is from the backdrop; (-1, -1) when nothing is.
    SDL_FPoint Middle() {
        SDL_RenderFlush(target.renderer);
        double sx = 0, sy = 0, sw = 0;
        for (int y = 0; y < kSide; ++y) {
            const auto* row =
                reinterpret_cast<const Uint8*>(target.surface->pixels) + y * target.surface->pitch;
            for (int x = 0; x < kSide; ++x) {
                const Uint8* p = row + 4 * x;  // B, G, R, A
                const double w = std::abs(p[2] - 240) + std::abs(p[1] - 230) + std::abs(p[0] - 200);
                sx += w * (x + 0.5);
                sy += w * (y + 0.5);
                sw += w;
            }
        }
        if (sw == 0)
            return {-1, -1};  // nothing but the backdrop
        return {static_cast<float>(sx / sw), static_cast<float>(sy / sw)};
    }

    test::SoftwareTarget target{kSide, kSide};
    test::SoftwareTarget other{kSide, kSide};  // drawn by SDL's triangles
    std::vector<SDL_Texture*> pictures;        // kSmall's, kLarge's
    std::vector<SDL_Texture*> otherPictures;
};

// Both ways and SDL's triangles sample the same picture at the nearest texel, each its own way:
// they part only along the edges, in a band of a pixel or two round the quad (a small picture's
// turn also by up to half a texel at its corners); drawn wrong, the quad parts in many more.
TEST_F(TurnedCopiesTest, ATurnedPictureShowsWhatTrianglesShow) {
    struct Case {
        const char* what;
        double degrees;
        float scale;
        SDL_Color tint;
        bool mirrored;
    };
    const std::vector<Case> cases = {
        {"turned", 30, 1, {255, 255, 255, 255}, false},
        {"turned the other way past a quarter", -110, 1, {255, 255, 255, 255}, false},
        {"mirrored", 60, 1, {255, 255, 255, 255}, true},
        {"mirrored, upright", 0, 1, {255, 255, 255, 255}, true},
        {"upside down, tinted", 180, 1, {204, 102, 255, 230}, true},
        {"tinted and see-through", 160, 1, {204, 102, 255, 230}, false},
        {"scaled up, faded", 45, 1.6f, {255, 255, 255, 128}, false},
        {"scaled down, turned a little", 7.5, 0.8f, {255, 255, 255, 255}, false},
    };
    TurnedCopies copies(target.renderer);
    for (const Size& size : {kSmall, kLarge}) {
        for (const Case& c : cases) {
            Clear(target);
            Clear(other);
            const float w = static_cast<float>(size.width) * c.scale;
            const float h = static_cast<float>(size.height) * c.scale;
            const auto v =
                Quad(kMiddle - 2.7f, kMiddle + 2.6f, w, h, c.degrees, c.tint, c.mirrored);
            const auto quad = AsTurnedQuad(v.data(), 4, kQuadIndices, 6);
            ASSERT_TRUE(quad) << size.what << ", " << c.what;
            ASSERT_TRUE(copies.Draw(Picture(size), 1, *quad, c.tint))
                << size.what << ", " << c.what << ": " << SDL_GetError();
            SDL_RenderGeometry(other.renderer, OtherPicture(size), v.data(), 4, kQuadIndices, 6);
            const float perimeter = 2 * (w + h);
            EXPECT_LT(DifferingPixels(), 2.5f * perimeter) << size.what << ", " << c.what;
            copies.EndPicture();
        }

        // A check of the check: turned the other way, or mirrored.
        const SDL_Color white{255, 255, 255, 255};
        const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
        const auto v = Quad(kMiddle, kMiddle, w, h, 30, white);
        for (const auto& wrong : {Quad(kMiddle, kMiddle, w, h, -30, white),
                                  Quad(kMiddle, kMiddle, w, h, 30, white, true)}) {
            Clear(target);
            Clear(other);
            ASSERT_TRUE(
                copies.Draw(Picture(size), 1, *AsTurnedQuad(v.data(), 4, kQuadIndices, 6), white));
            SDL_RenderGeometry(other.renderer, OtherPicture(size), wrong.data(), 4, kQuadIndices,
                               6);
            EXPECT_GT(DifferingPixels(), 8 * 2 * (w + h)) << size.what;
        }
    }
}

// Over many turns and places, the picture lands where it belongs: its middle (see Middle) where
// the upright picture's middle goes when turned and moved onto the quad, within half a pixel
// and without leaning any way. (SDL's triangles, which cut their corners to whole pixels, stray
// twice as far, half a pixel up and left on average.)
TEST_F(TurnedCopiesTest, ATurnedPictureLandsWithinHalfAPixel) {
    const SDL_Color white{255, 255, 255, 255};
    for (const Size& size : {kSmall, kLarge}) {
        Clear(target);
        const SDL_Rect upright{60, 70, size.width, size.height};
        SDL_RenderCopy(target.renderer, Picture(size), nullptr, &upright);
        const SDL_FPoint own = Middle();
        const double ownX = own.x - (upright.x + size.width / 2.0);
        const double ownY = own.y - (upright.y + size.height / 2.0);

        TurnedCopies copies(target.renderer);
        double sumX = 0, sumY = 0, sumSquares = 0;
        constexpr int kTurns = 60;
        for (int i = 0; i < kTurns; ++i) {
            const double degrees = 7.3 + 360.0 * i / kTurns;
            const float scale = i % 3 == 0 ? 1.0f : i % 3 == 1 ? 1.7f : 0.8f;
            const float cx = kMiddle + 0.37f * static_cast<float>(i % 7) / 7;
            const float cy = kMiddle + 0.61f * static_cast<float>(i % 5) / 5;
            Clear(target);
            const auto v = Quad(cx, cy, static_cast<float>(size.width) * scale,
                                static_cast<float>(size.height) * scale, degrees, white);
            ASSERT_TRUE(
                copies.Draw(Picture(size), 1, *AsTurnedQuad(v.data(), 4, kQuadIndices, 6), white));
            copies.EndPicture();
            const SDL_FPoint got = Middle();
            const double a = degrees * kPi / 180;
            const double wantX = cx + scale * (std::cos(a) * ownX - std::sin(a) * ownY);
            const double wantY = cy + scale * (std::sin(a) * ownX + std::cos(a) * ownY);
            sumX += got.x - wantX;
            sumY += got.y - wantY;
            sumSquares += (got.x - wantX) * (got.x - wantX) + (got.y - wantY) * (got.y - wantY);
        }
        EXPECT_LT(std::abs(sumX / kTurns), 0.15) << size.what;
        EXPECT_LT(std::abs(sumY / kTurns), 0.15) << size.what;
        EXPECT_LT(std::sqrt(sumSquares / kTurns), 0.5) << size.what;
    }
}

// Which way each quad goes, drawn in two pictures alike: a small picture is drawn from its
// turns at any size up to a little over its own, on a quad of its proportions, when it has
// see-through parts; a quad that is not goes as a turned copy, unless it is small or well under
// its picture's size, which costs less as triangles: those are left alone (and the target with
// them). A picture with nothing to show is drawn as nothing.
TEST_F(TurnedCopiesTest, EachQuadGoesTheCheapestFaithfulWay) {
    SDL_Texture* opaque = MakePicture(target.renderer, kSmall);
    SDL_Texture* clear = MakePicture(target.renderer, kSmall, true);
    ASSERT_TRUE(opaque && clear) << SDL_GetError();
    SDL_SetTextureBlendMode(opaque, SDL_BLENDMODE_NONE);
    const SDL_Color gold{255, 215, 90, 200};
    enum class Way { Turns, Copy, Triangles };
    struct Case {
        const char* what;
        SDL_Texture* picture;
        Size size;
        float scale;
        float stretch;  // of the quad's width
        Way way;
        bool shows = true;
    };
    const std::vector<Case> cases = {
        {"larger, at its own size", Picture(kLarge), kLarge, 1, 1, Way::Copy},
        {"larger, a little under it", Picture(kLarge), kLarge, 0.8f, 1, Way::Copy},
        {"larger, at a third of it", Picture(kLarge), kLarge, 0.34f, 1, Way::Triangles},
        {"larger, as small as a spark", Picture(kLarge), kLarge, 0.12f, 1, Way::Triangles},
        {"small, at its own size", Picture(kSmall), kSmall, 1, 1, Way::Turns},
        {"small, at a third of it", Picture(kSmall), kSmall, 0.34f, 1, Way::Turns},
        {"small, as small as a spark", Picture(kSmall), kSmall, 0.12f, 1, Way::Turns},
        {"small, a little over its size", Picture(kSmall), kSmall, 1.2f, 1, Way::Turns},
        {"small, half as large again", Picture(kSmall), kSmall, 1.5f, 1, Way::Copy},
        {"small, on a wider quad", Picture(kSmall), kSmall, 1, 1.5f, Way::Copy},
        {"small, on a wider quad a third of it", Picture(kSmall), kSmall, 0.34f, 1.5f,
         Way::Triangles},
        {"small and opaque", opaque, kSmall, 1, 1, Way::Copy},
        {"small and opaque, at a third of it", opaque, kSmall, 0.34f, 1, Way::Triangles},
        {"small and clear", clear, kSmall, 1, 1, Way::Turns, false},
    };
    for (const Case& c : cases) {
        TurnedCopies copies(target.renderer);
        const auto v =
            Quad(kMiddle, kMiddle, static_cast<float>(c.size.width) * c.scale * c.stretch,
                 static_cast<float>(c.size.height) * c.scale, 30, gold);
        for (int picture = 0; picture < 2; ++picture) {
            Clear(target);
            EXPECT_EQ(copies.Draw(c.picture, 1, *AsTurnedQuad(v.data(), 4, kQuadIndices, 6), gold),
                      c.way != Way::Triangles)
                << c.what;
            SDL_RenderFlush(target.renderer);
            EXPECT_EQ(Middle().x >= 0, c.way != Way::Triangles && c.shows) << c.what;
            copies.EndPicture();
        }
        EXPECT_EQ(copies.TurnCount(), c.way == Way::Turns ? 1u : 0u) << c.what;
        EXPECT_EQ(copies.CopyCount(), c.way == Way::Copy ? 1u : 0u) << c.what;
    }
    SDL_DestroyTexture(opaque);
    SDL_DestroyTexture(clear);
}

TEST_F(TurnedCopiesTest, ACopyIsKeptWhilePicturesDrawIt) {
    TurnedCopies copies(target.renderer);
    const SDL_Color violet{204, 102, 255, 230}, green{76, 230, 128, 230};
    const auto v = Quad(kMiddle, kMiddle, 120, 75, 30, violet);
    const TurnedQuad quad = *AsTurnedQuad(v.data(), 4, kQuadIndices, 6);
    auto drawPicture = [&](std::initializer_list<SDL_Color> tints) {
        for (SDL_Color tint : tints)
            EXPECT_TRUE(copies.Draw(Picture(kLarge), 7, quad, tint));
        copies.EndPicture();
        return copies.CopyCount();
    };
    EXPECT_EQ(drawPicture({violet}), 1u);
    EXPECT_EQ(drawPicture({violet, violet}), 1u) << "one copy per picture and tint";
    EXPECT_EQ(drawPicture({violet, green}), 2u);
    EXPECT_EQ(drawPicture({green}), 1u) << "the copy a picture did not draw is dropped";
    EXPECT_EQ(drawPicture({}), 0u);
    EXPECT_EQ(copies.TurnCount(), 0u);
}

// A small picture's turns serve every size and tint, and every quad turned within half a step of
// them; they outlast the pictures that do not draw them, within their bound.
TEST_F(TurnedCopiesTest, ASmallPicturesTurnsAreSharedAndKept) {
    SDL_Texture* tiny = MakePicture(target.renderer, kTiny);
    ASSERT_NE(tiny, nullptr) << SDL_GetError();
    TurnedCopies copies(target.renderer);
    const SDL_Color violet{204, 102, 255, 230}, green{76, 230, 128, 120};
    const int turns = TurnedCopies::TurnsOf(kTiny.width, kTiny.height);
    ASSERT_EQ(turns % 4, 0) << "quarter turns are among the turns";
    const double step = 360.0 / turns;
    auto draw = [&](double degrees, float scale, SDL_Color tint, bool mirrored = false) {
        const auto v = Quad(kMiddle, kMiddle, 24 * scale, 15 * scale, degrees, tint, mirrored);
        EXPECT_TRUE(copies.Draw(tiny, 7, *AsTurnedQuad(v.data(), 4, kQuadIndices, 6), tint));
        copies.EndPicture();
        return copies.TurnCount();
    };
    EXPECT_EQ(draw(30, 1, violet), 1u);
    EXPECT_EQ(draw(30, 0.3f, green), 1u) << "another size and tint, well under its own";
    EXPECT_EQ(draw(30 + 0.4 * step, 1, violet), 1u) << "a turn within half a step";
    EXPECT_EQ(draw(30 + step, 1, violet), 2u) << "a step further";
    EXPECT_EQ(draw(30, 1, violet, true), 3u) << "mirrored";
    copies.EndPicture();
    copies.EndPicture();
    EXPECT_EQ(copies.TurnCount(), 3u) << "pictures that do not draw them";

    // Every turn of a larger picture: more than the bound holds.
    const int smallTurns = TurnedCopies::TurnsOf(kSmall.width, kSmall.height);
    for (int i = 0; i < smallTurns; ++i) {
        const double degrees = 360.0 * i / smallTurns + 0.1;
        const auto v = Quad(kMiddle, kMiddle, 56, 35, degrees, violet);
        EXPECT_TRUE(
            copies.Draw(Picture(kSmall), 8, *AsTurnedQuad(v.data(), 4, kQuadIndices, 6), violet));
        copies.EndPicture();
    }
    EXPECT_GT(copies.TurnCount(), 3u);
    EXPECT_LT(copies.TurnCount(), static_cast<size_t>(smallTurns));
    EXPECT_LE(copies.TurnCount(), TurnedCopies::kMostTurns);
    SDL_DestroyTexture(tiny);
}

}  // namespace
}  // namespace engine
