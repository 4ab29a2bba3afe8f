#include "platform/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/particles.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"

namespace engine {
namespace {

constexpr float kHalfViewWidth = View::kWorldWidth / 2;
constexpr float kHalfViewHeight = View::kWorldHeight / 2;
// The strip shown where the banner picture is missing: the banner space stays visibly the ad's.
constexpr Color kBannerFallback{1.0f, 0.93f, 0.80f, 1};

bool Visible(Color c) {
    return c.a > 0;
}

Color Shaded(Color c, float shade) {
    return {c.r * shade, c.g * shade, c.b * shade, c.a};
}

// The scene fade's veil: the outline brown, at this opacity on a scene's first frame.
constexpr Color kFadeVeil{0.2f, 0.13f, 0.06f, 0.6f};

// Upper bounds of a text's extent before the font has measured it: no glyph of the font is
// wider than one em, and lines are fontSize apart. Used only to skip texts parked off screen.
Vec2 EstimatedTextExtent(std::string_view text, float fontSize) {
    int lines = 1, longest = 0, current = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else if ((c & 0xC0) != 0x80) {
            longest = std::max(longest, ++current);
        }
    }
    return {static_cast<float>(longest) * fontSize, static_cast<float>(lines) * fontSize};
}

Affine2D MirrorOf(bool flipX, bool flipY) {
    Affine2D m;
    if (flipX)
        m.a = -1;
    if (flipY)
        m.d = -1;
    return m;
}

}  // namespace

bool DrawList::IntersectsView(Vec2 lo, Vec2 hi) {
    return hi.x >= -kHalfViewWidth && lo.x <= kHalfViewWidth && hi.y >= -kHalfViewHeight &&
           lo.y <= kHalfViewHeight;
}

namespace {

// `m` with its stretch replaced by one scale on both axes: `factor` times the mean of its two
// axis scales (at least UIText::MinEvenScale x factor), keeping its turn and its origin.
Affine2D EvenlyScaled(const Affine2D& m, float factor) {
    const float sx = std::hypot(m.a, m.b);
    const float sy = std::hypot(m.c, m.d);
    const float turn = sx > 0 ? std::atan2(m.b, m.a) : std::atan2(-m.c, m.d);
    const float s = factor * std::max((sx + sy) / 2, UIText::MinEvenScale);
    return Affine2D::FromTRS({m.tx, m.ty, 0}, RadToDeg(turn), {s, s, 1});
}

}  // namespace

void DrawList::Clear() {
    items_.clear();
    vertices_.clear();
    indices_.clear();
    texts_.clear();
    world_.clear();
    particles_.clear();
    ui_.clear();
    overlayLines_.clear();
    bannerVeil_ = {0, 0, 0, 0};
}

