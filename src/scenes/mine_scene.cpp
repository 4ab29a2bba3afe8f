// The mine: the mining rock with its digging hamster and the six gem totals, and, parked out of
// view until a crystal fragment is tapped, the rock minigame (back panel, turning rock, pickaxe,
// time meter and result text).
//
// Layout in world units (the view is x -180..180, y -320..320): the banner over y 270..320, the
// gem totals in two rows at y 244 and 208, the mining rock at (0, -100), the hamster at its
// left, the menu bar over y -320..-250. The minigame's parts sit at x = 600 (the result text at
// 540) until a round opens: its rock's centre at y -172 with the pieces on a 112 rim, the
// pickaxe hanging at y 20 and dropping 40.
//
// Sorting orders (world): background -100, mining rock 0, hamster 1, minigame back panel 20,
// minigame rock 21 with its face details 22, cracks 23 and pieces 24, the pickaxe 26, the
// splinters 27, fragments 30 (over both rocks; a crystal must win a tap over the mining rock).
// The crack overlay is a second sprite renderer on the minigame rock itself: the rock's own
// children are exactly its three face details, which is how a round sees that every piece is
// off.

#include <memory>

#include "mining/debri.h"
#include "mining/mine.h"
#include "mining/mini_game_pickel.h"
#include "mining/mini_game_rock.h"
#include "mining/pop.h"
#include "mining/splinter.h"
#include "mining/twinkle.h"
#include "navigation/menu.h"
#include "navigation/reward_effects.h"
#include "navigation/ui_effects.h"
#include "platform/animator.h"
#include "platform/camera.h"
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
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

constexpr int OrderRock = 0;
constexpr int OrderHamster = 1;
constexpr int OrderBackPanel = 20;
constexpr int OrderMinigameRock = 21;
constexpr int OrderDetails = 22;
constexpr int OrderCrack = 23;
constexpr int OrderPiece = 24;
constexpr int OrderPickel = 26;
constexpr int OrderSplinter = 27;
constexpr int OrderFragment = 30;

// The mining rock's tap area: a circle a little inside its 200 x 180 picture.
constexpr float RockTapRadius = 88;
// The hamster stands left of the rock, its feet on the rock's ground line.
constexpr Vec3 HamsterPosition{-118, -160, 0};

// The back panel's picture is 360 x 420; its centre puts the dark window round the rock and
// the pickaxe and its top frame board just under the time meter.
constexpr float BackPanelY = -95;
constexpr Vec2 BackPanelSize{360, 420};
// The time meter sits above the panel, its count over it, both between the second row of gem
// totals and the panel's top and narrow enough to leave the lantern on the right clear. The prompt
// and the result show in the middle of the panel's window, clear of the pickaxe and of the
// tutorial's message box above it; the success pop rises from there.
constexpr float TimeMeterY = 146;
constexpr float TimeCountAbove = 30;
constexpr Vec2 TimeMeterSize{190, 24};
constexpr float ResultTextY = -90;

// The pickaxe's striking belly is 41.5 below its centre (its picture is 70 x 90). The sensor
// is the lower part of the head, 50 wide and 12 high: at rest it ends at y -21.5, well above a
// piece at the top of the rim (centre -60, top edge -45); at the bottom of a drop it ends at
// -61.5, well into it.
constexpr Vec2 PickelSensorSize{50, 12};
constexpr float PickelSensorY = -41.5f + PickelSensorSize.y / 2;
// A splinter's picture is 20 units across; drawn at this size under the minigame's scale.
constexpr float SplinterShardScale = 2.5f;
// A piece's chunk fills about 30 of its 40-unit picture.
constexpr float PieceRadius = 15;

// Fragments are thrown at 3 to 6 units a frame by their own move; the engine's gravity then
// pulls a plain one off the bottom or the sides of the view within its 1.5 s life, from
// anywhere a tap can throw it (crystals, at a third of it, hang on about twice as long).
constexpr float FragmentGravityScale = 0.8f;
// A crystal is small and quick: its tap area is a little larger than its 36-unit picture.
constexpr float CrystalTapRadius = 24;

