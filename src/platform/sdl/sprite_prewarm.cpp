#include "platform/sdl/sprite_prewarm.h"

#include "platform/sdl/worker_signals.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <unordered_set>

#include "platform/draw_list.h"
#include "platform/scene.h"
#include "platform/sdl/sprite_textures.h"

namespace engine {
namespace {

// Larger than any texture the game needs, and within every renderer's limit.
constexpr int kMaxSide = 4096;

std::vector<const Sprite*> SpritesShown(const Scene& scene) {
    DrawList list;
    list.Build(scene);
    std::vector<const Sprite*> sprites;
    for (const DrawItem& item : list.Items()) {
        if (item.sprite)
            sprites.push_back(item.sprite);
    }
    return sprites;
}

}  // namespace

SpritePrewarm::SpritePrewarm(const Scene& scene, float scale)
    : SpritePrewarm(SpritesShown(scene), scale) {}

SpritePrewarm::SpritePrewarm(std::vector<const Sprite*> sprites, float scale) : scale_(scale) {
    std::unordered_set<const Sprite*> seen;
    for (const Sprite* s : sprites) {
        if (s && seen.insert(s).second)
            jobs_.push_back({s});
    }
    // The biggest first, so the longest job never starts last.
    std::sort(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
        return a.sprite->width * a.sprite->height > b.sprite->width * b.sprite->height;
    });
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t threads = std::min<size_t>({jobs_.size(), kMaxThreads, cores});
    for (size_t i = 0; i < threads; ++i)
        workers_.emplace_back([this] { Work(); });
}

SpritePrewarm::~SpritePrewarm() {
    Join();
    for (Job& job : jobs_) {
        if (job.surface)
            SDL_FreeSurface(job.surface);
    }
}

void SpritePrewarm::Work() {
    BlockQuitSignalsOnThisThread();
    for (size_t i; (i = next_.fetch_add(1)) < jobs_.size();) {
        Job& job = jobs_[i];
        std::string ignored;  // a failure is reported when the sprite is first drawn
        job.surface = PrepareForTexture(
            RasteriseSprite(*job.sprite, scale_, kMaxSide, job.scalable, ignored));
    }
    // SDL keeps an error message per thread; threads it did not start must hand theirs back.
    SDL_TLSCleanup();
}

void SpritePrewarm::Join() {
    for (std::thread& t : workers_)
        t.join();
    workers_.clear();
}

void SpritePrewarm::HandTo(SpriteTextures& textures) {
    Join();
    for (Job& job : jobs_) {
        textures.Adopt(*job.sprite, job.surface, job.scalable ? scale_ : 0);
        job.surface = nullptr;
    }
}

}  // namespace engine
