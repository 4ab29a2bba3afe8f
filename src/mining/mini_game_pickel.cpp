/*
 * Knocks pieces off the minigame rock: each tagged collider that enters the trigger is counted,
 * swapped for a flying fragment and destroyed.
 */
#include "mining/mini_game_pickel.h"

#include <cassert>
#include <cmath>

#include "mining/debri.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "state/sound_control.h"

namespace game {

void MiniGamePickel::Start() {
    soundControl = FindComponent<SoundControl>("SoundCtrl");
    assert(soundControl && "MiniGamePickel: the scene needs a \"SoundCtrl\" object");
}

void MiniGamePickel::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::SceneObject& piece = other.Object();
    if (piece.Tag() != PieceTag)
        return;
    ++contact;
    const float a = Rand().RangeFloat(0, 6.2831855f);
    const engine::Vec3 q = piece.Position();
    engine::SceneObject& fragment =
        Spawn(*debri, {q.x + FragmentOffset * std::cos(a), q.y + FragmentOffset * std::sin(a), 0});
    // `main` starts out true; it must be false before the fragment's Start and Update read it, or
    // they would treat it as a mining fragment.
    if (auto* d = fragment.GetComponent<Debri>())
        d->main = false;
    Destroy(piece);
    soundControl->SEMgRemove();
}

}  // namespace game
