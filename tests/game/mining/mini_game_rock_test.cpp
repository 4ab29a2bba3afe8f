// The rock minigame's round in the real mine scene: the opening, the timer, the three ends with
// their texts and sounds, the payout, the putting away, the menu pause and the tutorial's hold.

#include "game/mining/mining_test_kit.h"
#include "mining/splinter.h"
#include "platform/particles.h"
#include "platform/ui.h"
#include "scenes/menu_bar.h"
#include "tutorial/tutorial.h"

namespace game::test {
namespace {

// Radians, as OpenRound takes them. With all four pieces on one spot a single drop can clear the
// rock. The pieces start at 90 degrees, already past the 96 that KnockOffAll waits for, so the
// rock first makes nearly a whole turn: 354 degrees, or 177 frames at two degrees a frame.
constexpr std::array<float, 4> kAllOnTop{kPi / 2, kPi / 2, kPi / 2, kPi / 2};
// Half a turn from the pickaxe, so a drop made soon after the opening meets no piece.
constexpr std::array<float, 4> kAllAtBottom{1.5f * kPi, 1.5f * kPi, 1.5f * kPi, 1.5f * kPi};

class MiniGameRockTest : public MineTest {
  protected:
    engine::UIText& ResultText() { return *Game().resultText; }
    float ResultX() { return Game().resultTextObj->Position().x; }
    const std::string& TimeText() { return Game().timeCount->text; }

