// The sprite loader's scheduling, without SDL: a rasteriser that only records what it was asked
// for shows the order of need (the next picture, then the first scene, then the walk under the
// resource roots, the biggest first, within the byte budget), a picture made once however early
// it is needed, made again only at a scale too far from its own, and everything made freed.

#include "platform/sprite_loader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "engine/sprite_roots.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace engine {
namespace {

// What the fake rasteriser was asked for, shared with the test (the loader owns the rasteriser).
class Record {
  public:
    struct Made {
        std::string path;
        std::filesystem::path file;
        float scale;
        std::thread::id thread;
    };

    // From now on each picture waits for Release before it is made.
    void Hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        changed_.notify_all();
    }
    // Until `count` pictures have been started.
    void WaitForStarted(size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_ >= count; });
    }
    void Add(const Sprite& sprite, float scale) {
        std::unique_lock lock(mutex_);
        ++started_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !held_; });
        made_.push_back({sprite.path, sprite.file, scale, std::this_thread::get_id()});
    }
    std::vector<std::string> Paths() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> paths;
        for (const Made& m : made_)
            paths.push_back(m.path);
        return paths;
    }
    std::vector<Made> All() const {
        std::lock_guard lock(mutex_);
        return made_;
    }

    std::atomic<int> live{0};  // pictures not yet freed

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    size_t started_ = 0;
    std::vector<Made> made_;
};

class FakePicture final : public RasterPicture {
  public:
    FakePicture(size_t bytes, std::atomic<int>& live) : bytes_(bytes), live_(live) { ++live_; }
    ~FakePicture() override { --live_; }
    size_t Bytes() const override { return bytes_; }

  private:
    size_t bytes_;
    std::atomic<int>& live_;
};

// SVGs are made at the scale; anything else as it is. A file named "fails" cannot be made.
class FakeRasteriser final : public SpriteRasteriser {
  public:
    explicit FakeRasteriser(Record& record) : record_(record) {}
    std::unique_ptr<RasterPicture> Rasterise(const Sprite& sprite, float scale,
                                             bool& scalable) override {
        record_.Add(sprite, scale);
        scalable = sprite.file.extension() == ".svg";
        if (sprite.file.stem() == "fails")
            return nullptr;
        return std::make_unique<FakePicture>(100, record_.live);
    }

  private:
    Record& record_;
};

Sprite Elsewhere(const std::string& name, const char* extension = ".svg") {
    Sprite sprite;
    sprite.path = "Elsewhere/" + name;
    sprite.file = std::filesystem::path("/nowhere") / (name + extension);
    sprite.width = 10;
    sprite.height = 10;
    return sprite;
}

class SpriteLoaderTest : public ::testing::Test {
  protected:
    ~SpriteLoaderTest() override { EXPECT_EQ(record.live, 0) << "a picture was never freed"; }

    std::unique_ptr<SpriteLoader> MakeLoader(unsigned threads,
                                             size_t budget = SpriteLoader::kMaxAheadBytes) {
        return std::make_unique<SpriteLoader>(std::make_unique<FakeRasteriser>(record), threads,
                                              budget);
    }
    // Takes every finished picture; their paths in the order taken.
    static std::vector<std::string> TakeAll(SpriteLoader& loader) {
        std::vector<std::string> paths;
        SpriteLoader::Picture picture;
        while (loader.TakeFinished(picture))
            paths.push_back(picture.path);
        return paths;
    }

    Record record;
    test::SpriteRoots roots;
};

TEST_F(SpriteLoaderTest, TheWalkMakesEverySvgUnderTheRootsOnceTheBiggestFirst) {
    auto loader = MakeLoader(1);
    loader->WantAllUnder(roots.Both(), 2.0f,
                         {SpriteLoader::FileKey(roots.first() / "UI/Ball.svg")});
    loader->WaitUntilIdle();
    // Not the skipped ball (which also hides the second root's), the refused or the other files.
    EXPECT_EQ(record.Paths(), (std::vector<std::string>{"Sprites/Deep/Box", "Extra"}));
    EXPECT_FALSE(loader->Done()) << "made, not yet taken";

    SpriteLoader::Picture picture;
    ASSERT_TRUE(loader->TakeFinished(picture));
    EXPECT_EQ(picture.path, "Sprites/Deep/Box");
    EXPECT_EQ(picture.file, roots.first() / "Sprites/Deep/Box.svg");
    EXPECT_EQ(picture.scale, 2.0f);
    EXPECT_EQ(picture.sprite, nullptr) << "found, not wanted: the cache looks its Sprite up";
    EXPECT_EQ(loader->NextFinishedBytes(), 100u);
    EXPECT_EQ(TakeAll(*loader), (std::vector<std::string>{"Extra"}));
    EXPECT_EQ(loader->NextFinishedBytes(), 0u);
    EXPECT_TRUE(loader->Done());
    EXPECT_EQ(loader->AheadScale(), 2.0f);
}

