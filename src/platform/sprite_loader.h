#pragma once
/// Rasterises sprites ahead of need on a few worker threads (never every core), below the frame
/// thread's priority once the work is only ahead of need, from one queue in order of need: the
/// sprites of the picture about to be drawn first, then the first scene's, then every other SVG
/// under the resource roots, the biggest first, within a byte budget. The pictures themselves
/// are made by the SpriteRasteriser it is given (the renderer backend's); this class only
/// decides what is made when, and touches no renderer and no log. A sprite that fails here is
/// left to the sprite cache, which reports it when it is drawn. On the frame thread, Prepare
/// and BetweenPictures hand the pictures to the cache (a SpriteCache): those of the next
/// picture before it is drawn, those made ahead after it, within a time budget.
///
/// Without threads (the browser build; HM_NO_WORKER_THREADS) nothing is made ahead: a picture
/// that awaits a sprite rasterises it on the frame thread there and then.
///
/// Lifetime: the sprites wanted must outlive the loader. Destroying it stops the work; the
/// workers finish the picture in hand (at most tens of milliseconds) and what was not taken is
/// freed.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Resources;
class Scene;
struct Sprite;

/// A picture a SpriteRasteriser made, in the rasteriser's own form; the loader keeps it, hands
/// it over and frees it by destroying it.
class RasterPicture {
  public:
    virtual ~RasterPicture() = default;
    /// The bytes of its pixels: what taking it into a texture copies.
    virtual size_t Bytes() const = 0;
};

/// Makes the loader's pictures, on its workers and the frame thread at the same time: an
/// implementation shares no state between calls.
class SpriteRasteriser {
  public:
    virtual ~SpriteRasteriser() = default;
    /// The sprite's picture at `scale` pixels per world unit, within SpriteLoader::kMaxSide
    /// pixels a side; `scalable` tells whether it was made at the scale (an SVG) or as the
    /// file has it. Null when it cannot be made.
    virtual std::unique_ptr<RasterPicture> Rasterise(const Sprite& sprite, float scale,
                                                     bool& scalable) = 0;
    /// On each worker thread as it ends (a library may keep state per thread).
    virtual void WorkerEnds() {}
};

/// Where the loader's pictures go (the renderer backend's textures). Frame thread only.
class SpriteCache {
  public:
    virtual ~SpriteCache() = default;
    /// Whether the sprite has no picture drawable at `scale` yet; false for one known not to
    /// load.
    virtual bool NeedsRasterising(const Sprite& sprite, float scale) const = 0;
    /// The files (by SpriteLoader::FileKey) of the sprites that need no rasterising at `scale`.
    virtual std::unordered_set<std::string> FilesReady(float scale) const = 0;
    /// Takes a picture this loader's rasteriser made at `scale` (0: fixed-size), in place of
    /// any older one.
    virtual void Adopt(const Sprite& sprite, std::unique_ptr<RasterPicture> picture,
                       float scale) = 0;
};

class SpriteLoader {
  public:
    static constexpr unsigned kMaxThreads = 3;
    static constexpr size_t kMaxAheadBytes = size_t{64} << 20;
    // Larger than any texture the game needs, and within every renderer's limit.
    static constexpr int kMaxSide = 4096;
    // Scheduling niceness of the workers: the frame thread goes first on a busy processor.
    static constexpr int kWorkerNice = 10;
    // A picture made at one scale serves scales within this ratio of it either way.
    static constexpr float kRasteriseAgainRatio = 1.25f;
    // Pictures the scale must hold for, after a large change, before every sprite is made
    // ahead again at the new one.
    static constexpr int kSettlePictures = 30;

    // The queue's order, first served first.
    enum class Need : uint8_t { NextPicture, FirstScene, Ahead };

    // `threads` workers (ForThisMachine(): a few, one core left free); 0 or a build without
    // threads: none, and a picture rasterises what it awaits itself.
    explicit SpriteLoader(std::unique_ptr<SpriteRasteriser> rasteriser,
                          unsigned threads = ForThisMachine(),
                          size_t maxAheadBytes = kMaxAheadBytes);
    ~SpriteLoader();
    SpriteLoader(const SpriteLoader&) = delete;
    SpriteLoader& operator=(const SpriteLoader&) = delete;

    static unsigned ForThisMachine();
    // How a picture's file is known here (and in WantAllUnder's `skip`).
    static std::string FileKey(const std::filesystem::path& file);
    // Whether a picture rasterised at `madeAt` pixels per world unit may be drawn at `scale`
    // (0: a fixed-size picture, good at any scale).
    static bool CloseEnough(float madeAt, float scale);

