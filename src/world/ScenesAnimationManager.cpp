/*
 * Plays the light animations of named scene objects, forwards to open and backwards to close. The
 * objects are held by handle and looked up on each pass, so those that are gone are skipped.
 */
#include "world/ScenesAnimationManager.h"

#include "engine/animation/Animation.h"

namespace client {
namespace {

void PlayLight(engine::Animation& animation, bool forwards) {
  engine::AnimationState* state = animation.GetState(ScenesAnimationManager::CLIP_NAME);
  if (state == nullptr) return;
  if (forwards) {
    state->speed = 1.0f;
  } else {
    // Playing backwards has to start from the end of the clip; from time 0 there would be nothing
    // left to play.
    state->time = state->length;
    state->speed = -1.0f;
  }
  animation.Play(ScenesAnimationManager::CLIP_NAME);
}

// Every animation on the block and under it, inactive ones too: walked in place, since day and
// night turn every block's lights at once.
void PlayLights(const engine::SceneObject& object, bool forwards) {
  object.ForEachComponentInChildren<engine::Animation>(
      true, [forwards](engine::Animation* animation) { PlayLight(*animation, forwards); });
}

}  // namespace

void ScenesAnimationManager::AddAnimaitonObj(const std::string& name, engine::SceneObject* obj) {
  if (obj == nullptr) return;
  objectDic[name] = obj;
  // An object added at night may have missed the opening pass, so its lights are started here.
  if (_IsNight) PlayLights(*obj, true);
}

void ScenesAnimationManager::RemoveAnimationObj(const std::string& name) {
  // Empties the handle but keeps the name, which a later add can fill again.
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