void DrawList::Build(const Scene& scene) {
    Clear();
    uint32_t sceneOrder = 0;
    const SceneObject* held = scene.GetEngine().HeldButton();
    // The held button, when it is the element or one above it, is pressed in.
    auto pressedAbove = [held](const SceneObject& o) -> const SceneObject* {
        for (const SceneObject* p = held ? &o : nullptr; p; p = p->Parent()) {
            if (p == held)
                return p;
        }
        return nullptr;
    };
    // World sprites (to be sorted) and UI elements (kept in hierarchy order), in scene order.
    chain_.clear();
    scene.ForEachActive([&](const SceneObject& o, bool underCanvas) {
        // Objects are visited after their parents.
        while (!chain_.empty() && chain_.back().first != o.Parent())
            chain_.pop_back();
        const Affine2D world =
            chain_.empty() ? o.LocalMatrix() : chain_.back().second * o.LocalMatrix();
        chain_.emplace_back(&o, world);
        for (const auto& c : o.Components()) {
            if (c->RemovedItself())
                continue;
            switch (c->GetKind()) {
                case ComponentKind::Sprite: {
                    const auto* r = static_cast<const SpriteRenderer*>(c.get());
                    world_.push_back({r->sortingOrder, sceneOrder++, &o, r, world});
                    break;
                }
                case ComponentKind::Particles: {
                    // Under a canvas an effect belongs to the UI: drawn in its place there.
                    const auto* p = static_cast<const ParticleSystem*>(c.get());
                    if (underCanvas)
                        ui_.push_back({&o, p, nullptr, world});
                    else
                        particles_.push_back({p->sortingOrder, sceneOrder++, &o, p, world});
                    break;
                }
                case ComponentKind::UIElement:
                    if (underCanvas) {
                        ui_.push_back({&o, c.get(), pressedAbove(o), world});
                        const auto* e = static_cast<const UIElement*>(c.get());
                        if (e->GetLook() == UIElement::Look::Image) {
                            const auto* veil = static_cast<const UIImage*>(e);
                            if (veil->overBanner && veil->color.a > bannerVeil_.a)
                                bannerVeil_ = veil->color;
                        }
                    }
                    break;
                default:
                    break;
            }
        }
    });

    auto painted = [](const WorldEntry& a, const WorldEntry& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder
                                                : a.sceneOrder < b.sceneOrder;
    };
    const Vec2 shift = scene.WorldDrawOffset();
    std::sort(world_.begin(), world_.end(), painted);
    for (const WorldEntry& e : world_) {
        AddWorldSprite(*e.object, e.world, static_cast<const SpriteRenderer&>(*e.component), shift);
    }
    // Effects belong over the things they burst from, whatever order those sort at.
    std::sort(particles_.begin(), particles_.end(), painted);
    for (const WorldEntry& e : particles_) {
        AddParticles(*e.object, static_cast<const ParticleSystem&>(*e.component), shift);
    }

    for (const UiEntry& e : ui_)
        AddUi(*e.object, e.world, *e.component, e.pressed);

    const uint64_t frames = scene.GetEngine().FramesInScene();
    if (sceneFadeFrames_ > 0 && frames < static_cast<uint64_t>(sceneFadeFrames_)) {
        Color veil = kFadeVeil;
        veil.a *= 1 - static_cast<float>(frames) / static_cast<float>(sceneFadeFrames_);
        AddQuad(nullptr, Affine2D(), {-kHalfViewWidth, -kHalfViewHeight},
                {kHalfViewWidth, kHalfViewHeight}, {0, 0}, {1, 1}, nullptr, veil);
    }
}

void DrawList::AddWorldSprite(const SceneObject& object, const Affine2D& objectWorld,
                              const SpriteRenderer& renderer, Vec2 shift) {
    const Sprite* s = renderer.sprite;
    if (!renderer.enabled || !s || !Visible(renderer.color))
        return;
    // Flips mirror the picture about the object's origin (the sprite's pivot), as the object's
    // own negative scale would.
    Affine2D world = objectWorld;
    if (const Vec2 a = renderer.scaleAnchor; a.x != 0 || a.y != 0) {
        // Moved so that the anchor lies where the object's unscaled transform puts it.
        const SceneObject* parent = object.Parent();
        const Affine2D unscaled =
            (parent ? parent->WorldMatrix() : Affine2D()) *
            Affine2D::FromTRS(object.LocalPosition(), object.LocalRotation(), {1, 1, 1});
        const Vec2 want = unscaled.Apply(a.x, a.y);
        const Vec2 now = world.Apply(a.x, a.y);
        world.tx += want.x - now.x;
        world.ty += want.y - now.y;
    }
    Affine2D m = Affine2D::FromTRS({shift.x, shift.y, 0}, 0, {1, 1, 1}) * world *
                 MirrorOf(renderer.flipX, renderer.flipY);
    if (renderer.upright) {
        // The turn taken out, the scale (a mirroring included) kept.
        const float sx = std::hypot(m.a, m.b);
        const float sy = std::hypot(m.c, m.d);
        m = {m.Determinant() < 0 ? -sx : sx, 0, 0, sy, m.tx, m.ty};
    }
    if (!renderer.pieces.empty()) {
        AddPieces(&object, m, s, renderer.pieces, renderer.color);
        return;
    }
    const Vec2 lo{-s->pivot.x * s->width, -(1 - s->pivot.y) * s->height};
    const Vec2 hi{(1 - s->pivot.x) * s->width, s->pivot.y * s->height};
    if (s->round)
        AddRound(&object, m, lo, hi, s, renderer.color);
    else
        AddQuad(&object, m, lo, hi, {0, 0}, {1, 1}, s, renderer.color);
}

