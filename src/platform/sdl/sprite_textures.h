#pragma once
/// Sprite pictures as renderer textures, kept by Sprite in a SpritePictures: SVGs rasterised at
/// the display scale (again when it moves by more than SpriteLoader::kRasteriseAgainRatio), PNGs
/// as they are. A sprite that cannot be loaded is logged once and draws nothing.
///
/// Cost: a hit is a hash lookup; a miss rasterises on the calling thread, unless a SpriteLoader
/// made it ahead (then a copy of its pixels). Lifetime: the textures belong to the renderer and
/// go with this cache, which must go before the renderer.

#include <SDL_rect.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/sprite_loader.h"
#include "platform/sprite_pictures.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Log;
class Resources;
struct Sprite;

class SpriteTextures final : public SpriteCache {
  public:
    SpriteTextures(SDL_Renderer* renderer, Log& log);
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // The sprite's texture for drawing at `scale` pixels per world unit, or null when the
    // sprite cannot be loaded.
    SDL_Texture* Get(const Sprite& sprite, float scale);

    // Sprites are made ahead by `loader` from now on (it may already be at work); null: each
    // where it is first drawn.
    void SetLoader(std::unique_ptr<SpriteLoader> loader);
    // A loader rasterising into SDL surfaces ready for this cache (taking one is a copy of its
    // pixels); it may start before SDL's video does.
    static std::unique_ptr<SpriteLoader> NewLoader(
        unsigned threads = SpriteLoader::ForThisMachine(),
        size_t maxAheadBytes = SpriteLoader::kMaxAheadBytes);
    // A picture of NewLoader's loader as its surface (ready for a texture) and opaque core, to
    // keep; null for any other picture. The surface stays the picture's.
    static const SDL_Surface* SurfaceOf(const RasterPicture& picture, SDL_Rect& core);
    // A picture of NewLoader's form made of `surface` (as SurfaceOf gave one) and its core;
    // takes the surface.
    static std::unique_ptr<RasterPicture> PictureOf(SDL_Surface* surface, SDL_Rect core);
    // The loader's Prepare and BetweenPictures into this cache; nothing without a loader.
    void Prepare(const std::vector<const Sprite*>& sprites, float scale);
    void BetweenPictures(Resources& resources, float scale, double budgetSeconds);

    // Whether Get(sprite, scale) would rasterise; false for sprites known not to load.
    bool NeedsRasterising(const Sprite& sprite, float scale) const override;
    // The files of the sprites that need no rasterising at `scale`.
    std::unordered_set<std::string> FilesReady(float scale) const override;

    // Takes a picture of NewLoader's loader made at `scale` (0: fixed size); a pixel copy.
    void Adopt(const Sprite& sprite, std::unique_ptr<RasterPicture> picture, float scale) override;

    // The largest upright rectangle of wholly opaque pixels of a see-through sprite's texture
    // made here (empty for any other texture): copied rather than blended, to the same pixels.
    SDL_Rect OpaqueCore(SDL_Texture* texture) const;
    // That core's pixels in the window's format (RGB888), made the first time and kept with the
    // texture; null without a core, or when it could not be made.
    SDL_Texture* OpaqueCoreCopy(SDL_Texture* texture);

    size_t Count() const { return pictures_.Count(); }
    // Files read and rasterised here so far (a test's window into the caching).
    uint64_t Loads() const { return loads_; }

  private:
    SDL_Texture* Load(const Sprite& sprite, float scale, bool& scalable);
    // Makes the texture of a prepared surface with its opaque core, and frees the surface.
    SDL_Texture* ToTexture(SDL_Surface* surface, const SDL_Rect& core);

    SDL_Renderer* renderer_;
    Log& log_;
    int maxTextureSide_ = 0;  // 0: no limit
    struct Core {
        SDL_Rect rect{};
        SDL_Texture* copy = nullptr;  // OpaqueCoreCopy's
        bool tried = false;
    };
    std::unordered_map<SDL_Texture*, Core> cores_;  // before pictures_, which erases here
    SpritePictures<SDL_Texture*> pictures_;
    uint64_t loads_ = 0;
    std::unique_ptr<SpriteLoader> loader_;
};

}  // namespace engine