// Gem totals: icon, then the amount, in three columns of two rows.
constexpr float TotalsColumnX[3] = {-118, 0, 118};
constexpr float TotalsRowY[2] = {244, 208};
constexpr float GemIconSize = 24;
constexpr float TotalTextSize = 18;
constexpr Color White{1, 1, 1, 1};
constexpr Color PopRim{1, 0.97f, 0.88f, 1};
constexpr float PopLetterScale = 1.3f;
// The foot of the mining rock's picture (its shadow's middle), below the rock's centre: the
// worn rock shrinks onto it.
constexpr Vec2 RockFoot{0, -80};

engine::Resources& Res(engine::Scene& scene) {
    return scene.GetEngine().GetResources();
}

const engine::Sprite* Load(engine::Scene& scene, const char* path) {
    return Res(scene).LoadSprite(path);
}

SceneObject& AddSprite(engine::Scene& scene, const char* name, SceneObject* parent, Vec3 local,
                       const char* sprite, int order) {
    SceneObject& o = scene.CreateObject(name, parent);
    o.SetLocalPosition(local);
    o.AddComponent<engine::SpriteRenderer>(Load(scene, sprite), order);
    return o;
}

std::shared_ptr<const engine::AnimatorController> HamsterController(engine::Scene& scene) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddBool("isDig");
    const int idle = c->AddState(
        "Idle",
        {Load(scene, "Sprites/Mine/HamsterIdle_F01"), Load(scene, "Sprites/Mine/HamsterIdle_F02")},
        2);
    const int dig = c->AddState(
        "Dig",
        {Load(scene, "Sprites/Mine/HamsterDig_F01"), Load(scene, "Sprites/Mine/HamsterDig_F02"),
         Load(scene, "Sprites/Mine/HamsterDig_F03")},
        15);
    c->AddTransition(idle, dig).WhenBool("isDig", true);
    c->AddTransition(dig, idle).WhenBool("isDig", false);
    return c;
}

// --- templates -----------------------------------------------------------------------------

const engine::Template& FragmentTemplate(engine::Scene& scene) {
    return scene.AddTemplate("Debri", [&scene](SceneObject& root) {
        // A minigame fragment keeps this picture: the knocked-off piece flying away. Mining
        // fragments pick their own.
        root.AddComponent<engine::SpriteRenderer>(Load(scene, "Sprites/Mine/Rock003_Piece"),
                                                  OrderFragment);
        root.AddComponent<engine::Rigidbody2D>().gravityScale = FragmentGravityScale;
        Debri& debri = root.AddComponent<Debri>();
        auto& tap = root.AddComponent<engine::CircleCollider2D>(CrystalTapRadius);
        tap.isTrigger = true;
        tap.tapHandler = HM_HANDLER(&debri, Debri, StartMinigame);
        SceneObject& glint = AddSprite(scene, Debri::GlintName, &root, {9, 9, 0},
                                       "Sprites/Effects/Spark", OrderFragment + 1);
        glint.AddComponent<Twinkle>();
        glint.SetActive(false);
        // The glow is round and soft: drawn upright whatever the fragment's turn.
        SceneObject& glow =
            AddSprite(scene, Debri::GlowName, &root, {}, "Sprites/Effects/Glow", OrderFragment - 1);
        glow.GetComponent<engine::SpriteRenderer>()->upright = true;
        auto& pulse = glow.AddComponent<Twinkle>();
        pulse.minScale = 0.9f;
        pulse.maxScale = 1.4f;
        pulse.turnPerFrame = 0;
        glow.SetActive(false);
    });
}

const engine::Template& PieceTemplate(engine::Scene& scene) {
    return scene.AddTemplate("Piece", [&scene](SceneObject& root) {
        root.SetTag(MiniGamePickel::PieceTag);
        root.AddComponent<engine::SpriteRenderer>(Load(scene, "Sprites/Mine/Rock003_Piece"),
                                                  OrderPiece);
        root.AddComponent<engine::CircleCollider2D>(PieceRadius).isTrigger = true;
    });
}

