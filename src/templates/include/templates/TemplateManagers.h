// The typed managers of every kind that has one, for the data checks: <Kind>Module::Manager reads
// the kind's files when first used and decodes client::records::<Kind> records.
#pragma once

#include "templates/BaseManager.h"
#include "templates/records/AccountRoleRecords.pb.h"
#include "templates/records/ActivityRankRecords.pb.h"
#include "templates/records/ActorStateTalentRecords.pb.h"
#include "templates/records/AttachedLegendaryMonsterPropertyRecords.pb.h"
#include "templates/records/CharmDressMountRecords.pb.h"
#include "templates/records/CombatPropertyProfessionRecords.pb.h"
#include "templates/records/DropCountGroupRecords.pb.h"
#include "templates/records/EquipmentEnhancementRecords.pb.h"
#include "templates/records/ExecutionUnitRecords.pb.h"
#include "templates/records/GuildRecords.pb.h"
#include "templates/records/ItemMoneyGoodsFundRecords.pb.h"
#include "templates/records/MapTransferDungeonRecords.pb.h"
#include "templates/records/MonsterNpcDialogueTextRecords.pb.h"
#include "templates/records/PetGrowthSignRecords.pb.h"
#include "templates/records/QuestChapterGroupRecords.pb.h"
#include "templates/records/QuestRecords.pb.h"
#include "templates/records/QuestTaskAchievementRecords.pb.h"
#include "templates/records/RewardDropStoreRecords.pb.h"
#include "templates/records/SceneRecords.pb.h"
#include "templates/records/ScriptCalendarRecords.pb.h"
#include "templates/records/ServiceSensitiveWordRecords.pb.h"
#include "templates/records/SignInActivityBossRecords.pb.h"
#include "templates/records/SkillRuneRecords.pb.h"
#include "templates/records/StoreShopMarketCraftingRecords.pb.h"

namespace client::Template {

#define CLIENT_TEMPLATE_KIND(Kind)                                   \
  namespace Kind##Module {                                           \
  class Manager : public BaseManager<Manager, ::client::records::Kind> { \
   public:                                                           \
    Manager() { LoadKindFiles(#Kind); }                              \
  };                                                                 \
  }
#include "templates/TemplateManagerKinds.inc"
#undef CLIENT_TEMPLATE_KIND

}  // namespace client::Template
