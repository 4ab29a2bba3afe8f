#pragma once
// Turned (and mirrored) pictures on SDL's software renderer. Its triangles visit a turned quad's
// whole box, working out the texture coordinate of every pixel with two divisions, and blend a
// tinted picture through its generic per-pixel path, for each triangle into a scratch picture
// of its own. Two cheaper ways are taken instead for a quad that is a turned or mirrored
// rectangle showing a whole picture (accelerated renderers draw triangles as cheaply as copies
// and keep them):
//
// - A small picture (sparks, rock fragments, splinters) is turned ahead, once for each of a
//   fixed set of turns fine enough that no texel lands more than half a texel from where the
//   quad's own turn puts it, and drawn upright from the nearest of them: a copy, stretched when
//   the quad is not at the picture's own size, tinted as it is drawn. So a small quad spinning,
//   shrinking and fading costs an upright tinted copy each picture, and one whose turn never
//   changes a plain copy. A turn is made as it is first drawn, which costs by the picture:
//   larger pictures (the exchange's items, turning with its wheel every picture) are left to
//   the ways below. Which way a quad goes depends on the quad alone, never on what earlier
//   pictures made, so a picture is drawn alike whatever was drawn before it.
// - A larger one goes out as SDL's own turned copy (SDL_RenderCopyEx), which turns the picture
//   into a scratch surface with fixed-point steps and blends that with its fast blitters, of a
//   copy of the picture made for it: tinted (by SDL, through a render target, with the
//   arithmetic its blitters use for a tint) so that only a plain blend is left for every
//   picture, and with a clear border, so that SDL's turn, which keeps the turned box of the
//   texel centres, cuts off none of the picture's corners.
//
// Both ways sample the picture at the nearest texel and place it within a pixel: the picture
// is turned about its own middle, its box placed at whole pixels; a quad within a pixel of its
// picture's size is drawn at exactly that size.
//
// Cost: a turned copy allocates SDL's scratch surfaces, sized by the turned box. The copy of a
// larger picture is made the first time a (picture, tint) is drawn turned and kept until a
// picture does not draw it; a small picture's turns are made as they are first drawn and kept,
// the least recently drawn dropped first, within kMostTurns of them and kMostTurnBytes.
// Lifetime: borrows the renderer; owns the copies and destroys them with itself, before the
// renderer. A picture is known by its texture, what it shows and its size.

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

// The turned rectangle that `v` (four corners, one colour) and `indices` (two triangles) draw,
// when they show the whole picture (texture coordinates 0 and 1 at the corners) on a rectangle
// that is turned or mirrored. SDL copies an upright picture the right way round itself; a
// mirrored one it copies only for some orders of the corners, and draws as triangles for the
// others (the draw list's). Anything else (an upright quad the right way round, a
// parallelogram, part of a picture, corners of several colours) is none.
std::optional<TurnedQuad> AsTurnedQuad(const SDL_Vertex* v, int vertexCount, const int* indices,
                                       int indexCount);

class TurnedCopies {
  public:
    explicit TurnedCopies(SDL_Renderer* renderer);
    ~TurnedCopies();
    TurnedCopies(const TurnedCopies&) = delete;
    TurnedCopies& operator=(const TurnedCopies&) = delete;

    // Pictures of up to kMostTurnedArea texels, kMostTurnedSide a side, are turned ahead (see
    // above), when they have see-through parts and the quad keeps their proportions, at up to
    // kMostGrowth times their size; kept turns at most kMostTurns, kMostTurnBytes in all. Other
    // quads are left to the turned copies below.
    static constexpr float kMostTurnedArea = 48 * 48;
    static constexpr int kMostTurnedSide = 96;
    static constexpr float kMostGrowth = 1.25f;
    static constexpr size_t kMostTurns = 256;
    static constexpr size_t kMostTurnBytes = size_t{2} << 20;
    // The turns a picture is made at, evenly over a whole turn from upright, a multiple of four:
    // enough that a texel at the picture's corner lands within half a texel of its place.
    static int TurnsOf(int pictureWidth, int pictureHeight);

    // A turned copy costs more than SDL's triangles for a small quad (its triangles cost
    // little, the copy's making and SDL's scratch surfaces as much as ever) and for a picture
    // drawn well under its own size (the copy and SDL's scaling cost by the picture, the
    // triangles by the quad): those are left to the triangles.
    static constexpr float kLeastArea = 32 * 32;  // square pixels of the quad
    static constexpr float kMostShrink = 2;       // picture's area over the quad's
    static bool Pays(const TurnedQuad& quad, int pictureWidth, int pictureHeight);

    // Draws `texture` (showing `content`: equal contents in equal textures of one size are the
    // same picture) on `quad`, tinted by `color`. False, with nothing drawn, when the quad is
    // better left to the triangles (Pays) or SDL could not draw it.
    bool Draw(SDL_Texture* texture, uint64_t content, const TurnedQuad& quad, SDL_Color color);
    // After a picture: drops the tinted copies it did not draw.
    void EndPicture();

    // Copies of larger pictures kept for the next picture.
    size_t CopyCount() const { return copies_.Count(); }
    // Small pictures' turns kept.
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
    // The w x h picture tinted by `color` (its alpha included) within a clear border, made
    // the first time.
    SDL_Texture* CopyOf(SDL_Texture* texture, uint64_t content, SDL_Color color, int w, int h);
    // Draws a small picture from its nearest turn; false when it is not one.
    bool DrawTurn(SDL_Texture* texture, uint64_t content, const TurnedQuad& quad, SDL_Color color,
                  int w, int h);
    // The w x h picture turned clockwise by `turn` of `turns` and mirrored first when asked,
    // about the middle of a box that holds it within a clear border, and the part of the box
    // that it does not leave clear; made the first time.
    const Turn* TurnOf(SDL_Texture* texture, uint64_t content, int w, int h, int turn, int turns,
                       bool mirrored);

    SDL_Renderer* renderer_;
    RecentCopies copies_{1, SIZE_MAX};  // dropped after a picture that did not draw them
    BoundedLru<CopyKey, Turn, KeyOfTurn, CopyKeyHash> turns_;
    std::vector<uint32_t> readBack_;  // a turn's pixels, read to find what it leaves clear
};

}  // namespace engine
