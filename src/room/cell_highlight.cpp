/*
 * Works out each frame which cell to mark and how, then passes that to the renderer as position,
 * tint and breathing alpha. A piece being set takes precedence over a held one.
 */
#include "room/cell_highlight.h"

#include <cmath>
#include <numbers>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"
#include "room/my_room.h"
#include "state/game_data.h"

namespace game {

void CellHighlight::Start() {
    renderer_ = Object().GetComponent<engine::SpriteRenderer>();
}

void CellHighlight::Update() {
    const int32_t held = room_.gameData ? room_.gameData->currentFurniture : 0;
    mark_ = Mark::None;
    cell_.reset();
    if (room_.isSetting) {
        cell_ = room_.currentFurniturePos;
        mark_ = Mark::Free;
    } else if (held != 0 && room_.CursorCell()) {
        cell_ = room_.CursorCell();
        const bool taken = room_.CellValue(*cell_) != 0;
        if (held == -1)
            mark_ = taken ? Mark::Remove : Mark::None;
        else
            mark_ = taken ? Mark::Replace : Mark::Free;
    }
    if (mark_ == Mark::None)
        cell_.reset();
    // Mark and cell are settled by now, so both getters stay right even without a renderer.
    if (!renderer_)
        return;
    renderer_->enabled = mark_ != Mark::None;
    if (!cell_) {
        // Each new appearance starts its breath from the faint end.
        time_ = 0;
        return;
    }
    Object().SetPosition(room_.roomGrid.CellToWorld(*cell_));
    time_ = std::fmod(time_ + DeltaTime(), BreathSeconds);
    // Runs from 0 to 1 and back: at 0.3 s it is 0.5, giving alpha 0.85, and at 0.6 s it peaks at
    // alpha 1.
    const float wave =
        0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * time_ / BreathSeconds);
    engine::Color c = mark_ == Mark::Free      ? FreeColor
                      : mark_ == Mark::Replace ? ReplaceColor
                                               : RemoveColor;
    c.a = MinAlpha + (MaxAlpha - MinAlpha) * wave;
    renderer_->color = c;
}

}  // namespace game
