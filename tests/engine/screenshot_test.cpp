// The renderer end to end: an engine test scene (turned, scaled, tinted and sorted sprites, a
// turned round one, particles, a radial and a horizontal fill, a slider, multi-line and aligned
// texts, the banner strip, a parked panel) drawn by the desktop backend's headless path (SDL's
// offscreen driver and the software renderer) into a PNG, and compared with the reference picture
// checked in beside the test sprites.
//
// After a deliberate change to the drawing, regenerate the reference with
//   HM_UPDATE_SCREENSHOTS=1 ./engine_screenshot_test
// and look at tests/data/screenshot/reference.png before committing it.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/font_locator.h"
#include "platform/headless.h"
#include "platform/particles.h"
#include "platform/sdl/desktop_app.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(HM_TEST_DATA_DIR) / "screenshot";
const fs::path kReference = kData / "reference.png";
constexpr int kWidth = 480;  // wider than 9:16, so the letterbox shows at the sides
constexpr int kHeight = 800;
// A pixel differs when a channel is off by more than this; the picture matches when few do.
constexpr int kChannelTolerance = 40;
constexpr double kMaxDifferingShare = 0.002;

void BuildTestScene(Scene& s, Resources& resources) {
    const Sprite* box = resources.LoadSprite("Box");
    const Sprite* ball = resources.LoadSprite("Ball");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(ball, nullptr);
    auto sprite = [&](const char* name, const Sprite* picture, int order,
                      Vec3 at) -> SpriteRenderer& {
        SceneObject& o = s.CreateObject(name);
        o.SetLocalPosition(at);
        return o.AddComponent<SpriteRenderer>(picture, order);
    };
    SpriteRenderer& floor = sprite("floor", box, -1, {0, 150});
    floor.Object().SetLocalScale({5, 1, 1});
    floor.color = {0.8f, 1.0f, 0.85f, 1};
    // Made after the turned box but below it: sorting order beats scene order.
    SpriteRenderer& turned = sprite("turned", box, 1, {-60, 190});
    turned.Object().SetLocalRotation(30);
    turned.Object().SetLocalScale({1.5f, 1.5f, 1});
    turned.color = {1.0f, 0.8f, 0.9f, 1};
    sprite("under", ball, 0, {-40, 170});
    SpriteRenderer& stretched = sprite("stretched", ball, 2, {100, 200});
    stretched.Object().SetLocalScale({2, 1, 1});
    stretched.flipX = true;
    stretched.color = {0.6f, 0.8f, 1.0f, 0.6f};
    sprite("edge", box, 0, {175, 90});  // cut by the view's right edge
    // Round, so drawn as a polygon within its circle: its red corners never show.
    SpriteRenderer& coin = sprite("coin", resources.LoadSprite("Coin"), 0, {-130, 90});
    coin.Object().SetLocalRotation(40);
    // Wholly in the letterbox bar: never seen.
    sprite("in-the-bar", ball, 0, {186, 60}).Object().SetLocalScale({0.2f, 0.2f, 1});
    sprite("far", box, 0, {500, 0});
    // Soft dots over the stretched ball, frozen in place for the picture.
    SceneObject& burst = s.CreateObject("burst");
    burst.SetLocalPosition({100, 230});
    auto& dots = burst.AddComponent<ParticleSystem>();
    dots.seed = 3;
    dots.burstCount = 8;
    dots.emitRadius = 40;
    dots.startSpeed = {0, 0};
    dots.gravity = {0, 0};
    dots.lifetime = {10, 10};
    dots.startSize = {10, 22};
    dots.SetStartColor({1, 0.85f, 0.3f, 0.9f});

    SceneObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto ui = [&](const char* name, Vec3 at) -> SceneObject& {
        SceneObject& o = s.CreateObject(name, &canvas);
        o.SetLocalPosition(at);
        return o;
    };
    auto& radial = ui("radial", {-90, 0})
                       .AddComponent<UIImage>(nullptr, Vec2{120, 120}, Color{1, 0.7f, 0.3f, 1});
    radial.fillMethod = FillMethod::Radial;
    radial.fillAmount = 0.7f;
    ui("track", {90, 0})
        .AddComponent<UIImage>(nullptr, Vec2{140, 60}, Color{0.5f, 0.4f, 0.3f, 0.35f});
    auto& bar = ui("bar", {90, 0}).AddComponent<UIImage>(box, Vec2{140, 60});
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillAmount = 0.4f;
    auto& slider = ui("slider", {0, -110}).AddComponent<UISlider>();
    slider.size = {280, 24};
    slider.value = 0.65f;
    slider.handleSprite = ball;
    auto& lines =
        ui("lines", {0, -200}).AddComponent<UIText>("ハムスター\nマイン 123", 28, kOutlineBrown);
    lines.size = {300, 80};
    auto& left = ui("left", {0, -265}).AddComponent<UIText>("左 left", 18, Color::White());
    left.size = {300, 30};
    left.align = TextAlign::Left;
    left.outline = true;
    auto& right =
        ui("right", {0, -295}).AddComponent<UIText>("右 right", 18, Color{0.2f, 0.5f, 0.3f, 1});
    right.size = {300, 30};
    right.align = TextAlign::Right;
    ui("parked-panel", {500, 0}).AddComponent<UIPanel>(nullptr, Vec2{300, 300}, Color{1, 0, 0, 1});
}

std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> LoadRgb(const fs::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    SDL_Surface* rgb =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
    if (loaded)
        SDL_FreeSurface(loaded);
    return {rgb, SDL_FreeSurface};
}

