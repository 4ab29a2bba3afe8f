// The exchange scene: the hamster's wheel at the processing plant, where a run turns part of the
// gem stock into seeds.
//
// Layout (world units; the view is x -180..180, y -320..320, the banner takes y 270..320 and the
// menu bar y -320..-250): the wheel's centre sits at WheelCentre, so the 400-unit wheel fills
// the space between them, cut a little at the sides. The hamster runs at the bottom of the
// inside of the wheel, its centre HamsterBelowCentre under the wheel's centre, so that a jump of
// 100 units clears the obstacles on the rim (176 from the centre) and only a jump reaches the
// items (92 from the centre). The gem stocks, the seeds and the items caught are shown above
// the wheel; the time and the speed inside it, clear of the items' circle.

#include <array>
#include <memory>
#include <string>

#include "exchange/exchange_game.h"
#include "exchange/exchange_get_effect.h"
#include "exchange/exchange_hamster.h"
#include "exchange/exchange_looks.h"
#include "exchange/exchange_obstacle.h"
#include "exchange/wheel_rows.h"
#include "mining/twinkle.h"
#include "navigation/menu.h"
#include "navigation/ui_effects.h"
#include "platform/animator.h"
#include "platform/easing.h"
#include "platform/engine.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"
#include "scenes/menu_bar.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "scenes/tutorial_ui.h"

