/*
 * Checks quest records against the NPC, monster, mine, service and scene data they refer to, and
 * gathers the problems as text lines. CheckLuaQuest at the bottom drives a run: Init loads the
 * record lists, four coroutine passes walk the quests, and the report is written at the end. Pass
 * feeds quests one per frame to a CheckQuest method, which picks ids out of objectives and events
 * and hands them to the checks for a single NPC, monster, mine or generator. Those look ids up in
 * the lists, load models and test spawn points on the navmesh. The passes share the lists and
 * _ErrorString, so Init must run before them.
 */
#include "datacheck/LuaQuestCheck.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "datacheck/AssetBundleCheck.h"
#include "datacheck/DataCheckPaths.h"
#include "datacheck/DataCheckUtility.h"
#include "datacheck/GameDataCheck.h"
#include "datacheck/GameDataCheckMan.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ObjectTemplate.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/bundles/AssetBundleSystem.h"
#include "engine/bundles/TemplateAsset.h"
#include "entity/HangPointHolder.h"
#include "templates/Path.h"
#include "world/NavMeshManager.h"
#include "templates/TemplateFileSource.h"
#include "templates/TemplateManagers.h"

namespace client {

namespace {

// Compared with a scene generator's entitytype(). The path type constants below are a separate
// numbering, compared with pathtype() of an objective part, so the two sets must not be mixed: 1
// is the monster generator here but the NPC path type there.
constexpr int32_t kMonsterGenerator = 1;
constexpr int32_t kNpcGenerator = 2;
constexpr int32_t kPathTypeMonster = 0;
constexpr int32_t kPathTypeNpc = 1;
constexpr int32_t kPathTypeMine = 2;

// Flattens a manager's template map into a list of id and record pairs. Empty records are dropped
// here, which is why later code dereferences the entries without a null test.
template <class Manager>
auto TakeRecords() {
  auto manager = Manager::Instance();
  manager->ParseTemplateAll(true);
  LuaQuestCheck::RecordMap<typename Manager::Record> records;
  manager->GetTemplateMap().ForEach([&](int32_t tid, const auto& record) {
    if (record) records.emplace_back(tid, record);
  });
  return records;
}

// The fold visits the managers in the order given. HasInstance is asked first so that a manager
// that does not exist yet is not created merely to be cleared.
template <class... Managers>
void ForgetManagers() {
  ((Managers::HasInstance() ? Managers::Instance()->Clear() : void()), ...);
}

// A linear search that returns the first entry with the id, or null. The pointer is borrowed from
// the list, so it must not be kept across a new Init, which replaces the lists.
template <class R>
const R* FindRecord(const LuaQuestCheck::RecordMap<R>& map, int32_t tid) {
  for (const auto& [id, record] : map) {
    if (id == tid) return record.get();
  }
  return nullptr;
}

std::string Head(const records::Quest& quest) {
  return "questTid: " + std::to_string(quest.id()) + ", questName: " + quest.name();
}

// A live copy of a model for the hang-point questions, destroyed when the question is answered.
class ModelCopy {
 public:
  // Without a GameDataCheck instance nothing is created and Get() returns null, so callers must
  // test it. The owner is remembered so that the destructor gives the object back to the same
  // instance that supplied the engine.
  explicit ModelCopy(const engine::TemplateAsset& model) {
    if (GameDataCheck* owner = GameDataCheck::_Instance) {
      owner_ = owner;
      object_ = &model.Template().Instantiate(owner->GetEngine());
    }
  }
  ~ModelCopy() {
    if (object_ != nullptr) owner_->DestroyObjectX(object_);
  }
  // A second holder of the same object would destroy it twice, hence no copying.
  ModelCopy(const ModelCopy&) = delete;
  ModelCopy& operator=(const ModelCopy&) = delete;
  engine::SceneObject* Get() const { return object_; }

