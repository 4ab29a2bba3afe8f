#pragma once
// What the exchange tests share: a save prepared before the scene opens (so the scene's
// creation steps see it, as a player entering the plant would), the run's objects by name, a
// one-frame tap on the wheel, and the random draws a generation frame makes, in its order.

#include <string>
#include <vector>

#include "exchange/exchange_game.h"
#include "exchange/exchange_hamster.h"
#include "exchange/exchange_obstacle.h"
#include "game/game_test_kit.h"
#include "navigation/menu.h"
#include "platform/animator.h"
#include "platform/number_text.h"
#include "platform/physics.h"
#include "platform/sprite_renderer.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace game::test {

// The part of a save the exchange reads. Amounts are written as the game writes them.
struct ExchangeSave {
    int tutorial = 22;
    int level = 1;
    int upgrade = 1;
    double seeds = 0;
    double amethyst = 0;
    double topaz = 0;
    double emerald = 0;
    double sapphire = 0;
    double ruby = 0;
    double diamond = 0;
};

class ExchangeTest : public GameTest {
  protected:
    // The frames in one jump time, the unit of the generation interval.
    static constexpr float JumpFrames = ExchangeGame::JumpTime * 60.0f;

    void WriteSave(const ExchangeSave& s) {
        store->SetInt(GameData::Key_Tutorial, s.tutorial);
        store->SetInt(GameData::Key_Level, s.level);
        store->SetInt(GameData::Key_Upgrade, s.upgrade);
        auto amount = [&](const char* key, double v) {
            store->SetString(key, engine::numtext::FormatGeneral(v));
        };
        amount(GameData::Key_Seeds, s.seeds);
        amount(GameData::Key_Amethyst, s.amethyst);
        amount(GameData::Key_Topaz, s.topaz);
        amount(GameData::Key_Emerald, s.emerald);
        amount(GameData::Key_Sapphire, s.sapphire);
        amount(GameData::Key_Ruby, s.ruby);
        amount(GameData::Key_Diamond, s.diamond);
        ASSERT_TRUE(store->Flush());
    }

    // Opens the exchange on `s` and runs its first frame.
    void Enter(const ExchangeSave& s) {
        WriteSave(s);
        StartScene("Exchange");
    }

    ExchangeGame& Game() { return *FindBehaviour<ExchangeGame>("Wheel"); }
    engine::SceneObject& Wheel() { return *Scene().FindAny("Wheel"); }
    engine::SceneObject& Hamster() { return *Scene().FindAny("Wheel_ham"); }
    engine::Collider2D& HamsterBody() {
        return *Hamster().GetComponent<engine::CircleCollider2D>();
    }
    engine::Animator& HamsterAnimator() { return *Hamster().GetComponent<engine::Animator>(); }
    Menu& MenuBar() { return *FindBehaviour<Menu>("MenuBar"); }

    // The wheel's tap area, where a player taps to start and to jump.
    engine::Vec2 WheelPoint() {
        const auto at = FindHandler("ExchangeGame.HamsterJump");
        EXPECT_TRUE(at.has_value()) << "the wheel has no tap area";
        return at.value_or(engine::Vec2{});
    }
    // A press and release delivered in the next frame, which this runs: the tap and the
    // per-frame steps that see it happen in the same frame.
    void TapWheelOnce(engine::Vec2 at) {
        runner->Press(at.x, at.y);
        runner->Release(at.x, at.y);
        Step(1);
    }
    void TapWheelOnce() { TapWheelOnce(WheelPoint()); }

    // The draws of one generation frame: the speed change (up, r and, for r = 4, k), the
    // obstacle interval (frames beyond one jump time) and the item's wait.
    void QueueGeneration(int up, int r, float extraFrames, float itemWait, int k = -1) {
        random.QueueInt(up).QueueInt(r);
        if (r == 4)
            random.QueueInt(k);
        random.QueueFloat(extraFrames).QueueFloat(itemWait);
    }
    // Draws for a generation frame whose outcome a test does not look at: a small step up, an
    // interval in the middle of its range, the item halfway through it.
    void QueueAnyGeneration() { QueueGeneration(1, 0, 10, 11); }

    // Obstacles and items on the wheel (its children that ride it), not yet removed.
    std::vector<ExchangeObstacle*> Riders() {
        std::vector<ExchangeObstacle*> found;
        for (size_t i = 0; i < Wheel().ChildCount(); ++i) {
            engine::SceneObject& c = Wheel().Child(i);
            if (c.IsPendingRemoval())
                continue;
            if (auto* o = c.GetComponent<ExchangeObstacle>())
                found.push_back(o);
        }
        return found;
    }
    int CountRiders(bool items) {
        int n = 0;
        for (ExchangeObstacle* o : Riders())
            n += o->isItem == items ? 1 : 0;
        return n;
    }

    // Live objects named `name` anywhere in the scene.
    int CountNamed(const std::string& name) {
        int n = 0;
        Scene().ForEachObject([&](engine::SceneObject& o) {
            if (o.Name() == name && !o.IsPendingRemoval())
                ++n;
        });
        return n;
    }

    // A copy of the obstacle template placed on the hamster, as if the wheel had just brought
    // it there. It can touch from the frame after this call.
    engine::SceneObject& PlaceOnHamster(bool item) {
        const engine::Vec3 h = Hamster().Position();
        engine::SceneObject& copy = Scene().Instantiate(*Game().obstacle, {h.x, h.y, 0}, &Wheel());
        auto* rider = copy.GetComponent<ExchangeObstacle>();
        rider->life = 360;
        rider->isItem = item;
        return copy;
    }

    // Stops the obstacle clock: no new obstacle or item for a long while.
    void HoldGeneration() {
        Game().genCoolTime = 100000;
        Game().itemGenCoolTime = -100;
    }

    engine::Vec3 PositionOf(const std::string& name) { return Scene().FindAny(name)->Position(); }
    std::string TextOf(engine::UIText* t) { return t ? t->text : "<none>"; }
};

}  // namespace game::test
