#pragma once
/// How the room answers what the player does with a piece, in pictures only: a turned piece
/// hops on its cell, a confirmed one settles with a squash and a soft puff, an erased one goes
/// in a puff, a bought one arrives with a sparkle. None of them moves a piece off its cell for
/// good (every hop and squash ends exactly where it began) or changes anything the room decides.
///
/// `rest` is the piece's place on its cell (the anchor): a hop always comes back to it, so hops
/// in quick succession never drift. Each call finishes the piece's running hop or squash first.

#include "platform/math.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

// Seconds and world units.
inline constexpr float TurnHopSeconds = 0.22f;
inline constexpr float TurnHopHeight = 7;
inline constexpr float SettleSeconds = 0.3f;

void HopOnTurn(engine::Scene& scene, engine::SceneObject& piece, engine::Vec3 rest);
void SettleOnDone(engine::Scene& scene, engine::SceneObject& piece, engine::Vec3 rest);
void PuffWhereErased(engine::Scene& scene, engine::Vec3 at);
void SparkleOnArrival(engine::Scene& scene, engine::Vec3 at);

}  // namespace game
