#include "platform/sdl/sprite_textures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/sdl/picture_copies.h"

namespace engine {
namespace {

bool IsSvg(const Sprite& sprite) {
    std::string ext = sprite.file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".svg";
}

// The largest upright rectangle of wholly opaque pixels in a 32-bit picture with alpha (empty
// when there is none): the rows of each column's run of opaque pixels ending at a row, and the
// widest box under them, by the usual stack over the columns. One pass over the pixels.
SDL_Rect FindOpaqueCore(SDL_Surface& surface) {
    const SDL_PixelFormat& f = *surface.format;
    SDL_Rect best{0, 0, 0, 0};
    if (f.Amask == 0 || f.BytesPerPixel != 4 || SDL_LockSurface(&surface) != 0)
        return best;
    std::vector<int> runs(static_cast<size_t>(surface.w) + 1, 0);  // a zero closes each row
    std::vector<int> open;                                         // columns of rising runs
    for (int y = 0; y < surface.h; ++y) {
        const auto* bytes = static_cast<const Uint8*>(surface.pixels) + y * surface.pitch;
        const auto* row = reinterpret_cast<const Uint32*>(bytes);
        for (int x = 0; x < surface.w; ++x)
            runs[x] = (row[x] & f.Amask) == f.Amask ? runs[x] + 1 : 0;
        open.clear();
        for (int x = 0; x <= surface.w; ++x) {
            while (!open.empty() && runs[open.back()] >= runs[x]) {
                const int height = runs[open.back()];
                open.pop_back();
                const int left = open.empty() ? 0 : open.back() + 1;
                if ((x - left) * height > best.w * best.h)
                    best = {left, y - height + 1, x - left, height};
            }
            open.push_back(x);
        }
    }
    SDL_UnlockSurface(&surface);
    return best;
}

// The sprite's picture as a new surface (the caller frees it): an SVG at `scale` pixels per
// world unit (`scalable` set), kept within maxSide pixels a side; anything else as the file
// has it. Null with `error` set when the file cannot be read. Safe on any thread.
SDL_Surface* RasteriseSprite(const Sprite& sprite, float scale, int maxSide, bool& scalable,
                             std::string& error) {
    SDL_RWops* file = SDL_RWFromFile(sprite.file.c_str(), "rb");
    if (!file) {
        error = std::string("cannot open it: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Surface* surface = nullptr;
    scalable = IsSvg(sprite);
    if (scalable) {
        const float limit = maxSide > 0 ? static_cast<float>(maxSide) : 1e9f;
        // Keep the proportions when the window is so large that a side would pass the limit.
        const float s = std::min(
            {scale, limit / std::max(sprite.width, 1.0f), limit / std::max(sprite.height, 1.0f)});
        const int w = std::max(1, static_cast<int>(std::lround(sprite.width * s)));
        const int h = std::max(1, static_cast<int>(std::lround(sprite.height * s)));
        surface = IMG_LoadSizedSVG_RW(file, w, h);
        SDL_RWclose(file);
    } else {
        surface = IMG_Load_RW(file, 1);
    }
    if (!surface)
        error = std::string("cannot read it: ") + SDL_GetError();
    return surface;
}

// A rasterised picture made ready for a texture, where it was rasterised (any thread), so that
// the frame thread is left a copy of its pixels: a wholly opaque one in the window's own format
// without alpha (the software renderer copies its rows rather than blending them), any other
// in the renderer's order of channels, `core` its opaque core. Frees `surface`.
SDL_Surface* PrepareForTexture(SDL_Surface* surface, SDL_Rect& core) {
    core = {0, 0, 0, 0};
    if (!surface || surface->format->format == SDL_PIXELFORMAT_RGB888)
        return surface;
    const bool noAlpha = surface->format->Amask == 0;
    if (!noAlpha)
        core = FindOpaqueCore(*surface);
    const bool opaque = noAlpha || (core.w == surface->w && core.h == surface->h);
    const Uint32 format = opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    if (opaque)
        core = {0, 0, 0, 0};
    if (surface->format->format == format)
        return surface;
    if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0)) {
        SDL_FreeSurface(surface);
        return converted;
    }
    return surface;
}

// An SDL surface as the loader's picture, with its opaque core.
class SurfacePicture final : public RasterPicture {
  public:
    SurfacePicture(SDL_Surface* surface, SDL_Rect core) : surface_(surface), core_(core) {}
    ~SurfacePicture() override { SDL_FreeSurface(surface_); }
    size_t Bytes() const override {
        return static_cast<size_t>(surface_->h) * static_cast<size_t>(surface_->pitch);
    }
    SDL_Surface* Release() { return std::exchange(surface_, nullptr); }
    SDL_Rect Core() const { return core_; }
    const SDL_Surface* Surface() const { return surface_; }

