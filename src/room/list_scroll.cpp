#include "room/list_scroll.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace game {

void ListScroll::Start() {
    restY_ = Object().LocalPosition().y;
    windowTop_ = Object().Position().y;
    Layout();
}

float ListScroll::MaxScroll() const {
    const int count = std::max(tileCount_, 0);
    const int rows = (count + columns - 1) / std::max(columns, 1);
    const float height = static_cast<float>(rows) * cellHeight + 2 * topPadding;
    return std::max(0.0f, height - windowHeight);
}

void ListScroll::SetScroll(float scroll) {
    scroll_ = std::clamp(scroll, 0.0f, MaxScroll());
    engine::Vec3 p = Object().LocalPosition();
    p.y = restY_ + scroll_;
    Object().SetLocalPosition(p);
}

// Slots are given out again only when the number of tiles changes (a selection tile that
// removes itself): a tile's shake works on its local position, which must not be reset while
// it plays.
void ListScroll::Layout() {
    engine::SceneObject& content = Object();
    int live = 0;
    for (size_t i = 0; i < content.ChildCount(); ++i) {
        if (!content.Child(i).IsPendingRemoval())
            ++live;
    }
    if (live == tileCount_)
        return;
    tileCount_ = live;
    const int cols = std::max(columns, 1);
    const float firstX = -0.5f * static_cast<float>(cols - 1) * cellWidth;
    int slot = 0;
    for (size_t i = 0; i < content.ChildCount(); ++i) {
        engine::SceneObject& tile = content.Child(i);
        if (tile.IsPendingRemoval())
            continue;
        const int col = slot % cols, row = slot / cols;
        tile.SetLocalPosition(
            {firstX + static_cast<float>(col) * cellWidth,
             -topPadding - 0.5f * cellHeight - static_cast<float>(row) * cellHeight, 0});
        ++slot;
    }
    SetScroll(scroll_);
}

bool ListScroll::InWindow(float x, float y) const {
    return x >= windowLeft && x <= windowRight && y <= windowTop_ && y >= windowTop_ - windowHeight;
}

bool ListScroll::CoveredByLaterUi(float x, float y) const {
    const engine::SceneObject& content = Object();
    bool seenContent = false;
    bool covered = false;
    // Depth-first scene order is drawing order for the UI: what comes after the content's own
    // subtree is drawn over it.
    GetScene().ForEachObject([&](engine::SceneObject& o) {
        if (covered)
            return;
        for (const engine::SceneObject* p = &o; p; p = p->Parent()) {
            if (p == &content) {
                seenContent = true;
                return;
            }
        }
        if (!seenContent || !o.ActiveInHierarchy() || o.IsPendingRemoval())
            return;
        for (const auto& c : o.Components()) {
            const auto* ui = dynamic_cast<const engine::UIElement*>(c.get());
            if (ui && !ui->IsRemoved() && ui->blocksPointer && ui->Contains({x, y}))
                covered = true;
        }
    });
    return covered;
}

void ListScroll::SetTilesInteractable(bool interactable) {
    for (engine::UIButton* b : Object().GetComponentsInChildren<engine::UIButton>(true))
        b->interactable = interactable;
}

void ListScroll::Update() {
    Layout();
    const engine::Input& input = GetEngine().GetInput();
    const engine::Vec2 at = input.PointerWorld();

    if (input.PressedThisFrame()) {
        tracking_ = InWindow(at.x, at.y) && !CoveredByLaterUi(at.x, at.y);
        dragging_ = false;
        pressX_ = at.x;
        pressY_ = at.y;
        scrollAtPress_ = scroll_;
    }
    if (!tracking_)
        return;

    const float dx = at.x - pressX_, dy = at.y - pressY_;
    if (!dragging_ && std::hypot(dx, dy) > DragThreshold) {
        dragging_ = true;
        SetTilesInteractable(false);
    }
    // Dragging up (the pointer's y grows) pulls the rows below into view.
    if (dragging_)
        SetScroll(scrollAtPress_ + dy);

    if (!input.IsDown()) {
        // The release has already been handed to the buttons this frame, so they may act again.
        tracking_ = false;
        if (dragging_) {
            dragging_ = false;
            SetTilesInteractable(true);
        }
    }
}

void ListScrollHint::Update() {
    const float max = list_.MaxScroll();
    const float scroll = list_.Scroll();
    const auto fadeIn = [](engine::UIImage* fade, float distance) {
        if (fade)
            fade->color.a = std::clamp(distance / FadeDistance, 0.0f, 1.0f);
    };
    fadeIn(topFade, scroll);
    fadeIn(bottomFade, max - scroll);
    if (!track || !thumb)
        return;
    const bool scrolls = max > 0;
    track->Object().SetActive(scrolls);
    thumb->Object().SetActive(scrolls);
    if (!scrolls)
        return;
    const float top = list_.WindowTop() - BarInset;
    const float length = list_.windowHeight - 2 * BarInset;
    const float x = list_.windowRight - BarInset - BarWidth / 2;
    track->size = {BarWidth, length};
    track->Object().SetPosition({x, top - length / 2, 0});
    // The thumb's share of the bar is the window's share of the list.
    const float shown = list_.windowHeight / (list_.windowHeight + max);
    const float thumbLength = std::max(MinThumb, length * shown);
    const float thumbTop = top - (length - thumbLength) * (scroll / max);
    thumb->size = {BarWidth, thumbLength};
    thumb->Object().SetPosition({x, thumbTop - thumbLength / 2, 0});
}

}  // namespace game
