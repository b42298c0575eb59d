// The scene checks over small scenes built here from templates: the renderer and terrain rules,
// the sky boxes of the looks, the face counts and their listing, and the recorded configurations.
#include <gtest/gtest.h>

#include <optional>

#include "CheckRunFixture.h"
#include "datacheck/GameDataCheck.h"
#include "datacheck/GameDataCheckMan.h"
#include "datacheck/SceneConfigCheck.h"
#include "datacheck/SceneResourceCheck.h"
#include "engine/Object.h"
#include "engine/ObjectTemplate.h"
#include "engine/SceneObject.h"
#include "support/FrameHarness.h"
#include "world/SceneConfig.h"

namespace datachecktest {
namespace {

using client::SceneResourceCheck;
using SM = client::StaticMeshResourceCheck;

// Fixture for checks that keep their results in singletons. SceneConfigCheck is not among those
// cleared here, so the test that uses it resets that one itself.
class SceneChecks : public CheckRun {
 protected:
  void ClearChecks() override {
    SceneResourceCheck::ClearInstance();
    SM::ClearInstance();
  }
  // Hides the two-argument Run of the base so that the tests need to pass only the routine, which
  // is moved in and cannot be used again by the caller.
  void Run(engine::Routine routine) { CheckRun::Run(std::move(routine), 40); }
};

// Builds the template text of one object with a mesh renderer. The materials and children are
// pasted in unchanged, so they must already be valid JSON arrays.
std::string Renderer(const std::string& name, const std::string& materials, const std::string& children = "[]") {
  return R"({"name": ")" + name + R"(", "components": [{"type": "MeshRenderer", "fields": {"sharedMaterials": )" +
         materials + R"(}}], "children": )" + children + "}";
}

TEST_F(SceneChecks, RendererRulesReportEachFindingOncePerPass) {
  const std::string broken = R"({"name": "Broken", "shader": "Hidden/InternalErrorShader"})";
  const std::string lost = R"({"name": "Lost", "shader": null})";
  // The name contains "ErrorShader", yet no line is expected for Pillar, so that word alone does
  // not make a shader count as broken.
  const std::string both = R"({"name": "Both", "shader": "Standard/ErrorShader"})";
  // Both objects are called Rock and both have a null in slot 0, which gives one line. The broken
  // material sits in slot 1 of the first and slot 2 of the second, and only slot 1 is reported: a
  // finding for the same object name is not repeated under another slot.
  engine::SceneObject& root = Make(R"({"name": "S", "children": [)" + Renderer("Rock", "[null, " + broken + "]") + ", " +
                                   Renderer("Rock", "[null, " + lost + ", " + broken + "]") + ", " +
                                   Renderer("Pillar", "[" + both + "]") + "]}");
  client::RendererFindings findings;
  SceneResourceCheck::CheckRenderers("Assets/S.prefab", root, findings);
  // The lines are grouped by kind of finding: lost materials, then lost shaders, then broken
  // shaders. This holds although the broken shader of the first Rock comes before the lost shader
  // of the second in the scene.
  EXPECT_EQ(findings.Text(),
            "Assets/S.prefab material丢失! prefab: Rock 材质: 0\n"
            "Assets/S.prefab material shader 丢失! prefab: Rock 材质: 1\n"
            "Assets/S.prefab material shader 错误! prefab: Rock 材质: 1, shader名称: Hidden/InternalErrorShader\n");
}

TEST_F(SceneChecks, OwnMaterialsStandInOnlyWhenTheSharedListIsEmpty) {
  // A and B both have a null among their own materials. A has no shared ones, so its null is
  // reported. B has a shared material, so its own list is not looked at.
  engine::SceneObject& root = Make(R"({"name": "S", "children": [{"name": "A", "components": [{"type": "MeshRenderer",
      "fields": {"sharedMaterials": [], "materials": [null]}}]}, {"name": "B", "components": [{"type": "MeshRenderer",
      "fields": {"sharedMaterials": [{"name": "M", "shader": "X"}], "materials": [null]}}]}]})");
  client::RendererFindings findings;
  SceneResourceCheck::CheckRenderers("P", root, findings);
  EXPECT_EQ(findings.Text(), "P material丢失! prefab: A 材质: 0\n");
}

// An effect placed in a scene draws through its particle renderer, which the engine derives from
// the mesh renderer; its unused second slot is no lost material of the scene's meshes.
TEST_F(SceneChecks, ParticleRenderersAreNoMeshesOfTheScene) {
  const std::string material = R"({"name": "Glow", "shader": "Particles/Additive"})";
  // Sparks and Rock carry the same two slots, a good material and a null. The line for Rock proves
  // that the null would be noticed, so the silence about Sparks comes from the type of its
  // renderer.
  engine::SceneObject& root = Make(
      R"({"name": "S", "children": [{"name": "Sparks", "components": [{"type": "ParticleSystem"},
          {"type": "ParticleSystemRenderer", "fields": {"sharedMaterials": [)" + material + R"(, null]}}]}, )" +
      Renderer("Rock", "[" + material + ", null]") + "]}");
  client::RendererFindings findings;
  SceneResourceCheck::CheckRenderers("P", root, findings);
  EXPECT_EQ(findings.Text(), "P material丢失! prefab: Rock 材质: 1\n");
}

