// A test-scene page of four buttons for the error paths a developer checks on a device: an uncaught
// error from the UI, an error and a warning through the client's log, and a crash.
#pragma once

#include "engine/Component.h"
#include "engine/Gui.h"

namespace client::Test {

class TestCommon final : public engine::Component {
 public:
  TestCommon();
  static void RegisterType();

  // The buttons' operations.
  static void ThrowException();
  static void LogError();
  static void LogWarning();
  [[noreturn]] static void CauseCrash();

  engine::GuiStyle _TextStyle;
  float _MaxWidth = 0.0f;
  engine::GuiRect _ShowRect;
  engine::GuiOptions _BtnLayoutOption;

 protected:
  void Awake() override;
  void OnGUI() override;
};

}  // namespace client::Test
