#include "platform/sdl/turned_quad.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/sdl/pixel_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// The centres x where 0 <= base + slope * x < 1 (all or none when slope is 0).
bool UnitInterval(float base, float slope, float& lo, float& hi) {
    if (slope == 0) {
        lo = -1e9f;
        hi = 1e9f;
        return base >= 0 && base < 1;
    }
    const float a = -base / slope;
    const float b = (1 - base) / slope;
    lo = std::min(a, b);
    hi = std::max(a, b);
    return true;
}

int64_t ToFixed(float v) {
    return static_cast<int64_t>(std::llround(static_cast<double>(v) * 65536.0));
}

// The texels under n pixel centres from (u, v) in steps of (du, dv), 16.16 fixed point plus
// one texel (see below); Fixed is int32_t where every value fits, for speed, else int64_t.
// Coordinates are linear along a span, so when its ends fall inside the picture every pixel
// does and none needs clamping (the ends may fall a rounding outside).
template <typename Fixed>
void Gather(uint32_t* texels, int n, Fixed u, Fixed v, Fixed du, Fixed dv,
            const SDL_Surface& source) {
    const auto* base = static_cast<const uint32_t*>(source.pixels);
    const int pitch = source.pitch / 4;
    const int maxX = source.w - 1, maxY = source.h - 1;
    auto inside = [&](Fixed a, Fixed b) {
        const int x = static_cast<int>(a >> 16) - 1, y = static_cast<int>(b >> 16) - 1;
        return x >= 0 && x <= maxX && y >= 0 && y <= maxY;
    };
    const Fixed lastU = static_cast<Fixed>(u + du * (n - 1));
    const Fixed lastV = static_cast<Fixed>(v + dv * (n - 1));
    if (inside(u, v) && inside(lastU, lastV)) {
        const int offset = pitch + 1;  // the extra texel on both axes
        int i = 0;
#if defined(__SSE2__)
        if constexpr (sizeof(Fixed) == 4) {
            // Four at a time: row × pitch as a 16-bit multiply-add (texture sides and pitches
            // are far below 32768 texels), then four loads.
            if (pitch < 32768 && source.h < 32768) {
                __m128i fu = _mm_add_epi32(_mm_set1_epi32(u), _mm_set_epi32(3 * du, 2 * du, du, 0));
                __m128i fv = _mm_add_epi32(_mm_set1_epi32(v), _mm_set_epi32(3 * dv, 2 * dv, dv, 0));
                const __m128i stepU = _mm_set1_epi32(4 * du), stepV = _mm_set1_epi32(4 * dv);
                const __m128i rowStride = _mm_set1_epi32(pitch);
                const __m128i shift = _mm_set1_epi32(offset);
                alignas(16) int32_t index[4];
                for (; i + 4 <= n; i += 4) {
                    const __m128i rows = _mm_madd_epi16(_mm_srai_epi32(fv, 16), rowStride);
                    const __m128i at =
                        _mm_sub_epi32(_mm_add_epi32(rows, _mm_srai_epi32(fu, 16)), shift);
                    _mm_store_si128(reinterpret_cast<__m128i*>(index), at);
                    texels[i] = base[index[0]];
                    texels[i + 1] = base[index[1]];
                    texels[i + 2] = base[index[2]];
                    texels[i + 3] = base[index[3]];
                    fu = _mm_add_epi32(fu, stepU);
                    fv = _mm_add_epi32(fv, stepV);
                }
                u += du * i;
                v += dv * i;
            }
        }
#endif
        for (; i < n; ++i, u += du, v += dv)
            texels[i] =
                base[static_cast<int>(v >> 16) * pitch + static_cast<int>(u >> 16) - offset];
        return;
    }
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        const int x = std::clamp(static_cast<int>(u >> 16) - 1, 0, maxX);
        const int y = std::clamp(static_cast<int>(v >> 16) - 1, 0, maxY);
        texels[i] = base[y * pitch + x];
    }
}

bool FitsInt32(int64_t a, int64_t b) {
    constexpr int64_t kLimit = int64_t{1} << 30;
    return a > -kLimit && a < kLimit && b > -kLimit && b < kLimit;
}

}  // namespace

