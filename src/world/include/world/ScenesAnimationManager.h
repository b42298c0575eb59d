// The night lights of the streamed blocks: blocks with light animations register here, and at
// nightfall their "lighton" clips play forwards, at dawn backwards from the end so the lights fade.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace client {

class ScenesAnimationManager : public Singleton<ScenesAnimationManager> {
 public:
  static constexpr std::string_view CLIP_NAME = "lighton";

  void Init(bool isNight) { _IsNight = isNight; }
  bool IsNight() const { return _IsNight; }
  void AddAnimaitonObj(const std::string& name, engine::SceneObject* obj);
  // Leaves the name with no object, so the lights walk skips it.
  void RemoveAnimationObj(const std::string& name);
  void OpenLightAnimaiotn();
  void CloseAnimaiontion();
  void Clear() { objectDic.clear(); }

  const std::map<std::string, engine::Handle<engine::SceneObject>, std::less<>>& Objects() const { return objectDic; }

 private:
  std::map<std::string, engine::Handle<engine::SceneObject>, std::less<>> objectDic;
  bool _IsNight = false;
};

}  // namespace client
