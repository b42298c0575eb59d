// The particle-driven PYR3 scripts: the line trail's vertices, life and smoothing, the turbulence's
// slices, pacing and threshold, and the particle trails with their process-wide pools.
#include <gtest/gtest.h>

#include <set>

#include "engine/render/LineRenderer.h"
#include "fx/PYR3_ParticleTrail.h"
#include "fx/PYR3_TrailRenderer.h"
#include "fx/PYR3_Turbulence.h"
#include "support/FrameHarness.h"

namespace client {
namespace {

using engine::Particle;

// A trail with no forces, so its vertices stay where they are laid.
struct TrailRig {
  // Declared first because object and line are initialised from it: members are built in
  // declaration order and destroyed in reverse, so the harness also outlives them.
  support::FrameHarness h;  // 30 frames a second
  engine::SceneObject& object = h.CreateObject("Trail");
  engine::LineRenderer& line = object.AddComponent<engine::LineRenderer>();
  PYR3_TrailRenderer* trail = nullptr;

  explicit TrailRig(float minDistance) {
    // Kept inactive until every setting below is in place, so the component first becomes active
    // with these values and not with its defaults.
    object.SetActive(false);
    trail = &object.AddComponent<PYR3_TrailRenderer>();
    trail->Trail.Gravity = 0.0f;
    trail->Trail.Drag = 0.0f;
    trail->Trail.TurbulenceStrength = 0.0f;
    trail->Trail.MinVertexDistance = minDistance;
    // At 30 frames a second this is 2.7 frames, so a vertex outlives its second countdown and runs
    // out on the third.
    trail->Trail.VertexLifeTime = 0.09f;
    trail->Trail.TrailLifeTime = 0.0f;
    object.SetActive(true);
  }
  // Places the object before the frame runs, so the trail sees the whole distance as one jump and
  // has to fill the gap itself.
  void MoveTo(float x) {
    object.GetTransform().SetPosition({x, 0, 0});
    h.Step(1);
  }
};

TEST(PYR3_TrailRenderer, LaysVerticesByDistanceAndDropsThemFromTheOldEnd) {
  TrailRig rig(0.25f);
  rig.MoveTo(1.1f);
  const auto& v = rig.trail->VertexPositions();
  ASSERT_EQ(v.size(), 5u) << "the anchor and floor(1.1 / 0.25) = 4 more";
  // The spacing is the distance shared among the four new vertices, 1.1 / 4 = 0.275, and not the
  // minimum of 0.25. That way no remainder is left between the last vertex and the object.
  EXPECT_NEAR(v[1].x, 0.275f, 1e-5f) << "evenly spaced";
  EXPECT_NEAR(v[4].x, 1.1f, 1e-5f) << "the last at the object";
  EXPECT_EQ(rig.line.PositionCount(), 5);
  EXPECT_EQ(rig.trail->RemainingLives()[0], 0.0f) << "the anchor is never counted down";
  // The frame that lays a vertex also counts it down once.
  EXPECT_NEAR(rig.trail->RemainingLives()[1], 0.09f - 1.0f / 30.0f, 1e-5f);
  // The object stands still, so nothing new is laid while 0.0567 s of life loses two frames of
  // 0.0333 s and falls below zero.
  rig.h.Step(2);
  EXPECT_TRUE(rig.trail->VertexPositions().empty()) << "the newest ran out: every vertex goes";
  // A move of only 0.1 is shorter than the minimum distance, yet it lays a vertex, because an
  // empty trail has no previous vertex to measure from.
  rig.MoveTo(1.2f);
  EXPECT_EQ(rig.trail->VertexPositions().size(), 1u) << "an emptied trail starts again at the object";

  // With a minimum distance of 0 the count can't come from dividing by it. However long the jump,
  // the frame adds a single vertex to the anchor.
  TrailRig still(0.0f);
  still.MoveTo(3.0f);
  EXPECT_EQ(still.trail->VertexPositions().size(), 2u) << "no spacing: one vertex a frame";
  EXPECT_EQ(still.trail->VertexPositions()[1], glm::vec3(3, 0, 0));
}

TEST(PYR3_TrailRenderer, EndsAfterItsTrailLifeAndForgetsItsVertices) {
  TrailRig rig(0.25f);
  // Set after activation but before any frame has run. The 0.6 s stepped below then pass the 0.5 s
  // limit.
  rig.trail->Trail.TrailLifeTime = 0.5f;
  rig.h.StepSeconds(0.6f);
  EXPECT_FALSE(rig.trail->Enabled());
  EXPECT_FALSE(rig.line.Enabled());
  EXPECT_TRUE(rig.trail->VertexPositions().empty());
}

TEST(PYR3_TrailRenderer, BezierSmoothingPoints) {
  // Straight vertices: each curve splits only at its middle.
  const auto straight = PYR3_TrailRenderer::SmoothedPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  // Four vertices and one middle point for each of the three curves between them.
  ASSERT_EQ(straight.size(), 7u);
  for (size_t i = 0; i < straight.size(); ++i) EXPECT_NEAR(straight[i].x, 0.5f * static_cast<float>(i), 1e-5f);

  // A bend: the curves pass through every vertex and put more points where the line turns.
  const std::vector<glm::vec3> bent = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {4, 2, 0}};
  const auto smooth = PYR3_TrailRenderer::SmoothedPoints(bent);
  // Seven is the count for a straight line of four vertices, so anything above it comes from extra
  // splits at the bend.
  EXPECT_GT(smooth.size(), 7u);
  EXPECT_EQ(smooth.front(), bent.front());
  EXPECT_EQ(smooth.back(), bent.back());
  for (const glm::vec3& vertex : bent) {
    bool hit = false;
    // Curve points are computed in floating point, so a vertex counts as reached within a small
    // tolerance.
    for (const glm::vec3& p : smooth) hit = hit || glm::distance(p, vertex) < 1e-5f;
    EXPECT_TRUE(hit) << vertex.x << "," << vertex.y;
  }