namespace game {
namespace {

using engine::Color;
using engine::Resources;
using engine::Scene;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

constexpr Vec3 WheelCentre{0, -25, 0};
constexpr float WheelRadius = 200;
constexpr float WheelOpaqueRadius = 199;  // the wheel hides what lies behind it within this
constexpr float HamsterBelowCentre = 150;
// The hamster's contact circle, a little below its middle: standing, its top stays under the
// items' circle; its bottom reaches the obstacles' (see the layout note above).
constexpr float HamsterHitRadius = 27;
constexpr float HamsterHitDrop = 10;
constexpr float RiderHitRadius = 16;
constexpr float StandBelowCentre = 155;

// The card of stocks under the banner: four rows from the top down.
constexpr float CardTopRowY = 256;
constexpr float CardRowStep = 22;
constexpr float CardRowY(int row) {
    return CardTopRowY - CardRowStep * static_cast<float>(row);
}

constexpr Color Cream{1.0f, 0.97f, 0.9f, 1};
constexpr Color Pink{0.96f, 0.47f, 0.64f, 1};  // the call-outs over the wheel
constexpr Vec3 ResultWindowParked{1000, 200, 0};
constexpr Vec3 AttentionParked{500, 200, 0};
constexpr float FlashTextY = WheelCentre.y + 95;  // where "スタート！" and "終了！" flash

// Sorting orders of the world sprites.
constexpr int StandOrder = -3;
constexpr int WheelOrder = -2;
constexpr int SparkleOrder = 0;  // the glow behind an item
constexpr int RiderOrder = 1;
constexpr int HamsterOrder = 3;
constexpr int EffectOrder = 4;

engine::UIText& AddText(Scene& scene, SceneObject& parent, const char* name, Vec3 at,
                        std::string text, float fontSize, Vec2 size,
                        engine::TextAlign align = engine::TextAlign::Center,
                        Color color = engine::kOutlineBrown) {
    SceneObject& o = scene.CreateObject(name, &parent);
    o.SetLocalPosition(at);
    auto& t = o.AddComponent<engine::UIText>(std::move(text), fontSize, color);
    t.size = size;
    t.align = align;
    return t;
}

engine::UIImage& AddImage(Scene& scene, SceneObject& parent, const char* name, Vec3 at,
                          const char* sprite, Vec2 size) {
    SceneObject& o = scene.CreateObject(name, &parent);
    o.SetLocalPosition(at);
    return o.AddComponent<engine::UIImage>(scene.GetEngine().GetResources().LoadSprite(sprite),
                                           size);
}

// A button with its picture and label; returns the button's object.
SceneObject& AddButton(Scene& scene, SceneObject& parent, const char* name, Vec3 at,
                       const char* sprite, Vec2 size, const char* label, engine::Handler onTap) {
    SceneObject& o = scene.CreateObject(name, &parent);
    o.SetLocalPosition(at);
    o.AddComponent<engine::UIImage>(scene.GetEngine().GetResources().LoadSprite(sprite), size);
    o.AddComponent<engine::UIButton>(std::move(onTap), size);
    AddText(scene, o, "Label", {0, 2, 0}, label, 18, {size.x, size.y - 10},
            engine::TextAlign::Center, Cream)
        .outline = true;
    return o;
}

// The hamster's moves: standing, running while a run is on, a jump at each "Jump".
std::shared_ptr<engine::AnimatorController> HamsterController(Resources& res) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddBool("isExchange");
    c->AddTrigger("Jump");
    const int stand = c->AddState("stand",
                                  {res.LoadSprite("Sprites/Exchange/HamsterStand_F01"),
                                   res.LoadSprite("Sprites/Exchange/HamsterStand_F02")},
                                  2);
    const int run = c->AddState("run",
                                {res.LoadSprite("Sprites/Exchange/HamsterRun_F01"),
                                 res.LoadSprite("Sprites/Exchange/HamsterRun_F02"),
                                 res.LoadSprite("Sprites/Exchange/HamsterRun_F03"),
                                 res.LoadSprite("Sprites/Exchange/HamsterRun_F04")},
                                8);
    // One picture held for a jump's time at the run's playback speed of 2.
    const int jump = c->AddState("jump", {res.LoadSprite("Sprites/Exchange/HamsterJump_F01")},
                                 1.0f / (2 * ExchangeGame::JumpTime), false);
    c->AddTransition(stand, run).WhenBool("isExchange", true);
    c->AddTransition(run, stand).WhenBool("isExchange", false);
    c->AddTransition(run, jump).WhenTrigger("Jump");
    c->AddTransition(jump, stand).WhenBool("isExchange", false);
    c->AddTransition(jump, run).AfterExitTime();
    return c;
}

// The pickup sparkle's four pictures, played once.
std::shared_ptr<engine::AnimatorController> GetEffectController(Resources& res) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("play",
                {res.LoadSprite("Sprites/Exchange/GetEffect_F01"),
                 res.LoadSprite("Sprites/Exchange/GetEffect_F02"),
                 res.LoadSprite("Sprites/Exchange/GetEffect_F03"),
                 res.LoadSprite("Sprites/Exchange/GetEffect_F04")},
                8, false);
    return c;
}

// The jump's easing: quick off the ground, a short hang at the top, quick back down, so that
// the hamster is clear of an obstacle for most of the jump.
std::shared_ptr<const engine::EaseCurve> JumpCurve() {
    return std::make_shared<const engine::EaseCurve>(std::vector<engine::Keyframe>{
        {0.0f, 0.0f, 1.6f, 1.6f}, {0.5f, 0.5f, 0.55f, 0.55f}, {1.0f, 1.0f, 1.6f, 1.6f}});
}

struct Templates {
    const engine::Template* obstacle;
    const engine::Template* crash;
    const engine::Template* getEffect;
};