 private:
  GameDataCheck* owner_ = nullptr;
  engine::SceneObject* object_ = nullptr;
};

// Null covers two cases: nothing was loaded, or the asset is of another type than TemplateAsset.
// Callers report both as an empty model.
std::shared_ptr<engine::TemplateAsset> LoadModel(const std::string& path) {
  return std::dynamic_pointer_cast<engine::TemplateAsset>(AssetBundleCheck::Instance().LoadAsset(path));
}

// Finds the first part of an objective whose path type matches, in the fixed order finish dungeon,
// use item, hold item, enter dungeon. The kind numbers 1 to 4 are cast to enum values by the
// callers, so they must stay in step with the quest type enums. If an objective has both a
// matching useitem and a matching holditem, only the first is returned, with kind 2. Without a
// match, id and kind are left untouched.
template <class Objective>
bool HasPathPart(const Objective& objective, int32_t pathType, int32_t& id, int& kind) {
  const auto take = [&](const auto& part, int k) {
    if (part.pathtype() != pathType) return false;
    id = part.pathid();
    kind = k;
    return true;
  };
  if (objective.has_finishdungeon() && take(objective.finishdungeon(), 1)) return true;
  if (objective.has_useitem() && take(objective.useitem(), 2)) return true;
  if (objective.has_holditem() && take(objective.holditem(), 3)) return true;
  if (objective.has_enterdungeon() && take(objective.enterdungeon(), 4)) return true;
  return false;
}

// The check reads the development tree's loose data files, never the installed game's packs.
void UseDevelopmentTreeFiles() {
  TemplateFileSource::SetReadFunction([](const std::string& fullPath) -> std::optional<std::string> {
    // Binary mode keeps the bytes as stored, since text mode would translate line ends on Windows.
    // A file that cannot be opened yields nullopt, which differs from an empty file's empty
    // string.
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  });
}

}  // namespace

// The enum value is the index into the table, with no range check, so the names must keep the
// order of the enum and a new value needs a name here too.
const char* QuestNpcTypeName(QuestNpcType type) {
  static const char* const kNames[] = {"Provide", "Deliver", "Objectives_Conversation", "Objectives_FinishDungeon",
                                       "Objectives_UseItem", "Objectives_HoldItem", "Objectives_EnterDungeon",
                                       "Events_AssistNpc", "Events_ChatBubble", "AppearHide"};
  return kNames[static_cast<int>(type)];
}

const char* QuestMonsterTypeName(QuestMonsterType type) {
  static const char* const kNames[] = {"Objectives_KillMonster", "Objectives_FinishDungeon", "Objectives_UseItem",
                                       "Objectives_HoldItem", "Objectives_EnterDungeon", "Events_RefMonster",
                                       "Events_RegionRefMonster"};
  return kNames[static_cast<int>(type)];
}

const char* QuestMineTypeName(QuestMineType type) {
  static const char* const kNames[] = {"Objectives_Gather", "Objectives_FinishDungeon", "Objectives_UseItem",
                                       "Objectives_HoldItem", "Objectives_EnterDungeon"};
  return kNames[static_cast<int>(type)];
}

// Sets the read function and paths itself, so it also works when called without Init. Scenes lie
// in one file each, so the folder is listed and each file is loaded into the manager before the
// records are taken. The second argument is true for the first file alone.
LuaQuestCheck::RecordMap<records::Scene> LoadSceneTemplateRecords() {
  UseDevelopmentTreeFiles();
  Template::Path::BasePath = DataCheckPaths::GameResPath().generic_string();
  Template::Path::BinPath = "Data/";
  const std::string folder = Template::Path::Combine(Template::Path::GetFullBinPath(), "SceneData/");
  std::vector<std::string> names;
  DataCheckUtility::ListNumberFiles(folder, ".data", names);
  auto store = Template::SceneModule::Manager::Instance();
  for (size_t i = 0; i < names.size(); ++i) store->LoadSceneFromBin("SceneData/" + names[i], i == 0);
  return TakeRecords<Template::SceneModule::Manager>();
}

// The default spawn test asks the navmesh manager. It is held as a callable, and FailedSpawns
// copes with an empty one.
LuaQuestCheck::LuaQuestCheck()
    : _SpawnTest([](const std::string& gameRes, const std::string& mesh, const glm::vec3& at, bool adjust, float limit) {
        return NavMeshManager::Instance().IsValidPositionStrict(gameRes, mesh, at, adjust, limit);
      }) {}

// A quest counts as retired when either marker stands anywhere in its name. Pass skips such
// quests, but they stay in _QuestData and can still be found as predecessors.
bool LuaQuestCheck::IsRetired(const records::Quest& quest) {
  return quest.name().find("作废") != std::string::npos || quest.name().find("废弃") != std::string::npos;
}

// The read function and paths must be set before the first manager parses, because the parsing
// depends on them. Every list is replaced, so record pointers from an earlier run become invalid.
void LuaQuestCheck::Init() {
  UseDevelopmentTreeFiles();
  Template::Path::BasePath = DataCheckPaths::GameResPath().generic_string();
  Template::Path::BinPath = "Data/";
  gameResPath_ = *Template::Path::BasePath;
  // Managers left from an earlier run hold that run's records: their files are read anew.
  ForgetManagers<Template::QuestModule::Manager, Template::NpcModule::Manager, Template::MonsterModule::Manager,
                 Template::MineModule::Manager, Template::ServiceModule::Manager>();
  _QuestData = TakeRecords<Template::QuestModule::Manager>();
  _NpcData = TakeRecords<Template::NpcModule::Manager>();
  _MonsterData = TakeRecords<Template::MonsterModule::Manager>();
  _MineData = TakeRecords<Template::MineModule::Manager>();
  _ServiceData = TakeRecords<Template::ServiceModule::Manager>();
  _SceneData = LoadSceneTemplateRecords();
}

// Runs one check over the quests that are not retired, one per frame. statusFormat must take an
// int and then a string, in that order. It is kept as a bare pointer across suspensions, so it has
// to outlive the coroutine, as the literals passed below do.
engine::Routine LuaQuestCheck::Pass(const char* statusFormat, void (LuaQuestCheck::*check)(const records::Quest&)) {
  GameDataCheckMan& man = GameDataCheckMan::Instance();
  // A copy, so that the list being walked stays the same while the coroutine is suspended, even if
  // _QuestData is replaced in between.
  const RecordMap<records::Quest> quests = _QuestData;
  int count = 0;
  for (const auto& [tid, quest] : quests) {
    if (IsRetired(*quest)) continue;
    ++count;
    char status[512];
    // A long quest name is cut to fit the buffer, which affects the status text but not the
    // report.
    std::snprintf(status, sizeof status, statusFormat, quest->id(), quest->name().c_str());
    man.SetDesc(status);
    // The divisor includes retired quests while count does not: with 10 quests of which 2 are
    // retired, the last value is 8 / 10 = 0.8. An empty list never gets here, so there is no
    // division by zero.
    man.SetPartProgress(static_cast<float>(count) / static_cast<float>(quests.size()));
    // Waiting before the check lets the status for this quest appear before model loading may hold
    // up the frame.
    co_await engine::NextFrame{};
    (this->*check)(*quest);
  }
  co_await engine::NextFrame{};
}

// The four pass methods are not coroutines themselves. Each hands back the routine made by Pass,
// with its own text and check.
engine::Routine LuaQuestCheck::CheckNpcPass() { return Pass("检查任务NPC: %d, 任务: %s", &LuaQuestCheck::CheckQuestNpcs); }
engine::Routine LuaQuestCheck::CheckMonsterPass() {
  return Pass("检查任务Monster: %d, 任务: %s", &LuaQuestCheck::CheckQuestMonsters);
}
engine::Routine LuaQuestCheck::CheckMinePass() { return Pass("检查任务Mine: %d, 任务: %s", &LuaQuestCheck::CheckQuestMines); }
engine::Routine LuaQuestCheck::CheckMainQuestPass() {
  return Pass("检查主任务: %d, 任务: %s", &LuaQuestCheck::CheckMainQuest);
}

void LuaQuestCheck::CheckQuestNpcs(const records::Quest& quest) {
  // Type 0 marks a main quest, as in CheckMainQuest. The flag asks for the camera hang points, and
  // just the providing and delivering NPCs get it; the other NPC references pass false.
  const bool main = quest.type() == 0;
  const auto& provide = quest.providerelated().providemode();
  if (provide.has_vianpc()) CheckNPC(quest, provide.vianpc().npcid(), QuestNpcType::Provide, 0, main);
  const auto& objectives = quest.objectiverelated().questobjectives();
  for (int i = 0; i < objectives.size(); ++i) {
    const auto& objective = objectives[i];
    if (objective.has_conversation()) {
      CheckNPC(quest, objective.conversation().npcid(), QuestNpcType::Objectives_Conversation, i, false);
      // A conversation objective needs more than an existing NPC: the NPC must also offer the
      // dialogue as a service.
      CheckNpcService(quest, objective.conversation().npcid(), ServiceType::ServiceType_Conversation,
                      objective.conversation().dialogueid());
    }
    int32_t id = 0;
    int kind = 0;
    // Kinds 1 to 4 move past Provide, Deliver and Objectives_Conversation. A holditem part has
    // kind 3, so 2 + 3 = 5, which QuestNpcTypeName turns into Objectives_HoldItem.
    if (HasPathPart(objective, kPathTypeNpc, id, kind)) CheckNPC(quest, id, static_cast<QuestNpcType>(2 + kind), i, false);
  }
  if (quest.deliverrelated().has_vianpc()) {
    CheckNPC(quest, quest.deliverrelated().vianpc().npcid(), QuestNpcType::Deliver, 0, main);
  }
  for (const auto& event : quest.eventrelated().questevents()) {
    if (event.has_assistnpc()) CheckNPC(quest, event.assistnpc().npctid(), QuestNpcType::Events_AssistNpc, 0, false);
    if (event.has_chatbubble()) CheckNPC(quest, event.chatbubble().npctid(), QuestNpcType::Events_ChatBubble, 0, false);
  }
  const auto& groups = quest.npcappearhiderelated().questappearhidenpcs();
  for (int i = 0; i < groups.size(); ++i) {
    // The index reported is that of the group, not of the NPC within it.
    for (const auto& npc : groups[i].npcids()) CheckNPC(quest, npc.id(), QuestNpcType::AppearHide, i, false);
  }
}

void LuaQuestCheck::CheckQuestMonsters(const records::Quest& quest) {
  const auto& objectives = quest.objectiverelated().questobjectives();
  for (int i = 0; i < objectives.size(); ++i) {
    const auto& objective = objectives[i];
    if (objective.has_killmonster()) {
      CheckMonster(quest, objective.killmonster().monsterid(), QuestMonsterType::Objectives_KillMonster, i);
    }
    int32_t id = 0;
    int kind = 0;
    // Here the kind is the enum value without an offset, since a single entry,
    // Objectives_KillMonster, comes before the path kinds. CheckQuestMines relies on the same
    // layout with Objectives_Gather at 0.
    if (HasPathPart(objective, kPathTypeMonster, id, kind)) CheckMonster(quest, id, static_cast<QuestMonsterType>(kind), i);
  }
  for (const auto& event : quest.eventrelated().questevents()) {
    // Events name a generator in a scene rather than a monster, so they are checked for the
    // generator's existence and not through CheckMonster.
    if (event.has_refmonster()) CheckEntityGenerator(quest, event.refmonster().mapid(), event.refmonster().generatorid());
    if (event.has_regionrefmonster()) {
      CheckEntityGenerator(quest, event.regionrefmonster().mapid(), event.regionrefmonster().generatorid());
    }
  }
}

void LuaQuestCheck::CheckQuestMines(const records::Quest& quest) {
  const auto& objectives = quest.objectiverelated().questobjectives();
  for (int i = 0; i < objectives.size(); ++i) {
    const auto& objective = objectives[i];
    if (objective.has_gather()) CheckMine(quest, objective.gather().mineid(), QuestMineType::Objectives_Gather, i);
    int32_t id = 0;
    int kind = 0;
    if (HasPathPart(objective, kPathTypeMine, id, kind)) CheckMine(quest, id, static_cast<QuestMineType>(kind), i);
  }
}

// Searches every loaded scene for generators of the given type that list the entity, and returns
// scene id and generator id for each position the spawn test rejects. An entity no generator lists
// gives an empty result, so never being placed is not reported. A generator that lists the entity
// twice can appear twice.
std::vector<std::pair<int32_t, int32_t>> LuaQuestCheck::FailedSpawns(int32_t entityType, int32_t entityTid,
                                                                     float distanceLimit) {
  std::vector<std::pair<int32_t, int32_t>> failed;
  // Without a spawn test the result is empty, which the callers take as no failures.
  if (!_SpawnTest) return failed;
  for (const auto& [sceneId, scene] : _SceneData) {
    for (const auto& generator : scene->entitygeneratorroot().entitygenerators()) {
      if (generator.entitytype() != entityType) continue;
      for (const auto& info : generator.entityinfos()) {
        if (info.entityid() != entityTid) continue;
        const glm::vec3 position(generator.positionx(), generator.positiony(), generator.positionz());
        // The generator's position is tested against the navmesh of its own scene. The limit comes
        // from the caller: 0 for NPCs and monsters, 2 for mines.
        if (!_SpawnTest(gameResPath_, scene->navmeshname(), position, true, distanceLimit)) {
          failed.emplace_back(scene->id(), generator.id());
        }
      }
    }
  }
  return failed;
}

// Checks in turn that the record exists, that its model loads, that the camera hang points are
// there if asked for, and that its spawn points are on the navmesh. Each problem adds a line to
// _ErrorString. The tail with type and index tells which reference in the quest was at fault.
void LuaQuestCheck::CheckNPC(const records::Quest& quest, int32_t npcTid, QuestNpcType type, int index,
                             bool bCheckNpcCamera) {
  const std::string typeName = QuestNpcTypeName(type);
  const std::string tail = ", 类型: " + typeName + ", 索引: " + std::to_string(index);
  const std::string missing = "任务npc不存在! " + Head(quest) + ", npcTid: " + std::to_string(npcTid) + tail + "\n";
  if (npcTid == 0) {
    // Zero means no NPC is set, which is accepted for objectives, events and appear/hide groups. A
    // quest provided or delivered by an NPC must name one.
    if (type != QuestNpcType::Provide && type != QuestNpcType::Deliver) return;
    _ErrorString += missing;
  }
  const records::Npc* npc = FindRecord(_NpcData, npcTid);
  if (npc == nullptr) {
    _ErrorString += missing;
  } else {
    const std::string where = Head(quest) + ", npcTid: " + std::to_string(npcTid) + ", npcPath: " + npc->modelassetpath() + tail + "\n";
    const std::shared_ptr<engine::TemplateAsset> model = LoadModel(npc->modelassetpath());
    if (!model) {
      _ErrorString += "模型为空! " + where;
    } else if (bCheckNpcCamera) {
      const ModelCopy copy(*model);
      // The holder may sit anywhere below the model's root. If no live copy could be made, holder
      // is null too and the same missing holder line is written. The copy must live until both
      // hang points have been asked for.
      const HangPointHolder* holder = copy.Get() != nullptr ? copy.Get()->GetComponentInChildren<HangPointHolder>(true) : nullptr;
      if (holder == nullptr) {
        _ErrorString += "缺少挂载点 HangPointHolder! " + where;
      } else {
        if (holder->GetHangPoint(HangPointHolder::HangPointType::DCamPos) == nullptr) {
          _ErrorString += "缺少摄像机挂点 HangPoint_DCamPos! " + where;
        }
        if (holder->GetHangPoint(HangPointHolder::HangPointType::DCamPosLookAt) == nullptr) {
          _ErrorString += "缺少摄像机挂点 HangPoint_DCamPosLookAt! " + where;
        }
      }
    }
  }
  // Runs even when the record or the model was missing, because scene generators refer to the id
  // alone.
  for (const auto& [sceneId, generatorId] : FailedSpawns(kNpcGenerator, npcTid, 0.0f)) {
    _ErrorString += "npc生成点不在navmesh可达点: " + Head(quest) + ", npcTid: " + std::to_string(npcTid) + tail +
                    ", 场景Id: " + std::to_string(sceneId) + ", 生成器: " + std::to_string(generatorId) + "\n";
  }
}

// Follows the steps of CheckNPC, but every monster model is asked for a Hurt hang point, whatever
// the quest type.
void LuaQuestCheck::CheckMonster(const records::Quest& quest, int32_t monsterTid, QuestMonsterType type, int index) {
  const std::string tail = ", 类型: " + std::string(QuestMonsterTypeName(type)) + ", 索引: " + std::to_string(index);
  const std::string missing = "任务monster不存在! " + Head(quest) + ", monsterTid: " + std::to_string(monsterTid) + tail + "\n";
  if (monsterTid == 0) {
    // Zero is accepted for the path parts, while a kill objective must name a monster.
    if (type != QuestMonsterType::Objectives_KillMonster) return;
    _ErrorString += missing;
  }
  const records::Monster* monster = FindRecord(_MonsterData, monsterTid);
  if (monster == nullptr) {
    _ErrorString += missing;
  } else {
    const std::string where = Head(quest) + ", monsterTid: " + std::to_string(monsterTid) +
                              ", monsterPath: " + monster->modelassetpath() + tail + "\n";
    const std::shared_ptr<engine::TemplateAsset> model = LoadModel(monster->modelassetpath());
    if (!model) {
      _ErrorString += "模型为空! " + where;
    } else {
      const ModelCopy copy(*model);
      bool hurt = false;
      if (copy.Get() != nullptr) {
        // Looks on the root object alone, unlike the NPC check. If a holder is there, its answer
        // is final; the search by name further down the hierarchy is used just for models without
        // one. With no live copy, hurt stays false and the line is written.
        if (const HangPointHolder* holder = copy.Get()->GetComponent<HangPointHolder>()) {
          hurt = holder->GetHangPoint(HangPointHolder::HangPointType::Hurt) != nullptr;
        } else {
          hurt = copy.Get()->GetTransform().FindDeep("HangPoint_Hurt") != nullptr;
        }
      }
      if (!hurt) _ErrorString += "任务monster没有HangPoint_Hurt! " + where;
    }
  }
  for (const auto& [sceneId, generatorId] : FailedSpawns(kMonsterGenerator, monsterTid, 0.0f)) {
    _ErrorString += "monster生成点不在navmesh可达点: " + Head(quest) + ", npcTid: " + std::to_string(monsterTid) + tail +
                    ", 场景Id: " + std::to_string(sceneId) + ", 生成器: " + std::to_string(generatorId) + "\n";
  }
}

void LuaQuestCheck::CheckMine(const records::Quest& quest, int32_t mineTid, QuestMineType type, int index) {
  const std::string tail = ", 类型: " + std::string(QuestMineTypeName(type)) + ", 索引: " + std::to_string(index);
  const std::string missing = "任务mine不存在! " + Head(quest) + ", mineTid: " + std::to_string(mineTid) + tail + "\n";
  if (mineTid == 0) {
    // Zero is an error for a gather objective only; a path part may leave the mine out.
    if (type != QuestMineType::Objectives_Gather) return;
    _ErrorString += missing;
  }
  const records::Mine* mine = FindRecord(_MineData, mineTid);
  if (mine == nullptr) {
    // For a mine it is enough that the model loads. No live copy is made, as no hang points are
    // asked for.
    _ErrorString += missing;
  } else if (!LoadModel(mine->modelassetpath())) {
    _ErrorString += "模型为空! " + Head(quest) + ", mineTid: " + std::to_string(mineTid) + ", minePath: " +
                    mine->modelassetpath() + tail + "\n";
  }
  // Mines stand among the monster generators of a scene.
  for (const auto& [sceneId, generatorId] : FailedSpawns(kMonsterGenerator, mineTid, 2.0f)) {
    _ErrorString += "mine生成点不在navmesh可达点: " + Head(quest) + ", mineTid: " + std::to_string(mineTid) + tail +
                    ", 场景Id: " + std::to_string(sceneId) + ", 生成器: " + std::to_string(generatorId) + "\n";
  }
}

// Looks through the NPC's services for a conversation with the given dialogue. If an NPC has
// services 11 and 12 and just 12 holds a conversation, with dialogue 700, then 700 returns true
// and 701 adds an error line and returns false. An unknown NPC also ends in the error line.
// CheckQuestNpcs ignores the result and relies on the report.
bool LuaQuestCheck::CheckNpcService(const records::Quest& quest, int32_t npcTid, ServiceType serviceType,
                                    int32_t serviceID) {
  // A zero id names no NPC, so there is nothing to look up here; CheckNPC decides whether that is
  // allowed.
  if (npcTid == 0) return true;
  if (const records::Npc* npc = FindRecord(_NpcData, npcTid)) {
    for (const auto& entry : npc->services()) {
      const records::Service* service = FindRecord(_ServiceData, entry.id());
      // A service id without a record does not end the search, since a later entry may still
      // match.
      if (service == nullptr) continue;
      if (serviceType == ServiceType::ServiceType_Conversation && service->has_conversation() &&
          service->conversation().dialogueid() == serviceID) {
        return true;
      }
    }
  }
  _ErrorString += "NPC服务不存在! " + Head(quest) + ", npcTid: " + std::to_string(npcTid) +
                  ", 服务器类型: ServiceType_Conversation, 服务ID: " + std::to_string(serviceID) + "\n";
  return false;
}

void LuaQuestCheck::CheckEntityGenerator(const records::Quest& quest, int32_t sceneTid, int32_t generatorTid) {
  // Zero stands for no generator set and passes without a line. An unknown scene also ends the
  // check without one.
  if (generatorTid == 0) return;
  const records::Scene* scene = FindRecord(_SceneData, sceneTid);
  if (scene == nullptr) return;
  for (const auto& generator : scene->entitygeneratorroot().entitygenerators()) {
    // The type must match as well as the id, so an NPC generator with the same id does not satisfy
    // a monster reference.
    if (generator.entitytype() == kMonsterGenerator && generator.id() == generatorTid) return;
  }
  _ErrorString += "monster生成器不存在: " + Head(quest) + ", 场景Id: " + std::to_string(sceneTid) +
                  ", 生成器: " + std::to_string(generatorTid) + "\n";
}

// Checks the links of the main quest line backwards, from a quest to its predecessors. Quests of
// another type, sub-quests and quests without a predecessor condition are passed over. It stops at
// the first broken link, so a quest gets at most one line from this check.
void LuaQuestCheck::CheckMainQuest(const records::Quest& quest) {
  if (quest.type() != 0 || quest.issubquest() || !quest.providerelated().has_predecessorquest()) return;
  for (const auto& pre : quest.providerelated().predecessorquest().prequests()) {
    const records::Quest* predecessor = FindRecord(_QuestData, pre.id());
    if (predecessor == nullptr) {
      _ErrorString += "任务前置不存在! " + Head(quest) + "， preQuestTid: " + std::to_string(pre.id()) + "\n";
      return;
    }
    // The forward link is compared only when the predecessor is delivered through an NPC. If quest
    // 20 names predecessor 10 and 10 has 30 as its next quest, 20 is reported; with 20 there, the
    // link holds.
    if (predecessor->deliverrelated().has_vianpc() && predecessor->deliverrelated().nextquestid() != quest.id()) {
      _ErrorString += "前置任务的后续错误! " + Head(quest) + "， preQuestTid: " + std::to_string(pre.id()) +
                      "，preQuest's NextQuest: " + std::to_string(predecessor->deliverrelated().nextquestid()) + "\n";
      return;
    }
  }
}

// The log file name is taken by value because the coroutine suspends, and a reference could
// outlive the caller's string.
engine::Routine GameDataCheckMan::CheckLuaQuest(int step, std::string logFile) {
  SetPartProgress(0.0f);
  SetDesc("检查Quest...");
  co_await engine::NextFrame{};

  ClearLogFile(logFile);
  LuaQuestCheck& check = LuaQuestCheck::Instance();
  // The checker is a shared instance that outlives the run, so lines from an earlier run must go
  // before Init.
  check._ErrorString.clear();
  check.Init();
  // Taken after Init, which reads the data files, so that loading errors come ahead of the
  // findings of the passes.
  check._ErrorString += TakeDataFileErrors();
  SetDesc("正在检查quest的npc数据");
  co_await engine::NextFrame{};
  co_await check.CheckNpcPass();
  SetDesc("正在检查quest的monster数据");
  co_await engine::NextFrame{};
  co_await check.CheckMonsterPass();
  SetDesc("正在检查quest的mine数据");
  co_await engine::NextFrame{};
  co_await check.CheckMinePass();
  SetDesc("正在检查quest的主quest线数据");
  co_await engine::NextFrame{};
  co_await check.CheckMainQuestPass();

  // By now the passes have let go of their models, which they held just in local pointers, so
  // these no longer count as used on their account.
  engine::AssetBundleSystem::Instance().CollectUnusedAssets();
  // An empty error text is what counts as success; any line added along the way replaces the
  // success message with the full list.
  LogReport(check._ErrorString.empty() ? std::string("检查通过!") : check._ErrorString);
  co_await FinishStep(step, "检查Quest完毕!");
}

}  // namespace client
