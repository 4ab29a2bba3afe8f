#include "platform/sdl/pixel_rows.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

constexpr uint32_t kAlphaBits = 0xff000000u;

bool HasArgbLayout(const SDL_PixelFormat& f) {
    return f.BytesPerPixel == 4 && f.Rmask == 0x00ff0000u && f.Gmask == 0x0000ff00u &&
           f.Bmask == 0x000000ffu && (f.Amask == kAlphaBits || f.Amask == 0);
}

// x / 255, rounded to nearest, for x in 0..65535.
inline uint32_t DivideBy255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

bool IsPlain(SDL_Color tint) {
    return tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
}

#if defined(__SSE2__)
// DivideBy255 in each 16-bit lane.
inline __m128i DivideBy255(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two pixels widened to 16-bit lanes (b, g, r, a, b, g, r, a), tinted and blended over two
// of the target's.
inline __m128i BlendTwo(__m128i s, __m128i d, __m128i tint, bool tinted) {
    if (tinted)
        s = DivideBy255(_mm_mullo_epi16(s, tint));
    // Each pixel's alpha in all four of its lanes.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
    // The source's weight: its alpha for colour, 255 for alpha (so that alpha comes out as
    // a + dstA × (255 − a) / 255).
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i weight = _mm_or_si128(_mm_andnot_si128(alphaLanes, a),
                                        _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return DivideBy255(_mm_add_epi16(_mm_mullo_epi16(s, weight), _mm_mullo_epi16(d, keep)));
}
#endif

}  // namespace

bool CanFill(const SDL_Surface& target) {
    return target.format && HasArgbLayout(*target.format);
}

bool CanPaintPixels(const SDL_Surface& source, const SDL_Surface& target) {
    return source.format && HasArgbLayout(*source.format) && source.w > 0 && source.h > 0 &&
           CanFill(target);
}

void BlendRowPlain(uint32_t* out, const uint32_t* in, int n, SDL_Color tint, bool sourceAlpha,
                   bool targetAlpha) {
    const uint32_t tr = tint.r, tg = tint.g, tb = tint.b, ta = tint.a;
    const bool tinted = tr != 255 || tg != 255 || tb != 255;
    const uint32_t fill = targetAlpha ? 0 : kAlphaBits;
    for (int x = 0; x < n; ++x) {
        const uint32_t p = in[x];
        const uint32_t sa = DivideBy255((sourceAlpha ? p >> 24 : 255u) * ta);
        if (sa == 0) {
            out[x] |= fill;
            continue;
        }
        uint32_t sr = (p >> 16) & 0xff, sg = (p >> 8) & 0xff, sb = p & 0xff;
        if (tinted) {
            sr = DivideBy255(sr * tr);
            sg = DivideBy255(sg * tg);
            sb = DivideBy255(sb * tb);
        }
        if (sa == 255) {
            out[x] = kAlphaBits | (sr << 16) | (sg << 8) | sb;
            continue;
        }
        const uint32_t d = out[x];
        const uint32_t keep = 255 - sa;
        const uint32_t dr = DivideBy255(sr * sa + ((d >> 16) & 0xff) * keep);
        const uint32_t dg = DivideBy255(sg * sa + ((d >> 8) & 0xff) * keep);
        const uint32_t db = DivideBy255(sb * sa + (d & 0xff) * keep);
        const uint32_t da = sa + DivideBy255((d >> 24) * keep);
        out[x] = (da << 24) | (dr << 16) | (dg << 8) | db | fill;
    }
}

void BlendRow(uint32_t* out, const uint32_t* in, int n, SDL_Color tint, bool sourceAlpha,
              bool targetAlpha) {
#if defined(__SSE2__)
    const bool plain = IsPlain(tint);
    const __m128i tintLanes =
        _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(kAlphaBits));
    const __m128i zero = _mm_setzero_si128();
    const __m128i fill = targetAlpha ? zero : alpha;
    const __m128i sourceFill = sourceAlpha ? zero : alpha;
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        __m128i s =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)), sourceFill);
        auto* at = reinterpret_cast<__m128i*>(out + x);
        if (plain) {
            // Untinted runs that are all opaque are copied, all clear left as they are.
            const __m128i a = _mm_and_si128(s, alpha);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha)) == 0xffff) {
                _mm_storeu_si128(at, s);
                continue;
            }
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) {
                if (!targetAlpha)
                    _mm_storeu_si128(at, _mm_or_si128(_mm_loadu_si128(at), fill));
                continue;
            }
        }
        const __m128i d = _mm_loadu_si128(at);
        const __m128i lo =
            BlendTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), tintLanes, !plain);
        const __m128i hi =
            BlendTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), tintLanes, !plain);
        _mm_storeu_si128(at, _mm_or_si128(_mm_packus_epi16(lo, hi), fill));
    }
    if (x < n)
        BlendRowPlain(out + x, in + x, n - x, tint, sourceAlpha, targetAlpha);
