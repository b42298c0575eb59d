// The on-screen debugger developers drop into a scene: a small draggable "DEBUGGER" window with
// the frame rate that expands into six pages (the engine's log messages with filters and a
// detail view, memory figures, system, screen, graphics quality with the post-process switches,
// application). Drawn with the engine's immediate-mode GUI; no code of the game creates or calls
// it. It works only while AllowDebugging is on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Gui.h"
#include "engine/Log.h"

namespace client {

class GUIDebugger final : public engine::Component {
 public:
  enum class DebugType : int { Console = 0, Memory = 1, System = 2, Screen = 3, Quality = 4, Environment = 5 };

  struct LogData {
    std::string time;
    std::string type;
    std::string message;
    std::string stackTrace;
  };

  GUIDebugger();
  static void DeclareFields(engine::FieldList<GUIDebugger>& fields);
  // Makes the type known to the scene templates that place it.
  static void RegisterType();

  // The handler given to the engine's log-message event.
  void LogHandler(const std::string& condition, const std::string& stackTrace, engine::LogType type);
  // Applies the five post-process switches to the main camera's chain; the outcome is in errorText.
  void SavePostPoseChain();

  bool AllowDebugging = true;
  DebugType _debugType = DebugType::Console;
  std::vector<LogData> _logInformations;
  std::int32_t _currentLogIndex = -1;
  std::int32_t _infoLogCount = 0;
  std::int32_t _warningLogCount = 0;
  std::int32_t _errorLogCount = 0;
  std::int32_t _fatalLogCount = 0;
  bool _showInfoLog = true;
  bool _showWarningLog = true;
  bool _showErrorLog = true;
  bool _showFatalLog = true;
  engine::GuiPoint _scrollLogView;
  engine::GuiPoint _scrollCurrentLogView;
  engine::GuiPoint _scrollSystemView;
  bool _expansion = false;
  engine::GuiRect _windowRect{0.0f, 0.0f, 100.0f, 60.0f};
  std::int32_t _fps = 0;
  engine::GuiColor _fpsColor = engine::GuiColor::White();
  std::int32_t _frameNumber = 0;
  float _lastShowFPSTime = 0.0f;
  bool Enable_Fog = false;
  bool Enable_DepthOfField = false;
  bool Enable_HSV_Adjust = false;
  bool Enable_Bloom = false;
  bool Enable_MotionBlur = false;
  std::string errorText;

 protected:
  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnDestroy() override;

 private:
  void DrawWindow(engine::Gui& gui);
  void DrawShrunk(engine::Gui& gui);
  void DrawExpanded(engine::Gui& gui);
  void DrawConsole(engine::Gui& gui);
  void DrawMemory(engine::Gui& gui);
  void DrawSystem(engine::Gui& gui);
  void DrawScreen(engine::Gui& gui);
  void DrawQuality(engine::Gui& gui);
  void DrawEnvironment(engine::Gui& gui);
  bool IsShown(const LogData& entry) const;
  void Clear();

  engine::Log::Subscription logSubscription_;
};

}  // namespace client
