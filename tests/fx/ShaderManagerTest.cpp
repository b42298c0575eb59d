// The shader registry's start-up over a real bundle: preloaded, loaded late and absent; the
// warm-up switch; the list with an empty and a repeated slot; and the lookups with their one log
// line per missing name.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "BundleManagerFixture.h"
#include "engine/bundles/Shader.h"
#include "fx/post/ShaderManager.h"
#include "nilo/NativeLog.h"

namespace client::test {
namespace {

// Writes small shader bundles to disk, runs ShaderManager's Init as an engine routine and checks
// the resulting map, the log and the number of warmed variants. A test first puts the bundle in
// place, either registered by hand or in the shipped folder followed by RunInit, and then calls
// RunShaderInit. The manager and the engine's built-in shaders are shared by the whole process, so
// both are cleared before and after a test; otherwise a shader from one test would answer a lookup
// in the next.
std::string ShaderJson(int passes) { return R"({"passCount": )" + std::to_string(passes) + "}"; }

class ShaderManagerTest : public BundleManagerTest {
 protected:
  void SetUp() override {
    BundleManagerTest::SetUp();
    ShaderManager::Instance().Clear();
    engine::Shader::ClearBuiltins();
    // The count is kept for the whole process and isn't reset here, so tests compare against this
    // starting value: a warm-up of the collection adds 12.
    warmedBefore_ = engine::ShaderVariantCollection::WarmedVariantCount();
  }
  void TearDown() override {
    ShaderManager::Instance().Clear();
    engine::Shader::ClearBuiltins();
    BundleManagerTest::TearDown();
  }
  // The shader bundle: two shaders, a list that names one of them twice, a gap and a name the
  // bundle does not hold, and a variant collection of 12.
  void WriteShaderBundle(const std::filesystem::path& folder) {
    // The slots count from 0: 1 is the gap, 3 the repeat and 4 the name not in the bundle, which
    // leaves two shaders for the map. The log checks use these slot numbers.
    const std::string list = R"({"name": "ShaderList", "components": [{"type": "ShaderList", "fields": {"Shaders": [
        "Hidden/PostProcessing/HSV", null, "ELUM/Environment/MobileCamtrans", "Hidden/PostProcessing/HSV",
        "Hidden/NotShipped"]}}]})";
    // The pass counts 1 and 2 differ so that a test can tell which shader a lookup returned.
    WriteBundle(folder / "shader", "shader",
                {{"Hidden/PostProcessing/HSV", engine::AssetKind::Shader, ShaderJson(1)},
                 {"ELUM/Environment/MobileCamtrans", engine::AssetKind::Shader, ShaderJson(2)},
                 {"ShaderList", engine::AssetKind::Template, list},
                 {"svc", engine::AssetKind::ShaderVariantCollection, R"({"variants": 12})"}});
  }
  // Runs Init to its end.
  void RunShaderInit(bool warmUp) {
    bool done = false;
    harness_.Engine().GetRoutines().Start(nullptr, InitThenFlag(warmUp, done));
    // Init spreads over frames and moves on only while the harness steps. The cap of 1000 frames
    // turns an Init that never ends into a failed assertion instead of a hang.
    for (int frames = 0; !done && frames < 1000; ++frames) harness_.Step();
    ASSERT_TRUE(done);
  }
  int warmedBefore_ = 0;

 private:
  static engine::Routine InitThenFlag(bool warmUp, bool& done) {
    // The flag is set after the await, so it becomes true only once Init has run to its end, not
    // when it first yields.
    co_await ShaderManager::Instance().Init(warmUp);
    done = true;
  }
};

