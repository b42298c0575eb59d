/*
 * Drives the shader state for wet and snowy surfaces, and keeps an object at the host player's
 * position. Rain and Snow work alike: OnEnable loads textures through LoadPackagedTexture and
 * switches on a shader keyword, Update publishes textures and parameters as globals, and OnDisable
 * switches the keyword off again while the textures stay loaded.
 */
#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "core/NiloDebuger.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/bundles/AssetCodec.h"
#include "engine/render/ShaderGlobals.h"
#include "core/scene/Main.h"
#include "world/FollowHostPlayer.h"
#include "world/Rain.h"
#include "world/Snow.h"

namespace client {

using engine::ShaderGlobals;

// Reads the text, parses it as JSON, extracts the payload and decodes it. Null means that there is
// no engine or that one of these steps failed; the failed steps are logged.
std::shared_ptr<engine::Asset> LoadPackagedTexture(std::string_view path) {
  engine::Engine* engine = engine::Engine::Current();
  if (engine == nullptr) return nullptr;
  const std::optional<std::string> text = engine->GetResources().LoadText(path);
  if (!text) {
    NiloDebuger::LogErrorFormat("packaged texture {0} is missing", path);
    return nullptr;
  }
  std::string error;
  // With exceptions turned off, bad text gives a discarded value, which is tested below.
  const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  const std::optional<std::string> payload =
      json.is_discarded() ? std::nullopt : engine::AssetCodec::TexturePayloadFromJson(json, error);
  std::shared_ptr<engine::Asset> texture;
  if (payload) {
    // "SceneEffect/SnowTexUpperFace" gives "SnowTexUpperFace". Without a slash, npos + 1 wraps to
    // 0 and the whole path is the name.
    const std::string name(path.substr(path.find_last_of('/') + 1));
    const engine::BundleEntry entry{name, engine::AssetKind::Texture, 0, payload->size(), 0};
    texture = engine::AssetCodec::Decode(entry, *payload, error);
  }
  if (!texture) NiloDebuger::LogErrorFormat("packaged texture {0} is unreadable: {1}", path, error.empty() ? "not JSON" : error);
  return texture;
}

void Rain::OnEnable() {
  // A failed load leaves the pointer null, so the next enable tries again.
  if (!_RaindropRippleTex) _RaindropRippleTex = LoadPackagedTexture("SceneEffect/RaindropRippleTex");
  ShaderGlobals::EnableKeyword("RAIN_SURFACE_ON");
}

void Rain::OnDisable() { ShaderGlobals::DisableKeyword("RAIN_SURFACE_ON"); }

void Rain::Update() {
  if (!_RaindropRippleTex) return;
  static const int ripple = ShaderGlobals::PropertyToID("_RaindropRipple");
  static const int paramters = ShaderGlobals::PropertyToID("_RainParamters");
  ShaderGlobals::SetTexture(ripple, _RaindropRippleTex);
  // Wetness is inverted and limited: 0.75 gives 0.25, and 1 or more gives 0. Porosity is treated
  // the same way, while RainIntensity goes through unchanged.
  _RainParamter.x = std::clamp(1.0f - Wetness, 0.0f, 1.0f);
  _RainParamter.y = RainIntensity;
  _RainParamter.z = std::clamp(1.0f - Porosity, 0.0f, 1.0f);
  ShaderGlobals::SetVector(paramters, _RainParamter);
}

void Snow::OnEnable() {
  if (!_SnowTexUpperFace) _SnowTexUpperFace = LoadPackagedTexture("SceneEffect/SnowTexUpperFace");
  if (!_SnowTexSideFace) _SnowTexSideFace = LoadPackagedTexture("SceneEffect/SnowTexSideFace");
  ShaderGlobals::EnableKeyword("SNOW_SURFACE_ON");
}

void Snow::OnDisable() { ShaderGlobals::DisableKeyword("SNOW_SURFACE_ON"); }

void Snow::Update() {
  // Both textures are needed; with one missing, no snow value is published.
  if (!_SnowTexUpperFace || !_SnowTexSideFace) return;
  static const int upper = ShaderGlobals::PropertyToID("_SnowTexUpperFace");
  static const int side = ShaderGlobals::PropertyToID("_SnowTexSideFace");
  static const int density = ShaderGlobals::PropertyToID("_SnowDensity");
  ShaderGlobals::SetTexture(upper, _SnowTexUpperFace);
  ShaderGlobals::SetTexture(side, _SnowTexSideFace);
  ShaderGlobals::SetFloat(density, SnowDensity);
}

void FollowHostPlayer::LateUpdate() {
  // The host is fetched again whenever the handle is empty, so a player that appears late or is
  // replaced gets picked up.
  if (HostPlayer.Get() == nullptr) HostPlayer = Main::HostPalyer;
  if (const engine::Transform* host = HostPlayer.Get()) {
    GetSceneObject().GetTransform().SetLocalPosition(host->LocalPosition());
  }
}

}  // namespace client