void DrawList::AddRound(const SceneObject* object, const Affine2D& m, Vec2 lo, Vec2 hi,
                        const Sprite* sprite, Color color) {
    // A regular polygon about the inscribed ellipse, its corners at the same angles on the
    // screen however the picture is turned, cut into bands across the screen: a software
    // rasteriser visits each triangle's bounding box, and a band's box is little more than the
    // band. The picture is taken from under each corner.
    constexpr int kSteps = kRoundSides / 2;  // bands from the bottom to the top
    const uint32_t first = static_cast<uint32_t>(vertices_.size());
    const uint32_t firstIndex = static_cast<uint32_t>(indices_.size());
    const Vec2 centre{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
    const Vec2 radius{(hi.x - lo.x) / 2, (hi.y - lo.y) / 2};
    const float turn = std::atan2(m.b, m.a);
    const bool mirrored = m.Determinant() < 0;
    auto push = [&](float screenAngle) {
        // The local angle whose point lands at screenAngle.
        const float a = mirrored ? turn - screenAngle : screenAngle - turn;
        const Vec2 p{centre.x + radius.x * std::cos(a), centre.y + radius.y * std::sin(a)};
        vertices_.push_back(
            {m.Apply(p.x, p.y), {(p.x - lo.x) / (hi.x - lo.x), (hi.y - p.y) / (hi.y - lo.y)}});
    };
    constexpr float kPi = 3.14159265358979f;
    // The right side from the bottom to the top, then the left side back down between them.
    for (int i = 0; i <= kSteps; ++i)
        push(-kPi / 2 + kPi * static_cast<float>(i) / kSteps);
    for (int i = kSteps - 1; i >= 1; --i)
        push(kPi / 2 + kPi * static_cast<float>(kSteps - i) / kSteps);
    // Right corner i, left corner at the same height.
    auto left = [](int i) { return i == 0 ? 0 : i == kSteps ? kSteps : 2 * kSteps - i; };
    for (int i = 0; i < kSteps; ++i) {
        const int r0 = i, r1 = i + 1, l0 = left(i), l1 = left(i + 1);
        if (l0 != r0) {
            for (int v : {l0, r0, r1})
                indices_.push_back(v);
        }
        if (l1 != r1) {
            for (int v : {l0, r1, l1})
                indices_.push_back(v);
        }
    }
    FinishMesh(object, first, firstIndex, sprite, color);
}

void DrawList::AddPieces(const SceneObject* object, const Affine2D& m, const Sprite* sprite,
                         const std::vector<SpritePiece>& pieces, Color color) {
    const Vec2 lo{-sprite->pivot.x * sprite->width, -(1 - sprite->pivot.y) * sprite->height};
    const Vec2 hi{(1 - sprite->pivot.x) * sprite->width, sprite->pivot.y * sprite->height};
    const Vec2 size{hi.x - lo.x, hi.y - lo.y};
    // The turned pieces make one mesh; an upright rectangle is a mesh of its own.
    uint32_t first = static_cast<uint32_t>(vertices_.size());
    uint32_t firstIndex = static_cast<uint32_t>(indices_.size());
    const Vec2 corner = m.Apply(lo.x, hi.y);  // as a whole picture's first corner (AddQuad)
    auto finish = [&] {
        const size_t items = items_.size();
        FinishMesh(object, first, firstIndex, sprite, color);
        if (items_.size() > items) {
            items_.back().piece = true;
            items_.back().pictureCorner = corner;
        }
        first = static_cast<uint32_t>(vertices_.size());
        firstIndex = static_cast<uint32_t>(indices_.size());
    };
    for (const SpritePiece& piece : pieces) {
        if (piece.corners.size() < 3)
            continue;
        band_.clear();
        for (Vec2 p : piece.corners)
            band_.push_back({m.Apply(p.x, p.y), {(p.x - lo.x) / size.x, (hi.y - p.y) / size.y}});
        const bool upright = band_.size() == 4 && band_[0].world.y == band_[1].world.y &&
                             band_[1].world.x == band_[2].world.x &&
                             band_[2].world.y == band_[3].world.y &&
                             band_[3].world.x == band_[0].world.x;
        if (!upright) {
            AddBands(first);
            continue;
        }
        if (indices_.size() > firstIndex)
            finish();
        vertices_.insert(vertices_.end(), band_.begin(), band_.end());
        for (int v : {0, 1, 2, 0, 2, 3})
            indices_.push_back(v);
        finish();
    }
    finish();
}

namespace {

// The polygon `in` cut to the side of the line y = edge given by `keepAbove`, into `out`.
void CutAt(const std::vector<DrawVertex>& in, float edge, bool keepAbove,
           std::vector<DrawVertex>& out) {
    out.clear();
    auto inside = [&](const DrawVertex& v) {
        return keepAbove ? v.world.y >= edge : v.world.y <= edge;
    };
    for (size_t i = 0; i < in.size(); ++i) {
        const DrawVertex& a = in[i];
        const DrawVertex& b = in[(i + 1) % in.size()];
        if (inside(a))
            out.push_back(a);
        if (inside(a) != inside(b)) {
            const float t = (edge - a.world.y) / (b.world.y - a.world.y);
            out.push_back({{a.world.x + t * (b.world.x - a.world.x), edge},
                           {a.uv.x + t * (b.uv.x - a.uv.x), a.uv.y + t * (b.uv.y - a.uv.y)}});
        }
    }
}

}  // namespace

void DrawList::AddBands(uint32_t meshFirst) {
    float bottom = band_[0].world.y, top = bottom;
    for (const DrawVertex& v : band_) {
        bottom = std::min(bottom, v.world.y);
        top = std::max(top, v.world.y);
    }
    // Bands on one grid across the view, so that pieces side by side share their cuts.
    for (float y = std::floor(bottom / kBandHeight) * kBandHeight; y < top; y += kBandHeight) {
        if (std::min(top, y + kBandHeight) - std::max(bottom, y) < kSliver)
            continue;  // a piece's edge a rounding away from a band's
        CutAt(band_, y, true, cutAbove_);
        CutAt(cutAbove_, y + kBandHeight, false, cut_);
        if (cut_.size() < 3)
            continue;
        const int base = static_cast<int>(vertices_.size() - meshFirst);
        vertices_.insert(vertices_.end(), cut_.begin(), cut_.end());
        for (int k = 1; k + 1 < static_cast<int>(cut_.size()); ++k) {
            for (int v : {base, base + k, base + k + 1})
                indices_.push_back(v);
        }
    }
}

void DrawList::AddParticles(const SceneObject& object, const ParticleSystem& system, Vec2 shift) {
    const Sprite* s = system.sprite;
    // A particle's size is its full width; a sprite keeps its proportions.
    const float aspect = s && s->width > 0 ? s->height / s->width : 1;
    const DrawItem::Kind kind = s ? DrawItem::Kind::Mesh : DrawItem::Kind::Dot;
    for (const Particle& p : system.Particles()) {
        if (!Visible(p.color) || !(p.size > 0)) {
            continue;
        }
        const Affine2D m = Affine2D::FromTRS({p.position.x + shift.x, p.position.y + shift.y, 0},
                                             system.upright ? 0 : p.rotation, {1, 1, 1});
        const Vec2 half{p.size / 2, p.size * aspect / 2};
        AddQuad(&object, m, {-half.x, -half.y}, half, {0, 0}, {1, 1}, s, p.color, kind);
    }
}

void DrawList::AddUi(const SceneObject& object, const Affine2D& world, const Component& component,
                     const SceneObject* pressed) {
    if (component.GetKind() == ComponentKind::Particles) {
        AddParticles(object, static_cast<const ParticleSystem&>(component), {});
        return;
    }
    Affine2D m = world;
    shade_ = 1;
    if (pressed) {
        const Vec3 c = pressed->Position();
        m = Affine2D::FromTRS(c, 0, {kPressedScale, kPressedScale, 1}) *
            Affine2D::FromTRS({-c.x, -c.y, 0}, 0, {1, 1, 1}) * m;
        shade_ = kPressedShade;
    }
    switch (static_cast<const UIElement&>(component).GetLook()) {
        case UIElement::Look::Text: {
            const auto& text = static_cast<const UIText&>(component);
            if (text.evenScale > 0)
                m = EvenlyScaled(m, text.evenScale);
            AddText(&object, m, text);
            break;
        }
        case UIElement::Look::Slider:
            AddSlider(object, m, static_cast<const UISlider&>(component));
            break;
        case UIElement::Look::Image: {
            const auto& image = static_cast<const UIImage&>(component);
            AddImage(object, m, image.size, image.sprite, image.color, image.fillMethod,
                     image.fillAmount);
            break;
        }
        case UIElement::Look::Nothing:
            break;  // a UIButton: its look is the images and texts around it
    }
    shade_ = 1;
}

void DrawList::AddImage(const SceneObject& object, const Affine2D& m, Vec2 size,
                        const Sprite* sprite, Color color, FillMethod fill, float amount) {
    if (!Visible(color))
        return;
    const Vec2 lo{-size.x / 2, -size.y / 2};
    const Vec2 hi{size.x / 2, size.y / 2};
    if (fill == FillMethod::None || amount >= 1) {
        AddQuad(&object, m, lo, hi, {0, 0}, {1, 1}, sprite, color);
        return;
    }
    if (!(amount > 0))
        return;  // nothing shown (NaN included)
    switch (fill) {
        case FillMethod::Horizontal:
            AddQuad(&object, m, lo, {lo.x + size.x * amount, hi.y}, {0, 0}, {amount, 1}, sprite,
                    color);
            break;
        case FillMethod::Vertical:
            AddQuad(&object, m, lo, {hi.x, lo.y + size.y * amount}, {0, 1 - amount}, {1, 1}, sprite,
                    color);
            break;
        case FillMethod::Radial:
            AddRadial(object, m, size, sprite, color, amount);
            break;
        case FillMethod::None:
            break;
    }
}

void DrawList::AddRadial(const SceneObject& object, const Affine2D& m, Vec2 size,
                         const Sprite* sprite, Color color, float amount) {
    // A fan from the centre, sweeping clockwise from the top. Angles are taken in the
    // rectangle's own unit square, so a wide image fills its corners at the same fractions as a
    // square one.
    const uint32_t first = static_cast<uint32_t>(vertices_.size());
    const uint32_t firstIndex = static_cast<uint32_t>(indices_.size());
    auto push = [&](float nx, float ny) {  // nx, ny in [-1, 1], y up
        vertices_.push_back(
            {m.Apply(nx * size.x / 2, ny * size.y / 2), {(nx + 1) / 2, (1 - ny) / 2}});
    };
    auto pushAngle = [&](float degrees) {
        const float r = DegToRad(degrees);
        const float dx = std::sin(r), dy = std::cos(r);
        const float k = std::max(std::abs(dx), std::abs(dy));
        push(dx / k, dy / k);
    };
    push(0, 0);
    const float end = amount * 360;
    pushAngle(0);
    for (float corner = 45; corner < end; corner += 90)
        pushAngle(corner);
    pushAngle(end);
    const int rim = static_cast<int>(vertices_.size() - first) - 1;
    for (int i = 1; i < rim; ++i) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
    }
    FinishMesh(&object, first, firstIndex, sprite, color);
}

