// What the effects layer calls in owners that stand above it or arrive later: the weather
// blender's re-apply of the post-process look and the screenshot holder. Start-up wires them; an
// unset hook is skipped.
#pragma once

#include <functional>
#include <memory>

namespace engine {
class SceneObject;
class Texture2D;
}  // namespace engine

namespace client {

struct FxServices {
  // DynamicEffectManager.OnGfxConfigPostProcessChanged
  std::function<void()> onGfxConfigPostProcessChanged;
  // CScreenShotMan.ScreenShot
  std::function<void(std::shared_ptr<engine::Texture2D>)> screenShot;
};

FxServices& FxHooks();

}  // namespace client
