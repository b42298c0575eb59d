// A world scene built in code: a root with its SceneConfig, block templates served by a loader
// that holds every request until the test completes it, as the bundle manager's queue does.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "engine/ObjectTemplate.h"
#include "engine/bundles/LightMapAsset.h"
#include "engine/bundles/TemplateAsset.h"
#include "engine/render/LightmapSettings.h"
#include "nilo/Nilo.h"
#include "support/FrameHarness.h"
#include "world/SceneConfig.h"
#include "world/ScenesAnimationManager.h"
#include "world/ScenesBlocksManager.h"
#include "world/ScenesRegionManager.h"
#include "world/WorldServices.h"

namespace worldtest {

// One request held back by the loader. The strings are owned copies, because the views passed to
// the loader need not outlive that call.
struct PendingLoad {
  std::string path;
  std::string bundle;
  client::ScenesBlocksManager::Completion completion;
};

// Gives a test control over when loads finish. The test describes blocks with AddBlock, passes
// Loader() to a blocks manager, checks what was asked for in `pending` and `loads`, and then lets
// CompleteAll answer. Process-wide state is reset in SetUp, so a test starts from an empty world
// whatever ran before it.
class WorldFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    client::NiloDebuger::SetGameLogLevel(client::LogLevel::All);
    client::RegisterSceneConfigTypes();
    engine::LightmapSettings::Reset();
    client::WorldServices::Current() = {};
    client::Main::Reset();
    client::ScenesRegionManager::ClearInstance();
    client::ScenesAnimationManager::ClearInstance();
    client::ScenesBlocksManager::SetLoadDisControlFactor(1.0f);
    root = &h.CreateObject("SampleField");
    config = &root->AddComponent<client::SceneConfig>();
  }
  void TearDown() override {
    // The factor is process-wide, so it is set back here too; tests outside this fixture would
    // otherwise inherit a changed value.
    client::ScenesBlocksManager::SetLoadDisControlFactor(1.0f);
    client::Main::Reset();
  }

  // A loader for a blocks manager: requests wait in `pending`.
  client::ScenesBlocksManager::AssetLoader Loader() {
    return [this](std::string_view path, client::ScenesBlocksManager::Completion done, bool, std::string_view bundle) {
      // Counts requests by path when they are made, not when they are answered, so a path asked
      // for twice shows 2 even while both wait.
      ++loads[std::string(path)];
      pending.push_back({std::string(path), std::string(bundle), std::move(done)});
    };
  }

  // Returns a reference into the config's own list, so a test can adjust further fields in place.
  // Finish with it before the next AddBlock, which grows that list.
  client::CPositionSetting& AddBlock(std::string name, glm::vec3 at, int show = 100, std::vector<int> slots = {},
                                     int quality = 1) {
    client::CPositionSetting s;
    s._BlockName = std::move(name);
    s._BlockPosition = at;
    s._ShowDistance = show;
    s._SceneQuality = quality;
    s._LightIndexArray = std::move(slots);
    config->_BlockPositionList.push_back(s);
    return config->_BlockPositionList.back();
  }

  // Serves the requests made so far: templates by path, the lightmap asset, null for the rest.
  void CompleteAll() {
    // Runs until the queue is empty, so requests that a completion makes are answered in the same
    // call. Each one is moved out and popped first, because its completion may append to
    // `pending`.
    while (!pending.empty()) {
      PendingLoad load = std::move(pending.front());
      pending.pop_front();
      engine::Object* asset = nullptr;
      if (load.path == lightmapName && lightmap) asset = lightmap.get();
      if (const auto it = templates.find(load.path); it != templates.end()) asset = it->second.get();
      // A path without a template gets a plain one on the spot, so tests need not register each
      // block. A path in `missing` that has no template yields null, as does the lightmap's path
      // before UseLightmap.
      if (missing.count(load.path) == 0 && asset == nullptr && load.path != lightmapName) asset = Template(load.path);
      load.completion(asset);
    }
  }

  engine::TemplateAsset* Template(const std::string& path) {
    // The slot is filled on first use, so the same path gives the same asset pointer on later
    // calls. The map keeps ownership.
    auto& slot = templates[path];
    if (!slot) {
      std::string error;
      auto parsed = engine::ObjectTemplate::Parse(R"({"name": "Block"})", error);
      slot = std::make_shared<engine::TemplateAsset>(path, std::move(*parsed));
    }
    return slot.get();
  }

  std::shared_ptr<engine::Texture2D> Texture(uint8_t value) {
    return std::make_shared<engine::Texture2D>("t", engine::TextureFormat::Alpha8, 1, 1, std::vector<uint8_t>{value});
  }

  // Far textures hold 10 + i and near ones 100 + i, so a check can tell from one byte which was
  // used: three slots give 10, 11, 12 and 100, 101, 102. The two ranges stay apart up to 90 slots.
  void UseLightmap(int slots) {
    config->_TexCount = slots;
    config->_LightmapConfig._LightmapAssetName = lightmapName;
    std::vector<std::shared_ptr<engine::Texture2D>> far, near;
    for (int i = 0; i < slots; ++i) {
      far.push_back(Texture(static_cast<uint8_t>(10 + i)));
      near.push_back(Texture(static_cast<uint8_t>(100 + i)));
    }
    lightmap = std::make_shared<engine::LightMapAsset>(lightmapName, far, near);
  }

  support::FrameHarness h;
  engine::SceneObject* root = nullptr;
  client::SceneConfig* config = nullptr;
  std::deque<PendingLoad> pending;
  std::map<std::string, int> loads;
  std::map<std::string, std::shared_ptr<engine::TemplateAsset>> templates;
  std::set<std::string> missing;
  std::string lightmapName = "Assets/Outputs/Scenes/SampleField_Lightmap";
  std::shared_ptr<engine::LightMapAsset> lightmap;
};

// A world whose resource folder is a fresh "res" (with its "Maps" folder) under the run folder,
// served by the nilo file layer as the client's would be.
class ResFolderFixture : public WorldFixture {
 protected:
  void SetUp() override {
    // The base goes first, because it replaces the world services and would wipe the `resPath`
    // hook set below.
    WorldFixture::SetUp();
    dir_ = h.RunDir() / "res";
    std::filesystem::create_directories(dir_ / "Maps");
    for (const char* d : {"doc", "upd", "tmp"}) std::filesystem::create_directories(h.RunDir() / d);
    // A failed assertion here makes gtest skip the test body, so no test runs without its file
    // layer.
    ASSERT_TRUE(nilo::NILO_Init(dir_.string(), (h.RunDir() / "doc").string(), (h.RunDir() / "upd").string(),
                                (h.RunDir() / "tmp").string()));
    client::WorldServices::Current().resPath = [this] { return dir_.string(); };
  }
  void TearDown() override {
    nilo::NILO_Release();
    WorldFixture::TearDown();
  }
  // Writes a file under the maps folder.
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    // Binary mode keeps a 0x0A byte from being widened to a line end of two bytes on Windows. The
    // temporary stream closes with the statement, so the file can be read straight after.
    std::ofstream(dir_ / "Maps" / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                  static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::path dir_;
};

}  // namespace worldtest
