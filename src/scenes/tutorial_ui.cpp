/*
 * Builds the main tutorial's interface for the mine, exchange and level screens and hands it to a
 * Tutorial behaviour. Each Add function makes a short-lived Builder, whose constructor creates the
 * canvas and attaches the Tutorial, then stores the message box, markers and panels that Builder
 * returns in the Tutorial's fields. These parts start inactive, and nothing here shows them. A tap
 * on a panel's button goes back to the Tutorial through a bound handler.
 */
#include "scenes/tutorial_ui.h"

#include "navigation/menu.h"
#include "navigation/ui_effects.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "scenes/menu_bar.h"
#include "tutorial/tutorial.h"

namespace game {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

constexpr engine::Color kTitleInk{0.85f, 0.42f, 0.45f, 1};
constexpr Vec2 kPanelSize{320, 264};  // short enough to leave the exchange's message in view
// Message boxes sit in a free strip of each screen: between the gem totals and the mining rock
// (under the minigame's timer meter and clear of its pickaxe), below the exchange's stock card,
// under the level title.
constexpr float kMineMessageY = 108;
constexpr float kExchangeMessageY = 158;
constexpr float kLevelMessageY = 150;
// Markers that point at a menu button share this height, 34 above MenuBarLayout::Top.
constexpr float kMarkerAboveMenu = MenuBarLayout::Top + 34;

struct Picture {
    const char* sprite;
    Vec3 at;      // in the panel
    float scale;  // of the sprite's own size
    engine::Color tint{1, 1, 1, 1};
};

// What differs between panels; Panel() supplies the shared layout. The calls below fill it by
// position, so reordering the fields would change what each value means.
struct PanelContent {
    const char* name;
    const char* title;
    const char* body;
    const char* button;
    // Called on the scene's own Tutorial when the button is tapped; the handler text is bound with
    // it, so the two have to name the same method.
    void (Tutorial::*tap)();
    const char* handler;
    std::vector<Picture> pictures;
};

// Holds references only, so it can go out of scope when an Add function returns: the objects it
// created stay with the scene.
class Builder {
  public:
    // Adds a canvas and a Tutorial each time it runs, so use one Builder per scene.
    Builder(engine::Scene& scene, SceneObject& gameData)
        : scene_(scene),
          res_(scene.GetEngine().GetResources()),
          canvas_(scene.CreateObject("TutorialCanvas")),
          tutorial_(gameData.AddComponent<Tutorial>()) {
        canvas_.AddComponent<engine::Canvas>();
    }

    Tutorial& Get() { return tutorial_; }

    // Returns a hidden box with empty text; the wording has to be put on its "Text" child before
    // the box is of use. The text area is 20 narrower and 10 shorter than the image, which leaves
    // a margin.
    SceneObject* Message(const char* name, float y) {
        SceneObject& box = scene_.CreateObject(name, &canvas_);
        box.SetLocalPosition({0, y, 0});
        box.AddComponent<engine::UIImage>(res_.LoadSprite("UI/MessageBox"), Vec2{330, 50});
        SceneObject& text = scene_.CreateObject("Text", &box);
        auto& t = text.AddComponent<engine::UIText>("", 17, engine::kOutlineBrown);
        t.size = {310, 40};
        box.SetActive(false);
        return &box;
    }

    // Returns a hidden hand image at a fixed place on the canvas, with Bobbing left at its default
    // motion.
    SceneObject* Marker(const char* name, Vec3 at) {
        SceneObject& marker = scene_.CreateObject(name, &canvas_);
        marker.SetLocalPosition(at);
        marker.AddComponent<engine::UIImage>(res_.LoadSprite("UI/Marker_Hand"), Vec2{48, 48});
        marker.AddComponent<Bobbing>();
        marker.SetActive(false);
        return &marker;
    }

