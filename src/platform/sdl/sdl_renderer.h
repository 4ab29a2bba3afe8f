#pragma once
/// Draws draw lists through an SDL renderer: a draw list in, SDL_RenderGeometry out, the
/// 360 x 640 view letterboxed into the output's pixels and clipped to it. A list equal to the one
/// shown last is not laid out; one laid out into the calls shown last is not drawn (Draw says so,
/// and the caller need not present). On SDL's software renderer, turned and scaled pictures go
/// through TurnedCopies and ScaledCopies, to the same pixels for less.
///
/// Lifetime: borrows the SDL renderer and the font, which must outlive it; owns the sprite and
/// text caches, and so every texture it made.

#include <SDL.h>

#include <vector>

#include "platform/draw_list.h"
#include "platform/input.h"
#include "platform/sdl/scaled_copies.h"
#include "platform/sdl/sprite_textures.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/turned_copies.h"

namespace engine {

class SdlRenderer {
  public:
    static constexpr SDL_Color kLetterbox{24, 18, 12, 255};
    static constexpr SDL_Color kBackdrop{253, 246, 233, 255};  // behind a scene's own backdrop

    static constexpr int kDotSize = 32;  // pixels of the soft dot picture

    SdlRenderer(SDL_Renderer* renderer, TTF_Font* font, Log& log);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Draws `list` as one whole picture through `view` (whose pixel size must be the
    // renderer's output size), unless it is the picture drawn last. Returns whether it drew;
    // does not present.
    bool Draw(const DrawList& list, const View& view);
    // The next Draw draws whatever it is given: the output no longer shows the last picture (a
    // new, resized or exposed window).
    void Invalidate() { shownKnown_ = false; }

    SDL_Renderer* Renderer() const { return renderer_; }
    SpriteTextures& Sprites() { return sprites_; }
    TextCache& Texts() { return texts_; }

  private:
    // One draw call: vertices [firstVertex, +vertexCount) of screen_, indices (relative to
    // firstVertex) [firstIndex, +indexCount) of indices_.
    struct Call {
        SDL_Texture* texture = nullptr;
        uint64_t content = 0;  // what the texture shows: the sprite, or the text picture's making
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        bool fade = false;    // an opaque picture drawn see-through: blended for this call
        bool opaque = false;  // a plain colour without see-through
        bool operator==(const Call&) const = default;
    };
    void AddCall(SDL_Texture* texture, uint64_t content, uint32_t firstVertex, const int* indices,
                 uint32_t indexCount, bool fade);
    void AddMesh(const DrawList& list, const DrawItem& item, const View& view);
    void AddText(const engine::DrawText& run, Color color, const View& view);
    // One textured quad of local corners through `m`, its picture drawn at `alpha`; snapped to
    // whole pixels when `snap`.
    void AddTextQuad(SDL_Texture* texture, uint64_t content, const Affine2D& m, Vec2 lo, Vec2 hi,
                     Uint8 alpha, const View& view, bool snap);
    // On the software renderer, an upright whole picture: an untinted see-through sprite at
    // its own size as a copy of its opaque core (when it is large enough to pay) and a blend of
    // the frame around it, or one at another size from a copy stretched once.
    static constexpr int kLeastCoreArea = 2048;  // square pixels
    bool DrawUpright(const Call& call, const UprightCopy& copy, const SDL_Rect& clip,
                     const View& view);
    // Whether the call is an opaque upright picture over the whole output.
    bool CoversOutput(const Call& call, const View& view) const;
    // An upright quad drawn within a pixel of its picture's size is moved to whole pixels at
    // exactly that size; a piece of a picture (`pictureCorner`, on the screen, not null) into
    // register with the whole picture's texels.
    static void SnapToPicture(SDL_Texture* texture, SDL_Vertex* v, uint32_t count,
                              const SDL_FPoint* pictureCorner);

    // The soft round dot of particles without a sprite, made on first use.
    SDL_Texture* Dot();

    SDL_Renderer* renderer_;
    SDL_Texture* dot_ = nullptr;
    SpriteTextures sprites_;
    TextCache texts_;
    bool software_ = false;  // SDL's software renderer
    TurnedCopies turned_;
    ScaledCopies scaled_;
    DrawListCopy shownList_;  // the list the output shows, or one drawn exactly as it
    // This picture's calls, and those of the picture shown last.
    std::vector<Call> calls_, shownCalls_;
    std::vector<SDL_Vertex> screen_, shownScreen_;
    std::vector<int> indices_, shownIndices_;
    bool shownKnown_ = false;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    std::vector<const Sprite*> spritesShown_;
};

}  // namespace engine
