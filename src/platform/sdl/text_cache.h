#pragma once
/// Rasterised texts, kept by (string, pixel size, alignment, outline, colours) in a BoundedLru
/// within a count and a byte bound. The colours are in the picture, so an opaque text needs no
/// tint (SDL's plain blend rather than its modulated one); a fade is the draw's alpha. A text
/// that cannot be rasterised is logged once and draws nothing.
///
/// Cost: a hit is a hash of the string; a miss rasterises on the calling thread. Lifetime: the
/// textures belong to the renderer; the cache must go before it and before the font, which it
/// changes meanwhile (size, outline).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/bounded_lru.h"
#include "platform/ui.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Log;

// The colour a text is rasterised in, 0-255 a channel; its alpha is the draw's.
struct TextInk {
    uint8_t r = 255, g = 255, b = 255;
    bool operator==(const TextInk&) const = default;
};

class TextCache {
  public:
    static constexpr size_t kMaxEntries = 256;
    static constexpr size_t kMaxBytes = size_t{32} << 20;
    static constexpr int kMaxPixelSize = 512;  // larger requests are drawn at this size

    struct Picture {
        SDL_Texture* fill = nullptr;     // the glyphs in their colour
        SDL_Texture* outline = nullptr;  // the outline in its colour, outlinePx larger every side
        // The glyphs over the outline, drawn instead of the two when both are opaque.
        SDL_Texture* both = nullptr;
        int width = 0;  // of the fill, in pixels
        int height = 0;
        int outlinePx = 0;
        uint64_t serial = 0;  // which rasterisation made it: never the same twice in a cache
    };

    TextCache(SDL_Renderer* renderer, TTF_Font* font, Log& log, size_t maxEntries = kMaxEntries,
              size_t maxBytes = kMaxBytes);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The picture of `text`, lines pixelSize apart and aligned by `align`, in its inks; null
    // when it cannot be rasterised. Valid until the next call.
    const Picture* Get(std::string_view text, int pixelSize, TextAlign align, bool outline,
                       TextInk fill = {}, TextInk outlineInk = {});

    // A face of the font in `file` (the construction's font) for each size and outline drawn,
    // up to kMaxFaces: SDL_ttf forgets a face's glyphs whenever its size or outline changes.
    // Without it, or past the bound, the construction's font is set to each in turn.
    void UseFontFile(const std::filesystem::path& file);
    static constexpr size_t kMaxFaces = 32;

    // The outline's width for a text size: thin enough to keep small texts readable.
    static int OutlineWidth(int pixelSize);

    size_t Count() const { return pictures_.Count(); }
    size_t Bytes() const { return pictures_.Bytes(); }
    // Pictures made so far (hits do not count).
    uint64_t Rasterised() const { return rasterised_; }

  private:
    // Everything a picture is made from but its string.
    struct Style {
        int pixelSize = 0;
        TextAlign align = TextAlign::Center;
        bool outline = false;
        TextInk fill;
        TextInk outlineInk;  // white when not outlined
        bool operator==(const Style&) const = default;
    };
    struct Key {
        std::string_view text;  // in the cache, a view of the entry's own string
        Style style;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        std::string text;
        Style style;
        Picture picture;
        bool failed = false;
    };
    struct KeyOf {
        Key operator()(const Entry& e) const { return {e.text, e.style}; }
    };

    // Makes the entry's picture; its texture bytes, 0 when it failed.
    size_t Rasterise(Entry& entry);
    // The face for a size and outline: one of faces_, opened when first asked for, or null.
    TTF_Font* Face(int pixelSize, int outlinePx);
    static void Release(Entry& entry);

    SDL_Renderer* renderer_;
    std::filesystem::path fontFile_;                  // to read, when a face is first needed
    std::vector<char> fontData_;                      // the font file, read once
    std::map<std::pair<int, int>, TTF_Font*> faces_;  // by pixel size and outline width
    TTF_Font* font_;
    Log& log_;
    int fontSize_ = -1;  // the size the font is set to now
    BoundedLru<Key, Entry, KeyOf, KeyHash> pictures_;
    uint64_t rasterised_ = 0;
};

}  // namespace engine
