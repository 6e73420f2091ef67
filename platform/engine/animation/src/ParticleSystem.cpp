/*
 * Simulates particles: Update starts a pending automatic play, then Simulate ages and moves the
 * live particles and emits new ones. Bursts follow time_, which returns to the start with each
 * loop, while the steady rate follows emissionTime_, which runs on until a restart. Both end in
 * EmitOne, which enforces the particle limit and draws the random start values. Enabled systems
 * are also listed in a shared registry, filled by OnEnable and emptied by OnDisable.
 */
#include "Engine/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Engine/GameObject.hpp"
#include "Engine/Time.hpp"
#include "Engine/Transform.hpp"
#include "Runtime/Exceptions.hpp"

namespace Engine {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Built on first use, so it is ready whatever the order in which other statics are set up. The
// pointers are not owned.
std::vector<ParticleSystem*>& ActiveSystems() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}

}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::active() { return ActiveSystems(); }

void ParticleSystem::OnDisable() { std::erase(ActiveSystems(), this); }

// Needs a non-zero state, since xorshift turns 0 into 0 forever; PlaySelf sees to that when it
// seeds.
float ParticleSystem::Random01() {
    // xorshift32: small, fast and the same on every platform.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Keeps the upper 24 bits, which a float holds exactly, so the result can be 0 but never
    // reaches 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

// Gives a value from -spread up to spread: a draw of 0.75 with spread 0.5 gives 0.25. A spread of
// 0 draws no number, so switching a spread on shifts the later draws of the same seed.
float ParticleSystem::RandomRange(float spread) { return spread == 0.0f ? 0.0f : (Random01() * 2.0f - 1.0f) * spread; }

bool ParticleSystem::isEmitting() const {
    return playing_ && !paused_ && !emittingStopped_ && (looping || time_ < duration);
}

// A paused system goes on where it was, one that is already emitting is left alone, and any other
// restarts from time 0. Particles still alive from an earlier run are kept.
void ParticleSystem::PlaySelf() {
    if (paused_) {
        paused_ = false;
        playing_ = true;
        return;
    }
    if (playing_ && !emittingStopped_) {
        return;
    }
    playing_ = true;
    emittingStopped_ = false;
    time_ = 0.0f;
    emissionTime_ = 0.0;
    emittedByRate_ = 0;
    delayLeft_ = startDelay;
    // Seeding at each restart replays the same sequence of draws for the same seed.
    rng_ = randomSeed == 0 ? 0x9E3779B9u : randomSeed;
    // Bursts at time 0 go out at once, so a burst effect shows on its first frame.
    if (delayLeft_ <= 0.0f) {
        // The range is open at its start, so -1 is used to take in bursts at exactly 0. With a
        // delay, Simulate makes this call once the delay has run out.
        EmitDue(-1.0f, 0.0f);
    }
}

// Without the clear, living particles go on moving and fading, because Simulate updates them
// before it looks at playing_.
void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    playing_ = false;
    paused_ = false;
    emittingStopped_ = true;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
        particles_.clear();
    }
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) {
        PlaySelf();
        return;
    }
    for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>()) {
        // Calls PlaySelf, as Play would walk the same children again at every level.
        system->PlaySelf();
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    if (!withChildren) {
        StopSelf(behavior);
        return;
    }
    for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        system->StopSelf(behavior);
    }
}

void ParticleSystem::Pause(bool withChildren) {
    const auto pauseOne = [](ParticleSystem& system) {
        // A stopped system must not be marked as paused, or the next Play would take the resume
        // branch and skip resetting its clocks.
        if (system.playing_) {
            system.paused_ = true;
        }
    };
    if (!withChildren) {
        pauseOne(*this);
        return;
    }
    for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        pauseOne(*system);
    }
}

void ParticleSystem::Clear(bool withChildren) {
    if (!withChildren) {
        particles_.clear();
        return;
    }
    for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        system->particles_.clear();
    }
}

