#include "templates/TemplateManagerCollection.h"

#include <functional>
#include <unordered_map>
#include <utility>

#include "templates/TemplateManagers.h"

namespace client {
namespace {

using OnGetDataTemplateManager = std::function<std::shared_ptr<ITemplateManager>()>;

struct Registration {
  const char* name;
  OnGetDataTemplateManager factory;
};

template <class Manager>
Registration Row(const char* name) {
  return {name, [] { return std::shared_ptr<ITemplateManager>(Manager::Instance()); }};
}

// The registrations in their order, one row per registration. "GuildBuildLevel" is registered
// twice with the same factory; the second keeps the first one's place among the names.
std::vector<Registration> Registrations() {
  return {
    Row<Template::ActivityStoreModule::Manager>("ActivityStore"),
    Row<Template::AchievementModule::Manager>("Achievement"),
    Row<Template::ActorModule::Manager>("Actor"),
    Row<Template::AdventureGuideModule::Manager>("AdventureGuide"),
    Row<Template::AssetModule::Manager>("Asset"),
    Row<Template::AttachedPropertyGeneratorModule::Manager>("AttachedPropertyGenerator"),
    Row<Template::AttachedPropertyGroupGeneratorModule::Manager>("AttachedPropertyGroupGenerator"),
    Row<Template::AttachedPropertyModule::Manager>("AttachedProperty"),
    Row<Template::BannerModule::Manager>("Banner"),
    Row<Template::CharmItemModule::Manager>("CharmItem"),
    Row<Template::CharmPageModule::Manager>("CharmPage"),
    Row<Template::CharmFieldModule::Manager>("CharmField"),
    Row<Template::CharmUpgradeModule::Manager>("CharmUpgrade"),
    Row<Template::CountGroupModule::Manager>("CountGroup"),
    Row<Template::CooldownModule::Manager>("Cooldown"),
    Row<Template::CyclicQuestModule::Manager>("CyclicQuest"),
    Row<Template::CyclicQuestRewardModule::Manager>("CyclicQuestReward"),
    Row<Template::DesignationModule::Manager>("Designation"),
    Row<Template::DialogueModule::Manager>("Dialogue"),
    Row<Template::DressModule::Manager>("Dress"),
    Row<Template::DressScoreModule::Manager>("DressScore"),
    Row<Template::DropLibraryModule::Manager>("DropLibrary"),
    Row<Template::DropLimitModule::Manager>("DropLimit"),
    Row<Template::DropRuleModule::Manager>("DropRule"),
    Row<Template::DyeAndEmbroideryModule::Manager>("DyeAndEmbroidery"),
    Row<Template::EliminateRewardModule::Manager>("EliminateReward"),
    Row<Template::EmailModule::Manager>("Email"),
    Row<Template::EnchantModule::Manager>("Enchant"),
    Row<Template::EquipConsumeConfigModule::Manager>("EquipConsumeConfig"),
    Row<Template::EquipInforceModule::Manager>("EquipInforce"),
    Row<Template::EquipRefineModule::Manager>("EquipRefine"),
    Row<Template::EquipSuitModule::Manager>("EquipSuit"),
    Row<Template::ExecutionUnitModule::Manager>("ExecutionUnit"),
    Row<Template::ExpeditionModule::Manager>("Expedition"),
    Row<Template::FactionModule::Manager>("Faction"),
    Row<Template::FactionRelationshipModule::Manager>("FactionRelationship"),
    Row<Template::FightPropertyConfigModule::Manager>("FightPropertyConfig"),
    Row<Template::FightPropertyModule::Manager>("FightProperty"),
    Row<Template::FortressModule::Manager>("Fortress"),
    Row<Template::FundModule::Manager>("Fund"),
    Row<Template::FunModule::Manager>("Fun"),
    Row<Template::GloryLevelModule::Manager>("GloryLevel"),
    Row<Template::GoodsModule::Manager>("Goods"),
    Row<Template::GuildBattleModule::Manager>("GuildBattle"),
    Row<Template::GuildDonateModule::Manager>("GuildDonate"),
    Row<Template::GuildBuildLevelModule::Manager>("GuildBuildLevel"),
    Row<Template::GuildConvoyModule::Manager>("GuildConvoy"),
    Row<Template::GuildDefendModule::Manager>("GuildDefend"),
    Row<Template::GuildSkillModule::Manager>("GuildSkill"),
    Row<Template::GuildExpeditionModule::Manager>("GuildExpedition"),
    Row<Template::GuildIconModule::Manager>("GuildIcon"),
    Row<Template::GuildLevelModule::Manager>("GuildLevel"),
    Row<Template::GuildPermissionModule::Manager>("GuildPermission"),
    Row<Template::GuildPrayItemModule::Manager>("GuildPrayItem"),
    Row<Template::GuildPrayPoolModule::Manager>("GuildPrayPool"),
    Row<Template::GuildRewardPointsModule::Manager>("GuildRewardPoints"),
    Row<Template::GuildSalaryModule::Manager>("GuildSalary"),
    Row<Template::GuildShopModule::Manager>("GuildShop"),
    Row<Template::GuildBuffModule::Manager>("GuildBuff"),
    Row<Template::GuildSmithyModule::Manager>("GuildSmithy"),
    Row<Template::GuildWareHouseLevelModule::Manager>("GuildWareHouseLevel"),
    Row<Template::GuildBuildLevelModule::Manager>("GuildBuildLevel"),
    Row<Template::HorseModule::Manager>("Horse"),
    Row<Template::InstanceModule::Manager>("Instance"),
    Row<Template::ItemApproachModule::Manager>("ItemApproach"),
    Row<Template::ItemMachiningModule::Manager>("ItemMachining"),
    Row<Template::ItemModule::Manager>("Item"),
    Row<Template::LegendaryGroupModule::Manager>("LegendaryGroup"),
    Row<Template::LegendaryPropertyUpgradeModule::Manager>("LegendaryPropertyUpgrade"),
    Row<Template::LetterModule::Manager>("Letter"),
    Row<Template::LevelUpExpModule::Manager>("LevelUpExp"),
    Row<Template::LivenessModule::Manager>("Liveness"),
    Row<Template::ManualAnecdoteModule::Manager>("ManualAnecdote"),
    Row<Template::ManualTotalRewardModule::Manager>("ManualTotalReward"),
    Row<Template::ManualEntrieModule::Manager>("ManualEntrie"),
    Row<Template::MapModule::Manager>("Map"),
    Row<Template::MarketItemModule::Manager>("MarketItem"),
    Row<Template::MarketModule::Manager>("Market"),
    Row<Template::MetaFightPropertyConfigModule::Manager>("MetaFightPropertyConfig"),
    Row<Template::MineModule::Manager>("Mine"),
    Row<Template::MoneyModule::Manager>("Money"),
    Row<Template::MonsterAffixModule::Manager>("MonsterAffix"),
    Row<Template::MonsterModule::Manager>("Monster"),
    Row<Template::MonsterPositionModule::Manager>("MonsterPosition"),
    Row<Template::MonsterPropertyModule::Manager>("MonsterProperty"),
    Row<Template::MonthlyCardModule::Manager>("MonthlyCard"),
    Row<Template::NavigationDataModule::Manager>("NavigationData"),
    Row<Template::NpcModule::Manager>("Npc"),
    Row<Template::NpcSaleModule::Manager>("NpcSale"),
    Row<Template::NpcShopModule::Manager>("NpcShop"),
    Row<Template::ObstacleModule::Manager>("Obstacle"),
    Row<Template::PetLevelModule::Manager>("PetLevel"),
    Row<Template::PetModule::Manager>("Pet"),
    Row<Template::PetQualityInfoModule::Manager>("PetQualityInfo"),
    Row<Template::PlayerStrongCellModule::Manager>("PlayerStrongCell"),
    Row<Template::PlayerStrongModule::Manager>("PlayerStrong"),
    Row<Template::PlayerStrongValueModule::Manager>("PlayerStrongValue"),
    Row<Template::ProfessionModule::Manager>("Profession"),
    Row<Template::PublicDropModule::Manager>("PublicDrop"),
    Row<Template::PVP3v3Module::Manager>("PVP3v3"),
    Row<Template::QuestChapterModule::Manager>("QuestChapter"),
    Row<Template::QuestGroupModule::Manager>("QuestGroup"),
    Row<Template::QuestModule::Manager>("Quest"),
    Row<Template::QuickStoreModule::Manager>("QuickStore"),
    Row<Template::RankModule::Manager>("Rank"),
    Row<Template::RankRewardModule::Manager>("RankReward"),
    Row<Template::ReputationModule::Manager>("Reputation"),
    Row<Template::RewardModule::Manager>("Reward"),
    Row<Template::RuneLevelUpModule::Manager>("RuneLevelUp"),
    Row<Template::RuneModule::Manager>("Rune"),
    Row<Template::ScriptCalendarModule::Manager>("ScriptCalendar"),
    Row<Template::ServiceModule::Manager>("Service"),
    Row<Template::SignModule::Manager>("Sign"),
    Row<Template::SkillLearnConditionModule::Manager>("SkillLearnCondition"),
    Row<Template::SkillLevelUpConditionModule::Manager>("SkillLevelUpCondition"),
    Row<Template::SkillLevelUpModule::Manager>("SkillLevelUp"),
    Row<Template::SkillModule::Manager>("Skill"),
    Row<Template::SpecialIdModule::Manager>("SpecialId"),
    Row<Template::SkillMasteryModule::Manager>("SkillMastery"),
    Row<Template::StateModule::Manager>("State"),
    Row<Template::StoreModule::Manager>("Store"),
    Row<Template::StoreTagModule::Manager>("StoreTag"),
    Row<Template::SuitModule::Manager>("Suit"),
    Row<Template::SystemNotifyModule::Manager>("SystemNotify"),
    Row<Template::TalentGroupModule::Manager>("TalentGroup"),
    Row<Template::TalentLevelUpModule::Manager>("TalentLevelUp"),
    Row<Template::TalentModule::Manager>("Talent"),
    Row<Template::TeamRoomConfigModule::Manager>("TeamRoomConfig"),
    Row<Template::TextModule::Manager>("Text"),
    Row<Template::TowerDungeonModule::Manager>("TowerDungeon"),
    Row<Template::TransModule::Manager>("Trans"),
    Row<Template::UserModule::Manager>("User"),
    Row<Template::WingGradeUpModule::Manager>("WingGradeUp"),
    Row<Template::WingLevelUpModule::Manager>("WingLevelUp"),
    Row<Template::WingLevelWeightModule::Manager>("WingLevelWeight"),
    Row<Template::WingModule::Manager>("Wing"),
    Row<Template::WingTalentLevelModule::Manager>("WingTalentLevel"),
    Row<Template::WingTalentModule::Manager>("WingTalent"),
    Row<Template::WingTalentPageModule::Manager>("WingTalentPage"),
    Row<Template::WorldBossConfigModule::Manager>("WorldBossConfig"),
    Row<Template::EquipStarUpgradeModule::Manager>("EquipStarUpgrade"),
    Row<Template::EquipSurmountModule::Manager>("EquipSurmount"),
    Row<Template::EquipQuenchModule::Manager>("EquipQuench"),
    Row<Template::EquipInheritModule::Manager>("EquipInherit"),
    Row<Template::LuckyInforceModule::Manager>("LuckyInforce"),
    Row<Template::StoneInforceModule::Manager>("StoneInforce"),
    Row<Template::TaskLuckModule::Manager>("TaskLuck"),
    Row<Template::DailyTaskModule::Manager>("DailyTask"),
    Row<Template::DailyTaskBoxModule::Manager>("DailyTaskBox"),
    Row<Template::SpecialSignModule::Manager>("SpecialSign"),
    Row<Template::HotTimeConfigureModule::Manager>("HotTimeConfigure"),
    Row<Template::DungeonIntroductionPopupModule::Manager>("DungeonIntroductionPopup"),
    Row<Template::InforceDecomposeModule::Manager>("InforceDecompose"),
    Row<Template::OnlineRewardModule::Manager>("OnlineReward"),
    Row<Template::ExpFindModule::Manager>("ExpFind"),
    Row<Template::HangQuestModule::Manager>("HangQuest"),
    Row<Template::GrowthGuidanceModule::Manager>("GrowthGuidance"),
    Row<Template::EliteBossConfigModule::Manager>("EliteBossConfig"),
    Row<Template::FestivalActivityModule::Manager>("FestivalActivity"),
    Row<Template::DiceModule::Manager>("Dice"),
    Row<Template::ActivityPageModule::Manager>("ActivityPage"),
    Row<Template::HotActivityModule::Manager>("HotActivity"),
    Row<Template::FrontLineModule::Manager>("FrontLine"),
    Row<Template::EquipInforceAdditionModule::Manager>("EquipInforceAddition"),
    Row<Template::ParagonLevelAttrModule::Manager>("ParagonLevelAttr"),
    Row<Template::ParagonLevelExpModule::Manager>("ParagonLevelExp"),
    Row<Template::WorldQuestModule::Manager>("WorldQuest"),
    Row<Template::TWOperationActivityModule::Manager>("TWOperationActivity"),
    Row<Template::EveryDayQuestModule::Manager>("EveryDayQuest"),
  };
}

struct Registry {
  std::vector<std::string> names;
  std::unordered_map<std::string, OnGetDataTemplateManager> dicGetTemplateManager;
  std::unordered_map<std::string, std::shared_ptr<ITemplateManager>> templateManagerMap;

  Registry() {
    for (Registration& row : Registrations()) {
      if (!dicGetTemplateManager.contains(row.name)) {
        names.emplace_back(row.name);
      }
      dicGetTemplateManager[row.name] = std::move(row.factory);
    }
  }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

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
    return nullptr;
  }
  std::shared_ptr<ITemplateManager> manager = factory->second();
  if (manager) {
    registry.templateManagerMap.emplace(name, manager);
  }
  return manager;
}

void TemplateManagerCollection::ClearAll() {
  Registry& registry = TheRegistry();
  for (auto& [name, manager] : registry.templateManagerMap) {
    manager->Clear();
  }
  registry.templateManagerMap.clear();
}

}  // namespace client
