// The character and effect scans over small templates built here: which slots they name, which
// findings collapse, and which renderers each pass looks at.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "CheckRunFixture.h"
#include "datacheck/CharacterResourceCheck.h"
#include "datacheck/GameDataCheck.h"
#include "datacheck/GameDataCheckMan.h"
#include "datacheck/SfxResourceCheck.h"
#include "engine/Object.h"
#include "engine/ObjectTemplate.h"
#include "engine/SceneObject.h"
#include "support/FrameHarness.h"

namespace datachecktest {
namespace {

using client::CharacterResourceCheck;
using client::SfxResourceCheck;

// Fixture for the character and effect scans. The helpers wrap small JSON snippets in a root
// object, scan it and hand back the error text, so a case needs only children and expected lines.
class TemplateChecks : public CheckRun {
 protected:
  // Both checks gather their findings in singletons, so both are dropped, whichever of them a test
  // has used.
  void ClearChecks() override {
    CharacterResourceCheck::ClearInstance();
    SfxResourceCheck::ClearInstance();
  }
  // The children text is pasted into a JSON array: several objects are joined by a comma, and an
  // empty text gives a root without children.
  std::string ScanCharacter(const std::string& templateName, const std::string& children) {
    CharacterResourceCheck& check = CharacterResourceCheck::Instance();
    // The scan appends to this string, so it is emptied first and the return value holds the
    // findings of this scan alone.
    check._ErrorString.clear();
    check.ScanRenderers(templateName, &Make(R"({"name": "Root", "children": [)" + children + "]}"));
    return check._ErrorString;
  }
  // Counterpart for effects. The template name is fixed, which is why the expected lines of the
  // effect cases all start with Fx.prefab.
  std::string ScanEffect(const std::string& children) {
    SfxResourceCheck& check = SfxResourceCheck::Instance();
    check._ErrorString.clear();
    check.ScanParticleSystems("Fx.prefab", &Make(R"({"name": "Fx", "children": [)" + children + "]}"));
    return check._ErrorString;
  }