TEST_F(ShaderManagerTest, PreloadedBundleFillsTheMapFirstNameWins) {
  // The bundle goes into a folder of its own and RunInit isn't called, so Init depends on the copy
  // registered by hand under the name "shader".
  WriteShaderBundle(harness_.RunDir() / "loose");
  CAssetBundleManager::AddLoadedAssetBundle("shader", engine::AssetBundle::LoadFromFile(harness_.RunDir() / "loose" / "shader"));
  RunShaderInit(false);
  ShaderManager& shaders = ShaderManager::Instance();
  EXPECT_EQ(shaders.ShaderCount(), 2u);
  EXPECT_EQ(Count("Failed to preload Shader Bundle!!"), 0);
  // The gap, the repeat and the unknown name are passed over without a log line. The list may hold
  // such slots, and the shaders around them still load.
  EXPECT_EQ(Count("ShaderManager.Init, Shader 1 is missing!"), 0) << "the empty slot";
  EXPECT_EQ(Count("ShaderManager.Init, Shader 3 is missing!"), 0) << "the second of one name";
  EXPECT_EQ(Count("ShaderManager.Init, Shader 4 is missing!"), 0) << "a name the bundle does not hold";
  EXPECT_EQ(Count("Shader 0 is missing"), 0);
  ASSERT_NE(shaders.MobileCamtransShader(), nullptr);
  EXPECT_EQ(shaders.MobileCamtransShader()->PassCount(), 2);
  EXPECT_EQ(shaders.MobileCamtransOpaqueShader(), nullptr) << "not shipped, so null";
  EXPECT_EQ(engine::ShaderVariantCollection::WarmedVariantCount(), warmedBefore_) << "no warm-up asked for";
}

TEST_F(ShaderManagerTest, BundleLoadedLateAndWarmedUp) {
  // The file has to lie in the shipped folder before RunInit starts the bundle manager. Nothing
  // registers it by hand, so ShaderManager's Init has to load it.
  WriteShaderBundle(shipped_);
  RunInit();
  RunShaderInit(true);
  EXPECT_EQ(Count("Failed to preload Shader Bundle!!"), 0);
  EXPECT_NE(CAssetBundleManager::GetLoadedAssetBundle("shader"), nullptr) << "the late load is registered";
  EXPECT_EQ(ShaderManager::Instance().ShaderCount(), 2u);
  EXPECT_EQ(engine::ShaderVariantCollection::WarmedVariantCount(), warmedBefore_ + 12);
}

TEST_F(ShaderManagerTest, NoBundleLeavesEveryLookupToTheEngine) {
  RunInit();
  RunShaderInit(true);
  EXPECT_EQ(Count("ShaderManager failed to Init"), 1);
  EXPECT_EQ(ShaderManager::Instance().ShaderCount(), 0u);
  // Registered after Init has failed, and still found: a lookup asks the engine at the time of the
  // call, not from a list taken during Init.
  engine::Shader::RegisterBuiltin(std::make_shared<engine::Shader>("Hidden/Internal", 1, 2000));
  EXPECT_NE(ShaderManager::Instance().FindShader("Hidden/Internal"), nullptr);
}

TEST_F(ShaderManagerTest, MissesAreLoggedOncePerNameAndEngineShadersNever) {
  engine::Shader::RegisterBuiltin(std::make_shared<engine::Shader>("Hidden/Internal", 1, 2000));
  ShaderManager& shaders = ShaderManager::Instance();
  // Three rounds, so that a miss logged on each call would show up as repeated lines.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(shaders.FindShader("Hidden/Nowhere"), nullptr);
    EXPECT_NE(shaders.FindShader("Hidden/Internal"), nullptr);
  }
  // The native log is read back from its file as a whole, so a line with the same name written
  // earlier would be counted too. The name used here should stay unique to this test.
  std::ifstream file(nilo::NativeLog::Instance().FilePath());
  const std::string native((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::string line = "ShaderManager.FindShader Failed, Shader Missing! Hidden/Nowhere";
  const size_t first = native.find(line);
  ASSERT_NE(first, std::string::npos) << native;
  // Searching from first + 1 steps past the match already found, so a hit here would be a second
  // line.
  EXPECT_EQ(native.find(line, first + 1), std::string::npos) << "logged once only";
  EXPECT_EQ(native.find("Hidden/Internal"), std::string::npos);
  EXPECT_EQ(shaders.ShaderCount(), 0u) << "engine shaders are not added to the map";
}

}  // namespace
}  // namespace client::test
