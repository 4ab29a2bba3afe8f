#pragma once
// What the mining tests add to the game test kit: the mine scene started from a saved game,
// taps on the rock and on crystal fragments with every random draw of the tap scripted, and a
// round of the minigame opened with its draws scripted, so that a test knows where every
// fragment and piece goes.
//
// The random source is consumed in frame order: creation steps, then taps, then per-frame
// steps. A tap on the rock draws its three floats while handling the press; the fragment it
// throws draws its turn (and, from tutorial step 3 on, its crystal chance) and its picture in
// its creation step at the start of the next frame; every fragment then draws its move each
// frame. The helpers below queue each group just before the frame that takes it and leave the
// per-frame moves to the seeded fallback.

#include <array>
#include <cmath>
#include <vector>

#include "game/game_test_kit.h"
#include "mining/debri.h"
#include "mining/mine.h"
#include "mining/mini_game_pickel.h"
#include "mining/mini_game_rock.h"
#include "mining/pop.h"
#include "navigation/menu.h"
#include "platform/animator.h"
#include "platform/math.h"
#include "platform/sprite_renderer.h"

namespace game::test {

constexpr float kPi = 3.14159265f;

// The draws of one tap on the rock and of the fragment it throws.
struct TapDraws {
    float theta = 0;  // radians
    float r1 = 0;
    float r2 = 0;
    int rotation = 0;  // degrees, 0..359
    int kind = 1;      // 0: a crystal (drawn only from tutorial step 3 on)
    int picture = 0;   // 0..3 for a plain fragment, 0..1 for a crystal
};

class MineTest : public GameTest {
  protected:
    // The mine, entered with this saved game.
    void StartMine(int tutorial = 22, int upgrade = 1, int level = 1) {
        store->SetInt(GameData::Key_Tutorial, tutorial);
        store->SetInt(GameData::Key_Upgrade, upgrade);
        store->SetInt(GameData::Key_Level, level);
        ASSERT_TRUE(store->Flush());
        StartScene("Mine");
        Sounds();
        NewLog();
    }

    Mine& TheMine() { return *FindBehaviour<Mine>("Rock"); }
    MiniGameRock& Game() { return *FindBehaviour<MiniGameRock>("Rock003_minigame"); }
    engine::SceneObject& GameRock() { return Game().Object(); }
    Menu& TheMenu() { return *FindBehaviour<Menu>("MenuBar"); }
    MiniGamePickel& Pickel() { return *FindBehaviour<MiniGamePickel>("Pickel"); }

    // Every live fragment, in scene order.
    std::vector<Debri*> Fragments() {
        std::vector<Debri*> out;
        Scene().ForEachObject([&](engine::SceneObject& o) {
            if (auto* d = o.GetComponent<Debri>(); d && !o.IsPendingRemoval())
                out.push_back(d);
        });
        return out;
    }
    // The newest pop under the canvas.
    engine::SceneObject* LastPop() {
        engine::SceneObject* canvas = Scene().Find("Canvas");
        for (size_t i = canvas->ChildCount(); i-- > 0;) {
            if (canvas->Child(i).GetComponent<Pop>())
                return &canvas->Child(i);
        }
        return nullptr;
    }
    size_t CountObjects(const std::string& name) {
        size_t n = 0;
        Scene().ForEachObject([&](engine::SceneObject& o) {
            if (o.Name() == name && !o.IsPendingRemoval())
                ++n;
        });
        return n;
    }

    // Taps the rock at `at` with the tap's and the new fragment's draws scripted; returns the
    // fragment (its creation step has run).
    Debri* TapRock(const TapDraws& d = {}, engine::Vec2 at = {0, -100}) {
        random.QueueFloat(d.theta).QueueFloat(d.r1).QueueFloat(d.r2);
        runner->Press(at.x, at.y);
        Step();
        EXPECT_EQ(random.Pending(), 0u) << "the tap did not draw its three floats";
        Debri* made = nullptr;
        for (Debri* f : Fragments()) {
            if (!f->Started())
                made = f;
        }
        if (made) {
            random.QueueInt(d.rotation);
            if (Data().tutorial >= Debri::CrystalsFromTutorial)
                random.QueueInt(d.kind);
            random.QueueInt(d.picture);
        }
        runner->Release(at.x, at.y);
        Step();
        EXPECT_EQ(random.Pending(), 0u) << "the fragment did not take its draws";
        random.Clear();
        return made;
    }

    // A crystal fragment thrown clear of the rock (to its right), ready to be tapped.
    Debri* ThrowCrystal() {
        TapDraws d;
        d.r1 = 1;
        d.kind = 0;
        return TapRock(d);
    }

    // Opens a round by tapping a fresh crystal, with the opening's draws scripted: the rock
    // type, the four pieces' angles (radians, around the rock's centre) and the turning speed.
    void OpenRound(int rocktype, std::array<float, 4> angles, float speed = 2.0f) {
        Debri* crystal = ThrowCrystal();
        ASSERT_NE(crystal, nullptr);
        ASSERT_TRUE(crystal->IsCrystal());
        const engine::Vec3 at = crystal->Object().Position();
        random.QueueInt(rocktype);
        for (float a : angles)
            random.QueueFloat(a);
        random.QueueFloat(speed);
        runner->Tap(at.x, at.y);
        ASSERT_EQ(random.Pending(), 0u) << "the crystal tap did not open a round";
        ASSERT_TRUE(Game().minigameRunnig);
    }
    // Runs the frames of the opening pause (a second) so that the round is in play.
    void PassOpeningPause() {
        for (int i = 0; i < 70 && Game().interval; ++i)
            Step();
        ASSERT_FALSE(Game().interval);
    }

    std::vector<engine::SceneObject*> Pieces() {
        std::vector<engine::SceneObject*> out;
        engine::SceneObject& rock = GameRock();
        for (size_t i = 0; i < rock.ChildCount(); ++i) {
            if (rock.Child(i).Tag() == MiniGamePickel::PieceTag &&
                !rock.Child(i).IsPendingRemoval())
                out.push_back(&rock.Child(i));
        }
        return out;
    }
    // World angle of `piece` around the minigame rock's centre, degrees in (-180, 180].
    float AngleOf(const engine::SceneObject& piece) {
        const engine::Vec3 c = GameRock().Position();
        const engine::Vec3 p = piece.Position();
        return engine::RadToDeg(std::atan2(p.y - c.y, p.x - c.x));
    }
    // Steps until `piece` has turned (clockwise) to `degrees`, at most a full turn.
    void StepUntilAngle(const engine::SceneObject& piece, float degrees) {
        for (int i = 0; i < 400; ++i) {
            const float d = engine::NormalizeDegrees(AngleOf(piece) - degrees);
            if (d <= 0 && d > -Game().speed - 0.01f)
                return;
            Step();
        }
        ADD_FAILURE() << "the piece never reached " << degrees;
    }
    // Drops the pickaxe by tapping the back panel (press in the next frame, release after).
    void DropPickel() { TapHandler("MiniGameRock.DownPickel"); }

    int LogCount(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};

}  // namespace game::test
