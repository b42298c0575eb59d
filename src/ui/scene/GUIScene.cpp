/*
 * Runs a 3-D stage shown inside the UI: its camera draws into a texture that PossessImage puts on
 * a raw image, and its animation channels play sequences. Enabling a stage switches off the other
 * listed ones, and its camera and lights follow both the object's active state and the wish kept
 * by SetVisible. Script callbacks set by SetLuaHandler are reached through CallLua, for ended
 * sequences and for events raised by the channels. OnDestroy gives back the texture and unhooks
 * the handlers.
 */
#include "ui/scene/GUIScene.h"

#include <algorithm>

#include "core/NiloDebuger.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "scripting/LuaException.h"

namespace client::GNewUI {

// The list is shared by the whole process. It holds handles, so a destroyed stage reads as null
// and is dropped at the next OnEnable.
std::vector<engine::Handle<GUIScene>>& GUIScene::AllScenes() {
  static std::vector<engine::Handle<GUIScene>> scenes;
  return scenes;
}

void GUIScene::DeclareFields(engine::FieldList<GUIScene>& fields) {
  fields.Add("MainCamera", &GUIScene::MainCamera)
      .Add("ViewportSize", &GUIScene::ViewportSize)
      .Add("Lights", &GUIScene::Lights)
      .Add("UiAinm", &GUIScene::UiAinm)
      .Add("EnvEffectID", &GUIScene::EnvEffectID);
  engine::ui::AddEventField(fields, "OnRestart", &GUIScene::OnRestart);
}

void GUIScene::DeclareControlMethods() {
  using engine::ui::EventArgument;
  engine::ui::ControlMethods::Add("GUIScene", "SetVisible", [](engine::Component& c, const EventArgument& a) {
    if (const bool* show = std::get_if<bool>(&a)) static_cast<GUIScene&>(c).SetVisible(*show);
  });
}

void GUIScene::OnSafeInit() {
  // Lights set in the fields win; otherwise a child named "Lights" is taken, and a stage without
  // either simply has none to switch.
  if (Lights.Get() == nullptr) {
    if (engine::Transform* lights = GetTransform().Find("Lights")) Lights = &lights->GetSceneObject();
  }
}

void GUIScene::Init() {
  SafeInit();
  OnRestart.Invoke();
}

void GUIScene::OnEnable() {
  std::vector<engine::Handle<GUIScene>>& scenes = AllScenes();
  std::erase_if(scenes, [](const engine::Handle<GUIScene>& s) { return s.Get() == nullptr; });
  bool listed = false;
  // Copied: switching a stage off runs its OnDisable, which does not touch the list, but a
  // stage's object may hold other stages below it.
  const std::vector<engine::Handle<GUIScene>> others = scenes;
  for (const engine::Handle<GUIScene>& handle : others) {
    GUIScene* other = handle.Get();
    if (other == this) {
      listed = true;
    } else if (other != nullptr) {
      // Deactivating the object runs the other stage's OnDisable, which turns off its camera and
      // lights, so two stages do not draw together.
      other->GetSceneObject().SetActive(false);
    }
  }
  if (!listed) scenes.emplace_back(this);
  // A stage hidden by SetVisible(false) while inactive stays dark when it is enabled.
  ShowStage(_IsVisible);
}

// _IsVisible is left as it was, so the next OnEnable restores the last wish.
void GUIScene::OnDisable() { ShowStage(false); }

void GUIScene::ShowStage(const bool show) {
  if (engine::Camera* camera = MainCamera.Get()) camera->SetEnabled(show);
  if (engine::SceneObject* lights = Lights.Get()) lights->SetActive(show);
}

void GUIScene::SetVisible(const bool show) {
  _IsVisible = show;
  ShowStage(IsActiveAndEnabled() && _IsVisible);
}

void GUIScene::SetCameraDepth(const int depth) {
  if (engine::Camera* camera = MainCamera.Get()) camera->SetDepth(static_cast<float>(depth));
}

// The size counts only when the texture is first made; later calls return the same texture
// whatever they ask for. A camera that already has a target keeps it. Null means there is no
// camera.
engine::RenderTexture* GUIScene::GetRenderTexture(int width, int height) {
  engine::Camera* camera = MainCamera.Get();
  if (camera == nullptr) return nullptr;
  if (camera->TargetTexture() == nullptr) {
    if (RT2Release == nullptr) {
      const engine::SystemInfo& screen = GetEngine().GetSystemInfo();
      // A side of 0 or less takes the screen's: on a 1920 by 1080 screen, a request of 0 by 512
      // gives 1920 by 512.
      if (width <= 0) width = screen.screenWidth;
      if (height <= 0) height = screen.screenHeight;
      RT2Release = engine::RenderTexture::GetTemporary(width, height, 16, engine::RenderTextureFormat::Default,
                                                       "UISceneRT:" + GetSceneObject().Name());
    }
    camera->SetTargetTexture(RT2Release);
  }
  return camera->TargetTexture();
}

void GUIScene::PossessImage(engine::SceneObject* object, const float alpha) {
  auto* image = object != nullptr ? object->GetComponent<engine::ui::RawImage>() : nullptr;
  if (image == nullptr || MainCamera.Get() == nullptr) return;
  image->SetRenderTexture(GetRenderTexture(static_cast<int>(ViewportSize.x), static_cast<int>(ViewportSize.y)));
  // Only the alpha is replaced; the image keeps its tint.
  glm::vec4 colour = image->Color();
  colour.a = alpha;
  image->SetColor(colour);
}

// A channel is an index into UiAinm. The result is null outside the list and also for an entry
// whose component is gone, so callers must check it.
GUIAnim* GUIScene::GetAnim(const int channel) const {
  if (channel < 0 || channel >= static_cast<int>(UiAinm.size())) return nullptr;
  return UiAinm[static_cast<std::size_t>(channel)].Get();
}

// Returns -1 for a missing channel, otherwise what GUIAnim::PlaySequence returns.
float GUIScene::PlaySequence(const int channel, const std::string& sequence, SequenceCallback onFinish) {
  SafeInit();
  GUIAnim* anim = GetAnim(channel);
  if (anim == nullptr) return -1.0f;
  // Stopped before the callback is swapped. StopSequence reports nothing, so the interrupted
  // sequence's callback is never called.
  anim->StopSequence();
  anim->OnSequenceEnd = std::move(onFinish);
  return anim->PlaySequence(sequence);
}

float GUIScene::PlaySequence(const int channel, const std::string& sequence) {
  // The channel may end its sequence after the stage is gone.
  return PlaySequence(channel, sequence, [self = engine::Handle<GUIScene>(this)](engine::SceneObject* channelObject,
                                                                                 const std::string& name) {
    const GUIScene* scene = self.Get();
    if (scene == nullptr) return;
    const std::string channelName = channelObject != nullptr ? channelObject->Name() : std::string();
    // OnFinish is read when the sequence ends, so a handler set after the start still gets the
    // call.
    scene->CallLua(scene->OnFinish, channelName, &name);
  });
}

void GUIScene::CallLua(const LuaFunctionPtr& function, const std::string& first, const std::string* second) const {
  if (function == nullptr) return;
  // Called from the frame's step: a script error is logged, never thrown into the engine.
  try {
    if (second != nullptr) {
      // LuaObj goes first, as the script method's self.
      function->Invoke(LuaObj, first, *second);
    } else {
      function->Invoke(LuaObj, first);
    }
  } catch (const LuaScriptException& error) {
    NiloDebuger::LogErrorFormat("LuaScriptException: {0}", error.what());
  }
}

void GUIScene::SetLuaHandler(LuaTablePtr luaObj, LuaFunctionPtr onFinish, LuaFunctionPtr onEvent) {
  LuaObj = std::move(luaObj);
  OnFinish = std::move(onFinish);
  OnEvent = std::move(onEvent);
  luaEventHandlers_.resize(UiAinm.size());
  for (std::size_t i = 0; i < UiAinm.size(); ++i) {
    const int channel = static_cast<int>(i);
    // The old handler is taken off before it is replaced; otherwise a second SetLuaHandler would
    // make each event reach the script twice.
    if (luaEventHandlers_[i]) UnregisterEventHandler(channel, luaEventHandlers_[i]);
    // The handler is kept here because removal needs this very pointer. It captures the bare stage
    // pointer, so it must be unregistered before the stage goes, as OnDestroy does.
    luaEventHandlers_[i] = std::make_shared<const SequenceCallback>(
        [this](engine::SceneObject*, const std::string& name) { CallLua(OnEvent, name, nullptr); });
    RegisterEventHandler(channel, luaEventHandlers_[i]);
  }
}

void GUIScene::RegisterEventHandler(const int channel, const SequenceHandler& handler) {
  if (GUIAnim* anim = GetAnim(channel)) anim->AddSequenceEventHandler(handler);
}

void GUIScene::UnregisterEventHandler(const int channel, const SequenceHandler& handler) {
  if (GUIAnim* anim = GetAnim(channel)) anim->RemoveSequenceEventHandler(handler);
}

void GUIScene::OnDestroy() {
  engine::Camera* camera = MainCamera.Get();
  // The camera lets go of the texture before it is released. A target that the stage did not make
  // is left in place.
  if (camera != nullptr && RT2Release != nullptr && camera->TargetTexture() == RT2Release) camera->SetTargetTexture(nullptr);
  engine::RenderTexture::ReleaseTemporary(RT2Release);
  RT2Release = nullptr;
  // The channels may outlive the stage: their handlers must not call into it.
  for (std::size_t i = 0; i < luaEventHandlers_.size(); ++i) {
    if (luaEventHandlers_[i]) UnregisterEventHandler(static_cast<int>(i), luaEventHandlers_[i]);
  }
  luaEventHandlers_.clear();
  LuaObj.reset();
  OnFinish.reset();
  OnEvent.reset();
}

}  // namespace client::GNewUI
