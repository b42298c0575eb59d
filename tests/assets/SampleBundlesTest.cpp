/*
 * Loads the sample game's own bundles through CAssetBundleManager, one asset by the queue and one
 * synchronously. The files are copied into the fixture's shipped folder before RunInit, and the
 * dependency list is checked before anything is loaded.
 */
#include "BundleManagerFixture.h"
#include "engine/bundles/Material.h"

namespace client::test {
namespace {

// The sample game's start-up reads these bundles from its shipped folder.
TEST_F(BundleManagerTest, TheSampleGameBundlesLoadThroughTheManager) {
  for (const auto& item : std::filesystem::directory_iterator(SAMPLE_BUNDLES)) {
    std::filesystem::copy_file(item.path(), shipped_ / item.path().filename());
  }
  RunInit();
  EXPECT_EQ(CAssetBundleManager::GetDependencies("interfaces"), std::vector<std::string>{"common"});
  CAssetBundleManager::AsyncLoadResource("Assets/Outputs/Interfaces/Panel_Login", Record("login"), true, "");
  // The queue needs frames to finish; the cap of 20 turns a load that never ends into a failed
  // count below.
  for (int i = 0; i < 20 && completions_.empty(); ++i) harness_.Step();
  ASSERT_EQ(completions_.size(), 1u);
  const auto* login = dynamic_cast<engine::SceneObject*>(completions_[0].object.Get());
  ASSERT_NE(login, nullptr);
  EXPECT_NE(login->GetTransform().Find("Btn_Login"), nullptr);
  const auto material =
      CAssetBundleManager::SyncLoadAssetFromBundle<engine::Material>("Assets/Outputs/Common/Mat_Character", "", true);
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->Shader(), "Character/Standard");
}

}  // namespace
}  // namespace client::test