Templates AddTemplates(Scene& scene) {
    Resources& res = scene.GetEngine().GetResources();
    const engine::Sprite* rock = res.LoadSprite("Sprites/Exchange/Obstacle_Rock");
    const engine::Sprite* sparkle = res.LoadSprite("Sprites/Exchange/Sparkle");
    const engine::Sprite* crash = res.LoadSprite("Sprites/Exchange/Crash");
    auto getEffect = GetEffectController(res);

    Templates t{};
    t.obstacle = &scene.AddTemplate("Obstacle", [&scene, rock, sparkle](SceneObject& o) {
        o.SetTag(ExchangeHamster::ObstructTag);
        o.AddComponent<engine::SpriteRenderer>(rock, RiderOrder);
        auto& hit = o.AddComponent<engine::CircleCollider2D>(RiderHitRadius);
        hit.isTrigger = true;
        o.AddComponent<ExchangeObstacle>();
        SceneObject& glint = scene.CreateObject("Sparkle", &o);
        glint.AddComponent<engine::SpriteRenderer>(sparkle, SparkleOrder);
        auto& twinkle = glint.AddComponent<Twinkle>();
        twinkle.minScale = 0.85f;
        twinkle.maxScale = 1.2f;
        twinkle.turnPerFrame = 0;
    });
    // No collider: a crash mark must never count as a contact.
    t.crash = &scene.AddTemplate("Crash", [crash](SceneObject& o) {
        o.AddComponent<engine::SpriteRenderer>(crash, EffectOrder);
        o.AddComponent<ExchangeObstacle>().isCrashEffect = true;
    });
    // The pickup: a ring of light over the hamster and a puff of sparkles; the sparkles remove
    // the whole effect once they have played.
    t.getEffect = &scene.AddTemplate("GetEffect", [getEffect, sparkle](SceneObject& o) {
        o.AddComponent<engine::SpriteRenderer>(nullptr, EffectOrder);
        o.AddComponent<engine::Animator>(getEffect);
        auto& puff = o.AddComponent<engine::ParticleSystem>();
        puff.sprite = sparkle;
        puff.burstCount = 8;
        puff.duration = 0.1f;
        puff.lifetime = {0.35f, 0.55f};
        puff.startSpeed = {60, 120};
        puff.startSize = {10, 16};
        puff.gravity = {0, -120};
        puff.sortingOrder = EffectOrder;
        puff.removeWhenPlayed = true;
        o.AddComponent<ExchangeGetEffect>();
    });
    return t;
}

}  // namespace

