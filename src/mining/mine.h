#pragma once
// The mining rock of the mine scene. Every tap on it (TapMine, bound to its hit area) pays
// every gem kind at the state record's yields, wears the rock down by miningSpeed (its scale
// follows), throws a rock fragment and shows a rising "+N" text at a random point near the
// rock. The tap that leaves it at 0.4 or below breaks it: that tap pays DestroyBonus times the
// yields, and the rock vanishes for half a second and comes back whole. The hamster digs for a
// few frames after each tap, and the six gem totals are shown in the readable format.
//
// Lifetime: that of the scene; the rock's wear is not stored, so every visit starts whole.

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/task.h"
#include "platform/tween.h"
#include "state/readable_number.h"

namespace engine {
class Animator;
class Camera;
class SceneObject;
class UIText;
struct Template;
}  // namespace engine

namespace game {

class GameData;
class SoundControl;

class Mine : public engine::Behaviour {
  public:
    float miningProgress = 1.0f;  // what is left of the rock, also its scale
    float miningSpeed = 0.01f;    // taken off by each tap
    static constexpr int32_t DestroyBonus = 10;
    int32_t digSustain = 0;  // frames the hamster keeps digging
    engine::Color ColAm{0.8f, 0.4f, 1, 1};
    engine::Color ColTp{1, 0.7f, 0.4f, 1};
    engine::Color ColEm{0.3f, 0.9f, 0.5f, 1};
    engine::Color ColSp{0.3f, 0.6f, 1, 1};
    engine::Color ColRb{1, 0.2f, 0.5f, 1};
    engine::Color ColDi{0.5f, 0.9f, 1, 1};  // no level shows diamond
    static constexpr int32_t DigSustainFull = 10;
    static constexpr std::string_view LevelToSuffix = kSuffixToTrillion;
    engine::Animator* mineHam = nullptr;  // bool parameter "isDig"
    const engine::Template* debri = nullptr;
    engine::UIText* textAmethyst = nullptr;
    engine::UIText* textTopaz = nullptr;
    engine::UIText* textEmerald = nullptr;
    engine::UIText* textSapphire = nullptr;
    engine::UIText* textRuby = nullptr;
    engine::UIText* textDiamond = nullptr;
    engine::SceneObject* canvas = nullptr;
    const engine::Template* miningEffect = nullptr;  // where the finger touched
    const engine::Template* popEffect = nullptr;     // the "+N" text (a UI text with Pop)
    const engine::Template* brokenEffect = nullptr;  // the burst of a break
    engine::Camera* mainCamera = nullptr;
    GameData* gameData = nullptr;
    SoundControl* soundControl = nullptr;

    // The rock's place, where a break puts it back.
    static constexpr engine::Vec3 HomePosition{0, -100, 0};
    // Fragments and pops appear within SpawnRadius x miningProgress of the rock's centre.
    static constexpr float SpawnRadius = 144;
    static constexpr float BreakAt = 0.4f;
    static constexpr float OrdinaryPopSize = 20;
    static constexpr float BreakPopSize = 50;

    void Start() override;
    void Update() override;

    // The rock's tap handler.
    void TapMine();
    // Sets the rock's scale to its wear and plays the tap's punch; returns the sequence.
    engine::SequenceHandle ShakeSequence();
    // Timed sequence of a break, started by name.
    engine::Task MiningDestroyAction();

    std::string ToReadableString(double d) const {
        return game::ToReadableString(d, LevelToSuffix);
    }

    // A break's payoff: a few gems of each paid kind fly from the rock to their counter, and
    // the picture of the world shakes a little (the camera's ViewShake). Looks only.
    static constexpr int FlyingGemsInAll = 15;  // shared out between the kinds that pay
    static constexpr int FlyingGemsPerKindMin = 3;
    static constexpr int FlyingGemsPerKindMax = 8;
    static constexpr float FlyingGemSize = 26;

  private:
    void CelebrateBreak();
    // The rock's picture shrinks on its foot; its tap area follows it down.
    void KeepTapAreaOnTheRock();

    float tapRadius_ = 0;  // the tap area's radius on a whole rock, taken at the first tap

    // The totals the six texts show. Formatting them costs more than all the rest of the
    // rock's frame, and they change only on the frames a tap pays, so only a changed total is
    // formatted again. NaN: not shown yet.
    std::array<double, 6> shownTotals_{kNotShown, kNotShown, kNotShown,
                                       kNotShown, kNotShown, kNotShown};
    static constexpr double kNotShown = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace game
