// The snow surface of the environment shaders: switches their snow variant on while enabled and
// feeds them the two snow textures and the density.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/bundles/Asset.h"

namespace client {

class Snow : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  float SnowDensity = 0.1f;

 private:
  std::shared_ptr<engine::Asset> _SnowTexUpperFace, _SnowTexSideFace;
};

}  // namespace client
