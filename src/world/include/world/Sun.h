// The sun of the environment and character shaders: the direction of the player light's object
// and the look's sun and ambient colours, with the intensity carried in the fourth component.
#pragma once

#include <glm/vec4.hpp>

#include "engine/Component.h"

namespace client {

class Sun : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }
  void OnEnable() override { Apply(); }
  void Apply();

  glm::vec4 SunColor{1.0f};
  float SunColorIntensity = 1.0f;
  glm::vec4 AmbientColor{1.0f};
  float AmbientColorIntensity = 1.0f;

 private:
  glm::vec4 _Color{0.0f};
};

}  // namespace client