  // Hides the base's two-argument Run so that tests here pass only the routine.
  void Run(engine::Routine routine) { CheckRun::Run(std::move(routine), 20); }

};

// An object with one component of `type` holding `materials` as its shared slots.
std::string With(const std::string& name, const std::string& type, const std::string& materials,
                 const std::string& more = "") {
  // The extra text lands behind the first component, still inside the component array. It must
  // therefore start with a comma, as the case with a SkinnedMeshRenderer and a MeshRenderer on one
  // object does.
  return R"({"name": ")" + name + R"(", "components": [{"type": ")" + type + R"(", "fields": {"sharedMaterials": )" +
         materials + "}}" + more + "]}";
}
// The three materials stand for the outcomes of a filled slot: no finding, a missing shader, and
// an error shader.
const std::string kGood = R"({"name": "Good", "shader": "Character/Character_Heroic"})";
const std::string kLost = R"({"name": "Lost", "shader": null})";
const std::string kBroken = R"({"name": "Broken", "shader": "Hidden/InternalErrorShader"})";

// Each case compares the whole error text, so the order of the lines and the number of repeats are
// checked along with the wording.
TEST_F(TemplateChecks, CharacterScanNamesSlotsOncePerTemplate) {
  struct Case {
    const char* what;
    const char* templateName;
    std::string children;
    std::string expected;
  };
  // Findings come out grouped by kind, not in tree order: the filled part "hair" is named before
  // the empty slot of "Hair", which stands earlier, and B's empty slot before A's missing shader.
  // Filled player slots do not collapse, so two good materials give two equal lines. Empty slots
  // collapse by object name and index, so both Arm objects share one line. The empty "face" slot
  // yields nothing because the template is a player's; elsewhere it would be reported.
  const Case cases[] = {
      {"each filled slot of a player part is named, before the other findings", "Assets/humwarrior_m.prefab",
       With("Hair", "SkinnedMeshRenderer", "[null]") + ", " + With("hair", "SkinnedMeshRenderer", "[" + kGood + ", " + kGood + "]"),
       "Assets/humwarrior_m.prefab player部位的material必须为null! 组件名: hair\n"
       "Assets/humwarrior_m.prefab player部位的material必须为null! 组件名: hair\n"
       "Assets/humwarrior_m.prefab material丢失! 组件名: Hair 材质: 0\n"},
      {"the player names are matched case-sensitively", "Assets/HUMWARRIOR_M.prefab",
       With("hair", "SkinnedMeshRenderer", "[" + kBroken + "]"),
       "Assets/HUMWARRIOR_M.prefab material shader 错误! 组件名: hair 材质: 0, shader名称: Hidden/InternalErrorShader\n"},
      {"an empty part slot of a player is no finding", "humwarrior_m.prefab", With("face", "MeshRenderer", "[null]"), ""},
      {"equal empty slots of equal names collapse", "T", With("Arm", "MeshRenderer", "[null]") + ", " +
                                                             With("Arm", "SkinnedMeshRenderer", "[null]"),
       "T material丢失! 组件名: Arm 材质: 0\n"},
      {"one material without a shader is named once", "T", With("A", "MeshRenderer", "[" + kLost + "]") + ", " +
                                                               With("B", "MeshRenderer", "[null, " + kLost + "]"),
       "T material丢失! 组件名: B 材质: 0\nT material shader 丢失! 组件名: A 材质: 0\n"},
      {"a standard error shader passes, a plain one does not", "T",
       With("A", "MeshRenderer", R"([{"name": "S", "shader": "Standard/ErrorShader"}, {"name": "E", "shader": "X/ErrorShader"}])"),
       "T material shader 错误! 组件名: A 材质: 1, shader名称: X/ErrorShader\n"},
      {"the skinned renderer stands for an object carrying both", "T",
       With("A", "SkinnedMeshRenderer", "[" + kGood + "]", R"(, {"type": "MeshRenderer", "fields": {"sharedMaterials": [null]}})"),
       ""},
      {"own slots stand in only for an empty shared list", "T",
       R"({"name": "A", "components": [{"type": "MeshRenderer", "fields": {"sharedMaterials": [], "materials": [null]}}]})",
       "T material丢失! 组件名: A 材质: 0\n"},
      {"a particle renderer is no mesh renderer", "T", With("P", "ParticleSystemRenderer", "[null]"), ""},
  };
  for (const Case& c : cases) {
    // The trace adds the case description to a failure, since all rows fail at the same source
    // line.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ScanCharacter(c.templateName, c.children), c.expected);
  }
}

// Asks the part test directly, without a scan. A folder in front of the template name does no
// harm.
TEST_F(TemplateChecks, CharacterPlayerPartsAreExactNamesOnThePlayerTemplates) {
  const CharacterResourceCheck& check = CharacterResourceCheck::Instance();
  EXPECT_TRUE(check.IsPlayerPart("Assets/Outputs/Characters/sprarcher_f.prefab", "face"));
  EXPECT_FALSE(check.IsPlayerPart("Assets/Outputs/Characters/sprarcher_f.prefab", "Face"));
  // A name that merely begins with a part name is not a part, so the comparison covers the whole
  // name.
  EXPECT_FALSE(check.IsPlayerPart("Assets/Outputs/Characters/sprarcher_f.prefab", "face01"));
  // The player templates are listed one by one: sprarcher_f is among them and sprarcher_m is not,
  // though the part name is the same.
  EXPECT_FALSE(check.IsPlayerPart("Assets/Outputs/Characters/sprarcher_m.prefab", "face"));
}

std::string Particles(const std::string& name, const std::string& materials, const std::string& system = "{}",
                      const std::string& renderer = "") {
  // The renderer text goes in front of the "fields" key, so it has to end with a comma, as in
  // "enabled": false followed by one. An empty system text would break the JSON; the default is
  // therefore an empty object.
  return R"({"name": ")" + name + R"(", "components": [{"type": "ParticleSystem", "fields": )" + system +
         R"(}, {"type": "ParticleSystemRenderer", )" + renderer + R"("fields": {"sharedMaterials": )" + materials + "}}]}";
}
// Builds the fields of a system that emits from another object's renderer. The target is given by
// object name and must be in the same tree.
std::string Emitting(int shape, const std::string& target) {
  // Shape 13 goes with the mesh renderer field; any other number gets the skinned one. The cases
  // pass 13 and 14 only.
  const std::string field = shape == 13 ? "shapeMeshRenderer" : "shapeSkinnedMeshRenderer";
  const std::string type = shape == 13 ? "MeshRenderer" : "SkinnedMeshRenderer";
  return R"({"shapeType": )" + std::to_string(shape) + R"(, ")" + field + R"(": {"component": ")" + type +
         R"(", "object": ")" + target + R"("}})";
}
// A renderer the first pass does not look at (disabled), so only the emitter passes see its slots.
std::string Hidden(const std::string& name, const std::string& type, const std::string& materials) {
  // The line break inside the raw string is plain white space to the JSON parser.
  return R"({"name": ")" + name + R"(", "components": [{"type": ")" + type + R"(", "enabled": false, "fields":
      {"sharedMaterials": )" + materials + "}}]}";
}

