#pragma once
// Paints draw lists with an SDL renderer: the 360 x 640 view letterboxed into the renderer's
// output (its size in pixels, so HiDPI windows are sharp), everything outside the view clipped
// away. Meshes go through SDL_RenderGeometry with the sprite's texture (or none, for plain
// colours, the soft dot for particles without a sprite) and the tint as vertex colour; texts
// are rasterised at fontSize x the view scale and
// drawn pixel-aligned when their element is neither turned nor scaled.
//
// Repainting only what changed (SetPartialRepaint, for a software renderer whose target keeps
// its pixels from picture to picture): each picture is first prepared as draw calls in screen
// pixels, one footprint per item goes to a DamageTracker, and only the damaged rectangles are
// repainted, each clipped, with the items that reach into it, from the last opaque picture that
// covers it (what lies under it is not painted). Damage() tells the caller which pixels to
// show; empty when the picture is the one already shown.
//
// Sprites not drawn before are rasterised on worker threads before the picture is painted:
// taken from a running SpriteBackfill when it has them (or has them in hand), the rest side by
// side.
//
// Lifetime: borrows the SDL renderer and the font, which must outlive it; owns the sprite and
// text caches (and so every texture it made) and the backfill, if one was started.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/draw_list.h"
#include "platform/input.h"
#include "platform/sdl/damage_tracker.h"
#include "platform/sdl/sprite_textures.h"
#include "platform/sdl/text_cache.h"

namespace engine {

class Resources;
class PaintWorkers;
class SpriteBackfill;

class SdlRenderer {
  public:
    static constexpr SDL_Color kLetterbox{24, 18, 12, 255};
    static constexpr SDL_Color kBackdrop{253, 246, 233, 255};  // behind a scene's own backdrop

    static constexpr int kDotSize = 32;  // pixels of the soft dot picture