#else
    BlendRowPlain(out, in, n, tint, sourceAlpha, targetAlpha);
#endif
}

TargetArea::TargetArea(SDL_Surface& target, const SDL_Rect& clip, const SDL_Rect& bounds)
    : target_(target) {
    const SDL_Rect whole{0, 0, target.w, target.h};
    SDL_Rect area;
    if (!SDL_IntersectRect(&clip, &whole, &area) || !SDL_IntersectRect(&bounds, &area, &rect_))
        return;
    locked_ = !SDL_MUSTLOCK(&target) || SDL_LockSurface(&target) == 0;
}

TargetArea::~TargetArea() {
    if (locked_ && SDL_MUSTLOCK(&target_))
        SDL_UnlockSurface(&target_);
}

void PaintUprightPicture(SDL_Surface& target, const SDL_Rect& clip, const SDL_Surface& source,
                         const SDL_Rect& from, SDL_Point to, SDL_Color tint, bool mirrorX,
                         bool mirrorY) {
    const SDL_Rect picture{0, 0, source.w, source.h};
    SDL_Rect inside;
    if (!SDL_IntersectRect(&from, &picture, &inside) || !SDL_RectEquals(&inside, &from))
        return;
    const TargetArea area(target, clip, {to.x, to.y, from.w, from.h});
    if (!area)
        return;
    const SDL_Rect& painted = area.Rect();
    const bool sourceAlpha = source.format->Amask != 0;
    const bool targetAlpha = target.format->Amask != 0;
    // An opaque picture untinted onto a target that ignores its top byte is a copy.
    const bool copy = !sourceAlpha && !targetAlpha && IsPlain(tint) && !mirrorX;
    constexpr int kRun = 64;
    uint32_t reversed[kRun];
    for (int row = 0; row < painted.h; ++row) {
        const int dy = painted.y + row - to.y;
        const int sy = from.y + (mirrorY ? from.h - 1 - dy : dy);
        const uint32_t* in = PixelRow(source, sy);
        uint32_t* out = PixelRow(target, painted.y + row) + painted.x;
        const int dx = painted.x - to.x;
        if (copy) {
            std::memcpy(out, in + from.x + dx, static_cast<size_t>(painted.w) * 4);
        } else if (!mirrorX) {
            BlendRow(out, in + from.x + dx, painted.w, tint, sourceAlpha, targetAlpha);
        } else {
            // Right to left: the texel for column c is from.x + from.w - 1 - c.
            for (int x = 0; x < painted.w; x += kRun) {
                const int n = std::min(kRun, painted.w - x);
                const uint32_t* last = in + from.x + from.w - 1 - (dx + x);
                for (int i = 0; i < n; ++i)
                    reversed[i] = last[-i];
                BlendRow(out + x, reversed, n, tint, sourceAlpha, targetAlpha);
            }
        }
    }
}