// The first pass reads enabled particle and mesh renderers; the emitter passes then follow shape
// references. Keys of findings are shared between them, so an earlier pass can silence a later
// one.
TEST_F(TemplateChecks, EffectScanPassesAndTheirSharedKeys) {
  struct Case {
    const char* what;
    std::string children;
    std::string expected;
  };
  // A renderer gets one empty-slot finding at most, and only if its first slot is empty: [good,
  // null] passes and [null, null] gives one line for Q. The emitter lines name the system and not
  // the renderer that owns the slot, B instead of C, and add a slot index that the first pass does
  // not print. Lost is met at A and again through B's shape, but only A is reported.
  const Case cases[] = {
      {"only the first empty slot counts", Particles("P", "[" + kGood + ", null]") + ", " + Particles("Q", "[null, null]"),
       "Fx.prefab material丢失! prefab: Q\n"},
      {"a particle system is examined through its particle renderer only",
       R"({"name": "P", "components": [{"type": "ParticleSystem"}, {"type": "ParticleSystemRenderer", "fields":
           {"sharedMaterials": [)" + kGood + R"(]}}, {"type": "MeshRenderer", "fields": {"sharedMaterials": [null]}}]})",
       ""},
      {"disabled renderers are not examined",
       Particles("P", "[null]", "{}", R"("enabled": false, )") + ", " + Hidden("M", "MeshRenderer", "[null]"), ""},
      {"a material named in pass 1 is not named again by an emitter",
       Particles("A", "[" + kLost + "]") + ", " + Particles("B", "[" + kGood + "]", Emitting(13, "C")) + ", " +
           Hidden("C", "MeshRenderer", "[" + kLost + "]"),
       "Fx.prefab material shader 丢失! prefab: A\n"},
      {"the emitter passes name the emitting system and the slot",
       Particles("B", "[" + kGood + "]", Emitting(13, "C")) + ", " + Hidden("C", "MeshRenderer", "[null, null]") + ", " +
           Particles("D", "[" + kGood + "]", Emitting(14, "E")) + ", " +
           Hidden("E", "SkinnedMeshRenderer", R"([{"name": "X", "shader": "X/ErrorShader"}])"),
       "Fx.prefab ParticleSystem.shape.meshRenderer material丢失! prefab: B 材质: 0\n"
       "Fx.prefab ParticleSystem.shape.skinnedMeshRenderer material shader 错误! prefab: D 材质: 0, shader名称: "
       "X/ErrorShader\n"},
      {"a renderer shape naming no renderer is skipped", Particles("B", "[" + kGood + "]", R"({"shapeType": 13})"), ""},
      {"a mesh renderer shape reads no skinned renderer",
       Particles("B", "[" + kGood + "]", R"({"shapeType": 13, "shapeSkinnedMeshRenderer": {"component":
           "SkinnedMeshRenderer", "object": "E"}})") + ", " + Hidden("E", "SkinnedMeshRenderer", "[null]"),
       ""},
      {"plain mesh renderers are examined like particle renderers",
       With("M", "MeshRenderer", "[" + kBroken + "]"),
       "Fx.prefab material shader 错误! prefab: M shader名称: Hidden/InternalErrorShader\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty expected text is a real check here: the scan must stay silent although the tree
    // holds empty slots.
    EXPECT_EQ(ScanEffect(c.children), c.expected);
  }
}

// The key object list of an effect with detail levels may hold no null entry.
TEST_F(TemplateChecks, AnEffectWithDetailLevelsNeedsEveryKeyObject) {
  SfxResourceCheck& check = SfxResourceCheck::Instance();
  const engine::SceneObject& whole = Make(R"({"name": "Fx", "components": [{"type": "FxLOD", "fields":
      {"allKeyGameObjects": [{"object": "A"}]}}], "children": [{"name": "A"}]})");
  // Two null entries are used so that the single expected line shows the finding is made once per
  // effect, not once per gap.
  const engine::SceneObject& gap = Make(R"({"name": "Fx", "components": [{"type": "FxLOD", "fields":
      {"allKeyGameObjects": [{"object": "A"}, null, null]}}], "children": [{"name": "A"}]})");
  // Both effects run against the same instance and the text is not cleared in between, so the
  // final comparison also proves that the whole effect added nothing.
  Run(check.DoCheckFxLOD("Whole", &whole));
  Run(check.DoCheckFxLOD("Gap", &gap));
  EXPECT_EQ(check._ErrorString, "特效包含FOD，但allKeyGameObjects中有GameObject为空! Gap\n");
}

