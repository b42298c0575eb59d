// A test-scene component that times the load of one bundle from the packaged data, from the request
// to the last of its assets, so a developer can compare bundle sizes and devices.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Routine.h"
#include "engine/bundles/Asset.h"

namespace client {

class TestLoadABs final : public engine::Component {
 public:
  TestLoadABs();
  static void RegisterType();
  static void DeclareFields(engine::FieldList<TestLoadABs>& fields);

  bool TicksEachFrame() const override { return false; }

  // Requests the bundle `name` of the packaged Android bundles, waits for it frame by frame, loads
  // every asset of it and releases the bundle; `costTime` is the real time all that took. A
  // missing bundle ends the routine with the time of the failed request.
  engine::Routine LoadAB(std::string name);
  // The address LoadAB asks for.
  std::string BundleAddress(const std::string& name) const;

  // The assets of the last load: a released bundle leaves them loaded, as the test expects.
  const std::vector<std::shared_ptr<engine::Asset>>& LoadedAssets() const { return loaded_; }

  float costTime = 0.0f;

 private:
  std::vector<std::shared_ptr<engine::Asset>> loaded_;
};

}  // namespace client
