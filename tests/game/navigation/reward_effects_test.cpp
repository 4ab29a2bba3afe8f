// The shared payoffs: bursts play out and go without touching the game's random source, the
// world's picture shakes and comes to rest, gems land on their counter and bump it, and a
// count ends exactly on its final text even on a screen that writes the text every frame.

#include "navigation/reward_effects.h"

#include <cmath>
#include <string>

#include "game/game_test_kit.h"
#include "navigation/ui_effects.h"
#include "platform/particles.h"
#include "platform/ui.h"

namespace game::test {
namespace {

// Writes its text every frame, as the level screen writes its seed balance.
class WritesEveryFrame : public engine::Behaviour {
  public:
    // The text belongs to the same scene object as this behaviour, so the reference lasts as long
    // as it is used.
    explicit WritesEveryFrame(engine::UIText& text) : text_(text) {}
    // Public, so that a test can change what the screen would write.
    std::string value = "100";
    void Update() override { text_.SetText(value); }

  private:
    engine::UIText& text_;
};

class RewardEffectsTest : public GameTest {
  protected:
    RewardEffectsTest() {
        // The builder runs inside StartScene, so the pointers below are set before a test body
        // begins. The scene owns what they point to.
        Engine().RegisterScene("A", [this](engine::Scene& s) {
            shake = &s.CreateObject("Main Camera").AddComponent<ViewShake>();
            canvas = &s.CreateObject("Canvas");
            canvas->AddComponent<engine::Canvas>();
            engine::SceneObject& counter = s.CreateObject("Counter", canvas);
            counter.SetLocalPosition({100, 200, 0});
            text = &counter.AddComponent<engine::UIText>("100", 20);
            writer = &counter.AddComponent<WritesEveryFrame>(*text);
            bump = &counter.AddComponent<BumpOnChange>(*text);
        });
        StartScene("A");
    }
    // An object marked for removal may still be visited, so it is left out and counts as gone at
    // once.
    size_t Count(const char* name) {
        size_t n = 0;
        Scene().ForEachObject(
            [&](engine::SceneObject& o) { n += o.Name() == name && !o.IsPendingRemoval(); });
        return n;
    }
    // Rounds up to whole frames at 60 a second and adds two to spare: 0.4 s is 24 frames, so this
    // gives 26.
    int Frames(float seconds) { return static_cast<int>(std::ceil(seconds * 60)) + 2; }

