#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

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

// Whether the vertices are the corners of an upright rectangle, which SDL's software renderer
// draws as a copy (its cheapest way) rather than as two triangles.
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

struct Extent {
    float x0, y0, x1, y1;
};

// The smallest upright box around the vertices' positions or texture coordinates.
Extent ExtentOf(const SDL_Vertex* v, uint32_t count, SDL_FPoint SDL_Vertex::*point) {
    Extent e{(v[0].*point).x, (v[0].*point).y, (v[0].*point).x, (v[0].*point).y};
    for (uint32_t i = 1; i < count; ++i) {
        e.x0 = std::min(e.x0, (v[i].*point).x);
        e.x1 = std::max(e.x1, (v[i].*point).x);
        e.y0 = std::min(e.y0, (v[i].*point).y);
        e.y1 = std::max(e.y1, (v[i].*point).y);
    }
    return e;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, TTF_Font* font, Log& log)
    : renderer_(renderer),
      sprites_(renderer, log),
      texts_(renderer, font, log),
      turned_(renderer),
      scaled_(renderer) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlRenderer::~SdlRenderer() {
    if (dot_)
        SDL_DestroyTexture(dot_);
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
    SDL_FreeSurface(s);
    if (dot_) {
        SDL_SetTextureBlendMode(dot_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(dot_, SDL_ScaleModeLinear);
    }
    return dot_;
}

bool SdlRenderer::Draw(const DrawList& list, const View& view) {
    const bool sameOutput =
        shownKnown_ && view.pixelWidth == shownWidth_ && view.pixelHeight == shownHeight_;
    // The very list shown last: nothing to lay out, let alone draw.
    if (sameOutput && shownList_.Equals(list))
        return false;
    shownList_.Keep(list);

    spritesShown_.clear();
    for (const DrawItem& item : list.Items()) {
        if (item.sprite)
            spritesShown_.push_back(item.sprite);
    }
    sprites_.Prepare(spritesShown_, view.Scale());

    calls_.clear();
    screen_.clear();
    indices_.clear();
    for (const DrawItem& item : list.Items()) {
        if (item.kind == DrawItem::Kind::Text)
            AddText(list.TextOf(item), item.color, view);
        else
            AddMesh(list, item, view);
    }
    // The same calls on the same pixels: the output shows this picture already.
    const bool same = sameOutput && calls_ == shownCalls_ && indices_ == shownIndices_ &&
                      screen_.size() == shownScreen_.size() &&
                      (screen_.empty() || std::memcmp(screen_.data(), shownScreen_.data(),
                                                      screen_.size() * sizeof(SDL_Vertex)) == 0);
    if (same)
        return false;

    // Parked panels (x = 500 and beyond) must not show in the bars of a wide window.
    const float s = view.Scale();
    const int x0 = static_cast<int>(std::floor(view.OffsetX()));
    const int y0 = static_cast<int>(std::floor(view.OffsetY()));
    const SDL_Rect viewRect{
        x0, y0, static_cast<int>(std::ceil(view.OffsetX() + View::kWorldWidth * s)) - x0,
        static_cast<int>(std::ceil(view.OffsetY() + View::kWorldHeight * s)) - y0};

    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const bool bars =
        x0 > 0 || y0 > 0 || viewRect.w < view.pixelWidth || viewRect.h < view.pixelHeight;
    if (!bars && !calls_.empty() && CoversOutput(calls_.front(), view)) {
        // An opaque backdrop over the whole output: clearing first would only be painted over.
    } else if (bars) {
        SDL_SetRenderDrawColor(renderer_, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawColor(renderer_, kBackdrop.r, kBackdrop.g, kBackdrop.b, kBackdrop.a);
        SDL_RenderFillRect(renderer_, &viewRect);
    } else {
        SDL_SetRenderDrawColor(renderer_, kBackdrop.r, kBackdrop.g, kBackdrop.b, kBackdrop.a);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderSetClipRect(renderer_, &viewRect);
    for (const Call& call : calls_) {
        const SDL_Vertex* v = screen_.data() + call.firstVertex;
        const int* indices = indices_.data() + call.firstIndex;
        const int vertexCount = static_cast<int>(call.vertexCount);
        const int indexCount = static_cast<int>(call.indexCount);
        if (software_ && call.texture) {
            const auto turned = AsTurnedQuad(v, vertexCount, indices, indexCount);
            if (turned && turned_.Draw(call.texture, call.content, *turned, v[0].color))
                continue;
        }
        if (call.fade)
            SDL_SetTextureBlendMode(call.texture, SDL_BLENDMODE_BLEND);
        const auto upright = software_ && call.texture
                                 ? AsUprightCopy(v, vertexCount, indices, indexCount)
                                 : std::nullopt;
        if (!upright || !DrawUpright(call, *upright, viewRect, view)) {
            // An opaque plain colour is written, not blended: the same pixels, without the
            // software renderer's blend through a scratch picture.
            if (!call.texture)
                SDL_SetRenderDrawBlendMode(renderer_,
                                           call.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(renderer_, call.texture, v, vertexCount, indices, indexCount);
        }
        if (call.fade)
            SDL_SetTextureBlendMode(call.texture, SDL_BLENDMODE_NONE);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (software_) {
        turned_.EndPicture();
        scaled_.EndPicture();
    }

    shownKnown_ = true;
    shownWidth_ = view.pixelWidth;
    shownHeight_ = view.pixelHeight;
    std::swap(calls_, shownCalls_);
    std::swap(screen_, shownScreen_);
    std::swap(indices_, shownIndices_);
    return true;
}

void SdlRenderer::AddCall(SDL_Texture* texture, uint64_t content, uint32_t firstVertex,
                          const int* indices, uint32_t indexCount, bool fade) {
    Call call;
    call.texture = texture;
    call.content = content;
    call.firstVertex = firstVertex;
    call.vertexCount = static_cast<uint32_t>(screen_.size()) - firstVertex;
    call.firstIndex = static_cast<uint32_t>(indices_.size());
    call.indexCount = indexCount;
    call.fade = fade;
    indices_.insert(indices_.end(), indices, indices + indexCount);
    calls_.push_back(call);
}

bool SdlRenderer::DrawUpright(const Call& call, const UprightCopy& copy, const SDL_Rect& clip,
                              const View& view) {
    const SDL_Color c = copy.color;
    if (!call.fade && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255) {
        const SDL_Rect core = sprites_.OpaqueCore(call.texture);
        if (core.w * core.h >= kLeastCoreArea &&
            DrawAroundOpaqueCore(renderer_, call.texture, core,
                                 sprites_.OpaqueCoreCopy(call.texture), copy.box)) {
            return true;
        }
    }
    return scaled_.Draw(call.texture, call.content, copy, clip, view.pixelWidth, view.pixelHeight);
}

bool SdlRenderer::CoversOutput(const Call& call, const View& view) const {
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (!call.texture || call.fade || SDL_GetTextureBlendMode(call.texture, &mode) != 0 ||
        mode != SDL_BLENDMODE_NONE) {
        return false;
    }
    const SDL_Vertex* v = screen_.data() + call.firstVertex;
    if (!IsUprightQuad(v, call.vertexCount) || v[0].color.a != 255)
        return false;
    const Extent e = ExtentOf(v, call.vertexCount, &SDL_Vertex::position);
    return e.x0 <= 0 && e.y0 <= 0 && e.x1 >= static_cast<float>(view.pixelWidth) &&
           e.y1 >= static_cast<float>(view.pixelHeight);
}

void SdlRenderer::SnapToPicture(SDL_Texture* texture, SDL_Vertex* v, uint32_t count,
                                const SDL_FPoint* pictureCorner) {
    if (!texture || !IsUprightQuad(v, count))
        return;
    const Extent xy = ExtentOf(v, count, &SDL_Vertex::position);
    const Extent uv = ExtentOf(v, count, &SDL_Vertex::tex_coord);
    const float lox = xy.x0, hix = xy.x1, loy = xy.y0, hiy = xy.y1;
    const float lou = uv.x0, hiu = uv.x1, lov = uv.y0, hiv = uv.y1;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const bool part = lou > 0 || hiu < 1 || lov > 0 || hiv < 1;
    if (pictureCorner && part && hiu > lou && hiv > lov) {
        // A piece of a picture (pieces side by side): placed texel for texel where the
        // picture, whole, would be placed, so that pieces sharing an edge meet without a gap or
        // an overlap and together draw what the whole picture draws. Within a pixel of its own
        // size and the right way round only; texel edges a quarter texel in, against SDL
        // truncating the texel rectangle it copies.
        const float sw = (hix - lox) / (hiu - lou), sh = (hiy - loy) / (hiv - lov);
        const bool upright = (v[0].position.x == lox) == (v[0].tex_coord.x == lou) &&
                             (v[0].position.y == loy) == (v[0].tex_coord.y == lov);
        if (!upright || std::abs(sw - fw) >= 1.0f || std::abs(sh - fh) >= 1.0f)
            return;
        const float x0 = std::round(pictureCorner->x), y0 = std::round(pictureCorner->y);
        const float tu0 = std::round(lou * fw), tu1 = std::round(hiu * fw);
        const float tv0 = std::round(lov * fh), tv1 = std::round(hiv * fh);
        auto texel = [](float t, float size) { return t < size ? (t + 0.25f) / size : 1.0f; };
        for (uint32_t i = 0; i < count; ++i) {
            const bool left = v[i].position.x == lox, top = v[i].position.y == loy;
            v[i].position.x = x0 + (left ? tu0 : tu1);
            v[i].position.y = y0 + (top ? tv0 : tv1);
            v[i].tex_coord.x = texel(left ? tu0 : tu1, fw);
            v[i].tex_coord.y = texel(top ? tv0 : tv1, fh);
        }
        return;
    }
    const float pw = (hiu - lou) * fw, ph = (hiv - lov) * fh;
    // Within a pixel of the picture's own size (a sprite rasterised at whole pixels, drawn at
    // a fraction): drawn at its own size from a whole pixel, a plain copy, rather than
    // stretched by less than a pixel, which would blur it and cost a stretch.
    if (std::abs((hix - lox) - pw) >= 1.0f || std::abs((hiy - loy) - ph) >= 1.0f)
        return;
    const float x0 = std::round(lox), y0 = std::round(loy);
    const float x1 = x0 + std::round(pw), y1 = y0 + std::round(ph);
    for (uint32_t i = 0; i < count; ++i) {
        v[i].position.x = v[i].position.x == lox ? x0 : x1;
        v[i].position.y = v[i].position.y == loy ? y0 : y1;
    }
}

void SdlRenderer::AddMesh(const DrawList& list, const DrawItem& item, const View& view) {
    SDL_Texture* texture = nullptr;
    if (item.kind == DrawItem::Kind::Dot) {
        texture = Dot();
        if (!texture)
            return;
    } else if (item.sprite) {
        texture = sprites_.Get(*item.sprite, view.Scale());
        if (!texture)
            return;  // a picture that cannot be loaded draws nothing
    }
    const SDL_Color color = ToSdl(item.color);
    const uint32_t first = static_cast<uint32_t>(screen_.size());
    const DrawVertex* v = list.Vertices().data() + item.firstVertex;
    for (uint32_t i = 0; i < item.vertexCount; ++i)
        screen_.push_back({ToScreen(view, v[i].world), color, {v[i].uv.x, v[i].uv.y}});
    const SDL_FPoint corner = ToScreen(view, item.pictureCorner);
    SnapToPicture(texture, screen_.data() + first, item.vertexCount,
                  item.piece ? &corner : nullptr);
    const bool opaque = !texture && color.a == 255;
    // Opaque pictures are copied, not blended (SpriteTextures); one that fades needs the blend.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    const bool fade = texture && color.a < 255 && SDL_GetTextureBlendMode(texture, &mode) == 0 &&
                      mode == SDL_BLENDMODE_NONE;
    AddCall(texture, reinterpret_cast<uintptr_t>(item.sprite), first,
            list.Indices().data() + item.firstIndex, item.indexCount, fade);
    calls_.back().opaque = opaque;
}

void SdlRenderer::AddText(const engine::DrawText& run, Color color, const View& view) {
    const float scale = view.Scale();
    const int pixelSize = std::max(1, static_cast<int>(std::lround(run.fontSize * scale)));
    // The colours are in the pictures; only the alpha is left to the draw (a fade).
    const SDL_Color fill = ToSdl(color);
    Color outlineColor = run.outlineColor;
    outlineColor.a *= color.a;  // the outline fades with its text
    const SDL_Color outline = ToSdl(outlineColor);
    const TextCache::Picture* picture =
        texts_.Get(run.text, pixelSize, run.align, run.outline, {fill.r, fill.g, fill.b},
                   {outline.r, outline.g, outline.b});
    if (!picture)
        return;
    // Which making of the picture this is, so that a text's texture made again at the same
    // address for another string or colour is never taken for the one drawn before.
    const uint64_t content = picture->serial;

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
        const Vec2 outerLo{lo.x - o, lo.y - o}, outerHi{hi.x + o, hi.y + o};
        // Opaque, the two are one picture; a fade shows the outline through the glyphs.
        if (fill.a == 255 && outline.a == 255) {
            AddTextQuad(picture->both, content, run.transform, outerLo, outerHi, 255, view, snap);
            return;
        }
        AddTextQuad(picture->outline, content, run.transform, outerLo, outerHi, outline.a, view,
                    snap);
    }
    AddTextQuad(picture->fill, content, run.transform, lo, hi, fill.a, view, snap);
}

void SdlRenderer::AddTextQuad(SDL_Texture* texture, uint64_t content, const Affine2D& m, Vec2 lo,
                              Vec2 hi, Uint8 alpha, const View& view, bool snap) {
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
    const SDL_Color c{255, 255, 255, alpha};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    const uint32_t first = static_cast<uint32_t>(screen_.size());
    screen_.push_back({tl, c, {0, 0}});
    screen_.push_back({tr, c, {1, 0}});
    screen_.push_back({br, c, {1, 1}});
    screen_.push_back({bl, c, {0, 1}});
    AddCall(texture, content, first, kIndices, 6, false);
}

}  // namespace engine
