#pragma once
// Sprite pictures as renderer textures, made the first time a sprite is drawn and kept by
// Sprite pointer (the resource loader keeps each Sprite for the life of the run).
//
// SVG sprites are rasterised at the display scale, width x scale by height x scale pixels, so
// they are sharp at any window size; when the scale has since moved by more than
// kRasteriseAgainRatio either way (the window was resized a lot), the sprite is rasterised
// again at the new scale. PNG sprites are loaded once as they are. A sprite that cannot be
// loaded is logged once and then reads as null every time: it draws nothing, and never stops
// the game.
//
// Cost: a hit is one hash lookup. A miss reads and rasterises the file on the calling (frame)
// thread: well under a millisecond for an icon, a few milliseconds for a full-screen
// background. Lifetime: textures belong to the renderer given at construction and are
// destroyed with this cache, which must go before the renderer.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Log;
struct Sprite;

class SpriteTextures {
  public:
    static constexpr float kRasteriseAgainRatio = 1.25f;

    SpriteTextures(SDL_Renderer* renderer, Log& log);
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // The sprite's texture for drawing at `scale` pixels per world unit, or null when the
    // sprite cannot be loaded.
    SDL_Texture* Get(const Sprite& sprite, float scale);

    size_t Count() const { return entries_.size(); }
    // Files read and rasterised so far (a test's window into the caching).
    uint64_t Loads() const { return loads_; }

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        float scale = 0;  // the scale it was rasterised at; 0 for fixed-size pictures
        bool failed = false;
    };
    SDL_Texture* Load(const Sprite& sprite, float scale, bool& scalable);

    SDL_Renderer* renderer_;
    Log& log_;
    int maxTextureSide_ = 0;  // 0: no limit
    std::unordered_map<const Sprite*, Entry> entries_;
    uint64_t loads_ = 0;
};

}  // namespace engine
