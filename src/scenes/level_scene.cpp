#include "navigation/level_controll.h"
#include "navigation/ui_effects.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "scenes/menu_bar.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "scenes/tutorial_ui.h"
#include "state/sound_control.h"

namespace game {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

constexpr Color White{1, 1, 1, 1};

// Where things sit, top to bottom. The banner keeps y 270..320 and the menu bar -320..-250; the
// tutorial's message box comes up at y 150, between the level and the minecart.
constexpr float SeedsY = 236;
constexpr float LevelY = 196;
constexpr float MinecartY = 60;
constexpr float ProgressTextY = -32;
constexpr float SliderY = -60;
constexpr float UpgradeY = -150;  // the tutorial's marker bobs above it, over nothing else
constexpr float PanelY = 10;
constexpr float ContentTop = 270;
constexpr float ContentBottom = -250;
constexpr Vec2 ResetButtonAt{-126, -232};
constexpr Vec2 SoundButtonAt{126, -232};

engine::UIText& AddText(engine::Scene& scene, SceneObject& parent, const char* name,
                        engine::Vec3 at, float fontSize, Vec2 size,
                        Color color = engine::kOutlineBrown) {
    SceneObject& o = scene.CreateObject(name, &parent);
    o.SetLocalPosition(at);
    auto& text = o.AddComponent<engine::UIText>("", fontSize, color);
    text.size = size;
    return text;
}

SceneObject& AddButton(engine::Scene& scene, SceneObject& parent, const char* name, engine::Vec3 at,
                       const char* sprite, Vec2 size, engine::Handler handler, const char* label,
                       float fontSize) {
    engine::Resources& res = scene.GetEngine().GetResources();
    SceneObject& button = scene.CreateObject(name, &parent);
    button.SetLocalPosition(at);
    button.AddComponent<engine::UIImage>(res.LoadSprite(sprite), size);
    button.AddComponent<engine::UIButton>(std::move(handler), size);
    // The buttons' faces sit above a darker lip, so their labels sit a little above the middle.
    auto& text = AddText(scene, button, "Label", {0, size.y * 0.06f, 0}, fontSize,
                         {size.x, fontSize + 6}, White);
    text.text = label;
    text.outline = true;
    return button;
}

// A modal panel parked off screen: the whole screen dimmed (banner and menu bar included), a
// backdrop over the content that swallows stray taps, and a window with the message first, then
// Yes and No.
struct Panel {
    SceneObject* root;
    SceneObject* window;
};

Panel AddPanel(engine::Scene& scene, SceneObject& canvas, const char* name, const char* message,
               engine::Handler yes, const char* yesSprite, engine::Handler no,
               const char* noSprite) {
    engine::Resources& res = scene.GetEngine().GetResources();
    SceneObject& root = scene.CreateObject(name, &canvas);
    root.SetLocalPosition({LevelControll::HiddenX, PanelY, 0});

    // The veil dims the whole view; the backdrop, clear, takes the taps between the banner and
    // the menu bar, which stays usable.
    SceneObject& veil = scene.CreateObject("Veil", &root);
    veil.SetLocalPosition({0, -PanelY, 0});
    veil.AddComponent<engine::UIImage>(nullptr, Vec2{360, 640}, ModalVeil::VeilColor).overBanner =
        true;
    SceneObject& backdrop = scene.CreateObject("Backdrop", &root);
    backdrop.SetLocalPosition({0, (ContentTop + ContentBottom) / 2 - PanelY, 0});
    backdrop.AddComponent<engine::UIPanel>(nullptr, Vec2{360, ContentTop - ContentBottom},
                                           Color{0, 0, 0, 0});

    SceneObject& window = scene.CreateObject("Window", &root);
    window.AddComponent<engine::UIPanel>(res.LoadSprite("UI/Panel"), Vec2{300, 220});
    window.AddComponent<PopInWhenShown>();
    AddText(scene, window, "Message", {0, 36, 0}, 19, {270, 90}).text = message;
    const Vec2 buttonSize{120, 50};
    AddButton(scene, window, "Yes", {-68, -60, 0}, yesSprite, buttonSize, std::move(yes), "はい",
              20);
    AddButton(scene, window, "No", {68, -60, 0}, noSprite, buttonSize, std::move(no), "いいえ", 20);
    return {&root, &window};
}

}  // namespace

