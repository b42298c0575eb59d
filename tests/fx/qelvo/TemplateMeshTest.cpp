// Meshes authored in object templates: a mesh layer draws the template's mesh and a mesh emitter
// places its nodes on the template's triangles, whether the template is read from its source,
// written back from the live effect, or packed into a bundle by the bundle builder. A malformed
// mesh is refused with its reason and the layer plays on without it.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "BundleBuilder.h"
#include "engine/ObjectTemplate.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/Mesh.h"
#include "engine/bundles/TemplateAsset.h"
#include "QelvoFixture.h"

namespace client::Qelvo::test {
namespace {

// A blade drawn at (0, 0, 5) and a shell of three triangles that the second layer emits from.
constexpr const char* kBlades = R"({"name": "Fx_Blades",
 "components": [{"type": "QelvoComponent", "enabled": false, "fields": {"LifeTime": -1}}],
 "children": [
  {"name": "Blade", "components": [{"type": "EffectLayer", "fields": {
    "Material": {"name": "fx_blade", "shader": "Particles/Additive", "properties": {}},
    "RenderType": 3, "MaxENodes": 1, "EmitRate": 0, "EmitPoint": [0, 0, 5],
    "OriTopLeftUV": [0, 0], "OriUVDimensions": [1, 1],
    "CMesh": {"name": "blade", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 2],
              "uv": [[0, 0], [1, 0], [0, 1]]}}}]},
  {"name": "Shell", "components": [{"type": "EffectLayer", "fields": {
    "Material": {"name": "fx_blade", "shader": "Particles/Additive", "properties": {}},
    "RenderType": 0, "MaxENodes": 2, "EmitRate": 0, "EmitType": 5, "EmitMeshType": 1, "EmitUniform": true,
    "EmitMesh": {"name": "shell", "vertices": [[0, 0, 0], [3, 0, 0], [0, 3, 0], [0, 0, 3]],
                 "triangles": [0, 1, 2, 0, 2, 3, 0, 3, 1]}}}]}]})";

// Brings effects to life from templates and plays them through one shared check, so the source
// text, the written copy and the built bundle are held to the same numbers. Layers are found by
// child name, which works alike for an original and its copy.
class TemplateMeshTest : public QelvoTest {
 protected:
  QelvoComponent& Instantiate(const engine::ObjectTemplate& objectTemplate) {
    engine::SceneObject& object = objectTemplate.Instantiate(h.Engine());
    QelvoComponent* component = object.GetComponent<QelvoComponent>();
    EXPECT_NE(component, nullptr);
    return *component;
  }
  QelvoComponent& Instantiate(const std::string& json) {
    std::string error;
    const std::optional<engine::ObjectTemplate> parsed = engine::ObjectTemplate::Parse(json, error);
    EXPECT_TRUE(parsed.has_value()) << error;
    // The component belongs to an object in the harness's engine, so the reference outlives the
    // parsed template, which is dropped on return.
    return Instantiate(*parsed);
  }
  static EffectLayer& Layer(const QelvoComponent& fx, const std::string& name) {
    const engine::Transform* child = fx.GetTransform().Find(name);
    EXPECT_NE(child, nullptr) << name;
    return *child->GetSceneObject().GetComponent<EffectLayer>();
  }

  // Plays one emission of both layers and checks what the template's meshes made of it.
  void ExpectBladesPlay(QelvoComponent& effect) {
    effect.SetActive(true);
    EffectLayer& blade = Layer(effect, "Blade");
    EffectLayer& shell = Layer(effect, "Shell");
    ASSERT_EQ(blade.GetVertexPool(), shell.GetVertexPool()) << "one material, one pool";
    blade.AddNodes(1);
    shell.AddNodes(2);
    EffectNode& node = Node(blade, 0);
    // Long enough for one refresh, which writes the mesh's vertices at the node's position. The
    // shell's nodes are not updated, so they are read where emission put them.
    node.Update(0.04f);
    const VertexSegment& s = *node.RenderObj->Vertexsegment;
    ASSERT_EQ(s.VertCount, 3);
    const auto vertex = [&](int i) { return s.Pool->Vertices[static_cast<size_t>(s.VertStart + i)]; };
    const auto uv = [&](int i) { return s.Pool->UVs[static_cast<size_t>(s.VertStart + i)]; };
    // The mesh's vertices moved by the layer's EmitPoint of (0, 0, 5). Whole numbers this small
    // are exact in floats, so no tolerance is needed.
    EXPECT_EQ(vertex(0), glm::vec3(0, 0, 5));
    EXPECT_EQ(vertex(1), glm::vec3(1, 0, 5));
    EXPECT_EQ(vertex(2), glm::vec3(0, 1, 5));
    // The mesh's own UVs mapped into the (v-flipped) rectangle: (1, 0) -> (1, 1), (0, 1) -> (0, 0).
    EXPECT_EQ(uv(1), glm::vec2(1, 1));
    EXPECT_EQ(uv(2), glm::vec2(0, 0));
    EXPECT_EQ(s.Pool->Indices[static_cast<size_t>(s.IndexStart + 1)], s.VertStart + 1);
    // Uniform triangle emission: slot i takes triangle i mod 2, at the triangle's centre.
    EXPECT_EQ(Node(shell, 0).Position, glm::vec3(1, 1, 0));
    // Triangle 0 joins (0, 0, 0), (3, 0, 0) and (0, 3, 0), whose mean is (1, 1, 0). Triangle 1
    // joins (0, 0, 0), (0, 3, 0) and (0, 0, 3), whose mean is (0, 1, 1).
    EXPECT_EQ(Node(shell, 1).Position, glm::vec3(0, 1, 1));
  }
};

