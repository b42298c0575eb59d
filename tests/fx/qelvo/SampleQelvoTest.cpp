// The sample game's package effect, read from its bundle source, plays through: its sparks emit
// and fade, its ribbon follows the orbiting tip, its burst of cones finishes first, its shards
// (a mesh of the template, emitted from another) fly out from the ring, and the effect stops
// itself once every layer is done.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <glm/geometric.hpp>

#include "core/NiloDebuger.h"
#include "engine/ObjectTemplate.h"
#include "engine/physics/Camera.h"
#include "engine/render/MeshFilter.h"
#include "fx/FxComponents.h"
#include "fx/ReusableFx.h"
#include "fx/qelvo/EffectLayer.h"
#include "fx/qelvo/EffectNode.h"
#include "fx/qelvo/QelvoComponent.h"
#include "fx/qelvo/VertexPool.h"
#include "support/FrameHarness.h"

namespace client::Qelvo {
namespace {

TEST(SampleQelvo, ThePackageEffectEmitsMovesAndEnds) {
  support::FrameHarness h;
  NiloDebuger::SetGameLogLevel(LogLevel::All);
  // The template also carries the effect cache's list of what to start.
  RegisterFxComponentTypes();
  RegisterQelvoTypes();
  h.CreateObject("Camera").AddComponent<engine::Camera>().GetTransform().SetPosition({0, 1, -8});
  std::ifstream in(std::string(SAMPLE_SFX_DIR) + "/Fx_Qelvo.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto parsed = engine::ObjectTemplate::Parse(text.str(), error);
  ASSERT_TRUE(parsed.has_value()) << error;
  engine::SceneObject& object = parsed->Instantiate(h.Engine());
  for (const std::string& line : h.LogLines()) ADD_FAILURE() << "logged " << line;
  auto* fx = object.GetComponent<QelvoComponent>();
  ASSERT_NE(fx, nullptr);
  EXPECT_FALSE(fx->Enabled()) << "parked until the effect system starts it";
  fx->SetActive(true);
  ASSERT_EQ(fx->EflList.size(), 4u);
  EXPECT_EQ(fx->MatDic.size(), 2u) << "sparks and ribbon share their material's pool, the burst and the shards theirs";
  EffectLayer& ribbon = *fx->EflList[1];
  h.StepSeconds(0.2f);
  EffectLayer& shards = *fx->EflList[3];
  for (int i = 0; i < 3; ++i) {
    const EffectNode& shard = *shards.Nodes()[static_cast<size_t>(i)];
    ASSERT_NE(dynamic_cast<const CustomMesh*>(shard.RenderObj.get()), nullptr);
    EXPECT_EQ(shard.RenderObj->Vertexsegment->VertCount, 3) << "the template's shard mesh";
    // Emitted from ring points 0, 1 and 2, flying outwards.
    EXPECT_GT(glm::length(shard.Position), 0.6f) << i;
  }
  EXPECT_NEAR(shards.Nodes()[0]->Position.z, 0.0f, 1e-4f);
  EXPECT_NEAR(shards.Nodes()[1]->Position.x, 0.0f, 1e-4f);
  h.StepSeconds(0.8f);
  const auto& trail = dynamic_cast<const RibbonTrail&>(*ribbon.Nodes()[0]->RenderObj);
  EXPECT_GT(trail.ChainPositions().size(), 4u) << "the ribbon grew behind the orbiting tip";
  const auto* mesh = object.GetTransform().Find("qelvomesh fx_qelvo_add");
  ASSERT_NE(mesh, nullptr);
  EXPECT_GT(mesh->GetSceneObject().GetComponent<engine::MeshFilter>()->SharedMesh()->Vertices().size(), 90u);
  h.StepSeconds(2.0f);
  EXPECT_FALSE(fx->Enabled()) << "every layer done";
  size_t burst = std::string::npos, sparks = std::string::npos, end = std::string::npos;
  for (size_t i = 0; i < h.LogLines().size(); ++i) {
    const std::string& line = h.LogLines()[i];
    if (line.find("layer Burst done") != std::string::npos) burst = i;
    if (line.find("layer Sparks done") != std::string::npos) sparks = i;
    // 16 a second for 1.5 s, one node at every step the accumulator reaches one.
    if (line.find("Sparks emitted 22 Ribbon emitted 1 Burst emitted 6 Shards emitted 3") != std::string::npos) end = i;
    EXPECT_EQ(line.find("Error"), std::string::npos) << line;
    // The sample is authored whole: every layer names the transform it follows.
    EXPECT_EQ(line.find("haven't assign a client transform"), std::string::npos) << line;
  }
  ASSERT_NE(burst, std::string::npos);
  ASSERT_NE(sparks, std::string::npos);
  EXPECT_LT(burst, sparks) << "the burst finishes first";
  EXPECT_NE(end, std::string::npos) << "the life end names what each layer emitted";
  NiloDebuger::SetGameLogLevel(LogLevel::None);
}

}  // namespace
}  // namespace client::Qelvo