void BuildExchangeScene(Scene& scene) {
    Resources& res = scene.GetEngine().GetResources();
    // "GameData" comes first: the tutorial's creation step must run before the exchange game's.
    SceneObject& gameDataObject = AddGameData(scene);
    AddSoundCtrl(scene);
    AddBackground(scene, "Sprites/Exchange/BG_Exchange");
    const Templates templates = AddTemplates(scene);

    SceneObject& stand = scene.CreateObject("WheelStand");
    stand.SetLocalPosition({0, WheelCentre.y - StandBelowCentre, 0});
    const engine::Sprite* standSprite = res.LoadSprite("Sprites/Exchange/WheelStand");
    auto& standPicture = stand.AddComponent<engine::SpriteRenderer>(standSprite, StandOrder);
    // Its legs run up behind the wheel, whose pictures (at rest and turning) are opaque within
    // WheelOpaqueRadius: the stand is drawn only where it shows.
    if (standSprite)
        standPicture.pieces = RowsOutside({standSprite->width / 2, standSprite->height / 2},
                                          {0, StandBelowCentre}, WheelOpaqueRadius);

    SceneObject& wheel = scene.CreateObject("Wheel");
    wheel.SetLocalPosition(WheelCentre);
    const engine::Sprite* wheelAtRest = res.LoadSprite("Sprites/Exchange/Wheel");
    auto& wheelPicture = wheel.AddComponent<engine::SpriteRenderer>(wheelAtRest, WheelOrder);
    // Its outline, the same all round, over the turning picture (WheelTurningLook).
    SceneObject& edge = scene.CreateObject("WheelEdge", &wheel);
    auto& edgePicture = edge.AddComponent<engine::SpriteRenderer>(
        res.LoadSprite("Sprites/Exchange/WheelEdge"), WheelOrder);
    edgePicture.upright = true;
    edgePicture.enabled = false;
    edgePicture.pieces = WheelEdgeRows();
    ExchangeGame& game = wheel.AddComponent<ExchangeGame>();
    auto& tapArea = wheel.AddComponent<engine::CircleCollider2D>(WheelRadius);
    tapArea.isTrigger = true;
    tapArea.tapHandler = HM_HANDLER(&game, ExchangeGame, HamsterJump);
    game.obstacle = templates.obstacle;
    game.jumpCurve = JumpCurve();
    wheel.AddComponent<WheelTurningLook>(game, wheelPicture, wheelAtRest,
                                         res.LoadSprite("Sprites/Exchange/WheelTurning"),
                                         edgePicture);

    SceneObject& hamster = scene.CreateObject("Wheel_ham");
    hamster.SetLocalPosition({WheelCentre.x, WheelCentre.y - HamsterBelowCentre, 0});
    // The frames face right; mirrored, the hamster runs against the tread (the wheel turns
    // anticlockwise) and faces the burrs coming round.
    hamster
        .AddComponent<engine::SpriteRenderer>(res.LoadSprite("Sprites/Exchange/HamsterStand_F01"),
                                              HamsterOrder)
        .flipX = true;
    hamster.AddComponent<engine::Animator>(HamsterController(res));
    auto& body = hamster.AddComponent<engine::CircleCollider2D>(HamsterHitRadius);
    body.isTrigger = true;
    body.offset = {0, -HamsterHitDrop};
    ExchangeHamster& exHam = hamster.AddComponent<ExchangeHamster>();
    exHam.effect = templates.crash;
    exHam.getEffect = templates.getEffect;
    game.hamster = &hamster;

    SceneObject& canvas = AddCanvas(scene);

    // The card over the top of the background: two rows of three gem stocks, then the seeds,
    // the items caught and the speed, then the time left during a run.
    // The card reaches a little further below its last row than above its first, so the time
    // row's letters stay clear of the bottom border.
    AddImage(scene, canvas, "StockCard", {0, CardTopRowY - 1.5f * CardRowStep - 4, 0},
             "UI/StockCard", {352, 4 * CardRowStep + 12});
    struct GemSlot {
        const char* name;
        const char* icon;
        engine::UIText* ExchangeGame::*text;
    };
    const GemSlot gems[] = {
        {"TextAmethyst", "Sprites/Gems/Amethyst", &ExchangeGame::textAmethyst},
        {"TextTopaz", "Sprites/Gems/Topaz", &ExchangeGame::textTopaz},
        {"TextEmerald", "Sprites/Gems/Emerald", &ExchangeGame::textEmerald},
        {"TextSapphire", "Sprites/Gems/Sapphire", &ExchangeGame::textSapphire},
        {"TextRuby", "Sprites/Gems/Ruby", &ExchangeGame::textRuby},
        {"TextDiamond", "Sprites/Gems/Diamond", &ExchangeGame::textDiamond},
    };
    for (int i = 0; i < 6; ++i) {
        const float x = -112.0f + 112.0f * static_cast<float>(i % 3);
        const float y = CardRowY(i < 3 ? 0 : 1);
        AddImage(scene, canvas, "GemIcon", {x - 38, y, 0}, gems[i].icon, {20, 20});
        game.*gems[i].text = &AddText(scene, canvas, gems[i].name, {x + 16, y, 0}, "0", 15,
                                      {80, 20}, engine::TextAlign::Left);
        (game.*gems[i].text)->Object().AddComponent<BumpOnChange>(*(game.*gems[i].text));
    }
    const float row3 = CardRowY(2);
    AddImage(scene, canvas, "SeedIcon", {-150, row3, 0}, "Sprites/Gems/Seed", {22, 22});
    game.textSeed = &AddText(scene, canvas, "TextSeed", {-84, row3, 0}, "0", 17, {108, 22},
                             engine::TextAlign::Left);
    game.textSeed->Object().AddComponent<BumpOnChange>(*game.textSeed);
    engine::UIImage& scoreIcon = AddImage(scene, canvas, "ScoreIcon", {-20, row3, 0},
                                          "Sprites/Exchange/Obstacle_F01", {20, 20});
    scoreIcon.color = ExchangeObstacle::ColSp;
    AddText(scene, canvas, "ScoreMark", {-4, row3, 0}, "×", 15, {14, 20});
    game.textScore = &AddText(scene, canvas, "TextScore", {31, row3, 0}, "0", 17, {44, 22},
                              engine::TextAlign::Left);
    game.textScore->Object().AddComponent<BumpOnChange>(*game.textScore);
    // The speed as a small HUD label on a pill of its own.
    engine::UIImage& speedPill =
        AddImage(scene, canvas, "SpeedLabel", {122, row3, 0}, "UI/HudLabel", {84, 20});
    game.textSpeed = &AddText(scene, canvas, "TextSpeed", {122, row3, 0}, "Speed:3", 12, {80, 16},
                              engine::TextAlign::Center, Cream);
    speedPill.Object().AddComponent<SpeedLabelLook>(game, *game.textSpeed);

    SceneObject& timeUI = scene.CreateObject("TimeUI", &canvas);
    timeUI.SetLocalPosition({0, CardRowY(3), 0});
    game.textTimeCount = &AddText(scene, timeUI, "TextTimeCount", {-104, 0, 0}, "残り時間:20", 15,
                                  {110, 20}, engine::TextAlign::Left);
    AddImage(scene, timeUI, "TimeMeterFrame", {60, 0, 0}, "Sprites/Mine/TimeMeterFrame", {192, 18});
    engine::UIImage& meter =
        AddImage(scene, timeUI, "TimeMeter", {60, 0, 0}, "Sprites/Mine/TimeMeterFill", {184, 11});
    meter.fillMethod = engine::FillMethod::Horizontal;
    game.timeMeter = &meter;
    timeUI.SetActive(false);
    game.timeUI = &timeUI;

    // The start guide, shown while a run can start.
    SceneObject& guide = scene.CreateObject("GuideStart", &canvas);
    guide.SetLocalPosition({WheelCentre.x, WheelCentre.y + 62, 0});
    AddText(scene, guide, "GuideText", {0, 0, 0}, "タップでスタート！", 24, {230, 32},
            engine::TextAlign::Center, Pink)
        .outline = true;
    AddImage(scene, guide, "GuideHand", {0, -38, 0}, "UI/Marker_Hand", {40, 40});
    game.guideStart = &guide;

    // The flash texts, parked off screen at their height.
    SceneObject& startText = scene.CreateObject("StartText", &canvas);
    startText.SetLocalPosition({500, FlashTextY, 0});
    auto& start = startText.AddComponent<engine::UIText>("スタート！", 36, Pink);
    start.size = {260, 44};
    start.outline = true;
    game.startTextObj = &startText;
    SceneObject& resultText = scene.CreateObject("ResultText", &canvas);
    resultText.SetLocalPosition({500, FlashTextY, 0});
    auto& finish = resultText.AddComponent<engine::UIText>("終了！", 36, Pink);
    finish.size = {260, 44};
    finish.outline = true;
    game.resultTextObj = &resultText;

    Menu& menu = AddMenuBar(scene, false);
    game.menuScript = &menu;

    // The windows come over the menu bar, each with a veil that dims everything behind it.
    SceneObject& modals = scene.CreateObject("ModalCanvas");
    modals.AddComponent<engine::Canvas>();

    // The result window: what the run took and paid.
    ModalVeil& resultVeil = AddModalVeil(scene, modals);
    SceneObject& window = scene.CreateObject("ResultWindow", &modals);
    ShowModal(resultVeil, window);
    window.SetLocalPosition(ResultWindowParked);
    window.AddComponent<engine::UIPanel>(res.LoadSprite("UI/ResultWindow"), Vec2{320, 260});
    AddText(scene, window, "Title", {0, 100, 0}, "換金結果", 22, {260, 30});
    const char* leftIcons[] = {"Sprites/Gems/Amethyst", "Sprites/Gems/Topaz",
                               "Sprites/Gems/Emerald"};
    const char* rightIcons[] = {"Sprites/Gems/Sapphire", "Sprites/Gems/Ruby",
                                "Sprites/Gems/Diamond"};
    // Three lines to a text, one gem kind a line; the icons sit in front of each line's
    // leading spaces, one line height apart.
    constexpr float GemLine = 20;
    constexpr float GemBlockY = 40;
    for (int i = 0; i < 3; ++i) {
        const float y = GemBlockY + GemLine * static_cast<float>(1 - i);
        AddImage(scene, window, "GemIcon", {-116, y, 0}, leftIcons[i], {19, 19});
        AddImage(scene, window, "GemIcon", {24, y, 0}, rightIcons[i], {19, 19});
    }
    game.textResultGem1 = &AddText(scene, window, "TextResultGem1", {-64, GemBlockY, 0}, "",
                                   GemLine, {124, 3 * GemLine + 6}, engine::TextAlign::Left);
    game.textResultGem2 = &AddText(scene, window, "TextResultGem2", {76, GemBlockY, 0}, "", GemLine,
                                   {124, 3 * GemLine + 6}, engine::TextAlign::Left);
    // What is shown: one text a row, left-aligned where the written lines' text begins.
    for (int side = 0; side < 2; ++side) {
        engine::UIText& source = side == 0 ? *game.textResultGem1 : *game.textResultGem2;
        std::array<engine::UIText*, 3> rows{};
        for (int i = 0; i < 3; ++i) {
            const float y = GemBlockY + GemLine * static_cast<float>(1 - i);
            rows[i] = &AddText(scene, window, "ResultRow", {side == 0 ? -40.0f : 100.0f, y, 0}, "",
                               GemLine, {92, GemLine}, engine::TextAlign::Left);
        }
        source.Object().AddComponent<ResultRowsLook>(source, rows, engine::kOutlineBrown);
    }
    AddImage(scene, window, "SeedIcon", {-118, -20, 0}, "Sprites/Gems/Seed", {26, 26});
    game.textResultSeed = &AddText(scene, window, "TextResultSeed", {14, -20, 0}, "", 19, {230, 28},
                                   engine::TextAlign::Left);
    AddButton(scene, window, "ButtonResultOk", {-72, -82, 0}, "UI/Button_Small_Green", {120, 50},
              "OK", HM_HANDLER(&game, ExchangeGame, TapResultVerified));
    game.resultWindowPanel = &window;

    // The attention panel: not enough gems to start.
    ModalVeil& attentionVeil = AddModalVeil(scene, modals);
    SceneObject& attention = scene.CreateObject("AttentionPanel", &modals);
    ShowModal(attentionVeil, attention);
    attention.SetLocalPosition(AttentionParked);
    attention.AddComponent<engine::UIPanel>(res.LoadSprite("UI/Panel"), Vec2{300, 220});
    AddText(scene, attention, "Message", {0, 28, 0}, "宝石が足りません！\nもっと採掘しよう", 20,
            {260, 70});
    AddButton(scene, attention, "ButtonAttentionOk", {0, -62, 0}, "UI/Button_Small_Green",
              {120, 50}, "OK", HM_HANDLER(&game, ExchangeGame, TapAttentionConfirm));
    game.attentionPannel = &attention;

    // The result window's way to the level screen goes through the menu, so it is refused
    // exactly when the menu's level button would be.
    SceneObject& upgrade =
        AddButton(scene, window, "ButtonUpgrade", {72, -82, 0}, "UI/Button_Small_Pink", {120, 50},
                  "アップグレード", HM_HANDLER(&menu, Menu, TapLevel));
    upgrade.GetComponentInChildren<engine::UIText>()->fontSize = 15;
    game.buttonUpgrade = &upgrade;
    AddBanner(scene);
    AddExchangeTutorial(scene, gameDataObject, menu);
}

}  // namespace game
