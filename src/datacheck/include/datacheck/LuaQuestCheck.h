// The quest data check: every NPC, monster, mine, NPC service, scene generator and predecessor
// that a quest names must exist, the models must load with the hang points the game needs, the
// spawn points must lie on their scene's navigation mesh, and the main-quest chain must hold.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "core/Singleton.h"
#include "engine/Routine.h"

// The records are only named here: their generated headers, every kind's together, are among the
// heaviest the client compiles, so only the sources that read records include them.
namespace client::records {
class Quest;
class Npc;
class Monster;
class Mine;
class Scene;
class Service;
}  // namespace client::records

namespace client {

enum class QuestNpcType : int32_t {
  Provide = 0, Deliver = 1, Objectives_Conversation = 2, Objectives_FinishDungeon = 3, Objectives_UseItem = 4,
  Objectives_HoldItem = 5, Objectives_EnterDungeon = 6, Events_AssistNpc = 7, Events_ChatBubble = 8, AppearHide = 9,
};
enum class QuestMonsterType : int32_t {
  Objectives_KillMonster = 0, Objectives_FinishDungeon = 1, Objectives_UseItem = 2, Objectives_HoldItem = 3,
  Objectives_EnterDungeon = 4, Events_RefMonster = 5, Events_RegionRefMonster = 6,
};
enum class QuestMineType : int32_t {
  Objectives_Gather = 0, Objectives_FinishDungeon = 1, Objectives_UseItem = 2, Objectives_HoldItem = 3,
  Objectives_EnterDungeon = 4,
};
enum class ServiceType : int32_t { ServiceType_Conversation = 0 };

const char* QuestNpcTypeName(QuestNpcType type);
const char* QuestMonsterTypeName(QuestMonsterType type);
const char* QuestMineTypeName(QuestMineType type);

class LuaQuestCheck : public Singleton<LuaQuestCheck> {
 public:
  template <class R>
  using RecordMap = std::vector<std::pair<int32_t, std::shared_ptr<R>>>;
  // Whether a spawn point lies on the mesh: (GameRes path, mesh name, position, adjust height,
  // distance limit). The navigation service's strict test unless a test sets another.
  using SpawnTest = std::function<bool(const std::string&, const std::string&, const glm::vec3&, bool, float)>;

  LuaQuestCheck();

  std::string _ErrorString;
  RecordMap<records::Quest> _QuestData;
  RecordMap<records::Npc> _NpcData;
  RecordMap<records::Monster> _MonsterData;
  RecordMap<records::Mine> _MineData;
  RecordMap<records::Scene> _SceneData;
  RecordMap<records::Service> _ServiceData;
  SpawnTest _SpawnTest;

  void Init();
  engine::Routine CheckNpcPass();
  engine::Routine CheckMonsterPass();
  engine::Routine CheckMinePass();
  engine::Routine CheckMainQuestPass();

  void CheckQuestNpcs(const records::Quest& quest);
  void CheckQuestMonsters(const records::Quest& quest);
  void CheckQuestMines(const records::Quest& quest);
  void CheckNPC(const records::Quest& quest, int32_t npcTid, QuestNpcType type, int index, bool bCheckNpcCamera);
  void CheckMonster(const records::Quest& quest, int32_t monsterTid, QuestMonsterType type, int index);
  void CheckMine(const records::Quest& quest, int32_t mineTid, QuestMineType type, int index);
  bool CheckNpcService(const records::Quest& quest, int32_t npcTid, ServiceType serviceType, int32_t serviceID);
  void CheckEntityGenerator(const records::Quest& quest, int32_t sceneTid, int32_t generatorTid);
  void CheckMainQuest(const records::Quest& quest);

  static bool IsRetired(const records::Quest& quest);

 private:
  engine::Routine Pass(const char* statusFormat, void (LuaQuestCheck::*check)(const records::Quest&));
  // Each failing generator of `entityType` that spawns `entityTid`, as (scene id, generator id).
  std::vector<std::pair<int32_t, int32_t>> FailedSpawns(int32_t entityType, int32_t entityTid, float distanceLimit);
  std::string gameResPath_;
};

// Loads the numbered scene files of "GameRes/Data/SceneData/" into the scene store and answers
// its records; shared by every check that walks the scenes.
LuaQuestCheck::RecordMap<records::Scene> LoadSceneTemplateRecords();

}  // namespace client
