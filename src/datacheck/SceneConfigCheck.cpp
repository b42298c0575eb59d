/*
 * Keeps a detached copy of the SceneConfig of each scene prefab passed to DoCheckScene, keyed by
 * scene path. The first copy made for a path stays and later checks of that path leave it alone.
 * Listing returns raw pointers to these copies, so they are good only while the copies live.
 */
#include "datacheck/SceneConfigCheck.h"

#include "engine/SceneObject.h"

namespace client {

void SceneConfigCheck::Init() {
  _SceneData = LoadSceneTemplateRecords();
  _WeatherConfig = WeatherSystemConfig();
  scenewalk::LoadWeatherConfig(_WeatherConfig);
}

std::shared_ptr<const SceneConfig> SceneConfigCheck::Snapshot(const SceneConfig& config) {
  // Fields are copied one by one, so a field added to SceneConfig keeps its default here until it
  // is listed too.
  auto copy = std::make_shared<SceneConfig>();
  copy->BundleName = config.BundleName;
  copy->_SceneType = config._SceneType;
  copy->_LightRegionName = config._LightRegionName;
  copy->_TexCount = config._TexCount;
  copy->_LightmapConfig = config._LightmapConfig;
  copy->_RegionIdGroup = config._RegionIdGroup;
  copy->_BlockPositionList = config._BlockPositionList;
  return copy;
}

engine::Routine SceneConfigCheck::DoCheckScene(std::string scenePath, engine::SceneObject* copy) {
  const SceneConfig* config = scenewalk::SceneConfigOf(scenePath, *copy);
  if (config == nullptr) co_return;
  if (_DicSceneConfig.find(scenePath) == _DicSceneConfig.end()) _DicSceneConfig.emplace(scenePath, Snapshot(*config));
  co_await engine::NextFrame{};
}

std::map<std::string, const SceneConfig*, CultureLess> SceneConfigCheck::Listing() const {
  std::map<std::string, const SceneConfig*, CultureLess> listing;
  for (const auto& [path, config] : _DicSceneConfig) listing.emplace(path, config.get());
  return listing;
}

}  // namespace client