void PaintTurnedQuad(SDL_Surface& target, const SDL_Rect& clip, const SDL_Surface& source,
                     const SDL_FPoint corners[4], const SDL_FPoint uv[4], SDL_Color tint) {
    // Picture coordinates (s, t) in [0, 1)²: corner = c0 + s (c1 - c0) + t (c3 - c0).
    const SDL_FPoint c0 = corners[0];
    const float e1x = corners[1].x - c0.x, e1y = corners[1].y - c0.y;
    const float e2x = corners[3].x - c0.x, e2y = corners[3].y - c0.y;
    const float det = e1x * e2y - e1y * e2x;
    if (std::abs(det) < 1e-6f)
        return;  // edge-on: no area
    const float sx = e2y / det, sy = -e2x / det;
    const float tx = -e1y / det, ty = e1x / det;
    const float s0 = -(c0.x * sx + c0.y * sy);
    const float t0 = -(c0.x * tx + c0.y * ty);
    // Texel coordinates (centres at .5) as linear functions of the pixel centre.
    const float w = static_cast<float>(source.w), h = static_cast<float>(source.h);
    const float du_s = (uv[1].x - uv[0].x) * w, du_t = (uv[3].x - uv[0].x) * w;
    const float dv_s = (uv[1].y - uv[0].y) * h, dv_t = (uv[3].y - uv[0].y) * h;
    const float u0 = uv[0].x * w - 0.5f, v0 = uv[0].y * h - 0.5f;
    const float ux = du_s * sx + du_t * tx, uy = du_s * sy + du_t * ty;
    const float vx = dv_s * sx + dv_t * tx, vy = dv_s * sy + dv_t * ty;
    const float uc = u0 + du_s * s0 + du_t * t0, vc = v0 + dv_s * s0 + dv_t * t0;

    const TargetArea within(target, clip, {0, 0, target.w, target.h});
    if (!within)
        return;
    const SDL_Rect& area = within.Rect();
    float lox = c0.x, hix = c0.x, loy = c0.y, hiy = c0.y;
    for (int i = 1; i < 4; ++i) {
        lox = std::min(lox, corners[i].x);
        hix = std::max(hix, corners[i].x);
        loy = std::min(loy, corners[i].y);
        hiy = std::max(hiy, corners[i].y);
    }
    int rowFirst, rowEnd;
    PixelSpan(loy, hiy, rowFirst, rowEnd);
    rowFirst = std::max(rowFirst, area.y);
    rowEnd = std::min(rowEnd, area.y + area.h);

    const bool sourceAlpha = source.format->Amask != 0;
    const bool targetAlpha = target.format->Amask != 0;
    const int64_t stepU = ToFixed(ux), stepV = ToFixed(vx);

    constexpr int kRun = 64;  // texels gathered, then blended as a row
    uint32_t texels[kRun];
    for (int y = rowFirst; y < rowEnd; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        float slo, shi, tlo, thi;
        if (!UnitInterval(s0 + sy * yc, sx, slo, shi) || !UnitInterval(t0 + ty * yc, tx, tlo, thi))
            continue;
        int first, end;
        PixelSpan(std::max(slo, tlo), std::min(shi, thi), first, end);
        first = std::max(first, area.x);
        end = std::min(end, area.x + area.w);
        // The texel under each pixel centre: texel coordinates (centres at whole numbers) plus
        // a half, so that the floor rounds to the nearest, plus one, so that they stay positive
        // (a centre never lies more than half a texel outside the picture). In 16.16 fixed
        // point, row + step × x at pixel x, exact in integers: a pixel's texel does not depend
        // on where a clipped span starts.
        const int64_t rowU = ToFixed(uc + uy * yc + ux * 0.5f + 1.5f);
        const int64_t rowV = ToFixed(vc + vy * yc + vx * 0.5f + 1.5f);
        uint32_t* out = PixelRow(target, y);
        for (int x = first; x < end; x += kRun) {
            const int n = std::min(kRun, end - x);
            const int64_t fu = rowU + stepU * x, fv = rowV + stepV * x;
            const int64_t lastU = fu + stepU * (n - 1), lastV = fv + stepV * (n - 1);
            if (FitsInt32(fu, lastU) && FitsInt32(fv, lastV)) {
                Gather<int32_t>(texels, n, static_cast<int32_t>(fu), static_cast<int32_t>(fv),
                                static_cast<int32_t>(stepU), static_cast<int32_t>(stepV), source);
            } else {
                Gather<int64_t>(texels, n, fu, fv, stepU, stepV, source);
            }
            BlendRow(out + x, texels, n, tint, sourceAlpha, targetAlpha);
        }
    }
}

}  // namespace engine
