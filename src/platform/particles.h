#pragma once
// A particle effect: small sprites (or soft dots) thrown out from an object, falling under
// gravity, shrinking and fading over their life. Used for the rock's break effect (whose
// start colour the game sets to the rock's colour) and effects that remove themselves.
//
// Particles live in world space: once emitted they no longer follow the object (a break effect
// made as a child of the rock stays where the rock broke if the rock moves). They are emitted
// at the object's world position, in the direction `direction` turned by the object's world
// rotation; the object's scale does not size them.
//
// Timing: playing starts in the creation step (when playOnStart) with the burst; each
// per-frame step emits by `emissionRate` while the emission lasts and moves every particle by
// the frame time. With `removeWhenPlayed`, the object is removed once the emission is over
// and the last particle has died.
//
// An `upright` system draws its particles at their position and size but not their turn: for
// art that looks the same turned (a soft dot, a puff, a ring of light), which then costs an
// upright copy to draw rather than a turned picture. The turn is still drawn and kept, so the
// particles' random draws are the same either way.
//
// Randomness comes from the system's own generator, never from the game's random source
// (game tests script that source draw by draw). With `seed` 0 it is seeded from the frame and
// the place the system starts at, so that two effects differ while a session stays
// reproducible.
//
// Cost: particles are kept in one vector reserved up to maxParticles when the system starts;
// a step is linear in the live particles and allocates nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/random.h"

namespace engine {

struct Sprite;

/// A range drawn uniformly, both ends included.
struct FloatRange {
    float min = 0;
    float max = 0;
};

/// One particle as the renderer reads it. World units, degrees, colour with alpha.
struct Particle {
    Vec2 position;
    float rotation = 0;
    float size = 0;  // full width of the sprite or dot
    Color color;
    // Simulation state.
    Vec2 velocity;
    float angularVelocity = 0;
    float startSize = 0;
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem : public Behaviour {
  public:
    // Emission.
    int burstCount = 12;     // emitted at once when playing starts (and at each loop)
    float emissionRate = 0;  // particles per second while emitting
    float duration = 1;      // seconds of emission
    bool looping = false;
    bool playOnStart = true;
    size_t maxParticles = 200;  // particles beyond this many alive are not emitted
    // Each particle at birth.
    FloatRange lifetime{0.5f, 0.9f};  // seconds
    FloatRange startSpeed{80, 160};   // world units per second
    float direction = 90;             // degrees: 0 right, 90 up
    float spread = 360;               // degrees, the full width of the cone around direction
    float emitRadius = 0;             // emitted within this distance of the object (world units)
    FloatRange startSize{8, 14};      // world units
    FloatRange startRotation{0, 360};
    FloatRange angularSpeed{-180, 180};  // degrees per second
    Color startColor;                    // see SetStartColor
    // Over each particle's life, from birth to death.
    Vec2 gravity{0, -400};             // world units per second squared
    float endSizeFactor = 0.3f;        // size at death, as a factor of the start size
    Color endColorFactor{1, 1, 1, 0};  // multiplies the start colour at death (fade out)
    // Drawing.
    const Sprite* sprite = nullptr;  // null: a soft round dot
    int sortingOrder = 0;
    bool upright = false;  // see above
    bool removeWhenPlayed = false;
    uint64_t seed = 0;

    /// The colour of every particle at birth, alpha included; takes effect at once for the
    /// particles already alive too, so it may be set right after creating the effect, before
    /// or after its creation step.
    void SetStartColor(Color color);

    /// (Re)starts the emission from its beginning, with a burst. Live particles stay.
    void Play();
    /// Ends the emission; live particles play out (or vanish with `clear`).
    void Stop(bool clear = false);
    /// Emits `count` particles now (within maxParticles).
    void Emit(int count);

    bool IsEmitting() const { return emitting_; }
    /// Emitting, or particles still alive.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }

    /// The live particles, for drawing. Valid until the system's next step; do not keep it.
    const std::vector<Particle>& Particles() const { return particles_; }

    void Start() override;
    void Update() override;

  private:
    void Simulate(float dt);
    void Spawn();
    void Colour(Particle& p) const;
    float Draw(FloatRange range);
    void SeedIfNeeded();

    std::vector<Particle> particles_;
    SeededRandom random_;
    bool seeded_ = false;
    bool emitting_ = false;
    bool played_ = false;  // removal waits for a first play
    bool removing_ = false;
    double elapsed_ = 0;
    double owed_ = 0;  // fraction of a particle the emission rate has built up
};

}  // namespace engine