namespace {

// Where SDL's linear stretch of `sourceN` pixels to `n` samples output pixel i: between source
// pixels `first` and first + 1, the second weighing `weight` / 128. Outside the middle the edge
// pixel is held (first pixel: weight 0; last: the one before it, weight 128).
class StretchAxis {
  public:
    StretchAxis(int sourceN, int n) : sourceN_(sourceN), step_((sourceN << 16) / n) {
        // The first output pixel's centre in the source, rounded as SDL rounds it, less half a
        // pixel, in 16.16 fixed point.
        const int64_t centre = (static_cast<int64_t>(step_) * 0x8000 + 0x8000) >> 16;
        start_ = static_cast<int>(centre) - 0x8000;
    }
    void At(int i, int& first, int& weight) const {
        const int at = start_ + i * step_;
        if (at < 0) {
            first = 0;
            weight = 0;
        } else if ((at >> 16) > sourceN_ - 2) {
            first = sourceN_ - 2;
            weight = kOne;
        } else {
            first = at >> 16;
            weight = (at >> (16 - kBits)) & (kOne - 1);
        }
    }
    static constexpr int kBits = 7;
    static constexpr int kOne = 1 << kBits;

  private:
    int sourceN_, step_, start_ = 0;
};

// One column of a stretch: the source pixel it starts from and its weights, the left
// neighbour's in the low half and the right's in the high half.
struct StretchColumn {
    int first;
    uint32_t weights;
};

StretchColumn ColumnAt(const StretchAxis& axis, int i) {
    int first = 0, weight = 0;
    axis.At(i, first, weight);
    return {first, (static_cast<uint32_t>(weight) << 16) |
                       static_cast<uint32_t>(StretchAxis::kOne - weight)};
}

// Fills out[0..n) from rows `top` and `bottom` of the source, the bottom one weighing wy / 128.
void StretchRow(uint32_t* out, const StretchColumn* columns, int n, const uint32_t* top,
                const uint32_t* bottom, int wy) {
    constexpr int kOne = StretchAxis::kOne, kShift = 2 * StretchAxis::kBits;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i keepTop = _mm_set1_epi16(static_cast<short>(kOne - wy));
    const __m128i takeBottom = _mm_set1_epi16(static_cast<short>(wy));
    // A pixel's two neighbours of a row, widened, mixed down with the other row's.
    auto down = [&](__m128i t, __m128i b) {
        return _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), keepTop),
                             _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), takeBottom));
    };
    // Each channel's left and right sums side by side, weighed and added in one step.
    auto across = [](__m128i sums, uint32_t weights) {
        const __m128i pairs = _mm_unpacklo_epi16(sums, _mm_srli_si128(sums, 8));
        return _mm_srli_epi32(_mm_madd_epi16(pairs, _mm_set1_epi32(static_cast<int>(weights))),
                              kShift);
    };
    auto load = [](const uint32_t* p) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    };
    for (; i + 2 <= n; i += 2) {
        const StretchColumn a = columns[i], b = columns[i + 1];
        const __m128i first = across(down(load(top + a.first), load(bottom + a.first)), a.weights);
        const __m128i second = across(down(load(top + b.first), load(bottom + b.first)), b.weights);
        const __m128i words = _mm_packs_epi32(first, second);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(words, words));
    }
#endif
    for (; i < n; ++i) {
        const StretchColumn c = columns[i];
        const int wx = static_cast<int>(c.weights >> 16);
        uint32_t pixel = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            auto channel = [shift](uint32_t p) { return static_cast<int>((p >> shift) & 0xff); };
            const int left = (kOne - wy) * channel(top[c.first]) + wy * channel(bottom[c.first]);
            const int right =
                (kOne - wy) * channel(top[c.first + 1]) + wy * channel(bottom[c.first + 1]);
            pixel |= static_cast<uint32_t>(((kOne - wx) * left + wx * right) >> kShift) << shift;
        }
        out[i] = pixel;
    }
}

}  // namespace

bool CanStretch(const SDL_Surface& source, const SDL_Rect& from, const SDL_Rect& to) {
    // Sides below 2^15 keep SDL's 16.16 fixed point from overflowing; a side of one pixel has
    // no neighbour to mix with.
    constexpr int kMost = 1 << 15;
    const SDL_Rect picture{0, 0, source.w, source.h};
    SDL_Rect inside;
    return from.w >= 2 && from.h >= 2 && from.w < kMost && from.h < kMost && to.w > 0 && to.h > 0 &&
           to.w < kMost && to.h < kMost && SDL_IntersectRect(&from, &picture, &inside) &&
           SDL_RectEquals(&inside, &from);
}

