// The full-screen cover that fades in before a cut-scene whose configuration asks for it and
// fades out once the cut-scene is in place. Owned by the cut-scene manager.
#pragma once

#include <functional>

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace client {

class CGMask {
 public:
  static constexpr const char* CgMaskPath = "Assets/Outputs/CG/CGMask.prefab";
  static constexpr float kFadeSeconds = 0.5f;

  // Fades the mask in and calls `cb` once the image is opaque. A mask that cannot be shown (its
  // load failed, or it has no image) calls `cb` at once, so the cut-scene plays without it.
  void Show(std::function<void()> cb);
  void Hide();
  void HideText();

  engine::SceneObject* Instance() const { return _MaskGameObject.Get(); }
  // Drops the instance (the manager's end of life).
  void Destroy();

 private:
  void Arrived(engine::Object* asset, std::function<void()> cb);
  void FadeIn(std::function<void()> cb);

  engine::Handle<engine::SceneObject> _MaskGameObject;
  engine::Handle<engine::ui::Image> _ImageComp;
  engine::Handle<engine::ui::Text> _TextComp;
  float _ImageBenginAlpha = 0.0f;
  float _TextBenginAlpha = 0.0f;
  bool loading_ = false;
  std::function<void()> pending_;
};

}  // namespace client
