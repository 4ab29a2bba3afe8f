#include "platform/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/text_layout.h"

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

// Makes a texture of `surface` and frees it; null when either is missing.
SDL_Texture* ToTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!surface)
        return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

// The columns of a full stop's cell worth keeping, in the cell's own pixels (an outlined face's
// metrics already include its outline).
std::pair<int, int> FaceStopColumns(TTF_Font* face, int cellWidth) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(face, '.', &minx, &maxx, &miny, &maxy, &advance) != 0)
        return {0, cellWidth};
    return StopColumns(minx, maxx, TTF_FontHeight(face), cellWidth);
}

// Glyphs blended onto clear have darkened edges; only their alpha counts, and every pixel takes
// the ink's colour: what a white picture tinted by the ink would show.
void Ink(SDL_Surface* s, TextInk ink) {
    const uint32_t rgb = SDL_MapRGB(s->format, ink.r, ink.g, ink.b) & ~s->format->Amask;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                                static_cast<ptrdiff_t>(y) * s->pitch);
        for (int i = 0; i < s->w; ++i)
            row[i] = (row[i] & s->format->Amask) | rgb;
    }
    SDL_UnlockSurface(s);
}

// A picture placed into another.
struct Piece {
    SDL_Surface* surface;
    SDL_Rect from;  // the part of it that is kept
    SDL_Point at;   // where that part goes
};

// The pieces blended onto a clear picture of `width` x `height` in the ink's colour, and freed;
// null when any is missing or the picture cannot be made.
SDL_Surface* Compose(std::vector<Piece>& pieces, bool failed, int width, int height, TextInk ink) {
    SDL_Surface* out = nullptr;
    if (!failed && width > 0)
        out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out) {
        SDL_FillRect(out, nullptr, 0);
        for (Piece& p : pieces) {
            SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_BLEND);
            SDL_Rect to{p.at.x, p.at.y, p.from.w, p.from.h};
            SDL_BlitSurface(p.surface, &p.from, out, &to);
        }
        Ink(out, ink);
    }
    for (Piece& p : pieces)
        SDL_FreeSurface(p.surface);
    return out;
}

// One line of glyphs, laid out run by run with full stops narrowed; null on failure.
SDL_Surface* RenderTightLine(TTF_Font* face, std::string_view line, int outlinePx, TextInk ink) {
    std::vector<Piece> pieces;
    const SDL_Color white{255, 255, 255, 255};
    int width = 0;
    int height = 0;
    bool failed = false;
    for (const TextRun& run : StopRuns(line)) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(face, std::string(run.text).c_str(), white);
        if (!s) {
            failed = true;
            break;
        }
        SDL_Rect from{0, 0, s->w, s->h};
        if (run.stop) {
            const auto [x0, x1] = FaceStopColumns(face, s->w);
            from.x = x0;
            from.w = x1 - x0;
        }
        // Outlined runs overlap by the outline on each side, like the glyphs of one run.
        const int x = pieces.empty() ? 0 : width - 2 * outlinePx;
        pieces.push_back({s, from, {x, 0}});
        width = x + from.w;
        height = std::max(height, s->h);
    }
    return Compose(pieces, failed, width, height, ink);
}

// Lines of RenderTightLine stacked a line skip apart and aligned by `align`.
SDL_Surface* RenderTight(TTF_Font* face, const std::string& text, TextAlign align, int outlinePx,
                         TextInk ink) {
    std::vector<Piece> pieces;
    const int skip = TTF_FontLineSkip(face);
    int width = 0;
    int height = 0;
    bool failed = false;
    int y = 0;
    for (std::string_view line : TextLines(text)) {
        if (!line.empty()) {
            SDL_Surface* s = RenderTightLine(face, line, outlinePx, ink);
            if (s) {
                pieces.push_back({s, {0, 0, s->w, s->h}, {0, y}});
                width = std::max(width, s->w);
                height = std::max(height, y + s->h);
            } else {
                failed = true;
            }
        }
        height = std::max(height, y + TTF_FontHeight(face));
        y += skip;
    }
    for (Piece& p : pieces)
        p.at.x = AlignedX(align, width, p.from.w);
    return Compose(pieces, failed, width, height, ink);
}

}  // namespace

