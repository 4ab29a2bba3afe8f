#pragma once
// The draw list: what one picture of a scene consists of, in the order it is painted, in world
// units. It knows nothing of SDL, so the order and the geometry can be tested without a window;
// a renderer maps the world points through the View and paints item after item.
//
// Order: world sprites sorted by sortingOrder, equal orders in scene order (depth-first, the
// components of an object in the order added); then the particles, over every sprite, the
// systems among themselves by their sortingOrder and scene order; then every UI element under
// a Canvas in hierarchy order, particle systems under a canvas among them; then the overlays
// added by the backend (the banner). The scene's world draw offset (a screen shake) moves the
// world sprites and the particles outside a canvas, never the UI. Inactive objects (and
// everything under them), objects being removed, removed components, disabled sprite renderers,
// null sprites of world renderers, fully transparent colours and items lying wholly outside the
// view are left out, so nothing that cannot be seen is ever rasterised.
//
// Items are meshes (triangles with a texture coordinate into the sprite's picture, or a plain
// colour when the sprite is null), dots (a quad showing the renderer's soft round dot, for
// particles without a sprite) and text runs (laid out by the renderer, which owns the font).
//
// Cost: one walk of the scene per picture; the buffers keep their capacity between pictures, so
// a steady scene allocates nothing. Lifetime: the list points into the scene (objects, sprites,
// the texts' strings); it is valid until the scene changes and is meant to be built, painted and
// dropped within one picture.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/resources.h"
#include "platform/ui.h"

namespace engine {

class ParticleSystem;
class Scene;
class SceneObject;
class SpriteRenderer;
struct SpritePiece;

// A triangle corner: a world point and where it falls in the sprite's picture (u to the right,
// v downward, both 0..1).
struct DrawVertex {
    Vec2 world;
    Vec2 uv;
    bool operator==(const DrawVertex&) const = default;
};

// A text run. The renderer rasterises `text` at fontSize x the view scale, centres the block
// vertically on the element and places it horizontally by `align` within the element's width,
// then maps it through `transform` (so a scaled or turned element scales and turns its text).
struct DrawText {
    std::string_view text;  // may hold "\n" line breaks
    float fontSize = 20;    // world units from line to line
    TextAlign align = TextAlign::Center;
    bool outline = false;
    Color outlineColor;
    Affine2D transform;  // the element's world matrix; the element's centre is its origin
    Vec2 size;           // the element's rectangle at scale 1
    bool operator==(const DrawText&) const = default;  // the strings compared, not their places
};

struct DrawItem {
    enum class Kind { Mesh, Dot, Text };
    Kind kind = Kind::Mesh;
    const SceneObject* source = nullptr;  // the object it came from; null for overlays
    const Sprite* sprite = nullptr;       // Mesh: the picture, or null for a plain colour
    Color color;                          // tint, alpha included (Text: the glyph colour)
    // Mesh and Dot: vertices [firstVertex, firstVertex + vertexCount), and indices, relative
    // to firstVertex, [firstIndex, firstIndex + indexCount). Text: TextOf(item).
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // Mesh: a piece of its picture (SpriteRenderer::pieces), drawn in register with the whole
    // picture, whose texel (0, 0) lies at pictureCorner.
    bool piece = false;
    Vec2 pictureCorner;
    bool operator==(const DrawItem&) const = default;
};

// Where the banner overlay sits: the full view width, 50 units high at the top of the view.
struct BannerLayout {
    static constexpr float kTop = 320;
    static constexpr float kBottom = 270;
    static constexpr float kFontSize = 15;
    // The house banner's art has the hamster's face and a few gems at its left end; the line
    // keeps clear of them.
    static constexpr float kTextLeft = -68;
    static constexpr float kTextRight = 176;
};

class DrawList {
  public:
    // Clears the list and fills it with `scene` in painting order. A held button (Engine::
    // HeldButton) is drawn pressed: it and everything under it a little smaller about its centre
    // and darker. A scene's first sceneFadeFrames frames end with a veil over the view that
    // clears frame by frame (the scene fades in; taps go through as ever).
    void Build(const Scene& scene);
    void Clear();

    // The banner advert drawn over everything: `sprite` across the top of the view (a plain
    // pastel strip when the sprite is missing) with one line of text on it. `line` is copied.
    // While a visible UIImage with `overBanner` is in the scene, its colour veils the banner too.
    void AddBanner(const Sprite* sprite, std::string_view line);

    // Frames of a scene's fade-in; 0 (the default) draws none.
    void SetSceneFade(int frames) { sceneFadeFrames_ = frames; }
    // The windows' fade-in: 0.15 s, under the fifth of a second a scene change may take; taps
    // reach the new scene all the while.
    static constexpr int kSceneFadeFrames = 9;
    static constexpr float kPressedScale = 0.94f;
    static constexpr int kRoundSides = 48;  // corners of the polygon a round sprite is drawn as
    static constexpr float kPressedShade = 0.82f;  // colour factor of a held button

