/*
 * Checks the 32-bit pixel painters by setting two results side by side. The row blender is held to
 * its plain counterpart pixel for pixel, the upright painter to SDL's blit within a tolerance and
 * to a hand-computed mirrored picture, and the stretching painter to SDL's linear stretch followed
 * by the upright painter. That last check leans on the upright painter, so a failure there is best
 * settled first. Inputs come from generators with fixed seeds, so a failing case repeats as long
 * as the order of draws is unchanged.
 */
#include "platform/sdl/pixel_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace engine {
namespace {

// Random pixels with the alphas that take the short cuts (0 and 255) in runs, so that whole
// groups of four are all clear or all opaque as well as mixed.
std::vector<uint32_t> Pixels(std::mt19937& random, int n) {
    std::vector<uint32_t> p(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const uint32_t colour = random() & 0xffffffu;
        // The kind changes every 8 pixels and repeats after 32: pixels 0 to 7 are clear, 8 to 15
        // opaque, 16 to 31 of random alpha. Pixel 40 gives 40 / 8 % 4 = 1, so it is opaque.
        const int kind = (i / 8) % 4;
        const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : random() & 0xff;
        p[static_cast<size_t>(i)] = (alpha << 24) | colour;
    }
    return p;
}

TEST(PixelRowsTest, FourAtATimeEqualsOneAtATimeForEveryTintAndFormat) {
    std::mt19937 random(3);
    const SDL_Color tints[] = {{255, 255, 255, 255}, {255, 255, 255, 77}, {90, 58, 26, 255},
                               {255, 51, 128, 230},  {0, 0, 0, 0},        {217, 204, 191, 204}};
    for (const SDL_Color tint : tints) {
        // The two low bits pick the formats: 0 is no alpha on either side, 1 source only, 2 target
        // only, 3 both.
        for (int formats = 0; formats < 4; ++formats) {
            const bool sourceAlpha = formats & 1, targetAlpha = formats & 2;
            // The lengths cover rows shorter than a group of four, exact multiples (4, 64) and
            // rows with three left over (7, 131).
            for (int n : {1, 3, 4, 7, 64, 131}) {
                const std::vector<uint32_t> in = Pixels(random, n);
                // The blend reads what is already in the target, so both rows must start equal:
                // the copy is taken before either call writes.
                std::vector<uint32_t> fast = Pixels(random, n), plain = fast;
                BlendRow(fast.data(), in.data(), n, tint, sourceAlpha, targetAlpha);
                BlendRowPlain(plain.data(), in.data(), n, tint, sourceAlpha, targetAlpha);
                ASSERT_EQ(fast, plain)
                    << "tint " << int(tint.r) << "," << int(tint.g) << "," << int(tint.b) << ","
                    << int(tint.a) << " source alpha " << sourceAlpha << " target alpha "
                    << targetAlpha << " n " << n;
            }
        }
    }
}

// The same pixels blended by SDL's own blit: SDL truncates at each of its three steps (tint,
// alpha, blend) where the game's painter rounds, so they may differ by up to three levels, but
// never by taking another channel or another weight.
TEST(PixelRowsTest, APictureIsBlendedAsSdlBlendsIt) {
    std::mt19937 random(5);
    constexpr int kW = 64, kH = 16;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* sdls = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(source && ours && sdls);
    const std::vector<uint32_t> in = Pixels(random, kW * kH);
    const std::vector<uint32_t> under = Pixels(random, kW * kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const size_t i = static_cast<size_t>(y * kW + x);
            // Pitch counts bytes and may include padding, so a row starts at y * pitch / 4 pixels,
            // not at y * kW.
            static_cast<uint32_t*>(source->pixels)[y * source->pitch / 4 + x] = in[i];
            static_cast<uint32_t*>(ours->pixels)[y * ours->pitch / 4 + x] = under[i];
            static_cast<uint32_t*>(sdls->pixels)[y * sdls->pitch / 4 + x] = under[i];
        }
    }
    const SDL_Color tint{200, 150, 100, 180};
    // SDL takes the tint from state set on the source surface, so these three calls must come
    // before the blit; the painter gets the same tint as an argument.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(source, tint.r, tint.g, tint.b);
    SDL_SetSurfaceAlphaMod(source, tint.a);
    SDL_Rect to{0, 0, kW, kH};
    ASSERT_EQ(SDL_BlitSurface(source, nullptr, sdls, &to), 0) << SDL_GetError();
    PaintUprightPicture(*ours, {0, 0, kW, kH}, *source, {0, 0, kW, kH}, {0, 0}, tint);
    int worst = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const uint32_t a = static_cast<uint32_t*>(ours->pixels)[y * ours->pitch / 4 + x];
            const uint32_t b = static_cast<uint32_t*>(sdls->pixels)[y * sdls->pitch / 4 + x];
            // Shifts 0, 8, 16 and 24 compare blue, green, red and alpha apart, so a difference in
            // one channel cannot carry into the next.
            for (int shift = 0; shift < 32; shift += 8) {
                worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xff) -
                                                 static_cast<int>((b >> shift) & 0xff)));
            }
        }
    }
    EXPECT_LE(worst, 3);
    SDL_FreeSurface(source);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(sdls);
}

