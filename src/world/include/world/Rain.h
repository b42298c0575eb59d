// The rain surface of the environment shaders: switches their rain variant on while enabled and
// feeds them the ripple texture and the wetness, intensity and porosity of the surfaces.
#pragma once

#include <memory>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/bundles/Asset.h"

namespace client {

class Rain : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  float Wetness = 0.3f;
  float Porosity = 1.0f;
  float RainIntensity = 100.0f;

  const glm::vec4& RainParamter() const { return _RainParamter; }

 private:
  std::shared_ptr<engine::Asset> _RaindropRippleTex;
  glm::vec4 _RainParamter{0.0f};
};

// A texture packaged with the application ("<path>.json" in the texture's JSON form), or null (logged).
std::shared_ptr<engine::Asset> LoadPackagedTexture(std::string_view path);

}  // namespace client
