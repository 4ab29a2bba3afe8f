#include "navigation/level_controll.h"

#include <cassert>

#include "navigation/reward_effects.h"
#include "platform/engine.h"
#include "platform/key_value_store.h"
#include "platform/number_text.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "state/game_data.h"
#include "state/sound_control.h"
#include "tutorial/tutorial.h"

namespace game {
namespace {

// Main tutorial steps: 17 earn the price and come here; 18 the upgrade panel is up; 19 upgrade
// once; 20 the tutorial praises the first upgrade.
constexpr int32_t UpgradeTutorialStep = 17;
constexpr int32_t UpgradePanelStep = 18;
constexpr int32_t UpgradeOnceStep = 19;
constexpr int32_t UpgradeStepDone = 20;
constexpr engine::Vec3 PurchasePunch{0.12f, 0.12f, 0};
constexpr float PurchasePunchSeconds = 0.4f;

}  // namespace

void LevelControll::Start() {
    gameData = FindComponent<GameData>("GameData");
    soundControl = FindComponent<SoundControl>("SoundCtrl");
    assert(gameData && "LevelControll: the scene needs a \"GameData\" object (AddGameData)");
    assert(soundControl && "LevelControll: the scene needs a \"SoundCtrl\" object (AddSoundCtrl)");
    tutorial_ = gameData->Object().GetComponent<Tutorial>();
    assert(seed_text && cost_text && level_text && progress_text && minecart_image &&
           progressSlider && confirmPannel && upgradeSet &&
           "LevelControll: the scene must set every text, the image, the slider and the panels");
}

std::string LevelControll::ToReadableString(double d) const {
    return game::ToReadableString(d, LevelToSuffix);
}

void LevelControll::Update() {
    GameData& d = *gameData;
    ShowFigures();
    progress = d.upgrade % UpgradesPerLevel;
    progressSlider->value = static_cast<float>(progress);
    // Only hidden here: after a reset at the top level the group stays away until the screen is
    // built again.
    if (d.level >= TopLevel)
        upgradeSet->SetActive(false);
    ShowMinecart();

    if (d.tutorial == UpgradeTutorialStep && d.seeds >= d.requiredSeed && tutorial_)
        tutorial_->Tutorital7Upgrade();
}

void LevelControll::ShowFigures() {
    const GameData& d = *gameData;
    const Figures now{d.seeds, d.level, d.upgrade, d.requiredSeed};
    if (shownFigures_ == now)
        return;
    shownFigures_ = now;
    seed_text->SetText(ToReadableString(d.seeds));
    level_text->SetText("現在のLv:" + std::to_string(d.level));
    if (d.level >= TopLevel)
        progress_text->SetText("最大のレベルです！");
    else
        progress_text->SetText("次のレベルまで " + std::to_string(d.upgrade % UpgradesPerLevel) +
                               "/4");
    cost_text->SetText("-" + ToReadableString(d.requiredSeed));
}

void LevelControll::ShowMinecart() {
    // The loader caches by path, but building the path and hashing it every frame is still work
    // for a picture that changes a handful of times in a whole game.
    if (gameData->level == minecartLevel_ && minecart_image->sprite == minecartSprite_)
        return;
    minecartLevel_ = gameData->level;
    minecartSprite_ = GetEngine().GetResources().LoadSprite("Sprites/Mine/Minecart_Lv0" +
                                                            std::to_string(gameData->level));
    minecart_image->sprite = minecartSprite_;
}

void LevelControll::TapUpgrade() {
    SetPanelText(ToReadableString(gameData->requiredSeed) + "タネで\nアップグレードしますか？");
    ShowPanel(confirmPannel, true);
    soundControl->SETap();
}

void LevelControll::TapUpgradeYes() {
    if (noUpg) {
        TapUpgradeNo();
        return;
    }
    GameData& d = *gameData;
    if (d.seeds < d.requiredSeed || d.upgrade > LastUpgrade) {
        // Past the last upgrade (only a damaged save gets there) nothing is short but the
        // levels: a shortfall of the seeds would be negative.
        SetPanelText(d.seeds < d.requiredSeed
                         ? "アップグレードには\n" +
                               engine::numtext::FormatGeneral(d.requiredSeed - d.seeds) +
                               "タネ\n足りません！"
                         : std::string("最大のレベルです！"));
        noUpg = true;
        soundControl->SETapCancel();
        return;
    }
    if (d.tutorial == UpgradePanelStep || d.tutorial == UpgradeOnceStep)
        d.tutorial = UpgradeStepDone;

    const double seedsBefore = d.seeds;
    const int32_t levelBefore = d.level;
    d.seeds -= d.requiredSeed;
    d.upgrade += 1;
    d.level = (d.upgrade + UpgradesPerLevel) / UpgradesPerLevel;
    d.accumulationSeed += d.requiredSeed;

    ShowPanel(confirmPannel, false);
    soundControl->SELvUp();
    GetScene().Tweens().Play(
        engine::Tween::PunchScale(minecart_image->Object(), PurchasePunch, PurchasePunchSeconds));
    CelebrateUpgrade(seedsBefore, d.level > levelBefore);
}

void LevelControll::CelebrateUpgrade(double seedsBefore, bool newLevel) {
    CountText(*seed_text, seedsBefore, gameData->seeds, SeedCountTime,
              [this](double v) { return ToReadableString(v); });
    // Sparkles over the minecart, drawn among the UI just after it; a new level bursts wider,
    // over its level text too.
    engine::SceneObject& cart = minecart_image->Object();
    SparkleBurst(GetScene(), cart.Position(), cart.Parent(),
                 {newLevel ? 28 : 14, SparkleGold, newLevel ? 1.5f : 1.0f});
    if (newLevel) {
        engine::SceneObject& level = level_text->Object();
        SparkleBurst(GetScene(), level.Position(), level.Parent(), {16, SparkleGold, 1.1f});
    }
}

void LevelControll::TapUpgradeNo() {
    ShowPanel(confirmPannel, false);
    noUpg = false;
    soundControl->SETap();
}

void LevelControll::TapResetButton() {
    GetEngine().Store().DeleteAll();
    gameData->GameDataDelete();
    ShowPanel(resetPannel, false);
}

void LevelControll::TapResetRequest() {
    ShowPanel(resetPannel, true);
    soundControl->SETap();
}

void LevelControll::TapResetCancel() {
    ShowPanel(resetPannel, false);
    soundControl->SETap();
}

void LevelControll::ShowPanel(engine::SceneObject* panel, bool shown) {
    if (!panel)
        return;
    const engine::Vec3 at = panel->Position();
    panel->SetPosition({shown ? ShownX : HiddenX, at.y, 0});
}

void LevelControll::SetPanelText(const std::string& text) {
    if (auto* message = confirmPannel->GetComponentInChildren<engine::UIText>(true))
        message->SetText(text);
}

}  // namespace game