    // Returns a hidden modal panel with its button switched off. Showing it is therefore not
    // enough: the button must also be made interactable, or the player cannot answer the panel
    // while it holds the screen.
    SceneObject* Panel(const PanelContent& content) {
        SceneObject& panel = scene_.CreateObject(content.name, &canvas_);
        // While it is up, nothing else on the screen takes a tap: the step it explains waits
        // for its button.
        panel.AddComponent<engine::UIPanel>(res_.LoadSprite("UI/PanelWide"), kPanelSize).modal =
            true;

        SceneObject& title = scene_.CreateObject("Title", &panel);
        title.SetLocalPosition({0, 104, 0});
        title.AddComponent<engine::UIText>(content.title, 22, kTitleInk).size = {280, 30};

        for (const Picture& p : content.pictures) {
            SceneObject& pic = scene_.CreateObject("Picture", &panel);
            pic.SetLocalPosition(p.at);
            const engine::Sprite* sprite = res_.LoadSprite(p.sprite);
            // The sprite's own size times the scale: 100 by 50 at 1.4 gives 140 by 70. A sprite
            // that did not load has no size to scale, so it gets 40 by 40.
            const Vec2 size =
                sprite ? Vec2{sprite->width * p.scale, sprite->height * p.scale} : Vec2{40, 40};
            pic.AddComponent<engine::UIImage>(sprite, size, p.tint);
        }

        // Taking positions as box centres, the 90-high body at -26 runs from 19 down to -71 and
        // the 46-high button at -98 from -75 to -121, inside a panel that ends at -132. A taller
        // body would run into the button.
        SceneObject& body = scene_.CreateObject("Body", &panel);
        body.SetLocalPosition({0, -26, 0});
        body.AddComponent<engine::UIText>(content.body, 15, engine::kOutlineBrown).size = {290, 90};

        SceneObject& button = scene_.CreateObject("Button", &panel);
        button.SetLocalPosition({0, -98, 0});
        auto& image =
            button.AddComponent<engine::UIImage>(res_.LoadSprite("UI/Button_Green"), Vec2{140, 46});
        auto& b = button.AddComponent<engine::UIButton>(
            engine::Handler::Bind<Tutorial>(&tutorial_, content.tap, content.handler),
            Vec2{140, 46});
        b.interactable = false;  // the tutorial enables it half a second after showing the panel
        // Takes the button and its image by reference, so both are added before it.
        button.AddComponent<DimWhenDisabled>(b, image);
        SceneObject& label = scene_.CreateObject("Label", &button);
        label.AddComponent<engine::UIText>(content.button, 18, engine::kOutlineBrown).size = {130,
                                                                                              30};

        panel.SetActive(false);
        return &panel;
    }

  private:
    engine::Scene& scene_;
    engine::Resources& res_;
    SceneObject& canvas_;
    Tutorial& tutorial_;
};

// Takes only x from the button. Its world x becomes the marker's x on the canvas, which fits while
// that canvas stays at the origin. A null button gives x 0.
Vec3 AboveMenuButton(const SceneObject* button) {
    const Vec3 p = button ? button->Position() : Vec3{};
    return {p.x, kMarkerAboveMenu, 0};
}

}  // namespace

