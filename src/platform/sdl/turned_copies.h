#pragma once
// Turned (and mirrored) pictures on SDL's software renderer. Its triangles visit a turned quad's
// whole box, working out the texture coordinate of every pixel with two divisions, and blend a
// tinted picture through its generic per-pixel path. SDL's own turned copy (SDL_RenderCopyEx) turns
// the picture into a scratch surface with fixed-point steps and blends that with its fast
// blitters instead. So on that renderer a quad that is a turned or mirrored rectangle showing a
// whole picture goes out as a turned copy, of a copy of the picture made for it: tinted (by SDL,
// through a render target, with the arithmetic its blitters use for a tint) so that only a
// plain blend is left for every picture, and with a clear border, so that SDL's turn, which
// keeps the turned box of the texel centres, cuts off none of the picture's corners.
// Accelerated renderers draw triangles as cheaply as copies and keep them.
//
// Both ways sample the picture at the nearest texel and place it within a pixel: a turned copy
// turns the picture about its own middle, its box placed at whole pixels; a quad within a pixel
// of its picture's size is drawn at exactly that size.
//
// Cost: a turned copy allocates SDL's scratch surfaces, sized by the turned box. The copy of a
// picture is made the first time a (picture, tint) is drawn turned and kept until a picture
// does not draw it. Lifetime: borrows the renderer; owns the copies and destroys them with
// itself, before the renderer.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <unordered_map>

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

    // A turned copy costs more than SDL's triangles for a small quad (sparks, dust: its
    // triangles cost little, the copy's making and SDL's scratch surfaces as much as ever) and
    // for a picture drawn well under its own size (the copy and SDL's scaling cost by the
    // picture, the triangles by the quad): those are left to the triangles.
    static constexpr float kLeastArea = 32 * 32;  // square pixels of the quad
    static constexpr float kMostShrink = 2;       // picture's area over the quad's
    static bool Pays(const TurnedQuad& quad, int pictureWidth, int pictureHeight);

    // Draws `texture` (showing `content`: equal contents in equal textures of one size are the
    // same picture) on `quad`, tinted by `color`. False, with nothing drawn, when the quad is
    // better left to the triangles (Pays) or SDL could not draw it.
    bool Draw(SDL_Texture* texture, uint64_t content, const TurnedQuad& quad, SDL_Color color);
    // After a picture: drops the tinted copies it did not draw.
    void EndPicture();

    // Copies of pictures kept for the next picture.
    size_t CopyCount() const { return copies_.size(); }

  private:
    struct Key {
        SDL_Texture* texture;
        uint64_t content;
        uint32_t color;  // RGBA
        int width;
        int height;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Copy {
        SDL_Texture* texture = nullptr;
        uint64_t picture = 0;  // the last picture that drew it
    };
    static constexpr int kBorder = 1;  // clear pixels around the picture in its copy
    // The w x h picture tinted by `color` (its alpha included) within a clear border, made
    // the first time.
    SDL_Texture* CopyOf(SDL_Texture* texture, uint64_t content, SDL_Color color, int w, int h);

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Copy, KeyHash> copies_;
    uint64_t picture_ = 1;
};

}  // namespace engine
