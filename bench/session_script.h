#pragma once
// A scripted player for the session benchmarks: a minute of ordinary play through the real
// scenes, one frame at a time. It goes from the start-up screen through the title into the mine
// and taps the rock ten times a second, opens a minigame round from a crystal and drops the
// pickaxe until the round ends, looks at the level screen, runs the exchange to its result,
// watches the room, drags the shop's list and the owned list, and goes back to the mine; after
// the first lap it starts again at the mine.
//
// Every action is a pointer event at a control found by its tap handler, queued on the engine's
// input before the frame, as the desktop backend queues a real tap. The player never reads the
// clock, so a session repeats exactly with the same seed. Cost: a walk of the scene when it
// looks for a control (a few times a second), nothing otherwise.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "exchange/exchange_game.h"
#include "mining/debri.h"
#include "mining/mini_game_rock.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/tap_target.h"
#include "platform/ui.h"
#include "room/list_scroll.h"
#include "state/game_data.h"

namespace bench {

class SessionScript {
  public:
    explicit SessionScript(engine::Engine& engine) : engine_(engine) {}
    // A player already in the mine (the scene loaded), tapping the rock from the first frame;
    // the rest of the session follows after 900 frames.
    static SessionScript InTheMine(engine::Engine& engine) {
        SessionScript player(engine);
        player.act_ = Act::Mine;
        return player;
    }
    // A player already at the exchange (the scene loaded), starting a run after half a second
    // and jumping over the burrs until its result; the rest of the session follows.
    static SessionScript AtTheExchange(engine::Engine& engine) {
        SessionScript player(engine);
        player.act_ = Act::Exchange;
        return player;
    }

    // Queues this frame's pointer events; call once before every frame.
    void BeforeFrame() {
        ++frame_;
        ++actFrame_;
        switch (act_) {
            case Act::StartUp:
                TapAfter(30, "StartUp.TapStartButton", Act::Title);
                break;
            case Act::Title:
                TapAfter(30, "Titlte.TapStartButton", Act::Mine);
                break;
            case Act::Mine:
                TapRock();
                if (actFrame_ >= 900)
                    Next(Act::Crystal);
                break;
            case Act::Crystal:
                if (Minigame() && Minigame()->minigameRunnig) {
                    Next(Act::Round);
                } else if (actFrame_ % 6 == 1) {
                    if (auto crystal = CrystalPoint())
                        PressRelease(*crystal);
                    else
                        TapRock();
                } else {
                    TapRock();
                }
                if (actFrame_ > 1200)
                    Next(Act::Level);  // no crystal came: go on without a round
                break;
            case Act::Round:
                if (Minigame() && Minigame()->minigameRunnig) {
                    roundOverAt_ = actFrame_ + 1;
                    if (actFrame_ % 30 == 0)
                        PressReleaseHandler("MiniGameRock.DownPickel");
                } else {
                    // The result shows for a moment and the bar opens again.
                    TapAfter(roundOverAt_ + 120, "Menu.TapLevel", Act::Level);
                }
                break;
            case Act::Level:
                TapAfter(120, "Menu.TapShop", Act::Exchange);
                break;
            case Act::Exchange: {
                auto* wheel = Find<game::ExchangeGame>("Wheel");
                if (!wheel)
                    break;
                if (actFrame_ == 30) {
                    // A run converts the largest units of each stock; this player mined enough.
                    if (auto* data = Find<game::GameData>("GameData")) {
                        for (double* stock : {&data->amethyst, &data->topaz, &data->emerald})
                            *stock = std::max(*stock, 1e6);
                    }
                    PressReleaseHandler("ExchangeGame.HamsterJump");
                } else if (wheel->isRuning && actFrame_ % 40 == 0) {
                    PressReleaseHandler("ExchangeGame.HamsterJump");
                } else if (actFrame_ > 60 && !wheel->isRuning) {
                    const auto at = FindHandler("ExchangeGame.TapResultVerified");
                    if (at && at->x > -180 && at->x < 180) {
                        PressRelease(*at);
                        Next(Act::LeaveExchange);
                    }
                }
                if (actFrame_ > 1800)
                    Next(Act::LeaveExchange);
                break;
            }
            case Act::LeaveExchange:
                TapAfter(30, "Menu.TapMyRoom", Act::Room);
                break;
            case Act::Room:
                TapAfter(240, "Menu.TapFuniture", Act::Shop);
                break;
            case Act::Shop:
                if (actFrame_ < 260)
                    DragList();
                else
                    TapAfter(260, "FurnitureShop.TapBackButton", Act::RoomAgain);
                break;
            case Act::RoomAgain:
                TapAfter(60, "Menu.TapFunitureSelect", Act::Select);
                break;
            case Act::Select:
                if (actFrame_ < 140)
                    DragList();
                else
                    TapAfter(140, "FurnitureSelect.TapBackButton", Act::LeaveRoom);
                break;
            case Act::LeaveRoom:
                if (TapAfter(60, "Menu.TapMine", Act::Mine))
                    ++laps_;
                break;
        }
    }

    int64_t Frames() const { return frame_; }
    int Laps() const { return laps_; }
    const char* ActName() const { return kActNames[static_cast<int>(act_)]; }

