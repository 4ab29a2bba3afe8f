#include "platform/sprite_loader.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>

#include "platform/draw_list.h"
#include "platform/resources.h"
#include "platform/scene.h"

#if defined(__EMSCRIPTEN__) || defined(HM_NO_WORKER_THREADS)
#define HM_WORKER_THREADS 0
#else
#define HM_WORKER_THREADS 1
#include "platform/quit_signals.h"
#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

#if HM_WORKER_THREADS
// Lets the frame thread go first whenever the processor is short; the work is only ahead of
// need. Best effort: a system that refuses keeps the ordinary priority.
void LowerThisThreadsPriority() {
#if defined(__linux__)
    // Linux keeps a niceness per thread; PRIO_PROCESS with a thread id sets this one only.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)),
                      SpriteLoader::kWorkerNice);
#endif
}
#endif

// The pixels' bytes of the picture at `scale`, within kMaxSide a side as the rasteriser keeps it.
size_t PictureBytes(float width, float height, float scale) {
    const float limit = static_cast<float>(SpriteLoader::kMaxSide);
    const float s =
        std::min({scale, limit / std::max(width, 1.0f), limit / std::max(height, 1.0f)});
    const auto w = static_cast<size_t>(std::max(1L, std::lround(width * s)));
    const auto h = static_cast<size_t>(std::max(1L, std::lround(height * s)));
    return w * h * 4;
}

// Every SVG sprite under the roots with its size, the biggest first.
std::vector<Sprite> SpritesUnder(const std::vector<fs::path>& roots) {
    std::vector<Sprite> found;
    std::unordered_set<std::string> seen;
    for (const fs::path& root : roots) {
        std::error_code ec;
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied,
                                            ec);
        for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
            // The loader finds sprites by exactly this extension.
            if (it->path().extension() != ".svg" || !it->is_regular_file(ec))
                continue;
            Sprite sprite;
            sprite.file = it->path();
            sprite.path =
                fs::path(sprite.file).lexically_relative(root).replace_extension().generic_string();
            // An earlier root has this path: that file is the sprite, this one never shows.
            if (sprite.path.empty() || sprite.path.find("..") != std::string::npos ||
                !seen.insert(sprite.path).second) {
                continue;
            }
            if (!ReadSvgHeader(sprite.file, sprite))
                continue;  // reported by the resource loader when the game asks for it
            found.push_back(std::move(sprite));
        }
    }
    // The biggest first: they cost most to rasterise when drawn, so they are worth most made
    // ahead, and within the byte budget they are the ones kept.
    std::sort(found.begin(), found.end(), [](const Sprite& a, const Sprite& b) {
        const float areaA = a.width * a.height, areaB = b.width * b.height;
        return areaA != areaB ? areaA > areaB : a.path < b.path;
    });
    return found;
}

}  // namespace

std::string SpriteLoader::FileKey(const fs::path& file) {
    return file.lexically_normal().generic_string();
}

bool SpriteLoader::CloseEnough(float madeAt, float scale) {
    if (madeAt == 0)
        return true;  // a fixed-size picture
    const float ratio = scale / madeAt;
    return ratio < kRasteriseAgainRatio && ratio > 1 / kRasteriseAgainRatio;
}

unsigned SpriteLoader::ForThisMachine() {
#if HM_WORKER_THREADS
    // Never every core: one stays free for the frame thread (and the display server).
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1u, kMaxThreads);
#else
    return 0;
#endif
}

SpriteLoader::SpriteLoader(std::unique_ptr<SpriteRasteriser> rasteriser, unsigned threads,
                           size_t maxAheadBytes)
    : rasteriser_(std::move(rasteriser)), maxAheadBytes_(maxAheadBytes) {
#if HM_WORKER_THREADS
    for (unsigned i = 0; i < threads; ++i)
        workers_.emplace_back([this] { Work(); });
#else
    (void)threads;
#endif
}

SpriteLoader::~SpriteLoader() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : workers_)
        t.join();
}

SpriteLoader::Job& SpriteLoader::JobFor(const Sprite& sprite) {
    const auto [it, fresh] = byFile_.try_emplace(FileKey(sprite.file), jobs_.size());
    if (fresh) {
        Job& job = jobs_.emplace_back();
        job.index = it->second;
        job.path = sprite.path;
        job.file = sprite.file;
        job.width = sprite.width;
        job.height = sprite.height;
    }
    return jobs_[it->second];
}

void SpriteLoader::Queue(Job& job, float scale, Need need) {
    job.pixels.reset();  // made at a scale no longer wanted
    if (job.state == State::Taken)
        ++open_;
    job.state = State::Queued;
    job.scale = scale;
    job.need = need;
    queues_[static_cast<size_t>(need)].push_back(job.index);
}

