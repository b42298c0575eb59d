/*
 * Loads two region maps for a scene, one for lightmaps and one for block loading, and tells in
 * which region of each the host stands. Init reads both, each query looks up the host's position
 * anew, and Clear drops them. The shared WorldServices object is also created here, on first use.
 */
#include "world/ScenesRegionManager.h"

#include "core/NiloDebuger.h"
#include "core/Util.h"
#include "core/scene/Main.h"
#include "world/WorldServices.h"

namespace client {

WorldServices& WorldServices::Current() {
  static WorldServices services;
  return services;
}

// A file that cannot be opened gives false without a message; one whose content cannot be parsed
// is also logged.
bool ScenesRegionManager::ReadFile(const std::string& path, bool skipId0, FileMapRegion& into) {
  const auto bytes = Util::ReadFile(path);
  if (!bytes) return false;
  std::string error;
  if (!into.ReadFromMemory(*bytes, skipId0, error)) {
    NiloDebuger::LogError("region file " + path + " could not be read: " + error);
    return false;
  }
  return true;
}

void ScenesRegionManager::Init(std::string_view lightRegionName) {
  // The name "town" leads to town.lightregion and town.blockregion under Maps, and either may be
  // absent without affecting the other.
  const std::string base = WorldServices::Current().ResPath() + "/Maps/" + std::string(lightRegionName);
  _StaticLightMapRegionFile = std::make_unique<FileMapRegion>();
  _BlockLoadingRegionFile = std::make_unique<FileMapRegion>();
  _HasStaticLightMapRegion = ReadFile(base + ".lightregion", true, *_StaticLightMapRegionFile);
  _HasBlockLoadingRegionFile = ReadFile(base + ".blockregion", true, *_BlockLoadingRegionFile);
}

void ScenesRegionManager::Clear() {
  _StaticLightMapRegionFile.reset();
  _BlockLoadingRegionFile.reset();
  _HasStaticLightMapRegion = false;
  _HasBlockLoadingRegionFile = false;
}

namespace {

// Returns 0 without a host or a usable file. The present flag is needed because Init keeps the map
// object even when reading it failed.
int32_t HostRegion(bool present, const std::unique_ptr<FileMapRegion>& file) {
  const engine::Transform* host = Main::HostPalyer.Get();
  if (host == nullptr || !present || file == nullptr) return 0;
  const glm::vec3 p = host->Position();
  return file->InWhichLightRegion(p.x, p.z);
}

}  // namespace

int32_t ScenesRegionManager::CurLightmapRegionID() const {
  return HostRegion(_HasStaticLightMapRegion, _StaticLightMapRegionFile);
}

int32_t ScenesRegionManager::CurBlockReigionID() const {
  return HostRegion(_HasBlockLoadingRegionFile, _BlockLoadingRegionFile);
}

}  // namespace client
