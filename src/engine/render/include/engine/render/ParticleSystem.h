// A particle emitter as the headless engine keeps it: live particles exist and move (emitted by
// rate, aged, moved by their velocity, dropped when dead) on the scaled clock times the system's
// own speed, so effect scripts that read and rewrite particles have real ones to work on. Nothing
// is drawn; the particle renderer holds the materials. New particles take their directions from
// the engine's seeded random, so a fixed-step run is repeatable.
#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

// One live particle. Positions and velocities are in the system's simulation space; rotations in
// degrees.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 rotation3D{0.0f};
    glm::vec3 angularVelocity3D{0.0f};
    glm::vec3 startSize3D{1.0f};
    glm::vec4 startColor{1.0f};
    float remainingLifetime = 0.0f;
    float startLifetime = 0.0f;
};

enum class ParticleSystemSimulationSpace : int { Local = 0, World = 1 };
enum class ParticleSystemStopBehavior : int { StopEmittingAndClear = 0, StopEmitting = 1 };

// Where new particles start, in the engine's own numbering (authored data stores the number). The
// headless simulation starts every particle at the system's origin whatever the shape; the checks
// read which renderer a renderer-shaped emitter takes its surface from.
enum class ParticleSystemShapeType : int {
    Sphere = 0,
    Hemisphere = 2,
    Cone = 4,
    Box = 5,
    Mesh = 6,
    Circle = 10,
    MeshRenderer = 13,
    SkinnedMeshRenderer = 14,
    Rectangle = 18,
};
inline constexpr int kLastParticleSystemShapeType = 20;

// The values one explicit emission overrides; the rest come from the main module.
struct ParticleEmitParams {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float angularVelocity = 0.0f;  // degrees per second about the view axis
    float rotation = 0.0f;         // degrees
    float startSize = 1.0f;
    float startLifetime = 1.0f;
    glm::vec4 startColor{1.0f};
};

class ParticleSystemRenderer : public MeshRenderer {
public:
    ParticleSystemRenderer() { RegisterType(); }
    static void RegisterType();
};

class ParticleSystem : public Component {
public:
    struct MainModule {
        float startLifetimeMultiplier = 5.0f;
        float startSpeedMultiplier = 5.0f;
        float startSizeMultiplier = 1.0f;
        float startRotationMultiplier = 0.0f;  // degrees
        // A random share of this many degrees added to each new particle's start rotation, as
        // authored "random between two constants" rotations give.
        float startRotationSpread = 0.0f;
        glm::vec4 startColor{1.0f};
        int maxParticles = 1000;
        float simulationSpeed = 1.0f;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        bool playOnAwake = true;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
    };
    struct ShapeModule {
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        // The emitting surfaces of the two renderer shapes; either may name nothing.
        Handle<MeshRenderer> meshRenderer;
        Handle<SkinnedMeshRenderer> skinnedMeshRenderer;
    };

    ParticleSystem() { RegisterType(); }

    MainModule& Main() { return main_; }
    const MainModule& Main() const { return main_; }
    EmissionModule& Emission() { return emission_; }
    const EmissionModule& Emission() const { return emission_; }
    ShapeModule& Shape() { return shape_; }
    const ShapeModule& Shape() const { return shape_; }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return paused_; }
    bool IsStopped() const { return !playing_ && !paused_; }
    // Playing, or with live particles, here or (when asked) on a child system.
    bool IsAlive(bool withChildren = true) const;

    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    // Copies up to the buffer's size of live particles into it; answers how many.
    int GetParticles(std::vector<Particle>& buffer) const;
    // Replaces the live particles by the first `count` of `buffer` (at most the maximum count);
    // a particle given no life left is dropped at the next step.
    void SetParticles(const std::vector<Particle>& buffer, int count);
    // `count` particles as the system itself would make them.
    void Emit(int count);
    // One particle with explicit values, `count` times; the maximum count still holds.
    void Emit(const ParticleEmitParams& params, int count);

    // One simulation step of `dt` seconds (scaled by the system's speed); the engine runs it each
    // frame with the scaled frame time.
    void Simulate(float dt);

    // Template fields: "startLifetime", "startSpeed", "startSize", "startRotation",
    // "startRotationSpread", "startColor",
    // "maxParticles", "simulationSpeed", "simulationSpace" (0 local, 1 world), "playOnAwake",
    // "emission" (on or off), "rateOverTime", and the shape: "shapeType" (the engine's number,
    // 0 to 20), "shapeMeshRenderer" and "shapeSkinnedMeshRenderer" (component references).
    static void DeclareFields(FieldList<ParticleSystem>& fields);
    static void RegisterType();

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<ParticleSystem*> Systems(bool withChildren);
    template <class Fn>
    void ForEachSystem(bool withChildren, const Fn& fn);
    Particle MakeParticle();

    MainModule main_;
    EmissionModule emission_;
    ShapeModule shape_;
    std::vector<Particle> particles_;
    float emitCarry_ = 0.0f;
    bool playing_ = false;
    bool paused_ = false;
};

}  // namespace engine