void PaintStretchedPicture(SDL_Surface& target, const SDL_Rect& clip, const SDL_Surface& source,
                           const SDL_Rect& from, const SDL_Rect& to, SDL_Color tint, bool mirrorX,
                           bool mirrorY) {
    if (!CanStretch(source, from, to))
        return;
    const TargetArea area(target, clip, to);
    if (!area)
        return;
    const SDL_Rect& painted = area.Rect();
    const StretchAxis across(from.w, to.w), down(from.h, to.h);
    const bool sourceAlpha = source.format->Amask != 0;
    const bool targetAlpha = target.format->Amask != 0;
    // As PaintUprightPicture treats the stretched picture.
    const bool copy = !sourceAlpha && !targetAlpha && IsPlain(tint) && !mirrorX;
    // In runs of columns, so that where each column samples is worked out once for all rows.
    constexpr int kRun = 64;
    StretchColumn columns[kRun];
    uint32_t stretched[kRun];
    for (int x = 0; x < painted.w; x += kRun) {
        const int n = std::min(kRun, painted.w - x);
        for (int i = 0; i < n; ++i) {
            const int dx = painted.x + x + i - to.x;
            columns[i] = ColumnAt(across, mirrorX ? to.w - 1 - dx : dx);
        }
        for (int y = painted.y; y < painted.y + painted.h; ++y) {
            const int dy = y - to.y;
            int sy = 0, wy = 0;
            down.At(mirrorY ? to.h - 1 - dy : dy, sy, wy);
            const uint32_t* top = PixelRow(source, from.y + sy) + from.x;
            const uint32_t* bottom = PixelRow(source, from.y + sy + 1) + from.x;
            uint32_t* out = PixelRow(target, y) + painted.x + x;
            if (copy) {
                StretchRow(out, columns, n, top, bottom, wy);
            } else {
                StretchRow(stretched, columns, n, top, bottom, wy);
                BlendRow(out, stretched, n, tint, sourceAlpha, targetAlpha);
            }
        }
    }
}

void CopyPixels(const SDL_Surface& from, SDL_Surface& to, const SDL_Rect& rect) {
    const SDL_Rect a{0, 0, from.w, from.h}, b{0, 0, to.w, to.h};
    SDL_Rect both, copied;
    if (!SDL_IntersectRect(&a, &b, &both) || !SDL_IntersectRect(&rect, &both, &copied))
        return;
    for (int y = copied.y; y < copied.y + copied.h; ++y) {
        std::memcpy(PixelRow(to, y) + copied.x, PixelRow(from, y) + copied.x,
                    static_cast<size_t>(copied.w) * 4);
    }
}

void FillRect(SDL_Surface& target, const SDL_Rect& clip, const SDL_Rect& rect, SDL_Color color) {
    const TargetArea area(target, clip, rect);
    if (!area)
        return;
    const SDL_Rect& painted = area.Rect();
    const uint32_t pixel = (static_cast<uint32_t>(color.a) << 24) |
                           (static_cast<uint32_t>(color.r) << 16) |
                           (static_cast<uint32_t>(color.g) << 8) | color.b;
    if (color.a == 255) {
        // Not SDL_FillRect, which keeps to the surface's own clip: SDL's renderer sets that
        // as it pleases.
        for (int y = painted.y; y < painted.y + painted.h; ++y)
            std::fill_n(PixelRow(target, y) + painted.x, painted.w, pixel);
        return;
    }
    constexpr int kRun = 64;
    uint32_t colour[kRun];
    std::fill(colour, colour + kRun, pixel);
    const SDL_Color plain{255, 255, 255, 255};
    const bool targetAlpha = target.format->Amask != 0;
    for (int y = painted.y; y < painted.y + painted.h; ++y) {
        uint32_t* out = PixelRow(target, y) + painted.x;
        for (int x = 0; x < painted.w; x += kRun)
            BlendRow(out + x, colour, std::min(kRun, painted.w - x), plain, true, targetAlpha);
    }
}

}  // namespace engine
