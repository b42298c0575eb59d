// EntryPoint: what the panels ask of the start-up component and of the services that land later.
#include "startup/EntryPoint.h"

#include "camera/input/InputManager.h"
#include "camera/shake/CameraShaker.h"
#include "core/scene/Main.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/physics/LayerMask.h"
#include "fx/CFxCacheMan.h"
#include "fx/CFxOne.h"
#include "fx/post/ShaderManager.h"
#include "fx/uisfx/UISfxBehaviour.h"
#include "sound/ISoundMan.h"
#include "session/sdk/AndroidUtil.h"
#include "ui/GNewUITools.h"
#include "ui/GUISound.h"
#include "ui/UIEventListener.h"
#include "ui/UiFrameworkTypes.h"
#include "ui/UiServices.h"

namespace client {

void EntryPoint::ConnectUi() {
  // Panel templates name the widget types before the scripts run.
  RegisterUiFrameworkTypes();
  Jolter::RegisterShakeTypes();
  Main::SetVisibleSwitch = [](engine::Transform& target, bool visible) { GNewUITools::SetVisible(&target, visible); };
  // Sounds are skipped while there is no sound manager.
  UiServices::Play2DAudio = [this](const std::string& path) {
    if (SoundMan != nullptr) SoundMan->Play2DAudio(path, 0, false);
  };
  UiServices::PlayAttached3DAudio = [this](const std::string& path, engine::Transform& node) {
    if (SoundMan != nullptr) SoundMan->PlayAttached3DAudio(path, &node, 0, false);
  };
  UiServices::FindShader = [](std::string_view name) { return ShaderManager::Instance().FindShader(name); };
  UiServices::IsClientInited = [this] { return IsInited; };
  UiServices::NotchHeight = [] { return AndroidUtil::GetNotchHeight(); };
  // The effects of panels: 20 s of cache stay for UI effects, uncapped priority for world ones.
  UiServices::PlayUIFx = [](const std::string& path, engine::Transform& hook, engine::Transform& target,
                            engine::SceneObject* clipper, float lifeTime, int orderOffset) {
    return UISfxBehaviour::Play(path, &target.GetSceneObject(), &hook.GetSceneObject(), clipper, lifeTime, 20.0f, orderOffset);
  };
  UiServices::MoveUISfxSorting = [](engine::SceneObject& panel, int delta) { UISfxBehaviour::MoveUSortBelow(panel, delta); };
  // A panel's world effect is outside the cap, hung on its hook and drawn with the UI scene.
  UiServices::PlayWorldFx = [](const std::string& path, engine::Transform* hook, engine::Transform* anchor,
                               float lifeTime) -> engine::SceneObject* {
    int id = 0;
    CFxOne* slot = CFxCacheMan::Instance()->RequestFxOne(path, -1, id);
    if (slot == nullptr) return nullptr;
    engine::Transform& transform = slot->GetTransform();
    transform.SetParent(hook, false);
    if (anchor != nullptr && anchor != hook) transform.SetPosition(anchor->Position());
    const int layer = engine::LayerMask::NameToLayer("UIScene");
    if (layer >= 0) SetFxLayerRecursively(slot->GetSceneObject(), layer);
    slot->Play(lifeTime);
    return &slot->GetSceneObject();
  };
  UiServices::RegisterTip = [](engine::SceneObject& tip) { InputManager::Instance().RegisterTip(&tip); };
  UiServices::UnregisterTip = [](engine::SceneObject& tip) { InputManager::Instance().UnregisterTip(&tip); };
  // A click anywhere reaches every open tip panel's binding, which closes the tip when the click
  // was outside it.
  InputManager::TipHandlerOf = [](engine::SceneObject& panel) -> InputManager::TipCallback {
    UIEventListener* listener = panel.GetComponent<UIEventListener>();
    if (listener == nullptr) return {};
    return [held = engine::Handle<UIEventListener>(listener)](engine::SceneObject* clicked) {
      if (UIEventListener* alive = held.Get()) alive->HandleClick4Tip(clicked);
    };
  };
}

void EntryPoint::DisconnectUi() {
  UiServices::Reset();
  InputManager::TipHandlerOf = nullptr;
  Main::SetVisibleSwitch = nullptr;
  GUISound::ResetSoundResPath();
}

}  // namespace client