    // Drops the pickaxe when the pieces (all on one spot) come to the top, and runs the frames
    // until they are off the rock.
    void KnockOffAll() {
        // Taken before the drop, because Pieces() leaves out anything already marked for removal.
        // The pointer is used only while the pieces are still on the rock.
        std::vector<engine::SceneObject*> pieces = Pieces();
        ASSERT_FALSE(pieces.empty());
        // The rock goes on turning while the pickaxe falls: at two degrees a frame and three
        // frames of fall, a piece at 96 degrees is at 90, the very top, when it is met.
        StepUntilAngle(*pieces[0], 96);
        DropPickel();
        // Ends as soon as the pieces are marked for removal, which can be before they have left
        // the rock's children. A test that needs the win frame must call StepUntilPiecesGone next.
        for (int i = 0; i < 10 && !Pieces().empty(); ++i)
            Step();
        // A fatal failure leaves only this helper; the calling test runs on.
        ASSERT_TRUE(Pieces().empty()) << "the drop missed";
    }
    // Steps frame by frame until the pieces' removal has been carried out, so that the next
    // frame is the one that sees the win.
    void StepUntilPiecesGone() {
        // Counts children rather than calling Pieces(), since a piece waiting for removal is still
        // a child and only the real count tells when it is gone.
        for (int i = 0; i < 20 && GameRock().ChildCount() != MiniGameRock::PermanentChildren; ++i)
            Step();
        ASSERT_EQ(GameRock().ChildCount(), MiniGameRock::PermanentChildren);
    }
};

TEST_F(MiniGameRockTest, OpeningPlacesThePartsAndShowsThePromptForASecond) {
    StartMine();
    engine::SceneObject& back = *Scene().Find("MinigameBack");
    EXPECT_EQ(back.Position().x, MiniGameRock::ParkX);
    EXPECT_EQ(GameRock().Position().x, MiniGameRock::ParkX);
    EXPECT_EQ(Scene().Find("Pickel")->Position(), Game().pickPosHide);
    EXPECT_EQ(Game().crackSprite->sprite, nullptr);
    // The rock's permanent children. The opening adds four pieces to them, which gives the 7
    // checked below.
    EXPECT_EQ(GameRock().ChildCount(), 3u);

    OpenRound(2, {0, kPi / 2, kPi, 1.5f * kPi}, 2.25f);
    EXPECT_EQ(back.Position().x, 0);
    EXPECT_EQ(back.Position().y, -95) << "only its x changes";
    EXPECT_EQ(Scene().Find("Pickel")->Position(), (engine::Vec3{0, 20, 0}));
    // Find passes over inactive objects, so a null result here means hidden, not destroyed.
    EXPECT_EQ(Scene().Find("Rock"), nullptr) << "the mining rock is hidden";
    EXPECT_EQ(Scene().Find("MineHamster"), nullptr);
    EXPECT_EQ(GameRock().Position().x, 0);
    EXPECT_EQ(GameRock().Position().y, -172);
    EXPECT_EQ(Game().rocktype, 2);
    EXPECT_EQ(Game().speed, 2.25f);
    EXPECT_EQ(Game().thisSpRndr->color, (engine::Color{0.3f, 0.9f, 0.5f, 0.9f}));
    ASSERT_EQ(Pieces().size(), 4u);
    EXPECT_EQ(GameRock().ChildCount(), 7u);
    for (engine::SceneObject* piece : Pieces()) {
        const engine::Vec3 p = piece->Position();
        // The pieces sit on a circle of radius 112 around the rock's centre at (0, -172), hence
        // the 172 added to y. The tolerance absorbs the rounding of positions worked out from
        // angles.
        EXPECT_NEAR(std::hypot(p.x, p.y + 172), 112, 1e-3);
        EXPECT_NE(piece->GetComponent<engine::Collider2D>(), nullptr);
    }
    EXPECT_EQ(ResultText().text, "破片を取り除こう！");
    EXPECT_EQ(ResultText().fontSize, 20);
    EXPECT_EQ(ResultX(), 0);
    EXPECT_FALSE(Scene().Find("TimeMeter")) << "the meter is hidden during the prompt";
    EXPECT_TRUE(Game().interval);
    EXPECT_TRUE(TheMenu().isPaused);
    EXPECT_EQ(Game().time, 0) << "the timer does not count during the opening pause";
    EXPECT_EQ(Data().tutorial, 22);

    PassOpeningPause();
    EXPECT_EQ(ResultX(), MiniGameRock::ResultParkX);
    EXPECT_EQ(ResultText().fontSize, 50);
    EXPECT_EQ(Game().resultTextObj->LocalScale().x, 1);
    // The first frame after the pause is already counted, so the timer starts at 1 here and the
    // meter comes back with it.
    Step();
    EXPECT_EQ(Game().time, 1);
    EXPECT_NE(Scene().Find("TimeMeter"), nullptr);
}

TEST_F(MiniGameRockTest, TheTimerShowsTenthsOfTheRoundAndRunsOutOnThe601stFrame) {
    StartMine();
    OpenRound(0, {0, 0, 0, 0});
    // Keep the pieces on: a turning rock never brings them under a resting pickaxe.
    PassOpeningPause();
    std::vector<std::string> shown;
    for (int frame = 1; frame <= 600; ++frame) {
        Step();
        shown.push_back(TimeText());
        ASSERT_TRUE(Game().minigameRunnig) << "counted frame " << frame;
    }
    // The number shown is (600 - frame) / 10 without its remainder: frames 1 to 10 give 599..590,
    // so 59; frame 11 gives 589, so 58; frame 590 gives 10, so 1; from 591 on less than ten are
    // left, so 0.
    for (int frame = 1; frame <= 10; ++frame)
        EXPECT_EQ(shown[frame - 1], "残り時間:59") << frame;
    EXPECT_EQ(shown[10], "残り時間:58");
    EXPECT_EQ(shown[589], "残り時間:1");
    for (int frame = 591; frame <= 600; ++frame)
        EXPECT_EQ(shown[frame - 1], "残り時間:0") << frame;
    EXPECT_FLOAT_EQ(Game().timeMeter->fillAmount, 0);
    EXPECT_EQ(Game().time, 600);
    // Empties the recorded sounds, so that the check after the next frame hears that frame alone.
    Sounds();

    // Frame 600 brings the count to its limit with the round still running; the end comes one
    // frame later, while the text stays at 0.
    Step();  // the 601st counted frame
    EXPECT_EQ(TimeText(), "残り時間:0");
    EXPECT_FALSE(Game().minigameRunnig);
    EXPECT_EQ(ResultText().text, "時間切れ!");
    EXPECT_EQ(ResultX(), 0);
    EXPECT_TRUE(Sounds().empty()) << "time-up plays nothing";
    EXPECT_EQ(Game().crack, 0);
    EXPECT_EQ(GameRock().Position().x, MiniGameRock::ParkX) << "the rock leaves at once";
    EXPECT_FALSE(TheMenu().isPaused);
    engine::SceneObject* burst = Scene().Find("MinigameBrokenEffect");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->Position(), (engine::Vec3{0, -172, 0}));
    EXPECT_EQ(Pieces().size(), 4u) << "the pieces stay until the putting away";
    EXPECT_EQ(Data().amethyst, 2) << "only the crystal's tap paid";

