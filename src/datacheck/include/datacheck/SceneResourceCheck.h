// The rules of the scene resource step: terrain textures, the sky boxes of the looks a scene's
// light regions use, and the materials of the scene's renderers (its blocks', or its own when it
// is not streamed in blocks).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "datacheck/CultureOrder.h"
#include "datacheck/OrderedMap.h"
#include "datacheck/ResourceCheckRecords.h"
#include "datacheck/SceneWalk.h"
#include "datacheck/TextureInfo.h"
#include "engine/Routine.h"
#include "world/WeatherSystemConfig.h"

namespace engine {
class SceneObject;
}

namespace client {

class SceneConfig;

// Findings of one kind within one pass: each key is reported once, in the order first met.
class KeyedMessages {
 public:
  void Add(const std::string& key, const std::string& message) {
    if (keys_.Add(key)) text_ += message;
  }
  const std::string& Text() const { return text_; }

 private:
  OrderedSet keys_;
  std::string text_;
};

// The three renderer findings (missing material, missing shader, error shader) of one pass.
struct RendererFindings {
  KeyedMessages materialMissing, shaderMissing, shaderError;
  std::string Text() const { return materialMissing.Text() + shaderMissing.Text() + shaderError.Text(); }
};

class SceneResourceCheck : public Singleton<SceneResourceCheck> {
 public:
  scenewalk::SceneRecords _SceneData;
  WeatherSystemConfig _WeatherConfig;
  std::vector<OrderedMap<STextureInfo2Set>> _DuplicateTextureList;
  int32_t TextureLimit = 1024;
  std::map<std::string, std::vector<CDetailTerrainInfo>, CultureLess> _DicTerrainInfo;
  std::string _ErrorString;

  void Init(int32_t textureLimit);
  const WeatherData* GetEffectByID(int32_t effectId) const { return _WeatherConfig.Find(effectId); }
  void AddErrorString(const std::string& text) { _ErrorString += text; }

  engine::Routine DoCheckScene(std::string scenePath, engine::SceneObject* copy);
  engine::Routine DoCheckTerrains(std::string scenePath, engine::SceneObject* copy);
  engine::Routine DoCheckSceneConfig(std::string scenePath, const SceneConfig* config);
  engine::Routine DoCheckBlockRenderers(std::string scenePath, const SceneConfig* config);
  engine::Routine DoCheckOwnRenderers(std::string scenePath, engine::SceneObject* copy);

  // The material rules over every mesh renderer below `root`.
  static void CheckRenderers(const std::string& scenePath, const engine::SceneObject& root, RendererFindings& out);
  // A shader name the rules call broken: an error shader that is not one of the standard ones.
  static bool IsErrorShader(const std::string& shaderName) {
    return shaderName.find("Standard") == std::string::npos && shaderName.find("ErrorShader") != std::string::npos;
  }
};

}  // namespace client
