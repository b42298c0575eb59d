/*
 * Provides the steps that scene checks share: reading scene records, turning them into prefab
 * paths, loading weather settings and visiting the blocks of a scene. WalkBlocks loads each block
 * with LoadTemplate, instantiates it as a WorkingCopy and hands that to the caller's examine
 * function. A block that fails to load adds a line to the errors string and the walk goes on.
 */
#include "datacheck/SceneWalk.h"

#include <fstream>
#include <sstream>

#include "datacheck/AssetBundleCheck.h"
#include "datacheck/DataCheckPaths.h"
#include "datacheck/GameDataCheckMan.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/bundles/TemplateAsset.h"
#include "world/SceneConfig.h"
#include "templates/TemplateManagers.h"

namespace client::scenewalk {

SceneRecords StoredSceneRecords() {
  auto store = Template::SceneModule::Manager::Instance();
  // Parsing has to come before the map is read, since the loop below takes its records from that
  // map.
  store->ParseTemplateAll(true);
  SceneRecords records;
  store->GetTemplateMap().ForEach([&](int32_t tid, const auto& record) {
    if (record) records.emplace_back(tid, record);
  });
  return records;
}

OrderedSet ScenePaths(const SceneRecords& scenes, std::string& errors) {
  OrderedSet paths;
  const AssetBundleCheck& bundles = AssetBundleCheck::Instance();
  for (const auto& [tid, scene] : scenes) {
    const std::string& path = scene->assetpath();
    if (bundles.IsValidPath(path)) {
      paths.Add(path);
    } else {
      errors += "scene 错误的assetPath! assetTid: " + path + "\n";
    }
  }
  // These fixed scenes, SelectChar and CreatCharacter_1 to CreatCharacter_5, are added whatever
  // the records hold and do not pass through IsValidPath.
  paths.Add("Assets/Outputs/Scenes/SelectChar.prefab");
  for (int i = 1; i <= 5; ++i) paths.Add("Assets/Outputs/Scenes/CreatCharacter_" + std::to_string(i) + ".prefab");
  return paths;
}

SceneConfig* SceneConfigOf(const std::string& scenePath, const engine::SceneObject& copy) {
  SceneConfig* config = copy.GetComponent<SceneConfig>();
  if (config == nullptr) engine::Log::Error(scenePath + " Is not a scene prefab.");
  return config;
}

std::string FileName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ShortName(const std::string& path) {
  // The folder part goes first, so a dot in a folder name cannot cut the result.
  // "Assets/Outputs/Scenes/SelectChar.prefab" becomes "SelectChar", and "a.b.prefab" becomes
  // "a.b".
  std::string name = FileName(path);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

void LoadWeatherConfig(WeatherSystemConfig& config) {
  std::ifstream in(DataCheckPaths::GameResPath() / "Configs" / "WeatherConfigXml.xml", std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  // Failure is only logged, so callers carry on with whatever config holds. An empty file opens
  // normally and reaches the parser as an empty string.
  if (!in || !config.ParseFromXmlString(text.str())) engine::Log::Error("WeatherConfigXml文件读取失败！");
}

WorkingCopy::WorkingCopy(const engine::TemplateAsset& asset, engine::Engine& engine)
    : object_(&asset.Template().Instantiate(engine)) {}

WorkingCopy::~WorkingCopy() { engine::Object::DestroyImmediate(object_); }

std::shared_ptr<engine::TemplateAsset> LoadTemplate(const std::string& path) {
  return std::dynamic_pointer_cast<engine::TemplateAsset>(AssetBundleCheck::Instance().LoadAsset(path));
}

engine::Routine WalkBlocks(std::string scenePath, const SceneConfig* config, std::string& errors,
                           std::function<void(const engine::SceneObject&, const std::string&)> examine) {
  GameDataCheckMan& man = GameDataCheckMan::Instance();
  const std::string shortName = ShortName(scenePath);
  // The list is copied into the coroutine frame, which keeps blockPath valid across the waits.
  const std::vector<CPositionSetting> blocks = config->_BlockPositionList;
  engine::Engine& engine = config->GetEngine();
  for (size_t b = 0; b < blocks.size(); ++b) {
    const std::string& blockPath = blocks[b]._BlockName;
    man.SetDesc(shortName + " 检查Obj: " + FileName(blockPath));
    man.SetPartProgress(static_cast<float>(b + 1) / static_cast<float>(blocks.size()));
    co_await engine::NextFrame{};
    const std::shared_ptr<engine::TemplateAsset> block = LoadTemplate(blockPath);
    if (!block) {
      errors += "terrain加载Object错误: " + blockPath + "\n";
      continue;
    }
    // Declared after block, the instance is destroyed before the template is released, at the end
    // of each pass. The examine function must not keep pointers into it.
    const WorkingCopy copy(*block, engine);
    examine(copy.Get(), blockPath);
  }
}

}  // namespace client::scenewalk