TEST_F(TemplateMeshTest, TemplateMeshesDrawAndEmitAndSurviveARoundTrip) {
  QelvoComponent& effect = Instantiate(kBlades);
  for (const std::string& line : h.LogLines()) ADD_FAILURE() << "logged " << line;
  // Written back from the live effect, the template still carries the geometry.
  const engine::ObjectTemplate written = engine::ObjectTemplate::FromObject(effect.GetSceneObject());
  ExpectBladesPlay(effect);
  effect.SetActive(false);

  QelvoComponent& copy = Instantiate(written.ToJson());
  const std::shared_ptr<engine::Mesh>& blade = Layer(copy, "Blade").CMesh;
  ASSERT_NE(blade, nullptr);
  EXPECT_EQ(blade->Name(), "blade");
  EXPECT_EQ(blade->Vertices(), Layer(effect, "Blade").CMesh->Vertices());
  EXPECT_EQ(blade->UV0(), (std::vector<glm::vec2>{{0, 0}, {1, 0}, {0, 1}}));
  ASSERT_NE(Layer(copy, "Shell").EmitMesh, nullptr);
  // Three triangles of three indices each.
  EXPECT_EQ(Layer(copy, "Shell").EmitMesh->Triangles().size(), 9u);
  ExpectBladesPlay(copy);
  EXPECT_FALSE(h.LogContains("Error")) << "no fault in the copy";
}

// Each mesh breaks one rule: two numbers per vertex, index 3 where the last vertex is 2, two
// indices instead of a multiple of three, one UV for three vertices, and no name.
TEST_F(TemplateMeshTest, AMalformedMeshIsRefusedWithItsReasonAndTheLayerPlaysOnWithoutIt) {
  struct Case {
    const char* mesh;
    const char* reason;
  };
  const Case cases[] = {
      {R"({"name": "flat", "vertices": [[0, 0], [1, 0], [0, 1]], "triangles": [0, 1, 2]})", "vertices of three numbers"},
      {R"({"name": "far", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 3]})",
       "names a vertex it does not have"},
      {R"({"name": "odd", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1]})",
       "not a multiple of three"},
      {R"({"name": "short", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 2], "uv": [[0, 0]]})",
       "one texture coordinate of two numbers per vertex"},
      {R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 2]})", "a mesh field needs a name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mesh);
    // Makes sure the reason found below was logged for this mesh and not for an earlier one.
    h.ClearLog();
    const std::string json = std::string(R"({"name": "Fx_Bad",
      "components": [{"type": "QelvoComponent", "enabled": false}],
      "children": [{"name": "Blade", "components": [{"type": "EffectLayer", "fields": {
        "Material": {"name": "fx_bad", "shader": "Particles/Additive", "properties": {}},
        "RenderType": 3, "MaxENodes": 1, "EmitRate": 0, "CMesh": )") + c.mesh + "}}]}]}";
    QelvoComponent& effect = Instantiate(json);
    // Checked before the effect starts: the mesh is refused while the template is instantiated,
    // and the missing mesh is reported separately at the start.
    EXPECT_TRUE(h.LogContains(c.reason)) << "the reason is logged";
    EffectLayer& layer = Layer(effect, "Blade");
    EXPECT_EQ(layer.CMesh, nullptr);
    effect.SetActive(true);
    EXPECT_TRUE(h.LogContains("custom mesh layer has no mesh to display!"));
    layer.AddNodes(1);
    Node(layer, 0).Update(0.04f);
    // The node still owns a segment, but one with no vertices, so updating it has nothing to
    // write.
    EXPECT_EQ(Node(layer, 0).RenderObj->Vertexsegment->VertCount, 0) << "nothing drawn, nothing broken";
  }
}

TEST_F(TemplateMeshTest, TheBundleBuilderCarriesTemplateMeshesAndMeshUVs) {
  const std::filesystem::path source = h.RunDir() / "bundles";
  const std::filesystem::path output = h.RunDir() / "built";
  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the builder reads it.
  const auto write = [&](const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((source / relative).parent_path());
    std::ofstream(source / relative) << text;
  };
  write("sfx/bundle.json", R"({"assets": [
      {"path": "Assets/Outputs/Sfx/Fx_Blades.prefab", "kind": "template", "file": "Fx_Blades.json"},
      {"path": "Assets/Models/Blade", "kind": "mesh", "file": "blade.json"}]})");
  write("sfx/Fx_Blades.json", kBlades);
  // Unlike a mesh written inside a field, this one has no name of its own; it is loaded by the
  // path its bundle entry gives.
  write("sfx/blade.json", R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 2],
                              "uv": [[0, 0], [1, 0], [0, 1]]})");
  std::string error;
  ASSERT_TRUE(bundlebuilder::Build({source, output, "", false}, error).has_value()) << error;
  // The built bundle carries the name of its source folder, sfx.
  const auto bundle = engine::AssetBundle::LoadFromFile(output / "sfx");
  ASSERT_NE(bundle, nullptr);

  const auto mesh = bundle->LoadAsset<engine::Mesh>("Assets/Models/Blade");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->UV0(), (std::vector<glm::vec2>{{0, 0}, {1, 0}, {0, 1}}));

  const auto prefab = bundle->LoadAsset<engine::TemplateAsset>("Assets/Outputs/Sfx/Fx_Blades.prefab");
  ASSERT_NE(prefab, nullptr);
  // The same numbers as for the source template, so packing must have kept vertices, triangles and
  // UVs intact.
  ExpectBladesPlay(Instantiate(prefab->Template()));
}

}  // namespace
}  // namespace client::Qelvo::test
