// What the widget layer needs of owners that stand above it (the sound manager, the effect
// players): start-up fills these in; an unset hook skips its step.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class SceneObject;
class Shader;
class Transform;
}  // namespace engine

namespace client {

struct UiServices {
  // A 2-D sound by name (sort id 0, not looped).
  static inline std::function<void(const std::string& path)> Play2DAudio;
  // A 3-D sound by name following `node` (sort id 0, not looped).
  static inline std::function<void(const std::string& path, engine::Transform& node)> PlayAttached3DAudio;
  // A UI effect for `target`, hung on `hook`, clipped by `clipper`; answers the effect object.
  static inline std::function<engine::SceneObject*(const std::string& path, engine::Transform& hook, engine::Transform& target,
                                                   engine::SceneObject* clipper, float lifeTime, int orderOffset)>
      PlayUIFx;
  // A world effect slot for `path` (uncapped priority), parented to `hook` (the scene root when
  // null); null when none is free.
  static inline std::function<engine::SceneObject*(const std::string& path, engine::Transform* hook, engine::Transform* anchor,
                                                   float lifeTime)>
      PlayWorldFx;

  // Whether the start-up component reports the client initialised; unset counts as yes.
  static inline std::function<bool()> IsClientInited;
  // The display notch in screen pixels (0 on the desktop).
  static inline std::function<float()> NotchHeight;

  // The tip panels the input manager tells of every later click.
  static inline std::function<void(engine::SceneObject& tip)> RegisterTip;
  static inline std::function<void(engine::SceneObject& tip)> UnregisterTip;

  // A shader by name from the client's shader registry; null when it has none.
  static inline std::function<std::shared_ptr<engine::Shader>(std::string_view name)> FindShader;

  // Shifts the renderers of the UI effect players under `panel` by `delta`.
  static inline std::function<void(engine::SceneObject& panel, int delta)> MoveUISfxSorting;

  static void Reset() {
    MoveUISfxSorting = nullptr;
    FindShader = nullptr;
    RegisterTip = nullptr;
    UnregisterTip = nullptr;
    IsClientInited = nullptr;
    NotchHeight = nullptr;
    Play2DAudio = nullptr;
    PlayAttached3DAudio = nullptr;
    PlayUIFx = nullptr;
    PlayWorldFx = nullptr;
  }
};

}  // namespace client
