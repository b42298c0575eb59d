/*
 * Looks up counters by kind and lists them as one line of text. A kind with no entry in the map
 * reads as zero.
 */
#include "core/SCounters.h"

#include "core/NiloText.h"

namespace client {

namespace {
// Indexed by the enum's numeric value, so the order here must follow the enum. A value past the
// end gets an empty name.
constexpr const char* kNames[] = {
    "CreateShape",    "DestroyShape", "CreateNavQuery", "ClearNavQuery", "LoadNavMeshFromMemory",
    "ClearNavMesh",   "CreateCrowd",  "ClearCrowd",     "crowdAddAgent", "crowdRemoveAgent",
    "luadllCountMax",
};
}  // namespace

const char* EnumCountTypeName(EnumCountType kind) {
  const auto index = static_cast<std::size_t>(kind);
  return index < std::size(kNames) ? kNames[index] : "";
}

std::int64_t SCounters::GetCount(EnumCountType kind) const {
  const auto it = counts_.find(kind);
  return it == counts_.end() ? 0 : it->second;
}

std::string SCounters::GetLuaDllCounterStr() const {
  std::string text = "GetLuaDllCounterStr: ";
  // luadllCountMax only ends the loop and is not listed itself, so it has to stay behind the real
  // kinds.
  for (int kind = 0; kind < static_cast<int>(EnumCountType::luadllCountMax); ++kind) {
    const auto type = static_cast<EnumCountType>(kind);
    text += NiloText::FormatLocal(" {0}:{1} ", EnumCountTypeName(type), GetCount(type));
  }
  return text;
}

}  // namespace client
