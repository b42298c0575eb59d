/*
 * Loads the lightmap asset named by a SceneConfig and installs it as the engine's lightmaps.
 * OnEnable starts an asynchronous request through a replaceable loader function, OnLoaded pairs
 * the textures and applies the mesh and terrain data, and OnDestroy takes the lightmaps down
 * again. The pending flag and the kept asset together stop a repeated enable from loading twice.
 */
#include "world/LightMapAssetLoader.h"

#include "assets/CAssetBundleManager.h"

namespace client {
namespace {

// SetAssetLoader overwrites this static through the returned reference, so a replacement affects
// only requests made after it.
ScenesBlocksManager::AssetLoader& Loader() {
  static ScenesBlocksManager::AssetLoader loader = [](std::string_view path, ScenesBlocksManager::Completion done,
                                                      bool instantiate, std::string_view bundle) {
    CAssetBundleManager::AsyncLoadResource(path, std::move(done), instantiate, bundle);
  };
  return loader;
}

}  // namespace

void LightMapAssetLoader::SetAssetLoader(ScenesBlocksManager::AssetLoader loader) { Loader() = std::move(loader); }

void LightMapAssetLoader::DeclareFields(engine::FieldList<LightMapAssetLoader>& fields) {
  fields.Add("_Config", &LightMapAssetLoader::_Config);
}

void LightMapAssetLoader::OnEnable() {
  if (_LightMapAsset != nullptr || requested_) return;
  SceneConfig* config = _Config.Get() != nullptr ? _Config.Get() : GetComponent<SceneConfig>();
  if (config == nullptr || config->_LightmapConfig._LightmapAssetName.empty()) return;
  _Config = config;
  // Set before the call, because a loader that completes at once runs OnLoaded inside it, and
  // setting the flag afterwards would leave it stuck.
  requested_ = true;
  const engine::Handle<LightMapAssetLoader> self(this);
  Loader()(config->_LightmapConfig._LightmapAssetName,
           [self](engine::Object* asset) {
             // A loader destroyed while its asset loaded has nothing to install.
             if (LightMapAssetLoader* loader = self.Get()) loader->OnLoaded(asset);
           },
           false, "scenes");
}

void LightMapAssetLoader::OnLoaded(engine::Object* asset) {
  requested_ = false;
  // An asset of another type casts to null and leaves the installed lightmaps alone; with the flag
  // cleared, the next OnEnable may ask again.
  _LightMapAsset = std::dynamic_pointer_cast<engine::LightMapAsset>(engine::Asset::Keep(asset));
  SceneConfig* config = _Config.Get();
  if (_LightMapAsset == nullptr || config == nullptr) return;
  const auto& white = engine::LightmapSettings::WhiteTexture();
  const auto& far = _LightMapAsset->_LightmapFar;
  const auto& near = _LightMapAsset->_LightmapNear;
  _LightMapDatas.clear();
  // The far list sets the count: three far and two near textures give three slots, the last with
  // white as its near texture.
  for (size_t i = 0; i < far.size(); ++i) {
    // A slot without its texture shows white rather than reading past the lists.
    _LightMapDatas.push_back({far[i] != nullptr ? far[i] : white, i < near.size() && near[i] != nullptr ? near[i] : white});
  }
  engine::LightmapSettings::SetMode(static_cast<engine::LightmapsMode>(config->_LightmapConfig._LightmapMode));
  engine::LightmapSettings::SetLightmaps(_LightMapDatas);
  _SetLightMap = true;
  ApplyLightmapInfos(config->_LightmapConfig._MeshLightmapInfos, config->_LightmapConfig._TerrainLightmapInfos);
  engine::LightmapSettings::RefreshGlobalIllumination();
}

void LightMapAssetLoader::OnDestroy() {
  // A loader that never installed anything must not wipe lightmaps that something else set.
  if (_SetLightMap) engine::LightmapSettings::SetLightmaps({});
  _LightMapAsset.reset();
  _Config.Reset();
  _LightMapDatas.clear();
}

}  // namespace client
