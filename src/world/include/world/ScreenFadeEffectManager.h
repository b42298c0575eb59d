// Fades a full-screen image in or out (scene transitions, the start-up splash, script fades) and
// blocks touches while a fade runs. The image is the UI image on the manager's own object unless
// a caller names another.
#pragma once

#include "core/scene/ComponentSingleton.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace client {

class ScreenFadeEffectManager : public engine::Component, public ComponentSingleton<ScreenFadeEffectManager> {
 public:
  bool TicksEachFrame() const override { return false; }

  void StartFade(float from, float to, float duration, engine::ui::Image* img = nullptr);
  void ClearFadeEffect();

  engine::ui::Image* GlobalImage();
  const engine::tween::Tween& CurTweener() const { return _CurTweener; }

 private:
  void FadeTo(engine::ui::Image& image, float to, float duration);

  engine::Handle<engine::ui::Image> _GlobalImage;
  engine::tween::Tween _CurTweener;
};

}  // namespace client
