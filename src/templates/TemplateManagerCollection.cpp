/*
 * Hands out one shared manager per registered kind and creates it on first request. A registry
 * built on first use joins the ordered list of kind names with the factories found in the shares.
 * After that, requests go to the cache of created managers first and to the factory table second.
 * Clearing empties the cache only, so the names and factories last as long as the program.
 */
#include "templates/TemplateManagerCollection.h"

#include <array>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "TemplateManagerFactories.h"

namespace client {
namespace {

// The registered kinds in their order. "GuildBuildLevel" is registered twice; the second keeps
// the first one's place among the names.
constexpr std::string_view kRegistrations[] = {
    "ActivityStore",
    "Achievement",
    "Actor",
    "AdventureGuide",
    "Asset",
    "AttachedPropertyGenerator",
    "AttachedPropertyGroupGenerator",
    "AttachedProperty",
    "Banner",
    "CharmItem",
    "CharmPage",
    "CharmField",
    "CharmUpgrade",
    "CountGroup",
    "Cooldown",
    "CyclicQuest",
    "CyclicQuestReward",
    "Designation",
    "Dialogue",
    "Dress",
    "DressScore",
    "DropLibrary",
    "DropLimit",
    "DropRule",
    "DyeAndEmbroidery",
    "EliminateReward",
    "Email",
    "Enchant",
    "EquipConsumeConfig",
    "EquipInforce",
    "EquipRefine",
    "EquipSuit",
    "ExecutionUnit",
    "Expedition",
    "Faction",
    "FactionRelationship",
    "FightPropertyConfig",
    "FightProperty",
    "Fortress",
    "Fund",
    "Fun",
    "GloryLevel",
    "Goods",
    "GuildBattle",
    "GuildDonate",
    "GuildBuildLevel",
    "GuildConvoy",
    "GuildDefend",
    "GuildSkill",
    "GuildExpedition",
    "GuildIcon",
    "GuildLevel",
    "GuildPermission",
    "GuildPrayItem",
    "GuildPrayPool",
    "GuildRewardPoints",
    "GuildSalary",
    "GuildShop",
    "GuildBuff",
    "GuildSmithy",
    "GuildWareHouseLevel",
    "GuildBuildLevel",
    "Horse",
    "Instance",
    "ItemApproach",
    "ItemMachining",
    "Item",
    "LegendaryGroup",
    "LegendaryPropertyUpgrade",
    "Letter",
    "LevelUpExp",
    "Liveness",
    "ManualAnecdote",
    "ManualTotalReward",
    "ManualEntrie",
    "Map",
    "MarketItem",
    "Market",
    "MetaFightPropertyConfig",
    "Mine",
    "Money",
    "MonsterAffix",
    "Monster",
    "MonsterPosition",
    "MonsterProperty",
    "MonthlyCard",
    "NavigationData",
    "Npc",
    "NpcSale",
    "NpcShop",
    "Obstacle",
    "PetLevel",
    "Pet",
    "PetQualityInfo",
    "PlayerStrongCell",
    "PlayerStrong",
    "PlayerStrongValue",
    "Profession",
    "PublicDrop",
    "PVP3v3",
    "QuestChapter",
    "QuestGroup",
    "Quest",
    "QuickStore",
    "Rank",
    "RankReward",
    "Reputation",
    "Reward",
    "RuneLevelUp",
    "Rune",
    "ScriptCalendar",
    "Service",
    "Sign",
    "SkillLearnCondition",
    "SkillLevelUpCondition",
    "SkillLevelUp",
    "Skill",
    "SpecialId",
    "SkillMastery",
    "State",
    "Store",
    "StoreTag",
    "Suit",
    "SystemNotify",
    "TalentGroup",
    "TalentLevelUp",
    "Talent",
    "TeamRoomConfig",
    "Text",
    "TowerDungeon",
    "Trans",
    "User",
    "WingGradeUp",
    "WingLevelUp",
    "WingLevelWeight",
    "Wing",
    "WingTalentLevel",
    "WingTalent",
    "WingTalentPage",
    "WorldBossConfig",
    "EquipStarUpgrade",
    "EquipSurmount",
    "EquipQuench",
    "EquipInherit",
    "LuckyInforce",
    "StoneInforce",
    "TaskLuck",
    "DailyTask",
    "DailyTaskBox",
    "SpecialSign",
    "HotTimeConfigure",
    "DungeonIntroductionPopup",
    "InforceDecompose",
    "OnlineReward",
    "ExpFind",
    "HangQuest",
    "GrowthGuidance",
    "EliteBossConfig",
    "FestivalActivity",
    "Dice",
    "ActivityPage",
    "HotActivity",
    "FrontLine",
    "EquipInforceAddition",
    "ParagonLevelAttr",
    "ParagonLevelExp",
    "WorldQuest",
    "TWOperationActivity",
    "EveryDayQuest",
};

// Each share of the factories is compiled on its own (one manager class per kind is a lot of
// code for one compiler run); a kind is in exactly one share.
constexpr std::array kShares = {
    &FindTemplateManagerFactory0, &FindTemplateManagerFactory1, &FindTemplateManagerFactory2,
    &FindTemplateManagerFactory3, &FindTemplateManagerFactory4, &FindTemplateManagerFactory5,
    &FindTemplateManagerFactory6, &FindTemplateManagerFactory7,
};
// Ties the list above to the declared number of shares: raising the constant without adding the
// new function here stops the build instead of leaving that share's kinds unfound.
static_assert(kShares.size() == kTemplateManagerShares);

// Asks the shares in turn and takes the first factory offered. Since a kind is in exactly one
// share, their order doesn't affect the result. Null means no share knows the kind.
TemplateManagerFactory FindFactory(std::string_view kind) {
  for (const auto share : kShares) {
    if (const TemplateManagerFactory factory = share(kind)) {
      return factory;
    }
  }
  return nullptr;
}

// Holds the names in registration order beside two hash maps, because the maps alone would lose
// that order. The factory table is filled completely by the constructor, while the manager map
// starts empty and grows on request.
struct Registry {
  std::vector<std::string> names;
  std::unordered_map<std::string, TemplateManagerFactory> dicGetTemplateManager;
  std::unordered_map<std::string, std::shared_ptr<ITemplateManager>> templateManagerMap;