// At the limit the particle is dropped silently and no random number is drawn.
void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= maxParticles) {
        return;
    }
    Particle p;
    const Transform& t = transform();
    glm::vec3 direction;
    glm::vec3 offset(0.0f);
    // A uniformly random unit vector.
    const float z = Random01() * 2.0f - 1.0f;
    const float a = Random01() * 2.0f * Pi;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const glm::vec3 unit(r * std::cos(a), r * std::sin(a), z);
    switch (shape) {
        case ParticleShape::Point:
            direction = unit;
            break;
        case ParticleShape::Sphere:
            direction = unit;
            // Volume grows with the cube of the radius, so the cube root fills the ball evenly
            // instead of crowding its centre: a draw of 0.125 lands at half the radius.
            offset = unit * shapeRadius * std::cbrt(Random01());
            break;
        case ParticleShape::Cone: {
            // The square root does the same for the cone's round cross-section. At 45 degrees the
            // tangent is 1, so a draw of 0.25 gives a spread of 0.5, about 27 degrees off the
            // axis.
            const float spread = std::tan(coneAngle * Pi / 180.0f) * std::sqrt(Random01());
            const float around = Random01() * 2.0f * Pi;
            direction = glm::normalize(glm::vec3(spread * std::cos(around), 1.0f, spread * std::sin(around)));
            // The cone opens along the local y axis and turns with the object.
            direction = t.TransformDirection(direction);
            break;
        }
    }
    p.position = t.position() + offset;
    p.velocity = direction * std::max(0.0f, startSpeed + RandomRange(startSpeedRandom));
    // The lower bound keeps the lifetime above zero, as CurrentColor and CurrentSize divide by it.
    p.lifetime = std::max(0.01f, startLifetime + RandomRange(startLifetimeRandom));
    p.startSize = std::max(0.0f, startSize + RandomRange(startSizeRandom));
    p.startColor = randomBetweenColors ? glm::mix(startColor, startColorB, Random01()) : startColor;
    particles_.push_back(p);
}

// Works whether or not the system is playing. Particles beyond the limit are dropped one by one in
// EmitOne.
void ParticleSystem::Emit(int count) {
    if (count < 0) {
        throw Runtime::ArgumentOutOfRangeException("Particle count must not be negative.", "count");
    }
    for (int i = 0; i < count; ++i) {
        EmitOne();
    }
}

// Emits the bursts due in the cycle time (from, to].
void ParticleSystem::EmitDue(float from, float to) {
    for (const ParticleBurst& burst : bursts) {
        // A cycle count below 1 still fires the burst once.
        for (int cycle = 0; cycle < std::max(1, burst.cycles); ++cycle) {
            // A burst at 0.5 with interval 0.25 and 3 cycles fires at 0.5, 0.75 and 1.0.
            const float at = burst.time + static_cast<float>(cycle) * burst.repeatInterval;
            // With the start excluded and the end included, steps that follow each other neither
            // repeat nor miss a burst. Repeats past the duration are dropped.
            if (at > from && at <= to && at <= duration) {
                Emit(burst.count);
            }
        }
    }
}

// Emits what the rate owes after `seconds` more of emission. The count follows the
// total emission time (in double), so rounding in the steps does not lose particles.
void ParticleSystem::EmitRate(float seconds) {
    if (rateOverTime <= 0.0f || seconds <= 0.0f) {
        return;
    }
    emissionTime_ += static_cast<double>(seconds);
    // At rate 10 with steps of 0.25, the totals are 2 and then 5, so the second step owes 3. The
    // small addition keeps a product that rounds just below a whole number from losing a particle.
    const auto due = static_cast<int64_t>(std::floor(emissionTime_ * static_cast<double>(rateOverTime) + 1e-4));
    const int64_t owed = due - emittedByRate_;
    emittedByRate_ = due;
    // Capped while still 64 bits wide, so a very long step can't overflow the int. What the cap
    // cuts off is not made up later.
    Emit(static_cast<int>(std::min<int64_t>(owed, maxParticles)));
}

