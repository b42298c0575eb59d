// Checks the record layouts as protoc compiled them: per record group the number of kinds,
// messages, fields (by label), declared defaults and enumeration values, and every kind by name.
// The expected numbers were counted from the layout tables, so a dropped or relabelled field,
// a lost enumeration value or a kind moved to another group fails here.
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>

#include <set>
#include <string>
#include <string_view>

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

namespace {

using google::protobuf::Descriptor;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

// Two hand-kept tables drive the checks: kGroups holds the expected totals of each record group,
// and kKinds pairs each kind with its group. countFile starts at a group's file descriptor and
// goes down through nested messages and enumerations, adding up a GroupCounts that the first test
// compares with the table. The second test looks each kind up by name, and the third goes through
// the same tree to check how fields are encoded. No record is created and no data file is read, so
// a deliberate layout change needs the matching table rows edited with it.
struct GroupCounts {
  // Top-level messages of the file. The rows of kGroups fill this struct by position, so changing
  // the order of its members would silently give the numbers there another meaning.
  int kinds = 0;
  // Top-level and nested messages together, so it cannot be below kinds: the first row has 1 kind
  // but 100 messages.
  int messages = 0;
  // Fields of all those messages. Each field has exactly one label, so required, optional and
  // repeated must add up to this number, as 326 + 94 + 2 = 422 does in the first row. This is a
  // quick check when a row is edited.
  int fields = 0;
  int required = 0;
  int optional = 0;
  int repeated = 0;
  // Fields that declare a default explicitly. They are also counted under their label, so this
  // number is not part of the sum above.
  int defaults = 0;
  int enums = 0;
  int enumValues = 0;
};

// One group to check: where to find its descriptors and the totals they must give.
struct GroupRow {
  // File name without folder and extension; groupPath adds both. The kKinds rows must spell it the
  // same way.
  std::string_view group;
  // Any kind of the group: taking its descriptor also keeps the group's generated code linked.
  const Descriptor* (*anyKind)();
  // The totals countFile must return for the file that anyKind leads to.
  GroupCounts expected;
};

using namespace client::records;

// clang-format off
//  group                                   kinds msgs fields req  opt  rep  defaults enums values
const GroupRow kGroups[] = {
    {"ExecutionUnitRecords", &ExecutionUnit::descriptor, {1, 100, 422, 326, 94, 2, 0, 48, 172}},
    {"ActorStateTalentRecords", &Actor::descriptor, {8, 10, 108, 103, 0, 5, 0, 7, 25}},
    {"AttachedLegendaryMonsterPropertyRecords", &AttachedProperty::descriptor, {8, 19, 288, 280, 2, 6, 0, 2, 7}},
    {"MapTransferDungeonRecords", &Map::descriptor, {10, 12, 207, 204, 1, 2, 1, 12, 59}},
    {"MonsterNpcDialogueTextRecords", &Monster::descriptor, {7, 15, 158, 152, 0, 6, 0, 7, 56}},
    {"AccountRoleRecords", &User::descriptor, {1, 2, 79, 78, 0, 1, 0, 1, 2}},
    {"ItemMoneyGoodsFundRecords", &Item::descriptor, {5, 6, 208, 186, 21, 1, 21, 13, 86}},
    {"StoreShopMarketCraftingRecords", &Store::descriptor, {9, 20, 153, 144, 0, 9, 0, 6, 30}},
    {"DropCountGroupRecords", &DropLibrary::descriptor, {5, 13, 91, 86, 0, 5, 0, 9, 32}},
    {"EquipmentEnhancementRecords", &EquipConsumeConfig::descriptor, {14, 27, 160, 148, 0, 12, 0, 3, 13}},
    {"CharmDressMountRecords", &CharmField::descriptor, {16, 22, 210, 203, 1, 6, 1, 4, 25}},
    {"QuestTaskAchievementRecords", &WorldQuest::descriptor, {15, 24, 199, 191, 3, 5, 0, 14, 216}},
    {"SignInActivityBossRecords", &SpecialSign::descriptor, {18, 21, 205, 202, 0, 3, 0, 7, 42}},
    {"GuildRecords", &GuildBattle::descriptor, {18, 27, 192, 185, 0, 7, 0, 0, 0}},
    {"CombatPropertyProfessionRecords", &FightProperty::descriptor, {8, 11, 150, 147, 0, 3, 0, 2, 6}},
    {"SkillRuneRecords", &Skill::descriptor, {7, 10, 130, 125, 0, 5, 0, 8, 30}},
    {"PetGrowthSignRecords", &Pet::descriptor, {10, 12, 145, 143, 0, 2, 0, 2, 13}},
    {"QuestRecords", &Quest::descriptor, {1, 63, 223, 170, 45, 8, 2, 10, 40}},
    {"QuestChapterGroupRecords", &QuestChapter::descriptor, {4, 7, 54, 51, 0, 3, 0, 0, 0}},
    {"ScriptCalendarRecords", &ScriptCalendar::descriptor, {1, 9, 44, 40, 0, 4, 0, 3, 20}},
    {"SceneRecords", &Scene::descriptor, {1, 17, 190, 172, 2, 16, 2, 5, 14}},
    {"ServiceSensitiveWordRecords", &Service::descriptor, {2, 32, 64, 34, 27, 3, 0, 1, 2}},
    {"RewardDropStoreRecords", &Reward::descriptor, {3, 11, 55, 51, 0, 4, 0, 1, 2}},
    {"ActivityRankRecords", &Fun::descriptor, {6, 22, 116, 102, 10, 4, 0, 7, 42}},
};

// One kind and the group whose file must declare it. The order of the rows does not matter, since
// each is looked up on its own.
struct KindRow {
  // Name without its package; the lookup puts "client.records." in front, and upper and lower case
  // count.
  std::string_view kind;
  std::string_view group;
};

// Each group needs as many rows here as its kinds number in kGroups, for example the eight from
// Actor to MetaFightPropertyConfig. A new kind therefore needs a row here, a higher count there
// and a new total in the second test.
const KindRow kKinds[] = {
    {"ExecutionUnit", "ExecutionUnitRecords"},
    {"Actor", "ActorStateTalentRecords"},
    {"State", "ActorStateTalentRecords"},
    {"Talent", "ActorStateTalentRecords"},
    {"TalentGroup", "ActorStateTalentRecords"},
    {"TalentLevelUp", "ActorStateTalentRecords"},
    {"Cooldown", "ActorStateTalentRecords"},
    {"LevelUpExp", "ActorStateTalentRecords"},
    {"MetaFightPropertyConfig", "ActorStateTalentRecords"},
    {"AttachedProperty", "AttachedLegendaryMonsterPropertyRecords"},
    {"AttachedPropertyGenerator", "AttachedLegendaryMonsterPropertyRecords"},
    {"AttachedPropertyGroupGenerator", "AttachedLegendaryMonsterPropertyRecords"},
    {"LegendaryGroup", "AttachedLegendaryMonsterPropertyRecords"},
    {"LegendaryPropertyUpgrade", "AttachedLegendaryMonsterPropertyRecords"},
    {"MonsterAffix", "AttachedLegendaryMonsterPropertyRecords"},
    {"MonsterPosition", "AttachedLegendaryMonsterPropertyRecords"},
    {"MonsterProperty", "AttachedLegendaryMonsterPropertyRecords"},
    {"Map", "MapTransferDungeonRecords"},
    {"Trans", "MapTransferDungeonRecords"},
    {"NavigationData", "MapTransferDungeonRecords"},
    {"Obstacle", "MapTransferDungeonRecords"},
    {"Mine", "MapTransferDungeonRecords"},
    {"Hawkeye", "MapTransferDungeonRecords"},
    {"Instance", "MapTransferDungeonRecords"},
    {"TowerDungeon", "MapTransferDungeonRecords"},
    {"DungeonIntroductionPopup", "MapTransferDungeonRecords"},
    {"SpecialId", "MapTransferDungeonRecords"},
    {"Monster", "MonsterNpcDialogueTextRecords"},
    {"Npc", "MonsterNpcDialogueTextRecords"},
    {"Dialogue", "MonsterNpcDialogueTextRecords"},
    {"Text", "MonsterNpcDialogueTextRecords"},
    {"Asset", "MonsterNpcDialogueTextRecords"},
    {"LocalString", "MonsterNpcDialogueTextRecords"},
    {"SystemNotify", "MonsterNpcDialogueTextRecords"},
    {"User", "AccountRoleRecords"},
    {"Item", "ItemMoneyGoodsFundRecords"},
    {"Money", "ItemMoneyGoodsFundRecords"},
    {"Goods", "ItemMoneyGoodsFundRecords"},
    {"MonthlyCard", "ItemMoneyGoodsFundRecords"},
    {"Fund", "ItemMoneyGoodsFundRecords"},
    {"Store", "StoreShopMarketCraftingRecords"},
    {"StoreTag", "StoreShopMarketCraftingRecords"},
    {"ActivityStore", "StoreShopMarketCraftingRecords"},
    {"NpcShop", "StoreShopMarketCraftingRecords"},
    {"NpcSale", "StoreShopMarketCraftingRecords"},
    {"Market", "StoreShopMarketCraftingRecords"},
    {"MarketItem", "StoreShopMarketCraftingRecords"},
    {"ItemApproach", "StoreShopMarketCraftingRecords"},
    {"ItemMachining", "StoreShopMarketCraftingRecords"},
    {"DropLibrary", "DropCountGroupRecords"},
    {"DropLimit", "DropCountGroupRecords"},
    {"DropRule", "DropCountGroupRecords"},
    {"DropRewardLimit", "DropCountGroupRecords"},
    {"CountGroup", "DropCountGroupRecords"},
    {"EquipConsumeConfig", "EquipmentEnhancementRecords"},
    {"EquipInforce", "EquipmentEnhancementRecords"},
    {"EquipInforceAddition", "EquipmentEnhancementRecords"},
    {"EquipInherit", "EquipmentEnhancementRecords"},
    {"EquipQuench", "EquipmentEnhancementRecords"},
    {"EquipRefine", "EquipmentEnhancementRecords"},
    {"EquipStarUpgrade", "EquipmentEnhancementRecords"},
    {"EquipSuit", "EquipmentEnhancementRecords"},
    {"EquipSurmount", "EquipmentEnhancementRecords"},
    {"InforceDecompose", "EquipmentEnhancementRecords"},
    {"StoneInforce", "EquipmentEnhancementRecords"},
    {"LuckyInforce", "EquipmentEnhancementRecords"},
    {"Enchant", "EquipmentEnhancementRecords"},
    {"Suit", "EquipmentEnhancementRecords"},
    {"CharmField", "CharmDressMountRecords"},
    {"CharmItem", "CharmDressMountRecords"},
    {"CharmPage", "CharmDressMountRecords"},
    {"CharmUpgrade", "CharmDressMountRecords"},
    {"Dress", "CharmDressMountRecords"},
    {"DressScore", "CharmDressMountRecords"},
    {"DyeAndEmbroidery", "CharmDressMountRecords"},
    {"Wing", "CharmDressMountRecords"},
    {"WingGradeUp", "CharmDressMountRecords"},
    {"WingLevelUp", "CharmDressMountRecords"},
    {"WingLevelWeight", "CharmDressMountRecords"},
    {"WingTalent", "CharmDressMountRecords"},
    {"WingTalentLevel", "CharmDressMountRecords"},
    {"WingTalentPage", "CharmDressMountRecords"},
    {"Horse", "CharmDressMountRecords"},
    {"Designation", "CharmDressMountRecords"},
    {"WorldQuest", "QuestTaskAchievementRecords"},
    {"CyclicQuest", "QuestTaskAchievementRecords"},
    {"CyclicQuestReward", "QuestTaskAchievementRecords"},
    {"HangQuest", "QuestTaskAchievementRecords"},
    {"DailyTask", "QuestTaskAchievementRecords"},
    {"DailyTaskBox", "QuestTaskAchievementRecords"},
    {"EveryDayQuest", "QuestTaskAchievementRecords"},
    {"TaskLuck", "QuestTaskAchievementRecords"},
    {"Achievement", "QuestTaskAchievementRecords"},
    {"Liveness", "QuestTaskAchievementRecords"},
    {"GrowthGuidance", "QuestTaskAchievementRecords"},
    {"AdventureGuide", "QuestTaskAchievementRecords"},
    {"ManualEntrie", "QuestTaskAchievementRecords"},
    {"ManualAnecdote", "QuestTaskAchievementRecords"},
    {"ManualTotalReward", "QuestTaskAchievementRecords"},
    {"SpecialSign", "SignInActivityBossRecords"},
    {"ActivityPage", "SignInActivityBossRecords"},
    {"HotActivity", "SignInActivityBossRecords"},
    {"HotTimeConfigure", "SignInActivityBossRecords"},
    {"TWOperationActivity", "SignInActivityBossRecords"},
    {"OnlineReward", "SignInActivityBossRecords"},
    {"Dice", "SignInActivityBossRecords"},
    {"Banner", "SignInActivityBossRecords"},
    {"Email", "SignInActivityBossRecords"},
    {"Letter", "SignInActivityBossRecords"},
    {"PVP3v3", "SignInActivityBossRecords"},
    {"WorldBossConfig", "SignInActivityBossRecords"},
    {"EliteBossConfig", "SignInActivityBossRecords"},
    {"TeamRoomConfig", "SignInActivityBossRecords"},
    {"Amicability", "SignInActivityBossRecords"},
    {"EliminateMatch", "SignInActivityBossRecords"},
    {"EliminateReward", "SignInActivityBossRecords"},
    {"GloryLevel", "SignInActivityBossRecords"},
    {"GuildBattle", "GuildRecords"},
    {"GuildBuff", "GuildRecords"},
    {"GuildBuildLevel", "GuildRecords"},
    {"GuildConvoy", "GuildRecords"},
    {"GuildDefend", "GuildRecords"},
    {"GuildDonate", "GuildRecords"},
    {"GuildExpedition", "GuildRecords"},
    {"GuildIcon", "GuildRecords"},
    {"GuildLevel", "GuildRecords"},
    {"GuildPermission", "GuildRecords"},
    {"GuildPrayItem", "GuildRecords"},
    {"GuildPrayPool", "GuildRecords"},
    {"GuildRewardPoints", "GuildRecords"},
    {"GuildSalary", "GuildRecords"},
    {"GuildShop", "GuildRecords"},
    {"GuildSkill", "GuildRecords"},
    {"GuildSmithy", "GuildRecords"},
    {"GuildWareHouseLevel", "GuildRecords"},
    {"FightProperty", "CombatPropertyProfessionRecords"},
    {"FightPropertyConfig", "CombatPropertyProfessionRecords"},
    {"Faction", "CombatPropertyProfessionRecords"},
    {"FactionRelationship", "CombatPropertyProfessionRecords"},
    {"Profession", "CombatPropertyProfessionRecords"},
    {"ParagonLevelAttr", "CombatPropertyProfessionRecords"},
    {"ParagonLevelExp", "CombatPropertyProfessionRecords"},
    {"ReviveRule", "CombatPropertyProfessionRecords"},
    {"Skill", "SkillRuneRecords"},
    {"SkillLearnCondition", "SkillRuneRecords"},
    {"SkillLevelUp", "SkillRuneRecords"},
    {"SkillLevelUpCondition", "SkillRuneRecords"},
    {"SkillMastery", "SkillRuneRecords"},
    {"Rune", "SkillRuneRecords"},
    {"RuneLevelUp", "SkillRuneRecords"},
    {"Pet", "PetGrowthSignRecords"},
    {"PetLevel", "PetGrowthSignRecords"},
    {"PetQualityInfo", "PetGrowthSignRecords"},
    {"PlayerStrong", "PetGrowthSignRecords"},
    {"PlayerStrongCell", "PetGrowthSignRecords"},
    {"PlayerStrongValue", "PetGrowthSignRecords"},
    {"Sign", "PetGrowthSignRecords"},
    {"Reputation", "PetGrowthSignRecords"},
    {"ExpFind", "PetGrowthSignRecords"},
    {"Expedition", "PetGrowthSignRecords"},
    {"Quest", "QuestRecords"},
    {"QuestChapter", "QuestChapterGroupRecords"},
    {"QuestGroup", "QuestChapterGroupRecords"},
    {"QuestGroupReward", "QuestChapterGroupRecords"},
    {"QuestLib", "QuestChapterGroupRecords"},
    {"ScriptCalendar", "ScriptCalendarRecords"},
    {"Scene", "SceneRecords"},
    {"Service", "ServiceSensitiveWordRecords"},
    {"SensitiveWord", "ServiceSensitiveWordRecords"},
    {"Reward", "RewardDropStoreRecords"},
    {"PublicDrop", "RewardDropStoreRecords"},
    {"QuickStore", "RewardDropStoreRecords"},
    {"Fun", "ActivityRankRecords"},
    {"FestivalActivity", "ActivityRankRecords"},
    {"Fortress", "ActivityRankRecords"},
    {"FrontLine", "ActivityRankRecords"},
    {"Rank", "ActivityRankRecords"},
    {"RankReward", "ActivityRankRecords"},
};
// clang-format on

void countEnum(const EnumDescriptor& e, GroupCounts& c) {
  ++c.enums;
  // Counts declared names, so two names sharing one number would count as two.
  c.enumValues += e.value_count();
}

void countMessage(const Descriptor& m, GroupCounts& c) {
  // Adds to the counts passed in and resets nothing, so one object collects the whole tree. A
  // message with three fields that holds a nested one with two fields adds 2 to messages and 5 to
  // fields.
  ++c.messages;
  c.fields += m.field_count();
  for (int i = 0; i < m.field_count(); ++i) {
    const FieldDescriptor& f = *m.field(i);
    // A field matches exactly one of the three label checks, while the default check below is
    // independent of them and can match in addition.
    if (f.is_required()) ++c.required;
    if (f.is_repeated()) ++c.repeated;
    if (f.is_optional()) ++c.optional;
    if (f.has_default_value()) ++c.defaults;
  }
  for (int i = 0; i < m.enum_type_count(); ++i) countEnum(*m.enum_type(i), c);
  // Follows the messages declared inside this one, not the types its fields refer to. That way
  // each message is counted once, at its place of declaration, and records that refer to each
  // other cannot cause an endless recursion.
  for (int i = 0; i < m.nested_type_count(); ++i) countMessage(*m.nested_type(i), c);
}

GroupCounts countFile(const FileDescriptor& file) {
  GroupCounts c;
  // Set here because countMessage also runs for nested messages and cannot tell a kind from a part
  // of one.
  c.kinds = file.message_type_count();
  for (int i = 0; i < file.message_type_count(); ++i) countMessage(*file.message_type(i), c);
  // Enumerations declared outside any message would be missed by countMessage, so they are added
  // here to keep the totals complete.
  for (int i = 0; i < file.enum_type_count(); ++i) countEnum(*file.enum_type(i), c);
  return c;
}

// Builds the name under which the descriptor knows its source file: "GuildRecords" gives
// "templates/records/GuildRecords.proto". Both the count test and the kind test compare against
// it, so moving the layout files to another folder means changing this one place.
std::string groupPath(std::string_view group) {
  return "templates/records/" + std::string(group) + ".proto";
}

// The totals are compared separately, so one run shows how a layout moved. If a required field of
// GuildRecords became optional, fields would stay at 192 while required fell from 185 to 184 and
// optional rose from 0 to 1.
TEST(RecordManifest, EachGroupHoldsTheCountedKindsMessagesFieldsAndValues) {
  for (const GroupRow& row : kGroups) {
    SCOPED_TRACE(std::string(row.group));
    // Whichever kind the row names, its descriptor leads to the file that declares the whole
    // group.
    const FileDescriptor* file = row.anyKind()->file();
    // Fatal, because with a descriptor from another group all the counts below would be compared
    // with the wrong file. It ends the whole test, so the rows after it go unchecked in that run.
    ASSERT_EQ(file->name(), groupPath(row.group));
    const GroupCounts got = countFile(*file);
    EXPECT_EQ(got.kinds, row.expected.kinds);
    EXPECT_EQ(got.messages, row.expected.messages);
    EXPECT_EQ(got.fields, row.expected.fields);
    EXPECT_EQ(got.required, row.expected.required);
    EXPECT_EQ(got.optional, row.expected.optional);
    EXPECT_EQ(got.repeated, row.expected.repeated);
    EXPECT_EQ(got.defaults, row.expected.defaults);
    EXPECT_EQ(got.enums, row.expected.enums);
    EXPECT_EQ(got.enumValues, row.expected.enumValues);
    // Enumerations live inside their records; a group declares nothing at file level.
    EXPECT_EQ(file->enum_type_count(), 0);
  }
}

// Works together with the count test. That one ties the expected kinds to what the files really
// declare, and this one shows that the same number of distinct names exists in the listed groups.
// With both passing, a top-level message cannot be missing from kKinds.
TEST(RecordManifest, All178KindsAreTopLevelMessagesOfTheirGroups) {
  // Holds views into the string literals of kKinds, which live as long as the program, so nothing
  // is copied.
  std::set<std::string_view> names;
  int kindsInGroups = 0;
  for (const GroupRow& row : kGroups) kindsInGroups += row.expected.kinds;
  for (const KindRow& row : kKinds) {
    SCOPED_TRACE(std::string(row.kind));
    // insert reports false for a name already present. Without this a repeated row could stand in
    // for a missing kind if rows were merely counted.
    EXPECT_TRUE(names.insert(row.kind).second) << "kind listed twice";
    // The generated pool knows the layouts whose generated code is linked into the program, and it
    // returns null for an unknown name.
    const Descriptor* d = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(
        "client.records." + std::string(row.kind));
    // Fatal, since the lines below dereference the descriptor.
    ASSERT_NE(d, nullptr);
    // Null means that no other message encloses this one.
    EXPECT_EQ(d->containing_type(), nullptr);
    EXPECT_EQ(d->file()->name(), groupPath(row.group));
    // Field 1 of every kind is its template id.
    const FieldDescriptor* id = d->FindFieldByNumber(1);
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->name(), "Id");
    // The exact declared type matters: sint32 is the same C++ integer, but it would encode -1 as
    // one byte where int32 takes ten.
    EXPECT_EQ(id->type(), FieldDescriptor::TYPE_INT32);
    EXPECT_TRUE(id->is_required());
  }
  // Compares distinct names, so the total cannot be reached with repeated rows.
  EXPECT_EQ(names.size(), 178u);
  // This sum comes from the expected column of kGroups, so it catches the two tables drifting
  // apart even if every lookup above succeeded.
  EXPECT_EQ(kindsInGroups, 178);
}

