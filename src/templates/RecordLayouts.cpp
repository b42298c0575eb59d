/*
 * Turns a record kind's name into its protobuf message descriptor. The list of schema files is
 * built once, on first use, and a lookup walks it until a file knows the name.
 */
#include "templates/RecordLayouts.h"

#include <string>

#include "templates/RecordGroups.h"

namespace client {

// A message's file descriptor covers every message declared beside it, so one kind per group
// reaches the whole group. A kind whose schema file has no row here can't be found.
const std::vector<const google::protobuf::FileDescriptor*>& RecordLayouts::Files() {
  // One kind of each record group, one row per group.
  static const std::vector<const google::protobuf::FileDescriptor*> files = {
      records::User::descriptor()->file(),
      records::FestivalActivity::descriptor()->file(),
      records::Actor::descriptor()->file(),
      records::AttachedProperty::descriptor()->file(),
      records::CharmField::descriptor()->file(),
      records::Faction::descriptor()->file(),
      records::CountGroup::descriptor()->file(),
      records::Enchant::descriptor()->file(),
      records::ExecutionUnit::descriptor()->file(),
      records::GuildBattle::descriptor()->file(),
      records::Fund::descriptor()->file(),
      records::DungeonIntroductionPopup::descriptor()->file(),
      records::Asset::descriptor()->file(),
      records::ExpFind::descriptor()->file(),
      records::QuestChapter::descriptor()->file(),
      records::Quest::descriptor()->file(),
      records::Achievement::descriptor()->file(),
      records::PublicDrop::descriptor()->file(),
      records::Scene::descriptor()->file(),
      records::ScriptCalendar::descriptor()->file(),
      records::SensitiveWord::descriptor()->file(),
      records::ActivityPage::descriptor()->file(),
      records::Rune::descriptor()->file(),
      records::ActivityStore::descriptor()->file(),
  };
  return files;
}

// Matches top-level messages by their short name, without the package. If two files declared the
// same name, the earlier row would win. An unknown kind gives null, so test the result before use.
const google::protobuf::Descriptor* RecordLayouts::FindKind(std::string_view kind) {
  for (const google::protobuf::FileDescriptor* file : Files()) {
    if (const auto* found = file->FindMessageTypeByName(std::string(kind))) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace client
