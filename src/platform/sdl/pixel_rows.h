#pragma once
// Rows of pixels painted straight into a software target: the inner loop of the game's own
// painters (upright pictures here, turned ones in turned_quad.h).
//
// SDL's software blits are general: a tinted picture goes through a per-channel loop with a
// division for every channel (10–13 ns a pixel here), an untinted blend through a loop of one
// pixel at a time (about 3–6 ns), and every colour mesh or copy pays a round of set-up. These
// rows take four pixels at a time where the processor has SSE2 (every x86-64), with a plain
// loop of the same arithmetic elsewhere, and skip the arithmetic for runs of four pixels that
// are all opaque or all clear.
//
// The arithmetic, for every pixel: the source (alpha 255 when it has none) is tinted, each
// channel × tint / 255 rounded; then blended as SDL's BLEND: colour = src × a + dst × (255 − a),
// alpha = a × 255 + dstA × (255 − a), each / 255 rounded. A target without an alpha channel gets
// 255 in the top byte of every pixel blended.
//
// Formats: 32-bit pixels with the channels of ARGB8888 (RGB888 reads as opaque) on both sides;
// CanPaintPixels says whether a pair qualifies.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine {

bool CanPaintPixels(const SDL_Surface& source, const SDL_Surface& target);

// Row y of a 32-bit surface.
inline uint32_t* PixelRow(SDL_Surface& s, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s.pixels) +
                                       static_cast<ptrdiff_t>(y) * s.pitch);
}
inline const uint32_t* PixelRow(const SDL_Surface& s, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.pixels) +
                                             static_cast<ptrdiff_t>(y) * s.pitch);
}

// What a painter may write of `target` for a shape within `bounds`: the pixels inside `clip`,
// the target and the bounds, with the target locked for as long as this lives where SDL asks
// for it. False when there are none or the target cannot be locked.
class TargetArea {
  public:
    TargetArea(SDL_Surface& target, const SDL_Rect& clip, const SDL_Rect& bounds);
    ~TargetArea();
    TargetArea(const TargetArea&) = delete;
    TargetArea& operator=(const TargetArea&) = delete;
    explicit operator bool() const { return locked_; }
    const SDL_Rect& Rect() const { return rect_; }

  private:
    SDL_Surface& target_;
    SDL_Rect rect_{0, 0, 0, 0};
    bool locked_ = false;
};

// The pixels x whose centres lie in [lo, hi) (lo <= x + 0.5 < hi), as [first, end): the one rule
// of which pixels a shape covers, whatever paints it.
inline void PixelSpan(float lo, float hi, int& first, int& end) {
    constexpr float kFar = 1e6f;
    first = static_cast<int>(std::ceil(std::clamp(lo - 0.5f, -kFar, kFar)));
    end = static_cast<int>(std::ceil(std::clamp(hi - 0.5f, -kFar, kFar)));
}

// Paints n pixels of `in` over `out` as above. `sourceAlpha`: the source's top byte is alpha;
// `targetAlpha`: the target's is.
void BlendRow(uint32_t* out, const uint32_t* in, int n, SDL_Color tint, bool sourceAlpha,
              bool targetAlpha);
// The same, a pixel at a time: what BlendRow must equal on every processor.
void BlendRowPlain(uint32_t* out, const uint32_t* in, int n, SDL_Color tint, bool sourceAlpha,
                   bool targetAlpha);

// Paints the part `from` of `source` (which must lie inside it; nothing otherwise) one pixel
// for one with its top-left at `to`, mirrored left to right and top to bottom when asked,
// tinted and blended as above, within `clip` and the target. An opaque picture untinted onto a
// target without alpha is copied as it is, top byte and all.
void PaintUprightPicture(SDL_Surface& target, const SDL_Rect& clip, const SDL_Surface& source,
                         const SDL_Rect& from, SDL_Point to, SDL_Color tint, bool mirrorX = false,
                         bool mirrorY = false);

// Paints the part `from` of `source` stretched to `to` exactly as SDL_SoftStretchLinear
// stretches it into a picture of `to`'s size (bilinear with weights in 128ths, the vertical
// sums kept whole for the horizontal step as SDL's SSE2 path does, the outer half pixels held
// to the edge), then as PaintUprightPicture paints that picture at `to`: the same pixels
// however `clip` cuts it, and the stretched picture is never made. Nothing unless CanStretch.
bool CanStretch(const SDL_Surface& source, const SDL_Rect& from, const SDL_Rect& to);
void PaintStretchedPicture(SDL_Surface& target, const SDL_Rect& clip, const SDL_Surface& source,
                           const SDL_Rect& from, const SDL_Rect& to, SDL_Color tint,
                           bool mirrorX = false, bool mirrorY = false);

// Copies `rect` of `from` into the same place of `to` (32-bit pixels both), within both.
void CopyPixels(const SDL_Surface& from, SDL_Surface& to, const SDL_Rect& rect);

// Whether FillRect can paint `target`.
bool CanFill(const SDL_Surface& target);
// Paints `rect` in `color` (its alpha blended as above) within `clip` and the target.
void FillRect(SDL_Surface& target, const SDL_Rect& clip, const SDL_Rect& rect, SDL_Color color);

}  // namespace engine
