#pragma once
/// Which quads show a whole picture (AsPictureQuad); copies of pictures made by SDL's own
/// drawing into a render target (MakeCopy: the renderer's target, draw colour and blend mode and
/// the source's blend mode and sampling left as they were, the source untinted), and kept by key
/// while one of the last few pictures drew them (RecentCopies).
///
/// Cost: making one is one SDL draw of its size; a lookup is a hash lookup. Lifetime: borrows
/// the renderer; RecentCopies destroys its copies with itself, before the renderer.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/bounded_lru.h"

namespace engine {

// The corners of a quad that shows a whole picture: four vertices of one colour at the
// picture's corners, and two triangles over them meeting on a diagonal. corner[i] is the vertex
// at the picture's corner i (bit 0: its right edge, bit 1: its bottom edge).
struct PictureQuad {
    const SDL_Vertex* corner[4] = {};
    bool mainDiagonal = false;  // the triangles meet on the top left to bottom right diagonal
};
std::optional<PictureQuad> AsPictureQuad(const SDL_Vertex* v, int vertexCount, const int* indices,
                                         int indexCount);

// How MakeCopy draws its source into the copy.
struct CopyRecipe {
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    int width = 0;  // the copy's size, in texels
    int height = 0;
    const SDL_Rect* part = nullptr;  // of the source; null for the whole picture
    SDL_FRect place{};  // where in the copy (whole pixels unless turned); empty: all of it
    SDL_Color tint{255, 255, 255, 255};  // the source's colours and alpha scaled by it
    bool clear = false;                  // the copy cleared first: place does not cover it
    // Drawn with SDL's turned copy (by `degrees` clockwise, flipped left to right first when
    // `mirrored`) rather than its plain one.
    bool turned = false;
    double degrees = 0;
    bool mirrored = false;
    std::optional<SDL_ScaleMode> sampling;  // the source sampled so while copied
    // When given, receives the copy's pixels, width x height of them, as ARGB8888.
    uint32_t* readBack = nullptr;
    // The copy's own blend mode; it samples the nearest texel (it is drawn at its own size,
    // or turned or stretched as SDL's triangles sample).
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
};

// A new target texture holding the source drawn as `recipe` asks, or null when SDL could not
// make it.
SDL_Texture* MakeCopy(SDL_Renderer* renderer, SDL_Texture* source, const CopyRecipe& recipe);

// What a copy was made of: the source texture, what it shows, its size, the copy's size, and
// the way it was made (a tint, a turn).
struct CopyKey {
    SDL_Texture* texture = nullptr;
    uint64_t content = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
    int width = 0;
    int height = 0;
    uint32_t way = 0;
    bool operator==(const CopyKey&) const = default;
};
struct CopyKeyHash {
    size_t operator()(const CopyKey& k) const;
};
// A tint as a copy's way: red, green, blue and alpha from the top byte down.
inline uint32_t TintWay(SDL_Color c) {
    return uint32_t{c.r} << 24 | uint32_t{c.g} << 16 | uint32_t{c.b} << 8 | uint32_t{c.a};
}

class RecentCopies {
  public:
    // Copies are kept while one of the last `keptPictures` pictures drew them; past
    // `mostBytes`, the least recently drawn are dropped first.
    RecentCopies(uint64_t keptPictures, size_t mostBytes)
        : keptPictures_(keptPictures),
          copies_(SIZE_MAX, mostBytes, [](Copy& c) { SDL_DestroyTexture(c.texture); }) {}

    // The copy of `key` (key.width x key.height texels of four bytes), drawn by this picture;
    // made by `make` the first time (null when it could not be, and then asked again next time).
    template <class Make>
    SDL_Texture* Get(const CopyKey& key, Make make) {
        if (Copy* found = copies_.Find(key)) {
            found->picture = picture_;
            return found->texture;
        }
        SDL_Texture* made = make();
        if (!made)
            return nullptr;
        const size_t bytes = static_cast<size_t>(key.width) * static_cast<size_t>(key.height) * 4;
        return copies_.Insert(Copy{key, made, picture_}, bytes).texture;
    }
    // After a picture: drops the copies the last keptPictures pictures did not draw.
    void EndPicture() {
        copies_.DropWhile([this](const Copy& c) { return picture_ - c.picture >= keptPictures_; });
        ++picture_;
    }

    size_t Count() const { return copies_.Count(); }
    size_t Bytes() const { return copies_.Bytes(); }

  private:
    struct Copy {
        CopyKey key;
        SDL_Texture* texture = nullptr;
        uint64_t picture = 0;  // the last picture that drew it
    };
    struct KeyOfCopy {
        const CopyKey& operator()(const Copy& c) const { return c.key; }
    };

    uint64_t keptPictures_;
    BoundedLru<CopyKey, Copy, KeyOfCopy, CopyKeyHash> copies_;  // most recently drawn first
    uint64_t picture_ = 1;
};

}  // namespace engine
