#include "platform/sdl/sprite_backfill.h"

#include "platform/sdl/worker_signals.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "platform/resources.h"
#include "platform/sdl/sprite_textures.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Lets the frame thread go first whenever the processor is short; the work is only ahead of
// need. Best effort: a system that refuses keeps the ordinary priority.
void LowerThisThreadsPriority() {
#if defined(__linux__)
    // Linux keeps a niceness per thread; PRIO_PROCESS with a thread id sets this one only.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)),
                      SpriteBackfill::kWorkerNice);
#endif
}

// The pixels' bytes of the picture at `scale`, as RasteriseSprite sizes it.
size_t PictureBytes(float width, float height, float scale, int maxSide) {
    const float limit = maxSide > 0 ? static_cast<float>(maxSide) : 1e9f;
    const float s =
        std::min({scale, limit / std::max(width, 1.0f), limit / std::max(height, 1.0f)});
    const auto w = static_cast<size_t>(std::max(1L, std::lround(width * s)));
    const auto h = static_cast<size_t>(std::max(1L, std::lround(height * s)));
    return w * h * 4;
}

}  // namespace

SpriteBackfill::SpriteBackfill(std::vector<fs::path> roots, float scale, int maxSide,
                               std::unordered_set<std::string> skip, size_t maxBytes)
    : roots_(std::move(roots)),
      scale_(scale),
      maxSide_(maxSide),
      maxBytes_(maxBytes),
      skip_(std::move(skip)) {
    // Never every core: one stays free for the frame thread (and the display server).
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned threads = std::clamp(cores - 1, 1u, static_cast<unsigned>(kMaxThreads));
    for (unsigned i = 0; i < threads; ++i)
        workers_.emplace_back([this, i] { Work(i == 0); });
}

SpriteBackfill::~SpriteBackfill() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    Join();
    for (Job& job : jobs_) {
        if (job.surface)
            SDL_FreeSurface(job.surface);
    }
}

void SpriteBackfill::Join() {
    for (std::thread& t : workers_)
        t.join();
    workers_.clear();
}

void SpriteBackfill::WaitForWorkers() {
    Join();
}

void SpriteBackfill::Walk() {
    std::vector<Job> found;
    std::unordered_set<std::string> seen;
    for (const fs::path& root : roots_) {
        std::error_code ec;
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied,
                                            ec);
        for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
            // The loader finds sprites by exactly this extension.
            if (it->path().extension() != ".svg" || !it->is_regular_file(ec))
                continue;
            Job job;
            job.file = it->path();
            job.path =
                fs::path(job.file).lexically_relative(root).replace_extension().generic_string();
            // An earlier root has this path: that file is the sprite, this one never shows.
            if (job.path.empty() || job.path.find("..") != std::string::npos ||
                !seen.insert(job.path).second) {
                continue;
            }
            Sprite header;
            if (!ReadSvgHeader(job.file, header))
                continue;  // reported by the loader when the game asks for it
            job.width = header.width;
            job.height = header.height;
            found.push_back(std::move(job));
        }
    }
    // The biggest first: they cost most to rasterise when drawn, so they are worth most made
    // ahead, and within the byte budget they are the ones kept.
    std::sort(found.begin(), found.end(), [](const Job& a, const Job& b) {
        const float areaA = a.width * a.height, areaB = b.width * b.height;
        return areaA != areaB ? areaA > areaB : a.path < b.path;
    });

    std::lock_guard lock(mutex_);
    size_t bytes = 0;
    for (Job& job : found) {
        if (skip_.count(job.path))
            continue;  // already drawable, or claimed by a picture drawn meanwhile
        const size_t b = PictureBytes(job.width, job.height, scale_, maxSide_);
        if (bytes + b > maxBytes_)
            continue;
        bytes += b;
        byPath_.emplace(job.path, jobs_.size());
        jobs_.push_back(std::move(job));
    }
    unfinished_ = jobs_.size();
    walked_ = true;
}

