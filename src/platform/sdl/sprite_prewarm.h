#pragma once
// Rasterises sprites on worker threads. At start-up, the first scene's, while the main thread
// starts SDL and opens the window, so the first picture does not wait for them (a detailed
// full-screen background alone takes tens of milliseconds, about as long as the rest of
// start-up); later, the new sprites of a picture (the first picture of a scene just loaded),
// side by side instead of one after the other.
//
// The workers only read the sprites' files and make surfaces (no renderer, no log, no shared
// state); a sprite that fails here is simply left out and takes the ordinary path when it is
// first drawn, which reports the failure. Lifetime: the sprites must outlive the prewarm;
// destroying it waits for the workers and frees what was not taken.

#include <atomic>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace engine {

class Scene;
class SpriteTextures;
struct Sprite;

class SpritePrewarm {
  public:
    static constexpr int kMaxThreads = 4;

    // Starts rasterising `sprites` (each once) at once, at `scale` pixels per world unit.
    SpritePrewarm(std::vector<const Sprite*> sprites, float scale);
    // The same for every sprite `scene` shows as built.
    SpritePrewarm(const Scene& scene, float scale);
    ~SpritePrewarm();
    SpritePrewarm(const SpritePrewarm&) = delete;
    SpritePrewarm& operator=(const SpritePrewarm&) = delete;

    // Waits for the workers and hands every picture made to `textures`.
    void HandTo(SpriteTextures& textures);
    size_t Count() const { return jobs_.size(); }

  private:
    struct Job {
        const Sprite* sprite = nullptr;
        SDL_Surface* surface = nullptr;
        bool scalable = false;
    };
    void Work();
    void Join();

    float scale_;
    std::vector<Job> jobs_;
    std::atomic<size_t> next_{0};
    std::vector<std::thread> workers_;
};

}  // namespace engine