    // The putting away comes half a second after the end, which is 30 frames. Stopping at 29 and
    // then stepping once pins the exact frame.
    Step(29);
    EXPECT_EQ(Pieces().size(), 4u);
    Step();
    EXPECT_TRUE(Pieces().empty());
    EXPECT_EQ(Scene().Find("MinigameBack")->Position().x, MiniGameRock::ParkX);
    EXPECT_EQ(Scene().Find("Pickel")->Position(), Game().pickPosHide);
    EXPECT_EQ(GameRock().Position(), (engine::Vec3{MiniGameRock::ParkX, -172, 0}));
    EXPECT_EQ(ResultX(), MiniGameRock::ResultParkX);
    EXPECT_EQ(Game().resultTextObj->LocalScale().x, 1);
    ASSERT_NE(Scene().Find("Rock"), nullptr);
    EXPECT_NE(Scene().Find("MineHamster"), nullptr);
    // Being found only shows that the object is active; its renderer has a flag of its own that
    // must be on as well.
    EXPECT_TRUE(Scene().Find("Rock")->GetComponent<engine::SpriteRenderer>()->enabled);
}

TEST_F(MiniGameRockTest, TheMenuIsPausedWhileARoundRuns) {
    StartMine();
    OpenRound(0, kAllOnTop);
    // Only one frame, because the bar is already sliding away: twelve frames into the round its
    // buttons are out of play and TapHandler would have nothing to tap.
    Step();
    ASSERT_TRUE(TheMenu().isPaused);
    Sounds();
    TapHandler("Menu.TapLevel");
    EXPECT_EQ(Scene().Name(), "Mine");
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Sounds/TapCancel"});
}

// The round's rock reaches below the bar's top: the bar slides out of view for the round, takes
// no taps there, and comes back when the parts are put away.
TEST_F(MiniGameRockTest, TheMenuBarMakesWayForTheRoundAndComesBackAfterIt) {
    StartMine();
    engine::SceneObject& bar = *Scene().Find("MenuBar");
    const float restY = bar.Position().y;
    // The bar is 35 high above its centre and the view ends at -320, so at -285 it stands right on
    // the lower edge. To be hidden its centre has to sink below -355.
    EXPECT_EQ(restY, -285);
    OpenRound(0, kAllOnTop);
    Step(6);
    EXPECT_LT(bar.Position().y, restY) << "sliding";
    EXPECT_FALSE(TheMenu().OutOfView());
    Step(6);  // 0.2 s in all
    EXPECT_TRUE(TheMenu().OutOfView());
    EXPECT_LT(bar.Position().y + 35, -320) << "the bar's top is below the view";
    EXPECT_FALSE(FindHandler("Menu.TapLevel").has_value()) << "its buttons are out of play";
    Sounds();
    // Tapped by position, since the handler can no longer be looked up once the bar is out of
    // view.
    TapAt(MenuBarLayout::ButtonX(2), bar.Position().y);
    EXPECT_TRUE(Sounds().empty()) << "a bar out of view takes no taps";
    EXPECT_TRUE(TheMenu().isPaused);

    // The opening pause is not waited for separately: the near whole turn that the pieces need
    // takes longer than the pause.
    KnockOffAll();
    StepUntilPiecesGone();
    // The first of these frames sees the win and the putting away is 30 frames after that, so at
    // 20 the menu is free again but the bar has not started back.
    Step(20);
    EXPECT_FALSE(TheMenu().isPaused);
    EXPECT_TRUE(TheMenu().OutOfView()) << "out of view until the parts are put away";
    Step(12);  // the putting away, 0.5 s after the end
    EXPECT_FALSE(TheMenu().OutOfView());
    // The way back takes 0.2 s like the way out, so twelve more frames bring the bar to rest.
    Step(12);
    EXPECT_EQ(bar.Position().y, restY);
    ASSERT_NE(Scene().Find("MenuLevel"), nullptr);
    TapHandler("Menu.TapLevel");
    EXPECT_EQ(Scene().Name(), "Level");
}

TEST_F(MiniGameRockTest, WinningAtRockTypeZeroPaysExactlyThirtyTimes) {
    StartMine();
    OpenRound(0, kAllOnTop);
    PassOpeningPause();
    Sounds();
    KnockOffAll();
    // One sound for each piece, and no miss sound among them.
    EXPECT_EQ(Sounds(), std::vector<std::string>(4, "Sounds/MgRemove"));
    StepUntilPiecesGone();
    // An empty bonus range: the draw gives its lower end with nothing scripted.
    Step();
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Sounds/MgSuccess"});
    EXPECT_FALSE(Game().minigameRunnig);
    EXPECT_EQ(Game().bonusMagnf, 30);
    // The 2 came from the tap that threw the crystal; the win pays that amount thirty times over,
    // 60 more, which is also the text of the pop.
    EXPECT_EQ(Data().amethyst, 2 + 2 * 30);
    EXPECT_EQ(Data().topaz, 1);
    EXPECT_EQ(Data().emerald, 0);
    EXPECT_EQ(ResultText().text, "成功!");
    EXPECT_EQ(ResultX(), 0);
    EXPECT_EQ(GameRock().Position().x, MiniGameRock::ParkX);
    engine::SceneObject* pop = LastPop();
    ASSERT_NE(pop, nullptr);
    auto* text = pop->GetComponent<engine::UIText>();
    EXPECT_NE(text->text, "+60") << "the bonus counts up to its text";
    EXPECT_EQ(text->fontSize, 60);
    EXPECT_EQ(text->color, (engine::Color{0.8f, 0.4f, 1.0f, 1}));
    // The bonus rises from above "成功!": its letters (50 high, grown twice) end at y -40.
    EXPECT_EQ(Game().resultTextObj->Position().y, -90);
    EXPECT_EQ(pop->LocalPosition().x, 0);
    // With a font size of 60 the letters reach 30 below their centre, so the two bounds place the
    // pop's centre between -10 and 0.
    EXPECT_GT(pop->LocalPosition().y - text->fontSize / 2, -40);
    EXPECT_LT(pop->LocalPosition().y - text->fontSize / 2, -30) << "and starts close above it";
    EXPECT_EQ(Data().tutorial, 22) << "a win outside step 7 does not advance the tutorial";

    // The pickaxe stays usable until the putting away: a miss there still cracks the rock.
    Step(10);
    DropPickel();
    Step(5);
    EXPECT_EQ(Game().crack, 1);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Sounds/MgMiss"});
    // Runs past the putting away, which resets the cracks, and past the end of the count. The
    // pop's text is still read afterwards, so the pop has to live that long.
    Step(25);
    EXPECT_EQ(text->text, "+60") << "and ends on exactly it";
    EXPECT_EQ(Game().crack, 0);
    EXPECT_EQ(Game().crackSprite->sprite, nullptr);
}

TEST_F(MiniGameRockTest, ALevelFiveWinPaysFiveKindsAndOneDiamond) {
    StartMine(22, 16, 5);
    OpenRound(4, kAllOnTop);
    GameData& d = Data();
    // The tap that opened the round has paid already, so the win is measured as a difference.
    const double before[6] = {d.amethyst, d.topaz, d.emerald, d.sapphire, d.ruby, d.diamond};
    PassOpeningPause();
    KnockOffAll();
    StepUntilPiecesGone();
    // The win frame: the four knocked-off pieces' fragments take their turns first, then the
    // bonus is drawn from 30 to 69 for rock type 4.
    for (int i = 0; i < 4; ++i)
        random.QueueInt(180);
    // Scripted draws are handed out in the order queued. Queued ahead of the fragments' four, this
    // 45 would go to a fragment and the bonus would be taken from a 180.
    random.QueueInt(45);
    Step();
    // Nothing left over shows that the frame took all five draws, so the 45 did reach the bonus.
    EXPECT_EQ(random.Pending(), 0u);
    EXPECT_EQ(Game().bonusMagnf, 45);
    EXPECT_EQ(d.amethyst - before[0], 65536.0 * 45);
    EXPECT_EQ(d.topaz - before[1], 8300.0 * 45 + 1);
    EXPECT_EQ(d.emerald - before[2], 1031.0 * 45 + 1);
    EXPECT_EQ(d.sapphire - before[3], 81.0 * 45 + 1);
    EXPECT_EQ(d.ruby - before[4], 1.0 * 45 + 1);
    EXPECT_EQ(d.diamond - before[5], 1);
    auto* text = LastPop()->GetComponent<engine::UIText>();
    // The count's length in frames at 60 a second, and one more so that the final value has been
    // written.
    Step(static_cast<int>(MiniGameRock::BonusCountTime * 60) + 1);
    EXPECT_EQ(text->text, "+45") << "the last kind paid in bulk is shown, once counted";
    EXPECT_EQ(text->color, (engine::Color{1.0f, 0.2f, 0.5f, 1}));
}

TEST_F(MiniGameRockTest, TheFifthMissLosesTheRound) {
    StartMine();
    OpenRound(2, kAllAtBottom);
    PassOpeningPause();
    // From the lower right the pieces need more than a half turn to reach the top again.
    StepUntilAngle(*Pieces()[0], -30);
    // Four pictures for five misses: the fifth keeps the last one, which is why the index below
    // stops at 3.
    const char* cracks[] = {"Sprites/Mine/Crack_minigame001", "Sprites/Mine/Crack_minigame002",
                            "Sprites/Mine/Crack_minigame003", "Sprites/Mine/Crack_minigame004"};
    Sounds();
    NewLog();
    // From -30 degrees the pieces need 240 more to the top, about 120 frames. The five drops with
    // their waits take under 90, so no piece comes under the pickaxe.
    for (int miss = 1; miss <= 5; ++miss) {
        // Well below the top: each drop meets nothing. Wait out the previous shake first.
        Step(miss == 5 ? 20 : 0);
        const engine::Vec3 pick = Scene().Find("Pickel")->Position();
        ASSERT_EQ(pick.y, 20);
        // One scale for each of the three splinters, in the order in which they are made. They are
        // queued just before the drop so that no earlier frame can take them.
        random.QueueFloat(0.2f).QueueFloat(0.5f).QueueFloat(0.55f);
        DropPickel();
        Step(4);  // the check runs 0.075 s after the press, in the fifth frame
        EXPECT_EQ(random.Pending(), 0u) << "miss " << miss;
        EXPECT_EQ(Game().crack, miss);
        EXPECT_EQ(Sounds(), std::vector<std::string>{"Sounds/MgMiss"}) << "miss " << miss;
        // With no crack picture the comparison fails on an empty string instead of reading through
        // a null sprite.
        const char* shown =
            Game().crackSprite->sprite ? Game().crackSprite->sprite->path.c_str() : "";
        EXPECT_STREQ(shown, cracks[miss <= 4 ? miss - 1 : 3]) << "miss " << miss;
        // The first four misses shake the rock and the fifth does not. That can only be seen if
        // the fourth shake is over, hence the longer wait before the last drop.
        EXPECT_EQ(Scene().Tweens().IsTweening(GameRock()), miss <= 4) << "miss " << miss;
        // Three splinters below where the pickaxe was, scaled as drawn and in the rock's colour.
        std::vector<engine::SceneObject*> splinters;
        Scene().ForEachObject([&](engine::SceneObject& o) {
            auto* s = o.GetComponent<Splinter>();
            // Splinters of earlier misses may still be flying. Those just made have not had their
            // creation step, which sets them apart.
            if (s && !s->Started())
                splinters.push_back(&o);
        });
        // Read again because the pickaxe is still on its way in this frame and no longer at the
        // height noted before the drop.
        const engine::Vec3 pickNow = Scene().Find("Pickel")->Position();
        ASSERT_EQ(splinters.size(), 3u) << "miss " << miss;
        const float scales[] = {0.2f, 0.5f, 0.55f};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(splinters[i]->LocalScale().x, scales[i]);
            EXPECT_EQ(splinters[i]->GetComponentInChildren<engine::SpriteRenderer>()->color,
                      Game().ColEm);
            EXPECT_FLOAT_EQ(splinters[i]->Position().x, pickNow.x);
            EXPECT_FLOAT_EQ(splinters[i]->Position().y, pickNow.y - 60);
        }
        ASSERT_EQ(Pieces().size(), 4u);
        if (miss < 5) {
            EXPECT_TRUE(Game().minigameRunnig);
            // A drop keeps the pickaxe busy for 0.15 s, nine frames; these let it return to y 20,
            // as the next pass asserts.
            Step(8);
        }
    }
    EXPECT_EQ(LogCount(NewLog(), "タップ"), 5);
    // The fifth miss only raises the count; the loss is noticed in the following frame, just as a
    // win is.
    Step();
    EXPECT_FALSE(Game().minigameRunnig);
    EXPECT_EQ(ResultText().text, "失敗!");
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Sounds/MgFault"});
    EXPECT_EQ(Game().crack, 5) << "the crack count stays until the putting away";
    engine::SceneObject* burst = Scene().Find("MinigameBrokenEffect");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->GetComponent<engine::ParticleSystem>()->startColor, Game().ColEm);
    // This shake belongs to the end of the round, as the fifth miss itself started none.
    EXPECT_TRUE(Scene().Tweens().IsTweening(GameRock())) << "the broken rock shakes";

    DropPickel();
    EXPECT_TRUE(NewLog().empty()) << "the broken rock refuses the pickaxe";
    // Together with the frames of the refused tap this reaches the putting away, 30 frames after
    // the loss.
    Step(28);
    EXPECT_EQ(Game().crack, 0);
    EXPECT_EQ(Game().crackSprite->sprite, nullptr);
    EXPECT_TRUE(Pieces().empty());
}

