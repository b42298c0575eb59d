/*
 * Gives cut-scene code one shared place for reading files, building resource paths, loading assets
 * and starting the post-process effect. Each of these calls uses its replaceable callback if one
 * is set and otherwise goes to the regular subsystem.
 */
#include "cutscene/CutsceneServices.h"

#include <filesystem>

#include "assets/CAssetBundleManager.h"
#include "core/Util.h"
#include "engine/bundles/Asset.h"
#include "world/DynamicEffectManager.h"

namespace client {

CutsceneServices& CutsceneServices::Current() {
  static CutsceneServices services;
  return services;
}

std::optional<std::string> CutsceneServices::ReadFile(const std::string& path) const {
  // A callback that is set has the last word: its empty result is returned as it is, without
  // trying the disk.
  return readFile ? readFile(path) : Util::ReadFileText(path);
}

std::string CutsceneServices::FullResPath(std::string_view base, std::string_view name) const {
  if (fullResPath) return fullResPath(base, name);
  return (std::filesystem::path(ResPath()) / base / name).string();
}

void CutsceneServices::LoadAsset(std::string_view path, std::string_view bundle, LoadDone done) const {
  if (loadAsset) {
    loadAsset(path, bundle, std::move(done));
    return;
  }
  CAssetBundleManager::AsyncLoadResource(path, std::move(done), false, bundle);
}

std::shared_ptr<engine::Asset> CutsceneServices::SyncLoadAsset(std::string_view path, std::string_view bundle) const {
  if (syncLoadAsset) return syncLoadAsset(path, bundle);
  return CAssetBundleManager::SyncLoadAssetFromBundle<engine::Asset>(path, bundle, false);
}

void CutsceneServices::EnterCGEffect(int lookId, const std::vector<PostProcessLook*>& chains) const {
  if (enterCGEffect) {
    enterCGEffect(lookId, chains);
    return;
  }
  DynamicEffectManager::Instance().EnterCGEffect(lookId, chains);
}

// Judges the text of the name alone and does not touch the disk. "intro/a.mp4" passes and
// "../a.mp4" fails, while "a..b.mp4" passes because ".." counts only as a whole path part.
bool IsVideoNameInsideFolder(std::string_view name) {
  const std::filesystem::path path(name);
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
  // Where the platform's path type knows no drive letters, "C:a.mp4" has no root name, so the
  // colon is tested directly.
  if (name.find(':') != std::string_view::npos) return false;
  for (const std::filesystem::path& part : path) {
    if (part == "..") return false;
  }
  return true;
}

}  // namespace client
