/*
 * Draws upright quads by cheaper ways than SDL's general one. AsUprightCopy reduces a quad to a
 * box and a colour, which DrawAroundOpaqueCore and ScaledCopies::Draw work from; their false tells
 * the caller to draw another way. Draw takes its stretched copies from copies_, which makes one on
 * a miss, and EndPicture must follow each drawn picture for old copies to be dropped.
 */
#include "platform/sdl/scaled_copies.h"

namespace engine {

std::optional<UprightCopy> AsUprightCopy(const SDL_Vertex* v, int vertexCount, const int* indices,
                                         int indexCount) {
    const auto quad = AsPictureQuad(v, vertexCount, indices, indexCount);
    if (!quad || !quad->mainDiagonal)
        return std::nullopt;
    const SDL_FPoint tl = quad->corner[0]->position, tr = quad->corner[1]->position;
    const SDL_FPoint bl = quad->corner[2]->position, br = quad->corner[3]->position;
    // The comparisons are exact, so a slightly turned quad is refused. Written as !(a < b), the
    // first two also refuse empty, mirrored and NaN extents.
    if (!(tl.x < br.x) || !(tl.y < br.y) || tr.x != br.x || tr.y != tl.y || bl.x != tl.x ||
        bl.y != br.y) {
        return std::nullopt;
    }
    // SDL's sizes: the corners' differences, truncated as its copy truncates them.
    UprightCopy copy;
    // Position and size are truncated separately: corners at x = 10.6 and 20.4 give x 10 and width
    // 9 (from 9.8), not 20 - 10 = 10.
    copy.box = {static_cast<int>(tl.x), static_cast<int>(tl.y), static_cast<int>(br.x - tl.x),
                static_cast<int>(br.y - tl.y)};
    copy.color = v[0].color;
    return copy;
}

bool DrawAroundOpaqueCore(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& core,
                          SDL_Texture* coreCopy, const SDL_Rect& box) {
    int w = 0, h = 0;
    if (!coreCopy || core.w <= 0 || core.h <= 0 ||
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 || box.w != w || box.h != h) {
        return false;
    }
    // The texture keeps its colour and alpha mods between draws, so an earlier tint or fade would
    // show in the frame.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    // Top and bottom strips span the full width, the side strips only the core's height, so no
    // pixel is blended twice. A 100x80 picture with a 60x40 core at (10, 20) gives 100x20 above
    // and below, 10x40 on the left and 30x40 on the right.
    for (const SDL_Rect& part :
         {SDL_Rect{0, 0, w, core.y}, SDL_Rect{0, core.y + core.h, w, h - core.y - core.h},
          SDL_Rect{0, core.y, core.x, core.h},
          SDL_Rect{core.x + core.w, core.y, w - core.x - core.w, core.h}}) {
        const SDL_Rect to{box.x + part.x, box.y + part.y, part.w, part.h};
        // A core touching the picture's edge leaves an empty strip there.
        if (part.w > 0 && part.h > 0)
            SDL_RenderCopy(renderer, texture, &part, &to);
    }
    const SDL_Rect to{box.x + core.x, box.y + core.y, core.w, core.h};
    SDL_RenderCopy(renderer, coreCopy, nullptr, &to);
    return true;
}

ScaledCopies::ScaledCopies(SDL_Renderer* renderer) : renderer_(renderer) {}

bool ScaledCopies::Draw(SDL_Texture* texture, uint64_t content, const UprightCopy& copy,
                        const SDL_Rect& clip, int outputWidth, int outputHeight) {
    const SDL_Rect& box = copy.box;
    CopyRecipe recipe;  // the stretch SDL makes into its scratch surface
    int pictureWidth = 0, pictureHeight = 0;
    if (box.w <= 0 || box.h <= 0 ||
        SDL_QueryTexture(texture, &recipe.format, nullptr, &pictureWidth, &pictureHeight) != 0) {
        return false;
    }
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    const SDL_Color white{255, 255, 255, 255};
    const bool fadedAhead = copy.color.a < 255 && box.w * box.h >= kLeastFadedArea &&
                            mode == SDL_BLENDMODE_BLEND && SDL_ISPIXELFORMAT_ALPHA(recipe.format);
    // At its own size SDL stretches nothing: only a faded copy is worth making, clip or not.
    const bool ownSize = box.w == pictureWidth && box.h == pictureHeight;
    if (ownSize && !fadedAhead)
        return false;
    const bool inside = box.x >= clip.x && box.y >= clip.y && box.x + box.w <= clip.x + clip.w &&
                        box.y + box.h <= clip.y + clip.h;
    const bool pastEdge =
        box.x < 0 || box.y < 0 || box.x + box.w > outputWidth || box.y + box.h > outputHeight;
    // With an output 800 wide and a clip from x = 100 to 700, a stretched box from 650 to 750 is
    // refused, while one from 750 to 850 passes the output's edge and is drawn here.
    if (!ownSize && !inside && !pastEdge)
        return false;
    // Tinted as SDL tints its scratch surface when it blends it.
    recipe.tint = fadedAhead ? copy.color : white;
    recipe.width = box.w;
    recipe.height = box.h;
    // Copies not faded ahead are made white under way 0, so one copy serves every tint at that
    // size.
    const uint32_t way = fadedAhead ? TintWay(recipe.tint) : 0;
    SDL_Texture* stretched =
        copies_.Get({texture, content, pictureWidth, pictureHeight, box.w, box.h, way},
                    [&] { return MakeCopy(renderer_, texture, recipe); });
    if (!stretched)
        return false;
    // The tint is applied once, in the copy or at the draw. Applied in both, an alpha of 128 would
    // come out near 64.
    const SDL_Color drawn = fadedAhead ? white : copy.color;
    // The mode is not part of the key, so a kept copy is given the texture's current one at each
    // draw.
    SDL_SetTextureBlendMode(stretched, mode);
    SDL_SetTextureColorMod(stretched, drawn.r, drawn.g, drawn.b);
    SDL_SetTextureAlphaMod(stretched, drawn.a);
    return SDL_RenderCopy(renderer_, stretched, nullptr, &box) == 0;
}

void ScaledCopies::EndPicture() {
    copies_.EndPicture();
}

}  // namespace engine
