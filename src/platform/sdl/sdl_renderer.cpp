#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/sdl/paint_workers.h"
#include "platform/sdl/pixel_rows.h"
#include "platform/sdl/sprite_backfill.h"
#include "platform/sdl/sprite_prewarm.h"
#include "platform/sdl/turned_quad.h"

namespace engine {
namespace {

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

SDL_FPoint ToScreen(const View& view, Vec2 world) {
    const Vec2 p = view.WorldToScreen(world);
    return {p.x, p.y};
}

bool IsPlainPlacement(const Affine2D& m) {
    constexpr float kEps = 1e-4f;
    return std::abs(m.a - 1) < kEps && std::abs(m.d - 1) < kEps && std::abs(m.b) < kEps &&
           std::abs(m.c) < kEps;
}

// The box of a run of vertices on screen and in the picture.
struct Box {
    float lox, hix, loy, hiy;  // screen pixels
    float lou, hiu, lov, hiv;  // texture coordinates
};

Box BoxOf(const SDL_Vertex* v, uint32_t count) {
    Box b{v[0].position.x,  v[0].position.x,  v[0].position.y,  v[0].position.y,
          v[0].tex_coord.x, v[0].tex_coord.x, v[0].tex_coord.y, v[0].tex_coord.y};
    for (uint32_t i = 1; i < count; ++i) {
        b.lox = std::min(b.lox, v[i].position.x);
        b.hix = std::max(b.hix, v[i].position.x);
        b.loy = std::min(b.loy, v[i].position.y);
        b.hiy = std::max(b.hiy, v[i].position.y);
        b.lou = std::min(b.lou, v[i].tex_coord.x);
        b.hiu = std::max(b.hiu, v[i].tex_coord.x);
        b.lov = std::min(b.lov, v[i].tex_coord.y);
        b.hiv = std::max(b.hiv, v[i].tex_coord.y);
    }
    return b;
}

// The size in pixels of the part of `texture` the box shows. The pixels kept beside a texture
// are its own size, and at hand for painting: asking SDL costs a look at the texture too.
SDL_FPoint PictureSize(const Box& b, SDL_Texture* texture, const SDL_Surface* pixels) {
    int w = 0, h = 0;
    if (pixels) {
        w = pixels->w;
        h = pixels->h;
    } else {
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    }
    return {(b.hiu - b.lou) * static_cast<float>(w), (b.hiv - b.lov) * static_cast<float>(h)};
}

// Whether the vertices are the corners of an upright rectangle (which SDL draws as a copy).
bool IsUprightQuad(const SDL_Vertex* v, uint32_t count) {
    if (count != 4)
        return false;
    const bool acrossFirst =
        v[0].position.y == v[1].position.y && v[1].position.x == v[2].position.x &&
        v[2].position.y == v[3].position.y && v[3].position.x == v[0].position.x;
    const bool downFirst = v[0].position.x == v[1].position.x &&
                           v[1].position.y == v[2].position.y &&
                           v[2].position.x == v[3].position.x && v[3].position.y == v[0].position.y;
    return acrossFirst || downFirst;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, TTF_Font* font, Log& log)
    : renderer_(renderer), sprites_(renderer, log), texts_(renderer, font, log) {}

SdlRenderer::~SdlRenderer() {
    backfill_.reset();  // its workers stop before the caches go
    if (dot_)
        SDL_DestroyTexture(dot_);
    if (dotPixels_)
        SDL_FreeSurface(dotPixels_);
}

void SdlRenderer::UseSoftwareTarget(bool on) {
    useSoftTarget_ = on;
    SetPaintThreads(on ? PaintWorkers::ForThisMachine() : 0);
    sprites_.SetKeepPixels(on);
    texts_.SetKeepPixels(on);
    if (!on)
        softTarget_ = nullptr;
}

void SdlRenderer::PictureComing() {
    // A picture that changed is most often followed by another.
    if (!readied_ && workers_ && useSoftTarget_ && !damage_.Rects().empty()) {
        workers_->GetReady();
        readied_ = true;
    }
}

void SdlRenderer::SetPaintThreads(unsigned threads) {
    workers_.reset();
    if (threads > 0)
        workers_ = std::make_unique<PaintWorkers>(threads);
}

void SdlRenderer::StartBackfill(std::vector<std::filesystem::path> roots, float scale) {
    backfill_.reset();
    backfill_ = std::make_unique<SpriteBackfill>(std::move(roots), scale, sprites_.MaxTextureSide(),
                                                 sprites_.PathsReady(scale));
}

void SdlRenderer::UploadBackfill(Resources& resources, float scale, double budgetSeconds) {
    if (backfill_)
        backfill_->Upload(resources, sprites_, scale, budgetSeconds);
}

SDL_Texture* SdlRenderer::Dot() {
    if (dot_)
        return dot_;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, kDotSize, kDotSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        return nullptr;
    constexpr float kHalf = kDotSize / 2.0f;
    for (int y = 0; y < kDotSize; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kDotSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - kHalf) / kHalf;
            const float dy = (static_cast<float>(y) + 0.5f - kHalf) / kHalf;
            const float edge = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // Solid in the middle, fading over the outer half.
            const float a = std::min(1.0f, edge * 2.0f);
            row[x] = (static_cast<Uint32>(std::lround(a * a * 255.0f)) << 24) | 0x00ffffffu;
        }
    }
    dot_ = SDL_CreateTextureFromSurface(renderer_, s);
    if (dot_ && useSoftTarget_)
        dotPixels_ = s;
    else
        SDL_FreeSurface(s);
    if (dot_) {
        SDL_SetTextureBlendMode(dot_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(dot_, SDL_ScaleModeLinear);
    }
    return dot_;
}

void SdlRenderer::RasteriseNew(const DrawList& list, float scale) {
    fresh_.clear();
    awaited_.clear();
    for (const DrawItem& item : list.Items()) {
        const Sprite* sprite = item.sprite;
        if (!sprite || !sprites_.NeedsRasterising(*sprite, scale))
            continue;
        if (backfill_) {
            SDL_Surface* made = nullptr;
            switch (backfill_->Take(*sprite, scale, made)) {
                case SpriteBackfill::Claim::Ready:
                    sprites_.Adopt(*sprite, made, backfill_->Scale());
                    continue;
                case SpriteBackfill::Claim::InHand:
                    if (std::find(awaited_.begin(), awaited_.end(), sprite) == awaited_.end())
                        awaited_.push_back(sprite);
                    continue;
                case SpriteBackfill::Claim::Yours:
                    break;
            }
        }
        fresh_.push_back(sprite);
    }
    // The batch starts first, so its workers and the backfill's finish at about the same time.
    std::optional<SpritePrewarm> batch;
    if (fresh_.size() >= 2)
        batch.emplace(fresh_, scale);  // one alone is drawn as quickly where it is
    for (const Sprite* sprite : awaited_) {
        // Null when the worker could not make it: drawn (and reported) the ordinary way.
        if (SDL_Surface* made = backfill_->Wait(*sprite))
            sprites_.Adopt(*sprite, made, backfill_->Scale());
    }
    if (batch)
        batch->HandTo(sprites_);
}

void SdlRenderer::SetPartialRepaint(bool on) {
    partial_ = on;
    damage_.Invalidate();
}

void SdlRenderer::Draw(const DrawList& list, const View& view) {
    PictureComing();
    readied_ = false;  // the next picture tells them again
    RasteriseNew(list, view.Scale());

    // Parked panels (x = 500 and beyond) must not show in the bars of a wide window.
    const float s = view.Scale();
    const int x0 = static_cast<int>(std::floor(view.OffsetX()));
    const int y0 = static_cast<int>(std::floor(view.OffsetY()));
    const SDL_Rect viewRect{
        x0, y0, static_cast<int>(std::ceil(view.OffsetX() + View::kWorldWidth * s)) - x0,
        static_cast<int>(std::ceil(view.OffsetY() + View::kWorldHeight * s)) - y0};

    Prepare(list, view);
    if (!partial_)
        damage_.Invalidate();
    damage_.Finish(viewRect);

    const bool whole = damage_.Whole();
    areas_.clear();
    if (whole)
        areas_.push_back(viewRect);
    else
        areas_.insert(areas_.end(), damage_.Rects().begin(), damage_.Rects().end());

    changed_ = areas_;

    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, kBackdrop.r, kBackdrop.g, kBackdrop.b, kBackdrop.a);
    // The bars beside the view never change: painted, and shown, only on a surface whose
    // pixels are not known, and only where the view leaves some (in software every cleared
    // pixel costs).
    const bool bars = damage_.Fresh() && (x0 > 0 || y0 > 0 || viewRect.w < view.pixelWidth ||
                                          viewRect.h < view.pixelHeight);
    if (bars) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawColor(renderer_, kBackdrop.r, kBackdrop.g, kBackdrop.b, kBackdrop.a);
        changed_.assign(1, SDL_Rect{0, 0, view.pixelWidth, view.pixelHeight});
        if (copyTo_) {
            SDL_RenderFlush(renderer_);
            CopyPixels(*softTarget_, *copyTo_, changed_.front());  // the view is copied again
        }
    }
    if (CanPaintApart()) {
        SDL_RenderFlush(renderer_);  // the bars
        CutIntoBands();
        workers_->Run(static_cast<int>(bands_.size()), [this](int band) {
            const SDL_Rect& area = bands_[static_cast<size_t>(band)];
            PaintArea(area, false, false);
            if (copyTo_)
                CopyPixels(*softTarget_, *copyTo_, area);
        });
    } else {
        if (workers_)
            workers_->StandDown();  // any told to get ready
        for (const SDL_Rect& area : areas_)
            PaintArea(area, whole, true);
        if (copyTo_) {
            SDL_RenderFlush(renderer_);
            for (const SDL_Rect& area : areas_)
                CopyPixels(*softTarget_, *copyTo_, area);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

namespace {

// A signature of everything that decides a picture's pixels: 64-bit words folded in turn.
class Signature {
  public:
    void Add(uint64_t v) {
        h_ ^= v + 0x9e3779b97f4a7c15ull + (h_ << 6) + (h_ >> 2);
        h_ *= 0xff51afd7ed558ccdull;
        h_ ^= h_ >> 32;
    }
    void Add(const void* p) { Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
    void Add(float a, float b) {
        uint32_t x, y;
        std::memcpy(&x, &a, sizeof x);
        std::memcpy(&y, &b, sizeof y);
        Add((static_cast<uint64_t>(x) << 32) | y);
    }
    void Add(const SDL_Vertex& v) {
        Add(v.position.x, v.position.y);
        Add(v.tex_coord.x, v.tex_coord.y);
        Add((static_cast<uint64_t>(v.color.r) << 24) | (static_cast<uint64_t>(v.color.g) << 16) |
            (static_cast<uint64_t>(v.color.b) << 8) | v.color.a);
    }
    uint64_t Value() const { return h_; }

  private:
    uint64_t h_ = 0x6a09e667f3bcc908ull;
};

}  // namespace

void SdlRenderer::Prepare(const DrawList& list, const View& view) {
    screen_.clear();
    calls_.clear();
    prepared_.clear();
    damage_.Begin();
    for (const DrawItem& item : list.Items()) {
        const uint32_t firstCall = static_cast<uint32_t>(calls_.size());
        if (item.kind == DrawItem::Kind::Text) {
            PrepareText(list.TextOf(item), item.color, view);
        } else {
            PrepareMesh(list, item, view);
        }
        // Every pixel the calls can touch: their corners' box and a pixel around it, for the
        // rounding of the rasteriser and the filtering of scaled pictures.
        Signature signature;
        float lox = 0, loy = 0, hix = 0, hiy = 0;
        bool any = false;
        bool uncut = false;
        for (uint32_t c = firstCall; c < calls_.size(); ++c) {
            const Call& call = calls_[c];
            signature.Add(call.texture);
            signature.Add(static_cast<uint64_t>(call.fade));
            for (uint32_t v = 0; v < call.vertexCount; ++v)
                signature.Add(screen_[call.firstVertex + v]);
            for (int i = 0; i < call.indexCount; ++i)
                signature.Add(static_cast<uint64_t>(call.indices[i]));
            if (call.vertexCount > 0) {
                const Box b = BoxOf(screen_.data() + call.firstVertex, call.vertexCount);
                lox = any ? std::min(lox, b.lox) : b.lox;
                hix = any ? std::max(hix, b.hix) : b.hix;
                loy = any ? std::min(loy, b.loy) : b.loy;
                hiy = any ? std::max(hiy, b.hiy) : b.hiy;
                any = true;
            }
            uncut = uncut || call.uncut;
        }
        SDL_Rect rect{0, 0, 0, 0};
        if (any) {
            // Far outside any window, a corner is not worth an integer overflow.
            constexpr float kFar = 1e6f;
            const int left = static_cast<int>(std::floor(std::clamp(lox, -kFar, kFar))) - 1;
            const int top = static_cast<int>(std::floor(std::clamp(loy, -kFar, kFar))) - 1;
            const int right = static_cast<int>(std::ceil(std::clamp(hix, -kFar, kFar))) + 1;
            const int bottom = static_cast<int>(std::ceil(std::clamp(hiy, -kFar, kFar))) + 1;
            rect = {left, top, right - left, bottom - top};
        }
        const uint32_t callCount = static_cast<uint32_t>(calls_.size()) - firstCall;
        prepared_.push_back({firstCall, callCount, rect});
        damage_.Add(signature.Value(), rect, uncut);
    }
}

void SdlRenderer::SnapToPicture(SDL_Texture* texture, const SDL_Surface* pixels, uint32_t first,
                                uint32_t count) {
    SDL_Vertex* v = screen_.data() + first;
    if (!texture || !IsUprightQuad(v, count))
        return;
    const Box b = BoxOf(v, count);
    const SDL_FPoint size = PictureSize(b, texture, pixels);
    // Within a pixel of the picture's own size (a sprite rasterised at whole pixels, drawn at
    // a fraction): drawn at its own size from a whole pixel, a plain copy, rather than
    // stretched by less than a pixel, which would blur it and cost a stretch.
    if (std::abs((b.hix - b.lox) - size.x) >= 1.0f || std::abs((b.hiy - b.loy) - size.y) >= 1.0f)
        return;
    const float x0 = std::round(b.lox), y0 = std::round(b.loy);
    const float x1 = x0 + std::round(size.x), y1 = y0 + std::round(size.y);
    for (uint32_t i = 0; i < count; ++i) {
        v[i].position.x = v[i].position.x == b.lox ? x0 : x1;
        v[i].position.y = v[i].position.y == b.loy ? y0 : y1;
    }
}

void SdlRenderer::AddCall(SDL_Texture* texture, SDL_Surface* pixels, uint32_t firstVertex,
                          const int* indices, int indexCount, bool fade) {
    Call call{texture, pixels,     firstVertex, static_cast<uint32_t>(screen_.size()) - firstVertex,
              indices, indexCount, fade};
    ChooseWay(call);
    calls_.push_back(call);
}

void SdlRenderer::ChooseWay(Call& call) const {
    const SDL_Vertex* v = screen_.data() + call.firstVertex;
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    const bool quad =
        call.vertexCount == 4 && call.indexCount == 6 && std::equal(kQuad, kQuad + 6, call.indices);
    const bool upright = IsUprightQuad(v, call.vertexCount);
    if (!call.texture) {
        // A plain colour: an upright rectangle is filled, every pixel whose centre is inside.
        if (softTarget_ && quad && upright && CanFill(*softTarget_)) {
            const Box b = BoxOf(v, call.vertexCount);
            int x0, x1, y0, y1;
            PixelSpan(b.lox, b.hix, x0, x1);
            PixelSpan(b.loy, b.hiy, y0, y1);
            call.to = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
            call.way = Way::Fill;
        }
        return;
    }
    const bool direct = softTarget_ && call.pixels && CanPaintPixels(*call.pixels, *softTarget_);
    if (!upright) {
        // Turned: each pixel is sampled on its own, however it is cut.
        if (direct && quad)
            call.way = Way::Turned;
        return;
    }
    const Box b = BoxOf(v, call.vertexCount);
    const SDL_FPoint size = PictureSize(b, call.texture, call.pixels);
    constexpr float kEps = 0.01f;
    const bool oneForOne =
        std::abs((b.hix - b.lox) - size.x) <= kEps && std::abs((b.hiy - b.loy) - size.y) <= kEps;
    // Stretched by SDL, a picture is sampled differently however it is cut.
    call.uncut = !oneForOne;
    if (!direct)
        return;
    // The picture's texture coordinates at the rectangle's top-left, top-right and bottom-left
    // corners: along the screen's axes, perhaps mirrored (else it is left to SDL).
    const SDL_Vertex* corner[3] = {nullptr, nullptr, nullptr};
    for (uint32_t i = 0; i < 4; ++i) {
        const SDL_FPoint p = v[i].position;
        if (p.y == b.loy)
            corner[p.x == b.lox ? 0 : 1] = &v[i];
        else if (p.x == b.lox)
            corner[2] = &v[i];
    }
    if (!corner[0] || !corner[1] || !corner[2] || b.hix <= b.lox || b.hiy <= b.loy ||
        corner[0]->tex_coord.y != corner[1]->tex_coord.y ||
        corner[0]->tex_coord.x != corner[2]->tex_coord.x) {
        return;
    }
    const float w = static_cast<float>(call.pixels->w), h = static_cast<float>(call.pixels->h);
    const int fx = static_cast<int>(std::lround(b.lou * w));
    const int fy = static_cast<int>(std::lround(b.lov * h));
    call.from = {fx, fy, std::max(1, static_cast<int>(std::lround(b.hiu * w)) - fx),
                 std::max(1, static_cast<int>(std::lround(b.hiv * h)) - fy)};
    const SDL_Rect picture{0, 0, call.pixels->w, call.pixels->h};
    SDL_Rect inside;
    if (!SDL_IntersectRect(&call.from, &picture, &inside) || !SDL_RectEquals(&inside, &call.from))
        return;  // reaches outside the picture: left to SDL
    call.mirrorX = corner[1]->tex_coord.x < corner[0]->tex_coord.x;
    call.mirrorY = corner[2]->tex_coord.y < corner[0]->tex_coord.y;
    // Whole pixels as SDL places a copy: the corner and the size truncated.
    constexpr float kFar = 1e6f;
    call.to = {static_cast<int>(std::clamp(b.lox, -kFar, kFar)),
               static_cast<int>(std::clamp(b.loy, -kFar, kFar)),
               std::max(1, static_cast<int>(std::min(b.hix - b.lox, 8192.0f))),
               std::max(1, static_cast<int>(std::min(b.hiy - b.loy, 8192.0f)))};
    if (oneForOne) {
        call.to.w = call.from.w;
        call.to.h = call.from.h;
    }
    // Stretched: each pixel sampled as SDL samples it when it stretches the whole picture, so
    // it can be cut.
    if (!oneForOne && !CanStretch(*call.pixels, call.from, call.to))
        return;  // too thin to stretch between neighbours: left to SDL
    call.way = oneForOne ? Way::Upright : Way::Stretched;
    call.uncut = false;
}

void SdlRenderer::CutIntoBands() {
    bands_.clear();
    if (areas_.empty())
        return;
    int top = areas_[0].y, bottom = areas_[0].y + areas_[0].h;
    for (const SDL_Rect& area : areas_) {
        top = std::min(top, area.y);
        bottom = std::max(bottom, area.y + area.h);
    }
    // Damaged rectangles may overlap, and two threads must never paint the same pixel: within
    // each band, pieces that overlap are joined (painting a pixel that did not change gives
    // the pixel it has).
    for (int y = top; y < bottom; y += kBandRows) {
        const SDL_Rect band{INT32_MIN / 2, y, INT32_MAX, std::min(kBandRows, bottom - y)};
        const size_t first = bands_.size();
        for (const SDL_Rect& area : areas_) {
            SDL_Rect piece;
            if (SDL_IntersectRect(&area, &band, &piece))
                bands_.push_back(piece);
        }
        for (bool joined = true; joined;) {  // until no two meet: a joined one grows
            joined = false;
            for (size_t a = first; a < bands_.size(); ++a) {
                for (size_t b = a + 1; b < bands_.size();) {
                    if (SDL_HasIntersection(&bands_[a], &bands_[b])) {
                        SDL_UnionRect(&bands_[a], &bands_[b], &bands_[a]);
                        bands_.erase(bands_.begin() + static_cast<std::ptrdiff_t>(b));
                        joined = true;
                    } else {
                        ++b;
                    }
                }
            }
        }
    }
}

bool SdlRenderer::Touches(const Prepared& item) const {
    for (const SDL_Rect& area : areas_) {
        if (SDL_HasIntersection(&item.rect, &area))
            return true;
    }
    return false;
}

bool SdlRenderer::CanPaintApart() const {
    if (!workers_ || !softTarget_ || SDL_MUSTLOCK(softTarget_) || !CanFill(*softTarget_))
        return false;
    for (const Prepared& item : prepared_) {
        for (uint32_t c = item.firstCall; c < item.firstCall + item.callCount; ++c) {
            const Call& call = calls_[c];
            if (call.way == Way::Sdl && Touches(item))
                return false;  // SDL's renderer paints on the frame thread only
        }
    }
    return true;
}

bool SdlRenderer::Covers(const Prepared& item, const SDL_Rect& clip) const {
    if (item.callCount != 1)
        return false;
    const Call& call = calls_[item.firstCall];
    const bool opaque =
        call.way == Way::Fill || ((call.way == Way::Upright || call.way == Way::Stretched) &&
                                  call.pixels->format->Amask == 0);
    if (!opaque || screen_[call.firstVertex].color.a != 255)
        return false;
    SDL_Rect covered;
    return SDL_IntersectRect(&call.to, &clip, &covered) && SDL_RectEquals(&covered, &clip);
}

size_t SdlRenderer::FirstShown(const SDL_Rect& clip) const {
    for (size_t i = prepared_.size(); i-- > 0;) {
        if (Covers(prepared_[i], clip))
            return i;
    }
    return kNoCover;
}

void SdlRenderer::PaintArea(const SDL_Rect& clip, bool all, bool alone) {
    if (alone)
        SDL_RenderSetClipRect(renderer_, &clip);
    // Nothing under an opaque picture that covers the area shows: painting starts with it.
    const size_t cover = FirstShown(clip);
    if (cover == kNoCover) {
        if (softTarget_ && CanFill(*softTarget_)) {
            if (alone)
                SDL_RenderFlush(renderer_);  // what SDL has queued goes first
            FillRect(*softTarget_, clip, clip, kBackdrop);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer_, &clip);
        }
    }
    // Plain-colour meshes blend with the renderer's draw mode.
    if (alone)
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const size_t first = cover == kNoCover ? 0 : cover;
    for (size_t i = first; i < prepared_.size(); ++i) {
        const Prepared& item = prepared_[i];
        if (item.callCount == 0 || (!all && !SDL_HasIntersection(&item.rect, &clip)))
            continue;
        for (uint32_t c = item.firstCall; c < item.firstCall + item.callCount; ++c)
            PaintCall(calls_[c], clip, alone);
    }
}

void SdlRenderer::PaintCall(const Call& call, const SDL_Rect& clip, bool alone) {
    const SDL_Vertex* v = screen_.data() + call.firstVertex;
    if (call.way != Way::Sdl && alone)
        SDL_RenderFlush(renderer_);  // what SDL has queued goes first, so the order stands
    switch (call.way) {
        case Way::Fill:
            FillRect(*softTarget_, clip, call.to, v[0].color);
            return;
        case Way::Upright:
            PaintUprightPicture(*softTarget_, clip, *call.pixels, call.from, {call.to.x, call.to.y},
                                v[0].color, call.mirrorX, call.mirrorY);
            return;
        case Way::Stretched:
            PaintStretchedPicture(*softTarget_, clip, *call.pixels, call.from, call.to, v[0].color,
                                  call.mirrorX, call.mirrorY);
            return;
        case Way::Turned: {
            const SDL_FPoint corners[4] = {v[0].position, v[1].position, v[2].position,
                                           v[3].position};
            const SDL_FPoint uv[4] = {v[0].tex_coord, v[1].tex_coord, v[2].tex_coord,
                                      v[3].tex_coord};
            PaintTurnedQuad(*softTarget_, clip, *call.pixels, corners, uv, v[0].color);
            return;
        }
        case Way::Sdl:
            break;
    }
    if (call.fade)
        SDL_SetTextureBlendMode(call.texture, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, call.texture, v, static_cast<int>(call.vertexCount), call.indices,
                       call.indexCount);
    if (call.fade)
        SDL_SetTextureBlendMode(call.texture, SDL_BLENDMODE_NONE);
}

void SdlRenderer::PrepareMesh(const DrawList& list, const DrawItem& item, const View& view) {
    SDL_Texture* texture = nullptr;
    SDL_Surface* pixels = nullptr;
    if (item.kind == DrawItem::Kind::Dot) {
        texture = Dot();
        if (!texture)
            return;
        pixels = dotPixels_;
    } else if (item.sprite) {
        texture = sprites_.Get(*item.sprite, view.Scale(), &pixels);
        if (!texture)
            return;  // a picture that cannot be loaded draws nothing
    }
    const SDL_Color color = ToSdl(item.color);
    const uint32_t first = static_cast<uint32_t>(screen_.size());
    const DrawVertex* v = list.Vertices().data() + item.firstVertex;
    for (uint32_t i = 0; i < item.vertexCount; ++i) {
        screen_.push_back({ToScreen(view, v[i].world), color, {v[i].uv.x, v[i].uv.y}});
    }
    SnapToPicture(texture, pixels, first, item.vertexCount);
    // Opaque pictures are copied, not blended (SpriteTextures); one that fades needs the blend.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    const bool fade = texture && color.a < 255 && SDL_GetTextureBlendMode(texture, &mode) == 0 &&
                      mode == SDL_BLENDMODE_NONE;
    AddCall(texture, pixels, first, list.Indices().data() + item.firstIndex,
            static_cast<int>(item.indexCount), fade);
}

void SdlRenderer::PrepareText(const engine::DrawText& run, Color color, const View& view) {
    const float scale = view.Scale();
    const int pixelSize = std::max(1, static_cast<int>(std::lround(run.fontSize * scale)));
    const TextCache::Picture* picture = texts_.Get(run.text, pixelSize, run.align, run.outline);
    if (!picture)
        return;

    // The picture's extent in the element's own units; the block is centred vertically and
    // placed by the alignment within the element's width.
    const float w = static_cast<float>(picture->width) / scale;
    const float h = static_cast<float>(picture->height) / scale;
    float x = -w / 2;
    if (run.align == TextAlign::Left)
        x = -run.size.x / 2;
    if (run.align == TextAlign::Right)
        x = run.size.x / 2 - w;
    const Vec2 lo{x, -h / 2};
    const Vec2 hi{x + w, h / 2};
    const bool snap = IsPlainPlacement(run.transform);

    if (picture->outline) {
        const float o = static_cast<float>(picture->outlinePx) / scale;
        Color outline = run.outlineColor;
        outline.a *= color.a;  // the outline fades with its text
        PrepareTextQuad(picture->outline, picture->outlinePixels, run.transform,
                        {lo.x - o, lo.y - o}, {hi.x + o, hi.y + o}, outline, view, snap);
    }
    PrepareTextQuad(picture->fill, picture->fillPixels, run.transform, lo, hi, color, view, snap);
}

void SdlRenderer::PrepareTextQuad(SDL_Texture* texture, SDL_Surface* pixels, const Affine2D& m,
                                  Vec2 lo, Vec2 hi, Color color, const View& view, bool snap) {
    SDL_FPoint tl = ToScreen(view, m.Apply(lo.x, hi.y));
    SDL_FPoint tr = ToScreen(view, m.Apply(hi.x, hi.y));
    SDL_FPoint br = ToScreen(view, m.Apply(hi.x, lo.y));
    SDL_FPoint bl = ToScreen(view, m.Apply(lo.x, lo.y));
    if (snap) {
        // One texel per pixel: move the top-left corner to a whole pixel and keep the size exact.
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        tl = {std::round(tl.x), std::round(tl.y)};
        tr = {tl.x + static_cast<float>(tw), tl.y};
        br = {tl.x + static_cast<float>(tw), tl.y + static_cast<float>(th)};
        bl = {tl.x, tl.y + static_cast<float>(th)};
    }
    const SDL_Color c = ToSdl(color);
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    const uint32_t first = static_cast<uint32_t>(screen_.size());
    screen_.push_back({tl, c, {0, 0}});
    screen_.push_back({tr, c, {1, 0}});
    screen_.push_back({br, c, {1, 1}});
    screen_.push_back({bl, c, {0, 1}});
    AddCall(texture, pixels, first, kIndices, 6, false);
}

}  // namespace engine
