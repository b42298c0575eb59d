// The sample development tree end to end: the program's run over it must give exactly the
// reports kept under expected/ (time prefixes aside), each known fault once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "DataCheckFixture.h"
#include "datacheck/DataCheckRun.h"

namespace datachecktest {
namespace {

const char* const kReports[] = {"AssetBundle资源检查.txt", "Missing检查.txt", "非特效下的Animator使用.csv",
                                "LuaPrefab资源检查.txt", "UIPrefab使用.csv", "LuaQuest资源检查.txt"};

class DataCheckSample : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tree_ = new ScratchTree;
    fs::copy(DATACHECK_SAMPLE_TREE, tree_->Root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove_all(tree_->Reports());
    client::DataCheckRunOptions options;
    options.tree = tree_->Root();
    status_ = client::RunDataCheck(options);
  }
  static void TearDownTestSuite() {
    delete tree_;
    tree_ = nullptr;
  }
  static std::string Report(const std::string& name) {
    const std::string text = ReadFile(tree_->Reports() / name);
    return name.ends_with(".txt") ? WithoutTimes(text) : text;
  }
  static ScratchTree* tree_;
  static int status_;
};

ScratchTree* DataCheckSample::tree_ = nullptr;
int DataCheckSample::status_ = -1;

TEST_F(DataCheckSample, ReportsMatchTheGoldenCopies) {
  ASSERT_EQ(status_, client::kDataCheckExitOk);
  const fs::path expected = fs::path(std::getenv("CLIENT_TEST_DATA")) / "expected";
  for (const char* name : kReports) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists(tree_->Reports() / name));
    EXPECT_EQ(Report(name), ReadFile(expected / name));
  }
}

TEST_F(DataCheckSample, EveryKnownFaultIsReportedOnce) {
  ASSERT_EQ(status_, client::kDataCheckExitOk);
  std::string all;
  for (const char* name : kReports) all += Report(name);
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
  };
  for (const auto& [text, times] : faults) {
    int found = 0;
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++found;
    EXPECT_EQ(found, times) << text;
  }
}

TEST_F(DataCheckSample, TablesCarryAByteOrderMarkAndTextReportsDoNot) {
  ASSERT_EQ(status_, client::kDataCheckExitOk);
  for (const char* name : kReports) {
    const std::string raw = ReadFile(tree_->Reports() / name);
    EXPECT_EQ(raw.rfind("\xEF\xBB\xBF", 0) == 0, std::string(name).ends_with(".csv")) << name;
  }
}

TEST(DataCheckProgram, RefusesATreeWithoutGameRes) {
  ScratchTree tree;
  fs::remove_all(tree.GameRes());
  client::DataCheckRunOptions options;
  options.tree = tree.Root();
  EXPECT_EQ(client::RunDataCheck(options), client::kDataCheckExitNoGameRes);
  options.tree.clear();
  EXPECT_EQ(client::RunDataCheck(options), client::kDataCheckExitBadArgument);
}

}  // namespace
}  // namespace datachecktest
