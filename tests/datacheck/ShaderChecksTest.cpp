// The shader census and its rules: which lists a use lands in, how keyword sets are kept, and
// what the effect, character and scene passes hand to them.
#include <gtest/gtest.h>

#include <optional>

#include "CheckRunFixture.h"
#include "datacheck/GameDataCheck.h"
#include "datacheck/GameDataCheckMan.h"
#include "datacheck/SceneWalk.h"
#include "datacheck/ShaderResourceCheck.h"
#include "engine/Object.h"
#include "engine/ObjectTemplate.h"
#include "engine/SceneObject.h"
#include "engine/bundles/Material.h"
#include "support/FrameHarness.h"
#include "world/SceneConfig.h"

namespace datachecktest {
namespace {

using client::ShaderResourceCheck;
using Entries = std::vector<ShaderResourceCheck::CUsedShaderEntry>;

// Fixture for the shader rules. The tests read the lists and dictionaries of the
// ShaderResourceCheck singleton directly; temporary files, object building and routine running
// come from CheckRun.
class ShaderChecks : public CheckRun {
 protected:
  // The lists live in a singleton, so hits of one test would be counted in the next if the
  // instance were kept.
  void ClearChecks() override {
    ShaderResourceCheck::ClearInstance();
  }
  // The material is called M throughout, which is the name the recorded hits carry. A parse
  // failure is a non-fatal expectation: the test goes on with a null pointer and the error text is
  // in the output.
  static std::shared_ptr<engine::Material> MaterialOf(const std::string& shader, const nlohmann::json& keywords) {
    std::string error;
    // The two inner pairs start with a string, so nlohmann reads the outer braces as a JSON
    // object, not as an array of arrays.
    auto material = engine::Material::FromJson("M", {{"shader", shader}, {"keywords", keywords}}, error);
    EXPECT_TRUE(material) << error;
    return material;
  }
  // The names of the rule lists that hold at least one hit.
  static std::string HitLists() {
    // The joined names follow the order of this table and not the order of the hits. Expected
    // strings such as "InternalError NoOutput" depend on it, so a new list must be placed with the
    // cases in mind. The result tells which lists are filled, not how many hits they hold.
    const ShaderResourceCheck& c = ShaderResourceCheck::Instance();
    const std::pair<const char*, const Entries*> lists[] = {
        {"InternalError", &c._UsedShaders_InternalError}, {"Standard", &c._UsedShaders_Standard},
        {"GrabPass", &c._UsedShaders_NoUsedGrabPass},     {"TessmarkParticle", &c._UsedShaders_TessmarkParticle},
        {"Distortion_L3", &c._UsedShaders_Distortion_L3}, {"Distortion_NoL3", &c._UsedShaders_Distortion_NoL3},
        {"DepthTexture", &c._UsedShaders_DepthTexture},   {"CutoutBorder", &c._UsedShaders_CutoutBorder},
        {"NoOutput", &c._UsedShaders_NoOutput}};
    std::string names;
    for (const auto& [name, list] : lists) {
      // The separator is left out before the first name, so one hit list gives "Standard" and none
      // gives an empty string.
      if (!list->empty()) names += std::string(names.empty() ? "" : " ") + name;
    }
    return names;
  }

