#include "platform/sdl/turned_copies.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesPerRadian = 180.0 / kPi;

// How far SDL's turn moves a picture off the middle of its box, in pixels: it takes each pixel
// from the texel half a texel before the one under it, except on quarter turns.
SDL_FPoint TurnShift(double degrees) {
    if (std::fmod(degrees, 90.0) == 0)
        return {0, 0};
    const double a = degrees / kDegreesPerRadian;
    return {static_cast<float>(0.5 * (std::cos(a) - std::sin(a))),
            static_cast<float>(0.5 * (std::sin(a) + std::cos(a)))};
}

}  // namespace

std::optional<TurnedQuad> AsTurnedQuad(const SDL_Vertex* v, int vertexCount, const int* indices,
                                       int indexCount) {
    const auto picture = AsPictureQuad(v, vertexCount, indices, indexCount);
    if (!picture)
        return std::nullopt;
    const SDL_Vertex* const* corner = picture->corner;
    const SDL_FPoint o = corner[0]->position;
    const SDL_FPoint across{corner[1]->position.x - o.x, corner[1]->position.y - o.y};
    const SDL_FPoint down{corner[2]->position.x - o.x, corner[2]->position.y - o.y};
    // Upright and the right way round: SDL draws that as a copy of rows itself.
    if (across.y == 0 && down.x == 0 && across.x > 0 && down.y > 0)
        return std::nullopt;
    const float acrossLength = std::hypot(across.x, across.y);
    const float downLength = std::hypot(down.x, down.y);
    if (acrossLength < 1 || downLength < 1)
        return std::nullopt;
    // A rectangle: the fourth corner completes it, and its sides are square to each other.
    constexpr float kPixelSlack = 0.05f;
    const SDL_FPoint last = corner[3]->position;
    if (std::abs(o.x + across.x + down.x - last.x) > kPixelSlack ||
        std::abs(o.y + across.y + down.y - last.y) > kPixelSlack) {
        return std::nullopt;
    }
    constexpr float kSquareSlack = 1e-3f;  // cosine of the angle between the sides
    if (std::abs(across.x * down.x + across.y * down.y) >
        kSquareSlack * acrossLength * downLength) {
        return std::nullopt;
    }

    TurnedQuad quad;
    quad.centre = {o.x + (across.x + down.x) / 2, o.y + (across.y + down.y) / 2};
    quad.width = acrossLength;
    quad.height = downLength;
    // Mirrored, the rows run the other way before the turn.
    quad.mirrored = across.x * down.y - across.y * down.x < 0;
    const float sign = quad.mirrored ? -1.0f : 1.0f;
    quad.degrees = std::atan2(sign * across.y, sign * across.x) * kDegreesPerRadian;
    return quad;
}

bool TurnedCopies::Pays(const TurnedQuad& quad, int pictureWidth, int pictureHeight) {
    const float area = quad.width * quad.height;
    return area >= kLeastArea && area * kMostShrink >= static_cast<float>(pictureWidth) *
                                                           static_cast<float>(pictureHeight);
}

int TurnedCopies::TurnsOf(int pictureWidth, int pictureHeight) {
    // Half a step moves a corner by half the diagonal times the step's half angle.
    const double diagonal = std::hypot(pictureWidth, pictureHeight);
    const int least = std::max(8, static_cast<int>(std::ceil(kPi * diagonal)));
    return (least + 3) / 4 * 4;
}

TurnedCopies::TurnedCopies(SDL_Renderer* renderer)
    : renderer_(renderer),
      turns_(kMostTurns, kMostTurnBytes, [](Turn& t) { SDL_DestroyTexture(t.texture); }) {}

bool TurnedCopies::Draw(SDL_Texture* texture, uint64_t content, const TurnedQuad& quad,
                        SDL_Color color) {
    int pictureWidth = 0, pictureHeight = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &pictureWidth, &pictureHeight) != 0)
        return false;
    if (static_cast<float>(pictureWidth) * static_cast<float>(pictureHeight) <= kMostTurnedArea &&
        pictureWidth <= kMostTurnedSide && pictureHeight <= kMostTurnedSide &&
        DrawTurn(texture, content, quad, color, pictureWidth, pictureHeight)) {
        return true;
    }
    if (!Pays(quad, pictureWidth, pictureHeight))
        return false;
    SDL_Texture* copy = CopyOf(texture, content, color, pictureWidth, pictureHeight);
    if (!copy)
        return false;
    // The box holds the picture at the quad's size (at exactly its own within a pixel of it)
    // and the border around it, scaled alike.
    auto side = [](float wanted, int own) {
        if (std::abs(wanted - static_cast<float>(own)) < 1)
            return own + 2 * kBorder;
        return std::max(
            1, static_cast<int>(std::lround(wanted * static_cast<float>(own + 2 * kBorder) /
                                            static_cast<float>(own))));
    };
    const float w = static_cast<float>(side(quad.width, pictureWidth));
    const float h = static_cast<float>(side(quad.height, pictureHeight));
    // SDL places the box at whole pixels and turns it about its middle: placed against its
    // shift, to the nearest pixel.
    const SDL_FPoint shift = TurnShift(quad.degrees);
    const SDL_FRect box{std::round(quad.centre.x - w / 2 - shift.x),
                        std::round(quad.centre.y - h / 2 - shift.y), w, h};
    return SDL_RenderCopyExF(renderer_, copy, nullptr, &box, quad.degrees, nullptr,
                             quad.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE) == 0;
}