TEST_F(SpriteLoaderTest, TheNextPictureFirstThenTheFirstScenesThenTheWalksWithinItsBudget) {
    // Room for the 60 x 40 box and one 40 x 40 picture at scale 1.
    auto loader = MakeLoader(1, (60 * 40 + 40 * 40) * 4);
    const Sprite inHand = Elsewhere("InHand"), ahead = Elsewhere("Ahead"),
                 movedUp = Elsewhere("MovedUp"), scene = Elsewhere("Scene"),
                 next = Elsewhere("Next");
    record.Hold();
    loader->Want(inHand, 1.0f, SpriteLoader::Need::Ahead);
    record.WaitForStarted(1);  // the one worker has it in hand: the rest queue behind it
    loader->WantAllUnder(roots.Both(), 1.0f, {});
    loader->Want(ahead, 1.0f, SpriteLoader::Need::Ahead);
    loader->Want(movedUp, 1.0f, SpriteLoader::Need::Ahead);
    loader->Want(scene, 1.0f, SpriteLoader::Need::FirstScene);
    loader->Want(next, 1.0f, SpriteLoader::Need::NextPicture);
    loader->Want(movedUp, 1.0f, SpriteLoader::Need::NextPicture);
    loader->Want(scene, 1.0f, SpriteLoader::Need::Ahead);  // a later need leaves it where it is
    record.Release();
    loader->WaitUntilIdle();
    EXPECT_EQ(record.Paths(),
              (std::vector<std::string>{"Elsewhere/InHand", "Elsewhere/Next", "Elsewhere/MovedUp",
                                        "Elsewhere/Scene", "Elsewhere/Ahead", "Sprites/Deep/Box",
                                        "Extra"}))
        << "the walk's finds queue after what was wanted ahead, and the budget ends them";
    EXPECT_EQ(TakeAll(*loader).size(), 7u);
    EXPECT_TRUE(loader->Done());
}

TEST_F(SpriteLoaderTest, APictureIsMadeAgainOnlyAtAScaleTooFarFromItsOwn) {
    auto loader = MakeLoader(1);
    const Sprite svg = Elsewhere("Svg"), png = Elsewhere("Png", ".png");
    loader->Want(svg, 1.0f, SpriteLoader::Need::Ahead);
    loader->Want(png, 1.0f, SpriteLoader::Need::Ahead);
    loader->WaitUntilIdle();
    ASSERT_EQ(loader->Rasterised(), 2u);

    loader->Want(svg, 1.2f, SpriteLoader::Need::NextPicture);  // within the ratio: kept
    loader->Want(png, 3.0f, SpriteLoader::Need::NextPicture);  // fixed-size: good at any scale
    loader->WaitUntilIdle();
    EXPECT_EQ(loader->Rasterised(), 2u);

    loader->Want(svg, 1.0f * SpriteLoader::kRasteriseAgainRatio, SpriteLoader::Need::NextPicture);
    SpriteLoader::Picture picture = loader->Await(svg);
    ASSERT_NE(picture.pixels, nullptr);
    EXPECT_EQ(picture.scale, SpriteLoader::kRasteriseAgainRatio);
    EXPECT_EQ(picture.sprite, &svg);
    EXPECT_EQ(loader->Rasterised(), 3u) << "the old picture freed, a new one made";
    picture = loader->Await(png);
    ASSERT_NE(picture.pixels, nullptr);
    EXPECT_EQ(picture.scale, 0.0f) << "a fixed-size picture";
    EXPECT_EQ(loader->Await(svg).pixels, nullptr) << "taken already";
    EXPECT_EQ(loader->Await(Elsewhere("NeverWanted")).pixels, nullptr);
}

TEST_F(SpriteLoaderTest, StoppedHalfWayItFreesWhatItMade) {
    // Destroyed at once (mid-walk), after the work but before anything is taken, and with a
    // picture in hand that a worker finishes on the way out: nothing is left behind.
    MakeLoader(2)->WantAllUnder(roots.Both(), 1.0f, {});
    auto done = MakeLoader(2);
    done->WantAllUnder(roots.Both(), 1.0f, {});
    done->WaitUntilIdle();
    EXPECT_EQ(record.live, 3);
    done.reset();
    EXPECT_EQ(record.live, 0);

    auto busy = MakeLoader(1);
    const Sprite sprite = Elsewhere("Slow");
    const size_t startedBefore = record.All().size() + 1;
    record.Hold();
    busy->Want(sprite, 1.0f, SpriteLoader::Need::Ahead);
    record.WaitForStarted(startedBefore);
    std::thread release([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        record.Release();
    });
    busy.reset();
    release.join();
}