void DrawList::AddSlider(const SceneObject& object, const Affine2D& m, const UISlider& slider) {
    const Vec2 size = slider.size;
    const Vec2 lo{-size.x / 2, -size.y / 2};
    const Vec2 hi{size.x / 2, size.y / 2};
    if (Visible(slider.backColor)) {
        AddQuad(&object, m, lo, hi, {0, 0}, {1, 1}, slider.backSprite, slider.backColor);
    }
    const float t = slider.Normalized();
    const float fillEnd = lo.x + size.x * t;
    if (t > 0 && Visible(slider.fillColor)) {
        AddQuad(&object, m, lo, {fillEnd, hi.y}, {0, 0}, {t, 1}, slider.fillSprite,
                slider.fillColor);
    }
    // The handle keeps its picture's proportions at the bar's height, centred on the fill's end.
    if (const Sprite* h = slider.handleSprite; h && h->height > 0) {
        const float halfWidth = size.y * h->width / h->height / 2;
        AddQuad(&object, m, {fillEnd - halfWidth, lo.y}, {fillEnd + halfWidth, hi.y}, {0, 0},
                {1, 1}, h, Color::White());
    }
}

void DrawList::AddText(const SceneObject* object, const Affine2D& m, const UIText& text) {
    if (text.text.empty() || !Visible(text.color) || !(text.fontSize > 0))
        return;
    const Vec2 extent = EstimatedTextExtent(text.text, text.fontSize);
    float x0 = -extent.x / 2;
    if (text.align == TextAlign::Left)
        x0 = -text.size.x / 2;
    if (text.align == TextAlign::Right)
        x0 = text.size.x / 2 - extent.x;
    const float margin = text.outline ? text.fontSize * 0.2f : 0;
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vec2 corner : {Vec2{x0 - margin, -extent.y / 2 - margin},
                              Vec2{x0 + extent.x + margin, extent.y / 2 + margin},
                              Vec2{x0 - margin, extent.y / 2 + margin},
                              Vec2{x0 + extent.x + margin, -extent.y / 2 - margin}}) {
        const Vec2 w = m.Apply(corner.x, corner.y);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    if (!IntersectsView(lo, hi))
        return;

    DrawText run;
    run.text = text.text;
    run.fontSize = text.fontSize;
    run.align = text.align;
    run.outline = text.outline;
    run.outlineColor = Shaded(text.outlineColor, shade_);
    run.transform = m;
    run.size = text.size;
    texts_.push_back(run);
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.source = object;
    item.color = Shaded(text.color, shade_);
    item.firstIndex = static_cast<uint32_t>(texts_.size() - 1);
    items_.push_back(item);
}

