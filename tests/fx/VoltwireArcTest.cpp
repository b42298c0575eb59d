// The lightning arc: segment and vertex counts from the length, growth from the start, the default
// width, the playback modes, waves (none on a vertical arc, none while unseen), rebuilds on large
// length changes only, particles sprayed along it, and the refusals (no layers, zero wavelength,
// coincident ends).
#include <gtest/gtest.h>

#include "engine/physics/Camera.h"
#include "fx/VoltwireInfo.h"
#include "fx/Voltwire_Arc.h"
#include "fx/post/ShaderIDs.h"
#include "support/FrameHarness.h"

namespace client {
namespace {

// Builds an arc between two movable ends in a harness of 30 frames a second, plays it and reads
// back its counts, lines, vertices and emitters. The rig leaves the arc disabled, so a test sets
// the layer options first and then activates it, which checks the options and builds the layers.
// After that a test moves an end and steps: the points follow the end, while the segments are
// rebuilt only on a large change of length. Expected numbers are worked out from elapsed frames
// and the distance between the ends.
struct ArcRig {
  support::FrameHarness h;  // 30 frames a second
  engine::SceneObject& from = h.CreateObject("From");
  engine::SceneObject& to = h.CreateObject("To");
  engine::SceneObject& object = h.CreateObject("Arc");
  Voltwire_Arc* arc = nullptr;

