#include "platform/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "platform/log.h"

namespace engine {
namespace {

int WrappedAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlign::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

// Makes a texture of `surface`, which goes to `kept` when given, else is freed; null when
// either is missing.
SDL_Texture* ToTexture(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Surface** kept) {
    if (!surface)
        return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (texture && kept) {
        *kept = surface;
    } else {
        SDL_FreeSurface(surface);
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

}  // namespace

size_t TextCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<std::string_view>()(k.text);
    h ^= static_cast<size_t>(k.pixelSize) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<size_t>(k.align) << 1 | static_cast<size_t>(k.outline)) << 56;
    return h;
}

TextCache::TextCache(SDL_Renderer* renderer, TTF_Font* font, Log& log, size_t maxEntries,
                     size_t maxBytes)
    : renderer_(renderer),
      font_(font),
      log_(log),
      maxEntries_(std::max<size_t>(1, maxEntries)),
      maxBytes_(maxBytes) {}

TextCache::~TextCache() {
    for (Entry& e : lru_)
        Release(e);
    for (auto& [key, face] : faces_) {
        if (face)
            TTF_CloseFont(face);
    }
}

void TextCache::UseFontFile(const std::filesystem::path& file) {
    fontFile_ = file;
}

TTF_Font* TextCache::Face(int pixelSize, int outlinePx) {
    if (!fontFile_.empty() && fontData_.empty()) {
        // Read when the first text is drawn, not while the game starts.
        std::ifstream in(fontFile_, std::ios::binary | std::ios::ate);
        const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
        fontData_.resize(size > 0 ? static_cast<size_t>(size) : 0);
        in.seekg(0);
        if (fontData_.empty() || !in.read(fontData_.data(), size))
            fontData_.clear();
        if (fontData_.empty())
            log_.Write("could not read the font " + fontFile_.string() +
                       ": one face for all sizes");
        fontFile_.clear();
    }
    if (fontData_.empty())
        return nullptr;
    const auto key = std::make_pair(pixelSize, outlinePx);
    if (auto it = faces_.find(key); it != faces_.end())
        return it->second;
    if (faces_.size() >= kMaxFaces)
        return nullptr;
    SDL_RWops* memory = SDL_RWFromConstMem(fontData_.data(), static_cast<int>(fontData_.size()));
    TTF_Font* face = memory ? TTF_OpenFontRW(memory, 1, pixelSize) : nullptr;
    if (face)
        TTF_SetFontOutline(face, outlinePx);
    faces_.emplace(key, face);  // a face that cannot be opened is not tried again
    return face;
}

int TextCache::OutlineWidth(int pixelSize) {
    return std::max(1, (pixelSize + 6) / 12);
}

const TextCache::Picture* TextCache::Get(std::string_view text, int pixelSize, TextAlign align,
                                         bool outline) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (auto it = index_.find(Key{text, pixelSize, align, outline}); it != index_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second);
        const Entry& e = *it->second;
        return e.failed ? nullptr : &e.picture;
    }

    lru_.emplace_front();
    Entry& entry = lru_.front();
    entry.text = std::string(text);
    entry.key = Key{entry.text, pixelSize, align, outline};
    Rasterise(entry);
    index_.emplace(entry.key, lru_.begin());
    bytes_ += entry.bytes;

    // Evict from the cold end; the picture just made always stays.
    while ((lru_.size() > maxEntries_ || bytes_ > maxBytes_) && lru_.size() > 1) {
        Entry& cold = lru_.back();
        index_.erase(cold.key);
        bytes_ -= cold.bytes;
        Release(cold);
        lru_.pop_back();
    }
    return entry.failed ? nullptr : &entry.picture;
}

void TextCache::Rasterise(Entry& entry) {
    ++rasterised_;
    const Key& key = entry.key;
    const SDL_Color white{255, 255, 255, 255};
    // Wrap length 0: lines break at "\n" only.
    auto render = [&](TTF_Font* face, int outlinePx) {
        if (!face) {
            // The shared font, set to this size and outline and back.
            face = font_;
            if (fontSize_ != key.pixelSize && TTF_SetFontSize(font_, key.pixelSize) == 0)
                fontSize_ = key.pixelSize;
            if (outlinePx != 0)
                TTF_SetFontOutline(font_,
                                   outlinePx);  // even an unchanged outline empties the cache
        }
        TTF_SetFontWrappedAlign(face, WrappedAlign(key.align));
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended_Wrapped(face, entry.text.c_str(), white, 0);
        if (face == font_ && outlinePx != 0)
            TTF_SetFontOutline(font_, 0);
        return glyphs;
    };
    Picture& p = entry.picture;
    p.fill = ToTexture(renderer_, render(Face(key.pixelSize, 0), 0),
                       keepPixels_ ? &p.fillPixels : nullptr);
    if (p.fill && key.outline) {
        p.outlinePx = OutlineWidth(key.pixelSize);
        p.outline = ToTexture(renderer_, render(Face(key.pixelSize, p.outlinePx), p.outlinePx),
                              keepPixels_ ? &p.outlinePixels : nullptr);
    }
    if (!p.fill || (key.outline && !p.outline)) {
        log_.Write("could not draw the text \"" + entry.text + "\": " + TTF_GetError());
        Release(entry);
        entry.failed = true;
        return;
    }
    SDL_QueryTexture(p.fill, nullptr, nullptr, &p.width, &p.height);
    entry.bytes = static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4;
    if (p.outline) {
        int w = 0, h = 0;
        SDL_QueryTexture(p.outline, nullptr, nullptr, &w, &h);
        entry.bytes += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    }
    if (keepPixels_)
        entry.bytes *= 2;
}

void TextCache::Release(Entry& entry) {
    if (entry.picture.fill)
        SDL_DestroyTexture(entry.picture.fill);
    if (entry.picture.outline)
        SDL_DestroyTexture(entry.picture.outline);
    if (entry.picture.fillPixels)
        SDL_FreeSurface(entry.picture.fillPixels);
    if (entry.picture.outlinePixels)
        SDL_FreeSurface(entry.picture.outlinePixels);
    entry.picture = Picture{};
}

}  // namespace engine