TEST_F(MiniGameRockTest, ADropTouchingTwoPiecesKnocksBothOff) {
    StartMine();
    // Two pieces at the top and two opposite, so the drop can reach the first pair only and the
    // round has to go on.
    OpenRound(0, {kPi / 2, kPi / 2, 1.5f * kPi, 1.5f * kPi});
    PassOpeningPause();
    std::vector<engine::SceneObject*> pieces = Pieces();
    StepUntilAngle(*pieces[0], 96);
    Sounds();
    DropPickel();
    Step(4);
    EXPECT_EQ(Pickel().contact, 2);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sounds/MgRemove", "Sounds/MgRemove"}));
    EXPECT_EQ(Game().crack, 0);
    EXPECT_EQ(Game().crackSprite->sprite, nullptr);
    // Three permanent children and the two pieces at the bottom: the removal has already been
    // carried out.
    EXPECT_EQ(GameRock().ChildCount(), 5u);
    EXPECT_TRUE(Game().minigameRunnig);
    // Each knocked-off piece flies away upward as a minigame fragment.
    std::vector<Debri*> flying = Fragments();
    ASSERT_EQ(flying.size(), 2u);
    std::vector<float> heights;
    for (Debri* f : flying) {
        EXPECT_FALSE(f->main);
        // A span of sixty whole degrees around 180, which sends the piece upward, as the heights
        // compared below confirm.
        EXPECT_GE(f->Object().Rotation(), 150);
        EXPECT_LE(f->Object().Rotation(), 209);
        EXPECT_EQ(f->Object().GetComponent<engine::Collider2D>(), nullptr);
        heights.push_back(f->Object().Position().y);
    }
    Step(3);
    for (size_t i = 0; i < flying.size(); ++i)
        EXPECT_GT(flying[i]->Object().Position().y, heights[i]);
}

