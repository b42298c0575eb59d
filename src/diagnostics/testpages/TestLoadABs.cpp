#include "diagnostics/testpages/TestLoadABs.h"

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Wait.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/AssetBundleCreateRequest.h"

namespace client {

TestLoadABs::TestLoadABs() { RegisterType(); }

void TestLoadABs::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<TestLoadABs>("TestLoadABs");
    return true;
  }();
  (void)registered;
}

void TestLoadABs::DeclareFields(engine::FieldList<TestLoadABs>& fields) { fields.Add("costTime", &TestLoadABs::costTime); }

std::string TestLoadABs::BundleAddress(const std::string& name) const {
  return GetEngine().GetApplication().StreamingAssetsPath().string() + "/res_base/AssetBundles/Android/" + name;
}

engine::Routine TestLoadABs::LoadAB(std::string name) {
  costTime = 0.0f;
  const engine::Time& time = GetEngine().GetTime();
  const double started = time.RealtimeExact();
  const std::shared_ptr<engine::AssetBundleCreateRequest> request =
      engine::AssetBundle::LoadFromFileAsync(BundleAddress(name));
  while (!request->IsDone()) co_await engine::NextFrame{};
  const std::shared_ptr<engine::AssetBundle> bundle = request->GetAssetBundle();
  if (bundle != nullptr) {
    loaded_.clear();
    for (const std::string& asset : bundle->GetAllAssetNames()) {
      if (std::shared_ptr<engine::Asset> loaded = bundle->LoadAsset(asset)) loaded_.push_back(std::move(loaded));
    }
  }
  costTime = static_cast<float>(time.RealtimeExact() - started);
  if (bundle != nullptr) bundle->Unload(false);
}

}  // namespace client