void SpriteLoader::Want(const Sprite& sprite, float scale, Need need) {
    {
        std::lock_guard lock(mutex_);
        Job& job = JobFor(sprite);
        job.sprite = &sprite;
        switch (job.state) {
            case State::Queued:
                // Moved up, its old entry skipped; at the scale asked for last.
                if (need < job.need)
                    Queue(job, scale, need);
                else
                    job.scale = scale;
                break;
            case State::InHand:
                break;         // Await tells the scale it was made at
            case State::Made:  // again only when made at a scale, and too far from this one
                if (job.scalable && !CloseEnough(job.scale, scale))
                    Queue(job, scale, need);
                break;
            case State::Taken:  // new, handed over, or failed: the cache wants it (again)
                Queue(job, scale, need);
                break;
        }
    }
    changed_.notify_all();
}

void SpriteLoader::WantScene(const Scene& scene, float scale) {
    DrawList list;
    list.Build(scene);
    for (const DrawItem& item : list.Items()) {
        if (item.sprite)
            Want(*item.sprite, scale, Need::FirstScene);
    }
}

void SpriteLoader::WantAllUnder(std::vector<fs::path> roots, float scale,
                                std::unordered_set<std::string> skip) {
    {
        std::lock_guard lock(mutex_);
        aheadScale_ = scale;
        if (workers_.empty()) {
            walked_ = true;  // nothing is made ahead without workers
            return;
        }
        walk_ = {std::move(roots), scale, std::move(skip)};
        walkPending_ = true;
        walked_ = false;
    }
    changed_.notify_all();
}

SpriteLoader::Job* SpriteLoader::NextQueued() {
    for (std::deque<size_t>& queue : queues_) {
        const Need need = static_cast<Need>(&queue - queues_);
        while (!queue.empty()) {
            Job& job = jobs_[queue.front()];
            if (job.state == State::Queued && job.need == need)
                return &job;
            queue.pop_front();  // moved up, or no longer queued
        }
        if (need == Need::FirstScene && walkPending_)
            return nullptr;  // the walk comes before what it finds
    }
    return nullptr;
}

void SpriteLoader::Rasterise(std::unique_lock<std::mutex>& lock, Job& job) {
    job.state = State::InHand;
    ++inHand_;
    Sprite sprite;
    sprite.path = job.path;
    sprite.file = job.file;
    sprite.width = job.width;
    sprite.height = job.height;
    const float scale = job.scale;
    lock.unlock();

    bool scalable = false;
    std::unique_ptr<RasterPicture> pixels = rasteriser_->Rasterise(sprite, scale, scalable);

    lock.lock();
    --inHand_;
    ++rasterised_;
    job.scalable = scalable;
    if (pixels) {
        job.pixels = std::move(pixels);
        job.state = State::Made;
        made_.push_back(job.index);
    } else {
        job.state = State::Taken;
        --open_;
    }
    changed_.notify_all();
}

void SpriteLoader::RunWalk(std::unique_lock<std::mutex>& lock) {
    Walk walk = std::move(walk_);
    walkPending_ = false;
    ++inHand_;
    lock.unlock();
    const std::vector<Sprite> found = SpritesUnder(walk.roots);
    lock.lock();
    --inHand_;
    if (walkPending_) {
        changed_.notify_all();
        return;  // asked again meanwhile (another scale): that walk counts
    }
    size_t bytes = 0;
    for (const Sprite& sprite : found) {
        if (walk.skip.count(FileKey(sprite.file)))
            continue;  // drawable already
        const auto it = byFile_.find(FileKey(sprite.file));
        if (it != byFile_.end()) {
            const Job& job = jobs_[it->second];
            // Wanted already, or made at a scale close enough (and handed over, or left to be).
            if (job.state != State::Taken || CloseEnough(job.scale, walk.scale))
                continue;
        }
        const size_t b = PictureBytes(sprite.width, sprite.height, walk.scale);
        if (bytes + b > maxAheadBytes_)
            continue;
        bytes += b;
        Job& job = JobFor(sprite);
        Queue(job, walk.scale, Need::Ahead);
    }
    walked_ = true;
    changed_.notify_all();
}

void SpriteLoader::Work() {
#if HM_WORKER_THREADS
    quit_signals::BlockOnThisThread();
    // What a picture waits for is made at the frame thread's priority; the first work that is
    // only ahead of need lowers this thread's for good (it could not be raised again).
    bool lowered = false;
    std::unique_lock lock(mutex_);
    for (;;) {
        Job* job = nullptr;
        changed_.wait(lock, [&] {
            job = stopping_ ? nullptr : NextQueued();
            return stopping_ || job || walkPending_;
        });
        if (stopping_)
            break;
        if (!lowered && (!job || job->need == Need::Ahead)) {
            LowerThisThreadsPriority();
            lowered = true;
        }
        if (job)
            Rasterise(lock, *job);
        else
            RunWalk(lock);
    }
    lock.unlock();
    rasteriser_->WorkerEnds();
#endif
}