// The four refusals: the opening pause, a drop under way, the tutorial's hold, a broken rock.
TEST_F(MiniGameRockTest, PickaxeTapsAreRefusedInFourCases) {
    StartMine();
    OpenRound(0, kAllAtBottom);
    engine::SceneObject& pick = *Scene().Find("Pickel");
    // A drop that is accepted writes a line to the log, so an empty log and a pickaxe still at y
    // 20 together show a refusal. The log is emptied first to leave out earlier lines.
    auto refused = [&](const char* why) {
        NewLog();
        DropPickel();
        EXPECT_TRUE(NewLog().empty()) << why;
        EXPECT_EQ(pick.Position().y, 20) << why;
    };
    refused("opening pause");
    PassOpeningPause();

    Data().tutorial = 4;
    refused("tutorial hold");
    // Put back so that the hold cannot be the cause of the refusals that follow.
    Data().tutorial = 22;

    // Pressed and released by hand on the panel's centre instead of through DropPickel, so that
    // the state during the drop can be looked at.
    runner->Press(0, -95);
    Step();
    EXPECT_TRUE(Game().pickDown);
    runner->Release(0, -95);
    NewLog();
    runner->Press(0, -95);
    Step();
    EXPECT_TRUE(NewLog().empty()) << "a drop under way";
    runner->Release(0, -95);
    Step(12);
    EXPECT_FALSE(Game().pickDown) << "ready again after 0.15 s";

    // Taps are handled before the per-frame steps, so the press arrives while the round is still
    // running and it is the crack count that refuses it.
    Game().crack = Game().crackLimit;
    NewLog();
    runner->Press(0, -95);
    Step();
    EXPECT_TRUE(NewLog().empty()) << "a broken rock";
}

