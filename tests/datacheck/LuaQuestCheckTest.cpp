// The quest check over small stores made in the test: each case one quest and what it must
// report, the models coming from a bundle written in a scratch tree.
#include <gtest/gtest.h>

#include <google/protobuf/text_format.h>

#include "DataCheckFixture.h"
#include "datacheck/AssetBundleCheck.h"
#include "datacheck/GameDataCheck.h"
#include "datacheck/GameDataCheckMan.h"
#include "datacheck/LuaQuestCheck.h"
#include "support/FrameHarness.h"
#include "templates/records/MapTransferDungeonRecords.pb.h"
#include "templates/records/MonsterNpcDialogueTextRecords.pb.h"
#include "templates/records/QuestRecords.pb.h"
#include "templates/records/SceneRecords.pb.h"
#include "templates/records/ServiceSensitiveWordRecords.pb.h"

namespace datachecktest {
namespace {

using client::LuaQuestCheck;

// Builds a record from protobuf text format. Partial messages are allowed so that a case can leave
// out required fields and name just those it is about. The check is an EXPECT because a gtest
// ASSERT cannot be used in a function that returns a value; after a parse failure the test goes on
// with whatever was read.
template <class R>
std::shared_ptr<R> Record(const std::string& text) {
  auto record = std::make_shared<R>();
  google::protobuf::TextFormat::Parser parser;
  parser.AllowPartialMessage(true);
  EXPECT_TRUE(parser.ParseFromString(text, record.get())) << text;
  return record;
}

// Gives each test its own scratch tree, one loaded bundle of models and a newly made checker
// filled with small stores. Tests change the checker's public members directly, so it is cleared
// before and after each of them. The tree is declared before the harness and is therefore
// destroyed after it.
class QuestCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the bundle calls below, so that they work on the scratch tree.
    harness_.Engine().GetApplication().SetDataPath(tree_.DataPath());
    client::GameDataCheck::RegisterType();
    // Disabled so that it never starts a run of its own; it only lends its engine and routines.
    harness_.CreateObject("Checker").AddComponent<client::GameDataCheck>().SetEnabled(false);
    // Assets/Gone.prefab is left out of this index and of the bundle on purpose; the records that
    // name it stand for models that do not load.
    tree_.Write(tree_.BundleFolder() / "PATHIDBACKUP.dat",
                "models,Assets/Npc_Cam.prefab\nmodels,Assets/Npc_Plain.prefab\nmodels,Assets/Wolf_Child.prefab\n"
                "models,Assets/Wolf_Holder.prefab\nmodels,Assets/Wolf_None.prefab\n");
    // Npc_Cam has its holder on a child, with both camera points set, and Npc_Plain has an empty
    // holder. Wolf_Child carries HangPoint_Hurt as the name of a nested object, Wolf_Holder as a
    // holder field, and Wolf_None has neither, since a child called "Hurt" does not match.
    tree_.Bundle("models",
                 {Template("assets/npc_cam.prefab",
                           R"({"name": "N", "children": [{"name": "Body", "components": [{"type": "HangPointHolder",
                               "fields": {"HangPoint_DCamPos": {"object": "Body/C"}, "HangPoint_DCamPosLookAt": {"object": "Body/C"}}}],
                               "children": [{"name": "C"}]}]})"),
                  Template("assets/npc_plain.prefab", R"({"name": "P", "components": [{"type": "HangPointHolder"}]})"),
                  Template("assets/wolf_child.prefab", R"({"name": "W", "children": [{"name": "A", "children": [{"name": "HangPoint_Hurt"}]}]})"),
                  Template("assets/wolf_holder.prefab",
                           R"({"name": "W", "components": [{"type": "HangPointHolder", "fields": {"HangPoint_Hurt": {"object": "H"}}}],
                               "children": [{"name": "H"}]})"),
                  Template("assets/wolf_none.prefab", R"({"name": "W", "children": [{"name": "Hurt"}]})")});
    tree_.Manifest({{"models", {}}});
    client::AssetBundleCheck& bundles = client::AssetBundleCheck::Instance();
    bundles.Init();
    bundles.LoadPlatformAndManifest();
    bundles.LoadAssetBundle("models", false);

    LuaQuestCheck::ClearInstance();
    LuaQuestCheck& check = LuaQuestCheck::Instance();
    // Every spawn point counts as on the mesh unless a test says otherwise.
    check._SpawnTest = [](const std::string&, const std::string&, const glm::vec3&, bool, float) { return true; };
    // NPC 1 offers dialogue 5 through service 10. NPC 2 offers none: its service 99 is not in the
    // store and service 11 has no conversation.
    check._NpcData = {{1, Record<client::records::Npc>("Id: 1 ModelAssetPath: \"Assets/Npc_Cam.prefab\" Services { Id: 10 }")},
                      {2, Record<client::records::Npc>("Id: 2 ModelAssetPath: \"Assets/Npc_Plain.prefab\" Services { Id: 99 } Services { Id: 11 }")},
                      {3, Record<client::records::Npc>("Id: 3 ModelAssetPath: \"Assets/Gone.prefab\"")}};
    check._ServiceData = {{10, Record<client::records::Service>("Id: 10 Conversation { DialogueId: 5 }")},
                          {11, Record<client::records::Service>("Id: 11")}};
    check._MonsterData = {{7, Record<client::records::Monster>("Id: 7 ModelAssetPath: \"Assets/Wolf_Child.prefab\"")},
                          {8, Record<client::records::Monster>("Id: 8 ModelAssetPath: \"Assets/Wolf_Holder.prefab\"")},
                          {9, Record<client::records::Monster>("Id: 9 ModelAssetPath: \"Assets/Wolf_None.prefab\"")}};
    check._MineData = {{20, Record<client::records::Mine>("Id: 20 ModelAssetPath: \"Assets/Gone.prefab\"")}};
    // Generator 4 spawns entity 7 at x = 1. Generator 5 has the other entity type and spawns
    // entity 1, so it exists in the scene but does not count as a monster generator.
    check._SceneData = {{100, Record<client::records::Scene>(
                                  "Id: 100 NavMeshName: \"M.navmesh\" EntityGeneratorRoot { EntityGenerators { Id: 4 EntityType: 1 "
                                  "PositionX: 1 EntityInfos { EntityId: 7 } } EntityGenerators { Id: 5 EntityType: 2 "
                                  "EntityInfos { EntityId: 1 } } }")}};
  }
  void TearDown() override { LuaQuestCheck::ClearInstance(); }

  ScratchTree tree_;
  support::FrameHarness harness_;
};

