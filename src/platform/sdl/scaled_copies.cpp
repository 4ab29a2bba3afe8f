#include "platform/sdl/scaled_copies.h"

#include <algorithm>
#include <functional>

namespace engine {
namespace {

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool IsDistinctTriangle(const int* t) {
    for (int i = 0; i < 3; ++i) {
        if (t[i] < 0 || t[i] > 3)
            return false;
    }
    return t[0] != t[1] && t[1] != t[2] && t[0] != t[2];
}

bool Uses(const int* triangle, int corner) {
    return triangle[0] == corner || triangle[1] == corner || triangle[2] == corner;
}

}  // namespace

std::optional<UprightCopy> AsUprightCopy(const SDL_Vertex* v, int vertexCount, const int* indices,
                                         int indexCount) {
    if (vertexCount != 4 || indexCount != 6 || !IsDistinctTriangle(indices) ||
        !IsDistinctTriangle(indices + 3)) {
        return std::nullopt;
    }
    // An upright rectangle: two columns and two rows, one corner at each of their crossings.
    float left = v[0].position.x, right = left, top = v[0].position.y, bottom = top;
    for (int i = 1; i < 4; ++i) {
        left = std::min(left, v[i].position.x);
        right = std::max(right, v[i].position.x);
        top = std::min(top, v[i].position.y);
        bottom = std::max(bottom, v[i].position.y);
    }
    if (!(left < right) || !(top < bottom))
        return std::nullopt;
    int topLeft = -1, bottomRight = -1, seen = 0;
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint p = v[i].position;
        if ((p.x != left && p.x != right) || (p.y != top && p.y != bottom))
            return std::nullopt;
        const int corner = (p.x == right ? 1 : 0) | (p.y == bottom ? 2 : 0);
        if (seen & (1 << corner))
            return std::nullopt;
        seen |= 1 << corner;
        if (corner == 0)
            topLeft = i;
        if (corner == 3)
            bottomRight = i;
        if (!SameColor(v[i].color, v[0].color))
            return std::nullopt;
    }
    // SDL sees a rectangle only in two triangles that share that diagonal.
    const int* first = indices;
    const int* second = indices + 3;
    int shared = 0;
    for (int i = 0; i < 3; ++i)
        shared += Uses(second, first[i]) ? 1 : 0;
    if (shared != 2 || !Uses(first, topLeft) || !Uses(first, bottomRight) ||
        !Uses(second, topLeft) || !Uses(second, bottomRight)) {
        return std::nullopt;
    }
    const SDL_FPoint uv0 = v[topLeft].tex_coord, uv1 = v[bottomRight].tex_coord;
    if (uv0.x != 0 || uv0.y != 0 || uv1.x != 1 || uv1.y != 1)
        return std::nullopt;
    // SDL's sizes: the corners' differences, truncated as its copy truncates them.
    const float width = right - left, height = bottom - top;
    UprightCopy copy;
    copy.box = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                static_cast<int>(height)};
    copy.color = v[0].color;
    return copy;
}

bool DrawAroundOpaqueCore(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& core,
                          SDL_Texture* coreCopy, const SDL_Rect& box) {
    int w = 0, h = 0;
    if (core.w <= 0 || core.h <= 0 || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 ||
        box.w != w || box.h != h) {
        return false;
    }
    const SDL_Rect frame[4] = {{0, 0, w, core.y},
                               {0, core.y + core.h, w, h - core.y - core.h},
                               {0, core.y, core.x, core.h},
                               {core.x + core.w, core.y, w - core.x - core.w, core.h}};
    auto draw = [&](const SDL_Rect& part) {
        if (part.w <= 0 || part.h <= 0)
            return;
        const SDL_Rect to{box.x + part.x, box.y + part.y, part.w, part.h};
        SDL_RenderCopy(renderer, texture, &part, &to);
    };
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    for (const SDL_Rect& part : frame)
        draw(part);
    if (coreCopy) {
        const SDL_Rect to{box.x + core.x, box.y + core.y, core.w, core.h};
        SDL_RenderCopy(renderer, coreCopy, nullptr, &to);
        return true;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    draw(core);
    SDL_SetTextureBlendMode(texture, mode);
    return true;
}

ScaledCopies::ScaledCopies(SDL_Renderer* renderer) : renderer_(renderer) {}

bool ScaledCopies::Draw(SDL_Texture* texture, uint64_t content, const UprightCopy& copy,
                        const SDL_Rect& clip, int outputWidth, int outputHeight) {
    const SDL_Rect& box = copy.box;
    int pictureWidth = 0, pictureHeight = 0;
    if (box.w <= 0 || box.h <= 0 ||
        SDL_QueryTexture(texture, nullptr, nullptr, &pictureWidth, &pictureHeight) != 0 ||
        (box.w == pictureWidth && box.h == pictureHeight)) {
        return false;
    }
    const bool inside = box.x >= clip.x && box.y >= clip.y && box.x + box.w <= clip.x + clip.w &&
                        box.y + box.h <= clip.y + clip.h;
    const bool pastEdge =
        box.x < 0 || box.y < 0 || box.x + box.w > outputWidth || box.y + box.h > outputHeight;
    if (!inside && !pastEdge)
        return false;
    SDL_Texture* stretched =
        CopyOf({texture, content, pictureWidth, pictureHeight, box.w, box.h, 0});
    if (!stretched)
        return false;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_SetTextureBlendMode(stretched, mode);
    SDL_SetTextureColorMod(stretched, copy.color.r, copy.color.g, copy.color.b);
    SDL_SetTextureAlphaMod(stretched, copy.color.a);
    return SDL_RenderCopy(renderer_, stretched, nullptr, &box) == 0;
}

SDL_Texture* ScaledCopies::CopyOf(const CopyKey& key) {
    const size_t bytes = static_cast<size_t>(key.width) * static_cast<size_t>(key.height) * 4;
    return copies_.Get(key, bytes, [&]() -> SDL_Texture* {
        // Untinted, the stretch SDL makes into its scratch surface, which covers every pixel of
        // the copy.
        CopyRecipe recipe;
        if (SDL_QueryTexture(key.texture, &recipe.format, nullptr, nullptr, nullptr) != 0)
            return nullptr;
        recipe.width = key.width;
        recipe.height = key.height;
        SDL_Texture* copy = MakeCopy(renderer_, key.texture, recipe);
        if (copy)
            SDL_SetTextureScaleMode(copy, SDL_ScaleModeNearest);  // drawn at its own size only
        return copy;
    });
}

void ScaledCopies::EndPicture() {
    copies_.EndPicture();
}

}  // namespace engine
