// What the cut-scenes need of the layers above them (the start-up component's folders, timers,
// video player and language) and of the bundles. The start-up component fills these in; tests set
// what they watch. An empty hook falls back to the default named beside it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Asset;
class Object;
class SceneObject;
}  // namespace engine

namespace client {

class CTimerList;
class IVideoManager;
struct PostProcessLook;

struct CutsceneServices {
  using LoadDone = std::function<void(engine::Object*)>;

  // Asynchronous load of an asset without instantiating it (path, bundle, completion); the bundle
  // manager unless set.
  std::function<void(std::string_view path, std::string_view bundle, LoadDone done)> loadAsset;
  // Synchronous load of an actor's template, not kept in the load cache; the bundle manager unless set.
  std::function<std::shared_ptr<engine::Asset>(std::string_view path, std::string_view bundle)> syncLoadAsset;
  // EntryPoint.ResPath; "." unless set.
  std::function<std::string()> resPath;
  // EntryPoint.GetUserLanguageCode; "CN" unless set.
  std::function<std::string()> userLanguageCode;
  // The packed resource reader (Util.ReadFile unless set).
  std::function<std::optional<std::string>(const std::string& path)> readFile;
  // EntryPoint.GetFullResPath(base, name, false): the update copy when it exists, else the resource one.
  std::function<std::string(std::string_view base, std::string_view name)> fullResPath;
  // EntryPoint's frame timer list and video manager; null while start-up has not made them.
  std::function<CTimerList*()> timerList;
  std::function<IVideoManager*()> videoManager;
  // The weather blender's cut-scene look: a look id and the cut-scene's post values, or -1 and none.
  std::function<void(int lookId, const std::vector<PostProcessLook*>& chains)> enterCGEffect;
  // The colour fade in front of a camera (the camera companions' black mask, added when missing):
  // with `on`, started with `data` (fade-in, keep, fade-out in ms; r, g, b, a from 0 to 255); then
  // switched on exactly when `on`. Nothing happens unless set.
  std::function<void(engine::SceneObject& camera, bool on, const std::array<float, 7>& data)> blackMask;

  std::string ResPath() const { return resPath ? resPath() : std::string("."); }
  std::string UserLanguageCode() const { return userLanguageCode ? userLanguageCode() : std::string("CN"); }
  std::optional<std::string> ReadFile(const std::string& path) const;
  std::string FullResPath(std::string_view base, std::string_view name) const;
  void LoadAsset(std::string_view path, std::string_view bundle, LoadDone done) const;
  std::shared_ptr<engine::Asset> SyncLoadAsset(std::string_view path, std::string_view bundle) const;
  void EnterCGEffect(int lookId, const std::vector<PostProcessLook*>& chains) const;

  static CutsceneServices& Current();
};

// Whether a video name from the scripts stays inside the folder it is looked for in: no absolute
// path, drive or "..".
bool IsVideoNameInsideFolder(std::string_view name);

}  // namespace client
