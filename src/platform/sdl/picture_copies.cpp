/*
 * Recognises quads that show a whole picture, draws textures into new render targets, and hashes
 * the keys such copies are stored under. The quad test only reads its input and gives up at the
 * first mismatch. Copying borrows the renderer and the source texture: it saves their state,
 * changes it for one draw, and puts it back before returning, whether or not the draw worked. The
 * hash lets RecentCopies find a finished copy instead of drawing it again.
 */
#include "platform/sdl/picture_copies.h"

#include <functional>

namespace engine {

// The result points into `v`, so it must not outlive the vertices.
std::optional<PictureQuad> AsPictureQuad(const SDL_Vertex* v, int vertexCount, const int* indices,
                                         int indexCount) {
    if (vertexCount != 4 || indexCount != 6)
        return std::nullopt;
    PictureQuad quad;
    int cornerOf[4] = {};
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint uv = v[i].tex_coord;
        const SDL_Color c = v[i].color, first = v[0].color;
        if ((uv.x != 0 && uv.x != 1) || (uv.y != 0 && uv.y != 1) || c.r != first.r ||
            c.g != first.g || c.b != first.b || c.a != first.a) {
            return std::nullopt;
        }
        // For example, uv (1, 0) gives 1, (0, 1) gives 2 and (1, 1) gives 3.
        cornerOf[i] = (uv.x == 1 ? 1 : 0) | (uv.y == 1 ? 2 : 0);
        // With duplicates refused, four accepted vertices must fill all four corners.
        if (quad.corner[cornerOf[i]])
            return std::nullopt;
        quad.corner[cornerOf[i]] = &v[i];
    }
    int uses[4] = {};
    for (int t = 0; t < 6; t += 3) {
        const int* tri = indices + t;
        for (int i = 0; i < 3; ++i) {
            // Checked before the index is used on `uses`, which has four entries.
            if (tri[i] < 0 || tri[i] > 3)
                return std::nullopt;
            ++uses[tri[i]];
        }
        if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2])
            return std::nullopt;
    }
    // Two triangles of three corners each use two corners twice: the diagonal they meet on.
    int shared = 0;
    for (int i = 0; i < 4; ++i) {
        if (uses[i] == 2)
            shared |= 1 << cornerOf[i];
    }
    // Corners 0 and 3, or 1 and 2, are diagonals. With vertices in corner order, indices
    // 0,1,2,2,1,3 give uses 1,2,2,1 and so 0b0110. Two triangles over the same three corners set
    // three bits and are refused.
    if (shared != 0b1001 && shared != 0b0110)
        return std::nullopt;
    quad.mainDiagonal = shared == 0b1001;
    return quad;
}

SDL_Texture* MakeCopy(SDL_Renderer* renderer, SDL_Texture* source, const CopyRecipe& recipe) {
    SDL_Texture* copy = SDL_CreateTexture(renderer, recipe.format, SDL_TEXTUREACCESS_TARGET,
                                          recipe.width, recipe.height);
    if (!copy)
        return nullptr;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND, drawMode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(source, &mode);
    SDL_GetRenderDrawBlendMode(renderer, &drawMode);
    SDL_Color draw{};
    SDL_GetRenderDrawColor(renderer, &draw.r, &draw.g, &draw.b, &draw.a);
    SDL_ScaleMode sampling = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(source, &sampling);
    SDL_Texture* output = SDL_GetRenderTarget(renderer);

    // Without blending, the tinted texels replace the copy's, alpha included, instead of mixing
    // with them.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, recipe.tint.r, recipe.tint.g, recipe.tint.b);
    SDL_SetTextureAlphaMod(source, recipe.tint.a);
    if (recipe.sampling)
        SDL_SetTextureScaleMode(source, *recipe.sampling);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_FRect place = recipe.place;
    if (place.w <= 0 || place.h <= 0)
        place = {0, 0, static_cast<float>(recipe.width), static_cast<float>(recipe.height)};
    // SDL keeps the output's viewport and clipping while it draws into the copy.
    bool made = SDL_SetRenderTarget(renderer, copy) == 0 &&
                (!recipe.clear || SDL_RenderClear(renderer) == 0);
    if (made && recipe.turned) {
        made = SDL_RenderCopyExF(renderer, source, recipe.part, &place, recipe.degrees, nullptr,
                                 recipe.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE) == 0;
    } else if (made) {
        const SDL_Rect at{static_cast<int>(place.x), static_cast<int>(place.y),
                          static_cast<int>(place.w), static_cast<int>(place.h)};
        made = SDL_RenderCopy(renderer, source, recipe.part, &at) == 0;
    }
    // Must come before the output is restored, since SDL reads from the current render target.
    if (made && recipe.readBack) {
        made = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, recipe.readBack,
                                    recipe.width * 4) == 0;
    }
    SDL_SetRenderTarget(renderer, output);  // draws what was asked for into the copy

    SDL_SetTextureBlendMode(source, mode);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_SetTextureScaleMode(source, sampling);
    SDL_SetRenderDrawBlendMode(renderer, drawMode);
    SDL_SetRenderDrawColor(renderer, draw.r, draw.g, draw.b, draw.a);
    // On success the caller owns the copy; on failure it is destroyed here.
    if (!made) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    SDL_SetTextureBlendMode(copy, recipe.blend);
    SDL_SetTextureScaleMode(copy, SDL_ScaleModeNearest);
    return copy;
}

size_t CopyKeyHash::operator()(const CopyKey& k) const {
    size_t h = std::hash<const void*>()(k.texture);
    // Each pair of sizes shares one word, width in the high half. Going through uint32_t stops a
    // negative height from sign-extending over the width.
    for (uint64_t part :
         {k.content, uint64_t(uint32_t(k.pictureWidth)) << 32 | uint64_t(uint32_t(k.pictureHeight)),
          uint64_t(uint32_t(k.width)) << 32 | uint64_t(uint32_t(k.height)), uint64_t{k.way}}) {
        h ^= std::hash<uint64_t>()(part) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    return h;
}

}  // namespace engine
