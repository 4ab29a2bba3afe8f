// Turned pictures on SDL's software renderer: which quads are turned rectangles showing a whole
// picture, and a turned copy lands where SDL's triangles put the same quad, the right way round
// and tinted alike; the copies are kept only while pictures draw them.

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

class TurnedCopiesTest : public ::testing::Test {
  protected:
    static constexpr int kSide = 200;

    void SetUp() override {
        ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
        ASSERT_NE(other.renderer, nullptr) << SDL_GetError();
        picture = MakePicture(target.renderer);
        otherPicture = MakePicture(other.renderer);
        ASSERT_NE(picture, nullptr) << SDL_GetError();
        ASSERT_NE(otherPicture, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        SDL_DestroyTexture(picture);
        SDL_DestroyTexture(otherPicture);
    }

    // Four quarters of different colours, one of them half see-through, inside a clear
    // border: any turn, mirroring or tint drawn wrong shows in many pixels.
    static SDL_Texture* MakePicture(SDL_Renderer* renderer) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 80, 50, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s)
            return nullptr;
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                const bool border = x < 2 || y < 2 || x >= s->w - 2 || y >= s->h - 2;
                const bool right = x >= s->w / 2, bottom = y >= s->h / 2;
                const Uint32 colour = right ? (bottom ? 0x80e0e020u : 0xff2040e0u)
                                            : (bottom ? 0xff20c040u : 0xffe03020u);
                row[x] = border ? 0 : colour;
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

    // The share of pixels, within the quad's box, that differ between the two targets by more
    // than a little in some channel.
    double DifferingShare() {
        SDL_RenderFlush(target.renderer);
        SDL_RenderFlush(other.renderer);
        int differing = 0, total = 0;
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
                ++total;
            }
        }
        return static_cast<double>(differing) / total;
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
    SDL_Texture* picture = nullptr;
    SDL_Texture* otherPicture = nullptr;
};

// The turned copy and SDL's triangles sample the same picture at the nearest texel, each its
// own way: they part only along the edges.
TEST_F(TurnedCopiesTest, ATurnedCopyShowsWhatTrianglesShow) {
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
    };
    TurnedCopies copies(target.renderer);
    for (const Case& c : cases) {
        Clear(target);
        Clear(other);
        const auto v =
            Quad(97.3f, 102.6f, 80 * c.scale, 50 * c.scale, c.degrees, c.tint, c.mirrored);
        const auto quad = AsTurnedQuad(v.data(), 4, kQuadIndices, 6);
        ASSERT_TRUE(quad) << c.what;
        ASSERT_TRUE(copies.Draw(picture, 1, *quad, c.tint)) << c.what << ": " << SDL_GetError();
        SDL_RenderGeometry(other.renderer, otherPicture, v.data(), 4, kQuadIndices, 6);
        // The quad covers some 10 % of the target (25 % scaled); its edges a few hundredths.
        EXPECT_LT(DifferingShare(), 0.02) << c.what;
        copies.EndPicture();
    }

    // A check of the check: drawn turned the other way, or mirrored, the quad parts in many
    // more pixels.
    const SDL_Color white{255, 255, 255, 255};
    const auto v = Quad(97.3f, 102.6f, 80, 50, 30, white);
    for (const auto& wrong :
         {Quad(97.3f, 102.6f, 80, 50, -30, white), Quad(97.3f, 102.6f, 80, 50, 30, white, true)}) {
        Clear(target);
        Clear(other);
        ASSERT_TRUE(copies.Draw(picture, 1, *AsTurnedQuad(v.data(), 4, kQuadIndices, 6), white));
        SDL_RenderGeometry(other.renderer, otherPicture, wrong.data(), 4, kQuadIndices, 6);
        EXPECT_GT(DifferingShare(), 0.04);
    }
}

