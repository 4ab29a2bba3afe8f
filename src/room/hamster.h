#pragma once
// The room hamster: walks from cell to cell of the floor, choosing a free one at random each
// time and resting a second after each walk; sweeps with a broom when tapped, until its next
// walk; stays on its cell while the player holds a piece or the eraser. Its position is kept in
// the state record (`hamsterPos`), so it stands where it was left when the room opens again (a
// kept position off the floor starts it on the nearest floor cell).
//
// The animator's integer "Anime_type" picks the picture: 0 standing, 1 walking down the screen,
// 2 up, 3 right, 4 left, 5 sweeping. The hamster's own sprite renderer and animator are on its
// object (the animator added after this behaviour, so it shows the type set in the same frame).
//
// It keeps off the furniture: it never ends a walk on a cell that holds a piece, walks round the
// pieces in its way rather than through them, starts on a free cell when its kept one is taken,
// and steps off its cell at once when a piece is put there (on a full floor it stays put). Walks
// whose way round is longer than a straight line still take the time measured to the target.
//
// Lifetime: one per room scene; the walk ("Action") ends with the scene.

#include <vector>

#include "platform/component.h"
#include "platform/iso_grid.h"
#include "platform/math.h"
#include "platform/task.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

namespace game {

class GameData;
class MyRoom;

class Hamster : public engine::Behaviour {
  public:
    engine::IsoGrid roomGrid;  // set by the scene: the room controller's grid
    MyRoom* myRoom = nullptr;  // set by the scene; its furniture map says which cells are taken
    engine::SpriteRenderer* spRenderer = nullptr;
    engine::Animator* animator = nullptr;
    engine::Vec3i targetPoint;
    bool isBrooming = false;
    GameData* gameData = nullptr;

    // Walk targets are drawn from x and y in [TargetMin, TargetEnd): the floor without the row
    // and the column along the walls, the places meant for tall pieces and shelves.
    static constexpr int TargetMin = -6;
    static constexpr int TargetEnd = -2;
    // Within this distance of the target on the main axis (world units) the hamster shows
    // itself standing.
    static constexpr float StandDistance = 2;
    static constexpr double RestSeconds = 1.0;
    // The little hop off a cell a piece was just put on.
    static constexpr float HopSeconds = 0.3f;
    static constexpr float HopHeight = 8;
    static constexpr const char* AnimeType = "Anime_type";

    enum AnimeTypes {
        Standing = 0,
        WalkDown = 1,
        WalkUp = 2,
        WalkRight = 3,
        WalkLeft = 4,
        Broom = 5
    };

    void Start() override;
    void Update() override;

    // One walk after another, for as long as the room is open.
    engine::Task Action();
    void TapHamster();

    // The cell the hamster stands in.
    engine::Vec3i CurrentCell() const;

    // Where the hamster starts: its kept position, or the nearest floor cell's anchor when that
    // position is off the floor, or the nearest free cell's anchor when a piece stands there.
    engine::Vec3 StartPosition(engine::Vec3 kept) const;

    // Whether a floor cell is free to walk on and stand on.
    bool IsFree(engine::Vec3i cell) const;

  private:
    engine::Vec3i DrawTarget();
    bool IsTaken(int x, int y) const;
    // The cell to stay on with something in hand: its own, or the nearest free one.
    engine::Vec3i StayingCell() const;
    // Walks to `targetPoint` in `seconds`, round the pieces in the way.
    void WalkToTarget(float seconds);
    // Hops to the nearest free cell when a piece now stands on the hamster's own.
    void StepOffTakenCell();
    // Distance from the hamster to the target's cell coordinates taken as a point.
    float DistanceToTargetCoordinates() const;
    void SetAnimeType(int type);

    // The corner points of a walk round the furniture, and the one being walked to; empty for
    // a straight walk, whose picture follows `targetPoint` itself.
    std::vector<engine::Vec2> corners_;
    size_t corner_ = 0;
    bool hopping_ = false;
};

}  // namespace game