const engine::Template& SplinterTemplate(engine::Scene& scene) {
    return scene.AddTemplate("Splinter", [&scene](SceneObject& root) {
        root.AddComponent<Splinter>();
        // The minigame scales the splinter by 0.2 to 0.7; the shard is drawn larger so that
        // even the smallest stays visible against the dark panel.
        SceneObject& shard =
            AddSprite(scene, "Shard", &root, {}, "Sprites/Mine/Splinter", OrderSplinter);
        shard.SetLocalScale({SplinterShardScale, SplinterShardScale, 1});
    });
}

const engine::Template& PopTemplate(engine::Scene& scene) {
    return scene.AddTemplate("PopEffect", [](SceneObject& root) {
        auto& text = root.AddComponent<engine::UIText>("", 20, White);
        text.size = {240, 70};
        // Read over the dark cave: a light rim round the gem colour, a little larger than the
        // size the game asks for, and never flattened by the scale shake.
        text.outline = true;
        text.outlineColor = PopRim;
        text.evenScale = PopLetterScale;
        root.AddComponent<Pop>();
    });
}

struct BurstLook {
    const char* sprite;
    int count;
    float speedMin, speedMax;  // world units per second
    float lifeMin, lifeMax;    // seconds
    float sizeMin, sizeMax;    // world units
    float gravity;             // world units per second squared, downward
    Color color;
};

// Soft round art (dust, the ring of light) looks the same turned: its bursts are set upright,
// their light kept at the top left. Stars and splinters turn.
engine::ParticleSystem& AddBurst(engine::Scene& scene, SceneObject& root, const BurstLook& look) {
    auto& p = root.AddComponent<engine::ParticleSystem>();
    p.sprite = Load(scene, look.sprite);
    p.burstCount = look.count;
    p.emissionRate = 0;
    p.duration = 0;
    p.startSpeed = {look.speedMin, look.speedMax};
    p.lifetime = {look.lifeMin, look.lifeMax};
    p.startSize = {look.sizeMin, look.sizeMax};
    p.gravity = {0, -look.gravity};
    p.removeWhenPlayed = true;
    p.SetStartColor(look.color);
    return p;
}

// Chips and a flash where the finger touched the rock.
const engine::Template& MiningEffectTemplate(engine::Scene& scene) {
    return scene.AddTemplate("MiningEffect", [&scene](SceneObject& root) {
        AddBurst(
            scene, root,
            {"Sprites/Effects/Spark", 6, 80, 160, 0.25f, 0.4f, 8, 14, 200, {1, 0.95f, 0.7f, 1}});
        SceneObject& dust = scene.CreateObject("Dust", &root);
        AddBurst(
            scene, dust,
            {"Sprites/Effects/Dust", 4, 30, 70, 0.3f, 0.5f, 10, 18, 60, {0.85f, 0.8f, 0.75f, 1}})
            .upright = true;
    });
}

// The rock bursting into dust and sparkles.
const engine::Template& RockBrokenTemplate(engine::Scene& scene) {
    return scene.AddTemplate("BrokenEffect", [&scene](SceneObject& root) {
        AddBurst(scene, root,
                 {"Sprites/Effects/Dust",
                  24,
                  120,
                  260,
                  0.4f,
                  0.8f,
                  16,
                  30,
                  300,
                  {0.8f, 0.74f, 0.68f, 1}})
            .upright = true;
        SceneObject& sparks = scene.CreateObject("Sparks", &root);
        AddBurst(
            scene, sparks,
            {"Sprites/Effects/Spark", 14, 150, 300, 0.4f, 0.7f, 10, 18, 150, {1, 0.95f, 0.6f, 1}});
        SceneObject& ring = scene.CreateObject("Ring", &root);
        AddBurst(scene, ring, {"Sprites/Effects/Ring", 1, 0, 0, 0.25f, 0.25f, 120, 120, 0, White})
            .upright = true;
    });
}

