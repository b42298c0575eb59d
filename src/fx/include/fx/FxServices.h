// What the effects layer calls in owners that stand above it or arrive later: the weather
// blender's re-apply of the post-process look, the screenshot holder, and the effect cache's cap
// and root. Start-up wires them; an unset hook is skipped.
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
  // CFxCacheMan.MaxActiveFxCount and the parent of uncached effects
  std::function<void(int)> setMaxActiveFxCount;
  std::function<engine::SceneObject*()> uncachedFxsRoot;
};

FxServices& FxHooks();

}  // namespace client