struct QuestCase {
  const char* name;
  const char* quest;
  std::string findings;
};

TEST_F(QuestCheck, ReferencesOfOneQuest) {
  // In the second case NPC 2 is both giver and conversation partner, but the camera lines appear
  // for the giver alone; the conversation adds just the dialogue it does not offer. In the last,
  // PathType 1 makes PathID 3 an NPC id, and the index is the zero-based place of the objective in
  // the quest, hence 1 for UseItem.
  const QuestCase cases[] = {
      {"provide and deliver NPC 0 twice each, objective NPC 0 nothing",
       "Id: 1 Name: \"Q\" Type: Branch ProvideRelated { ProvideMode { ViaNpc { NpcId: 0 } } } "
       "ObjectiveRelated { QuestObjectives { Conversation { NpcId: 0 DialogueId: 5 } } }",
       "任务npc不存在! questTid: 1, questName: Q, npcTid: 0, 类型: Provide, 索引: 0\n"
       "任务npc不存在! questTid: 1, questName: Q, npcTid: 0, 类型: Provide, 索引: 0\n"},
      {"camera points only for a main quest's giver",
       "Id: 2 Name: \"M\" Type: Main ProvideRelated { ProvideMode { ViaNpc { NpcId: 2 } } } "
       "ObjectiveRelated { QuestObjectives { Conversation { NpcId: 2 DialogueId: 6 } } }",
       "缺少摄像机挂点 HangPoint_DCamPos! questTid: 2, questName: M, npcTid: 2, npcPath: Assets/Npc_Plain.prefab, 类型: Provide, 索引: 0\n"
       "缺少摄像机挂点 HangPoint_DCamPosLookAt! questTid: 2, questName: M, npcTid: 2, npcPath: Assets/Npc_Plain.prefab, 类型: Provide, 索引: 0\n"
       "NPC服务不存在! questTid: 2, questName: M, npcTid: 2, 服务器类型: ServiceType_Conversation, 服务ID: 6\n"},
      {"a giver found in a child holder with both points, a dialogue it offers",
       "Id: 3 Name: \"G\" Type: Main ProvideRelated { ProvideMode { ViaNpc { NpcId: 1 } } } "
       "ObjectiveRelated { QuestObjectives { Conversation { NpcId: 1 DialogueId: 5 } } }",
       ""},
      {"a missing NPC in a conversation gives N1 and S1; a model that does not load N2",
       "Id: 4 Name: \"C\" Type: Branch ObjectiveRelated { QuestObjectives { Conversation { NpcId: 44 DialogueId: 5 } } "
       "QuestObjectives { UseItem { PathType: 1 PathID: 3 } } }",
       "任务npc不存在! questTid: 4, questName: C, npcTid: 44, 类型: Objectives_Conversation, 索引: 0\n"
       "NPC服务不存在! questTid: 4, questName: C, npcTid: 44, 服务器类型: ServiceType_Conversation, 服务ID: 5\n"
       "模型为空! questTid: 4, questName: C, npcTid: 3, npcPath: Assets/Gone.prefab, 类型: Objectives_UseItem, 索引: 1\n"},
  };
  LuaQuestCheck& check = LuaQuestCheck::Instance();
  for (const QuestCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Findings are appended to one string, so each case has to start from an empty one.
    check._ErrorString.clear();
    check.CheckQuestNpcs(*Record<client::records::Quest>(c.quest));
    EXPECT_EQ(check._ErrorString, c.findings);
  }
}

