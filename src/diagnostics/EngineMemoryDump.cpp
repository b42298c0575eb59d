/*
 * Writes snapshots of the engine's objects, components, textures and materials to text files. Each
 * dump takes its own census, groups or sorts the entries, collects its lines in a CensusWriter and
 * puts them on disk in one Commit at the end, so a failure before that leaves the previous file
 * untouched. Objects and components refer to their owners by index into the census, so those
 * indices mean something only together with the census they came from. Commit throws on a disk
 * error, and the dumps let that pass to their caller.
 */
#include "diagnostics/EngineMemoryDump.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "core/NiloDebuger.h"

namespace client {
namespace {

// The lines of one census file, written whole at the end.
class CensusWriter {
 public:
  void Line(std::string_view text) {
    text_.append(text);
    text_.push_back('\n');
  }
  void Row(std::string_view first, std::string_view second) {
    text_.push_back('\t');
    text_.append(first);
    text_.append("\t\t");
    text_.append(second);
    text_.push_back('\n');
  }

  // Replaces `fileName` by the text: written beside it first, so that a disk that fills or a
  // folder that vanished leaves no truncated census behind.
  void Commit(const std::string& fileName) const {
    // Adding ".tmp" to the full name keeps the temporary in the target's folder, so the rename
    // need not cross file systems.
    const std::filesystem::path target(fileName);
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      if (!out) throw std::runtime_error("cannot create the census file " + temporary.string());
      out.write(text_.data(), static_cast<std::streamsize>(text_.size()));
      // Closing flushes what the stream still buffers, so a full disk may show up only here; the
      // state has to be tested after it.
      out.close();
      if (!out) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw std::runtime_error("cannot write the census file " + temporary.string());
      }
    }
    // The error_code form of rename does not throw, which leaves room to remove the temporary
    // first. The removal has its own code so that the rename's reason survives for the message.
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw std::runtime_error("cannot replace the census file " + fileName + ": " + error.message());
    }
  }

 private:
  std::string text_;
};

}  // namespace

std::string EngineMemoryDump::GetCountString(std::string_view name, int count) {
  return std::string(name) + ":\t\t" + std::to_string(count);
}

// Follows the parent indices up to a root, whose parent is negative, and joins the names from the
// object outward: Sword under Hand under Hero gives "Sword -> Hand -> Hero" and sets topName to
// "Hero". A root gives its own name for both. `object` must be a valid index into the census.
std::string EngineMemoryDump::GetGameObjectFullName(const engine::ObjectCensus& census, int object,
                                                    std::string& topName) {
  const engine::CensusObject* at = &census.objects[static_cast<size_t>(object)];
  std::string fullName = at->name;
  while (at->parent >= 0) {
    at = &census.objects[static_cast<size_t>(at->parent)];
    fullName += " -> ";
    fullName += at->name;
  }
  topName = at->name;
  return fullName;
}

// The name carries no year and no zero padding: kind 2 on 5 March at 14:07:09 gives
// "TEX-3-5_14_7_9.csv", with one added because tm_mon counts from 0. A kind outside 0 to 3 gives
// an empty name.
std::string EngineMemoryDump::FileName(int kind, const std::tm& localTime) {
  static constexpr std::string_view kPrefixes[] = {"GAMEOBJ-", "COMPONENT-", "TEX-", "MAT-"};
  if (kind < 0 || kind > 3) return "";
  const std::string_view extension = kind < 2 ? ".txt" : ".csv";
  return std::string(kPrefixes[kind]) + std::to_string(localTime.tm_mon + 1) + "-" + std::to_string(localTime.tm_mday) +
         "_" + std::to_string(localTime.tm_hour) + "_" + std::to_string(localTime.tm_min) + "_" +
         std::to_string(localTime.tm_sec) + std::string(extension);
}

void EngineMemoryDump::DumpGameObjects(const std::string& fileName, int timerCount, int lateTimerCount) {
  const engine::ObjectCensus census = engine::ObjectCensus::Take();
  CensusWriter out;
  out.Line(GetCountString("EntryPoint.Instance._TimerList", timerCount));
  out.Line(GetCountString("EntryPoint.Instance._LateTimerList", lateTimerCount));
  // Line adds its own newline, so this leaves two empty lines.
  out.Line("\n");

  const int count = static_cast<int>(census.objects.size());
  NiloDebuger::LogWarningFormat("Num GameObject: {0}", count);
  out.Line("Num GameObject: " + std::to_string(count));

  std::map<std::string, int> topLevelCounts;
  std::vector<SGameObjectInfo> records;
  records.reserve(census.objects.size());
  // One pass serves both sections: each object counts towards the root it hangs under, a root
  // towards itself, and leaves a record for the list.
  for (int i = 0; i < count; ++i) {
    std::string topName;
    std::string fullName = GetGameObjectFullName(census, i, topName);
    ++topLevelCounts[topName];
    const engine::CensusObject& object = census.objects[static_cast<size_t>(i)];
    records.push_back(SGameObjectInfo{object.instanceId, object.name, std::move(fullName)});
  }
  // Sorting by name first brings like-named objects together wherever they hang; the path and then
  // the instance id break ties.
  std::sort(records.begin(), records.end(), [](const SGameObjectInfo& a, const SGameObjectInfo& b) {
    if (const int byName = a.name.compare(b.name); byName != 0) return byName < 0;
    if (const int byFull = a.fullName.compare(b.fullName); byFull != 0) return byFull < 0;
    return a.instanceId < b.instanceId;
  });

  out.Line("\nGameObject TopLevel Count:");
  for (const auto& [name, objects] : topLevelCounts) out.Row(name, std::to_string(objects));
  out.Line("\nGameObject List:");
  for (const SGameObjectInfo& record : records) out.Row(record.name, record.fullName);
  out.Commit(fileName);
}

