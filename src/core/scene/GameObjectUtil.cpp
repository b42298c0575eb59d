/*
 * Gives access to the UI cameras and the UI root. The cameras are looked up by object name on
 * first use and kept in handles, while the root is read from Main on each call.
 */
#include "core/scene/GameObjectUtil.h"

#include "core/scene/Main.h"
#include "engine/Engine.h"
#include "engine/Handle.h"

namespace client {
namespace {

engine::Handle<engine::SceneObject> backUICamera;
engine::Handle<engine::SceneObject> uiCameraObject;
engine::Handle<engine::Camera> uiCamera;

engine::SceneObject* FindObject(std::string_view name) {
  engine::Engine* engine = engine::Engine::Current();
  return engine == nullptr ? nullptr : engine->GetSceneManager().FindObject(name);
}

}  // namespace

engine::SceneObject* GameObjectUtil::GetBackUICamera() {
  if (backUICamera.Get() == nullptr) backUICamera = FindObject("BackUICamera");
  return backUICamera.Get();
}

engine::Camera* GameObjectUtil::GetUICamera() {
  // A failed lookup is not remembered: while the object or its Camera component is missing, each
  // call searches the scene again.
  if (uiCamera.Get() == nullptr) {
    uiCameraObject = FindObject("UICamera");
    engine::SceneObject* object = uiCameraObject.Get();
    uiCamera = object == nullptr ? nullptr : object->GetComponent<engine::Camera>();
  }
  return uiCamera.Get();
}

engine::SceneObject* GameObjectUtil::GetUIRoot() {
  engine::Transform* root = Main::UIRootCanvas.Get();
  return root == nullptr ? nullptr : &root->GetSceneObject();
}

engine::Transform* GameObjectUtil::GetUIRootTranform() { return Main::UIRootCanvas.Get(); }

}  // namespace client
