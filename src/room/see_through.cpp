/*
 * Compares picture rectangles once a frame and eases alpha toward a target. Start caches the
 * hamster's renderer; Update measures its rectangle once, then tests the pieces against it. No
 * fade state is kept: a piece's current alpha is its progress, so a fade can reverse midway.
 */
#include "room/see_through.h"

#include <algorithm>

#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/sprite_renderer.h"

namespace game {
namespace {

struct Rect {
    float left, bottom, right, top;
    // Negative sides count as zero: Overlap returns an inverted rectangle for pictures that don't
    // touch, and two negative sides would otherwise multiply to a positive area.
    float Area() const { return std::max(0.0f, right - left) * std::max(0.0f, top - bottom); }
};

// Where a world sprite's picture lies (its pivot is measured from the top-left corner).
Rect PictureOf(const engine::SceneObject& o, const engine::SpriteRenderer& r) {
    const engine::Vec3 p = o.Position();
    const engine::Vec3 s = o.LocalScale();
    const float w = r.sprite->width * s.x, h = r.sprite->height * s.y;
    const float left = p.x - r.sprite->pivot.x * w;
    const float top = p.y + r.sprite->pivot.y * h;
    return {left, top - h, left + w, top};
}

Rect Overlap(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right),
            std::min(a.top, b.top)};
}

}  // namespace

void SeeThroughFurniture::Start() {
    hamster_ = Object().GetComponent<engine::SpriteRenderer>();
}

void SeeThroughFurniture::Update() {
    if (!hamster_ || !hamster_->sprite)
        return;
    const Rect body = PictureOf(Object(), *hamster_);
    // Alpha change this frame: a full fade covers 0.55 in 0.2 s, so a 0.02 s frame moves it by
    // 0.055.
    const float step = DeltaTime() * (1 - SeeThroughAlpha) / FadeSeconds;
    GetScene().ForEachObject([&](engine::SceneObject& o) {
        if (o.Name() != PieceName || !o.ActiveInHierarchy())
            return;
        auto* r = o.GetComponent<engine::SpriteRenderer>();
        if (!r || !r->sprite || r->sortingOrder == cursorOrder)
            return;
        // Pieces are made after the hamster, so one of the same order draws over it too.
        const bool over = r->sortingOrder >= hamster_->sortingOrder;
        const bool hides =
            over && Overlap(PictureOf(o, *r), body).Area() > HiddenShare * body.Area();
        const float target = hides ? SeeThroughAlpha : 1.0f;
        // Clamping to the target stops a long frame from overshooting and alpha from flickering
        // around it.
        r->color.a = r->color.a < target ? std::min(target, r->color.a + step)
                                         : std::max(target, r->color.a - step);
    });
}

}  // namespace game