TEST(ScreenshotTest, TestSceneMatchesTheReference) {
    HeadlessRunner::Options options;
    options.resourceRoots = {kData};
    HeadlessRunner runner(options);
    Engine& engine = runner.GetEngine();
    engine.RegisterScene("Test", [&](Scene& s) { BuildTestScene(s, runner.GetResources()); });
    ASSERT_TRUE(engine.StartWith("Test"));
    runner.Step(1);

    std::string error;
    const auto font = FontLocator::Find(error);
    ASSERT_TRUE(font) << error;
    DesktopServices services(runner.GetResources());
    services.LoadBanner({});  // no banner picture among the test sprites: the plain strip
    DesktopConfig config;
    config.width = kWidth;
    config.height = kHeight;
    config.headless = true;
    config.pictures = true;
    config.font = *font;
    config.services = &services;
    auto app = DesktopApp::Start(config, runner.GetLog(), error);
    ASSERT_TRUE(app) << error;

    const fs::path actual = fs::path(HM_BINARY_DIR) / "screenshot_test_actual.png";
    ASSERT_TRUE(app->WriteScreenshot(engine, actual, error)) << error;

    if (const char* update = std::getenv("HM_UPDATE_SCREENSHOTS"); update && *update == '1') {
        fs::copy_file(actual, kReference, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "wrote " << kReference << "; look at it before committing";
    }

    auto got = LoadRgb(actual);
    auto want = LoadRgb(kReference);
    ASSERT_TRUE(got) << "cannot read " << actual;
    ASSERT_TRUE(want) << "cannot read " << kReference << " (HM_UPDATE_SCREENSHOTS=1 makes it)";
    ASSERT_EQ(got->w, want->w);
    ASSERT_EQ(got->h, want->h);
    long differing = 0;
    for (int y = 0; y < got->h; ++y) {
        const auto* a = static_cast<const Uint8*>(got->pixels) + y * got->pitch;
        const auto* b = static_cast<const Uint8*>(want->pixels) + y * want->pitch;
        for (int x = 0; x < got->w * 3; x += 3) {
            for (int c = 0; c < 3; ++c) {
                if (std::abs(int(a[x + c]) - int(b[x + c])) > kChannelTolerance) {
                    ++differing;
                    break;
                }
            }
        }
    }
    const double share = static_cast<double>(differing) / (got->w * got->h);
    EXPECT_LE(share, kMaxDifferingShare) << differing << " pixels differ from " << kReference
                                         << "; this run's picture is " << actual;
}

// A scene fresh from its builder is not shown: its builder lays out a red cover that its
// creation step takes away, as the game's scenes build markers and prompts that their creation
// steps hide. Until that step has run the last picture stays; then the scene's own shows.
class TakeAwayOnStart : public Behaviour {
  public:
    void Start() override { Object().SetActive(false); }
};

TEST(ScreenshotTest, ANewSceneIsShownOnlyOnceItsCreationStepsHaveRun) {
    HeadlessRunner::Options options;
    options.resourceRoots = {kData};
    HeadlessRunner runner(options);
    Engine& engine = runner.GetEngine();
    auto fill = [](Scene& s, const char* name, Color colour) -> SceneObject& {
        SceneObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& o = s.CreateObject(name, &canvas);
        o.AddComponent<UIImage>(nullptr, Vec2{360, 640}, colour);
        return o;
    };
    engine.RegisterScene("Blue", [&](Scene& s) { fill(s, "blue", Color{0, 0, 1, 1}); });
    engine.RegisterScene("Green", [&](Scene& s) {
        fill(s, "green", Color{0, 1, 0, 1});
        fill(s, "cover", Color{1, 0, 0, 1}).AddComponent<TakeAwayOnStart>();
    });
    ASSERT_TRUE(engine.StartWith("Blue"));
    runner.Step(1);

    std::string error;
    const auto font = FontLocator::Find(error);
    ASSERT_TRUE(font) << error;
    DesktopConfig config;
    config.width = 180;
    config.height = 320;
    config.headless = true;
    config.pictures = true;
    config.font = *font;
    auto app = DesktopApp::Start(config, runner.GetLog(), error);
    ASSERT_TRUE(app) << error;
    // The middle pixel of what a screenshot shows, as 0xRRGGBB.
    auto middle = [&]() -> uint32_t {
        const fs::path file = fs::path(HM_BINARY_DIR) / "first_picture_test.png";
        EXPECT_TRUE(app->WriteScreenshot(engine, file, error)) << error;
        auto rgb = LoadRgb(file);
        if (!rgb)
            return 0xdeadbe;
        const auto* p =
            static_cast<const Uint8*>(rgb->pixels) + (rgb->h / 2) * rgb->pitch + (rgb->w / 2) * 3;
        return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    };
    ASSERT_TRUE(app->PresentOnce(engine));
    EXPECT_EQ(middle(), 0x0000ffu);

    engine.LoadScene("Green");
    runner.Step(1);  // loaded at the frame's end; its creation steps run at the next one
    ASSERT_EQ(engine.CurrentScene()->Name(), "Green");
    ASSERT_TRUE(app->PresentOnce(engine));
    EXPECT_EQ(middle(), 0x0000ffu) << "the new scene was shown before it set itself up";
    runner.Step(1);
    ASSERT_TRUE(app->PresentOnce(engine));
    EXPECT_EQ(middle(), 0x00ff00u);
}

}  // namespace
}  // namespace engine