  // Hides the two-argument Run of the base, so tests here pass the routine alone and share the
  // second argument.
  void Run(engine::Routine routine) { CheckRun::Run(std::move(routine), 10); }

};

// Runs one material per case through CheckMaterial and compares the names of the filled lists. One
// use may land in several lists or in none.
TEST_F(ShaderChecks, EachUseLandsInTheListsItsShaderNames) {
  struct Case {
    const char* shader;
    nlohmann::json keywords;
    bool isL3;
    const char* lists;
  };
  // Neighbouring rows differ in one point to pin down the match. "standard" and "Standard
  // (Specular setup)" miss the rule that "Standard" meets, so case and the whole name count.
  // FrameBlend_on misses where FrameBlend_ON hits, so keywords are case-sensitive too.
  // "Tessmark/PYR3/Decal/Ice" lands under GrabPass alone, even with the L3 flag set.
  const Case cases[] = {
      {"Hidden/InternalErrorShader", nlohmann::json::array(), false, "InternalError NoOutput"},
      {"Standard", nlohmann::json::array(), false, "Standard"},
      {"standard", nlohmann::json::array(), false, ""},
      {"Standard (Specular setup)", nlohmann::json::array(), false, ""},
      {"Tessmark/PYR3/Particle", {"Clip_ON", "FrameBlend_ON"}, false, "TessmarkParticle"},
      {"Tessmark/PYR3/Particle", {"FrameBlend_on"}, false, ""},
      {"Tessmark/PYR3/Particle", nlohmann::json::array(), false, ""},
      {"Tessmark/PYR3/Ice", nlohmann::json::array(), true, "Distortion_L3"},
      {"Qelvo/displacement/screen", nlohmann::json::array(), false, "Distortion_NoL3"},
      {"Tessmark/PYR3/Decal/Ice", nlohmann::json::array(), true, "GrabPass"},
      {"NEREA/Desktop and Web/One-Sided/Double-Textured", nlohmann::json::array(), false, "GrabPass DepthTexture"},
      {"ElumPP/Fog", nlohmann::json::array(), false, "DepthTexture"},
      {"Tessmark/PYR3/CutoutBorder", nlohmann::json::array(), false, "CutoutBorder"},
      {"Toony/DiffuseAnisoOutline", nlohmann::json::array(), false, "NoOutput"},
      {"Character/Character_Heroic", nlohmann::json::array(), false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shader);
    ShaderResourceCheck& check = ShaderResourceCheck::Instance();
    // The cases share one singleton; without clearing, the hits of earlier rows would show up in
    // later results.
    check.ClearAllShaderList();
    // The last argument picks between the two distortion lists: Ice with true goes to
    // Distortion_L3, the displacement shader with false to Distortion_NoL3.
    check.CheckMaterial(MaterialOf(c.shader, c.keywords).get(), "Go", "P.prefab", ShaderResourceCheck::Kind::Sfx, c.isL3);
    EXPECT_EQ(HitLists(), c.lists);
  }
  ShaderResourceCheck& check = ShaderResourceCheck::Instance();
  check.ClearAllShaderList();
  // The clip rule is called on its own here. CheckMaterial left every list empty for this same
  // shader in the last row of the table, so the hit can only come from this call. The return value
  // tells whether the name matched, and the _Female name does not.
  EXPECT_TRUE(check.CheckShader_Clip("Character/Character_Heroic", "M", "Go", "P"));
  EXPECT_FALSE(check.CheckShader_Clip("Character/Character_Heroic_Female", "M", "Go", "P"));
  EXPECT_EQ(HitLists(), "CutoutBorder") << "the clip rule shares the cutout list";
}

// Rule lists grow with each meeting, while the census holds one entry per shader name: four calls
// give four hits but one dictionary key.
TEST_F(ShaderChecks, AHitRecordsTheUseAndEveryMeetingCounts) {
  ShaderResourceCheck& check = ShaderResourceCheck::Instance();
  const auto material = MaterialOf("Standard", nlohmann::json::array());
  for (int i = 0; i < 4; ++i) check.CheckMaterial(material.get(), "Sky", "Field.prefab", ShaderResourceCheck::Kind::Scene);
  // Fatal on purpose, since the next line indexes the list.
  ASSERT_EQ(check._UsedShaders_Standard.size(), 4u);
  const auto& hit = check._UsedShaders_Standard[0];
  EXPECT_EQ(hit.shaderName + "|" + hit.matName + "|" + hit.goName + "|" + hit.prafabName, "Standard|M|Sky|Field.prefab");
  EXPECT_EQ(check._SceneShaderDic.size(), 1u);
  // A material without keywords enters the shader in the census but adds no empty keyword set to
  // it.
  EXPECT_TRUE(check._SceneShaderDic.at("Standard").keywordList.empty());
}

// Checks the census side: keywords are filtered, the rest is sorted, and a set already present is
// not added again.
TEST_F(ShaderChecks, TheCensusKeepsEachSortedKeywordSetOnce) {
  struct Case {
    const char* what;
    const char* shader;
    std::vector<nlohmann::json> materials;
    std::vector<std::vector<std::string>> expected;
  };
  // The expected order "a", "B" is that of a culture-aware sort; by character code "B" (66) would
  // come before "a" (97). A set whose keywords are all filtered out leaves no trace: _NORMALMAP
  // with SoftParticles_ON adds nothing, while _normalmap in lower case is another keyword and is
  // kept.
  const Case cases[] = {
      {"equal sets collapse, sorted in the culture's order", "Elum/Water", {{"B", "a"}, {"a", "B"}}, {{"a", "B"}}},
      {"different sets are each kept", "Elum/Water", {{"a"}, {"a", "B"}, {"a"}}, {{"a"}, {"a", "B"}}},
      {"clip keywords count for the vendor particle shader", "Tessmark/PYR3/Particle",
       {{"Clip_ON", "FrameBlend_ON"}}, {{"Clip_ON"}}},
      {"and not for the others", "Elum/Water", {{"Clip_ON", "FrameBlend_ON"}}, {}},
      {"common keywords never count", "Elum/Water", {{"_NORMALMAP", "SoftParticles_ON"}, {"_normalmap"}},
       {{"_normalmap"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShaderResourceCheck& check = ShaderResourceCheck::Instance();
    check.ClearAllShaderList();
    for (const nlohmann::json& keywords : c.materials) {
      check.CheckMaterial(MaterialOf(c.shader, keywords).get(), "Go", "P", ShaderResourceCheck::Kind::Character);
    }
    // The shader must be present even where no keyword set is expected. The assertion also keeps
    // the at calls below from throwing.
    ASSERT_EQ(check._CharacterShaderDic.count(c.shader), 1u);
    EXPECT_EQ(check._CharacterShaderDic.at(c.shader).keywordList, c.expected);
    // Each use is booked twice, under its own kind and in the dictionary over all kinds, with the
    // same keyword sets.
    EXPECT_EQ(check._AllShaderDic.at(c.shader).keywordList, c.expected);
    EXPECT_TRUE(check._SceneShaderDic.empty() && check._SfxShaderDic.empty());
  }
}

// Three effects are scanned in turn: one with detail levels, one without, and one whose emitter
// takes its shape from another object's renderer.
TEST_F(ShaderChecks, EffectPassesHandOverDetailLevelAndWhereAnEmitterMetItsMaterial) {
  const std::string ice = R"({"name": "Ice", "shader": "Tessmark/PYR3/Ice"})";
  // Builds an object with a particle system and its renderer. The material text becomes the single
  // slot; the default system is an empty field set and so names no shape renderer.
  const auto particles = [](const std::string& name, const std::string& material, const std::string& system = "{}") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "ParticleSystem", "fields": )" + system +
           R"(}, {"type": "ParticleSystemRenderer", "fields": {"sharedMaterials": [)" + material + "]}}]}";
  };
  ShaderResourceCheck& check = ShaderResourceCheck::Instance();
  // Deep does not carry the _L3 suffix itself but sits below Top_L3, and that is enough. Near
  // hangs directly under the root and counts as not L3, though both use the same material text.
  const engine::SceneObject& lod = Make(R"({"name": "Fx_A", "components": [{"type": "FxLOD"}], "children": [
      {"name": "Top_L3", "children": [)" + particles("Deep", ice) + "]}, " + particles("Near", ice) + "]}");
  check.ScanSfx("Fx_A.prefab", &lod);
  ASSERT_EQ(check._UsedShaders_Distortion_L3.size(), 1u);
  EXPECT_EQ(check._UsedShaders_Distortion_L3[0].goName, "Deep");
  ASSERT_EQ(check._UsedShaders_Distortion_NoL3.size(), 1u);
  EXPECT_EQ(check._UsedShaders_Distortion_NoL3[0].goName, "Near");

