// What the update screens need of the client around them: the screen objects start-up made, the
// component that runs their side routines, and the video player. Start-up fills it before the
// update flow is made; tests fill it with their own scene. An unset entry means "none".
#pragma once

#include <functional>
#include <string>

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace client {

struct UpdateScreenHost {
  std::function<engine::SceneObject*()> PanelHotUpdate, PanelMessageBox, PanelCircle;
  std::function<engine::Component*()> RoutineOwner;
  // Plays a packaged video (full path) into the surface; `onEnd` runs once when it ends, is
  // stopped or is replaced.
  std::function<void(const std::string& path, engine::SceneObject* surface, std::function<void()> onEnd)> PlayVideo;
  std::function<void()> StopVideo;

  static UpdateScreenHost& Current() {
    static UpdateScreenHost host;
    return host;
  }
};

}  // namespace client
