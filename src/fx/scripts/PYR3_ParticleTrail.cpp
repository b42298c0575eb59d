/*
 * Gives particles of a system a line trail in place of their own picture. Tick reads the live
 * particles, recognises each by a key made from its rotation, starts a trail for a new key and
 * moves the line of a known one; trails end by their own clock in ExpireTrails. The dict holds the
 * running trails, while finished lines and their records go to pools shared by all instances. A
 * trail takes two ticks to begin: StartTrail places a line of no width, and the next
 * FollowParticle gives it width and its trail component.
 */
#include "fx/PYR3_ParticleTrail.h"

#include <cstring>

#include "core/scene/CEngineUtil.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/tween/MathUtil.h"

namespace client {

namespace {

// Records are owned here, but lines are scene objects that can be destroyed while they wait, so
// only handles to them are kept. The reserve of 3 is a starting capacity, not a limit.
struct Pools {
  std::vector<std::unique_ptr<PYR3_ParticleTrail::LineRendererInfo>> infos;
  std::vector<engine::Handle<engine::LineRenderer>> lines;
  Pools() {
    infos.reserve(3);
    lines.reserve(3);
  }
};

Pools& SharedPools() {
  static Pools pools;
  return pools;
}

}  // namespace

PYR3_ParticleTrail::PYR3_ParticleTrail() {
  Trail.Force = {0.0f, 0.01f, 0.0f};
  Trail.SmoothCurves = true;
  RegisterType();
}

void PYR3_ParticleTrail::DeclareFields(engine::FieldList<PYR3_ParticleTrail>& fields) {
  fields.Add("Target", &PYR3_ParticleTrail::Target).Add("DefaultSizeMultiplayer", &PYR3_ParticleTrail::DefaultSizeMultiplayer);
  DeclareTrailParameterFields(fields, &PYR3_ParticleTrail::Trail);
}

void PYR3_ParticleTrail::RegisterType() {
  static const bool registered =
      (ReusableFx::RegisterScript<PYR3_ParticleTrail>("PYR3_ParticleTrail"), true);
  (void)registered;
}

// Finds the same particle again from tick to tick, which holds only while its rotation keeps the
// same bits. Particles with equal rotations share one key and so one trail.
int32_t PYR3_ParticleTrail::ParticleKey(const engine::Particle& particle) {
  // FNV-1a over the bit patterns of the three rotation floats.
  uint32_t hash = 2166136261u;
  unsigned char bytes[sizeof(float) * 3];
  std::memcpy(bytes, &particle.rotation3D.x, sizeof(float));
  std::memcpy(bytes + sizeof(float), &particle.rotation3D.y, sizeof(float));
  std::memcpy(bytes + 2 * sizeof(float), &particle.rotation3D.z, sizeof(float));
  for (unsigned char b : bytes) hash = (hash ^ b) * 16777619u;
  return static_cast<int32_t>(hash);
}

std::unique_ptr<PYR3_ParticleTrail::LineRendererInfo> PYR3_ParticleTrail::GetLineRendererInfo() {
  auto& infos = SharedPools().infos;
  if (infos.empty()) return std::make_unique<LineRendererInfo>();
  auto info = std::move(infos.front());
  infos.erase(infos.begin());
  return info;
}

void PYR3_ParticleTrail::RecycleLineRendererInfo(std::unique_ptr<LineRendererInfo> info) {
  if (info == nullptr) return;
  *info = LineRendererInfo{};
  SharedPools().infos.push_back(std::move(info));
}

engine::LineRenderer* PYR3_ParticleTrail::GetLineRenderer() {
  auto& lines = SharedPools().lines;
  // Handles whose line has been destroyed are thrown away until a living one turns up; a new line
  // is made only when the pool runs out.
  while (!lines.empty()) {
    engine::LineRenderer* line = lines.front().Get();
    lines.erase(lines.begin());
    if (line != nullptr) {
      line->SetEnabled(true);
      return line;
    }
  }
  engine::SceneObject& object = engine::Engine::Current()->CreateObject("LineRenderer");
  object.SetLayer(CEngineUtil::Layer_Fx);
  auto& line = object.AddComponent<engine::LineRenderer>();
  line.SetShadowCasting(engine::ShadowCastingMode::Off);
  return &line;
}

void PYR3_ParticleTrail::RecycleLineRenderer(engine::LineRenderer* lr) {
  if (lr == nullptr) return;
  // Detached first, so that a waiting line no longer hangs below the effect that used it.
  lr->GetTransform().SetParent(nullptr);
  SharedPools().lines.emplace_back(lr);
  lr->SetEnabled(false);
}

size_t PYR3_ParticleTrail::FreeLineRendererCount() { return SharedPools().lines.size(); }
size_t PYR3_ParticleTrail::FreeLineRendererInfoCount() { return SharedPools().infos.size(); }

void PYR3_ParticleTrail::InitTrailRenderer(LineRendererInfo& info) {
  engine::SceneObject& object = info.LineRendererComp->GetSceneObject();
  auto* trail = object.GetComponent<PYR3_TrailRenderer>();
  // A line from the pool still carries the trail component of its last use, so one is added only
  // to a line that has none.
  if (trail == nullptr) trail = &object.AddComponent<PYR3_TrailRenderer>();
  info.TrailRendererComp = trail;
  trail->SetActive(true);
  // The pooled trail takes this script's shape, whatever trail it drew before.
  trail->Trail = Trail;
  trail->SetLifeClock(0.0f);
}

void PYR3_ParticleTrail::SetActive(bool active) {
  if (active) {
    if (!isInitialized) {
      isInitialized = true;
      if (Target) targetT = &Target->GetTransform();
      ps = GetComponent<engine::ParticleSystem>();
      psr = GetComponent<engine::ParticleSystemRenderer>();
      // The particles themselves are not drawn; they only steer the lines.
      if (psr != nullptr) psr->SetEnabled(false);
      if (ps != nullptr) {
        isLocalSpace = ps->Main().simulationSpace == engine::ParticleSystemSimulationSpace::Local;
        // The buffer Tick reads into is sized once to the system's maximum; a negative maximum
        // counts as 0.
        particles.resize(static_cast<size_t>(std::max(ps->Main().maxParticles, 0)));
      }
      if (TrailMaterial != nullptr) {
        // The tint property is preferred, then the plain colour, and white stands in when the
        // chosen one has no value, so the particle's colour passes unchanged.
        psColor = TrailMaterial->HasProperty("_TintColor") ? TrailMaterial->GetVector("_TintColor").value_or(glm::vec4(1.0f))
                                                           : TrailMaterial->GetVector("_Color").value_or(glm::vec4(1.0f));
      }
      layer = GetSceneObject().Layer();
    }
    if (psr != nullptr) psr->SetEnabled(false);
    if (ps != nullptr) ps->Play();
  } else {
    if (ps != nullptr) ps->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    for (auto& [key, info] : dict) {
      if (engine::LineRenderer* line = info->LineRendererComp.Get()) RecycleLineRenderer(line);
      // Moving the record out leaves an empty pointer in the dict, which is why the dict is
      // cleared right after the loop.
      RecycleLineRendererInfo(std::move(info));
    }
    dict.clear();
  }
  ReusableFx::SetActive(active);
}

void PYR3_ParticleTrail::Update() { Tick(GetEngine().GetTime().DeltaTime()); }

void PYR3_ParticleTrail::FollowParticle(LineRendererInfo& info, const engine::Particle& particle, float dt) {
  engine::LineRenderer& line = *info.LineRendererComp;
  // True once per trail: StartTrail left the line in local space without a trail, and both are
  // changed here. The caller has checked that the line still exists.
  if (!line.UseWorldSpace() && !info.TrailRendererComp) {
    line.SetUseWorldSpace(true);
    InitTrailRenderer(info);
  }
  const glm::vec2 w = DefaultSizeMultiplayer * glm::vec2(particle.startSize3D);
  line.SetWidth(w.y, w.x);
  engine::Transform& lineTransform = line.GetTransform();
  if (targetT != nullptr) {
    // The share of its life the particle has used: 4 seconds at the start and 1 remaining give
    // 0.75. A particle without a lifetime counts as fully aged.
    const float age = particle.startLifetime > 0.0f ? 1.0f - particle.remainingLifetime / particle.startLifetime : 1.0f;
    const glm::vec3 target = targetT->Position();
    const glm::vec3 p = particle.position + (target - particle.position) * std::clamp(age, 0.0f, 1.0f);
    // The age pulls the line towards the target, and a small further step follows. With the
    // particle at 0, the target at 10, an age of 0.75 and dt of 0.02, p is 7.5 and the line goes
    // to 7.5375.
    lineTransform.SetPosition(engine::tween::Lerp(p, target, age * dt));
  } else {
    // World-space lines need world positions, so particles simulated in local space are converted
    // through their system's transform.
    lineTransform.SetPosition(isLocalSpace ? ps->GetTransform().TransformPoint(particle.position) : particle.position);
  }
  lineTransform.SetRotation(GetTransform().Rotation());
  const glm::vec4 color = psColor * particle.startColor;
  line.SetColors(color, color);
}

void PYR3_ParticleTrail::StartTrail(int32_t key, float now) {
  engine::LineRenderer* line = GetLineRenderer();
  engine::Transform& lineTransform = line->GetTransform();
  lineTransform.SetParent(&GetTransform());
  lineTransform.SetPosition(ps->GetTransform().Position());
  line->GetSceneObject().SetLayer(layer);
  line->SetWidth(0.0f, 0.0f);
  line->SetSharedMaterial(TrailMaterial);
  line->SetUseWorldSpace(false);
  auto info = GetLineRendererInfo();
  info->LineRendererComp = line;
  // The end is fixed when the trail starts, not when its particle dies: lives of 2 and 1 started
  // at time 10 end it at 13. Without a trail life, -1 switches the time limit off, and the trail
  // runs until deactivation or the loss of its line.
  info->LifeEndTime = Trail.TrailLifeTime > 1e-5f ? now + Trail.TrailLifeTime + Trail.VertexLifeTime : -1.0f;
  dict[key] = std::move(info);
}

void PYR3_ParticleTrail::ExpireTrails(float now) {
  // Keys are gathered first and erased afterwards, because erasing from the dict inside the loop
  // over it would invalidate the iterator in use.
  released_.clear();
  for (auto& [key, info] : dict) {
    engine::LineRenderer* line = info->LineRendererComp.Get();
    // The line was destroyed from outside, so there is nothing to pool but the record.
    if (line == nullptr) {
      released_.push_back(key);
    } else if (info->LifeEndTime > 0.0f && now > info->LifeEndTime) {
      // The trail is stopped before its line is pooled, so it does not keep running on a waiting
      // line.
      if (PYR3_TrailRenderer* trail = info->TrailRendererComp.Get()) trail->SetActive(false);
      RecycleLineRenderer(line);
      released_.push_back(key);
    }
  }
  for (int32_t key : released_) {
    auto found = dict.find(key);
    RecycleLineRendererInfo(std::move(found->second));
    dict.erase(found);
  }
}

void PYR3_ParticleTrail::Tick(float delta) {
  if (ps == nullptr) return;
  const float now = GetEngine().GetTime().TimeSinceStart();
  // Only the first n entries are this tick's particles; the buffer may hold older ones beyond
  // them.
  const int n = ps->GetParticles(particles);
  for (int i = 0; i < n; ++i) {
    const engine::Particle& particle = particles[static_cast<size_t>(i)];
    const int32_t key = ParticleKey(particle);
    auto found = dict.find(key);
    if (found != dict.end()) {
      if (found->second->LineRendererComp) FollowParticle(*found->second, particle, delta);
      continue;
    }
    if (dict.size() > 3) break;  // four trails at most
    StartTrail(key, now);
  }
  ps->SetParticles(particles, n);
  ExpireTrails(now);
}

}  // namespace client