  // Without this the Distortion_L3 hit of Fx_A would still be listed when Fx_B is judged.
  check.ClearAllShaderList();
  const engine::SceneObject& plain = Make(R"({"name": "Fx_B", "children": [{"name": "Top_L3", "children": [)" +
                                          particles("Deep", ice) + "]}]}");
  check.ScanSfx("Fx_B.prefab", &plain);
  EXPECT_EQ(HitLists(), "Distortion_NoL3") << "without detail levels no object is of the lowest level";

  check.ClearAllShaderList();
  // Shell's renderer is disabled, so its Hull material is reached only through the shape of E. The
  // projector hit comes first in the list although Decal is the last child, because the emitters
  // are followed in a later pass.
  const engine::SceneObject& emitters = Make(R"({"name": "Fx_C", "children": [)" +
      particles("E", R"({"name": "Dot", "shader": "Elum/Dot"})",
                R"({"shapeType": 13, "shapeMeshRenderer": {"component": "MeshRenderer", "object": "Shell"}})") +
      R"(, {"name": "Shell", "components": [{"type": "MeshRenderer", "enabled": false, "fields": {"sharedMaterials":
      [{"name": "Hull", "shader": "Standard"}]}}]}, {"name": "Decal", "components": [{"type": "Projector", "fields":
      {"material": {"name": "Ground", "shader": "Standard"}}}]}]})");
  check.ScanSfx("Fx_C.prefab", &emitters);
  ASSERT_EQ(check._UsedShaders_Standard.size(), 2u);
  EXPECT_EQ(check._UsedShaders_Standard[0].shaderName, "Standard") << "the projector's material, met in pass 1";
  EXPECT_EQ(check._UsedShaders_Standard[0].goName, "Decal");
  // The suffix tells the reader of the list where the material was met. It is part of the record
  // only: the rule matched the plain name, and the census key below stays plain as well.
  EXPECT_EQ(check._UsedShaders_Standard[1].shaderName, "Standard [ps.shader.meshRenderer]");
  EXPECT_EQ(check._UsedShaders_Standard[1].goName, "E");
  EXPECT_EQ(check._SfxShaderDic.count("Standard"), 1u) << "the census keeps the plain name";
  EXPECT_EQ(check._SfxShaderDic.count("Elum/Dot"), 1u);
}

