#pragma once
/// Turned or mirrored rectangles showing a whole picture, on SDL's software renderer, drawn
/// without its triangles (which visit the whole turned box with two divisions a pixel):
/// - a small see-through picture is turned ahead at a fixed set of turns (no texel more than
///   half a texel off) and drawn upright, stretched and tinted, from the nearest turn;
/// - a larger one goes out as SDL's own turned copy (SDL_RenderCopyEx) of a copy tinted once,
///   framed by a clear texel so that SDL's turn cuts no corner off.
/// Both sample at the nearest texel, as the triangles do. Which way a quad goes depends on the
/// quad alone, so a picture is drawn alike whatever was drawn before it.
///
/// Cost: a turn or a tinted copy is made the first time it is drawn. Lifetime: borrows the
/// renderer; owns its copies, and must go before the renderer.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/bounded_lru.h"
#include "platform/sdl/picture_copies.h"

namespace engine {

// Where a turned rectangle showing a whole picture lies on the screen.
struct TurnedQuad {
    SDL_FPoint centre{};
    float width = 0;  // along the picture's rows, in pixels
    float height = 0;
    double degrees = 0;     // the turn, clockwise on the screen
    bool mirrored = false;  // the picture flipped left to right before the turn
};

// The turned or mirrored rectangle that `v` (four corners, one colour) and `indices` (two
// triangles) draw when they show the whole picture; none for anything else (an upright quad the
// right way round, which SDL copies itself, a parallelogram, part of a picture, shaded corners).
std::optional<TurnedQuad> AsTurnedQuad(const SDL_Vertex* v, int vertexCount, const int* indices,
                                       int indexCount);

class TurnedCopies {
  public:
    explicit TurnedCopies(SDL_Renderer* renderer);

    // Turned ahead: see-through pictures of up to kMostTurnedArea texels and kMostTurnedSide a
    // side, on a quad of their proportions at up to kMostGrowth times their size.
    static constexpr float kMostTurnedArea = 48 * 48;
    static constexpr int kMostTurnedSide = 96;
    static constexpr float kMostGrowth = 1.25f;
    static constexpr size_t kMostTurns = 256;
    static constexpr size_t kMostTurnBytes = size_t{2} << 20;
    // The turns a picture is made at over a whole turn, a multiple of four: a corner texel
    // lands within half a texel of its place.
    static int TurnsOf(int pictureWidth, int pictureHeight);

    // Small quads and pictures drawn well under their size are cheaper as SDL's triangles.
    static constexpr float kLeastArea = 32 * 32;  // square pixels of the quad
    static constexpr float kMostShrink = 2;       // picture's area over the quad's
    static bool Pays(const TurnedQuad& quad, int pictureWidth, int pictureHeight);

    // Draws `texture` (showing `content`) on `quad`, tinted by `color`. False, nothing drawn,
    // when the quad is better left to the triangles (Pays) or SDL could not draw it.
    bool Draw(SDL_Texture* texture, uint64_t content, const TurnedQuad& quad, SDL_Color color);
    // After a picture: drops the tinted copies it did not draw.
    void EndPicture();

    // Tinted copies of larger pictures, and small pictures' turns, kept.
    size_t CopyCount() const { return copies_.Count(); }
    size_t TurnCount() const { return turns_.Count(); }

  private:
    struct Turn {
        CopyKey key;  // way: the turn's number, mirrored in the top bit
        SDL_Texture* texture = nullptr;
        SDL_FPoint middle{};  // the turned picture's middle in the texture, in texels
        SDL_Rect shown{};     // the part of the texture that is not clear
    };
    struct KeyOfTurn {
        const CopyKey& operator()(const Turn& t) const { return t.key; }
    };
    static constexpr int kBorder = 1;  // clear pixels around the picture in its copy
    // The w x h picture tinted by `color` within a clear border, made the first time.
    SDL_Texture* CopyOf(SDL_Texture* texture, uint64_t content, SDL_Color color, int w, int h);
    // Draws a small picture from its nearest turn; false when it is not one.
    bool DrawTurn(SDL_Texture* texture, uint64_t content, const TurnedQuad& quad, SDL_Color color,
                  int w, int h);
    // The w x h picture turned by `turn` of `turns` (mirrored first when asked) in a box with a
    // clear border, and the part of the box it does not leave clear; made the first time.
    const Turn* TurnOf(SDL_Texture* texture, uint64_t content, int w, int h, int turn, int turns,
                       bool mirrored);

    SDL_Renderer* renderer_;
    RecentCopies copies_{1, SIZE_MAX};  // dropped after a picture that did not draw them
    BoundedLru<CopyKey, Turn, KeyOfTurn, CopyKeyHash> turns_;
    std::vector<uint32_t> readBack_;  // a turn's pixels, read to find what it leaves clear
};

}  // namespace engine