void SpriteBackfill::Work(bool walker) {
    BlockQuitSignalsOnThisThread();
    LowerThisThreadsPriority();
    if (walker) {
        Walk();
        changed_.notify_all();
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return walked_ || stopping_; });
    for (;;) {
        while (next_ < jobs_.size() && jobs_[next_].state != State::Queued)
            ++next_;
        if (stopping_ || next_ == jobs_.size())
            break;
        Job& job = jobs_[next_++];  // jobs_ no longer changes: the reference holds
        job.state = State::InHand;
        Sprite sprite;
        sprite.path = job.path;
        sprite.file = job.file;
        sprite.width = job.width;
        sprite.height = job.height;
        lock.unlock();

        bool scalable = false;
        std::string ignored;  // a failure is reported when the sprite is first drawn
        SDL_Surface* surface =
            PrepareForTexture(RasteriseSprite(sprite, scale_, maxSide_, scalable, ignored));

        lock.lock();
        ++rasterised_;
        if (surface) {
            job.surface = surface;
            job.state = State::Made;
            made_.push_back(static_cast<size_t>(&job - jobs_.data()));
        } else {
            job.state = State::Taken;
            --unfinished_;
        }
        changed_.notify_all();
    }
    lock.unlock();
    // SDL keeps an error message per thread; threads it did not start must hand theirs back.
    SDL_TLSCleanup();
}

void SpriteBackfill::Upload(Resources& resources, SpriteTextures& textures, float scale,
                            double budgetSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto elapsed = [&start] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    for (bool first = true;; first = false) {
        SDL_Surface* surface = nullptr;
        std::string path;
        fs::path file;
        {
            std::lock_guard lock(mutex_);
            while (!made_.empty() && jobs_[made_.front()].state != State::Made)
                made_.pop_front();  // taken by a picture drawn before its turn came
            if (made_.empty())
                return;
            Job& job = jobs_[made_.front()];
            const double bytes = static_cast<double>(job.surface->h) * job.surface->pitch;
            // One that would pass the budget waits for the next picture, unless it is the
            // first: every picture takes at least one, so the work always moves on.
            if (!first && elapsed() + bytes * secondsPerByte_ > budgetSeconds)
                return;
            made_.pop_front();
            job.state = State::Taken;
            --unfinished_;
            surface = job.surface;
            job.surface = nullptr;
            path = job.path;
            file = job.file;
        }
        const Sprite* sprite = resources.LoadSprite(path);
        if (sprite && sprite->file == file && SpriteTextures::CloseEnough(scale_, scale) &&
            textures.NeedsRasterising(*sprite, scale)) {
            const double bytes = static_cast<double>(surface->h) * surface->pitch;
            const double before = elapsed();
            textures.Adopt(*sprite, surface, scale_);
            const double took = elapsed() - before;
            // Large pictures tell the rate; small ones are mostly the fixed cost of a call.
            if (bytes >= kRateSampleBytes)
                secondsPerByte_ += (took / bytes - secondsPerByte_) / 4;
        } else {
            SDL_FreeSurface(surface);
            ++discarded_;
        }
        if (elapsed() >= budgetSeconds)
            return;
    }
}

SpriteBackfill::Claim SpriteBackfill::Take(const Sprite& sprite, float scale,
                                           SDL_Surface*& surface) {
    surface = nullptr;
    std::lock_guard lock(mutex_);
    if (!walked_) {
        skip_.insert(sprite.path);  // the walk leaves it out
        return Claim::Yours;
    }
    const auto it = byPath_.find(sprite.path);
    if (it == byPath_.end())
        return Claim::Yours;
    Job& job = jobs_[it->second];
    if (job.file != sprite.file)
        return Claim::Yours;
    const bool usable = SpriteTextures::CloseEnough(scale_, scale);
    switch (job.state) {
        case State::Queued:
            job.state = State::Taken;
            --unfinished_;
            return Claim::Yours;
        case State::InHand:
            return usable ? Claim::InHand : Claim::Yours;
        case State::Made:
            job.state = State::Taken;
            --unfinished_;
            if (usable) {
                surface = job.surface;
            } else {
                SDL_FreeSurface(job.surface);
                ++discarded_;
            }
            job.surface = nullptr;
            return usable ? Claim::Ready : Claim::Yours;
        case State::Taken:
            break;
    }
    return Claim::Yours;
}

SDL_Surface* SpriteBackfill::Wait(const Sprite& sprite) {
    std::unique_lock lock(mutex_);
    const auto it = byPath_.find(sprite.path);
    if (it == byPath_.end())
        return nullptr;
    Job& job = jobs_[it->second];
    changed_.wait(lock, [&job] { return job.state != State::InHand; });
    if (job.state != State::Made)
        return nullptr;
    job.state = State::Taken;
    --unfinished_;
    SDL_Surface* surface = job.surface;
    job.surface = nullptr;
    return surface;
}

bool SpriteBackfill::Done() const {
    std::lock_guard lock(mutex_);
    return walked_ && unfinished_ == 0;
}

uint64_t SpriteBackfill::Rasterised() const {
    std::lock_guard lock(mutex_);
    return rasterised_;
}

}  // namespace engine