// The level screen: the seeds, the level and its minecart, the progress to the next level, the
// upgrade button with its price, the purchase panel, and a small reset button with its own panel.
void BuildLevelScene(engine::Scene& scene) {
    engine::Resources& res = scene.GetEngine().GetResources();
    SceneObject& gameData = AddGameData(scene);
    SoundControl* soundControl = AddSoundCtrl(scene).GetComponent<SoundControl>();
    AddBackground(scene, "Sprites/Level/BG_Level");

    LevelControll& level = scene.CreateObject("LevelControll").AddComponent<LevelControll>();
    SceneObject& canvas = AddCanvas(scene);

    SceneObject& seeds = scene.CreateObject("Seeds", &canvas);
    seeds.SetLocalPosition({0, SeedsY, 0});
    seeds.AddComponent<engine::UIImage>(res.LoadSprite("UI/Panel"), Vec2{170, 44});
    SceneObject& seedIcon = scene.CreateObject("SeedIcon", &seeds);
    seedIcon.SetLocalPosition({-56, 0, 0});
    seedIcon.AddComponent<engine::UIImage>(res.LoadSprite("Sprites/Gems/Seed"), Vec2{26, 26});
    level.seed_text = &AddText(scene, seeds, "SeedText", {14, 0, 0}, 20, {110, 28});
    level.seed_text->Object().AddComponent<BumpOnChange>(*level.seed_text);

    // Soft plates under the level and the progress keep them clear of the wall's props.
    auto plate = [&](const char* name, float y, Vec2 size) {
        SceneObject& o = scene.CreateObject(name, &canvas);
        o.SetLocalPosition({0, y, 0});
        o.AddComponent<engine::UIImage>(res.LoadSprite("UI/HudLabel"), size).color =
            Color{1, 1, 1, 0.85f};
    };
    plate("LevelPlate", LevelY, {236, 44});
    plate("ProgressPlate", (ProgressTextY + SliderY) / 2, {276, 66});
    level.level_text = &AddText(scene, canvas, "LevelText", {0, LevelY, 0}, 30, {300, 38}, White);
    level.level_text->outline = true;

    SceneObject& minecart = scene.CreateObject("Minecart", &canvas);
    minecart.SetLocalPosition({0, MinecartY, 0});
    level.minecart_image = &minecart.AddComponent<engine::UIImage>(nullptr, Vec2{200, 150});

    level.progress_text =
        &AddText(scene, canvas, "ProgressText", {0, ProgressTextY, 0}, 18, {300, 26}, White);
    level.progress_text->outline = true;
    SceneObject& slider = scene.CreateObject("ProgressSlider", &canvas);
    slider.SetLocalPosition({0, SliderY, 0});
    auto& bar = slider.AddComponent<engine::UISlider>();
    bar.size = {240, 20};
    bar.minValue = 0;
    bar.maxValue = LevelControll::UpgradesPerLevel;
    bar.backSprite = res.LoadSprite("UI/Slider_Back");
    bar.fillSprite = res.LoadSprite("UI/Slider_Fill");
    bar.handleSprite = res.LoadSprite("UI/Slider_Handle");
    bar.backColor = White;
    bar.fillColor = White;
    level.progressSlider = &bar;

    // The price rides on the button itself: the tutorial's marker points at the button from just
    // above it, where a separate price would be covered.
    SceneObject& upgradeSet = scene.CreateObject("UpgradeSet", &canvas);
    upgradeSet.SetLocalPosition({0, UpgradeY, 0});
    level.upgradeSet = &upgradeSet;
    const Vec2 upgradeSize{220, 70};
    SceneObject& upgradeButton =
        AddButton(scene, upgradeSet, "UpgradeButton", {0, 0, 0}, "UI/Button_Green", upgradeSize,
                  HM_HANDLER(&level, LevelControll, TapUpgrade), "アップグレード", 21);
    upgradeButton.Child(0).SetLocalPosition({0, 15, 0});
    SceneObject& costIcon = scene.CreateObject("CostIcon", &upgradeButton);
    costIcon.SetLocalPosition({-34, -10, 0});
    costIcon.AddComponent<engine::UIImage>(res.LoadSprite("Sprites/Gems/Seed"), Vec2{20, 20});
    level.cost_text =
        &AddText(scene, upgradeButton, "CostText", {36, -10, 0}, 17, {116, 22}, White);
    level.cost_text->align = engine::TextAlign::Left;
    level.cost_text->outline = true;

    // Small and grey in a corner: starting over is not something to do by accident.
    SceneObject& reset = AddButton(
        scene, canvas, "ResetButton", {ResetButtonAt.x, ResetButtonAt.y, 0}, "UI/Button_Grey",
        {96, 30}, HM_HANDLER(&level, LevelControll, TapResetRequest), "データリセット", 12);
    reset.Child(0).GetComponent<engine::UIText>()->outline = false;
    reset.Child(0).GetComponent<engine::UIText>()->color = engine::kOutlineBrown;

    // The sound switch, the reset button's twin in the other corner.
    SoundSwitch& soundSwitch = scene.CreateObject("SoundSwitch").AddComponent<SoundSwitch>();
    soundSwitch.soundControl = soundControl;
    SceneObject& sound = AddButton(scene, canvas, "SoundButton",
                                   {SoundButtonAt.x, SoundButtonAt.y, 0}, "UI/Button_Grey",
                                   {96, 30}, HM_HANDLER(&soundSwitch, SoundSwitch, Toggle), "", 12);
    soundSwitch.label = sound.Child(0).GetComponent<engine::UIText>();
    soundSwitch.label->outline = false;
    soundSwitch.label->color = engine::kOutlineBrown;

    AddMenuBar(scene, false);
    AddBanner(scene);
    AddLevelTutorial(scene, gameData, upgradeButton);

    // The questions come last, over the tutorial's marker and message: the upgrade the tutorial
    // asks for is answered in front of it.
    SceneObject& questions = scene.CreateObject("QuestionCanvas");
    questions.AddComponent<engine::Canvas>();
    level.confirmPannel =
        AddPanel(scene, questions, "ConfirmPannel", "",
                 HM_HANDLER(&level, LevelControll, TapUpgradeYes), "UI/Button_Small_Green",
                 HM_HANDLER(&level, LevelControll, TapUpgradeNo), "UI/Button_Small_Pink")
            .root;
    Panel resetPanel =
        AddPanel(scene, questions, "ResetPannel", "データをすべて消して\n最初からはじめますか？",
                 HM_HANDLER(&level, LevelControll, TapResetButton), "UI/Button_Small_Pink",
                 HM_HANDLER(&level, LevelControll, TapResetCancel), "UI/Button_Small_Green");
    AddText(scene, *resetPanel.window, "Caution", {0, 2, 0}, 13, {270, 18}).text =
        "（元にはもどせません）";
    level.resetPannel = resetPanel.root;
}

}  // namespace game