    ViewShake* shake = nullptr;
    engine::SceneObject* canvas = nullptr;
    engine::UIText* text = nullptr;
    WritesEveryFrame* writer = nullptr;
    BumpOnChange* bump = nullptr;
};

TEST_F(RewardEffectsTest, BurstsPlayTheirCountAndGoWithoutDrawingFromTheGame) {
    // The queued number is a tripwire: it must still be waiting at the end, which proves that no
    // burst took a value from the game's random source.
    random.QueueInt(3);  // any draw of the game's would take it
    struct Case {
        bool sparkle;
        engine::SceneObject* parent;
        const char* name;
        float life;
    };
    // Sparkles are tried both without a parent and on the canvas; the puff is tried without a
    // parent.
    for (const Case c :
         {Case{true, nullptr, "Sparkles", SparkleLife}, Case{true, canvas, "Sparkles", SparkleLife},
          Case{false, nullptr, "Puff", PuffLife}}) {
        engine::SceneObject& o = c.sparkle ? SparkleBurst(Scene(), {10, 20, 0}, c.parent, {9})
                                           : SoftPuff(Scene(), {10, 20, 0}, c.parent, {5});
        EXPECT_EQ(o.Parent(), c.parent);
        // The burst removes itself, so a reference would dangle later. The id can still be asked,
        // and gives null once the object is gone.
        const engine::ObjectId id = o.Id();
        Step();
        ASSERT_TRUE(id.Get()) << c.name;
        EXPECT_EQ(id.Get()->GetComponent<engine::ParticleSystem>()->Particles().size(),
                  c.sparkle ? 9u : 5u);
        Step(Frames(c.life));
        EXPECT_FALSE(id.Get()) << c.name << " outlived its particles";
        EXPECT_EQ(Count(c.name), 0u);
    }
    EXPECT_EQ(random.Pending(), 1u);
}

TEST_F(RewardEffectsTest, TheShakeMovesOnlyThePictureAndComesToRest) {
    shake->Shake();
    float largest = 0;
    for (int i = 0; i < 10; ++i) {
        Step();
        const engine::Vec2 o = Scene().WorldDrawOffset();
        // Keeps the largest offset on either axis, since a single frame of a shake may happen to
        // pass close to zero.
        largest = std::max({largest, std::abs(o.x), std::abs(o.y)});
        EXPECT_LE(std::abs(o.x), ViewShake::Strength);
        EXPECT_LE(std::abs(o.y), ViewShake::Strength);
    }
    EXPECT_GT(largest, 1) << "a shake a player can see";
    Step(Frames(ViewShake::Duration));
    EXPECT_FALSE(shake->IsShaking());
    // Exactly zero, not merely near it: a remainder would leave the world's picture shifted for
    // good.
    EXPECT_EQ(Scene().WorldDrawOffset().x, 0);
    EXPECT_EQ(Scene().WorldDrawOffset().y, 0);
}

TEST_F(RewardEffectsTest, GemsLandOnTheirCounterBumpItAndGo) {
    Step(20);  // the counter's first value is not a change
    const engine::Vec3 to = text->Object().Position();
    FlyGemsToCounter(Scene(), *canvas, {0, -100, 0}, to, nullptr, 20, 3, 0, 3, bump);
    // All three exist before a frame has run, even if they go on to move at different times.
    EXPECT_EQ(Count("FlyingGem"), 3u);
    Step(10);
    float away = 0;
    Scene().ForEachObject([&](engine::SceneObject& o) {
        // The distance from the starting point (0, -100), hence the + 100 on y. A gem that has not
        // moved gives 0.
        if (o.Name() == "FlyingGem")
            away = std::max(away, std::hypot(o.Position().x, o.Position().y + 100));
    });
    EXPECT_GT(away, 20) << "they spring out from where they were won";
    const float landing = FlyToCounter::SpringTime + FlyToCounter::FlightTime;
    // The spring and the flight in frames, less the 10 already run, plus 6 to spare.
    Step(static_cast<int>(landing * 60) - 10 + 6);
    EXPECT_EQ(Count("FlyingGem"), 0u);
    EXPECT_GT(text->Object().LocalScale().x, 1) << "the counter bumps as they land";
}

TEST_F(RewardEffectsTest, ACountEndsExactlyOnItsTextOverAScreenThatWritesItsOwn) {
    auto format = [](double v) { return "+" + std::to_string(static_cast<long long>(v)); };
    // The writer puts the final amount on the text every frame. If the count did not write after
    // it, the text would read +250 at once and fail the check below 250.
    writer->value = "+250";  // the screen's own text for the amount
    CountText(*text, 0, 250, 0.5f, format);
    // The starting value is there straight away, before any frame has run.
    EXPECT_EQ(text->text, "+0");
    long long last = -1;
    // Half a second is 30 frames, so 29 stay just short of the end.
    for (int i = 0; i < 29; ++i) {
        // Starting from -1 lets the first value of 0 pass the comparison with the last one.
        Step();
        ASSERT_EQ(text->text.substr(0, 1), "+");
        const long long shown = std::stoll(text->text.substr(1));
        EXPECT_GE(shown, last) << "counts up, never back";
        EXPECT_LT(shown, 250) << "not there before its time, frame " << i;
        last = shown;
    }
    EXPECT_GT(last, 200) << "eases out: most of the way by the end";
    // Brings the total to 32 frames, past the 30 the count takes.
    Step(3);
    EXPECT_EQ(text->text, "+250");

    // Downwards too, on a text nobody else writes.
    writer->enabled = false;
    // With the writer off, nobody else can supply the closing text, so the count itself has to end
    // on 2660.
    CountText(*text, 5160, 2660, 0.4f, format);
    Step(Frames(0.4f));
    EXPECT_EQ(text->text, "+2660");
}

}  // namespace
}  // namespace game::test
