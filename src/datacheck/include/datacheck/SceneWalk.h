// What the three scene steps of the data check share: the scene list, the working copies of
// scenes and blocks, the scene-object test and the weather looks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datacheck/LuaQuestCheck.h"
#include "datacheck/OrderedMap.h"
#include "engine/Routine.h"
#include "world/WeatherSystemConfig.h"

namespace engine {
class Engine;
class SceneObject;
class TemplateAsset;
}  // namespace engine

namespace client {

class SceneConfig;

namespace scenewalk {

using SceneRecords = LuaQuestCheck::RecordMap<records::Scene>;

// The scene template records already decoded into the shared store, loading no file.
SceneRecords StoredSceneRecords();

// The scenes a step walks: every template's scene path the bundle map knows (the others named in
// `errors`), then the selection scene and the five character-creation scenes.
OrderedSet ScenePaths(const SceneRecords& scenes, std::string& errors);

// The scene's configuration, or null after logging that the object is no scene.
SceneConfig* SceneConfigOf(const std::string& scenePath, const engine::SceneObject& copy);

// The file name of a path, with or without its extension.
std::string FileName(const std::string& path);
std::string ShortName(const std::string& path);

// The looks of the weather file of the development tree; a file that is absent or does not read
// is logged and gives the looks read so far.
void LoadWeatherConfig(WeatherSystemConfig& config);

// A live copy of an object template, destroyed at once when it goes out of scope: the checks walk
// hundreds of blocks and must not keep them all until the end of the frame.
class WorkingCopy {
 public:
  WorkingCopy(const engine::TemplateAsset& asset, engine::Engine& engine);
  ~WorkingCopy();
  WorkingCopy(const WorkingCopy&) = delete;
  WorkingCopy& operator=(const WorkingCopy&) = delete;
  engine::SceneObject& Get() const { return *object_; }

 private:
  engine::SceneObject* object_;
};

// The block pass both block checks share: each block of the scene with its status line and
// progress, one frame each; a block that does not load is named in `errors`, every other one is
// handed to `examine` as a working copy with its path.
engine::Routine WalkBlocks(std::string scenePath, const SceneConfig* config, std::string& errors,
                           std::function<void(const engine::SceneObject&, const std::string&)> examine);

// The object template at `path`, or null (nothing loaded, or something that is no template).
std::shared_ptr<engine::TemplateAsset> LoadTemplate(const std::string& path);

}  // namespace scenewalk
}  // namespace client