// The menu must be laid out first: the markers copy the positions of button3 and button2 once and
// do not follow them later.
Tutorial& AddMineTutorial(engine::Scene& scene, SceneObject& gameData, const Menu& menu) {
    Builder b(scene, gameData);
    Tutorial& t = b.Get();
    t.tutorialMineMessage = b.Message("TutorialMineMessage", kMineMessageY);
    t.tutorialTapExc = b.Marker("TutorialTapExc", AboveMenuButton(menu.button3));
    t.tutorialTapLv = b.Marker("TutorialTapLv", AboveMenuButton(menu.button2));
    t.tutorialMinigame = b.Panel({"TutorialMinigame",
                                  "キラキラの破片",
                                  "岩をほると、ときどき\n結晶の付いた破片がとび出すよ。\n"
                                  "落ちる前にタップすると\nミニゲームが始まるよ！",
                                  "閉じる",
                                  &Tutorial::TapTutorialWindow,
                                  "Tutorial.TapTutorialWindow",
                                  {{"Sprites/Mine/Rock002_F01", {-60, 52, 0}, 1.4f},
                                   {"Sprites/Mine/Rock002T_F02", {0, 52, 0}, 2.0f},
                                   {"Sprites/Mine/Rock002_F03", {60, 52, 0}, 1.4f}}});
    t.tutorialMinigame2 =
        b.Panel({"TutorialMinigame2",
                 "ミニゲーム",
                 "画面をタップするとツルハシが下りるよ。\n回る岩のまわりの破片を\n"
                 "ぜんぶたたき落とせば成功！\n空ぶりは5回で失敗、時間にも注意！",
                 "OK",
                 &Tutorial::TapTutorialWindow2,
                 "Tutorial.TapTutorialWindow2",
                 {{"Sprites/Mine/Rock003_minigame", {0, 42, 0}, 0.34f, {0.8f, 0.4f, 1.0f, 0.9f}},
                  {"Sprites/Mine/Rock003_Piece", {0, 78, 0}, 0.6f},
                  {"Sprites/Mine/Pickel", {34, 74, 0}, 0.5f}}});
    return t;
}

Tutorial& AddExchangeTutorial(engine::Scene& scene, SceneObject& gameData, const Menu& menu) {
    Builder b(scene, gameData);
    Tutorial& t = b.Get();
    t.tutorialExcMessage = b.Message("TutorialExcMessage", kExchangeMessageY);
    t.tutorialTapLv = b.Marker("TutorialTapLv", AboveMenuButton(menu.button2));
    t.tutorialExcgame = b.Panel(
        {"TutorialExcgame",
         "加工場",
         "ここでは宝石をタネに換金できるよ。\n回し車をタップすると\nハムスターが走り出すよ！",
         "閉じる",
         &Tutorial::TapExcTutorialWindow,
         "Tutorial.TapExcTutorialWindow",
         {{"Sprites/Exchange/Wheel", {0, 50, 0}, 0.19f},
          {"Sprites/Exchange/HamsterRun_F01", {0, 36, 0}, 0.45f}}});
    t.tutorialExcgame2 =
        b.Panel({"TutorialExcgame2",
                 "換金ゲーム",
                 "タップでジャンプ！障害物をよけよう。\nぶつかると残り時間がへるよ。\n"
                 "宝石をとるたびに\nもらえるタネが1%ずつ増えるよ！",
                 "OK",
                 &Tutorial::TapExcTutorialWindow2,
                 "Tutorial.TapExcTutorialWindow2",
                 {{"Sprites/Exchange/HamsterJump_F01", {-30, 60, 0}, 0.55f},
                  {"Sprites/Exchange/Obstacle_Rock", {20, 36, 0}, 0.8f},
                  {"Sprites/Exchange/Obstacle_F01", {62, 68, 0}, 0.7f, {0.3f, 0.9f, 0.5f, 1}}}});
    return t;
}

Tutorial& AddLevelTutorial(engine::Scene& scene, SceneObject& gameData,
                           const SceneObject& upgradeButton) {
    Builder b(scene, gameData);
    Tutorial& t = b.Get();
    t.tutorialUpgMessage = b.Message("TutorialUpgMessage", kLevelMessageY);
    // Here the marker takes its height from the button and not from the menu bar: a button at y
    // -100 puts it at -48.
    const Vec3 button = upgradeButton.Position();
    t.tutorialTapUpg = b.Marker("TutorialTapUpg", {button.x, button.y + 52, 0});
    t.tutorialUpgrade =
        b.Panel({"TutorialUpgrade",
                 "アップグレード",
                 "タネを使ってアップグレードすると\n1回のタップでほれる宝石が増えるよ。\n"
                 "4回ごとにレベルが上がって\n新しい宝石もほれるようになるよ！",
                 "閉じる",
                 &Tutorial::TapUpgTutorialWindow,
                 "Tutorial.TapUpgTutorialWindow",
                 {{"Sprites/Mine/Minecart_Lv02", {0, 50, 0}, 0.45f}}});
    return t;
}

}  // namespace game