    const std::vector<DrawItem>& Items() const { return items_; }
    const std::vector<DrawVertex>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    const DrawText& TextOf(const DrawItem& item) const { return texts_[item.firstIndex]; }
    const std::vector<DrawText>& Texts() const { return texts_; }

    // Whether any point of the world box [lo, hi] lies in the view.
    static bool IntersectsView(Vec2 lo, Vec2 hi);

  private:
    // `shift`: the scene's world draw offset (none for particles under a canvas).
    // `world`: the object's world matrix.
    void AddWorldSprite(const SceneObject& object, const Affine2D& world,
                        const SpriteRenderer& renderer, Vec2 shift);
    void AddParticles(const SceneObject& object, const ParticleSystem& system, Vec2 shift);
    void AddUi(const SceneObject& object, const Affine2D& world, const Component& component,
               const SceneObject* pressed);
    void AddImage(const SceneObject& object, const Affine2D& m, Vec2 size, const Sprite* sprite,
                  Color color, FillMethod fill, float amount);
    void AddSlider(const SceneObject& object, const Affine2D& m, const UISlider& slider);
    void AddText(const SceneObject* object, const Affine2D& m, const UIText& text);
    // A quad of local corners (x0, y0)-(x1, y1) (y up) through `m`, with texture coordinates
    // (u0, v0)-(u1, v1) (v down). Culled when outside the view.
    void AddQuad(const SceneObject* object, const Affine2D& m, Vec2 lo, Vec2 hi, Vec2 uvLo,
                 Vec2 uvHi, const Sprite* sprite, Color color,
                 DrawItem::Kind kind = DrawItem::Kind::Mesh);
    // A round sprite's picture within the ellipse inscribed in the local box [lo, hi].
    void AddRound(const SceneObject* object, const Affine2D& m, Vec2 lo, Vec2 hi,
                  const Sprite* sprite, Color color);
    // A renderer's pieces of `sprite` through `m`.
    void AddPieces(const SceneObject* object, const Affine2D& m, const Sprite* sprite,
                   const std::vector<SpritePiece>& pieces, Color color);
    // The convex polygon in band_ (world points) cut into bands across the view, added as
    // triangles of the mesh begun at vertex meshFirst.
    void AddBands(uint32_t meshFirst);
    static constexpr float kBandHeight = 16;  // world units
    static constexpr float kSliver = 1e-3f;   // thinner than this, a band's piece is left out
    void AddRadial(const SceneObject& object, const Affine2D& m, Vec2 size, const Sprite* sprite,
                   Color color, float amount);
    // Ends the mesh begun at vertex `first`: culls it, or records it as one item.
    void FinishMesh(const SceneObject* object, uint32_t first, uint32_t firstIndex,
                    const Sprite* sprite, Color color, DrawItem::Kind kind = DrawItem::Kind::Mesh);

    struct WorldEntry {
        int sortingOrder;
        uint32_t sceneOrder;
        const SceneObject* object;
        const Component* component;  // a SpriteRenderer or a ParticleSystem
        Affine2D world;              // the object's (a sprite's only)
    };

    std::vector<DrawItem> items_;
    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawText> texts_;
    std::vector<WorldEntry> world_;
    std::vector<WorldEntry> particles_;
    struct UiEntry {
        const SceneObject* object;
        const Component* component;
        const SceneObject* pressed;  // the held button it belongs to, or null
        Affine2D world;              // the object's
    };
    std::vector<UiEntry> ui_;
    std::vector<DrawVertex> band_, cutAbove_, cut_;  // a piece being cut into bands
    // The world matrices of the object being visited and of the objects above it, so that
    // each is made once a walk from its parent's.
    std::vector<std::pair<const SceneObject*, Affine2D>> chain_;
    float shade_ = 1;  // colour factor of the items being added
    Color bannerVeil_{0, 0, 0, 0};
    int sceneFadeFrames_ = 0;
    std::deque<std::string> overlayLines_;  // a deque: the texts' views into it stay valid
};

// A draw list kept by value, its strings copied, to tell whether a later list holds exactly the
// same: a renderer keeps the list of the picture it shows and need not even lay out the next
// one when it is equal. Cost: a comparison of the lists' arrays and strings; keeping a list
// copies them into storage reused from one picture to the next.
class DrawListCopy {
  public:
    // Whether a list is kept and `list` equals it: every item, vertex, index and text (its
    // string by content).
    bool Equals(const DrawList& list) const;
    void Keep(const DrawList& list);
    void Forget() { kept_ = false; }

  private:
    bool kept_ = false;
    std::vector<DrawItem> items_;
    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawText> texts_;  // their strings are views into chars_
    std::string chars_;
};

}  // namespace engine