class TutorialHoldTest : public MiniGameRockTest, public ::testing::WithParamInterface<int> {};

TEST_P(TutorialHoldTest, TheRoundStandsStillAtTutorialStepsThreeToSix) {
    StartMine();
    OpenRound(0, kAllAtBottom);
    PassOpeningPause();
    // Lets the rock turn and the timer count a little, so that the values kept below are not
    // merely the starting ones.
    Step(5);
    // A running round keeps the menu paused. Cleared by hand, the flag would show if the held
    // round still wrote to it.
    TheMenu().isPaused = false;
    Data().tutorial = GetParam();
    const float turn = GameRock().Rotation();
    const int time = Game().time;
    Step(30);
    EXPECT_EQ(GameRock().Rotation(), turn);
    EXPECT_EQ(Game().time, time);
    EXPECT_FALSE(TheMenu().isPaused) << "the hold does not touch the menu";
    // Outside the hold this ends the round as lost in the next frame, so a round still running
    // shows that the check was skipped.
    Game().crack = Game().crackLimit;
    Step();
    EXPECT_TRUE(Game().minigameRunnig) << "no end is checked";
}

INSTANTIATE_TEST_SUITE_P(Steps, TutorialHoldTest, ::testing::Values(3, 4, 5, 6));

// The tutorial's way through the minigame: the first panel, the crystal at step 3 (which
// advances the tutorial at once), the round held until the second panel is closed, and the win
// at step 7 that advances it again.
TEST_F(MiniGameRockTest, TheTutorialHoldsTheRoundUntilItsSecondPanelIsClosed) {
    StartMine(2);
    EXPECT_EQ(Data().tutorial, 3);
    Step(30);
    TapHandler("Tutorial.TapTutorialWindow");
    EXPECT_NE(FindText("結晶の付いた破片をタップしよう！"), nullptr);
    // Step 3 is the first at which a thrown fragment can be a crystal, so no round could be opened
    // from a rock tap before it.
    OpenRound(0, kAllOnTop);
    EXPECT_EQ(Data().tutorial, 4) << "opening at step 3 calls the second step at once";
    EXPECT_NE(FindText("結晶の付いた破片をタップ：達成！"), nullptr);
    const float turn = GameRock().Rotation();
    // Well beyond the one-second opening pause, so the rock and timer standing still afterwards is
    // the hold's doing.
    Step(150);
    EXPECT_EQ(Data().tutorial, 6);
    EXPECT_EQ(GameRock().Rotation(), turn) << "held still";
    EXPECT_EQ(Game().time, 0);
    EXPECT_FALSE(Game().interval) << "the opening pause ran out meanwhile";
    NewLog();
    Game().DownPickel();  // the panel covers the screen; the pickaxe refuses in any case
    EXPECT_TRUE(NewLog().empty());

    Step(30);
    TapHandler("Tutorial.TapTutorialWindow2");
    EXPECT_EQ(Data().tutorial, 7);
    EXPECT_GT(Game().time, 0) << "the timer counts at once";
    KnockOffAll();
    StepUntilPiecesGone();
    Step();
    EXPECT_EQ(ResultText().text, "成功!");
    EXPECT_EQ(Data().tutorial, 8);
    EXPECT_NE(FindText("ミニゲームを成功させる：達成！"), nullptr);
}

