#include "platform/sdl/turned_quad.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

bool HasArgbLayout(const SDL_PixelFormat& f) {
    return f.BytesPerPixel == 4 && f.Rmask == 0x00ff0000u && f.Gmask == 0x0000ff00u &&
           f.Bmask == 0x000000ffu && (f.Amask == 0xff000000u || f.Amask == 0);
}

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

// x / 255, rounded to nearest, for x in 0..65535.
inline uint32_t DivideBy255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

}  // namespace

bool CanPaintTurnedQuad(const SDL_Surface& source, const SDL_Surface& target) {
    return source.format && target.format && HasArgbLayout(*source.format) &&
           HasArgbLayout(*target.format) && source.w > 0 && source.h > 0;
}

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
    const uint32_t tr = tint.r, tg = tint.g, tb = tint.b, ta = tint.a;
    const bool tinted = tr != 255 || tg != 255 || tb != 255;
    const auto* sourceRows = static_cast<const uint8_t*>(source.pixels);
    const int64_t stepU = ToFixed(ux), stepV = ToFixed(vx);
    if (SDL_MUSTLOCK(&target) && SDL_LockSurface(&target) != 0)
        return;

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
        for (int x = first; x < end; ++x, fu += stepU, fv += stepV) {
            const int tx0 = std::clamp(static_cast<int>(fu >> 16) - 1, 0, maxX);
            const int ty0 = std::clamp(static_cast<int>(fv >> 16) - 1, 0, maxY);
            const uint32_t p =
                reinterpret_cast<const uint32_t*>(sourceRows + ty0 * source.pitch)[tx0];
            const uint32_t sa = DivideBy255((sourceAlpha ? p >> 24 : 255u) * ta);
            if (sa == 0)
                continue;
            uint32_t sr = (p >> 16) & 0xff, sg = (p >> 8) & 0xff, sb = p & 0xff;
            if (tinted) {
                sr = DivideBy255(sr * tr);
                sg = DivideBy255(sg * tg);
                sb = DivideBy255(sb * tb);
            }
            if (sa == 255) {
                out[x] = 0xff000000u | (sr << 16) | (sg << 8) | sb;
                continue;
            }
            // As SDL's BLEND: colour = src × srcA + dst × (1 − srcA); alpha = srcA + dstA ×
            // (1 − srcA).
            const uint32_t d = out[x];
            const uint32_t keep = 255 - sa;
            const uint32_t dr = DivideBy255(sr * sa + ((d >> 16) & 0xff) * keep);
            const uint32_t dg = DivideBy255(sg * sa + ((d >> 8) & 0xff) * keep);
            const uint32_t db = DivideBy255(sb * sa + (d & 0xff) * keep);
            const uint32_t da = targetAlpha ? sa + DivideBy255((d >> 24) * keep) : 255;
            out[x] = (da << 24) | (dr << 16) | (dg << 8) | db;
        }
    }
    if (SDL_MUSTLOCK(&target))
        SDL_UnlockSurface(&target);
}

}  // namespace engine
