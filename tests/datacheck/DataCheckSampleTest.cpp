// The sample development tree end to end: the program's run over it must give exactly the
// reports kept under expected/ (time prefixes aside), each known fault once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "DataCheckFixture.h"
#include "datacheck/DataCheckRun.h"
#include "engine/Log.h"

namespace datachecktest {
namespace {

// Runs the whole check program over copies of a sample tree and judges it by its exit status,
// report files, stderr and log. The DataCheckSample tests share a single full run, made once
// before the first of them, and only read its results. The DataCheckProgram tests each prepare a
// tree of their own, mostly through RunOnChangedSample, which damages or extends the copy before a
// run with few switches on. This list decides which reports the shared tests look at, so a report
// not named here is not compared.
const char* const kReports[] = {"AssetBundle资源检查.txt",  "Missing检查.txt",        "非特效下的Animator使用.csv",
                                "LuaPrefab资源检查.txt",    "UIPrefab使用.csv",       "LuaQuest资源检查.txt",
                                "Scene资源检查.txt",        "Terrain贴图信息.csv",    "Scene疑似冗余贴图.csv",
                                "sceneConfig检查.txt",      "sceneConfig输出.txt",    "StaticMesh资源统计.txt",
                                "StaticMesh资源统计.csv",   "StaticMesh总量统计.csv",
                                "Character资源检查.txt",    "Character过大贴图.csv",  "Character非标准贴图.csv",
                                "Character过大贴图(只贴图).csv", "Character可读写贴图.csv", "Character未压缩贴图.csv",
                                "Character疑似冗余贴图.csv", "Sfx资源检查.txt",       "Sfx过大贴图.csv",
                                "Sfx非标准贴图.csv",        "Sfx过大贴图(只贴图).csv", "Sfx可读写贴图.csv",
                                "Sfx未压缩贴图.csv",        "Sfx疑似冗余贴图.csv",
                                "Shader被哪些使用_InternalErrorShader.csv", "Shader被哪些使用_Standard.csv",
                                "Shader被哪些使用_GrabPass.csv", "Shader被哪些使用_TessmarkParticle.csv",
                                "Shader被哪些使用_Distortion_L3.csv", "Shader被哪些使用_Distortion_非L3.csv",
                                "Shader被哪些使用_DepthTexture.csv", "Shader被哪些使用_CutoutBorder.csv",
                                "Shader被哪些使用_非Output下.csv", "Shader使用统计_Scene.csv",
                                "Shader使用统计_Character.csv", "Shader使用统计_Sfx.csv", "Shader使用统计_ALL.csv"};
// The text reports the writers make rather than the report log: they carry a byte-order mark.
bool WrittenByATableWriter(const std::string& name) { return name.ends_with(".csv") || name == "sceneConfig输出.txt"; }
// The reports whose rows only the texture rules would fill: every one holds its heading alone.
bool HeadingOnly(const std::string& name) {
  // The .csv condition keeps out the two text reports of these steps, and the prefix keeps out
  // tables such as Shader使用统计_Character.csv, which do hold rows.
  return (name.starts_with("Character") || name.starts_with("Sfx")) && name.ends_with(".csv");
}

// The tree and the status are static because the run belongs to the suite, not to one test. No
// test may change the tree, or the result of the others would depend on their order.
class DataCheckSample : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tree_ = new ScratchTree;
    // The program writes its reports into the tree it checks, so it works on a copy. Overwriting
    // is allowed because ScratchTree has already created some of the folders.
    fs::copy(DATACHECK_SAMPLE_TREE, tree_->Root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // Reports that came along with the sample must go, or an old one could pass for a report of
    // this run.
    fs::remove_all(tree_->Reports());
    client::DataCheckRunOptions options;
    options.tree = tree_->Root();
    status_ = client::RunDataCheck(options);
  }
  static void TearDownTestSuite() {
    // Deleting the tree releases the opened bundles and removes the folder, here at the end of the
    // suite rather than when the program exits.
    delete tree_;
    tree_ = nullptr;
  }
  // Time prefixes differ from run to run and are taken off text reports; tables are returned byte
  // for byte.
  static std::string Report(const std::string& name) {
    const std::string text = ReadFile(tree_->Reports() / name);
    return name.ends_with(".txt") ? WithoutTimes(text) : text;
  }
  static ScratchTree* tree_;
  static int status_;
};

ScratchTree* DataCheckSample::tree_ = nullptr;
// Holds -1 until the run has returned its exit status.
int DataCheckSample::status_ = -1;

TEST_F(DataCheckSample, ReportsMatchTheGoldenCopies) {
  // Checked first in each test of the suite, so a failed run shows up as such and not as a pile of
  // differing reports.
  ASSERT_EQ(status_, client::kDataCheckExitOk);
  // Needs CLIENT_TEST_DATA in the environment, naming the folder that holds expected/.
  const fs::path expected = fs::path(std::getenv("CLIENT_TEST_DATA")) / "expected";
  for (const char* name : kReports) {
    SCOPED_TRACE(name);
    // ReadFile returns an empty text for a file that is not there, so a missing report has to be
    // caught before its content is compared.
    ASSERT_TRUE(fs::exists(tree_->Reports() / name));
    EXPECT_EQ(Report(name), ReadFile(expected / name));
  }
}

// Counts fixed pieces of text over all reports joined together, which also catches a fault that
// turns up in a report where it does not belong.
TEST_F(DataCheckSample, EveryKnownFaultIsReportedOnce) {
  ASSERT_EQ(status_, client::kDataCheckExitOk);
  std::string all;
  for (const char* name : kReports) all += Report(name);
  // The number is how often the text must occur. Zero marks sound entries of the sample that must
  // not be mentioned, such as 1008 or Fx_Fire. A short text may lie inside a longer one:
  // 生成点不在navmesh可达点 is part of the line for quest 1001, and as both have the count 1, no other
  // line may report that fault.
  const std::map<std::string, int> faults = {
      {"failed to load AssetBundle retired\n", 1},
      {"ShaderManager.Init, Shader 3 is missing!", 1},
      {"有脚本丢失的预设有： Assets/Outputs/Characters/Monster_Ghoul.prefab\n", 1},
      {"[Engine]: The referenced script on Monster_Ghoul/Claws (CGhoulClawTrail) is missing!\n", 1},
      {"Assets/Outputs/Characters/Hero.prefab,Body\tCape\t\r\n", 1},
      {"\tUI缺失prefab! class: CPanelMail, PATH: Panel_Mail\n", 1},
      {"\t找不到ObjectCfg项! class: CPanelBag, uiObj: Btn_Sort\n", 1},
      {"asset 加载失败: Assets/Outputs/Interfaces/Panel_Gone.prefab\n", 1},
      {"任务npc不存在! questTid: 1002, questName: Nobody gives this, npcTid: 0, 类型: Provide, 索引: 0\n", 2},
      {"npc生成点不在navmesh可达点: questTid: 1001, questName: The smith's hammer, npcTid: 2002, 类型: AppearHide, "
       "索引: 0, 场景Id: 101, 生成器: 9\n", 1},
      {"生成点不在navmesh可达点", 1},
      {"任务monster不存在! questTid: 1003", 1},
      {"模型为空! questTid: 1004", 1},
      {"NPC服务不存在! questTid: 1005", 1},
      {"任务前置不存在! questTid: 1006", 1},
      {"前置任务的后续错误! questTid: 1007", 1},
      {"1008", 0},
      {"Fx_Fire", 0},
      {"Panel_Auction", 0},
      // Each scene step names the walk's own faults in its text report.
      {"scene 错误的assetPath! assetTid: Assets/Outputs/Scenes/Harbour_Old.prefab\n", 3},
      {"asset 加载失败! assetPath: Assets/Outputs/Scenes/CreatCharacter_5.prefab\n", 3},
      {"检查场景Prefab: Assets/Outputs/Scenes/Field_B.prefab\n", 1},
      {"Assets/Outputs/Scenes/Field_A.prefab 的 terrain Terrain_A 的 alphamapLayers 大于 4", 1},
      {"的 splatTexture 1 无法读取像素，请确保Texture开启read/write权限: Rock_D, Message: Texture 'Rock_D' is not "
       "readable", 1},
      {"的 splatTexture 0 无法读取像素", 0},
      {"的 terrain Terrain_A 的 splatTexture 2 为空！\n", 1},
      {"的 terrain Terrain_A 包含detailMap(草地?" "?) 个数: 2，建议去掉!\n", 1},
      {"的SKYBOX CubeMap贴图大小大于1024，建议缩小! 宽高: 2048 1024 贴图: assets/outputs/scenes/sky/cube_wide.cubemap \n", 1},
      {"的SKYBOX CubeMap贴图长宽不相等或不是2的n次幂，无法压缩，建议修改! 宽高: 2048 1024 贴图: assets/outputs/scenes/sky/cube_wide.cubemap \n", 1},
      {"的SKYBOX material shader 丢失! 材质: Assets/Outputs/Scenes/Sky/Sky_NoShader.mat\n", 1},
      {"terrain加载Object错误: Assets/Outputs/Scenes/Blocks/Block_Gone.prefab\n", 2},
      {"Assets/Outputs/Scenes/Field_B.prefab material丢失! prefab: Rock 材质: 0\n", 1},
      {"material shader 错误! prefab: Rock 材质: 1, shader名称: Hidden/InternalErrorShader\n", 1},
      {"Field_A_Own", 0},
      // The block listing repeats every block recorded so far after each scene that loads.
      {"\t\t\t静态Mesh： Tower 面数: 10001\n", 7},
      {"静态Mesh： Bridge", 0},
      // The character, effect and shader steps.
      {"humwarrior_m.prefab player部位的material必须为null! 组件名: hair\n", 1},
      {"humwarrior_m.prefab material shader 错误! 组件名: Sword 材质: 0, shader名称: Hidden/InternalErrorShader\n", 1},
      {"Assets/Outputs/Sfx/Fx_Spark.prefab material丢失! prefab: Spark\n", 1},
      {"Fx_Spark.prefab ParticleSystem.shape.meshRenderer material shader 丢失! prefab: Emitter 材质: 0\n", 1},
      {"Shell", 0},
      {"Tessmark/PYR3/Particle,Spark_Add,Spark,Assets/Outputs/Sfx/Fx_Spark.prefab\r\n", 1},
      {"Tessmark/PYR3/Particle,\"Clip_ON \"\r\n", 2},
      {"FrameBlend_ON", 0},
      {"Tessmark/PYR3/Ice,Ice_Distort,Shards,Assets/Outputs/Sfx/Fx_Ice.prefab\r\n", 1},
      {"Tessmark/PYR3/DistortionParticles,Ice_Haze,Ice_L1,Assets/Outputs/Sfx/Fx_Ice.prefab\r\n", 1},
      {"Standard,Frost_Ground,Frost_Decal,Assets/Outputs/Sfx/Fx_Ice.prefab\r\n", 1},
      // The engine's error shader is both a rule of its own and one outside Output.
      {"Hidden/InternalErrorShader,Rock_Broken,Rock,Assets/Outputs/Scenes/Field_B.prefab\r\n", 2},
      {"Hidden/InternalErrorShader,Sword_Broken,Sword,Assets/Outputs/Characters/humwarrior_m.prefab\r\n", 2},
      {"Character_Heroic_Hair", 0},
  };
  for (const auto& [text, times] : faults) {
    int found = 0;
    // Moves on by one character after each hit, so overlapping occurrences would be counted too.
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++found;
    EXPECT_EQ(found, times) << text;
  }
}

TEST_F(DataCheckSample, TextureTablesOfTheTemplateStepsHoldTheirHeadingOnly) {
  ASSERT_EQ(status_, client::kDataCheckExitOk);
  int tables = 0;
  for (const char* name : kReports) {
    if (!HeadingOnly(name)) continue;
    ++tables;
    const std::string text = Report(name);
    // A single line break means a single line, the heading. A row below it would bring a second
    // one.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << name;
  }
  // Six Character and six Sfx tables. Without this count the test would pass even if HeadingOnly
  // matched nothing.
  EXPECT_EQ(tables, 12);
}

TEST_F(DataCheckSample, TablesCarryAByteOrderMarkAndTextReportsDoNot) {
  ASSERT_EQ(status_, client::kDataCheckExitOk);
  for (const char* name : kReports) {
    // Read directly, not through Report, because the bytes at the very start of the file are what
    // counts.
    const std::string raw = ReadFile(tree_->Reports() / name);
    // Searching backwards from position 0 can only match at the start, so a mark further inside
    // does not count. The comparison of two truth values also fails a text report that carries the
    // mark.
    EXPECT_EQ(raw.rfind("\xEF\xBB\xBF", 0) == 0, WrittenByATableWriter(name)) << name;
  }
}

// A copy of the sample tree, changed by a test, checked with only some switches on.
struct ProgramRun {
  // Stays -1 until the program has returned.
  int status = -1;
  std::string errors;  // what the program wrote to stderr
  std::string report;  // one text report, time prefixes taken off
  std::string log;     // the engine log of the run, one message a line
};

// Takes the fragment of JSON fields to switch on, a change to make to the copied tree and the
// report to read back. The change is a plain function pointer, so the lambdas passed in cannot
// capture anything.
ProgramRun RunOnChangedSample(const std::string& switches, void (*change)(const ScratchTree&), const char* report) {
  ScratchTree tree;
  fs::copy(DATACHECK_SAMPLE_TREE, tree.Root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::remove_all(tree.Reports());
  // Comes after the copy, which would overwrite it, and before the run that is to see it.
  change(tree);
  // The fragment is pasted in last, so it must be complete fields without a trailing comma. For
  // "_bCheckSceneResource" the key then stands twice in the object, and that case relies on the
  // later value being used.
  tree.Write(tree.Root() / "Partial.json", R"({"name": "DataCheck", "components": [{"type": "GameDataCheck",
      "fields": {"_bCheckMissing": false, "_bCheckSceneResource": false, "_bCheckSceneConfig": false,
                 "_bCheckCharacterResource": false, "_bCheckSfxResource": false, "_bCheckStaticMesh": false,
                 "_bCheckShader": false, )" + switches + "}}]}");
  client::DataCheckRunOptions options;
  options.tree = tree.Root();
  options.scene = tree.Root() / "Partial.json";
  options.maxFrames = 20000;  // far more than the partial runs take; a run that spins ends here
  ProgramRun run;
  // The handler writes into run by reference. Being declared after run, the subscription is
  // destroyed before it.
  const engine::Log::Subscription log(
      [&run](const std::string& condition, const std::string&, engine::LogType) { run.log += condition + "\n"; });
  ::testing::internal::CaptureStderr();
  run.status = client::RunDataCheck(options);
  // This also ends the capture, which must happen before another one can start, as googletest
  // allows only one at a time for a stream.
  run.errors = ::testing::internal::GetCapturedStderr();
  // Read while the tree still exists; it is removed when this function returns. A report that was
  // never written gives an empty text.
  run.report = WithoutTimes(ReadFile(tree.Reports() / report));
  return run;
}