// Runs the complete character step from files on disk to written reports, once with nothing to
// visit and once with three kinds of assets.
TEST_F(TemplateChecks, TheCharacterStepVisitsItsBundlesAndWritesEveryReport) {
  struct Case {
    const char* what;
    const char* map;
    std::string report;
  };
  // The bundles are the same in both cases; only the path map differs. An empty map means no asset
  // is visited and the report says the check passed. In the second, Gone.prefab is mapped to wing,
  // which is empty, and gives the one load failure. The text asset and the clean template add no
  // line.
  const Case cases[] = {
      {"no character bundle", "", "检查通过!\n"},
      {"a path its bundle lacks, a text and a clean template",
       "wing,Assets/W/Gone.prefab\ncharacters,Assets/C/Note.txt\ncharacters,Assets/C/Clean.prefab\n",
       "asset 加载失败! assetPath: Assets/W/Gone.prefab\n\n"},
  };
  // The step writes these six tables besides the report, and their order here is the order of its
  // arguments.
  const char* const tables[] = {"L.csv", "N.csv", "T.csv", "R.csv", "U.csv", "D.csv"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Replaces the map of the previous case, so it must be written before Init and the loading
    // calls are run again.
    tree_.Write(tree_.BundleFolder() / "PATHIDBACKUP.dat", c.map);
    tree_.Bundle("characters", {{"assets/c/note.txt", engine::AssetKind::Text, "note"},
                                Template("assets/c/clean.prefab", With("Body", "MeshRenderer", "[" + kGood + "]"))});
    tree_.Bundle("wing", {});
    tree_.Manifest({{"characters", {}}, {"wing", {}}});
    client::AssetBundleCheck& bundles = client::AssetBundleCheck::Instance();
    bundles.Init();
    bundles.LoadPlatformAndManifest();
    // Every bundle is loaded before the step starts. Otherwise the clean template could not be
    // told from one that fails to load.
    for (const std::string& name : bundles._AssetBundleNames) bundles.LoadAssetBundle(name, false);

    client::GameDataCheckMan& man = client::GameDataCheckMan::Instance();
    // The 8 is the step's position in the whole run and comes back in the progress checked below.
    Run(man.CheckCharacterResource(8, "C.txt", tables[0], tables[1], tables[2], tables[3], tables[4], tables[5]));
    EXPECT_EQ(WithoutTimes(ReadFile(tree_.Reports() / "C.txt")), c.report);
    for (const char* table : tables) {
      // One newline means the heading line alone: no case here produces a table row, yet all six
      // files must exist.
      const std::string text = ReadFile(tree_.Reports() / table);
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << table << " holds its heading alone";
    }
    EXPECT_EQ(man.Desc(), "检查角色资源完毕!");
    // The step started at 8 of 12 parts, so about 0.667 is expected after it, without a character
    // share added on top.
    EXPECT_FLOAT_EQ(man.AllProgress(), 8.0f / 12.0f);
    // The manager keeps its text and progress, so the next case starts with a fresh one.
    client::GameDataCheckMan::ClearInstance();
  }
}

// Covers the path from single texture uses to the list of duplicates kept in the record.
TEST_F(TemplateChecks, OnlyTexturesWithSeveralUsesAreDuplicates) {
  client::TemplateFindings findings;
  // Shared is used three times, but the last two uses are equal in all four fields and count as
  // one. Two distinct uses remain, enough for a duplicate; Once has a single use and is dropped.
  findings.AddTextureUse({"Shared", {"P", "A", "M1", "S"}});
  findings.AddTextureUse({"Shared", {"P", "B", "M2", "S"}});
  findings.AddTextureUse({"Shared", {"P", "B", "M2", "S"}});
  findings.AddTextureUse({"Once", {"P", "C", "M3", "S"}});
  client::TemplateResourceRecord record;
  record.TakeFindings(findings);
  // Empty findings are handed over after filled ones to show that they neither add an entry nor
  // disturb the one already there.
  record.TakeFindings(client::TemplateFindings());
  ASSERT_EQ(record._DuplicateTextureList.size(), 1u) << "a template without duplicates adds no entry";
  ASSERT_EQ(record._DuplicateTextureList[0].size(), 1u);
  // Find gives a pointer that is followed unchecked, which is why the sizes are asserted first.
  EXPECT_EQ(record._DuplicateTextureList[0].Find("Shared")->size(), 2u);
}

}  // namespace
}  // namespace datachecktest