SDL_Texture* TurnedCopies::CopyOf(SDL_Texture* texture, uint64_t content, SDL_Color color, int w,
                                  int h) {
    const CopyKey key{texture, content, w, h, w + 2 * kBorder, h + 2 * kBorder, TintWay(color)};
    return copies_.Get(key, [&]() -> SDL_Texture* {
        // Its colours and its alpha scaled as a tinted blend scales them; the border clear.
        CopyRecipe recipe;
        recipe.width = key.width;
        recipe.height = key.height;
        recipe.place = {kBorder, kBorder, static_cast<float>(w), static_cast<float>(h)};
        recipe.tint = color;
        recipe.clear = true;
        return MakeCopy(renderer_, texture, recipe);
    });
}

bool TurnedCopies::DrawTurn(SDL_Texture* texture, uint64_t content, const TurnedQuad& quad,
                            SDL_Color color, int w, int h) {
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Only a see-through picture (an opaque one would need its corners cut), onto a quad of its
    // proportions and not much larger than itself (its turn, stretched, would show its texels).
    if (SDL_GetTextureBlendMode(texture, &mode) != 0 || mode != SDL_BLENDMODE_BLEND ||
        std::abs(quad.width * fh - quad.height * fw) >= std::max(fw, fh) ||
        quad.width > kMostGrowth * fw) {
        return false;
    }
    const int turns = TurnsOf(w, h);
    const int turn =
        static_cast<int>((std::lround(quad.degrees / 360 * turns) % turns + turns) % turns);
    const Turn* t = TurnOf(texture, content, w, h, turn, turns, quad.mirrored);
    if (!t)
        return false;
    if (t->shown.w == 0)
        return true;  // nothing but clear pixels
    // At the picture's own size within a pixel: copied at exactly that size.
    const bool own = std::abs(quad.width - fw) < 1 && std::abs(quad.height - fh) < 1;
    const float scale = own ? 1 : (quad.width / fw + quad.height / fh) / 2;
    auto length = [&](int texels) {
        return own ? texels : std::max(1, static_cast<int>(std::lround(texels * scale)));
    };
    const SDL_Rect box{static_cast<int>(std::lround(
                           quad.centre.x - (t->middle.x - static_cast<float>(t->shown.x)) * scale)),
                       static_cast<int>(std::lround(
                           quad.centre.y - (t->middle.y - static_cast<float>(t->shown.y)) * scale)),
                       length(t->shown.w), length(t->shown.h)};
    SDL_SetTextureColorMod(t->texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(t->texture, color.a);
    return SDL_RenderCopy(renderer_, t->texture, &t->shown, &box) == 0;
}

const TurnedCopies::Turn* TurnedCopies::TurnOf(SDL_Texture* texture, uint64_t content, int w, int h,
                                               int turn, int turns, bool mirrored) {
    // The box's size follows from the turn.
    const CopyKey key{
        texture, content, w, h, 0, 0, static_cast<uint32_t>(turn) | (mirrored ? 1u << 31 : 0)};
    if (const Turn* found = turns_.Find(key))
        return found;
    // A box that holds the turned picture and a clear border, each side as odd or even as the
    // picture's, so that the picture sits at its middle at whole pixels.
    const double degrees = 360.0 * turn / turns, a = degrees / kDegreesPerRadian;
    const double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
    auto side = [](double box, int own) {
        return own + 2 * static_cast<int>(std::ceil((box - own) / 2 - 1e-6)) + 2 * kBorder;
    };
    const int bw = side(w * c + h * s, w), bh = side(w * s + h * c, h);
    readBack_.resize(static_cast<size_t>(bw) * bh);
    CopyRecipe recipe;
    recipe.width = bw;
    recipe.height = bh;
    recipe.place = {static_cast<float>((bw - w) / 2), static_cast<float>((bh - h) / 2),
                    static_cast<float>(w), static_cast<float>(h)};
    recipe.clear = true;
    recipe.turned = true;
    recipe.degrees = degrees;
    recipe.mirrored = mirrored;
    recipe.sampling = SDL_ScaleModeNearest;  // SDL turns a linear one smoothly
    recipe.readBack = readBack_.data();
    SDL_Texture* made = MakeCopy(renderer_, texture, recipe);
    if (!made)
        return nullptr;
    // Only the part that is not clear is drawn: SDL's tinted blend costs every pixel it is given.
    int x0 = bw, y0 = bh, x1 = -1, y1 = -1;
    for (int y = 0; y < bh; ++y) {
        for (int x = 0; x < bw; ++x) {
            if (readBack_[static_cast<size_t>(y) * bw + x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    const SDL_Rect shown = x1 < 0 ? SDL_Rect{} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    const SDL_FPoint shift = TurnShift(degrees);
    const SDL_FPoint middle{static_cast<float>(bw) / 2 + shift.x,
                            static_cast<float>(bh) / 2 + shift.y};
    return &turns_.Insert(Turn{key, made, middle, shown}, static_cast<size_t>(bw) * bh * 4);
}

void TurnedCopies::EndPicture() {
    copies_.EndPicture();
}

}  // namespace engine
