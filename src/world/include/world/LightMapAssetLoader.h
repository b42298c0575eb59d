// On a scene root that is not streamed: loads the scene's lightmap asset when enabled and installs
// one lightmap slot per colour texture, then applies the configured renderers' and terrains'
// lightmap settings; the slots are cleared when the component goes.
#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/bundles/LightMapAsset.h"
#include "engine/render/LightmapSettings.h"
#include "world/SceneConfig.h"
#include "world/ScenesBlocksManager.h"

namespace client {

class LightMapAssetLoader : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }

  bool _SetLightMap = false;
  std::shared_ptr<engine::LightMapAsset> _LightMapAsset;
  engine::Handle<SceneConfig> _Config;
  std::vector<engine::LightmapData> _LightMapDatas;

  // Where the asset is requested; the bundle manager unless a test replaces it.
  static void SetAssetLoader(ScenesBlocksManager::AssetLoader loader);

  static void DeclareFields(engine::FieldList<LightMapAssetLoader>& fields);

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OnLoaded(engine::Object* asset);
  bool requested_ = false;
};

}  // namespace client
