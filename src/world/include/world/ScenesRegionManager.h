// The two region files of the current scene (light regions choose the weather looks, block regions
// restrict where blocks stream in) and the regions of the host player. 0 means no region: a
// missing or damaged file answers 0 for the whole scene.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "world/FileMapRegion.h"

namespace client {

class ScenesRegionManager : public Singleton<ScenesRegionManager> {
 public:
  // Reads "<ResPath>/Maps/<name>.lightregion" and ".blockregion", regions of id 0 left out.
  void Init(std::string_view lightRegionName);
  void Clear();

  int32_t CurLightmapRegionID() const;
  int32_t CurBlockReigionID() const;

  bool HasStaticLightMapRegion() const { return _HasStaticLightMapRegion; }
  bool HasBlockLoadingRegionFile() const { return _HasBlockLoadingRegionFile; }

  // Reads a region file by path; a failure is logged with the path and answers false.
  static bool ReadFile(const std::string& path, bool skipId0, FileMapRegion& into);

 private:
  std::unique_ptr<FileMapRegion> _StaticLightMapRegionFile;
  std::unique_ptr<FileMapRegion> _BlockLoadingRegionFile;
  bool _HasStaticLightMapRegion = false;
  bool _HasBlockLoadingRegionFile = false;
};

}  // namespace client