// The minigame rock shattering; a lost round tints it with the rock's colour.
const engine::Template& MinigameBrokenTemplate(engine::Scene& scene) {
    return scene.AddTemplate("MinigameBrokenEffect", [&scene](SceneObject& root) {
        AddBurst(scene, root,
                 {"Sprites/Mine/Splinter", 20, 150, 320, 0.5f, 0.9f, 12, 24, 400, White});
        SceneObject& dust = scene.CreateObject("Dust", &root);
        AddBurst(
            scene, dust,
            {"Sprites/Effects/Dust", 12, 60, 140, 0.4f, 0.7f, 18, 30, 80, {0.9f, 0.88f, 0.85f, 1}})
            .upright = true;
    });
}

// --- the parts ------------------------------------------------------------------------------

struct GemTotal {
    const char* name;
    const char* icon;
    engine::UIText* Mine::*field;
};

void AddGemTotals(engine::Scene& scene, SceneObject& canvas, Mine& mine) {
    const GemTotal gems[6] = {
        {"TotalAmethyst", "Sprites/Gems/Amethyst", &Mine::textAmethyst},
        {"TotalTopaz", "Sprites/Gems/Topaz", &Mine::textTopaz},
        {"TotalEmerald", "Sprites/Gems/Emerald", &Mine::textEmerald},
        {"TotalSapphire", "Sprites/Gems/Sapphire", &Mine::textSapphire},
        {"TotalRuby", "Sprites/Gems/Ruby", &Mine::textRuby},
        {"TotalDiamond", "Sprites/Gems/Diamond", &Mine::textDiamond},
    };
    for (int i = 0; i < 6; ++i) {
        SceneObject& group = scene.CreateObject(gems[i].name, &canvas);
        group.SetLocalPosition({TotalsColumnX[i % 3], TotalsRowY[i / 3], 0});
        SceneObject& icon = scene.CreateObject("Icon", &group);
        icon.SetLocalPosition({-38, 0, 0});
        icon.AddComponent<engine::UIImage>(Load(scene, gems[i].icon),
                                           Vec2{GemIconSize, GemIconSize});
        SceneObject& amount = scene.CreateObject("Amount", &group);
        amount.SetLocalPosition({14, 0, 0});
        auto& text = amount.AddComponent<engine::UIText>("0", TotalTextSize, White);
        text.size = {80, 24};
        text.align = engine::TextAlign::Left;
        text.outline = true;
        mine.*(gems[i].field) = &text;
        amount.AddComponent<BumpOnChange>(text);
    }
}

}  // namespace

