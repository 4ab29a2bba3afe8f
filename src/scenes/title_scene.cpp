#include <cmath>

#include "navigation/titlte.h"
#include "navigation/ui_effects.h"
#include "platform/engine.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"

namespace game {
namespace {

constexpr engine::Color White{1, 1, 1, 1};

constexpr engine::Color Orange{1.0f, 0.6f, 0.25f, 1};
constexpr engine::Color Cream{1.0f, 0.98f, 0.92f, 1};
constexpr float LogoSize = 29;
constexpr float LogoRim = 2.6f;  // the heavy outline's width beyond the text's own thin one

// The game's name as logo lettering: a thick brown rim with a drop shadow, a cream inner line
// and an orange face. The rim is the outlined text drawn round the face in eight directions.
void AddLogoLettering(engine::Scene& scene, engine::SceneObject& parent, const char* text) {
    auto layer = [&](const char* name, engine::Vec2 at, engine::Color face, engine::Color line) {
        engine::SceneObject& o = scene.CreateObject(name, &parent);
        o.SetLocalPosition({at.x, at.y + 2, 0});
        auto& t = o.AddComponent<engine::UIText>(text, LogoSize, face);
        t.size = {290, LogoSize + 10};
        t.outline = true;
        t.outlineColor = line;
    };
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 0.785398f;
        layer("GameNameShadow", {LogoRim * std::cos(a), LogoRim * std::sin(a) - 3},
              engine::kOutlineBrown, engine::kOutlineBrown);
    }
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 0.785398f;
        layer("GameNameRim", {LogoRim * std::cos(a), LogoRim * std::sin(a)}, engine::kOutlineBrown,
              engine::kOutlineBrown);
    }
    layer("GameName", {0, 0}, Orange, Cream);
}

}  // namespace

// The title: the hamster in front of its mine, the game's name on the plaque and the button that
// goes in. Like the start-up screen it has no state record.
void BuildTitleScene(engine::Scene& scene) {
    engine::Resources& res = scene.GetEngine().GetResources();
    AddSoundCtrl(scene);
    AddBackground(scene, "Sprites/Title/BG_Title");

    engine::SceneObject& art = scene.CreateObject("TitleArt");
    art.SetPosition({0, 20, 0});
    art.AddComponent<engine::SpriteRenderer>(res.LoadSprite("Sprites/Title/Title_Art"), 0);
    Bobbing& bob = art.AddComponent<Bobbing>();
    bob.shape = Bobbing::Shape::Float;
    bob.height = 6;
    bob.period = 3.2f;

    engine::SceneObject& controller = scene.CreateObject("Titlte");
    Titlte& title = controller.AddComponent<Titlte>();

    engine::SceneObject& canvas = AddCanvas(scene);
    engine::SceneObject& logo = scene.CreateObject("Logo", &canvas);
    logo.SetLocalPosition({0, 235, 0});
    logo.AddComponent<engine::UIImage>(res.LoadSprite("Sprites/Title/Logo_Back"),
                                       engine::Vec2{320, 110});
    AddLogoLettering(scene, logo, "ハムスターマイン");

    engine::SceneObject& button = scene.CreateObject("StartButton", &canvas);
    button.SetLocalPosition({0, -200, 0});
    const engine::Vec2 size{200, 60};
    button.AddComponent<engine::UIImage>(res.LoadSprite("UI/Button_Green"), size);
    button.AddComponent<engine::UIButton>(HM_HANDLER(&title, Titlte, TapStartButton), size);
    auto& label =
        scene.CreateObject("Label", &button).AddComponent<engine::UIText>("はじめる", 26, White);
    label.size = size;
    label.outline = true;
}

}  // namespace game