// The cache's side: what it was given, at which scale.
class FakeCache final : public SpriteCache {
  public:
    bool NeedsRasterising(const Sprite& sprite, float scale) const override {
        const auto it = scales.find(&sprite);
        return it == scales.end() || !SpriteLoader::CloseEnough(it->second, scale);
    }
    std::unordered_set<std::string> FilesReady(float scale) const override {
        std::unordered_set<std::string> files;
        for (const auto& [sprite, madeAt] : scales) {
            if (SpriteLoader::CloseEnough(madeAt, scale))
                files.insert(SpriteLoader::FileKey(sprite->file));
        }
        return files;
    }
    void Adopt(const Sprite& sprite, std::unique_ptr<RasterPicture> picture, float scale) override {
        EXPECT_NE(picture, nullptr);
        scales[&sprite] = scale;
    }
    std::map<const Sprite*, float> scales;
};

TEST_F(SpriteLoaderTest, TheCacheTakesAPictureAtLeastEachTimeAndAllAgainOnceANewScaleHolds) {
    Log log;
    Resources resources(roots.Both(), log);
    FakeCache cache;
    auto loader = MakeLoader(1);
    loader->BetweenPictures(resources, 1.0f, 0, cache);  // the first: everything wanted ahead
    loader->WaitUntilIdle();
    for (size_t taken = 1; taken <= 3; ++taken) {
        loader->BetweenPictures(resources, 1.0f, 0, cache);  // no time: one all the same
        EXPECT_EQ(cache.scales.size(), taken);
    }
    EXPECT_TRUE(loader->Done());
    const Sprite* box = resources.LoadSprite("Sprites/Deep/Box");
    ASSERT_TRUE(cache.scales.count(box)) << "under the resource loader's own Sprite";

    // The window doubled: after the settling pictures, everything is made again at 2.
    for (int picture = 0; picture <= SpriteLoader::kSettlePictures; ++picture) {
        EXPECT_EQ(loader->AheadScale(), 1.0f) << picture;
        loader->BetweenPictures(resources, 2.0f, 1.0, cache);
    }
    EXPECT_EQ(loader->AheadScale(), 2.0f);
    loader->WaitUntilIdle();
    loader->BetweenPictures(resources, 2.0f, 1.0, cache);
    EXPECT_EQ(cache.scales[box], 2.0f);
    EXPECT_EQ(loader->Rasterised(), 6u);

    // Before a picture only what the cache lacks is made, and given to it at once.
    const Sprite fresh = Elsewhere("Fresh");
    loader->Prepare({box, &fresh, &fresh, nullptr}, 2.0f, cache);
    EXPECT_EQ(loader->Rasterised(), 7u);
    EXPECT_EQ(cache.scales[&fresh], 2.0f);
    EXPECT_EQ(loader->Discarded(), 0u);
}

// Whatever the workers have reached when a picture needs its sprites (the walk not listed yet,
// queued, in hand, made), each gets its picture and none is made twice; without workers the
// picture makes each itself on its own thread, and nothing is made ahead.
class SpriteLoaderThreadsTest : public SpriteLoaderTest,
                                public ::testing::WithParamInterface<unsigned> {};

TEST_P(SpriteLoaderThreadsTest, APictureTakesWhatItNeedsAndNothingIsMadeTwice) {
    const unsigned threads = GetParam();
    const Sprite outside = Elsewhere("Outside"), fails = Elsewhere("fails");
    for (int round = 0; round < (threads ? 50 : 1); ++round) {
        Log log;
        Resources resources(roots.Both(), log);
        const std::vector<const Sprite*> wanted = {
            resources.LoadSprite("Sprites/Deep/Box"), resources.LoadSprite("Extra"),
            resources.LoadSprite("UI/Ball"), &outside, &fails};
        const size_t before = record.All().size();
        auto loader = MakeLoader(threads);
        loader->WantAllUnder(roots.Both(), 1.0f, {});
        for (const Sprite* sprite : wanted)
            loader->Want(*sprite, 1.0f, SpriteLoader::Need::NextPicture);
        for (const Sprite* sprite : wanted) {
            const SpriteLoader::Picture picture = loader->Await(*sprite);
            EXPECT_EQ(picture.pixels == nullptr, sprite == &fails) << sprite->path;
            EXPECT_EQ(picture.sprite, picture.pixels ? sprite : nullptr);
        }
        loader->WaitUntilIdle();
        EXPECT_TRUE(TakeAll(*loader).empty()) << "every picture was made for the one wanting it";
        EXPECT_TRUE(loader->Done());
        EXPECT_EQ(loader->Rasterised(), wanted.size()) << "made twice in round " << round;
        if (threads == 0) {
            for (const Record::Made& made : record.All())
                EXPECT_EQ(made.thread, std::this_thread::get_id()) << made.path;
        }
        EXPECT_EQ(record.All().size() - before, wanted.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Workers, SpriteLoaderThreadsTest, ::testing::Values(0u, 3u),
                         [](const auto& info) { return info.param ? "Threads" : "NoThreads"; });

}  // namespace
}  // namespace engine
