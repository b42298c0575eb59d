// A panel's own small 3-D stage (a character showcase, an opening scene): a camera rendering into
// a texture that a raw image of the panel shows, the stage lights, and animated channels that the
// scripts play sequences on, told when each ends and what events it raised. One stage is active
// at a time: enabling one switches the others off.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/physics/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/ControlEvent.h"
#include "scripting/LuaFunction.h"
#include "scripting/LuaTable.h"
#include "ui/GNewUIBase.h"
#include "ui/scene/GUIAnim.h"

namespace client::GNewUI {

class GUIScene : public GNewUIBase {
 public:
  // Every stage that has been enabled; destroyed ones read as null until the next enabling.
  static std::vector<engine::Handle<GUIScene>>& AllScenes();

  engine::Handle<engine::Camera> MainCamera;
  glm::vec2 ViewportSize{-1.0f, -1.0f};  // (-1, -1): the screen's size
  engine::Handle<engine::SceneObject> Lights;
  std::vector<engine::Handle<GUIAnim>> UiAinm;
  int EnvEffectID = -1;  // the scripts' own
  // What Init runs: calls authored with the stage (a channel's opening sequence, a control set
  // back), then any added by code.
  engine::ui::ControlEvent<> OnRestart;

  void Init();
  void SetLuaHandler(LuaTablePtr luaObj, LuaFunctionPtr onFinish, LuaFunctionPtr onEvent);
  // The scripts' form: the finish function hears (LuaObj, channel object name, sequence name).
  float PlaySequence(int channel, const std::string& sequence);
  // -1 for a channel index outside the list or a missing channel.
  float PlaySequence(int channel, const std::string& sequence, SequenceCallback onFinish);
  void RegisterEventHandler(int channel, const SequenceHandler& handler);
  void UnregisterEventHandler(int channel, const SequenceHandler& handler);
  int GetChannelCount() const { return static_cast<int>(UiAinm.size()); }
  GUIAnim* GetAnim(int channel) const;

  void SetVisible(bool show);
  bool IsVisible() const { return _IsVisible; }
  void SetCameraDepth(int depth);
  // The camera's target texture, made (a temporary one) when it has none; null without a camera.
  engine::RenderTexture* GetRenderTexture(int width, int height);
  // Shows the stage in the object's raw image at the given alpha.
  void PossessImage(engine::SceneObject* object, float alpha);

  static void DeclareFields(engine::FieldList<GUIScene>& fields);
  // What authored calls (a stage's own OnRestart, a button's click) may ask of a stage.
  static void DeclareControlMethods();

 protected:
  void OnSafeInit() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ShowStage(bool show);
  void CallLua(const LuaFunctionPtr& function, const std::string& first, const std::string* second) const;

  bool _IsVisible = true;
  engine::RenderTexture* RT2Release = nullptr;
  LuaTablePtr LuaObj;
  LuaFunctionPtr OnFinish;
  LuaFunctionPtr OnEvent;
  // One per channel, so that a new SetLuaHandler replaces rather than adds.
  std::vector<SequenceHandler> luaEventHandlers_;
};

}  // namespace client::GNewUI
