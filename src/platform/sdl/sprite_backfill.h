#pragma once
// Every sprite the game can show, rasterised ahead on worker threads once the first picture is
// up, so that a scene's first visit finds its pictures made instead of rasterising them on the
// frame it is first drawn (a detailed full-screen background alone takes tens of
// milliseconds). The sprites are the SVG files under the resource roots, addressed by their
// game paths as the resource loader addresses them (the first root that has a path wins).
//
// Workers (a few, below the frame thread's priority, never every core) walk the roots, read
// each file's header and rasterise the pictures biggest first at the scale given, each made
// ready for a texture (PrepareForTexture); they touch no renderer, no resource loader and no
// log. The frame thread takes the finished pictures a few at a time between pictures (Upload,
// within a time budget), and a picture about to be drawn is taken at once (Take/Wait), so no
// sprite is rasterised twice. A file that fails here is left out and takes the ordinary path
// when it is first drawn, which reports it.
//
// Memory: the pictures made ahead stay within a byte budget at the scale (kMaxBytes by
// default; the biggest first, the rest wait to be drawn), about 20 MiB for every sprite at a
// 450 x 800 window. Lifetime: destroying it stops the work; the workers finish the picture in
// hand (at most tens of milliseconds) and what was not taken is freed.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct SDL_Surface;

namespace engine {

class Resources;
class SpriteTextures;
struct Sprite;

class SpriteBackfill {
  public:
    static constexpr int kMaxThreads = 3;
    static constexpr size_t kMaxBytes = size_t{64} << 20;
    // Scheduling niceness of the workers: the frame thread goes first on a busy processor.
    static constexpr int kWorkerNice = 10;

    // Starts the work at once: every SVG sprite under `roots` but those whose game paths are in
    // `skip` (already drawable), rasterised at `scale` pixels per world unit, each within
    // `maxSide` pixels a side (0: no limit).
    SpriteBackfill(std::vector<std::filesystem::path> roots, float scale, int maxSide,
                   std::unordered_set<std::string> skip, size_t maxBytes = kMaxBytes);
    ~SpriteBackfill();
    SpriteBackfill(const SpriteBackfill&) = delete;
    SpriteBackfill& operator=(const SpriteBackfill&) = delete;

    float Scale() const { return scale_; }

    // Frame thread. Hands the finished pictures to `textures` in the order they were finished,
    // each under the Sprite `resources` gives for its path, until `budgetSeconds` have passed
    // (at least one when any is ready). A picture no longer wanted (its sprite was drawn
    // meanwhile, or the view's `scale` has moved too far from the backfill's) is freed instead.
    // Cost: per picture, one copy of its pixels, and a header read for a sprite not loaded yet.
    void Upload(Resources& resources, SpriteTextures& textures, float scale, double budgetSeconds);

    // What Take found for a sprite about to be drawn.
    enum class Claim {
        Ready,   // the picture is made: `surface` is the caller's, rasterised at Scale()
        InHand,  // a worker is rasterising it: Wait for it
        Yours,   // not made here and never will be (not started, unknown, or made at a scale
                 // too far from `scale`): the caller rasterises it
    };
    // Frame thread. After a Claim, the sprite's picture is never handed to Upload.
    Claim Take(const Sprite& sprite, float scale, SDL_Surface*& surface);
    // Frame thread, after Take said InHand: blocks until the worker is done with it and returns
    // the picture (null when it could not be made, or was already handed over).
    SDL_Surface* Wait(const Sprite& sprite);

    // Whether every picture has been rasterised and handed over or freed.
    bool Done() const;
    // Blocks until the workers have finished every picture (for tests and measurements).
    void WaitForWorkers();

    // Pictures rasterised here so far, and those of them freed without being drawn because the
    // sprite had a picture by then (a test's window into the work).
    uint64_t Rasterised() const;
    uint64_t Discarded() const { return discarded_; }

  private:
    enum class State { Queued, InHand, Made, Taken };
    struct Job {
        std::string path;  // the game's path, e.g. "Sprites/Mine/Rock001"
        std::filesystem::path file;
        float width = 0;
        float height = 0;
        State state = State::Queued;
        SDL_Surface* surface = nullptr;
    };
    void Work(bool walker);
    void Walk();
    void Join();

    const std::vector<std::filesystem::path> roots_;
    const float scale_;
    const int maxSide_;
    const size_t maxBytes_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    // Game paths claimed before the walk had listed them, as well as those to skip.
    std::unordered_set<std::string> skip_;
    bool walked_ = false;
    bool stopping_ = false;
    std::vector<Job> jobs_;  // fixed once walked_
    std::unordered_map<std::string, size_t> byPath_;
    size_t next_ = 0;          // the first job that may still be queued
    std::deque<size_t> made_;  // finished jobs not yet uploaded, oldest first
    size_t unfinished_ = 0;    // jobs neither handed over nor freed
    uint64_t rasterised_ = 0;
    uint64_t discarded_ = 0;  // frame thread only
    // What taking a picture costs on the frame thread, learnt from the large ones (a copy of
    // the pixels and the pages it touches first), so Upload can keep to its budget.
    static constexpr double kRateSampleBytes = 256 * 1024;
    double secondsPerByte_ = 1e-9;  // frame thread only
    std::vector<std::thread> workers_;
};

}  // namespace engine
