/*
 * Simulates particles on the CPU: each Update ages, moves and removes the live ones, then emits
 * new ones at the configured rate. Play, Stop and Pause only change flags and stored state, on one
 * system or on those found among its children too, and the next Simulate acts on them. Particles
 * can also be emitted by hand or exchanged through a buffer, with maxParticles limiting what is
 * added. The field declarations at the top let named values reach the main, emission and shape
 * modules.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace engine {

void ParticleSystemRenderer::RegisterType() {
    static const bool registered = [] {
        // The base first: a type registered before its base would not take the base's fields.
        MeshRenderer::RegisterType();
        ComponentTypeRegistry::Instance().Register<ParticleSystemRenderer, MeshRenderer>("ParticleSystemRenderer");
        return true;
    }();
    (void)registered;
}

void ParticleSystem::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<ParticleSystem>("ParticleSystem");
        return true;
    }();
    (void)registered;
}

namespace {

template <class V>
void AddMainField(FieldList<ParticleSystem>& fields, std::string name, V ParticleSystem::MainModule::*member) {
    // The lambdas keep the member pointer, not a value, so reads and writes go to the module of
    // whichever system is passed in. Values are stored as given, without a range check.
    fields.Add<V>(
        std::move(name), [member](const ParticleSystem& s) { return s.Main().*member; },
        [member](ParticleSystem& s, const V& v) { s.Main().*member = v; });
}

}  // namespace

void ParticleSystem::DeclareFields(FieldList<ParticleSystem>& fields) {
    AddMainField(fields, "startLifetime", &MainModule::startLifetimeMultiplier);
    AddMainField(fields, "startSpeed", &MainModule::startSpeedMultiplier);
    AddMainField(fields, "startSize", &MainModule::startSizeMultiplier);
    AddMainField(fields, "startRotation", &MainModule::startRotationMultiplier);
    AddMainField(fields, "startRotationSpread", &MainModule::startRotationSpread);
    AddMainField(fields, "startColor", &MainModule::startColor);
    AddMainField(fields, "maxParticles", &MainModule::maxParticles);
    AddMainField(fields, "simulationSpeed", &MainModule::simulationSpeed);
    AddMainField(fields, "playOnAwake", &MainModule::playOnAwake);
    fields.Add<int>(
        "simulationSpace", [](const ParticleSystem& s) { return static_cast<int>(s.main_.simulationSpace); },
        [](ParticleSystem& s, const int& v) {
            // Only 1 selects world space; any other number, such as 0 or 7, means local space.
            s.main_.simulationSpace = v == 1 ? ParticleSystemSimulationSpace::World : ParticleSystemSimulationSpace::Local;
        });
    fields.Add<bool>(
        "emission", [](const ParticleSystem& s) { return s.emission_.enabled; },
        [](ParticleSystem& s, const bool& v) { s.emission_.enabled = v; });
    fields.Add<float>(
        "rateOverTime", [](const ParticleSystem& s) { return s.emission_.rateOverTime; },
        [](ParticleSystem& s, const float& v) { s.emission_.rateOverTime = v; });
    fields.Add<int>(
        "shapeType", [](const ParticleSystem& s) { return static_cast<int>(s.shape_.shapeType); },
        [](ParticleSystem& s, const int& v) {
            // Checked before the cast, so a number outside the known shapes is logged and the old
            // shape kept.
            if (v < 0 || v > kLastParticleSystemShapeType) {
                Log::Error("ParticleSystem " + s.GetSceneObject().Name() + ": shapeType " + std::to_string(v) +
                           " is no shape of the engine; the shape stays " +
                           std::to_string(static_cast<int>(s.shape_.shapeType)));
                return;
            }
            s.shape_.shapeType = static_cast<ParticleSystemShapeType>(v);
        });
    fields.Add<Handle<MeshRenderer>>(
        "shapeMeshRenderer", [](const ParticleSystem& s) { return s.shape_.meshRenderer; },
        [](ParticleSystem& s, const Handle<MeshRenderer>& v) { s.shape_.meshRenderer = v; });
    fields.Add<Handle<SkinnedMeshRenderer>>(
        "shapeSkinnedMeshRenderer", [](const ParticleSystem& s) { return s.shape_.skinnedMeshRenderer; },
        [](ParticleSystem& s, const Handle<SkinnedMeshRenderer>& v) { s.shape_.skinnedMeshRenderer = v; });
}

void ParticleSystem::Awake() {
    // This only sets the flag; the first particles come from a later Simulate.
    if (main_.playOnAwake) playing_ = true;
}

void ParticleSystem::Update() { Simulate(GetEngine().GetTime().DeltaTime()); }

std::vector<ParticleSystem*> ParticleSystem::Systems(bool withChildren) {
    if (!withChildren) return {this};
    return GetSceneObject().GetComponentsInChildren<ParticleSystem>(true);
}

// Effects switch single systems on and off many times a frame: without children no list is made.
template <class Fn>
void ParticleSystem::ForEachSystem(bool withChildren, const Fn& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (ParticleSystem* system : Systems(true)) fn(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& system) {
        system.playing_ = true;
        // Play also resumes a paused system. Live particles and the emission carry are kept, so it
        // goes on where it was.
        system.paused_ = false;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEachSystem(withChildren, [behavior](ParticleSystem& system) {
        system.playing_ = false;
        system.paused_ = false;
        // Drops the fraction of a particle still owed, so a later Play starts counting from zero.
        // Pause keeps it.
        system.emitCarry_ = 0.0f;
        // Without the clear, particles already in the air live out their time, because Simulate
        // goes on ageing them while the system is not playing.
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) system.particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& system) {
        // A stopped system cannot be paused, so its remaining particles still fade out rather than
        // freeze.
        if (system.playing_) system.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    // The playing flag is untouched, so a playing system goes on emitting after the clear.
    ForEachSystem(withChildren, [](ParticleSystem& system) { system.particles_.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    // A playing system counts as alive even with no particles, and so does a paused one, since
    // pausing leaves the playing flag set.
    const auto alive = [](const ParticleSystem& s) { return s.playing_ || !s.particles_.empty(); };
    if (!withChildren) return alive(*this);
    for (const ParticleSystem* system : GetSceneObject().GetComponentsInChildren<ParticleSystem>(true)) {
        if (alive(*system)) return true;
    }
    return false;
}

int ParticleSystem::GetParticles(std::vector<Particle>& buffer) const {
    // The buffer is never resized, so the caller's size sets the limit: with room for 10 and 25
    // live particles, the first 10 are copied and 10 is returned.
    const size_t n = std::min(buffer.size(), particles_.size());
    std::copy_n(particles_.begin(), n, buffer.begin());
    return static_cast<int>(n);
}

void ParticleSystem::SetParticles(const std::vector<Particle>& buffer, int count) {
    // The smallest of the three limits wins: count 50, a buffer of 30 and a maximum of 20 give 20
    // particles. Negative numbers are raised to 0 before the cast, which would otherwise turn them
    // into huge sizes.
    const size_t n = std::min({static_cast<size_t>(std::max(count, 0)), buffer.size(),
                               static_cast<size_t>(std::max(main_.maxParticles, 0))});
    particles_.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
}

Particle ParticleSystem::MakeParticle() {
    Random& random = GetEngine().GetRandom();
    // A direction spread evenly over the sphere.
    const float z = random.Range(-1.0f, 1.0f);
    const float angle = random.Range(0.0f, 6.2831853f);
    // The radius of the sphere's circle at height z: z = 0.6 gives 0.8, so the direction has
    // length 1. The clamp keeps a rounding error near the poles from putting a negative number
    // under the root.
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const glm::vec3 direction{ring * std::cos(angle), ring * std::sin(angle), z};
    Particle p;
    p.position = main_.simulationSpace == ParticleSystemSimulationSpace::World ? GetTransform().Position()
                                                                               : glm::vec3(0.0f);
    p.velocity = direction * main_.startSpeedMultiplier;
    // The engine's random source is drawn from only when there is a spread, so turning the spread
    // on or off shifts the numbers that later callers get.
    const float spread = main_.startRotationSpread > 0.0f ? random.Range(0.0f, main_.startRotationSpread) : 0.0f;
    p.rotation3D = {0.0f, 0.0f, main_.startRotationMultiplier + spread};
    p.startSize3D = glm::vec3(main_.startSizeMultiplier);
    p.startColor = main_.startColor;
    p.startLifetime = p.remainingLifetime = main_.startLifetimeMultiplier;
    return p;
}

void ParticleSystem::Emit(int count) {
    // Stops at the maximum, and what does not fit is dropped, not queued. Neither the playing nor
    // the paused flag is looked at, so this works on a stopped system too.
    for (int i = 0; i < count && ParticleCount() < main_.maxParticles; ++i) particles_.push_back(MakeParticle());
}

void ParticleSystem::Emit(const ParticleEmitParams& params, int count) {
    for (int i = 0; i < count && ParticleCount() < main_.maxParticles; ++i) {
        Particle p;
        // Position and velocity are taken as given, without conversion, so the caller supplies
        // them in the system's own simulation space.
        p.position = params.position;
        p.velocity = params.velocity;
        p.angularVelocity3D = {0.0f, 0.0f, params.angularVelocity};
        p.rotation3D = {0.0f, 0.0f, params.rotation};
        p.startSize3D = glm::vec3(params.startSize);
        p.startColor = params.startColor;
        p.startLifetime = p.remainingLifetime = params.startLifetime;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (paused_) return;
    const float step = dt * main_.simulationSpeed;
    // A frame with no elapsed time or a simulation speed of 0 changes nothing, emission included.
    if (step <= 0.0f) return;
    for (Particle& p : particles_) {
        p.remainingLifetime -= step;
        p.position += p.velocity * step;
        p.rotation3D += p.angularVelocity3D * step;
    }
    // Written as not greater than zero so that a lifetime that is not a number is removed too.
    // Removing before emitting frees room under the maximum within the same step.
    std::erase_if(particles_, [](const Particle& p) { return !(p.remainingLifetime > 0.0f); });
    // Ageing above runs for stopped systems as well; only emission needs the system to be playing.
    if (!playing_ || !emission_.enabled || emission_.rateOverTime <= 0.0f) return;
    // The carry keeps fractions between steps: at 10 per second and a step of 0.25, 2.5 are owed,
    // 2 are emitted and 0.5 stays; the next step reaches 3.0 and emits 3.
    emitCarry_ += emission_.rateOverTime * step;
    const int due = static_cast<int>(std::floor(emitCarry_));
    emitCarry_ -= static_cast<float>(due);
    // New particles come after the movement loop, so they are first aged and moved in the next
    // step. The carry is already reduced, so any that exceed the maximum are not made up later.
    Emit(due);
}

}  // namespace engine
