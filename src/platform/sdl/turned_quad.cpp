#include "platform/sdl/turned_quad.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/sdl/pixel_rows.h"

namespace engine {
namespace {

// The pixels x with lo <= x + 0.5 < hi, as [first, end).
void PixelSpan(float lo, float hi, int& first, int& end) {
    constexpr float kFar = 1e6f;
    first = static_cast<int>(std::ceil(std::clamp(lo - 0.5f, -kFar, kFar)));
    end = static_cast<int>(std::ceil(std::clamp(hi - 0.5f, -kFar, kFar)));
}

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

    SDL_Rect area;
    const SDL_Rect whole{0, 0, target.w, target.h};
    if (!SDL_IntersectRect(&clip, &whole, &area))
        return;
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
    const int maxX = source.w - 1, maxY = source.h - 1;
    const auto* sourceRows = static_cast<const uint8_t*>(source.pixels);
    const int64_t stepU = ToFixed(ux), stepV = ToFixed(vx);
    if (SDL_MUSTLOCK(&target) && SDL_LockSurface(&target) != 0)
        return;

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
        if (first >= end)
            continue;
        // The texel under each pixel centre: texel coordinates (centres at whole numbers) plus
        // a half, so that the floor rounds to the nearest, plus one, so that they stay positive
        // (a centre never lies more than half a texel outside the picture). In 16.16 fixed
        // point, row + step × x at pixel x, exact in integers: a pixel's texel does not depend
        // on where a clipped span starts.
        const int64_t rowU = ToFixed(uc + uy * yc + ux * 0.5f + 1.5f);
        const int64_t rowV = ToFixed(vc + vy * yc + vx * 0.5f + 1.5f);
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target.pixels) +
                                                static_cast<ptrdiff_t>(y) * target.pitch);
        int64_t fu = rowU + stepU * first, fv = rowV + stepV * first;
        for (int x = first; x < end; x += kRun) {
            const int n = std::min(kRun, end - x);
            for (int i = 0; i < n; ++i, fu += stepU, fv += stepV) {
                const int tx0 = std::clamp(static_cast<int>(fu >> 16) - 1, 0, maxX);
                const int ty0 = std::clamp(static_cast<int>(fv >> 16) - 1, 0, maxY);
                texels[i] = reinterpret_cast<const uint32_t*>(sourceRows + ty0 * source.pitch)[tx0];
            }
            BlendRow(out + x, texels, n, tint, sourceAlpha, targetAlpha);
        }
    }
    if (SDL_MUSTLOCK(&target))
        SDL_UnlockSurface(&target);
}

}  // namespace engine