void SpriteLoader::Prepare(const std::vector<const Sprite*>& sprites, float scale,
                           SpriteCache& cache) {
    wanted_.clear();
    for (const Sprite* sprite : sprites) {
        if (sprite && cache.NeedsRasterising(*sprite, scale) &&
            std::find(wanted_.begin(), wanted_.end(), sprite) == wanted_.end()) {
            wanted_.push_back(sprite);
            Want(*sprite, scale, Need::NextPicture);
        }
    }
    for (const Sprite* sprite : wanted_) {
        // Empty when it could not be made: the cache makes it (and reports why) its own way.
        Picture picture = Await(*sprite);
        if (!picture.pixels)
            continue;
        if (CloseEnough(picture.scale, scale)) {
            cache.Adopt(*sprite, std::move(picture.pixels), picture.scale);
        } else {
            ++discarded_;  // freed with the picture
        }
    }
}

void SpriteLoader::BetweenPictures(Resources& resources, float scale, double budgetSeconds,
                                   SpriteCache& cache) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto elapsed = [&start] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    for (bool first = true;; first = false) {
        const double bytes = static_cast<double>(NextFinishedBytes());
        // One that would pass the budget waits for the next picture, unless it is the first:
        // every picture takes at least one, so the work always moves on.
        if (bytes == 0 || (!first && elapsed() + bytes * secondsPerByte_ > budgetSeconds))
            break;
        Picture picture;
        if (!TakeFinished(picture))
            break;
        const Sprite* sprite = picture.sprite ? picture.sprite : resources.LoadSprite(picture.path);
        if (sprite && sprite->file == picture.file && CloseEnough(picture.scale, scale) &&
            cache.NeedsRasterising(*sprite, scale)) {
            const double before = elapsed();
            cache.Adopt(*sprite, std::move(picture.pixels), picture.scale);
            // Large pictures tell the rate; small ones are mostly the fixed cost of a call.
            if (bytes >= kRateSampleBytes)
                secondsPerByte_ += ((elapsed() - before) / bytes - secondsPerByte_) / 4;
        } else {
            ++discarded_;  // freed with the picture
        }
        if (elapsed() >= budgetSeconds)
            break;
    }

    steadyPictures_ = scale == lastScale_ ? std::min(steadyPictures_ + 1, kSettlePictures) : 0;
    lastScale_ = scale;
    const float ahead = AheadScale();
    const bool rescaled =
        ahead != 0 && !CloseEnough(ahead, scale) && steadyPictures_ >= kSettlePictures && Done();
    if (ahead == 0 || rescaled)
        WantAllUnder(resources.Roots(), scale, cache.FilesReady(scale));
}

SpriteLoader::Picture SpriteLoader::Hand(Job& job) {
    Picture picture;
    picture.pixels = std::move(job.pixels);
    picture.scale = job.scalable ? job.scale : 0;
    picture.sprite = job.sprite;
    picture.path = job.path;
    picture.file = job.file;
    job.state = State::Taken;
    --open_;
    return picture;
}

SpriteLoader::Picture SpriteLoader::Await(const Sprite& sprite) {
    std::unique_lock lock(mutex_);
    const auto it = byFile_.find(FileKey(sprite.file));
    if (it == byFile_.end())
        return {};
    Job& job = jobs_[it->second];
    for (;;) {
        switch (job.state) {
            case State::Queued:
                Rasterise(lock, job);  // no worker has it: made here rather than waited for
                break;
            case State::InHand:
                changed_.wait(lock);
                break;
            case State::Made:
                return Hand(job);
            case State::Taken:
                return {};
        }
    }
}

bool SpriteLoader::TakeFinished(Picture& picture) {
    std::lock_guard lock(mutex_);
    while (!made_.empty() && jobs_[made_.front()].state != State::Made)
        made_.pop_front();  // taken by a picture before its turn came
    if (made_.empty())
        return false;
    picture = Hand(jobs_[made_.front()]);
    made_.pop_front();
    return true;
}

size_t SpriteLoader::NextFinishedBytes() const {
    std::lock_guard lock(mutex_);
    for (size_t index : made_) {
        const Job& job = jobs_[index];
        if (job.state == State::Made)
            return job.pixels->Bytes();
    }
    return 0;
}

bool SpriteLoader::Done() const {
    std::lock_guard lock(mutex_);
    return walked_ && !walkPending_ && open_ == 0;
}

float SpriteLoader::AheadScale() const {
    std::lock_guard lock(mutex_);
    return aheadScale_;
}

void SpriteLoader::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    if (workers_.empty())
        return;
    changed_.wait(lock, [this] { return !NextQueued() && !walkPending_ && inHand_ == 0; });
}

uint64_t SpriteLoader::Rasterised() const {
    std::lock_guard lock(mutex_);
    return rasterised_;
}

}  // namespace engine