TEST_F(SceneChecks, TerrainRulesNameLayersMipsAndPrototypes) {
  struct Case {
    const char* what;
    const char* data;
    const char* expected;
  };
  const Case cases[] = {
      {"four layers pass", R"({"alphamapLayers": 4})", ""},
      {"five layers report", R"({"alphamapLayers": 5})", "S 的 terrain T 的 alphamapLayers 大于 4，必须减小到4以内!\n"},
      {"first unreadable level only",
       R"({"splatTextures": [{"name": "G", "width": 4, "height": 4, "mipLevels": [false, false]}, null]})",
       "S 的 terrain T 的 splatTexture 0 无法读取像素，请确保Texture开启read/write权限: G, Message: Texture 'G' is not "
       "readable, the texture memory can not be accessed from scripts. You can make the texture readable in the "
       "Texture Import Settings.\nS 的 terrain T 的 splatTexture 1 为空！\n"},
      {"missing control texture and grass",
       R"({"alphamapTextures": [null], "detailPrototypes": 3})",
       "S 的 terrain T 的 alphamapTexture 0 为空！\nS 的 terrain T 包含detailMap(草地?" "?) 个数: 3，建议去掉!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneResourceCheck& check = SceneResourceCheck::Instance();
    // The check is the same object in each round and adds to its results, so both must be emptied
    // or a case would also see the findings of the one before.
    check._ErrorString.clear();
    check._DicTerrainInfo.clear();
    engine::SceneObject& scene = Make(std::string(R"({"name": "S", "components": [{"type": "SceneConfig"}], "children": [
        {"name": "T", "components": [{"type": "Terrain", "fields": {"terrainSize": [100, 5, 50], "textureData": )") +
                                      c.data + "}}]}]}");
    Run(check.DoCheckTerrains("S", &scene));
    EXPECT_EQ(check._ErrorString, c.expected);
    ASSERT_EQ(check._DicTerrainInfo["S"].size(), 1u);
    // The size is stored as width and depth. From [100, 5, 50] the height 5 is dropped and y holds
    // the 50 that was z.
    EXPECT_EQ(check._DicTerrainInfo["S"][0].terrainSize.y, 50.0f);
  }
}

TEST_F(SceneChecks, LightmappedTerrainsUseTheirOwnWording) {
  // The first mip level is readable and the second is not, which shows that the levels after the
  // first are examined too. The terrain is named in the lightmap list of the configuration, and
  // that selects the other wording.
  engine::SceneObject& scene = Make(R"({"name": "S", "components": [{"type": "SceneConfig", "fields": {"_LightmapConfig":
      {"_TerrainLightmapInfos": [{"_Terrain": {"component": "Terrain", "object": "T"}}]}}}], "children": [
      {"name": "T", "components": [{"type": "Terrain", "fields": {"terrainSize": [1, 1, 1], "textureData":
      {"splatTextures": [{"name": "G", "width": 4, "height": 4, "mipLevels": [true, false]}]}}}]},
      {"name": "Unlisted", "components": [{"type": "Terrain", "fields": {"terrainSize": [1, 1, 1]}}]}]})");
  SceneResourceCheck& check = SceneResourceCheck::Instance();
  Run(check.DoCheckTerrains("S", &scene));
  // rfind with position 0 can match only at the start, so this is a prefix test. The two spaces
  // after T and the missing space after "Message:" below are part of the wording that sets this
  // path apart.
  EXPECT_EQ(check._ErrorString.rfind("S 的 terrain T  的 splatTexture 0 ", 0), 0u) << check._ErrorString;
  EXPECT_NE(check._ErrorString.find(", Message:Texture 'G'"), std::string::npos);
  EXPECT_EQ(check._DicTerrainInfo["S"].size(), 1u) << "only the lightmap list is examined";
}

TEST_F(SceneChecks, FaceCountsIncludeActiveDescendantsAndNestedRenderersGetTheirOwn) {
  // Takes a number of indices, not of faces. Three indices make a face, so filter(300) stands for
  // 100 faces.
  const auto filter = [](int indices) {
    return R"({"type": "MeshFilter", "fields": {"sharedMesh": {"name": "m", "indexCount": )" + std::to_string(indices) + "}}}";
  };
  engine::SceneObject& root = Make(R"({"name": "Block", "children": [{"name": "House", "components": [)" + filter(300) +
                                   R"(, {"type": "MeshRenderer"}], "children": [{"name": "Door", "components": [)" +
                                   filter(30) + R"(, {"type": "MeshRenderer"}]}, {"name": "Off", "active": false,
      "components": [)" + filter(3000) + R"(]}]}, {"name": "Aaa", "components": [)" + filter(30) +
                                   R"(, {"type": "MeshRenderer"}]}]})");
  const SM::CBlockMeshInfo info = SM::CountMeshes(root, "B.prefab");
  ASSERT_EQ(info.meshList.size(), 3u);
  EXPECT_EQ(info.meshList[0].name, "House");
  // House has 100 faces of its own plus 10 from Door. The inactive child would have added 1000.
  EXPECT_EQ(info.meshList[0].faces, 110);
  EXPECT_EQ(info.meshList[1].name, "Aaa") << "equal faces sort by name";
  EXPECT_EQ(info.meshList[2].name, "Door");
  // 110 + 10 + 10. The total is the plain sum of the entries, so the faces of Door count twice:
  // once inside House and once in their own entry.
  EXPECT_EQ(info.CalcTotalFaces(), 130);
}

