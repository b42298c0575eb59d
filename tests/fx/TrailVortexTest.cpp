// The ribbon trail (points recorded by distance and expired by age, the plain and the smoothed
// build) and the particle vortex (velocities rewritten around the axis).
#include <gtest/gtest.h>

#include "engine/render/MeshFilter.h"
#include "fx/CustomTrailRenderer.h"
#include "fx/ParticleVortex.h"
#include "support/FrameHarness.h"

namespace client {
namespace {

using engine::Particle;

// Two rigs each put one component into a frame harness, step it and read back what it produced:
// the trail's mesh, or the particles' velocities. The trail is driven by moving its object one
// frame at a time; the vortex by writing particles, stepping one frame and reading them again. The
// harness is the first member of both rigs because the members after it are initialised from it.
// Mesh vertices are in the object's local space, so a world position appears with the object's
// present position subtracted.
struct TrailRig {
  support::FrameHarness h;  // 30 frames a second
  engine::SceneObject& object = h.CreateObject("Blade");
  CustomTrailRenderer* trail = nullptr;

  explicit TrailRig(bool withSlerp = false, float duration = 10.0f) {
    // The object stays off while its parts are added and set, so the trail becomes active with its
    // mesh filter in place and its fields already at the test's values.
    object.SetActive(false);
    object.AddComponent<engine::MeshFilter>();
    trail = &object.AddComponent<CustomTrailRenderer>();
    trail->DurationTime = duration;
    trail->StartWidth = 0.5f;
    trail->VertexDistance = 1.0f;
    trail->WithSlerp = withSlerp;
    object.SetActive(true);
  }
  const engine::Mesh& Mesh() const { return *trail->TrailMesh(); }
  // Sets the position before the step, so the frame that follows sees the new place. One call is
  // one sample for the trail.
  void MoveTo(float x) {
    object.GetTransform().SetPosition({x, 0, 0});
    h.Step(1);
  }
};

TEST(CustomTrailRenderer, PlainRibbonOfTwoPointsAlongTheForwardAxis) {
  TrailRig rig;
  rig.MoveTo(0.0f);
  EXPECT_EQ(rig.trail->Positions().size(), 1u);
  EXPECT_TRUE(rig.Mesh().Vertices().empty()) << "one point draws nothing";
  rig.MoveTo(3.0f);
  // Two vertices per recorded point: 0 and 1 belong to the older point, 2 and 3 to the newer.
  ASSERT_EQ(rig.Mesh().Vertices().size(), 4u);
  EXPECT_EQ(rig.Mesh().Triangles(), (std::vector<uint32_t>{3, 0, 1, 0, 3, 2}));
  // In the object's local space (it stands at x = 3): the edges lie along its forward axis.
  EXPECT_EQ(rig.Mesh().Vertices()[0], glm::vec3(-3.0f, 0.0f, 0.5f));
  // StartWidth 0.5 is laid off on both sides of the point, so the ribbon is 1 wide. The x of -3 is
  // the point recorded at world 0 seen from the object at 3.
  EXPECT_EQ(rig.Mesh().Vertices()[1], glm::vec3(-3.0f, 0.0f, -0.5f));
  EXPECT_EQ(rig.Mesh().Vertices()[3], glm::vec3(0.0f, 0.0f, -0.5f));
  EXPECT_EQ(rig.Mesh().UV0()[0], glm::vec2(0, 0)) << "u runs from the oldest point";
  EXPECT_EQ(rig.Mesh().UV0()[3], glm::vec2(1, 1)) << "to the newest";
}

TEST(CustomTrailRenderer, RecordsByAccumulatedDistanceAndExpiresByAge) {
  TrailRig rig(false, 0.2f);
  // The first position is recorded at once. The next two moves add up to 0.8, short of the vertex
  // distance of 1; the third brings the sum to 1.2 and records the second point.
  for (float x : {0.0f, 0.4f, 0.8f, 1.2f}) rig.MoveTo(x);
  EXPECT_EQ(rig.trail->Positions().size(), 2u) << "small steps count once they add up past the distance";

  // Standing still: older points leave by age; the newest is replaced once it expires too.
  rig.h.Step(30);
  // Thirty frames are one second, five times the 0.2 s a point lasts, so the points recorded on
  // the way are gone and the one left was taken at the standing place.
  EXPECT_EQ(rig.trail->Positions().size(), 1u);
  EXPECT_TRUE(rig.Mesh().Vertices().empty()) << "a standing object draws nothing";

  rig.trail->SetActive(false);
  EXPECT_TRUE(rig.trail->Positions().empty()) << "switching off forgets the ribbon";
}

TEST(CustomTrailRenderer, SmoothedBuildReplacesALongSegmentsStartByItsThirds) {
  TrailRig rig(true);
  rig.MoveTo(0.0f);
  rig.MoveTo(3.0f);  // longer than the vertex distance
  rig.MoveTo(3.5f);  // not recorded: closer than the distance
  rig.MoveTo(4.5f);  // 1.5 from x = 3: a long segment too
  // Recorded at 0, 3 and 4.5. The move to 3.5 adds only 0.5, and the next one brings the sum to
  // 1.5.
  ASSERT_EQ(rig.trail->Positions().size(), 3u);
  const auto& v = rig.Mesh().Vertices();
  ASSERT_EQ(v.size(), 10u) << "two thirds per long segment plus the last point";
  // Adding the object's x of 4.5 turns local back into world. The thirds of 0..3 are 1 and 2, and
  // the first third of 3..4.5 is 3.5; v[8] is the last point, where the object stands.
  EXPECT_NEAR(v[0].x + 4.5f, 1.0f, 1e-4f) << "first cross-section at a third of 0..3, not at 0";
  EXPECT_NEAR(v[2].x + 4.5f, 2.0f, 1e-4f);
  EXPECT_NEAR(v[4].x + 4.5f, 3.5f, 1e-4f);
  EXPECT_NEAR(v[8].x, 0.0f, 1e-4f);
  // Five cross-sections have four gaps, and a gap takes two triangles of three indices.
  EXPECT_EQ(rig.Mesh().Triangles().size(), 4u * 6u);
  // u is shared out by section and not by distance: the second of five sections gets 1/4.
  EXPECT_EQ(rig.Mesh().UV0()[2], glm::vec2(0.25f, 0.0f));
}

struct VortexRig {
  support::FrameHarness h;
  engine::SceneObject& object = h.CreateObject("Swirl");
  engine::ParticleSystem& ps = object.AddComponent<engine::ParticleSystem>();
  ParticleVortex& vortex = object.AddComponent<ParticleVortex>();