  private:
    enum class Act {
        StartUp,
        Title,
        Mine,
        Crystal,
        Round,
        Level,
        Exchange,
        LeaveExchange,
        Room,
        Shop,
        RoomAgain,
        Select,
        LeaveRoom
    };
    static constexpr const char* kActNames[] = {
        "StartUp",       "Title", "Mine", "Crystal",   "Round",  "Level",    "Exchange",
        "LeaveExchange", "Room",  "Shop", "RoomAgain", "Select", "LeaveRoom"};

    void Next(Act act) {
        act_ = act;
        actFrame_ = 0;
        dragging_ = false;
        tapScene_ = nullptr;
    }

    template <class T>
    T* Find(const std::string& name) const {
        engine::Scene* scene = engine_.CurrentScene();
        engine::SceneObject* o = scene ? scene->FindAny(name) : nullptr;
        return o ? o->GetComponent<T>() : nullptr;
    }
    game::MiniGameRock* Minigame() const { return Find<game::MiniGameRock>("Rock003_minigame"); }

    std::optional<engine::Vec2> FindHandler(const std::string& handler) const {
        engine::Scene* scene = engine_.CurrentScene();
        return scene ? engine::FindTapTarget(*scene, handler) : std::nullopt;
    }

    void Queue(engine::PointerEvent::Kind kind, engine::Vec2 at) {
        engine_.GetInput().Queue({kind, 0, at});
    }
    // A press and a release in the same frame: a world hit area acts on the press, a button
    // on the release inside it.
    void PressRelease(engine::Vec2 at) {
        Queue(engine::PointerEvent::Kind::Press, at);
        Queue(engine::PointerEvent::Kind::Release, at);
    }
    bool PressReleaseHandler(const std::string& handler) {
        const auto at = FindHandler(handler);
        if (at)
            PressRelease(*at);
        return at.has_value();
    }
    // After `wait` frames in the act, taps the control (again every half second while the
    // scene stays, as a player taps a button that did not answer) and moves on to `next` in
    // the first frame of the scene it led to. True on that frame.
    bool TapAfter(int wait, const char* handler, Act next) {
        if (tapScene_ && engine_.CurrentScene() != tapScene_) {
            Next(next);
            return true;
        }
        if (actFrame_ >= wait && (actFrame_ - wait) % 30 == 0 && PressReleaseHandler(handler))
            tapScene_ = engine_.CurrentScene();
        return false;
    }

    void TapRock() {
        if (actFrame_ % 6 != 0)
            return;
        if (!rock_ || rockScene_ != engine_.CurrentScene()) {
            rock_ = FindHandler("Mine.TapMine");
            rockScene_ = engine_.CurrentScene();
        }
        if (!rock_)
            return;
        // Off the middle now and then, never on a crystal: this player only mines here.
        static constexpr engine::Vec2 kOffsets[] = {{0, 0}, {-40, 10}, {40, -10}, {0, -40}};
        for (const engine::Vec2 o : kOffsets) {
            const engine::Vec2 p{rock_->x + o.x, rock_->y + o.y};
            if (!CrystalCovers(p)) {
                PressRelease(p);
                return;
            }
        }
    }

    bool CrystalCovers(engine::Vec2 p) const {
        bool covered = false;
        engine_.CurrentScene()->ForEachObject([&](engine::SceneObject& o) {
            auto* d = o.GetComponent<game::Debri>();
            if (covered || !d || !d->IsCrystal() || o.IsPendingRemoval())
                return;
            if (auto* col = o.GetComponent<engine::Collider2D>(); col && col->OverlapPoint(p))
                covered = true;
        });
        return covered;
    }

    std::optional<engine::Vec2> CrystalPoint() const {
        std::optional<engine::Vec2> found;
        engine_.CurrentScene()->ForEachObject([&](engine::SceneObject& o) {
            auto* d = o.GetComponent<game::Debri>();
            if (found || !d || !d->Started() || !d->IsCrystal() || o.IsPendingRemoval())
                return;
            const engine::Vec3 p = o.Position();
            // Only one well inside the view: a player cannot tap what has fallen off screen.
            if (o.GetComponent<engine::Collider2D>() && p.y > -260 && std::abs(p.x) < 160)
                found = engine::Vec2{p.x, p.y};
        });
        return found;
    }

    // Drags the list down and back up over two seconds, again and again.
    void DragList() {
        auto* list = Find<game::ListScroll>("Content");
        if (!list || actFrame_ < 20)
            return;
        const int phase = (actFrame_ - 20) % 120;
        if (phase == 0) {
            dragFrom_ = {0, list->Object().Position().y - list->Scroll() - 80};
            Queue(engine::PointerEvent::Kind::Press, dragFrom_);
            dragging_ = true;
        } else if (dragging_ && phase == 119) {
            Queue(engine::PointerEvent::Kind::Release, dragFrom_);
            dragging_ = false;
        } else if (dragging_) {
            const float travel = static_cast<float>(phase < 60 ? phase : 120 - phase) * 4;
            Queue(engine::PointerEvent::Kind::Move, {dragFrom_.x, dragFrom_.y + travel});
        }
    }

    engine::Engine& engine_;
    Act act_ = Act::StartUp;
    int actFrame_ = 0;
    int64_t frame_ = 0;
    int laps_ = 0;
    std::optional<engine::Vec2> rock_;
    const engine::Scene* rockScene_ = nullptr;
    bool dragging_ = false;
    engine::Vec2 dragFrom_;
    const engine::Scene* tapScene_ = nullptr;  // where the act's leaving tap was made
    int roundOverAt_ = 0;
};

}  // namespace bench