TEST_F(QuestCheck, MonstersMinesAndGenerators) {
  LuaQuestCheck& check = LuaQuestCheck::Instance();
  // Monsters 7 and 8 pass, one through a nested child and one through the holder. HoldItem with
  // PathType 0 makes PathID 9 a monster id. A PathID of 0 means there is nothing to check, whereas
  // KillMonster with id 0 is a finding.
  const auto quest = Record<client::records::Quest>(
      "Id: 5 Name: \"K\" ObjectiveRelated { QuestObjectives { KillMonster { MonsterId: 7 } } "
      "QuestObjectives { KillMonster { MonsterId: 8 } } QuestObjectives { HoldItem { PathType: 0 PathID: 9 } } "
      "QuestObjectives { KillMonster { MonsterId: 0 } } QuestObjectives { FinishDungeon { PathType: 0 PathID: 0 } } } "
      "EventRelated { QuestEvents { RefMonster { MapID: 100 GeneratorID: 4 } } QuestEvents { RefMonster { MapID: 100 GeneratorID: 5 } } "
      "QuestEvents { RegionRefMonster { MapID: 555 GeneratorID: 5 } } QuestEvents { RefMonster { MapID: 100 GeneratorID: 0 } } }");
  check.CheckQuestMonsters(*quest);
  // Monster 0 is reported twice, like NPC 0 as a giver. Of the events, generator 5 alone is
  // reported, being of the wrong type; generator 4 is found, and neither the unknown map 555 nor
  // generator id 0 yields a line.
  EXPECT_EQ(check._ErrorString,
            "任务monster没有HangPoint_Hurt! questTid: 5, questName: K, monsterTid: 9, monsterPath: Assets/Wolf_None.prefab, 类型: Objectives_HoldItem, 索引: 2\n"
            "任务monster不存在! questTid: 5, questName: K, monsterTid: 0, 类型: Objectives_KillMonster, 索引: 3\n"
            "任务monster不存在! questTid: 5, questName: K, monsterTid: 0, 类型: Objectives_KillMonster, 索引: 3\n"
            "monster生成器不存在: questTid: 5, questName: K, 场景Id: 100, 生成器: 5\n");

  check._ErrorString.clear();
  // Mine 20 has a record but its model does not load; mine 21 has no record and is reported once.
  // The dungeon's PathID of 0 is skipped here too.
  check.CheckQuestMines(*Record<client::records::Quest>(
      "Id: 6 Name: \"G\" ObjectiveRelated { QuestObjectives { Gather { MineId: 20 } } QuestObjectives { Gather { MineId: 21 } } "
      "QuestObjectives { EnterDungeon { PathType: 2 PathID: 0 } } }"));
  EXPECT_EQ(check._ErrorString,
            "模型为空! questTid: 6, questName: G, mineTid: 20, minePath: Assets/Gone.prefab, 类型: Objectives_Gather, 索引: 0\n"
            "任务mine不存在! questTid: 6, questName: G, mineTid: 21, 类型: Objectives_Gather, 索引: 1\n");
}