  explicit ArcRig(float length, int layers = 1) {
    auto& camera = h.CreateObject("Cam").AddComponent<engine::Camera>();
    // Looks from z = -30 towards the arc on the x axis. Waves are computed only for an arc some
    // camera sees, so the tests with oscillations depend on this place.
    camera.GetTransform().SetPosition({0, 0, -30});
    to.GetTransform().SetPosition({length, 0, 0});
    arc = &object.AddComponent<Voltwire_Arc>();
    // Kept off while layers are added and edited. Activation is when the refusals are decided, so
    // an arc without layers or with a zero wavelength must not be switched on before its test is
    // ready.
    arc->SetEnabled(false);
    arc->arcs.resize(static_cast<size_t>(layers));
    for (auto& layer : arc->arcs) layer.material = std::make_shared<engine::Material>("Arc", "Fx/Arc");
    arc->SetData(&from.GetTransform(), &to.GetTransform());
  }
  Voltwire_Arc::LineRendererInfo& Layer(size_t i = 0) { return arc->arcs[i]; }
  // Still sparks, 30 to the metre for the whole of a 5 s arc, copied from a template object; the
  // template's own system is answered.
  engine::ParticleSystem& SprayThirtyPerMetre() {
    auto& particleTemplate = h.CreateObject("Sparks");
    auto& templateSystem = particleTemplate.AddComponent<engine::ParticleSystem>();
    // World space lets the spark positions be compared directly with the arc's extent along x.
    templateSystem.Main().simulationSpace = engine::ParticleSystemSimulationSpace::World;
    // Without a start speed the sparks stay where the arc placed them, and with a rate of 0 below,
    // the system adds none of its own to the count.
    templateSystem.Main().startSpeedMultiplier = 0.0f;
    templateSystem.Emission().rateOverTime = 0.0f;
    ParticleEmissionOptions options;
    options.emit = true;
    options.particleTemplate = &particleTemplate;
    options.particlesPerMeter = 30.0f;
    // A single key of 1 holds the rate at its full value for the arc's whole life.
    options.emissionDuringLifetime = engine::tween::AnimationCurve({{0, 1, 0, 0}});
    Layer().emissionOptions = {options};
    // Longer than the two seconds the tests count over, so the arc neither ends nor restarts in
    // between.
    arc->lifetime = 5.0f;
    return templateSystem;
  }
  void Start() {
    arc->SetActive(true);
    // This step is the first frame of playback, which is why the tests step 29 more to reach one
    // second.
    h.Step(1);
  }
};

TEST(Voltwire_Arc, SegmentAndVertexCountsFromTheLength) {
  ArcRig rig(25.0f);
  rig.Layer().sizeOptions.numberOfSmoothingSegments = 2;
  rig.Start();
  EXPECT_EQ(rig.arc->SegmentNum(0), 3);
  // Three segments of a start point and two smoothing points, plus one closing point: 3 x (2 + 1)
  // + 1 = 10.
  EXPECT_EQ(rig.arc->VertexCount(0), 10);
  EXPECT_EQ(rig.arc->LayerLine(0)->PositionCount(), 10);
  EXPECT_EQ(rig.arc->LayerLine(0)->GetSceneObject().Name(), "ArcLineRenderer");
  EXPECT_EQ(rig.arc->LayerLine(0)->ShadowCasting(), engine::ShadowCastingMode::Off);
  EXPECT_EQ(rig.arc->LayerLine(0)->StartWidth(), 0.5f) << "an empty width curve draws 0.5";
  EXPECT_EQ(rig.arc->LayerLine(0)->EndWidth(), 0.5f);
  // The ends are the arc's ends, give or take the jitter (0.3 a side, and its drift).
  EXPECT_LT(glm::distance(rig.arc->Vertices(0).front(), glm::vec3(0.0f)), 0.9f);
  EXPECT_LT(glm::distance(rig.arc->Vertices(0).back(), glm::vec3(25, 0, 0)), 0.9f);
  const auto& material = *rig.arc->LayerLine(0)->SharedMaterial();
  EXPECT_EQ(material.GetFloat(ShaderIDs::Get().ARCAlphaFadeOut), 1.0f);
  EXPECT_NE(rig.arc->LayerLine(0)->SharedMaterial(), rig.Layer().material) << "each line writes its own copy";
}

TEST(Voltwire_Arc, GrowsFromTheStartAtTheGlobalSpeed) {
  ArcRig rig(10.0f);
  rig.Layer().sizeOptions.segmentLength = 5.0f;
  rig.Layer().sizeOptions.numberOfSmoothingSegments = 2;  // S 3, V 10
  rig.Layer().propagationOptions = {PropagationType::globalSpaceSpeed, 5.0f};
  // Outlasts the 105 frames stepped below, so the line isn't cut off while it grows.
  rig.arc->lifetime = 10.0f;
  rig.arc->SetActive(true);
  // One frame short of a second: 29/30 s at 5 units a second is 4.83 units, rounded up to 5
  // vertices. A full second would land on the boundary, where a rounding error could give 6.
  rig.h.Step(29);
  EXPECT_EQ(rig.arc->VertexCount(0), 10);
  EXPECT_EQ(rig.arc->LayerLine(0)->PositionCount(), 5) << "5 units a second on a 10-unit arc of 10 vertices";
  rig.h.Step(16);
  EXPECT_EQ(rig.arc->LayerLine(0)->PositionCount(), 8) << "7.5 vertices' worth at 1.5 s, rounded up";
  // After 3.5 s the growth would have reached 17.5 units, so the count is held at the arc's 10
  // vertices.
  rig.h.Step(60);
  EXPECT_EQ(rig.arc->LayerLine(0)->PositionCount(), 10) << "never more than V";
}

TEST(Voltwire_Arc, LoopRestartsAndOnceSwitchesOff) {
  ArcRig loop(10.0f);
  loop.arc->playbackType = ArcsPlaybackType::loop;
  loop.Start();
  // With the frame from Start this makes 46 frames, or 1.53 s; less the one second of life, 0.53 s
  // remain.
  loop.h.Step(45);
  EXPECT_TRUE(loop.arc->Enabled());
  EXPECT_NEAR(loop.arc->ElapsedTime(), 0.53f, 0.02f) << "one second and a half wraps to a half";

  ArcRig once(10.0f);
  once.Start();
  // The same 46 frames run past the end of the one second of life, where this mode switches off
  // both the script and its line. The line object stays a child of the arc for the replay.
  once.h.Step(45);
  EXPECT_FALSE(once.arc->Enabled());
  EXPECT_FALSE(once.arc->LayerLine(0)->Enabled());
  once.arc->SetActive(true);
  EXPECT_TRUE(once.arc->LayerLine(0)->Enabled()) << "a replay reuses the line";
  EXPECT_EQ(once.object.GetTransform().ChildCount(), 1u) << "and makes no new one";
}

TEST(Voltwire_Arc, WavesShowOnlyOnASeenArc) {
  const auto spread = [](ArcRig& rig) {
    float widest = 0.0f;
    // The arc runs along x, so its distance from z = 0 is the wave plus a little jitter. The
    // jitter alone stays under 0.9, which separates the two cases below.
    for (const glm::vec3& v : rig.arc->Vertices(0)) widest = std::max(widest, std::abs(v.z));
    return widest;
  };
  const auto waved = [](ArcRig& rig) {
    rig.arc->sizeMultiplier = 1.0f;
    // Nine smoothing points per segment place enough vertices along the 4 m wave for some to land
    // near its peaks.
    rig.Layer().sizeOptions.numberOfSmoothingSegments = 9;
    rig.Layer().oscillations = {{OscillationType::zigzag, 4.0f, 3.0f, 0.0f, 0.0f}};
  };
  ArcRig seen(20.0f);
  waved(seen);
  seen.Start();
  seen.h.Step(1);
  EXPECT_GT(spread(seen), 2.0f) << "a zigzag of amplitude 3 sideways (z) on a horizontal arc";

  ArcRig unseen(20.0f);
  waved(unseen);
  // Turned away before Start, so that the arc isn't in view for any frame of its playback.
  unseen.h.Find("Cam")->GetTransform().SetEulerAngles({0, 180, 0});
  unseen.Start();
  unseen.h.Step(1);
  EXPECT_LT(spread(unseen), 0.9f) << "no camera sees it: no waves computed";
}

TEST(Voltwire_Arc, RebuildsOnlyOnAHalfLengthChange) {
  ArcRig rig(10.0f);
  rig.Layer().sizeOptions.segmentLength = 2.0f;
  rig.Start();
  EXPECT_EQ(rig.arc->SegmentNum(0), 6);
  // The change is measured against the new length: (14 - 10) / 14 is 29%, below the threshold.
  rig.to.GetTransform().SetPosition({14, 0, 0});
  rig.h.Step(1);
  EXPECT_EQ(rig.arc->SegmentNum(0), 6) << "a 29% change keeps the counts";
  EXPECT_NEAR(rig.arc->Vertices(0).back().x, 14.0f, 0.31f) << "but the points follow the end";
  // Still compared with the 10 of the last build, since the stretch to 14 didn't rebuild: (20 -
  // 10) / 20 is exactly 50%, and that is enough. The count becomes 20 / 2 + 1 = 11.
  rig.to.GetTransform().SetPosition({20, 0, 0});
  rig.h.Step(1);
  EXPECT_EQ(rig.arc->SegmentNum(0), 11) << "a 50% change rebuilds";
  // This is the length at the last build, not the present distance; after a small stretch it keeps
  // the old value.
  EXPECT_EQ(rig.arc->ArcShapeLength(), 20.0f);
}

// Stretched from 10 m to 14 m the arc keeps its segments, but its waves and its sparks run over
// the 14 m it now spans.
TEST(Voltwire_Arc, AStretchedArcWavesAndSpraysOverItsPresentLength) {
  ArcRig waved(10.0f);
  waved.arc->sizeMultiplier = 1.0f;
  // Far longer than the arc, yet two segments are still made, the same number before and after the
  // stretch. The vertices are then 2 x (9 + 1) + 1 = 21.
  waved.Layer().sizeOptions.segmentLength = 100.0f;
  waved.Layer().sizeOptions.numberOfSmoothingSegments = 9;  // S 2, V 21
  // One square wave over 14 m: up (+z) for the first 7 m of the arc, down for the rest.
  waved.Layer().oscillations = {{OscillationType::rectangular, 14.0f, 3.0f, 0.0f, 0.0f}};
  waved.Start();
  waved.to.GetTransform().SetPosition({14, 0, 0});
  waved.h.Step(1);
  ASSERT_EQ(waved.arc->SegmentNum(0), 2);
  const auto& vertices = waved.arc->Vertices(0);
  ASSERT_EQ(vertices.size(), 21u);
  for (size_t i = 1; i + 1 < vertices.size(); ++i) {
    // An estimate of the vertex's place, good enough away from the edge at 7 m. Vertices 10 and
    // 11, at 6.67 and 7.33, fall within half a metre of it and are skipped; 9 at 6.0 must be up
    // and 12 at 8.0 down.
    const float along = 14.0f * static_cast<float>(i) / 21.0f;
    if (std::abs(along - 7.0f) < 0.5f) continue;  // the wave's edge
    if (along < 7.0f) {
      EXPECT_GT(vertices[i].z, 2.0f) << "vertex " << i << ", " << along << " m along";
    } else {
      EXPECT_LT(vertices[i].z, -2.0f) << "vertex " << i << ", " << along << " m along";
    }
  }

  ArcRig sprayed(10.0f);
  // Sparks that outlive the two seconds counted.
  sprayed.SprayThirtyPerMetre().Main().startLifetimeMultiplier = 10.0f;
  sprayed.Start();
  sprayed.h.Step(29);
  engine::ParticleSystem* emitter = sprayed.arc->LayerEmitter(0, 0);
  ASSERT_NE(emitter, nullptr);
  // Taken after exactly one second, so that the later count less this one is what the stretched
  // arc sprayed. That works only because no spark dies in between.
  const int atTen = emitter->ParticleCount();
  EXPECT_NEAR(atTen, 300, 30) << "10 m x 30 per metre x 1 s";
  sprayed.to.GetTransform().SetPosition({14, 0, 0});
  sprayed.h.Step(30);
  EXPECT_EQ(sprayed.arc->ArcShapeLength(), 10.0f) << "no rebuild";
  // Spraying over the built length of 10 m would add about 300, well outside the tolerance of 35.
  EXPECT_NEAR(emitter->ParticleCount() - atTen, 420, 35) << "14 m x 30 per metre x 1 s";
}

TEST(Voltwire_Arc, SpraysParticlesAlongTheArc) {
  ArcRig rig(10.0f);
  const engine::ParticleSystem& templateSystem = rig.SprayThirtyPerMetre();
  rig.Start();
  rig.h.Step(29);
  engine::ParticleSystem* emitter = rig.arc->LayerEmitter(0, 0);
  ASSERT_NE(emitter, nullptr);
  EXPECT_NE(emitter, &templateSystem) << "the template is copied";
  EXPECT_TRUE(emitter->Emission().enabled) << "switched on with the arc";
  EXPECT_EQ(&emitter->GetTransform().Parent()->GetSceneObject(), &rig.object);
  // 10 m x 30 per metre x 1 s, give or take the rounding of each frame.
  EXPECT_NEAR(emitter->ParticleCount(), 300, 30);
  std::vector<engine::Particle> particles(static_cast<size_t>(emitter->ParticleCount()));
  emitter->GetParticles(particles);
  for (const engine::Particle& p : particles) {
    // The half metre beyond either end allows for the jitter of the arc's points.
    EXPECT_GE(p.position.x, -0.5f);
    EXPECT_LE(p.position.x, 10.5f);
  }
  // Switching the arc off stops the emission, but the emitter is kept and can still be read.
  rig.arc->SetActive(false);
  EXPECT_FALSE(emitter->Emission().enabled);
}

TEST(Voltwire_Arc, RefusalsAndCoincidentEnds) {
  ArcRig empty(10.0f, 0);
  // The refusal happens inside the activation itself, so log and state are checked without
  // stepping a frame.
  empty.arc->SetActive(true);
  EXPECT_TRUE(empty.h.LogContains("arcs of Voltwire_Arc Arc is null"));
  EXPECT_FALSE(empty.arc->Enabled());

  ArcRig flat(10.0f);
  flat.Layer().oscillations = {{OscillationType::sine_wave, 0.0f, 1.0f, 0.0f, 0.0f}};
  flat.arc->SetActive(true);
  EXPECT_FALSE(flat.arc->Enabled()) << "a zero wavelength disables the arc";

  // Both ends stand at the origin. The arc stays enabled with an empty line and waits for a length
  // instead of refusing.
  ArcRig point(0.0f);
  point.Start();
  EXPECT_EQ(point.arc->LayerLine(0)->PositionCount(), 0) << "coincident ends draw nothing";
  point.to.GetTransform().SetPosition({25, 0, 0});
  // A single frame after the ends part is enough to build the layer and show the line in full.
  point.h.Step(1);
  EXPECT_EQ(point.arc->SegmentNum(0), 3) << "the segments are built once the ends part";
  EXPECT_EQ(point.arc->LayerLine(0)->PositionCount(), point.arc->VertexCount(0));

  ArcRig noEnd(10.0f);
  noEnd.Start();
  engine::Object::Destroy(&noEnd.to);
  // The steps give the destruction time to take effect and the arc some frames without its end.
  // Four frames in all stay well inside its one second of life, so it can't have switched off by
  // running out.
  noEnd.h.Step(3);
  EXPECT_TRUE(noEnd.arc->Enabled()) << "a lost end stops the steps, not the script";

  VoltwireInfo info;
  EXPECT_FALSE(info.IsValid());
  // Uses the arc's own object as the second end, because `to` is already destroyed. Losing one of
  // the two is enough to make the pair invalid.
  info.Set(&noEnd.from.GetTransform(), &noEnd.object.GetTransform());
  EXPECT_TRUE(info.IsValid());
  engine::Object::Destroy(&noEnd.object);
  noEnd.h.Step(1);
  EXPECT_FALSE(info.IsValid()) << "an end destroyed with its entity";
}

}  // namespace
}  // namespace client
