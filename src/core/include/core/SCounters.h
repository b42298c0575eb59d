// Counts the native navigation and collision objects made and freed (meshes, queries, crowds,
// skill shapes), so a leak shows in the memory census as an imbalance.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/Singleton.h"

namespace client {

enum class EnumCountType : std::int32_t {
  CreateShape = 0,
  DestroyShape = 1,
  CreateNavQuery = 2,
  ClearNavQuery = 3,
  LoadNavMeshFromMemory = 4,
  ClearNavMesh = 5,
  CreateCrowd = 6,
  ClearCrowd = 7,
  crowdAddAgent = 8,
  crowdRemoveAgent = 9,
  luadllCountMax = 10,
};

const char* EnumCountTypeName(EnumCountType kind);

class SCounters : public Singleton<SCounters> {
 public:
  void Increase(EnumCountType kind) { ++counts_[kind]; }
  std::int64_t GetCount(EnumCountType kind) const;
  // "GetLuaDllCounterStr: " then " {name}:{count} " for every kind.
  std::string GetLuaDllCounterStr() const;

 private:
  std::map<EnumCountType, std::int64_t> counts_;
};

}  // namespace client