TEST_F(QuestCheck, SpawnPointsOffTheMeshAreReportedPerGenerator) {
  LuaQuestCheck& check = LuaQuestCheck::Instance();
  std::vector<std::string> asked;
  // Records what each spawn query asks and then refuses the point. The limit is written times ten
  // so that a tenth would survive the cast to int. The lambda refers to the local vector and stays
  // in the shared checker after the test body ends, so nothing may run a spawn check before
  // TearDown clears it.
  check._SpawnTest = [&](const std::string&, const std::string& mesh, const glm::vec3& at, bool adjust, float limit) {
    asked.push_back(mesh + " " + std::to_string(static_cast<int>(at.x)) + (adjust ? " adjusted " : " ") +
                    std::to_string(static_cast<int>(limit * 10)));
    return false;
  };
  check.CheckMonster(*Record<client::records::Quest>("Id: 7 Name: \"S\""), 7, client::QuestMonsterType::Objectives_KillMonster, 0);
  check.CheckMine(*Record<client::records::Quest>("Id: 7 Name: \"S\""), 7, client::QuestMineType::Objectives_Gather, 1);
  // Both searches lead to generator 4, the one that lists entity 7; generator 5 is not asked
  // about. Both ask for an adjusted point, the monster with a limit of 0 and the mine with a limit
  // of 2.
  EXPECT_EQ(asked, std::vector<std::string>({"M.navmesh 1 adjusted 0", "M.navmesh 1 adjusted 20"}));
  // Looked up as a part of the report, so other findings for the same ids do not matter to this
  // test.
  EXPECT_NE(check._ErrorString.find("monster生成点不在navmesh可达点: questTid: 7, questName: S, npcTid: 7, 类型: "
                                    "Objectives_KillMonster, 索引: 0, 场景Id: 100, 生成器: 4\n"),
            std::string::npos);
  EXPECT_NE(check._ErrorString.find("mine生成点不在navmesh可达点: questTid: 7, questName: S, mineTid: 7, 类型: "
                                    "Objectives_Gather, 索引: 1, 场景Id: 100, 生成器: 4\n"),
            std::string::npos);
}