size_t TextCache::KeyHash::operator()(const Key& k) const {
    // Mixed in 64 bits, also where size_t has 32 (wasm).
    const Style& s = k.style;
    uint64_t h = std::hash<std::string_view>()(k.text);
    h ^= static_cast<uint64_t>(s.pixelSize) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<uint64_t>(s.align) << 1 | static_cast<uint64_t>(s.outline)) << 56;
    const uint64_t inks = static_cast<uint64_t>(s.fill.r) << 40 |
                          static_cast<uint64_t>(s.fill.g) << 32 | uint64_t{s.fill.b} << 24 |
                          uint64_t{s.outlineInk.r} << 16 | uint64_t{s.outlineInk.g} << 8 |
                          uint64_t{s.outlineInk.b};
    h ^= inks * 0xC2B2AE3D27D4EB4Full;
    return static_cast<size_t>(h ^ (h >> 32));
}

TextCache::TextCache(SDL_Renderer* renderer, TTF_Font* font, Log& log, size_t maxEntries,
                     size_t maxBytes)
    : renderer_(renderer),
      font_(font),
      log_(log),
      pictures_(maxEntries, maxBytes, &TextCache::Release) {}

// The pictures go with pictures_, after the faces.
TextCache::~TextCache() {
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
                                         bool outline, TextInk fill, TextInk outlineInk) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (!outline)
        outlineInk = TextInk{};
    const Style style{pixelSize, align, outline, fill, outlineInk};
    if (const Entry* hit = pictures_.Find(Key{text, style}))
        return hit->failed ? nullptr : &hit->picture;

    Entry entry;
    entry.text = std::string(text);
    entry.style = style;
    const size_t bytes = Rasterise(entry);
    // The least recently drawn go past a bound; the picture just made always stays.
    const Entry& made = pictures_.Insert(std::move(entry), bytes);
    return made.failed ? nullptr : &made.picture;
}

size_t TextCache::Rasterise(Entry& entry) {
    ++rasterised_;
    const Style& style = entry.style;
    // Wrap length 0: lines break at "\n" only.
    auto render = [&](TTF_Font* face, int outlinePx, TextInk ink) {
        if (!face) {
            // The shared font, set to this size and outline and back.
            face = font_;
            if (fontSize_ != style.pixelSize && TTF_SetFontSize(font_, style.pixelSize) == 0)
                fontSize_ = style.pixelSize;
            if (outlinePx != 0)
                TTF_SetFontOutline(font_,
                                   outlinePx);  // even an unchanged outline empties the cache
        }
        TTF_SetFontWrappedAlign(face, WrappedAlign(style.align));
        SDL_Surface* glyphs =
            HasNarrowPunctuation(entry.text)
                ? RenderTight(face, entry.text, style.align, outlinePx, ink)
                : TTF_RenderUTF8_Blended_Wrapped(face, entry.text.c_str(),
                                                 SDL_Color{ink.r, ink.g, ink.b, 255}, 0);
        if (face == font_ && outlinePx != 0)
            TTF_SetFontOutline(font_, 0);
        return glyphs;
    };
    Picture& p = entry.picture;
    p.serial = rasterised_;
    SDL_Surface* fill = render(Face(style.pixelSize, 0), 0, style.fill);
    SDL_Surface* outline = nullptr;
    if (fill && style.outline) {
        p.outlinePx = OutlineWidth(style.pixelSize);
        outline = render(Face(style.pixelSize, p.outlinePx), p.outlinePx, style.outlineInk);
    }
    if (outline) {
        // The glyphs over their outline, where the outline is solid: what drawing the two
        // opaque, one over the other, shows.
        SDL_Surface* both = SDL_DuplicateSurface(outline);
        if (both) {
            SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
            SDL_Rect at{p.outlinePx, p.outlinePx, fill->w, fill->h};
            SDL_BlitSurface(fill, nullptr, both, &at);
        }
        p.both = ToTexture(renderer_, both);
    }
    p.fill = ToTexture(renderer_, fill);
    p.outline = ToTexture(renderer_, outline);
    if (!p.fill || (style.outline && (!p.outline || !p.both))) {
        log_.Write("could not draw the text \"" + entry.text + "\": " + TTF_GetError());
        Release(entry);
        entry.failed = true;
        return 0;
    }
    auto bytesOf = [](SDL_Texture* texture) {
        int w = 0, h = 0;
        if (texture)
            SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        return static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    };
    SDL_QueryTexture(p.fill, nullptr, nullptr, &p.width, &p.height);
    return bytesOf(p.fill) + bytesOf(p.outline) + bytesOf(p.both);
}

void TextCache::Release(Entry& entry) {
    if (entry.picture.fill)
        SDL_DestroyTexture(entry.picture.fill);
    if (entry.picture.outline)
        SDL_DestroyTexture(entry.picture.outline);
    if (entry.picture.both)
        SDL_DestroyTexture(entry.picture.both);
    entry.picture = Picture{};
}

}  // namespace engine