  private:
    SDL_Surface* surface_;
    SDL_Rect core_;
};

class SurfaceRasteriser final : public SpriteRasteriser {
  public:
    std::unique_ptr<RasterPicture> Rasterise(const Sprite& sprite, float scale,
                                             bool& scalable) override {
        std::string ignored;  // a failure is reported by the cache when the sprite is drawn
        SDL_Rect core;
        SDL_Surface* surface = PrepareForTexture(
            RasteriseSprite(sprite, scale, SpriteLoader::kMaxSide, scalable, ignored), core);
        return surface ? std::make_unique<SurfacePicture>(surface, core) : nullptr;
    }
    // SDL keeps an error message per thread; threads it did not start must hand theirs back.
    void WorkerEnds() override { SDL_TLSCleanup(); }
};

}  // namespace

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, Log& log)
    : renderer_(renderer), log_(log), pictures_([this](SDL_Texture* t) {
          const auto core = cores_.find(t);
          if (core != cores_.end()) {
              if (core->second.copy)
                  SDL_DestroyTexture(core->second.copy);
              cores_.erase(core);
          }
          SDL_DestroyTexture(t);
      }) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        maxTextureSide_ = std::min(info.max_texture_width, info.max_texture_height);
    }
}

SpriteTextures::~SpriteTextures() {
    loader_.reset();  // its workers stop before the textures go
}

bool SpriteTextures::NeedsRasterising(const Sprite& sprite, float scale) const {
    return pictures_.NeedsMaking(sprite, scale);
}

std::unordered_set<std::string> SpriteTextures::FilesReady(float scale) const {
    return pictures_.FilesReady(scale);
}

void SpriteTextures::SetLoader(std::unique_ptr<SpriteLoader> loader) {
    loader_ = std::move(loader);
}

std::unique_ptr<SpriteLoader> SpriteTextures::NewLoader(unsigned threads, size_t maxAheadBytes) {
    return std::make_unique<SpriteLoader>(std::make_unique<SurfaceRasteriser>(), threads,
                                          maxAheadBytes);
}

const SDL_Surface* SpriteTextures::SurfaceOf(const RasterPicture& picture, SDL_Rect& core) {
    const auto* made = dynamic_cast<const SurfacePicture*>(&picture);
    if (!made)
        return nullptr;
    core = made->Core();
    return made->Surface();
}

std::unique_ptr<RasterPicture> SpriteTextures::PictureOf(SDL_Surface* surface, SDL_Rect core) {
    return surface ? std::make_unique<SurfacePicture>(surface, core) : nullptr;
}

void SpriteTextures::Prepare(const std::vector<const Sprite*>& sprites, float scale) {
    if (loader_)
        loader_->Prepare(sprites, scale, *this);
}

void SpriteTextures::BetweenPictures(Resources& resources, float scale, double budgetSeconds) {
    if (loader_)
        loader_->BetweenPictures(resources, scale, budgetSeconds, *this);
}

SDL_Texture* SpriteTextures::Get(const Sprite& sprite, float scale) {
    const auto found = pictures_.Find(sprite, scale);
    if (!found.make)
        return found.picture;
    bool scalable = false;
    SDL_Texture* texture = Load(sprite, scale, scalable);
    if (!texture)
        return pictures_.NotMade(sprite, scale);
    pictures_.Made(sprite, texture, scalable ? scale : 0);
    return texture;
}

SDL_Rect SpriteTextures::OpaqueCore(SDL_Texture* texture) const {
    const auto found = cores_.find(texture);
    return found == cores_.end() ? SDL_Rect{0, 0, 0, 0} : found->second.rect;
}

SDL_Texture* SpriteTextures::OpaqueCoreCopy(SDL_Texture* texture) {
    const auto found = cores_.find(texture);
    if (found == cores_.end())
        return nullptr;
    Core& core = found->second;
    if (core.copy || core.tried)
        return core.copy;
    core.tried = true;
    // The opaque pixels as they are, without their alpha.
    CopyRecipe recipe;
    recipe.format = SDL_PIXELFORMAT_RGB888;
    recipe.width = core.rect.w;
    recipe.height = core.rect.h;
    recipe.part = &core.rect;
    recipe.blend = SDL_BLENDMODE_NONE;
    core.copy = MakeCopy(renderer_, texture, recipe);
    return core.copy;
}

SDL_Texture* SpriteTextures::ToTexture(SDL_Surface* surface, const SDL_Rect& core) {
    // Should an opaque picture's conversion have failed, it is blended: the same, only slower.
    const bool opaque = surface->format->Amask == 0;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        if (!opaque && core.w > 0)
            cores_[texture] = Core{core};
    }
    return texture;
}

void SpriteTextures::Adopt(const Sprite& sprite, std::unique_ptr<RasterPicture> picture,
                           float scale) {
    // Made by NewLoader's rasteriser: a surface ready for a texture.
    auto* made = static_cast<SurfacePicture*>(picture.get());
    SDL_Surface* surface = made ? made->Release() : nullptr;
    if (!surface)
        return;
    SDL_Texture* texture = ToTexture(surface, made->Core());
    if (!texture)
        return;  // left to Get, which reports why
    pictures_.Made(sprite, texture, scale);
}

SDL_Texture* SpriteTextures::Load(const Sprite& sprite, float scale, bool& scalable) {
    ++loads_;
    std::string error;
    SDL_Rect core;
    SDL_Surface* surface =
        PrepareForTexture(RasteriseSprite(sprite, scale, maxTextureSide_, scalable, error), core);
    SDL_Texture* texture = surface ? ToTexture(surface, core) : nullptr;
    if (surface && !texture)
        error = std::string("cannot make a texture: ") + SDL_GetError();
    if (!texture) {
        log_.Write("could not draw sprite \"" + sprite.path + "\" (" + sprite.file.string() +
                   "): " + error);
    }
    return texture;
}

}  // namespace engine