TEST_F(QuestCheck, TheMainQuestChainStopsAtTheFirstFinding) {
  LuaQuestCheck& check = LuaQuestCheck::Instance();
  // 10 and 11 name each other and pass. 12 stops at the missing 90, so 91 is not mentioned. 13
  // names 10, whose next quest is 11 and not 13, and stops before 92. 14 is no main quest and 15
  // is a sub-quest, so their missing predecessors are not looked at.
  check._QuestData = {
      {10, Record<client::records::Quest>("Id: 10 Name: \"A\" Type: Main DeliverRelated { ViaNpc { NpcId: 1 } NextQuestId: 11 }")},
      {11, Record<client::records::Quest>("Id: 11 Name: \"B\" Type: Main ProvideRelated { PredecessorQuest { PreQuests { Id: 10 } } }")},
      {12, Record<client::records::Quest>("Id: 12 Name: \"C\" Type: Main ProvideRelated { PredecessorQuest { PreQuests { Id: 90 } PreQuests { Id: 91 } } }")},
      {13, Record<client::records::Quest>("Id: 13 Name: \"D\" Type: Main ProvideRelated { PredecessorQuest { PreQuests { Id: 10 } PreQuests { Id: 92 } } }")},
      {14, Record<client::records::Quest>("Id: 14 Name: \"E\" Type: Branch ProvideRelated { PredecessorQuest { PreQuests { Id: 93 } } }")},
      {15, Record<client::records::Quest>("Id: 15 Name: \"F\" Type: Main IsSubQuest: true ProvideRelated { PredecessorQuest { PreQuests { Id: 94 } } }")},
  };
  // Stopping at the first finding applies within one quest: 13 is still checked after 12 has
  // failed. The expected text also needs 12 to be visited before 13.
  for (const auto& [tid, quest] : check._QuestData) check.CheckMainQuest(*quest);
  // Some commas in these messages are full-width characters, and the comparison is exact, so they
  // must be kept as they are.
  EXPECT_EQ(check._ErrorString,
            "任务前置不存在! questTid: 12, questName: C， preQuestTid: 90\n"
            "前置任务的后续错误! questTid: 13, questName: D， preQuestTid: 10，preQuest's NextQuest: 11\n");
}

TEST_F(QuestCheck, RetiredQuestsAreSkippedButCounted) {
  LuaQuestCheck& check = LuaQuestCheck::Instance();
  // Either word marks a quest as retired wherever it stands in the name, with or without brackets;
  // one character of it is not enough.
  EXPECT_TRUE(LuaQuestCheck::IsRetired(*Record<client::records::Quest>("Name: \"旧任务(作废)\"")));
  EXPECT_TRUE(LuaQuestCheck::IsRetired(*Record<client::records::Quest>("Name: \"废弃\"")));
  EXPECT_FALSE(LuaQuestCheck::IsRetired(*Record<client::records::Quest>("Name: \"作\"")));
  // Quest 1 names a predecessor that is not in the store, so the report stays empty only if the
  // quest is really skipped.
  check._QuestData = {{1, Record<client::records::Quest>("Id: 1 Name: \"(作废)\" Type: Main ProvideRelated { PredecessorQuest { PreQuests { Id: 9 } } }")},
                      {2, Record<client::records::Quest>("Id: 2 Name: \"ok\"")}};
  // The progress is kept in another shared instance. It is cleared here so that the values below
  // come from this pass alone, and again at the end so that they do not reach later tests.
  client::GameDataCheckMan::ClearInstance();
  // The pass is a routine run by the disabled component from SetUp; its results can be read once
  // the harness has stepped it through.
  client::GameDataCheck::_Instance->StartRoutine(check.CheckMainQuestPass());
  harness_.Step(10);
  EXPECT_EQ(check._ErrorString, "");
  // One half of two quests: the retired one still takes its share of the total. With a total of
  // one, the value could not be 0.5.
  EXPECT_FLOAT_EQ(client::GameDataCheckMan::Instance().PartProgress(), 0.5f);
  EXPECT_EQ(client::GameDataCheckMan::Instance().Desc(), "检查主任务: 2, 任务: ok");
  client::GameDataCheckMan::ClearInstance();
}

}  // namespace
}  // namespace datachecktest