// A picture mirrored and cut by a clip is the picture read backwards, inside the clip only.
TEST(PixelRowsTest, AMirroredPictureCutByAClipIsThePictureReadBackwards) {
    constexpr int kW = 70, kH = 5;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 100, 10, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(source && target);
    SDL_FillRect(target, nullptr, 0xff000000u);
    // Each source pixel stores its own position, y in green and x in blue, so a wrong pixel tells
    // where it was read from: (69, 4) holds 0xff000445.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            static_cast<uint32_t*>(source->pixels)[y * source->pitch / 4 + x] =
                0xff000000u | (y << 8) | x;
    const SDL_Rect clip{12, 0, 50, 3};
    PaintUprightPicture(*target, clip, *source, {0, 0, kW, kH}, {5, 1}, {255, 255, 255, 255}, true,
                        true);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 100; ++x) {
            const uint32_t got = static_cast<uint32_t*>(target->pixels)[y * target->pitch / 4 + x];
            // The picture covers x 5 to 74 and y 1 to 5, the clip x 12 to 61 and y 0 to 2; only
            // their overlap may change. Row 0 is in the clip but above the picture, so it stays
            // black.
            const bool inside = x >= 12 && x < 62 && y >= 1 && y < 3;
            // Undo the offset (5, 1), then count from the far edge. Target (12, 1) reads source x
            // 69 - 7 = 62 and y 4 - 0 = 4, giving 0xff00043e.
            const uint32_t want = inside ? 0xff000000u |
                                               (static_cast<uint32_t>(kH - 1 - (y - 1)) << 8) |
                                               static_cast<uint32_t>(kW - 1 - (x - 5))
                                         : 0xff000000u;
            ASSERT_EQ(got, want) << x << "," << y;
        }
    }
    SDL_FreeSurface(source);
    SDL_FreeSurface(target);
}

// The caller owns the surface and must free it. A failed creation returns null, which the caller
// has to check.
SDL_Surface* RandomSurface(std::mt19937& random, int w, int h, Uint32 format) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    if (!s)
        return nullptr;
    const std::vector<uint32_t> p = Pixels(random, w * h);
    // Copied row by row because the pixels are packed at w per row while the surface's rows are a
    // pitch apart.
    for (int y = 0; y < h; ++y)
        std::copy_n(p.begin() + y * w, w, PixelRow(*s, y));
    return s;
}

// A stretched picture painted straight from its source equals SDL's own linear stretch of it
// to the drawn size painted as an upright picture, cut by any clip: up and down, every format,
// tinted or not, mirrored or not, a part of the source, reaching off the target.
TEST(PixelRowsTest, AStretchedPictureIsSdlsStretchOfItPaintedUpright) {
    std::mt19937 random(11);
    constexpr int kTarget = 90;
    const SDL_Color tints[] = {{255, 255, 255, 255}, {200, 150, 100, 180}, {255, 255, 255, 90}};
    // The trial number is read as mixed digits: 2 source formats, 2 target formats, 3 tints and 2
    // states for each mirror make 48 combinations, so 240 trials run each one five times with
    // fresh rectangles.
    for (int trial = 0; trial < 240; ++trial) {
        const Uint32 sourceFormat = trial % 2 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
        const Uint32 targetFormat =
            trial / 2 % 2 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
        const SDL_Color tint = tints[trial / 4 % 3];
        const bool mirrorX = trial / 12 % 2, mirrorY = trial / 24 % 2;
        const SDL_Rect from{static_cast<int>(random() % 3), static_cast<int>(random() % 3),
                            2 + static_cast<int>(random() % 40),
                            2 + static_cast<int>(random() % 40)};
        // The corner runs from -10 to 29 and the size from 1 to 80, so a picture can hang over any
        // edge of the 90 pixel target. The remainder is cast to int before 10 is taken off, as
        // unsigned arithmetic would wrap.
        const SDL_Rect to{static_cast<int>(random() % 40) - 10,
                          static_cast<int>(random() % 40) - 10, 1 + static_cast<int>(random() % 80),
                          1 + static_cast<int>(random() % 80)};
        // Width or height may be 0, a clip that lets nothing through, and the far edge can reach
        // 98, past the target.
        const SDL_Rect clip{static_cast<int>(random() % 30), static_cast<int>(random() % 30),
                            static_cast<int>(random() % 70), static_cast<int>(random() % 70)};
        // Two spare columns and rows of random pixels follow the part, so sampling beyond its far
        // edges would show up as a difference.
        SDL_Surface* source =
            RandomSurface(random, from.x + from.w + 2, from.y + from.h + 2, sourceFormat);
        SDL_Surface* ours = RandomSurface(random, kTarget, kTarget, targetFormat);
        // It shares the source's format because SDL's linear stretch needs both surfaces alike;
        // any conversion is left to the painter.
        SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, to.w, to.h, 32, sourceFormat);
        ASSERT_TRUE(source && ours && stretched);
        // Duplicated before painting, so both results are blended over the same random background.
        SDL_Surface* theirs = SDL_DuplicateSurface(ours);
        SDL_Rect part = from;
        ASSERT_EQ(SDL_SoftStretchLinear(source, &part, stretched, nullptr), 0) << SDL_GetError();
        PaintUprightPicture(*theirs, clip, *stretched, {0, 0, to.w, to.h}, {to.x, to.y}, tint,
                            mirrorX, mirrorY);
        PaintStretchedPicture(*ours, clip, *source, from, to, tint, mirrorX, mirrorY);
        // Whole rows are compared, not just the drawn area, so a stray write outside the clip
        // fails too. Padding beyond kTarget is left out.
        for (int y = 0; y < kTarget; ++y) {
            ASSERT_TRUE(
                std::equal(PixelRow(*ours, y), PixelRow(*ours, y) + kTarget, PixelRow(*theirs, y)))
                << "trial " << trial << " row " << y << ": " << from.w << "x" << from.h << " to "
                << to.w << "x" << to.h;
        }
        for (SDL_Surface* s : {source, ours, stretched, theirs})
            SDL_FreeSurface(s);
    }
}

}  // namespace
}  // namespace engine
