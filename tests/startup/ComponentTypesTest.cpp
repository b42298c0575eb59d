// The component types a fresh client knows by name: every class id the scripts may pass to the
// component functions, and every type the sample game's bundle templates name, before any
// instance of them has been made.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "StartupFixture.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/ObjectTemplate.h"
#include "scripting/BoundClasses.h"
#include "scripting/WrapClassID.h"

namespace client::test {
namespace {

namespace fs = std::filesystem;

// The ids of classes that are no components (services, a clip, the session, a table of
// functions): AddComponent answers nil for them.
const std::set<int> kNotComponents = {5, 6, 7, 8, 22, 37};

void CollectTypes(const engine::TemplateNode& node, const std::string& where, std::set<std::string>& types,
                  std::vector<std::string>& names) {
  if (types.insert(node.transformType).second) names.push_back(node.transformType + " (" + where + ")");
  for (const engine::TemplateComponent& component : node.components) {
    if (types.insert(component.type).second) names.push_back(component.type + " (" + where + ")");
  }
  for (const engine::TemplateNode& child : node.children) CollectTypes(child, where, types, names);
}

TEST_F(StartupTest, EveryComponentClassIdAnswersAddComponentOnAFreshClient) {
  AddEntryPoint();
  ASSERT_GT(RunUntilStarted(), 0);
  ASSERT_GE(StartupTrace::FrameOf("LuaBoot End"), 0) << "the game did not start";
  const engine::ComponentTypeRegistry& registry = engine::ComponentTypeRegistry::Instance();
  int made = 0;
  for (int id = 0; id < WrapClassID::kSlotCount - 1; ++id) {
    const HostClass* type = WrapClassID::GetClassType(id);
    ASSERT_NE(type, nullptr) << "class id " << id;
    const std::string name(type->luaName);
    SCOPED_TRACE("class id " + std::to_string(id) + " (" + name + ")");
    const engine::ComponentTypeId known = registry.Find(name);
    // Only a type that can be made by name answers with a component; the abstract bases and
    // the classes that are no components answer nil.
    const bool makable = known != engine::kNoComponentType && registry.Info(known)->factory != nullptr;
    if (kNotComponents.count(id) == 0 && id > 3) {
      EXPECT_NE(known, engine::kNoComponentType) << "a component class the registry does not know";
    }
    const auto answer = LuaScriptMgr::Instance().DoString(
        "local o = SceneObject.New('probe " + std::to_string(id) + "')\n"
        "local c = o:AddComponent(" + std::to_string(id) + ")\n"
        "return c ~= nil and o:GetComponent(" + std::to_string(id) + ") == c");
    ASSERT_TRUE(answer && answer->size() == 1 && std::holds_alternative<bool>((*answer)[0]));
    EXPECT_EQ(std::get<bool>((*answer)[0]), makable && kNotComponents.count(id) == 0);
    made += makable ? 1 : 0;
  }
  // Light (9), the canvas (11), the motors, the lists: most of the table can be made.
  EXPECT_GT(made, 40);
  EXPECT_NE(registry.Find("Light"), engine::kNoComponentType);
}

// Every type the sample's bundle templates name is known once the client has woken, so loading
// them never logs a missing script.
TEST_F(StartupTest, EveryTypeTheSampleTemplatesNameIsKnownOnceTheClientWakes) {
  AddEntryPoint();
  std::set<std::string> types;
  std::vector<std::string> named;
  int templates = 0;
  for (const auto& entry : fs::recursive_directory_iterator(SourceRoot() / "sample" / "bundles")) {
    if (entry.path().filename() != "bundle.json") continue;
    const nlohmann::json bundle = nlohmann::json::parse(ReadText(entry.path()));
    for (const nlohmann::json& asset : bundle.at("assets")) {
      if (asset.value("kind", "") != "template") continue;
      const fs::path file = entry.path().parent_path() / asset.at("file").get<std::string>();
      std::string error;
      const auto parsed = engine::ObjectTemplate::Parse(ReadText(file), error);
      ASSERT_TRUE(parsed) << file << ": " << error;
      CollectTypes(parsed->Root(), file.filename().string(), types, named);
      ++templates;
    }
  }
  ASSERT_GT(templates, 20);
  const engine::ComponentTypeRegistry& registry = engine::ComponentTypeRegistry::Instance();
  for (const std::string& type : named) {
    EXPECT_NE(registry.Find(type.substr(0, type.find(' '))), engine::kNoComponentType) << type;
  }
}

}  // namespace
}  // namespace client::test
