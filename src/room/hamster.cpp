#include "room/hamster.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/animator.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"
#include "room/my_room.h"
#include "state/game_data.h"

namespace game {

void Hamster::Start() {
    gameData = FindComponent<GameData>("GameData");
    assert(gameData && "Hamster: the scene needs a \"GameData\" object");
    spRenderer = Object().GetComponent<engine::SpriteRenderer>();
    animator = Object().GetComponent<engine::Animator>();
    const GameData::HamsterPos& pos = *gameData->hamsterPos;
    Object().SetPosition(StartPosition({pos[0], pos[1], 0}));
    StartSequence("Action", Action());
}

// A kept position off the floor (a new run's default lies under this room's floor, in the
// strip of the room's buttons) would leave the hamster standing on the buttons, and there it
// would stay while a piece is in hand: it starts on the nearest floor cell instead.
engine::Vec3 Hamster::StartPosition(engine::Vec3 kept) const {
    const engine::Vec3i cell = roomGrid.WorldToCell(kept);
    if (MyRoom::IsFloorCell(cell))
        return kept;
    const engine::Vec3i nearest{std::clamp(cell.x, MyRoom::FloorMin, MyRoom::FloorMax),
                                std::clamp(cell.y, MyRoom::FloorMin, MyRoom::FloorMax), 0};
    return roomGrid.CellToWorld(nearest);
}

engine::Vec3i Hamster::CurrentCell() const {
    return roomGrid.WorldToCell(Object().Position());
}

void Hamster::SetAnimeType(int type) {
    if (animator)
        animator->SetInteger(AnimeType, type);
}

void Hamster::Update() {
    const engine::Vec3 p = Object().Position();
    const engine::Vec3i cell = CurrentCell();
    if (spRenderer)
        spRenderer->sortingOrder = -(cell.x + cell.y);
    (*gameData->hamsterPos)[0] = p.x;
    (*gameData->hamsterPos)[1] = p.y;

    const engine::Vec3 v = roomGrid.CellToWorld(targetPoint) - p;
    int type;
    if (std::abs(v.y) > std::abs(v.x)) {
        type = std::abs(v.y) <= StandDistance ? Standing : (v.y >= 0 ? WalkUp : WalkDown);
    } else {
        type = std::abs(v.x) <= StandDistance ? Standing : (v.x >= 0 ? WalkRight : WalkLeft);
    }
    if (isBrooming)
        type = Broom;
    SetAnimeType(type);

    // With something in hand a tap is meant for a cell, and the hamster, standing still, reaches
    // over the cell behind its own.
    if (auto* area = Object().GetComponent<engine::Collider2D>())
        area->enabled = gameData->currentFurniture == 0;
}

bool Hamster::IsTaken(int x, int y) const {
    return myRoom && myRoom->CellValue({x, y, 0}) != 0;
}

// A room whose sixteen target cells all hold furniture has nowhere to go: the hamster then stays
// on its cell for this walk instead of drawing for ever.
engine::Vec3i Hamster::DrawTarget() {
    bool anyFree = false;
    for (int x = TargetMin; x < TargetEnd && !anyFree; ++x) {
        for (int y = TargetMin; y < TargetEnd && !anyFree; ++y)
            anyFree = !IsTaken(x, y);
    }
    if (!anyFree)
        return CurrentCell();
    engine::Random& random = Rand();
    for (;;) {
        const int x = random.RangeInt(TargetMin, TargetEnd);
        const int y = random.RangeInt(TargetMin, TargetEnd);
        if (!IsTaken(x, y))
            return {x, y, 0};
    }
}

float Hamster::DistanceToTargetCoordinates() const {
    const engine::Vec3 target{static_cast<float>(targetPoint.x), static_cast<float>(targetPoint.y),
                              0};
    return (Object().Position() - target).Length();
}

engine::Task Hamster::Action() {
    for (;;) {
        targetPoint = DrawTarget();
        isBrooming = false;
        SetAnimeType(Standing);
        if (gameData->currentFurniture != 0)
            targetPoint = CurrentCell();
        // The walk's time is measured to the cell's coordinates, not to its place on screen:
        // that is what sets the room hamster's slow, unhurried pace.
        float d = DistanceToTargetCoordinates();
        GetScene().Tweens().Play(
            engine::Tween::Move(Object(), roomGrid.CellToWorld(targetPoint), d / 10));
        d = DistanceToTargetCoordinates();
        co_await engine::Wait(d / 10 + RestSeconds);
    }
}

void Hamster::TapHamster() {
    SetAnimeType(Standing);
    targetPoint = CurrentCell();
    isBrooming = true;
    GetScene().Tweens().Kill(Object());
}

}  // namespace game