// The same object tree goes through the character pass under two template names and then through
// the scene pass, so differences come from the pass and the name alone.
TEST_F(ShaderChecks, CharacterPassSkipsThePlayerPartsAndScenePassTheirRenderers) {
  ShaderResourceCheck& check = ShaderResourceCheck::Instance();
  // Belt has a null slot ahead of its material; the pass must step over it and still reach
  // Elum/Belt.
  const engine::SceneObject& player = Make(R"({"name": "P", "children": [
      {"name": "hair", "components": [{"type": "SkinnedMeshRenderer", "fields": {"sharedMaterials": [{"name": "H", "shader": "Standard"}]}}]},
      {"name": "Belt", "components": [{"type": "MeshRenderer", "fields": {"sharedMaterials": [null, {"name": "B", "shader": "Elum/Belt"}]}}]}]})");
  check.ScanCharacter("Assets/alipriest_f.prefab", &player);
  EXPECT_TRUE(check._UsedShaders_Standard.empty());
  EXPECT_EQ(check._CharacterShaderDic.size(), 1u);
  EXPECT_EQ(check._CharacterShaderDic.count("Elum/Belt"), 1u);
  // Nothing is cleared in between. The Standard list was empty after the first scan, so the one
  // hit belongs to the hair of this template.
  check.ScanCharacter("Assets/npc_f.prefab", &player);
  EXPECT_EQ(check._UsedShaders_Standard.size(), 1u) << "the same part of another template is examined";

  // The hair is drawn by a skinned renderer, which this pass does not read; hence Standard is
  // absent from the scene dictionary.
  check.ScanMeshRenderers("Scene.prefab", player);
  EXPECT_EQ(check._SceneShaderDic.size(), 1u) << "scenes are drawn by mesh renderers only";
  EXPECT_EQ(check._SceneShaderDic.count("Elum/Belt"), 1u);
}