  const auto same = PYR3_TrailRenderer::SmoothedPoints({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
  EXPECT_EQ(same.size(), 4u) << "coincident points insert nothing";
}

// Ten hand-placed particles in a simulation that stands still, so a change of position can come
// only from the turbulence.
struct TurbulenceRig {
  support::FrameHarness h;
  engine::SceneObject& object = h.CreateObject("Smoke");
  engine::ParticleSystem& ps = object.AddComponent<engine::ParticleSystem>();
  PYR3_Turbulence* turbulence = nullptr;

  explicit TurbulenceRig(support::HarnessOptions options = {}) : h(options) {
    // Emission off keeps the count at ten, and a simulation speed of 0 stops the system from
    // moving or ageing them.
    ps.Emission().enabled = false;
    ps.Main().simulationSpeed = 0.0f;
    std::vector<Particle> particles(10);
    for (size_t i = 0; i < particles.size(); ++i) {
      particles[i].position = {0.37f * static_cast<float>(i), 0.11f, 0.53f};
      particles[i].remainingLifetime = particles[i].startLifetime = 10.0f;
    }
    ps.SetParticles(particles, 10);
    turbulence = &object.AddComponent<PYR3_Turbulence>();
  }
  // Returns a copy, so snapshots taken before and after a step can be compared.
  std::vector<Particle> Now() {
    std::vector<Particle> out(10);
    ps.GetParticles(out);
    return out;
  }
};

TEST(PYR3_Turbulence, TreatsHalfTheParticlesPerUpdateInTurn) {
  TurbulenceRig rig;  // 30 frames a second: an update every frame at either rate
  const auto before = rig.Now();
  // One frame of 33 ms is longer than the update interval at 80 or 40 updates a second, so each
  // step brings one update. The first treats indices 0 to 4, the second 5 to 9.
  rig.h.Step(1);
  const auto first = rig.Now();
  ASSERT_EQ(rig.turbulence->UpdateCount(), 1);
  for (size_t i = 0; i < 5; ++i) EXPECT_NE(first[i].position, before[i].position) << i;
  for (size_t i = 5; i < 10; ++i) EXPECT_EQ(first[i].position, before[i].position) << i;
  rig.h.Step(1);
  const auto second = rig.Now();
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(second[i].position, first[i].position) << i;
  for (size_t i = 5; i < 10; ++i) EXPECT_NE(second[i].position, first[i].position) << i;
}

TEST(PYR3_Turbulence, PacesItselfAt80Or40UpdatesASecond) {
  support::HarnessOptions fast;
  // A step of about 2.1 ms is finer than both intervals: 12.5 ms is 6 steps and 25 ms is 12.
  fast.fixedStep = 1.0f / 480.0f;
  for (const auto& [performance, rate] : {std::pair{PerfomanceEnum::High, 80}, std::pair{PerfomanceEnum::Low, 40}}) {
    TurbulenceRig rig(fast);
    rig.turbulence->Perfomance = performance;
    rig.h.Step(480);
    EXPECT_EQ(rig.turbulence->UpdatesPerSecond(), rate);
    // The frame clock restarts at each update, so a step that overshoots loses its remainder.
    EXPECT_LE(rig.turbulence->UpdateCount(), rate + 1);
    // Rounding can make an interval of 6 steps take 7, which leaves 80 * 6 / 7 = 68 updates in
    // integer arithmetic, less one for the start.
    EXPECT_GE(rig.turbulence->UpdateCount(), rate * 6 / 7 - 1);
  }
}

TEST(PYR3_Turbulence, BelowTheThresholdNothingIsWrittenBack) {
  TurbulenceRig rig;
  rig.turbulence->TurbulenceByTime = true;
  // Two keys of 0.5 with flat tangents hold the strength at 0.5, below the threshold of 0.8 for
  // the whole run.
  rig.turbulence->TurbulenceStrengthByTime = engine::tween::AnimationCurve({{0, 0.5f, 0, 0}, {1, 0.5f, 0, 0}});
  rig.turbulence->ThreshholdSpeed = 0.8f;
  const auto before = rig.Now();
  rig.h.Step(5);
  const auto after = rig.Now();
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(after[i].position, before[i].position) << i;
  // Frames held back by the threshold aren't counted as updates either.
  EXPECT_EQ(rig.turbulence->UpdateCount(), 0);
}

struct ParticleTrailRig {
  support::FrameHarness h;
  engine::SceneObject& object = h.CreateObject("Sparks");
  engine::ParticleSystem& ps = object.AddComponent<engine::ParticleSystem>();
  engine::ParticleSystemRenderer& renderer = object.AddComponent<engine::ParticleSystemRenderer>();
  PYR3_ParticleTrail* trail = nullptr;

  explicit ParticleTrailRig(float trailLife) {
    object.SetActive(false);
    ps.Emission().enabled = false;
    trail = &object.AddComponent<PYR3_ParticleTrail>();
    trail->Trail.TrailLifeTime = trailLife;
    trail->Trail.VertexLifeTime = 0.1f;
    trail->TrailMaterial = std::make_shared<engine::Material>("Spark", "Fx/Add");
    object.SetActive(true);
  }
  // Emits one at a time because each particle needs its own rotation, from which its trail key is
  // found: Emit(4, 0.0f) gives 0, 1, 2 and 3.
  void Emit(int count, float firstRotation, float lifetime = 100.0f) {
    for (int i = 0; i < count; ++i) {
      engine::ParticleEmitParams params;
      params.rotation = firstRotation + static_cast<float>(i);
      params.startLifetime = lifetime;
      params.velocity = {1, 0, 0};
      ps.Emit(params, 1);
    }
  }
  // A set ignores the order of the trails and drops duplicates, so the lines of two scripts can be
  // compared directly.
  std::set<engine::LineRenderer*> Lines() const {
    std::set<engine::LineRenderer*> lines;
    for (const auto& [key, info] : trail->Trails()) lines.insert(info->LineRendererComp.Get());
    return lines;
  }
};

TEST(PYR3_ParticleTrail, AtMostFourTrailsAndTheFifthWaitsForAnExpiry) {
  ParticleTrailRig rig(0.2f);
  EXPECT_FALSE(rig.renderer.Enabled()) << "only the trails are drawn";
  // The first four die before their trails end (0.2 s trail life + 0.1 s vertex life).
  rig.Emit(4, 0.0f, 0.25f);
  rig.h.Step(1);
  rig.Emit(1, 50.0f);
  rig.h.Step(1);
  EXPECT_EQ(rig.trail->TrailCount(), 4u);
  // Rebuilds the waiting particle's key from its rotation alone. The emitted rotation is the z
  // part of rotation3D.
  const int32_t waiting = [&] {
    Particle p;
    p.rotation3D = {0, 0, 50.0f};
    return PYR3_ParticleTrail::ParticleKey(p);
  }();
  EXPECT_EQ(rig.trail->Trails().count(waiting), 0u) << "the fifth particle has no trail yet";
  for (engine::LineRenderer* line : rig.Lines()) {
    EXPECT_TRUE(line->UseWorldSpace()) << "a followed trail draws in world space";
    EXPECT_NE(line->GetComponent<PYR3_TrailRenderer>(), nullptr);
  }
  // Brings the first four to about 0.27 s, past their life of 0.25 s but short of the 0.3 s their
  // trails need to fade.
  rig.h.StepSeconds(0.2f);
  EXPECT_EQ(rig.ps.ParticleCount(), 1);
  EXPECT_EQ(rig.trail->TrailCount(), 4u) << "the dead particles' trails still fade out";
  EXPECT_EQ(rig.trail->Trails().count(waiting), 0u);
  rig.h.StepSeconds(0.15f);
  // One more frame, so the waiting particle can take a place freed by the expiry.
  rig.h.Step(1);
  EXPECT_EQ(rig.trail->TrailCount(), 1u) << "the four expired and the waiting particle took a trail";
  EXPECT_EQ(rig.trail->Trails().count(waiting), 1u);
}

TEST(PYR3_ParticleTrail, TrailsWithoutLifeLastAndPooledLinesAreReused) {
  ParticleTrailRig rig(0.0f);
  rig.Emit(3, 0.0f);
  rig.h.Step(2);
  rig.h.StepSeconds(5.0f);
  ASSERT_EQ(rig.trail->TrailCount(), 3u) << "trail life 0 never expires";
  // Collected before the script is stopped, since stopping empties its trails.
  const auto used = rig.Lines();
  rig.trail->SetActive(false);
  EXPECT_EQ(rig.trail->TrailCount(), 0u);
  EXPECT_EQ(rig.ps.ParticleCount(), 0) << "stopping clears the particles";
  for (engine::LineRenderer* line : used) {
    EXPECT_FALSE(line->Enabled());
    EXPECT_EQ(line->GetTransform().Parent(), nullptr) << "pooled lines are roots";
  }

  // Another script of the same process takes the pooled lines instead of making new ones.
  auto& other = rig.h.CreateObject("Other");
  auto& otherSystem = other.AddComponent<engine::ParticleSystem>();
  otherSystem.Emission().enabled = false;
  auto& otherTrail = other.AddComponent<PYR3_ParticleTrail>();
  engine::ParticleEmitParams params;
  params.startLifetime = 100.0f;
  for (int i = 0; i < 3; ++i) {
    // Rotations 10, 11 and 12 give the three particles separate keys.
    params.rotation = 10.0f + static_cast<float>(i);
    otherSystem.Emit(params, 1);
  }
  rig.h.Step(1);
  std::set<engine::LineRenderer*> reused;
  for (const auto& [key, info] : otherTrail.Trails()) reused.insert(info->LineRendererComp.Get());
  // Equal sets mean that all three lines came from the pool and none was created.
  EXPECT_EQ(reused, used);
}

TEST(PYR3_ParticleTrail, APooledLineDestroyedWithItsSceneIsDropped) {
  {
    // The inner scope ends the first engine while the pool, which belongs to the process, still
    // refers to the line that died with it.
    ParticleTrailRig rig(0.0f);
    rig.Emit(1, 0.0f);
    rig.h.Step(1);
    rig.trail->SetActive(false);  // its line goes to the pool, then dies with the engine
  }
  ParticleTrailRig fresh(0.0f);
  fresh.Emit(1, 0.0f);
  fresh.h.Step(1);
  ASSERT_EQ(fresh.trail->TrailCount(), 1u);
  engine::LineRenderer* line = *fresh.Lines().begin();
  EXPECT_TRUE(line->IsAlive());
  // A living line of the new engine shows that the dead entry was passed over and a new line made.
  EXPECT_EQ(&line->GetEngine(), &fresh.h.Engine());
}

}  // namespace
}  // namespace client