    SdlRenderer(SDL_Renderer* renderer, TTF_Font* font, Log& log);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Paints `list` as one picture through `view` (whose pixel size must be the renderer's
    // output size): the whole picture, or with partial repaint on, what changed since the last
    // one. Does not present.
    void Draw(const DrawList& list, const View& view);

    // Pictures and plain colours are painted straight into `target` (pixel_rows.h,
    // turned_quad.h) when it is the surface the renderer paints into, a software renderer's;
    // null: everything through SDL.
    // Call UseSoftwareTarget(true) before the first picture, so that sprites keep their
    // pixels, then SetSoftwareTarget before each picture (a window's surface can change).
    void UseSoftwareTarget(bool on);
    void SetSoftwareTarget(SDL_Surface* target) { softTarget_ = useSoftTarget_ ? target : nullptr; }

    // Each area Draw paints in the software target is copied, once painted, into `copy` too
    // (of the target's size and layout), by the thread that painted it, while its pixels are at
    // hand: a display's own image of the window. Null: nothing is copied. Set before each Draw.
    void CopyPaintedTo(SDL_Surface* copy) { copyTo_ = softTarget_ ? copy : nullptr; }

    // A picture is about to be made: the painting threads wake now, if the last picture
    // changed, to be awake when it is painted (Draw calls it too, at the latest).
    void PictureComing();

    // Threads besides the caller that paint parts of a picture in software (paint_workers.h);
    // UseSoftwareTarget(true) gives a few, as the machine has cores; 0: one thread only.
    void SetPaintThreads(unsigned threads);

    // Whether Draw may leave the pixels that did not change as they are. Off by default.
    void SetPartialRepaint(bool on);
    // The next picture is painted whole: the target's pixels are not the last picture's (a new
    // or exposed window surface).
    void Invalidate() { damage_.Invalidate(); }
    // The pixels the last Draw changed, in output pixels: the whole output without partial
    // repaint; nothing when the picture is the one before.
    const std::vector<SDL_Rect>& Damage() const { return changed_; }

    // Starts rasterising every sprite under `roots` ahead, at `scale` (see SpriteBackfill),
    // in place of an earlier backfill, which stops; sprites already drawable are left out.
    void StartBackfill(std::vector<std::filesystem::path> roots, float scale);
    // Between pictures: hands the backfill's finished pictures to the sprite cache for up to
    // `budgetSeconds`; `resources` gives the Sprite of each path. Nothing without a backfill.
    void UploadBackfill(Resources& resources, float scale, double budgetSeconds);
    // The running or finished backfill, or null when none was started.
    SpriteBackfill* Backfill() { return backfill_.get(); }

    SDL_Renderer* Renderer() const { return renderer_; }
    SpriteTextures& Sprites() { return sprites_; }
    TextCache& Texts() { return texts_; }

  private:
    // Gives the sprites of `list` that have no picture at this scale yet their pictures: from
    // the backfill where it has them, the others rasterised side by side on worker threads when
    // there are several (a scene's first picture).
    void RasteriseNew(const DrawList& list, float scale);
    // How a call reaches the target: through SDL (on the frame thread, in order), or painted
    // straight into the software target: a plain colour filled, one texel for one pixel or
    // stretched (pixel_rows.h), or turned (turned_quad.h).
    enum class Way : uint8_t { Sdl, Fill, Upright, Turned, Stretched };
    // One draw call: vertices [firstVertex, +vertexCount) of screen_.
    struct Call {
        SDL_Texture* texture;
        SDL_Surface* pixels;  // the texture's picture when kept, else null
        uint32_t firstVertex;
        uint32_t vertexCount;
        const int* indices;
        int indexCount;
        bool fade;  // an opaque picture drawn see-through: blended for this call
        Way way = Way::Sdl;
        bool uncut = false;  // stretched by SDL, which samples a cut picture differently
        // Upright, Stretched: the part of the picture, where it goes and whether it is mirrored
        // there; Fill: the pixels filled.
        SDL_Rect from{}, to{};
        bool mirrorX = false, mirrorY = false;
    };
    // An item's calls [firstCall, +callCount) and the pixels they can touch.
    struct Prepared {
        uint32_t firstCall;
        uint32_t callCount;
        SDL_Rect rect;
    };

    // Turns every item into calls in screen pixels and describes it to damage_.
    void Prepare(const DrawList& list, const View& view);
    void PrepareMesh(const DrawList& list, const DrawItem& item, const View& view);
    void PrepareText(const engine::DrawText& run, Color color, const View& view);
    // One textured quad of local corners through `m`; snapped to whole pixels when `snap`.
    void PrepareTextQuad(SDL_Texture* texture, SDL_Surface* pixels, const Affine2D& m, Vec2 lo,
                         Vec2 hi, Color color, const View& view, bool snap);
    void AddCall(SDL_Texture* texture, SDL_Surface* pixels, uint32_t firstVertex,
                 const int* indices, int indexCount, bool fade);
    // An upright quad of vertices [first, +count) of screen_ drawn within a pixel of its
    // picture's size is moved to whole pixels at exactly that size.
    void SnapToPicture(SDL_Texture* texture, const SDL_Surface* pixels, uint32_t first,
                       uint32_t count);
    // Sets the call's way (and the rectangles its painter needs) from its final vertices.
    void ChooseWay(Call& call) const;
    // Whether `item` reaches into areas_.
    bool Touches(const Prepared& item) const;
    // Whether the areas can be painted in bands on several threads: by the game's painters
    // alone, into a software target.
    bool CanPaintApart() const;
    static constexpr int kBandRows = 32;
    // Cuts areas_ into bands_ of at most kBandRows rows that share no pixel.
    void CutIntoBands();
    // Paints `clip`: the backdrop, then the items that reach into it (all of them when `all`),
    // from the last opaque picture that covers it, if one does. `alone`: on the frame thread,
    // SDL's renderer at hand; else a band beside others, painted by the game's painters only.
    void PaintArea(const SDL_Rect& clip, bool all, bool alone);
    void PaintCall(const Call& call, const SDL_Rect& clip, bool alone);
    // Whether `item` paints every pixel of `clip` opaque; the index of the last item that
    // does, or kNoCover.
    bool Covers(const Prepared& item, const SDL_Rect& clip) const;
    static constexpr size_t kNoCover = static_cast<size_t>(-1);
    size_t FirstShown(const SDL_Rect& clip) const;

    // The soft round dot of particles without a sprite, made on first use.
    SDL_Texture* Dot();

    SDL_Renderer* renderer_;
    SDL_Texture* dot_ = nullptr;
    SDL_Surface* dotPixels_ = nullptr;  // kept for the software target
    bool useSoftTarget_ = false;
    SDL_Surface* softTarget_ = nullptr;
    SDL_Surface* copyTo_ = nullptr;
    SpriteTextures sprites_;
    TextCache texts_;
    std::vector<SDL_Vertex> screen_;
    std::vector<Call> calls_;
    std::vector<Prepared> prepared_;
    std::vector<SDL_Rect> areas_;    // what this picture repaints in the view
    std::vector<SDL_Rect> changed_;  // that, and the bars beside the view when they are new
    std::vector<SDL_Rect> bands_;
    std::unique_ptr<PaintWorkers> workers_;
    bool readied_ = false;  // the workers were told of this picture
    DamageTracker damage_;
    bool partial_ = false;
    std::vector<const Sprite*> fresh_;
    std::vector<const Sprite*> awaited_;  // in a backfill worker's hands
    std::unique_ptr<SpriteBackfill> backfill_;
};

}  // namespace engine