// Over many turns and places, the picture lands where it belongs: its middle (see Middle) where
// the upright picture's middle goes when turned and moved onto the quad, within half a pixel
// and without leaning any way. (SDL's triangles, which cut their corners to whole pixels, stray
// twice as far, half a pixel up and left on average.)
TEST_F(TurnedCopiesTest, ATurnedCopyLandsWithinHalfAPixel) {
    Clear(target);
    const SDL_Rect upright{60, 70, 80, 50};
    SDL_RenderCopy(target.renderer, picture, nullptr, &upright);
    const SDL_FPoint own = Middle();
    const double ownX = own.x - (upright.x + 40.0), ownY = own.y - (upright.y + 25.0);

    TurnedCopies copies(target.renderer);
    const SDL_Color white{255, 255, 255, 255};
    double sumX = 0, sumY = 0, sumSquares = 0;
    constexpr int kTurns = 60;
    for (int i = 0; i < kTurns; ++i) {
        const double degrees = 7.3 + 360.0 * i / kTurns;
        const float scale = i % 3 == 0 ? 1.0f : i % 3 == 1 ? 1.7f : 0.8f;
        const float cx = 100 + 0.37f * static_cast<float>(i % 7) / 7;
        const float cy = 100 + 0.61f * static_cast<float>(i % 5) / 5;
        Clear(target);
        const auto v = Quad(cx, cy, 80 * scale, 50 * scale, degrees, white);
        ASSERT_TRUE(copies.Draw(picture, 1, *AsTurnedQuad(v.data(), 4, kQuadIndices, 6), white));
        copies.EndPicture();
        const SDL_FPoint got = Middle();
        const double a = degrees * kPi / 180;
        const double wantX = cx + scale * (std::cos(a) * ownX - std::sin(a) * ownY);
        const double wantY = cy + scale * (std::sin(a) * ownX + std::cos(a) * ownY);
        sumX += got.x - wantX;
        sumY += got.y - wantY;
        sumSquares += (got.x - wantX) * (got.x - wantX) + (got.y - wantY) * (got.y - wantY);
    }
    EXPECT_LT(std::abs(sumX / kTurns), 0.15);
    EXPECT_LT(std::abs(sumY / kTurns), 0.15);
    EXPECT_LT(std::sqrt(sumSquares / kTurns), 0.5);
}

// Sparks and dust, and pictures drawn far under their own size, cost less as triangles: the
// turned copies leave them (and the target) alone.
TEST_F(TurnedCopiesTest, SmallAndShrunkQuadsAreLeftToTheTriangles) {
    TurnedCopies copies(target.renderer);
    const SDL_Color gold{255, 215, 90, 200};
    struct Case {
        const char* what;
        float scale;
        bool drawn;
    };
    for (const Case& c : std::vector<Case>{{"at its own size", 1, true},
                                           {"a little under it", 0.8f, true},
                                           {"at a third of it", 0.34f, false},
                                           {"a spark", 0.12f, false}}) {
        Clear(target);
        const auto v = Quad(100, 100, 80 * c.scale, 50 * c.scale, 30, gold);
        EXPECT_EQ(copies.Draw(picture, 1, *AsTurnedQuad(v.data(), 4, kQuadIndices, 6), gold),
                  c.drawn)
            << c.what;
        SDL_RenderFlush(target.renderer);
        EXPECT_EQ(Middle().x >= 0, c.drawn) << c.what;
        copies.EndPicture();
    }
    EXPECT_EQ(copies.CopyCount(), 0u);
}

TEST_F(TurnedCopiesTest, ACopyIsKeptWhilePicturesDrawIt) {
    TurnedCopies copies(target.renderer);
    const SDL_Color violet{204, 102, 255, 230}, green{76, 230, 128, 230};
    const auto v = Quad(100, 100, 80, 50, 30, violet);
    const TurnedQuad quad = *AsTurnedQuad(v.data(), 4, kQuadIndices, 6);
    auto drawPicture = [&](std::initializer_list<SDL_Color> tints) {
        for (SDL_Color tint : tints)
            EXPECT_TRUE(copies.Draw(picture, 7, quad, tint));
        copies.EndPicture();
        return copies.CopyCount();
    };
    EXPECT_EQ(drawPicture({violet}), 1u);
    EXPECT_EQ(drawPicture({violet, violet}), 1u) << "one copy per picture and tint";
    EXPECT_EQ(drawPicture({violet, green}), 2u);
    EXPECT_EQ(drawPicture({green}), 1u) << "the copy a picture did not draw is dropped";
    EXPECT_EQ(drawPicture({}), 0u);
}

}  // namespace
}  // namespace engine
