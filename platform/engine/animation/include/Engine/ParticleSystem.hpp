#pragma once
// Emits, moves and ages coloured camera-facing quads. A system plays for `duration`
// seconds (looping or once), emitting at `rateOverTime` plus its bursts; particles
// live `startLifetime` seconds under gravity, shrinking and fading as the over-life
// settings say. Play and Stop reach the child systems too, as effect templates nest
// them. Randomness comes from the system's own seeded generator, so a run replays.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Behaviour.hpp"

namespace Engine {

struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
    // Repeats of the burst, `repeatInterval` apart (1 = once).
    int cycles = 1;
    float repeatInterval = 0.1f;
};

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 startColor{1.0f};
    float startSize = 0.1f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

enum class ParticleShape {
    Point,   // from the centre, in random directions
    Sphere,  // from inside a sphere of `shapeRadius`, outwards
    Cone,    // from the centre, within `coneAngle` degrees of the object's up axis
};

enum class ParticleSystemStopBehavior {
    StopEmittingAndClear,
    StopEmitting,
};

class ParticleSystem : public Behaviour {
public:
    ParticleSystem() = default;

    // --- Main ---
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    float startLifetime = 1.0f;
    float startLifetimeRandom = 0.0f;  // ± seconds
    float startSpeed = 3.0f;
    float startSpeedRandom = 0.0f;     // ± units a second
    float startSize = 0.15f;
    float startSizeRandom = 0.0f;      // ± units
    glm::vec4 startColor{1.0f};
    // Each particle's colour is picked between startColor and this when set apart.
    glm::vec4 startColorB{1.0f};
    bool randomBetweenColors = false;
    // World units a second squared, along -Y.
    float gravity = 9.81f;
    float gravityModifier = 0.0f;
    float drag = 0.0f;
    int maxParticles = 1000;
    float simulationSpeed = 1.0f;
    uint32_t randomSeed = 1;

    // --- Over the particle's life (0 at birth, 1 at death) ---
    float endSizeMultiplier = 1.0f;
    float endAlphaMultiplier = 1.0f;

    // --- Emission and shape ---
    float rateOverTime = 0.0f;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 0.1f;
    float coneAngle = 25.0f;

    // --- Control ---
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits `count` particles now, whether or not the system plays.
    void Emit(int count);
    // Advances the simulation by `deltaTime` seconds (also emits when playing).
    void Simulate(float deltaTime);

    // Playing until stopped, or until a non-looping run has ended and its last
    // particle died.
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const;
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    // Playing, or still has live particles: the system has, or will have, something to
    // draw. Not the object's liveness (that is Object::IsAlive, what handles test).
    bool HasParticles() const { return playing_ || !particles_.empty(); }

    // False while a UI canvas draws the system (UI::UiParticles): world cameras skip it.
    bool drawnByWorldCameras() const { return drawnByWorldCameras_; }
    void SetDrawnByWorldCameras(bool value) { drawnByWorldCameras_ = value; }

    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle of the run.
    float time() const { return time_; }

    // Colour and size of a particle now, after the over-life settings.
    glm::vec4 CurrentColor(const Particle& particle) const;
    float CurrentSize(const Particle& particle) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    Component* CloneTo(GameObject& target) const override;

    // The enabled systems on active objects, in the order they were enabled; the
    // renderer draws their particles.
    static const std::vector<ParticleSystem*>& active();

private:
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void EmitOne();
    void EmitDue(float from, float to);
    void EmitRate(float seconds);
    float Random01();
    float RandomRange(float spread);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool paused_ = false;
    bool emittingStopped_ = false;
    bool autoPlayPending_ = false;
    bool drawnByWorldCameras_ = true;
    float time_ = 0.0f;
    float delayLeft_ = 0.0f;
    double emissionTime_ = 0.0;
    int64_t emittedByRate_ = 0;
    uint32_t rng_ = 1;
};

}  // namespace Engine
