// The scene configuration listing: the configuration of every walked scene, kept by value so the
// listing can be written after the scenes' copies are gone.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "datacheck/CultureOrder.h"
#include "datacheck/SceneWalk.h"
#include "engine/Routine.h"
#include "world/SceneConfig.h"
#include "world/WeatherSystemConfig.h"

namespace client {

class SceneConfigCheck : public Singleton<SceneConfigCheck> {
 public:
  scenewalk::SceneRecords _SceneData;
  WeatherSystemConfig _WeatherConfig;
  std::map<std::string, std::shared_ptr<const SceneConfig>, CultureLess> _DicSceneConfig;
  std::string _ErrorString;

  void Init();
  const WeatherData* GetEffectByID(int32_t effectId) const { return _WeatherConfig.Find(effectId); }
  void AddErrorString(const std::string& text) { _ErrorString += text; }
  engine::Routine DoCheckScene(std::string scenePath, engine::SceneObject* copy);
  // The recorded configurations as the listing writer takes them.
  std::map<std::string, const SceneConfig*, CultureLess> Listing() const;
  // A detached copy of what the listing reads of a configuration.
  static std::shared_ptr<const SceneConfig> Snapshot(const SceneConfig& config);
};

}  // namespace client
