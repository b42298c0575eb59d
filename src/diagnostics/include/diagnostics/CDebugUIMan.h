// The frame-rate and ping labels developers and testers keep on screen: the rate refreshed about
// once a second and coloured by how many frames the last interval had, and the network delay the
// game logic reports.
#pragma once

#include <cstdint>

#include "core/scene/ComponentSingleton.h"
#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"

namespace client {

class CDebugUIMan final : public engine::Component, public ComponentSingleton<CDebugUIMan> {
 public:
  CDebugUIMan();
  static void DeclareFields(engine::FieldList<CDebugUIMan>& fields);
  // Makes the type known to the object templates that author the labels.
  static void RegisterType();
  // The start-up component's last per-frame call. It ticks a manager already made (authored in
  // the start-up scene or asked for by Lua) and never makes one: a frame should not add objects.
  static void TickInstance(float delta);

  bool TicksEachFrame() const override { return false; }

  void Tick(float delta);
  void UpdatePing(float ping);
  void EnableDisplay(bool enable);

  bool IsDebugInfoDisplay = true;
  engine::Handle<engine::SceneObject> PanelRoot;
  engine::Handle<engine::ui::Text> FPSLabel;
  engine::Handle<engine::ui::Text> PingLabel;

  float _LastFPSTime = 0.0f;
  std::int32_t _CurFrameCount = 0;
  float _FPS = 0.0f;
};

}  // namespace client
