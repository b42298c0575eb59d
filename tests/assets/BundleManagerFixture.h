// A run folder laid out as the client reads it (shipped bundles below "res_base/AssetBundles/
// Windows", the update folder "UpdateRes/AssetBundles"), filled from the fixture bundles that the
// build makes from tests/assets/data/bundles, and a manager started through Init.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/CAssetBundleManager.h"
#include "core/NiloDebuger.h"
#include "engine/Engine.h"
#include "engine/bundles/AssetBundleSystem.h"
#include "engine/bundles/BundleFile.h"
#include "nilo/Nilo.h"
#include "support/FrameHarness.h"

namespace client::test {

inline const std::filesystem::path kFixtureBundles = ASSET_FIXTURE_BUNDLES;

class BundleManagerTest : public ::testing::Test {
 protected:
  struct Completion {
    std::string label;
    int frame;
    engine::ObjectRef object;
  };

  void SetUp() override {
    NiloDebuger::SetGameLogLevel(LogLevel::Warning);
    engine::AssetBundleSystem::Instance().Reset();
    engine::AssetBundleSystem::Instance().SetRequestDelayFrames(1);
    CAssetBundleManager::ResetState();
    std::filesystem::create_directories(shipped_);
    std::filesystem::create_directories(update_);
    // The path map and the dependency list are read through the packed-file layer, which serves
    // nothing before its roots are set.
    ASSERT_TRUE(nilo::NILO_Init(resDir_.string(), harness_.RunDir().string(), (harness_.RunDir() / "UpdateRes").string(),
                                harness_.RunDir().string()));
  }
  void TearDown() override {
    nilo::NILO_Release();
    CAssetBundleManager::ResetState();
    engine::AssetBundleSystem::Instance().SetRequestDelayFrames(1);
    NiloDebuger::SetGameLogLevel(LogLevel::None);
  }

  void Ship(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      std::filesystem::copy_file(kFixtureBundles / name, shipped_ / name,
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  // The four game bundles with the path map, the dependency list and the manifest.
  void ShipAll() { Ship({"interfaces", "common", "models", "sounds", "PATHID.dat", "result.json", "Windows"}); }

  static void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }
  static void WriteBundle(const std::filesystem::path& path, const std::string& name,
                          const std::vector<engine::BundleSource>& assets) {
    WriteText(path, engine::BundleFile::Encode(name, assets));
  }

  // Runs Init to its end; answers the frames it took.
  int RunInit() {
    manager_ = CAssetBundleManager::Instance();
    bool done = false;
    harness_.Engine().GetRoutines().Start(nullptr, InitThenFlag(*manager_, resDir_.string(), done));
    int frames = 0;
    while (!done && frames < 10000) {
      frames += harness_.Step();
    }
    EXPECT_TRUE(done);
    return frames;
  }

  CAssetBundleManager::Callback Record(std::string label) {
    return [this, label](engine::Object* object) {
      completions_.push_back({label, harness_.Engine().GetTime().FrameCount(), engine::ObjectRef(object)});
    };
  }
  int Frame() { return harness_.Engine().GetTime().FrameCount(); }
  int Count(const std::string& text) const {
    int n = 0;
    for (const std::string& line : harness_.LogLines()) {
      n += line.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
  }

  support::FrameHarness harness_;
  std::filesystem::path resDir_ = harness_.RunDir() / "res_base";
  std::filesystem::path shipped_ = resDir_ / "AssetBundles" / "Windows";
  std::filesystem::path update_ = harness_.RunDir() / "UpdateRes" / "AssetBundles";
  CAssetBundleManager* manager_ = nullptr;
  std::vector<Completion> completions_;

 private:
  static engine::Routine InitThenFlag(CAssetBundleManager& manager, std::string res, bool& done) {
    co_await manager.Init(res, res);
    done = true;
  }
};

}  // namespace client::test