void ParticleSystem::Simulate(float deltaTime) {
    if (paused_) {
        return;
    }
    const float dt = deltaTime * simulationSpeed;
    // Age and move the live particles first, so new ones start at their birth place.
    const glm::vec3 pull(0.0f, -gravity * gravityModifier, 0.0f);
    // The exponential makes damping independent of the step size: two half steps slow a particle
    // as much as one whole step.
    const float damping = drag > 0.0f ? std::exp(-drag * dt) : 1.0f;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + pull * dt) * damping;
        p.position += p.velocity * dt;
    }
    // Done before emission, so expired particles make room under the limit.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_) {
        return;
    }
    float remaining = dt;
    if (delayLeft_ > 0.0f) {
        // The part of the step left after the delay goes to emission: with 0.1 to wait and a step
        // of 0.25, 0.15 remains.
        const float used = std::min(delayLeft_, remaining);
        delayLeft_ -= used;
        remaining -= used;
        if (delayLeft_ > 0.0f) {
            return;
        }
        EmitDue(-1.0f, 0.0f);
    }
    if (!emittingStopped_) {
        float from = time_;
        float to = time_ + remaining;
        if (looping) {
            EmitRate(remaining);
            // Cycle boundaries restart the bursts.
            while (to > duration && duration > 0.0f) {
                // Finishes the old cycle before the time is carried over. With duration 2, going
                // from 1.9 to 2.2 emits bursts up to 2 and continues at 0.2. A long step may pass
                // through here several times; the test for a positive duration keeps the loop from
                // running forever.
                EmitDue(from, duration);
                from = 0.0f;
                to -= duration;
                // The first instant of the new cycle owes its time-0 bursts.
                EmitDue(-1.0f, 0.0f);
            }
            EmitDue(from, to);
            time_ = to;
        } else {
            const float end = std::min(to, duration);
            // Whole steps by their length: differences of running times lose bits.
            EmitRate(to <= duration ? remaining : duration - from);
            // Once time_ has reached the duration this range is empty and the rate gets 0 seconds,
            // so nothing more is emitted while the last particles fade.
            EmitDue(from, end);
            time_ = end;
        }
    }
    // A system that doesn't loop counts as playing until its last particle is gone.
    if (!looping && time_ >= duration && particles_.empty()) {
        playing_ = false;
        emittingStopped_ = true;
    }
}

glm::vec4 ParticleSystem::CurrentColor(const Particle& particle) const {
    const float life = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    glm::vec4 color = particle.startColor;
    // Alpha moves in a straight line from its start to the multiplied value: with multiplier 0,
    // half is left at half of the lifetime.
    color.a *= 1.0f + (endAlphaMultiplier - 1.0f) * life;
    return color;
}

float ParticleSystem::CurrentSize(const Particle& particle) const {
    const float life = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    // With multiplier 3, a quarter of the lifetime gives 1.5 times the start size.
    return particle.startSize * (1.0f + (endSizeMultiplier - 1.0f) * life);
}

// Starting waits for the first Update after enabling, so code that adds the
// component and then sets it up has its settings in place when it starts.
void ParticleSystem::OnEnable() {
    autoPlayPending_ = playOnAwake;
    ActiveSystems().push_back(this);
}

void ParticleSystem::Update() {
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        // If Play was called before the first Update, the run isn't started again.
        if (playOnAwake && !playing_) {
            PlaySelf();
        }
    }
    Simulate(Time::deltaTime());
}

// Copies the settings but not the particles, clocks or random state. A new setting has to be added
// here by hand, or clones will keep its default.
Component* ParticleSystem::CloneTo(GameObject& target) const {
    auto& copy = target.AddComponent<ParticleSystem>();
    copy.duration = duration;
    copy.looping = looping;
    copy.playOnAwake = playOnAwake;
    copy.startDelay = startDelay;
    copy.startLifetime = startLifetime;
    copy.startLifetimeRandom = startLifetimeRandom;
    copy.startSpeed = startSpeed;
    copy.startSpeedRandom = startSpeedRandom;
    copy.startSize = startSize;
    copy.startSizeRandom = startSizeRandom;
    copy.startColor = startColor;
    copy.startColorB = startColorB;
    copy.randomBetweenColors = randomBetweenColors;
    copy.gravity = gravity;
    copy.gravityModifier = gravityModifier;
    copy.drag = drag;
    copy.maxParticles = maxParticles;
    copy.simulationSpeed = simulationSpeed;
    copy.randomSeed = randomSeed;
    copy.endSizeMultiplier = endSizeMultiplier;
    copy.endAlphaMultiplier = endAlphaMultiplier;
    copy.rateOverTime = rateOverTime;
    copy.bursts = bursts;
    copy.shape = shape;
    copy.shapeRadius = shapeRadius;
    copy.coneAngle = coneAngle;
    return &copy;
}

}  // namespace Engine