// The data files use only plain varints, fixed32, fixed64 and length-delimited fields, never
// packed, zig-zag or group encodings; a layout edit that brings one in would change the bytes.
bool usesPlainWireForm(const FieldDescriptor& f) {
  // Switches on the declared type rather than the C++ type, because int32, sint32 and sfixed32
  // share a C++ type while their bytes differ.
  switch (f.type()) {
    case FieldDescriptor::TYPE_INT32:
    case FieldDescriptor::TYPE_INT64:
    case FieldDescriptor::TYPE_BOOL:
    case FieldDescriptor::TYPE_ENUM:
    case FieldDescriptor::TYPE_FLOAT:
    case FieldDescriptor::TYPE_DOUBLE:
    case FieldDescriptor::TYPE_STRING:
    case FieldDescriptor::TYPE_BYTES:
    case FieldDescriptor::TYPE_MESSAGE:
      // Packing applies to repeated numbers, bools and enumerations: a packed list is one tag with
      // a length, an unpacked one repeats the tag for every element. For a single field, a string
      // or a message this is true anyway.
      return !f.is_packed();
    // Everything not listed is refused. That covers sint32 and groups, but also uint32, fixed32
    // and fixed64 as declared types, so a layout that starts to use one of them has to be admitted
    // here first.
    default:
      return false;
  }
}

// Checks a message and then the messages nested in it. Failures are not fatal and give the field's
// full name, so one run lists every offending field, even where several records use the same short
// name.
void expectPlainWireForms(const Descriptor& m) {
  for (int i = 0; i < m.field_count(); ++i)
    EXPECT_TRUE(usesPlainWireForm(*m.field(i))) << m.field(i)->full_name();
  for (int i = 0; i < m.nested_type_count(); ++i) expectPlainWireForms(*m.nested_type(i));
}

TEST(RecordManifest, NoFieldIsPackedZigZagOrGroup) {
  for (const GroupRow& row : kGroups) {
    const FileDescriptor* file = row.anyKind()->file();
    // The syntax decides what an unmarked field means: proto3 packs repeated numbers by default
    // and has no required label, so switching a file would change its bytes without any edit to a
    // field.
    EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO2) << row.group;
    // Passing the top-level messages is enough, since the helper reaches the nested ones itself.
    for (int i = 0; i < file->message_type_count(); ++i) expectPlainWireForms(*file->message_type(i));
  }
}

}  // namespace