void DrawList::AddQuad(const SceneObject* object, const Affine2D& m, Vec2 lo, Vec2 hi, Vec2 uvLo,
                       Vec2 uvHi, const Sprite* sprite, Color color, DrawItem::Kind kind) {
    const uint32_t first = static_cast<uint32_t>(vertices_.size());
    const uint32_t firstIndex = static_cast<uint32_t>(indices_.size());
    vertices_.push_back({m.Apply(lo.x, hi.y), {uvLo.x, uvLo.y}});
    vertices_.push_back({m.Apply(hi.x, hi.y), {uvHi.x, uvLo.y}});
    vertices_.push_back({m.Apply(hi.x, lo.y), {uvHi.x, uvHi.y}});
    vertices_.push_back({m.Apply(lo.x, lo.y), {uvLo.x, uvHi.y}});
    for (int i : {0, 1, 2, 0, 2, 3})
        indices_.push_back(i);
    FinishMesh(object, first, firstIndex, sprite, color, kind);
}

void DrawList::FinishMesh(const SceneObject* object, uint32_t first, uint32_t firstIndex,
                          const Sprite* sprite, Color color, DrawItem::Kind kind) {
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (size_t i = first; i < vertices_.size(); ++i) {
        const Vec2 p = vertices_[i].world;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    if (indices_.size() == firstIndex || !IntersectsView(lo, hi)) {
        vertices_.resize(first);
        indices_.resize(firstIndex);
        return;
    }
    DrawItem item;
    item.kind = kind;
    item.source = object;
    item.sprite = sprite;
    item.color = Shaded(color, shade_);
    item.firstVertex = first;
    item.vertexCount = static_cast<uint32_t>(vertices_.size() - first);
    item.firstIndex = firstIndex;
    item.indexCount = static_cast<uint32_t>(indices_.size() - firstIndex);
    items_.push_back(item);
}

void DrawList::AddBanner(const Sprite* sprite, std::string_view line) {
    const Affine2D identity;
    const Vec2 lo{-kHalfViewWidth, BannerLayout::kBottom};
    const Vec2 hi{kHalfViewWidth, BannerLayout::kTop};
    AddQuad(nullptr, identity, lo, hi, {0, 0}, {1, 1}, sprite,
            sprite ? Color::White() : kBannerFallback);
    if (!line.empty()) {
        overlayLines_.emplace_back(line);
        DrawText run;
        run.text = overlayLines_.back();
        run.fontSize = BannerLayout::kFontSize;
        const float textCentre = (BannerLayout::kTextLeft + BannerLayout::kTextRight) / 2;
        run.transform = Affine2D::FromTRS({textCentre, (lo.y + hi.y) / 2, 0}, 0, {1, 1, 1});
        run.size = {BannerLayout::kTextRight - BannerLayout::kTextLeft, hi.y - lo.y};
        texts_.push_back(run);
        DrawItem item;
        item.kind = DrawItem::Kind::Text;
        item.color = kOutlineBrown;
        item.firstIndex = static_cast<uint32_t>(texts_.size() - 1);
        items_.push_back(item);
    }
    if (Visible(bannerVeil_))
        AddQuad(nullptr, identity, lo, hi, {0, 0}, {1, 1}, nullptr, bannerVeil_);
}

bool DrawListCopy::Equals(const DrawList& list) const {
    return kept_ && list.Items() == items_ && list.Vertices() == vertices_ &&
           list.Indices() == indices_ && list.Texts() == texts_;
}

void DrawListCopy::Keep(const DrawList& list) {
    items_ = list.Items();
    vertices_ = list.Vertices();
    indices_ = list.Indices();
    texts_ = list.Texts();
    chars_.clear();
    for (const DrawText& t : texts_)
        chars_ += t.text;
    // Views into chars_ only once it has stopped growing.
    size_t at = 0;
    for (DrawText& t : texts_) {
        t.text = std::string_view(chars_).substr(at, t.text.size());
        at += t.text.size();
    }
    kept_ = true;
}

}  // namespace engine
