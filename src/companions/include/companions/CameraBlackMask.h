// A full-screen colour fade in front of the main camera (fade in, hold, fade out), started by the
// scripts; the mask quad is made once from the packaged template "HideGeo" and then only shown
// and hidden.
#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/bundles/Material.h"

namespace client {

class CameraBlackMask : public engine::Component {
 public:
  CameraBlackMask() { RegisterType(); }

  // Durations in milliseconds, the held colour in 0 to 255 per channel.
  void SetData(float fadeIn, float keep, float fadeOut, float r, float g, float b, float a);

  engine::SceneObject* MaskObject() const { return _BlackMaskGameObject.Get(); }
  const std::shared_ptr<engine::Material>& TargetMaterial() const { return _TargetMat; }

  static void RegisterType();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void CreateMask();

  float _FadeinDuration = 0.0f;
  float _KeepDuration = 0.0f;
  float _FadeoutDuration = 0.0f;
  float _Duration = 0.0f;
  double _StartTime = 0.0;
  engine::Handle<engine::SceneObject> _BlackMaskGameObject;
  std::shared_ptr<engine::Material> _TargetMat;
  glm::vec4 _StartColor{0.0f, 0.0f, 0.0f, 0.0f};
  glm::vec4 _EndColor{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace client