// An empty list still yields a file, so a reader can tell that the rule was run.
TEST_F(ShaderChecks, EmptyRuleListsAreWrittenWithTheirHeader) {
  client::GameDataCheckMan::Instance().WriteCsvFile("empty.csv", Entries());
  // The text starts with the UTF-8 byte order mark and ends in CRLF. The last hex escape stops
  // before the s, which is no hex digit. The heading spells prefabName although the field is
  // prafabName.
  EXPECT_EQ(ReadFile(tree_.Reports() / "empty.csv"), "\xEF\xBB\xBFshaderName,matName,goName,prefabName\r\n");
}

// Follows a region's weather ids through the weather config to a sky box path, and from there to a
// material in a loaded bundle.
TEST_F(ShaderChecks, ARegionRecordsTheSkyBoxOfEachOfItsFourLooks) {
  tree_.Write(tree_.GameRes() / "Configs" / "WeatherConfigXml.xml",
              R"(<WeatherConfig><WeatherData GUID="7"><SkyBoxPath SkyBoxPath="Assets/Sky/Day.mat"/></WeatherData>)"
              R"(<WeatherData GUID="8"><SkyBoxPath SkyBoxPath="Assets/Sky/Gone.mat"/></WeatherData></WeatherConfig>)");
  // The map ties a bundle name to an asset path. The bundle itself lists the asset in lower case,
  // so the lookup has to bridge the difference.
  tree_.Write(tree_.BundleFolder() / "PATHIDBACKUP.dat", "sky,Assets/Sky/Day.mat\n");
  tree_.Bundle("sky", {{"assets/sky/day.mat", engine::AssetKind::Material,
                        R"({"shader": "Standard", "properties": {}, "keywords": ["SUN_ON"]})"}});
  tree_.Manifest({{"sky", {}}});
  client::AssetBundleCheck& bundles = client::AssetBundleCheck::Instance();
  // The files above are written first, and the bundle is loaded before the routine runs, since the
  // sky box must be found in it.
  bundles.Init();
  bundles.LoadPlatformAndManifest();
  bundles.LoadAssetBundle("sky", false);

  ShaderResourceCheck& check = ShaderResourceCheck::Instance();
  // Fills the check's own weather table. The ids of the regions mean nothing to the routine until
  // this is done.
  client::scenewalk::LoadWeatherConfig(check._WeatherConfig);
  // The rain and snow looks and a look whose sky box is not in any bundle add nothing.
  engine::SceneObject& scene = Make(R"({"name": "S", "components": [{"type": "SceneConfig", "fields": {"_RegionIdGroup":
      [{"DayID": 7, "DuskID": 7, "MorningID": 7, "NightID": 7, "RainID": 7, "SnowID": 7}, {"DayID": 8, "NightID": 99}]}}]})");
  Run(check.DoCheckSceneConfig("Assets/S.prefab", scene.GetComponent<client::SceneConfig>()));
  // The first region names id 7 six times, but only day, dusk, morning and night count, which
  // makes four. The second adds nothing: id 8 leads to Gone.mat, which no bundle holds, and id 99
  // has no weather data.
  ASSERT_EQ(check._UsedShaders_Standard.size(), 4u);
  EXPECT_EQ(check._UsedShaders_Standard[3].goName, check._UsedShaders_Standard[3].matName)
      << "a sky box is named by its material asset";
  EXPECT_EQ(check._UsedShaders_Standard[3].prafabName, "Assets/S.prefab");
  ASSERT_EQ(check._SceneShaderDic.count("Standard"), 1u);
  // Four meetings of the same material leave one keyword set in the census.
  EXPECT_EQ(check._SceneShaderDic.at("Standard").keywordList, std::vector<std::vector<std::string>>({{"SUN_ON"}}));
  // The progress text left after the run ends in 1 although the group holds two regions, so the
  // number is not their count.
  EXPECT_EQ(client::GameDataCheckMan::Instance().Desc(), "S 检查Region Config: 1");
}

}  // namespace
}  // namespace datachecktest
