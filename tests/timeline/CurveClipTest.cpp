// Curve clips: the value of a curve datum by its property type, what a clip applies to its actor
// and where it stops, and the start and end poses taken from the host player or main camera.
#include <gtest/gtest.h>

#include "TimelineFixture.h"
#include "timeline/StoryreelClipCurve.h"
#include "core/scene/Main.h"
#include "engine/ObjectTemplate.h"
#include "engine/physics/Camera.h"

namespace timelinetest {
namespace {

// Checks curve clips at three levels: a datum evaluated on its own, a clip sampled through its
// track's time or given new end keys by Initialize, and a whole cut-scene stepped by the frame
// harness. Line and Datum build the shared input: straight curves over time 0 to 1, with the slope
// as both tangents, so at 0.5 the four components read 1.5, 15, 150 and -1.5. CurveClipFixture
// hangs a curve track with one clip under the base fixture's prop group, and the hand-built tests
// fill the clip's curveData before they sample, initialize or play it.
engine::tween::AnimationCurve Line(float from, float to) {
  return engine::tween::AnimationCurve({{0.0f, from, to - from, to - from}, {1.0f, to, to - from, to - from}});
}

// Each curve has its own range, so a swapped or dropped component shows in the result: x runs 1 to
// 2, y 10 to 20, z 100 to 200 and w -1 to -2.
MemberClipCurveData Datum(CurveDataType type, CurveDataPropertyName name, PropertyTypeInfo property) {
  MemberClipCurveData data;
  data._CurveDataType = type;
  data._CurveDataPropertyName = name;
  data.PropertyType = property;
  data.Curve1 = Line(1.0f, 2.0f);
  data.Curve2 = Line(10.0f, 20.0f);
  data.Curve3 = Line(100.0f, 200.0f);
  data.Curve4 = Line(-1.0f, -2.0f);
  return data;
}

// The loop compares all four components, so those a type does not use must come back as 0: Float
// gives (1.5, 0, 0, 0) and Vector2 gives (1.5, 15, 0, 0). Long keeps its fraction, and None gives
// no value at all.
TEST(CurveDatumTest, ValueComponentsFollowThePropertyType) {
  struct Case {
    PropertyTypeInfo type;
    std::optional<glm::vec4> value;
  };
  const Case cases[] = {
      {PropertyTypeInfo::Float, glm::vec4(1.5f, 0.0f, 0.0f, 0.0f)},
      {PropertyTypeInfo::Long, glm::vec4(1.5f, 0.0f, 0.0f, 0.0f)},
      {PropertyTypeInfo::Vector2, glm::vec4(1.5f, 15.0f, 0.0f, 0.0f)},
      {PropertyTypeInfo::Vector3, glm::vec4(1.5f, 15.0f, 150.0f, 0.0f)},
      {PropertyTypeInfo::Color, glm::vec4(1.5f, 15.0f, 150.0f, -1.5f)},
      {PropertyTypeInfo::Quaternion, glm::vec4(1.5f, 15.0f, 150.0f, -1.5f)},
      {PropertyTypeInfo::None, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    const auto value = Datum(CurveDataType::Transform, CurveDataPropertyName::Position, c.type).Evaluate(0.5f);
    // Presence is asserted before either optional is dereferenced; a mismatch ends the test here
    // instead of reading an empty one below.
    ASSERT_EQ(value.has_value(), c.value.has_value());
    if (value) {
      for (int i = 0; i < 4; ++i) EXPECT_NEAR((*value)[i], (*c.value)[i], 1e-4f);
    }
  }
}

class CurveClipFixture : public TimelineFixture {
 protected:
  // The base SetUp runs first because it makes the group that the curve track is parented to. The
  // clip covers 0 to 1, the same span as the curves from Datum, so track time 0.5 samples their
  // midpoint.
  void SetUp() override {
    TimelineFixture::SetUp();
    curves = &Child<CurveTrack>("Curves", group->GetTransform());
    clip = &Item<StoryreelActorClipCurve>("Path", *curves, 0.0f, 1.0f);
  }
  // The statics in client::Main may point at objects of this fixture's harness, so they are reset
  // while the harness still exists and do not carry over into the next test.
  void TearDown() override {
    client::Main::Reset();
    TimelineFixture::TearDown();
  }
  CurveTrack* curves = nullptr;
  StoryreelActorClipCurve* clip = nullptr;
};

TEST_F(CurveClipFixture, ClipDrivesTheActorInsideItsTimeOnly) {
  clip->curveData = {Datum(CurveDataType::Transform, CurveDataPropertyName::Position, PropertyTypeInfo::Vector3)};
  curves->SetTime(0.5f);
  // Curve2 runs from 10 to 20, so y is 15 halfway through.
  EXPECT_NEAR(prop->GetTransform().LocalPosition().y, 15.0f, 1e-3f);
  curves->SetTime(1.5f);  // past the clip: left where it was
  EXPECT_NEAR(prop->GetTransform().LocalPosition().y, 15.0f, 1e-3f);
}

// The data are applied in list order and a datum that cannot be applied stops the rest, so the
// scale datum is placed last as the probe: had it been reached, the scale would be (1.5, 15, 150)
// instead of 1.
TEST_F(CurveClipFixture, ParticleOrCameralessDataEndTheSamplingAndClipPlanesAreNotApplied) {
  engine::Camera& camera = prop->AddComponent<engine::Camera>();
  camera.SetNearClipPlane(0.3f);
  clip->curveData = {Datum(CurveDataType::Camera, CurveDataPropertyName::Fov, PropertyTypeInfo::Float),
                     Datum(CurveDataType::Camera, CurveDataPropertyName::Near, PropertyTypeInfo::Float),
                     Datum(CurveDataType::Particle, CurveDataPropertyName::Position, PropertyTypeInfo::Vector3),
                     Datum(CurveDataType::Transform, CurveDataPropertyName::Scale, PropertyTypeInfo::Vector3)};
  curves->SetTime(0.5f);
  EXPECT_NEAR(camera.FieldOfView(), 1.5f, 1e-3f);
  // The near-plane datum evaluates to 1.5 but leaves the plane at 0.3. It does not stop the
  // sampling either way that this check could tell; the check covers the plane alone.
  EXPECT_FLOAT_EQ(camera.NearClipPlane(), 0.3f);
  EXPECT_EQ(prop->GetTransform().LocalScale(), glm::vec3(1.0f));  // after the particle datum

  // Destroyed at once, so that the next SetTime finds no camera on the prop. The Fov datum is then
  // the one that ends the sampling, ahead of the scale datum.
  engine::Object::DestroyImmediate(&camera);
  clip->curveData = {Datum(CurveDataType::Camera, CurveDataPropertyName::Fov, PropertyTypeInfo::Float),
                     Datum(CurveDataType::Transform, CurveDataPropertyName::Scale, PropertyTypeInfo::Vector3)};
  curves->SetTime(0.5f);
  EXPECT_EQ(prop->GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(CurveClipFixture, StartAndEndInfoMoveTheEndKeysToTheHostAndTheCamera) {
  engine::SceneObject& hero = harness.CreateObject("Hero");
  hero.GetTransform().SetPosition({7.0f, 8.0f, 9.0f});
  engine::SceneObject& eye = harness.CreateObject("Main Camera");
  eye.GetTransform().SetPosition({-1.0f, -2.0f, -3.0f});
  client::Main::HostPalyer = &hero.GetTransform();
  client::Main::Main3DCamera = &eye.AddComponent<engine::Camera>();
  clip->curveData = {Datum(CurveDataType::Transform, CurveDataPropertyName::Position, PropertyTypeInfo::Vector3)};
  // Both info types, the host and the camera must be in place before Initialize, which is the call
  // that rewrites the end keys.
  clip->_StartInfoType = StartInfoType::HostPlayer;
  clip->_EndInfoType = StartInfoType::MainCamera;
  clip->Initialize();
  const MemberClipCurveData& data = clip->curveData[0];
  // The first keys, 1 and 100 as built by Datum, become the hero's x and z, 7 and 9.
  EXPECT_FLOAT_EQ(data.Curve1.Keys().front().value, 7.0f);
  EXPECT_FLOAT_EQ(data.Curve3.Keys().front().value, 9.0f);
  // The last key of Curve2, 20 as built, becomes the camera's y, -2.
  EXPECT_FLOAT_EQ(data.Curve2.Keys().back().value, -2.0f);
}

TEST_F(CurveClipFixture, PlayingRevertsTheDrivenPose) {
  clip->curveData = {Datum(CurveDataType::Transform, CurveDataPropertyName::Position, PropertyTypeInfo::Vector3)};
  const glm::vec3 before = prop->GetTransform().LocalPosition();
  cutscene->Play();
  harness.StepSeconds(0.5f);
  EXPECT_NE(prop->GetTransform().LocalPosition(), before);
  // With the 0.5 already stepped this makes 3.5, past the cut-scene's duration of 3, so the prop
  // must be back at the position it had before Play.
  harness.StepSeconds(3.0f);
  EXPECT_EQ(prop->GetTransform().LocalPosition(), before);
}


// An authored cut-scene: enumerations by number, the actor by reference, a curve clip's records.
TEST_F(CurveClipFixture, AuthoredTemplateLoadsAndPlays) {
  // The enumerations are plain numbers here: the checks below read revert mode 1 as Finalize and
  // property type 8 as Vector3. Renumbering either enumeration would change what such a template
  // means.
  const char* json = R"({"name": "Authored", "children": [
    {"name": "Box", "transform": {"fields": {"localPosition": [0, 1, 0]}}},
    {"name": "Scene", "components": [{"type": "Cutscene", "fields": {"duration": 1}}], "children": [
      {"name": "Group", "components": [{"type": "ActorTrackGroup", "fields": {"actor": {"component": "Transform", "object": "Box"}}}],
       "children": [{"name": "Curves", "components": [{"type": "CurveTrack"}], "children": [
         {"name": "Grow", "components": [{"type": "StoryreelActorClipCurve", "fields": {"firetime": 0, "duration": 1,
           "runtimeRevertMode": 1, "curveData": [{"_CurveDataType": 0, "_CurveDataPropertyName": 2, "PropertyType": 8,
             "Curve1": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 3}]},
             "Curve2": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 3}]},
             "Curve3": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 3}]}}]}}]}]}]}]}]})";
  std::string error;
  const auto authored = engine::ObjectTemplate::Parse(json, error);
  ASSERT_TRUE(authored) << error;
  engine::SceneObject& root = authored->Instantiate(harness.Engine());
  auto* played = root.GetTransform().Find("Scene")->GetSceneObject().GetComponent<Cutscene>();
  ASSERT_NE(played, nullptr);
  auto* grow = root.GetTransform().Find("Scene/Group/Curves/Grow")->GetSceneObject().GetComponent<StoryreelActorClipCurve>();
  ASSERT_NE(grow, nullptr);
  EXPECT_EQ(grow->runtimeRevertMode, Helpers::RevertMode::Finalize);
  ASSERT_EQ(grow->curveData.size(), 1u);
  EXPECT_EQ(grow->curveData[0].PropertyType, PropertyTypeInfo::Vector3);
  played->Play();
  // Steps past the duration of 1 that the cut-scene and the clip share. The 0.2 tolerance on the
  // final scale leaves room for a last sample taken slightly before the curve's end value of 3.
  harness.StepSeconds(1.5f);
  EXPECT_EQ(played->State(), Cutscene::CutsceneState::Inactive);
  // Finalised: the grown scale stays after the end.
  EXPECT_NEAR(root.GetTransform().Find("Box")->LocalScale().x, 3.0f, 0.2f);
}

}  // namespace
}  // namespace timelinetest