  Registry() {
    for (const std::string_view kind : kRegistrations) {
      std::string name(kind);
      // Must be tested before the factory is stored below, otherwise every kind would look
      // registered already and no name would be listed.
      if (!dicGetTemplateManager.contains(name)) {
        names.push_back(name);
      }
      const TemplateManagerFactory factory = FindFactory(kind);
      if (factory == nullptr) {
        // A kind listed without a factory fails at the first use of the registry, whichever kind
        // was asked for. The static is then not initialised, so the next use builds it again and
        // throws again.
        throw std::logic_error("no typed manager for the registered kind " + name);
      }
      // The name is moved away here, so it has to be the last use in the loop. For a repeated kind
      // this stores the same factory again.
      dicGetTemplateManager[std::move(name)] = factory;
    }
  }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

// The first call may build the registry, but no manager is created for listing the names.
const std::vector<std::string>& TemplateManagerCollection::TemplateNameCollection() {
  return TheRegistry().names;
}

std::shared_ptr<ITemplateManager> TemplateManagerCollection::GetTemplateManager(
    const std::string& name) {
  Registry& registry = TheRegistry();
  if (const auto cached = registry.templateManagerMap.find(name);
      cached != registry.templateManagerMap.end()) {
    return cached->second;
  }
  const auto factory = registry.dicGetTemplateManager.find(name);
  if (factory == registry.dicGetTemplateManager.end()) {
    // An unregistered name gives null rather than an exception, and nothing is cached for it.
    return nullptr;
  }
  std::shared_ptr<ITemplateManager> manager = factory->second();
  // A null manager isn't cached, so the next request calls the factory again.
  if (manager) {
    registry.templateManagerMap.emplace(name, manager);
  }
  return manager;
}

// Managers are shared, so a caller may still hold one after this. It is emptied before the cache
// lets go of it, and the next request for its kind creates a different object. Callers should
// fetch their managers again afterwards.
void TemplateManagerCollection::ClearAll() {
  Registry& registry = TheRegistry();
  for (auto& [name, manager] : registry.templateManagerMap) {
    manager->Clear();
  }
  registry.templateManagerMap.clear();
}

}  // namespace client
