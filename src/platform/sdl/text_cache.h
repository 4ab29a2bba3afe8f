#pragma once
// Rasterised texts, kept by (string, pixel size, alignment, outline, colours). The colour of
// the glyphs and of the outline is in the picture itself, so that a text drawn opaque needs no
// tint: SDL's software renderer then blends it with its plain per-pixel blend, which skips
// clear and solid pixels, instead of its modulated one. A fade stays a draw-time alpha. A text
// set to the same string in the same colours costs a hash lookup; one in another colour is
// another picture (the game's texts take a few colours each, never a colour tween). An outlined
// text keeps its glyphs, its outline and the two together, to draw opaque in one blend.
//
// The cache (a BoundedLru) is bounded by entry count and by texture bytes; past either bound the
// least recently drawn pictures go first, so a long session with ever-changing numbers or colours
// stays flat. A text that cannot be rasterised (bad UTF-8, a font error) is logged once and then
// reads as null, like a missing sprite: it draws nothing.
//
// Cost: a hit is a hash of the string and a list splice. A miss rasterises on the calling
// (frame) thread: cheap for a short number once its glyphs are known to its face (UseFontFile),
// far dearer for new glyphs or a long multi-line text. Lifetime: textures belong to the renderer
// given at construction; the cache must be destroyed before it and before the font, which is the
// cache's own meanwhile (it changes the font's size and outline).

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
        // Outlined texts: the glyphs over the outline, the outline's size; drawn instead of the
        // two when both are opaque, one blend instead of two over the glyphs' box.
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

    // The picture of `text` with lines pixelSize pixels apart, lines aligned by `align`, the
    // glyphs in `fill` and the outline (when asked for) in `outlineInk`, or null when it cannot
    // be rasterised. The pointer is valid until the next call.
    const Picture* Get(std::string_view text, int pixelSize, TextAlign align, bool outline,
                       TextInk fill = {}, TextInk outlineInk = {});

    // Opens a face of the font in `file` (the one given at construction) for each size and
    // outline drawn, kMaxFaces at most, so that SDL_ttf keeps every face's glyphs: a single
    // face changed between sizes or outlines forgets its glyphs at each change, and every short
    // text is then rasterised from scratch. Without it, or past the
    // bound, texts are drawn with the font given at construction.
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
