/*
 * Simulates particles and keeps them in one vector for drawing. Play, the emission rate and direct
 * calls to Emit all lead to Spawn, which draws a particle's starting values once; Simulate then
 * ages, moves and recolours the living and drops the dead. Emission comes before that pass, so a
 * particle emitted by a step is also moved by it.
 */
#include "platform/particles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/engine.h"
#include "platform/scene_object.h"

namespace engine {
namespace {

// The float's bits (std::bit_cast, which not every standard library the game is built with has).
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

uint64_t Hash(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    return x ^ (x >> 33);
}

}  // namespace

// Runs once, at the first Play or Emit: a seed changed later has no effect, and a replay continues
// the random sequence.
void ParticleSystem::SeedIfNeeded() {
    if (seeded_)
        return;
    seeded_ = true;
    uint64_t s = seed;
    if (s == 0) {
        const Vec3 p = Object().Position();
        s = Hash(GetEngine().FrameCount()) ^ Hash(Bits(p.x) + 0x9e37ull) ^
            Hash((static_cast<uint64_t>(Bits(p.y)) << 32) | 0x5bd1u);
    }
    random_.Seed(s);
}

float ParticleSystem::Draw(FloatRange range) {
    return random_.RangeFloat(range.min, range.max);
}

void ParticleSystem::SetStartColor(Color color) {
    startColor = color;
    for (Particle& p : particles_)
        Colour(p);
}

// Works from the age and the colour settings alone, so rerunning it never compounds the fade. A
// start alpha of 0.8 with an end factor of 0 gives 0.4 at half life.
void ParticleSystem::Colour(Particle& p) const {
    const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    p.color = {
        startColor.r * Mix(1, endColorFactor.r, t), startColor.g * Mix(1, endColorFactor.g, t),
        startColor.b * Mix(1, endColorFactor.b, t), startColor.a * Mix(1, endColorFactor.a, t)};
}

void ParticleSystem::Start() {
    particles_.reserve(maxParticles);
    if (playOnStart)
        Play();
}

void ParticleSystem::Play() {
    SeedIfNeeded();
    played_ = true;
    emitting_ = true;
    elapsed_ = 0;
    owed_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear)
        particles_.clear();
}

void ParticleSystem::Emit(int count) {
    SeedIfNeeded();
    for (int i = 0; i < count && particles_.size() < maxParticles; ++i)
        Spawn();
}

void ParticleSystem::Spawn() {
    const SceneObject& o = Object();
    const Vec3 at = o.Position();
    Particle p;
    p.position = {at.x, at.y};
    // The square root evens out the density: a draw of 0.25 lands at half the radius, which
    // encloses a quarter of the disc.
    if (emitRadius > 0) {
        // Uniform over the disc.
        const float r = emitRadius * std::sqrt(random_.RangeFloat(0, 1));
        const float a = DegToRad(random_.RangeFloat(0, 360));
        p.position.x += r * std::cos(a);
        p.position.y += r * std::sin(a);
    }
    const float heading =
        DegToRad(direction + o.Rotation() + random_.RangeFloat(-spread / 2, spread / 2));
    const float speed = Draw(startSpeed);
    p.velocity = {speed * std::cos(heading), speed * std::sin(heading)};
    p.rotation = Draw(startRotation);
    p.angularVelocity = Draw(angularSpeed);
    p.startSize = Draw(startSize);
    p.size = p.startSize;
    // Kept above zero because Simulate divides by it.
    p.lifetime = std::max(Draw(lifetime), 1e-3f);
    p.age = 0;
    Colour(p);
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    Simulate(DeltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (emitting_) {
        elapsed_ += dt;
        if (emissionRate > 0) {
            // The fraction is carried over: at 90 a second and 1/60 s steps, 1.5 are owed, so one
            // is emitted now and two next step. Those refused by maxParticles are not owed again.
            owed_ += static_cast<double>(emissionRate) * dt;
            const int due = static_cast<int>(owed_);
            owed_ -= due;
            Emit(due);
        }
        if (elapsed_ >= duration) {
            if (looping) {
                elapsed_ -= std::max(duration, 1e-3f);
                Emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
    }

    // One pass: the dead are dropped (the rest keep their order) and the living moved.
    size_t kept = 0;
    // kept never passes i, so survivors only overwrite slots already dealt with.
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime)
            continue;
        p.velocity.x += gravity.x * dt;
        p.velocity.y += gravity.y * dt;
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;
        p.rotation += p.angularVelocity * dt;
        const float t = p.age / p.lifetime;
        p.size = p.startSize * Mix(1, endSizeFactor, t);
        Colour(p);
        if (kept != i)
            particles_[kept] = p;
        ++kept;
    }
    particles_.resize(kept);

    // Without played_, a system still waiting for its first Play would be removed at once;
    // removing_ keeps Destroy from being called again on a later step.
    if (removeWhenPlayed && played_ && !IsAlive() && !removing_) {
        removing_ = true;
        Destroy(Object());
    }
}

}  // namespace engine
