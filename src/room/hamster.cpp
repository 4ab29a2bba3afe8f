#include "room/hamster.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/animator.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"
#include "room/floor_paths.h"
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
// would stay while a piece is in hand: it starts on the nearest floor cell instead. A kept
// position under a piece (the first-start pieces laid out after a reset, a piece confirmed
// where it stood) would hide it behind that piece: it starts on the nearest free cell.
engine::Vec3 Hamster::StartPosition(engine::Vec3 kept) const {
    const engine::Vec3i cell = roomGrid.WorldToCell(kept);
    const bool onFloor = MyRoom::IsFloorCell(cell);
    if (onFloor && IsFree(cell))
        return kept;
    const engine::Vec3i nearest{std::clamp(cell.x, MyRoom::FloorMin, MyRoom::FloorMax),
                                std::clamp(cell.y, MyRoom::FloorMin, MyRoom::FloorMax), 0};
    const auto isFree = [this](engine::Vec3i c) { return IsFree(c); };
    return roomGrid.CellToWorld(NearestFreeCell(roomGrid, nearest, isFree).value_or(nearest));
}

bool Hamster::IsFree(engine::Vec3i cell) const {
    return MyRoom::IsFloorCell(cell) && !IsTaken(cell.x, cell.y);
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

    if (!hopping_)
        StepOffTakenCell();
    // Round the furniture the picture follows the corner being walked to.
    const bool detour = !corners_.empty() && GetScene().Tweens().IsTweening(Object());
    const engine::Vec3 towards = detour ? engine::Vec3{corners_[corner_].x, corners_[corner_].y, 0}
                                        : roomGrid.CellToWorld(targetPoint);
    const engine::Vec3 v = towards - p;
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

// A room whose sixteen target cells all hold furniture, or whose free ones the furniture walls
// off, has nowhere to go: the hamster then stays on its cell for this walk instead of drawing
// for ever. A drawn cell it cannot reach is drawn again, like a taken one.
engine::Vec3i Hamster::DrawTarget() {
    const engine::Vec3i here = CurrentCell();
    const auto isFree = [this](engine::Vec3i c) { return IsFree(c); };
    const engine::Vec3 p = Object().Position();
    const auto reachable = [&](int x, int y) {
        return !IsTaken(x, y) &&
               WalkPoints(roomGrid, {p.x, p.y}, here, {x, y, 0}, isFree).has_value();
    };
    bool anyReachable = false;
    for (int x = TargetMin; x < TargetEnd && !anyReachable; ++x) {
        for (int y = TargetMin; y < TargetEnd && !anyReachable; ++y)
            anyReachable = reachable(x, y);
    }
    if (!anyReachable)
        return StayingCell();
    engine::Random& random = Rand();
    for (;;) {
        const int x = random.RangeInt(TargetMin, TargetEnd);
        const int y = random.RangeInt(TargetMin, TargetEnd);
        if (reachable(x, y))
            return {x, y, 0};
    }
}

engine::Vec3i Hamster::StayingCell() const {
    const engine::Vec3i here = CurrentCell();
    if (IsFree(here) || !MyRoom::IsFloorCell(here))
        return here;
    const auto isFree = [this](engine::Vec3i c) { return IsFree(c); };
    return NearestFreeCell(roomGrid, here, isFree).value_or(here);
}

float Hamster::DistanceToTargetCoordinates() const {
    const engine::Vec3 target{static_cast<float>(targetPoint.x), static_cast<float>(targetPoint.y),
                              0};
    return (Object().Position() - target).Length();
}

void Hamster::WalkToTarget(float seconds) {
    engine::TweenManager& tweens = GetScene().Tweens();
    tweens.Kill(Object());
    hopping_ = false;
    corners_.clear();
    corner_ = 0;
    const engine::Vec3 p = Object().Position();
    const auto isFree = [this](engine::Vec3i c) { return IsFree(c); };
    std::vector<engine::Vec2> points =
        WalkPoints(roomGrid, {p.x, p.y}, CurrentCell(), targetPoint, isFree)
            .value_or(std::vector<engine::Vec2>{});
    if (points.size() <= 1) {
        tweens.Play(engine::Tween::Move(Object(), roomGrid.CellToWorld(targetPoint), seconds));
        return;
    }
    // Round the furniture at an even pace: each leg's share of the time is its share of the way.
    float length = 0;
    engine::Vec2 at{p.x, p.y};
    for (const engine::Vec2& q : points) {
        length += std::hypot(q.x - at.x, q.y - at.y);
        at = q;
    }
    engine::SequenceHandle walk = tweens.Sequence(Object());
    at = {p.x, p.y};
    for (size_t i = 0; i < points.size(); ++i) {
        const engine::Vec2 q = points[i];
        const float leg = length > 0 ? seconds * std::hypot(q.x - at.x, q.y - at.y) / length : 0;
        walk.Append(engine::Tween::Move(Object(), {q.x, q.y, 0}, leg)
                        .SetEase(engine::Ease::Linear)
                        .OnComplete([this, i] { corner_ = std::min(i + 1, corners_.size() - 1); }));
        at = q;
    }
    corners_ = std::move(points);
}

void Hamster::StepOffTakenCell() {
    const engine::Vec3i here = CurrentCell();
    if (!MyRoom::IsFloorCell(here) || IsFree(here))
        return;
    const engine::Vec3i free = StayingCell();
    if (free == here)
        return;  // a full floor: nowhere to step to
    engine::TweenManager& tweens = GetScene().Tweens();
    tweens.Kill(Object());
    corners_.clear();
    targetPoint = free;
    hopping_ = true;
    tweens.Play(engine::Tween::Jump(Object(), roomGrid.CellToWorld(free), HopHeight, 1, HopSeconds))
        .OnComplete([this] { hopping_ = false; });
}

engine::Task Hamster::Action() {
    for (;;) {
        targetPoint = DrawTarget();
        isBrooming = false;
        SetAnimeType(Standing);
        if (gameData->currentFurniture != 0)
            targetPoint = StayingCell();
        // The walk's time is measured to the cell's coordinates, not to its place on screen:
        // that is what sets the room hamster's slow, unhurried pace.
        float d = DistanceToTargetCoordinates();
        WalkToTarget(d / 10);
        d = DistanceToTargetCoordinates();
        co_await engine::Wait(d / 10 + RestSeconds);
    }
}

void Hamster::TapHamster() {
    SetAnimeType(Standing);
    targetPoint = CurrentCell();
    isBrooming = true;
    corners_.clear();
    hopping_ = false;
    GetScene().Tweens().Kill(Object());
}

}  // namespace game