void BuildMineScene(engine::Scene& scene) {
    SceneObject& gameDataObject = AddGameData(scene);
    AddSoundCtrl(scene);
    AddBackground(scene, "Sprites/Mine/BG_Mine");
    SceneObject& cameraObject = scene.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    cameraObject.AddComponent<ViewShake>();

    const engine::Template& fragment = FragmentTemplate(scene);
    const engine::Template& pop = PopTemplate(scene);

    // The mining rock and its hamster.
    SceneObject& rock =
        AddSprite(scene, "Rock", nullptr, Mine::HomePosition, "Sprites/Mine/Rock001", OrderRock);
    rock.GetComponent<engine::SpriteRenderer>()->scaleAnchor = RockFoot;
    Mine& mine = rock.AddComponent<Mine>();
    auto& rockTap = rock.AddComponent<engine::CircleCollider2D>(RockTapRadius);
    rockTap.isTrigger = true;
    rockTap.tapHandler = HM_HANDLER(&mine, Mine, TapMine);
    mine.debri = &fragment;
    mine.popEffect = &pop;
    mine.miningEffect = &MiningEffectTemplate(scene);
    mine.brokenEffect = &RockBrokenTemplate(scene);
    mine.mainCamera = &camera;

    SceneObject& hamster = AddSprite(scene, "MineHamster", nullptr, HamsterPosition,
                                     "Sprites/Mine/HamsterIdle_F01", OrderHamster);
    mine.mineHam = &hamster.AddComponent<engine::Animator>(HamsterController(scene));

    // The minigame, parked.
    SceneObject& backPanel =
        AddSprite(scene, "MinigameBack", nullptr, {MiniGameRock::ParkX, BackPanelY, 0},
                  "Sprites/Mine/MinigameBack", OrderBackPanel);

    SceneObject& minigameRock =
        AddSprite(scene, "Rock003_minigame", nullptr, {MiniGameRock::ParkX, MiniGameRock::RockY, 0},
                  "Sprites/Mine/Rock003_minigame", OrderMinigameRock);
    auto& crack = minigameRock.AddComponent<engine::SpriteRenderer>(nullptr, OrderCrack);
    MiniGameRock& game = minigameRock.AddComponent<MiniGameRock>();
    game.thisSpRndr = minigameRock.GetComponent<engine::SpriteRenderer>();
    game.crackSprite = &crack;
    AddSprite(scene, "Detail01", &minigameRock, {34, -44, 0}, "Sprites/Mine/Rock003_Detail01",
              OrderDetails);
    AddSprite(scene, "Detail02", &minigameRock, {-50, -18, 0}, "Sprites/Mine/Rock003_Detail02",
              OrderDetails);
    AddSprite(scene, "Detail03", &minigameRock, {-30, 44, 0}, "Sprites/Mine/Rock003_Detail03",
              OrderDetails);

    auto& panelTap = backPanel.AddComponent<engine::BoxCollider2D>(BackPanelSize);
    panelTap.isTrigger = true;
    panelTap.tapHandler = HM_HANDLER(&game, MiniGameRock, DownPickel);

    SceneObject& pickel =
        AddSprite(scene, "Pickel", nullptr, game.pickPosHide, "Sprites/Mine/Pickel", OrderPickel);
    auto& sensor = pickel.AddComponent<engine::BoxCollider2D>(PickelSensorSize);
    sensor.isTrigger = true;
    sensor.offset = {0, PickelSensorY};
    pickel.AddComponent<MiniGamePickel>().debri = &fragment;

    // The time meter travels with the back panel, so parking the panel parks it too.
    SceneObject& meter = scene.CreateObject("TimeMeter", &backPanel);
    meter.AddComponent<engine::Canvas>();
    meter.SetLocalPosition({0, TimeMeterY - BackPanelY, 0});
    scene.CreateObject("Frame", &meter)
        .AddComponent<engine::UIImage>(Load(scene, "Sprites/Mine/TimeMeterFrame"), TimeMeterSize);
    auto& fill = scene.CreateObject("Fill", &meter)
                     .AddComponent<engine::UIImage>(Load(scene, "Sprites/Mine/TimeMeterFill"),
                                                    Vec2{TimeMeterSize.x - 8, 16});
    fill.fillMethod = engine::FillMethod::Horizontal;
    SceneObject& timeText = scene.CreateObject("TimeCount", &meter);
    timeText.SetLocalPosition({0, TimeCountAbove, 0});
    auto& timeCount = timeText.AddComponent<engine::UIText>("", 18, White);
    timeCount.size = {TimeMeterSize.x, 24};
    timeCount.outline = true;

    game.debri = &PieceTemplate(scene);
    game.pickel = &pickel;
    game.efDebri = &SplinterTemplate(scene);
    game.backpanel = &backPanel;
    game.rock = &rock;
    game.mineHam = &hamster;
    game.timeMeterObj = &meter;
    game.timeCount = &timeCount;
    game.timeMeter = &fill;
    game.brokenEffect = &MinigameBrokenTemplate(scene);
    game.popEffect = &pop;

    // The menu bar before the canvas, so that the pops draw over it; the tutorial's canvas
    // comes last of all.
    Menu& menu = AddMenuBar(scene, false);
    game.menuScript = &menu;

    SceneObject& canvas = AddCanvas(scene);
    mine.canvas = &canvas;
    game.canvas = &canvas;
    AddGemTotals(scene, canvas, mine);

    SceneObject& result = scene.CreateObject("ResultText", &canvas);
    result.SetLocalPosition({MiniGameRock::ResultParkX, ResultTextY, 0});
    auto& resultText = result.AddComponent<engine::UIText>("", 50, White);
    resultText.size = {340, 70};
    resultText.outline = true;
    game.resultTextObj = &result;
    game.resultText = &resultText;

    AddMineTutorial(scene, gameDataObject, menu);
    AddBanner(scene);
}

}  // namespace game
