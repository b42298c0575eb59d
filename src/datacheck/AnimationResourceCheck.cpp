/*
 * Builds the lists for the animation check: every role-creation model paired with every clip, and
 * the asset paths of two bundles.
 */
#include "datacheck/AnimationResourceCheck.h"

#include "datacheck/AssetBundleCheck.h"

namespace client {

void AnimationResourceCheck::Init() {
  for (size_t i = 0; i < _CreateRoleModelPaths.size(); ++i) {
    for (const std::string& clip : _CreateRoleModelClips) {
      _AnimationCheckList_CreateRole.push_back({static_cast<int32_t>(i), _CreateRoleModelPaths[i], clip});
    }
  }
  _ModelAssetPathList.clear();
  // AssetBundleCheck must have read its path table by now; for an unknown bundle it returns an
  // empty list.
  const AssetBundleCheck& bundles = AssetBundleCheck::Instance();
  for (const char* bundle : {"characters", "monsters"}) {
    const std::vector<std::string> paths = bundles.GetAllAssetNamesOfBundle(bundle);
    _ModelAssetPathList.insert(_ModelAssetPathList.end(), paths.begin(), paths.end());
  }
}

}  // namespace client
