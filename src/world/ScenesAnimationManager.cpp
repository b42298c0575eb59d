#include "world/ScenesAnimationManager.h"

#include "engine/animation/Animation.h"

namespace client {
namespace {

void PlayLights(engine::SceneObject& object, bool forwards) {
  for (engine::Animation* animation : object.GetComponentsInChildren<engine::Animation>(true)) {
    engine::AnimationState* state = animation->GetState(ScenesAnimationManager::CLIP_NAME);
    if (state == nullptr) continue;
    if (forwards) {
      state->speed = 1.0f;
    } else {
      state->time = state->length;
      state->speed = -1.0f;
    }
    animation->Play(ScenesAnimationManager::CLIP_NAME);
  }
}

}  // namespace

void ScenesAnimationManager::AddAnimaitonObj(const std::string& name, engine::SceneObject* obj) {
  if (obj == nullptr) return;
  objectDic[name] = obj;
  if (_IsNight) PlayLights(*obj, true);
}

void ScenesAnimationManager::RemoveAnimationObj(const std::string& name) {
  if (auto it = objectDic.find(name); it != objectDic.end()) it->second.Reset();
}

void ScenesAnimationManager::OpenLightAnimaiotn() {
  for (auto& [name, handle] : objectDic) {
    if (engine::SceneObject* obj = handle.Get()) PlayLights(*obj, true);
  }
}

void ScenesAnimationManager::CloseAnimaiontion() {
  for (auto& [name, handle] : objectDic) {
    if (engine::SceneObject* obj = handle.Get()) PlayLights(*obj, false);
  }
}

}  // namespace client