  VortexRig() {
    // No emission keeps the particle count at what Put wrote, and a stopped simulation keeps
    // position and age fixed, so velocities can be compared exactly.
    ps.Emission().enabled = false;
    ps.Main().simulationSpeed = 0.0f;  // the particles stay where the test puts them
  }
  void Put(const std::vector<Particle>& particles) { ps.SetParticles(particles, static_cast<int>(particles.size())); }
  std::vector<Particle> After() {
    h.Step(1);
    std::vector<Particle> out(static_cast<size_t>(ps.ParticleCount()));
    ps.GetParticles(out);
    return out;
  }
  // The start lifetime is 1, so `remaining` is directly the fraction of life left and the age is 1
  // - remaining.
  static Particle At(glm::vec3 position, glm::vec3 velocity, float remaining = 1.0f) {
    Particle p;
    p.position = position;
    p.velocity = velocity;
    p.startLifetime = 1.0f;
    p.remainingLifetime = remaining;
    return p;
  }
};

TEST(ParticleVortex, SwirlsAroundTheAxisKeepingTheAlongAxisSpeed) {
  VortexRig rig;
  rig.vortex.strength = 2.0f;
  const float nan = std::nanf("");
  // The velocity is rewritten, not added to: the first particle loses its sideways 5 and 5, gets 3
  // x 2 = 6 along -y and keeps its 1 along the axis. The NaN position would spread into the
  // velocity if that particle weren't skipped.
  rig.Put({VortexRig::At({3, 0, 0}, {5, 5, 1}), VortexRig::At({0, 0, 0}, {1, 2, 3}),
           VortexRig::At({0, 0, 4}, {1, 0, 2}), VortexRig::At({nan, 0, 0}, {1, 0, 0})});
  const auto p = rig.After();
  ASSERT_EQ(p.size(), 4u);
  // cross((1, 0, 0), (0, 0, 1)) = (0, -1, 0); r = 3, strength 2; along = (0, 0, 1).
  EXPECT_EQ(p[0].velocity, glm::vec3(0.0f, -6.0f, 1.0f));
  EXPECT_EQ(p[1].velocity, glm::vec3(1, 2, 3)) << "a particle at the origin is untouched";
  EXPECT_EQ(p[2].velocity, glm::vec3(0, 0, 2)) << "on the axis: no swirl, only the speed along it";
  EXPECT_EQ(p[3].velocity, glm::vec3(1, 0, 0)) << "a broken particle is skipped";
}

TEST(ParticleVortex, StrengthZeroLeavesParticlesAndTheCurveScalesByAge) {
  // Strength 0 means no rewriting at all. A swirl merely scaled by zero would have wiped out the
  // sideways 5 and 5.
  VortexRig still;
  still.vortex.strength = 0.0f;
  still.Put({VortexRig::At({3, 0, 0}, {5, 5, 1})});
  EXPECT_EQ(still.After()[0].velocity, glm::vec3(5, 5, 1));

  VortexRig curved;
  curved.vortex.useCurve = true;
  curved.vortex.vortexOverLifetime = engine::tween::AnimationCurve({{0, 1, 0, 0}, {1, 0.25f, 0, 0}});
  // With 0.0001 of its life left the particle is still alive, yet the curve stands practically at
  // its last key, 0.25. At radius 1 that is the whole swirl speed.
  curved.Put({VortexRig::At({1, 0, 0}, {0, 0, 0}, 0.0001f)});
  EXPECT_NEAR(curved.After()[0].velocity.y, -0.25f, 1e-3f) << "the curve's value at the end of life";
}

}  // namespace
}  // namespace client
