#include "navigation/start_up.h"
#include "navigation/ui_effects.h"
#include "platform/engine.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"

namespace game {
namespace {

constexpr engine::Color White{1, 1, 1, 1};

// A button with a backing image and a centred label; the label's outline keeps white text
// readable on the pastel backing.
engine::SceneObject& AddTextButton(engine::Scene& scene, engine::SceneObject& canvas,
                                   const char* name, engine::Vec3 at, const char* sprite,
                                   engine::Vec2 size, const char* label, float fontSize,
                                   engine::Handler handler) {
    engine::SceneObject& button = scene.CreateObject(name, &canvas);
    button.SetLocalPosition(at);
    button.AddComponent<engine::UIImage>(scene.GetEngine().GetResources().LoadSprite(sprite), size);
    button.AddComponent<engine::UIButton>(std::move(handler), size);
    engine::SceneObject& text = scene.CreateObject("Label", &button);
    auto& t = text.AddComponent<engine::UIText>(label, fontSize, White);
    t.size = size;
    t.outline = true;
    return button;
}

}  // namespace

// The first screen of a run: the hamster with its pickaxe, the game's name on the plaque, the
// start button and, below it, the privacy-policy button. No state record yet: the first one is
// the mine's, which reads the save.
void BuildStartUpScene(engine::Scene& scene) {
    engine::Resources& res = scene.GetEngine().GetResources();
    AddSoundCtrl(scene);
    AddBackground(scene, "Sprites/Title/BG_StartUp");

    engine::SceneObject& art = scene.CreateObject("StartUpArt");
    art.SetPosition({0, 40, 0});
    art.AddComponent<engine::SpriteRenderer>(res.LoadSprite("Sprites/Title/StartUp_Art"), 0);
    Bobbing& bob = art.AddComponent<Bobbing>();
    bob.shape = Bobbing::Shape::Float;
    bob.height = 4;
    bob.period = 3.6f;

    engine::SceneObject& controller = scene.CreateObject("StartUp");
    StartUp& startUp = controller.AddComponent<StartUp>();

    engine::SceneObject& canvas = AddCanvas(scene);
    engine::SceneObject& logo = scene.CreateObject("Logo", &canvas);
    logo.SetLocalPosition({0, 225, 0});
    logo.AddComponent<engine::UIImage>(res.LoadSprite("Sprites/Title/Logo_Back"),
                                       engine::Vec2{320, 110});
    auto& name = scene.CreateObject("GameName", &logo)
                     .AddComponent<engine::UIText>("ハムスターマイン", 28, engine::kOutlineBrown);
    name.size = {260, 36};

    AddTextButton(scene, canvas, "StartButton", {0, -150, 0}, "UI/Button_Pink", {200, 60},
                  "スタート", 26, HM_HANDLER(&startUp, StartUp, TapStartButton));

    engine::SceneObject& privacy =
        AddTextButton(scene, canvas, "PrivacyButton", {0, -235, 0}, "UI/Button_Blue", {228, 50},
                      "プライバシーポリシー", 15, HM_HANDLER(&startUp, StartUp, TapDetailButton));
    // Icon on the left, the label shifted right to make room for it.
    engine::SceneObject& icon = scene.CreateObject("Icon", &privacy);
    icon.SetLocalPosition({-88, 0, 0});
    icon.AddComponent<engine::UIImage>(res.LoadSprite("UI/Icon_Privacy"), engine::Vec2{28, 28});
    privacy.FindDescendant("Label")->SetLocalPosition({14, 0, 0});

    auto& note = scene.CreateObject("Note", &canvas)
                     .AddComponent<engine::UIText>("進みぐあいはこの端末にだけ保存されます", 11,
                                                   engine::kOutlineBrown);
    note.size = {340, 16};
    note.Object().SetLocalPosition({0, -295, 0});
}

}  // namespace game