void CutTo(const fs::path& file, size_t size) { fs::resize_file(file, size); }

// By the layout spelled out in the quest case further down, 16 bytes are the 8 of the header plus
// the id and the length of the first record, so the file ends just where that record's body should
// begin.
TEST(DataCheckProgram, ADataFileThatCannotBeReadWholeIsAFinding) {
  const ProgramRun run = RunOnChangedSample(
      R"("_bCheckQuest": true)", [](const ScratchTree& t) { CutTo(t.GameRes() / "Data" / "Quest0.data", 16); },
      "LuaQuest资源检查.txt");
  // Damaged data has an exit status of its own, and the report is still written with the finding
  // in it.
  EXPECT_EQ(run.status, client::kDataCheckExitDamagedData);
  EXPECT_NE(run.report.find("The length of data file "), std::string::npos) << run.report;
  EXPECT_NE(run.report.find("Quest0.data is error"), std::string::npos) << run.report;
  // The finding must also keep the report from saying that the check passed.
  EXPECT_EQ(run.report.find("检查通过!"), std::string::npos) << run.report;
  EXPECT_NE(run.errors.find("Quest0.data is error"), std::string::npos) << run.errors;
}

// Each case breaks one input so that a particular step fails. The exit status and the message on
// stderr must both name that step.
TEST(DataCheckProgram, AFailedStepEndsTheRunAtOnceAndNamesItself) {
  struct Case {
    const char* what;
    const char* switches;
    void (*change)(const ScratchTree&);
    int step;
    const char* starter;
    // Cases about undecodable files leave this out and get the common text; the object id cases
    // give their own.
    const char* error = "does not decode";
  };
  const Case cases[] = {
      {"a cut scene file", R"("_bCheckSceneResource": true)",
       [](const ScratchTree& t) { CutTo(t.GameRes() / "Data" / "SceneData" / "101.data", 9); }, 6,
       "CheckSceneResource"},
      {"an object id that is no integer", R"("_bCheckUIPrefab": true)",
       [](const ScratchTree& t) {
         // The value is a bare word where a number is needed, and the message must name the table,
         // the entry and the word.
         t.Write(t.GameRes() / "Lua" / "GUI" / "ObjectCfg" / "Panel_Bag.lua", "local t = {\n\tBtn_Close = one,\n}\n");
       },
       4, "CheckLuaPrefab", "ObjectCfg Panel_Bag: the id of Btn_Close is not an integer: one"},
      {"two object id tables of one name", R"("_bCheckUIPrefab": true)",
       [](const ScratchTree& t) {
         // The copy lies in a subfolder, but tables are told apart by file name alone, so the two
         // collide.
         t.Write(t.GameRes() / "Lua" / "GUI" / "ObjectCfg" / "Old" / "Panel_Bag.lua", "local t = {\n\tBtn_Close = 7,\n}\n");
       },
       4, "CheckLuaPrefab", "ObjectCfg Panel_Bag is given twice"},
      {"a quest record that does not decode", R"("_bCheckQuest": true)",
       [](const ScratchTree& t) {
         // Header (version 1.0, data 0), then quest 1001 with four bytes that are no record.
         const std::string file("\x00\x00\x80\x3f\x00\x00\x00\x00\xe9\x03\x00\x00\x04\x00\x00\x00\xff\xff\xff\xff", 20);
         // The string was built with an explicit length of 20 because it contains zero bytes, at
         // which a plain literal would end: 8 of header, 4 of id (e9 03 is 1001), 4 of length and
         // 4 of body.
         t.Write(t.GameRes() / "Data" / "Quest0.data", file);
       },
       5, "CheckLuaQuest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The report named here is not looked at; these cases judge the status and stderr only.
    const ProgramRun run = RunOnChangedSample(c.switches, c.change, "AssetBundle资源检查.txt");
    // The step number is added to a base value, so a failure in step 6 ends with
    // kDataCheckExitStepFailed + 6.
    EXPECT_EQ(run.status, client::kDataCheckExitStepFailed + c.step);
    const std::string named = "step " + std::to_string(c.step) + " (" + c.starter + ") failed: ";
    EXPECT_NE(run.errors.find(named), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(c.error), std::string::npos) << run.errors;
  }
}

// Both links lead to a folder that contains them, so a walk that followed them blindly would not
// end by itself. The report must equal the one for the tree without links.
TEST(DataCheckProgram, LinksBackIntoTheTreeAreListedOnce) {
  const ProgramRun run = RunOnChangedSample(
      R"("_bCheckUIPrefab": true)",
      [](const ScratchTree& t) {
        // This link reaches Lua again by way of its parent, the next one directly.
        fs::create_directory_symlink(t.GameRes(), t.GameRes() / "Lua" / "GameResAgain");
        fs::create_directory_symlink(t.GameRes() / "Lua", t.GameRes() / "Lua" / "LuaAgain");
      },
      "LuaPrefab资源检查.txt");
  EXPECT_EQ(run.status, client::kDataCheckExitOk);
  const fs::path expected = fs::path(std::getenv("CLIENT_TEST_DATA")) / "expected";
  EXPECT_EQ(run.report, ReadFile(expected / "LuaPrefab资源检查.txt"));
  EXPECT_NE(run.log.find("it is not entered again"), std::string::npos) << run.log;
}

TEST(DataCheckProgram, RefusesATreeWithoutGameRes) {
  ScratchTree tree;
  // ScratchTree creates GameRes in its constructor, so it has to be removed to get this case.
  fs::remove_all(tree.GameRes());
  client::DataCheckRunOptions options;
  options.tree = tree.Root();
  EXPECT_EQ(client::RunDataCheck(options), client::kDataCheckExitNoGameRes);
  // An empty path is refused as a bad argument, apart from the case of a real folder that lacks
  // GameRes.
  options.tree.clear();
  EXPECT_EQ(client::RunDataCheck(options), client::kDataCheckExitBadArgument);
}

}  // namespace
}  // namespace datachecktest