TEST_F(SceneChecks, TheListingNamesOnlyObjectsAboveTheLimitAndRepeatsEarlierBlocks) {
  SM& check = SM::Instance();
  check.MeshFaceLimit = 10000;
  // One object lies just above the limit and one exactly on it. Only the first gets a line, but
  // the total of 20001 includes both.
  check._DicBlockMeshInfo.TryAdd("A", {{{"Big", "A", 10001}, {"Edge", "A", 10000}}});
  const std::string first = check.BlockListing();
  EXPECT_EQ(first, "\n\t静态Mesh检查: A\n\t\t静态Mesh总面数: 20001\n\t\t\t静态Mesh： Big 面数: 10001\n");
  check._DicBlockMeshInfo.TryAdd("B", {{{"Small", "B", 3}}});
  // The second listing begins with the full text of the first. Block B still gets its heading and
  // total although none of its objects is above the limit.
  EXPECT_EQ(check.BlockListing(), first + "\n\t静态Mesh检查: B\n\t\t静态Mesh总面数: 3\n");

  // The entries tie on purpose: faces sort from high to low, then the name decides, then the
  // parent. So z with 9 faces leads, a comes before b, and the two b entries fall back on p1 and
  // p2.
  std::vector<SM::CMeshEntry> entries = {{"b", "p2", 5}, {"b", "p1", 5}, {"a", "p9", 5}, {"z", "p", 9}};
  check._ListEntries = entries;
  check.SortListEntries();
  EXPECT_EQ(check._ListEntries[0].name, "z");
  EXPECT_EQ(check._ListEntries[1].name, "a");
  EXPECT_EQ(check._ListEntries[2].parent, "p1");
  EXPECT_EQ(check._ListEntries[3].parent, "p2");
}

TEST_F(SceneChecks, ARecordedConfigurationOutlivesItsScene) {
  engine::SceneObject& scene = Make(R"({"name": "S", "components": [{"type": "SceneConfig", "fields": {
      "_RegionIdGroup": [{"DayID": 1}, {"DayID": 2}], "_LightRegionName": "L"}}]})");
  client::SceneConfigCheck& check = client::SceneConfigCheck::Instance();
  // The fixture does not clear this singleton, so scenes recorded by an earlier test are removed
  // by hand.
  check._DicSceneConfig.clear();
  Run(check.DoCheckScene("S", &scene));
  // The scene goes away before the listing is read. The values checked below can therefore come
  // only from what the check recorded, not from the live component.
  engine::Object::DestroyImmediate(&scene);
  // The destroyed scene must not stay in the fixture's list of made objects.
  made_.clear();
  const auto listing = check.Listing();
  ASSERT_EQ(listing.size(), 1u);
  EXPECT_EQ(listing.at("S")->_RegionIdGroup.size(), 2u);
  EXPECT_TRUE(listing.at("S")->_BlockPositionList.empty());
  EXPECT_EQ(listing.at("S")->_LightRegionName, "L");
  client::GameDataCheckMan::Instance().WriteText("out.txt", listing);
  const std::string text = ReadFile(tree_.Reports() / "out.txt");
  // A group is written as six numbers, and those missing from the template come out as 0. DayID is
  // the second of them, hence 0,1,0,0,0,0 and 0,2,0,0,0,0.
  EXPECT_NE(text.find("\t _RegionIdGroup.Count: 2\r\n\t\t 0,1,0,0,0,0\r\n\t\t 0,2,0,0,0,0\r\n\t _BlockPositionList.Count: 0"),
            std::string::npos)
      << text;
  // Comes last because the listing holds pointers to the recorded configurations, which WriteText
  // and the checks above still follow.
  client::SceneConfigCheck::ClearInstance();
}

}  // namespace
}  // namespace datachecktest
