// The sample game's effect templates (its "sfx" bundle sources) load with every field known and
// play: the two-layer arc grows, waves and sprays sparks, the slerped trail builds its ribbon, and
// the smoke emits, drifts and grows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ObjectTemplate.h"
#include "engine/physics/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "fx/CustomTrailRenderer.h"
#include "fx/PYR3_TextureScripts.h"
#include "fx/PYR3_Turbulence.h"
#include "fx/ReusableFx.h"
#include "fx/Voltwire_Arc.h"
#include "support/FrameHarness.h"

namespace client {
namespace {

// Reads a template file from the sample folder, parses and instantiates it in a frame harness, and
// lets the tests play it by stepping frames. The script types are registered before the parse, so
// that the component names in the file can be resolved. A line in the harness log after loading is
// reported as a failure, which is how a field the scripts don't know comes to light. The log
// belongs to the harness and not to one load, so when a second template is loaded into the same
// harness, lines left by playing the first count too.
engine::SceneObject& Load(support::FrameHarness& h, const char* file) {
  RegisterEffectScriptTypes();
  std::ifstream in(std::string(SAMPLE_SFX_DIR) + "/" + file);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto parsed = engine::ObjectTemplate::Parse(text.str(), error);
  EXPECT_TRUE(parsed.has_value()) << file << ": " << error;
  engine::SceneObject& object = parsed->Instantiate(h.Engine());
  for (const std::string& line : h.LogLines()) ADD_FAILURE() << file << " logged " << line;
  return object;
}

TEST(SampleEffectTemplates, TheArcPlaysItsTwoLayersBetweenTwoEnds) {
  support::FrameHarness h;
  // Stands opposite the middle of the arc, which runs from x = 0 to x = 10. An arc that no camera
  // sees computes no waves.
  h.CreateObject("Cam").AddComponent<engine::Camera>().GetTransform().SetPosition({5, 0, -20});
  engine::SceneObject& from = h.CreateObject("From");
  engine::SceneObject& to = h.CreateObject("To");
  to.GetTransform().SetPosition({10, 0, 0});
  engine::SceneObject& fx = Load(h, "Fx_Arc.json");
  auto* arc = fx.GetComponent<Voltwire_Arc>();
  ASSERT_NE(arc, nullptr);
  ASSERT_EQ(arc->arcs.size(), 2u);
  EXPECT_EQ(arc->arcs[1].oscillations.at(0).type, OscillationType::zigzag);
  EXPECT_TRUE(arc->arcs[1].emissionOptions.at(0).particleTemplate) << "the spark template resolves";
  arc->SetData(&from.GetTransform(), &to.GetTransform());
  arc->SetActive(true);
  // Fifteen frames are half a second, in which 20 units a second cover exactly the 10 units
  // between the ends, so the line shows all its vertices.
  h.Step(15);
  EXPECT_EQ(arc->LayerLine(0)->PositionCount(), arc->VertexCount(0)) << "grown at 20 units a second";
  ASSERT_NE(arc->LayerEmitter(1, 0), nullptr);
  EXPECT_GT(arc->LayerEmitter(1, 0)->ParticleCount(), 0);
  h.StepSeconds(1.5f);
  EXPECT_TRUE(arc->Enabled()) << "a looping arc";
  EXPECT_TRUE(h.LogLines().empty());
}

TEST(SampleEffectTemplates, TheTrailAndTheSmokePlay) {
  support::FrameHarness h;
  engine::SceneObject& blade = Load(h, "Fx_Trail.json");
  // One frame per position, since the trail samples the object once a frame. A jump straight to x
  // = 5 would leave a single long segment.
  for (int i = 0; i < 6; ++i) {
    blade.GetTransform().SetPosition({static_cast<float>(i), 0, 0});
    h.Step(1);
  }
  const auto& mesh = *blade.GetComponent<engine::MeshFilter>()->SharedMesh();
  // A cross-section has two vertices. Two long segments and the last point would make 2 x 2 + 1 =
  // 5 sections, or 10 vertices, so 12 asks for more than two recorded steps.
  EXPECT_GE(mesh.Vertices().size(), 12u) << "two slerped sections per long step";

  engine::SceneObject& smoke = Load(h, "Fx_Smoke.json");
  EXPECT_EQ(smoke.GetComponent<PYR3_UVAnimation>()->TextureNames,
            (std::vector<PYR3_TextureShaderProperties>{PYR3_TextureShaderProperties::_MainTex,
                                                       PYR3_TextureShaderProperties::_Mask}));
  // One second is 30 frames, so the limits of 15 particles and 20 turbulence updates leave room
  // for a slow start, while the scale has to arrive exactly.
  h.StepSeconds(1.0f);
  auto* system = smoke.GetComponent<engine::ParticleSystem>();
  EXPECT_GT(system->ParticleCount(), 15);
  EXPECT_GT(smoke.GetComponent<PYR3_Turbulence>()->UpdateCount(), 20);
  EXPECT_NEAR(smoke.GetTransform().LocalScale().x, 1.2f, 1e-4f) << "the scale curve ran to its end";
  EXPECT_TRUE(h.LogLines().empty());
}

}  // namespace
}  // namespace client
