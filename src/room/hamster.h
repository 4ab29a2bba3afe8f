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
// Lifetime: one per room scene; the walk ("Action") ends with the scene.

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
    // position is off the floor.
    engine::Vec3 StartPosition(engine::Vec3 kept) const;

  private:
    engine::Vec3i DrawTarget();
    bool IsTaken(int x, int y) const;
    // Distance from the hamster to the target's cell coordinates taken as a point.
    float DistanceToTargetCoordinates() const;
    void SetAnimeType(int type);
};

}  // namespace game