void EngineMemoryDump::DumpComponents(const std::string& fileName) {
  const engine::ObjectCensus census = engine::ObjectCensus::Take();
  // The groups point into census.components, so the census must stay alive and unchanged until the
  // last row is built. The map puts the types in name order.
  std::map<std::string, std::vector<const engine::CensusComponent*>> groups;
  int total = 0;
  for (const engine::CensusComponent& component : census.components) {
    // A component without a type name is left out of the total as well as the rows.
    if (component.typeName.empty()) continue;
    groups[component.typeName].push_back(&component);
    ++total;
  }
  CensusWriter out;
  NiloDebuger::LogWarningFormat("Num Component: {0}", total);
  out.Line("\nNum Component: " + std::to_string(total));
  for (const auto& [type, members] : groups) out.Row(type, std::to_string(members.size()));

  std::map<std::string, int> topLevelCounts;
  std::vector<std::pair<std::string, std::string>> records;
  records.reserve(static_cast<size_t>(total));
  for (const auto& [type, members] : groups) {
    for (const engine::CensusComponent* component : members) {
      std::string topName;
      std::string fullName = GetGameObjectFullName(census, component->object, topName);
      // This counts components, not objects: a root whose tree carries three components gets 3.
      ++topLevelCounts[topName];
      records.emplace_back("[" + type + "] " + component->name, std::move(fullName));
    }
  }
  out.Line("\nGameObject TopLevel Count:");
  for (const auto& [name, components] : topLevelCounts) out.Row(name, std::to_string(components));
  out.Line("\nComponent List:");
  for (const auto& [label, fullName] : records) out.Row(label, fullName);
  out.Commit(fileName);
}

// Writes one row for each distinct STextureInfo, with the number of different instance ids that
// share it. Rows keep the order in which the census first meets them, hence a searched vector and
// not a map.
void EngineMemoryDump::DumpTextures(const std::string& fileName) {
  const engine::ObjectCensus census = engine::ObjectCensus::Take();
  std::vector<std::pair<STextureInfo, std::set<int>>> groups;
  for (const engine::CensusTexture& texture : census.textures) {
    const STextureInfo info{texture.name, texture.format, texture.width, texture.height};
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& group) { return group.first == info; });
    // insert returns the position of the new element, which is right even when the vector has
    // moved its storage.
    if (it == groups.end()) it = groups.insert(groups.end(), {info, {}});
    it->second.insert(texture.instanceId);
  }
  // The logged figure counts census entries, so it can be higher than the number of rows.
  NiloDebuger::LogWarningFormat("TexturesCount: {0}", static_cast<int>(census.textures.size()));
  CensusWriter out;
  for (const auto& [info, ids] : groups) {
    out.Line(info.name + "," + engine::TextureFormatName(info.format) + "," + std::to_string(info.width) + "," +
             std::to_string(info.height) + "," + std::to_string(ids.size()));
  }
  out.Commit(fileName);
}

// Groups by name alone, so different materials with one name share a row: three instances named
// Stone give "Stone,3". The set counts a repeated id once.
void EngineMemoryDump::DumpMaterials(const std::string& fileName) {
  const engine::ObjectCensus census = engine::ObjectCensus::Take();
  std::vector<std::pair<std::string, std::set<int>>> groups;
  for (const engine::CensusMaterial& material : census.materials) {
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& group) { return group.first == material.name; });
    if (it == groups.end()) it = groups.insert(groups.end(), {material.name, {}});
    it->second.insert(material.instanceId);
  }
  NiloDebuger::LogWarningFormat("MaterialsCount: {0}", static_cast<int>(census.materials.size()));
  CensusWriter out;
  for (const auto& [name, ids] : groups) out.Line(name + "," + std::to_string(ids.size()));
  out.Commit(fileName);
}

}  // namespace client
