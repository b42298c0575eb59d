// What the widget layer needs of owners that stand above it (the sound manager, the effect
// players, the camera shake): start-up fills these in; an unset hook skips its step.
#pragma once

#include <functional>
#include <string>

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace client {

struct UiServices {
  // A 2-D sound by name (sort id 0, not looped).
  static inline std::function<void(const std::string& path)> Play2DAudio;
  // A UI effect for `target`, hung on `hook`, clipped by `clipper`; answers the effect object.
  static inline std::function<engine::SceneObject*(const std::string& path, engine::Transform& hook, engine::Transform& target,
                                                   engine::SceneObject* clipper, float lifeTime, int orderOffset)>
      PlayUIFx;
  // One shake of the panel root, when it carries a shaker.
  static inline std::function<void(float magnitude, float lifeTime)> ShakePanelRoot;

  static void Reset() {
    Play2DAudio = nullptr;
    PlayUIFx = nullptr;
    ShakePanelRoot = nullptr;
  }
};

}  // namespace client