TEST_F(MiniGameRockTest, LosingOrTimingOutNeverAdvancesTheTutorial) {
    StartMine();
    OpenRound(0, kAllAtBottom);
    PassOpeningPause();
    // The step at which a win would move the tutorial on to 8; at another step the test would
    // prove nothing.
    Data().tutorial = 7;
    Game().crack = Game().crackLimit;
    Step();
    EXPECT_EQ(ResultText().text, "失敗!");
    EXPECT_EQ(Data().tutorial, 7);
}

TEST_F(MiniGameRockTest, OpeningAgainDuringARoundOnlyDrawsANewSpeed) {
    StartMine();
    OpenRound(1, kAllAtBottom, 2.0f);
    PassOpeningPause();
    Step(10);
    const int time = Game().time;
    // Moved off its place so that finding it at y 20 again shows that the second call positions it
    // anew.
    Scene().Find("Pickel")->SetPosition({0, 30, 0});
    // One float only: a call that also drew a rock type or piece angles would take more than is
    // scripted and change the values checked below.
    random.QueueFloat(2.4f);
    Game().MoveMiniGame();
    EXPECT_EQ(random.Pending(), 0u) << "only the speed is drawn";
    EXPECT_EQ(Game().speed, 2.4f);
    EXPECT_EQ(Game().rocktype, 1);
    EXPECT_EQ(Game().time, time);
    EXPECT_EQ(Pieces().size(), 4u);
    EXPECT_FALSE(Game().interval);
    EXPECT_EQ(Scene().Find("Pickel")->Position(), (engine::Vec3{0, 20, 0}));
    EXPECT_EQ(Scene().Find("MinigameBack")->Position().x, 0);
    // FindAny also returns inactive objects, which Find does not, so the hidden rock can be asked
    // for its state.
    EXPECT_EQ(Scene().FindAny("Rock")->ActiveSelf(), false);
    Step();
    // Counting goes straight on; a second opening pause would have held the timer.
    EXPECT_EQ(Game().time, time + 1);
}

TEST_F(MiniGameRockTest, TapsGoToTheRockOrToThePanelNeverBoth) {
    StartMine();
    TapRock();
    EXPECT_TRUE(NewLog().empty()) << "the parked panel takes no tap";
    EXPECT_EQ(Data().amethyst, 2);
    OpenRound(0, kAllAtBottom);
    PassOpeningPause();
    // Read after the opening, whose own tap on the rock has paid as well.
    const double amethyst = Data().amethyst;
    // The same point that TapRock used above: with the panel parked it reached the rock, now it
    // reaches the panel.
    TapAt(0, -100);
    EXPECT_EQ(LogCount(NewLog(), "タップ"), 1);
    EXPECT_EQ(Data().amethyst, amethyst) << "the hidden rock takes no tap";
}

}  // namespace
}  // namespace game::test
