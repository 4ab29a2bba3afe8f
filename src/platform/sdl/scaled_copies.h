#pragma once
/// Upright pictures on SDL's software renderer, drawn to the bytes SDL draws them to, for less:
/// a see-through picture at its own size around its opaque core (DrawAroundOpaqueCore), and one
/// at another size from a copy stretched once by SDL and blended at one texel per pixel
/// (ScaledCopies). Only where SDL stretches the whole picture: a quad the clip cuts within the
/// output is left to SDL. A large faded picture is the exception to the bytes (see Draw).
///
/// Cost: a hit is a hash lookup and a copy or blend of the quad's pixels; a miss adds SDL's
/// stretch. Lifetime: borrows the renderer; owns its copies, and must go before the renderer.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/sdl/picture_copies.h"

namespace engine {

// Where SDL's software renderer copies an upright quad: the whole picture, the right way
// round, on `box` (whole pixels, as SDL truncates the corners it is given), in one colour.
struct UprightCopy {
    SDL_Rect box{};
    SDL_Color color{};
};

// The copy SDL's software renderer makes of `v` (four corners) and `indices` (two triangles
// meeting on the diagonal from the top left to the bottom right corner, as SDL needs to see a
// rectangle in them), when they show the whole picture upright, the right way round, in one
// colour. Anything else (turned, mirrored, part of a picture, shaded corners, the other
// diagonal) is none: SDL draws it another way.
std::optional<UprightCopy> AsUprightCopy(const SDL_Vertex* v, int vertexCount, const int* indices,
                                         int indexCount);

// Draws `texture`, a see-through picture whose `core` is wholly opaque, untinted at its own size
// on `box` in the colours SDL's blend gives it: the frame around the core blended, the core
// copied from `coreCopy` (its pixels in the output's format). False, nothing drawn, without a
// core or its copy, or when the box is not the picture's own size.
bool DrawAroundOpaqueCore(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& core,
                          SDL_Texture* coreCopy, const SDL_Rect& box);

class ScaledCopies {
  public:
    static constexpr uint64_t kKeptPictures = 30;
    static constexpr size_t kMostBytes = 8u << 20;
    // Pixels from which a faded picture's copy is made faded (see Draw).
    static constexpr int kLeastFadedArea = 64 * 64;

    explicit ScaledCopies(SDL_Renderer* renderer);

    // Draws `texture` (showing `content`: equal contents in equal textures are the same picture)
    // as `copy` asks, at its current blend mode, from a copy stretched to the box's size, on an
    // output of `outputWidth` x `outputHeight` pixels clipped to `clip`. A faded see-through
    // picture of kLeastFadedArea or more comes from a copy made faded and tinted (one per
    // tint) with SDL's plain blend rather than its modulated one (a multiply and a division per
    // channel and pixel), at its own size too: up to two steps off SDL's in a channel. False,
    // with nothing drawn, when the box is the picture's own size and it is not faded ahead (SDL
    // copies it as it is), when `clip` cuts a stretched one within the output (see above), or
    // when SDL could not make the copy.
    bool Draw(SDL_Texture* texture, uint64_t content, const UprightCopy& copy, const SDL_Rect& clip,
              int outputWidth, int outputHeight);
    // After a picture: drops the copies the last kKeptPictures pictures did not draw, and the
    // least recently drawn past kMostBytes.
    void EndPicture();

    // Copies kept for the next picture, and their pixels' bytes.
    size_t CopyCount() const { return copies_.Count(); }
    size_t Bytes() const { return copies_.Bytes(); }

  private:
    SDL_Renderer* renderer_;
    RecentCopies copies_{kKeptPictures, kMostBytes};
};

}  // namespace engine