    // Queues the sprite's picture at `scale` pixels per world unit; one already queued for a
    // later need moves up. A picture in hand or made is left as it is.
    void Want(const Sprite& sprite, float scale, Need need);
    // Every sprite `scene` shows as built, for the first picture.
    void WantScene(const Scene& scene, float scale);
    // Every SVG under `roots` (addressed by game path, the first root that has a path wins) but
    // the files in `skip` and those already wanted, walked on a worker once nothing more
    // needed waits; the biggest first, within the byte budget. A picture already made at a
    // scale too far from this one is made again.
    void WantAllUnder(std::vector<std::filesystem::path> roots, float scale,
                      std::unordered_set<std::string> skip);

    struct Picture {
        std::unique_ptr<RasterPicture> pixels;  // null: could not be made
        float scale = 0;                        // rasterised at; 0 for a fixed-size picture (PNG)
        const Sprite* sprite = nullptr;  // the sprite wanted, or null for one found under roots
        std::string path;                // its game path
        std::filesystem::path file;
    };
    // Frame thread. The wanted sprite's picture, waiting for a worker that has it in hand, or
    // rasterised here when none has started it. Empty when it was never wanted or already
    // taken.
    Picture Await(const Sprite& sprite);
    // Frame thread. The oldest finished picture not yet taken; false when there is none.
    bool TakeFinished(Picture& picture);
    // The bytes of the oldest finished picture not yet taken (0: none).
    size_t NextFinishedBytes() const;

    // Frame thread, before a picture: every sprite of `sprites` that `cache` needs at `scale`
    // is wanted for it and awaited, made side by side on the workers and this thread, and
    // adopted.
    void Prepare(const std::vector<const Sprite*>& sprites, float scale, SpriteCache& cache);
    // Frame thread, after a picture: `cache` adopts what was made ahead for up to
    // `budgetSeconds` (at least one picture when any is ready), each under the Sprite
    // `resources` gives for it. The first time, every sprite under the resource roots is
    // wanted ahead; again at a new scale once it has held for kSettlePictures.
    void BetweenPictures(Resources& resources, float scale, double budgetSeconds,
                         SpriteCache& cache);
    // Pictures made that were freed unused: their sprite had a picture by then, or the scale
    // had moved too far (a test's window into the work).
    uint64_t Discarded() const { return discarded_; }

    // Whether the last WantAllUnder has been walked and every picture wanted is taken.
    bool Done() const;
    // The scale of the last WantAllUnder, or 0.
    float AheadScale() const;
    // Blocks until nothing is queued or in hand (for tests and measurements).
    void WaitUntilIdle();
    // Pictures rasterised so far, here and on the workers.
    uint64_t Rasterised() const;

  private:
    enum class State : uint8_t { Queued, InHand, Made, Taken };
    struct Job {
        size_t index = 0;  // in jobs_
        std::string path;
        std::filesystem::path file;
        float width = 0;
        float height = 0;
        float scale = 0;
        const Sprite* sprite = nullptr;
        Need need = Need::Ahead;
        State state = State::Taken;  // until first queued
        std::unique_ptr<RasterPicture> pixels;
        bool scalable = false;
    };
    struct Walk {
        std::vector<std::filesystem::path> roots;
        float scale = 0;
        std::unordered_set<std::string> skip;
    };

    // Lock held, each. The job for the sprite's file, made (not queued) when missing.
    Job& JobFor(const Sprite& sprite);
    // Queues `job` at `scale` for `need`, freeing a picture it holds.
    void Queue(Job& job, float scale, Need need);
    // The next queued job in order of need, or null (also while a walk waits its turn).
    Job* NextQueued();
    void Rasterise(std::unique_lock<std::mutex>& lock, Job& job);
    void RunWalk(std::unique_lock<std::mutex>& lock);
    void Work();
    Picture Hand(Job& job);

    const std::unique_ptr<SpriteRasteriser> rasteriser_;
    const size_t maxAheadBytes_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::deque<Job> jobs_;  // references stay valid as jobs are added
    std::unordered_map<std::string, size_t> byFile_;
    std::deque<size_t> queues_[3];  // by need; an entry whose job moved up or left is skipped
    std::deque<size_t> made_;       // finished and not yet taken, oldest first
    bool walkPending_ = false;
    bool walked_ = false;
    Walk walk_;
    float aheadScale_ = 0;
    size_t inHand_ = 0;  // jobs and walks being worked on
    size_t open_ = 0;    // jobs queued, in hand or made
    uint64_t rasterised_ = 0;
    std::vector<std::thread> workers_;

    // The frame thread's own.
    std::vector<const Sprite*> wanted_;  // Prepare's, kept for its capacity
    float lastScale_ = 0;
    int steadyPictures_ = 0;
    uint64_t discarded_ = 0;
    // What adopting a picture costs, learnt from the large ones (a copy of the pixels and the
    // pages it touches first), so BetweenPictures keeps to its budget.
    static constexpr double kRateSampleBytes = 256 * 1024;
    double secondsPerByte_ = 1e-9;
};

}  // namespace engine
