#include "room/room_payoffs.h"

#include "navigation/reward_effects.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/tween.h"

namespace game {
namespace {

// Warm cream clouds over the wooden floor; gold sparkles for something new.
constexpr engine::Color PuffColor{1.0f, 0.96f, 0.88f, 0.9f};
constexpr engine::Color SparkleColor{1.0f, 0.9f, 0.45f, 1};

// Ends whatever hop or squash is running, at its end: the piece at rest, full size.
void FinishRunning(engine::Scene& scene, engine::SceneObject& piece, engine::Vec3 rest) {
    scene.Tweens().Kill(piece, true);
    piece.SetPosition(rest);
    piece.SetLocalScale({1, 1, 1});
}

}  // namespace

void HopOnTurn(engine::Scene& scene, engine::SceneObject& piece, engine::Vec3 rest) {
    FinishRunning(scene, piece, rest);
    scene.Tweens()
        .Sequence(piece)
        .Append(engine::Tween::Jump(piece, rest, TurnHopHeight, 1, TurnHopSeconds))
        .Join(engine::Tween::PunchScale(piece, {-0.08f, 0.1f, 0}, TurnHopSeconds, 4, 0.5f));
}

void SettleOnDone(engine::Scene& scene, engine::SceneObject& piece, engine::Vec3 rest) {
    FinishRunning(scene, piece, rest);
    scene.Tweens().Play(
        engine::Tween::PunchScale(piece, {0.14f, -0.12f, 0}, SettleSeconds, 5, 0.6f));
    SoftPuff(scene, rest, nullptr, {8, PuffColor, 0.9f});
}

void PuffWhereErased(engine::Scene& scene, engine::Vec3 at) {
    SoftPuff(scene, at, nullptr, {10, PuffColor, 1.1f});
}

void SparkleOnArrival(engine::Scene& scene, engine::Vec3 at) {
    SparkleBurst(scene, at, nullptr, {14, SparkleColor, 0.8f});
}

}  // namespace game
