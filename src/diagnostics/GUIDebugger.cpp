/*
 * Draws an in-game debug window that shrinks to a frame-rate button and expands to six pages: log
 * console, memory, system, screen, quality and environment. Start subscribes to the engine log and
 * LogHandler turns each message into an entry and a count; Update measures the frame rate; OnGUI
 * redraws the window from that state each time it is called. The pages act at once on a click,
 * except the post-processing switches, which wait for their apply button. AllowDebugging gates the
 * subscription, the measuring and the drawing.
 */
#include "diagnostics/GUIDebugger.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "core/scene/Main.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Profiler.h"
#include "engine/bundles/AssetBundleSystem.h"
#include "engine/physics/Camera.h"
#include "engine/render/QualitySettings.h"
#include "fx/post/PostProcessChain.h"

namespace client {
namespace {

using engine::Gui;
using engine::GuiColor;
using engine::GuiOptions;
using engine::GuiRect;

// These labels are both the text shown and the stored kind of an entry: LogHandler writes them,
// and IsShown and LabelColor compare against them.
constexpr const char* kInfo = "Info";
constexpr const char* kWarning = "Warning";
constexpr const char* kError = "Error";
constexpr const char* kFatal = "Fatal";

// The position of a name is cast to DebugType in DrawExpanded, so the order here must match the
// enumerators.
constexpr std::array<const char*, 6> kPageNames = {"Console", "Memory", "System", "Screen", "Quality", "Environment"};

GuiOptions Height(float height) {
  GuiOptions options;
  options.height = height;
  return options;
}

// Gives the local time of day as "HH:MM:SS", padded with zeros, such as "09:05:07". localtime_r
// fills the caller's own struct, not a shared static one.
std::string LocalClock() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

// Megabytes of 1,000,000 bytes, integer-divided, as the page prints them.
std::string Megabytes(std::uint64_t bytes) { return std::to_string(bytes / 1000000u) + "MB"; }

// The dots per inch as the engine prints a float: no trailing zeros.
std::string DpiText(float dpi) {
  char text[32];
  // %g prints up to six significant digits: 96 gives "96", 160.5 gives "160.5".
  std::snprintf(text, sizeof text, "%g", static_cast<double>(dpi));
  return text;
}

// " [最低]" at the lowest level (also when it is the only one), " [最高]" at the highest.
std::string QualityMark() {
  const int level = engine::QualitySettings::GetQualityLevel();
  if (level == 0) return " [最低]";
  // The size becomes an int before one is taken off, so an empty list gives -1 and not a huge
  // unsigned number. With six levels, level 5 is the highest.
  if (level == static_cast<int>(engine::QualitySettings::names.size()) - 1) return " [最高]";
  return "";
}

GuiColor LabelColor(const std::string& label) {
  if (label == kFatal || label == kError) return GuiColor::Red();
  if (label == kWarning) return GuiColor::Yellow();
  return GuiColor::White();
}

GuiColor SwitchColor(bool on) { return on ? GuiColor::White() : GuiColor::Gray(); }

}  // namespace

GUIDebugger::GUIDebugger() { RegisterType(); }

void GUIDebugger::RegisterType() {
  // The static initializer runs once per process, so further debuggers do not register the type
  // again.
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<GUIDebugger>("GUIDebugger");
    return true;
  }();
  (void)registered;
}

void GUIDebugger::DeclareFields(engine::FieldList<GUIDebugger>& fields) {
  fields.Add("AllowDebugging", &GUIDebugger::AllowDebugging)
      .Add("Enable_Fog", &GUIDebugger::Enable_Fog)
      .Add("Enable_DepthOfField", &GUIDebugger::Enable_DepthOfField)
      .Add("Enable_HSV_Adjust", &GUIDebugger::Enable_HSV_Adjust)
      .Add("Enable_Bloom", &GUIDebugger::Enable_Bloom)
      .Add("Enable_MotionBlur", &GUIDebugger::Enable_MotionBlur);
}

void GUIDebugger::Start() {
  // The subscription is made only here, so switching AllowDebugging on after Start brings the
  // window but no log entries.
  if (!AllowDebugging) return;
  // Messages of the main thread only: the list is not guarded against worker threads.
  logSubscription_ = engine::Log::Subscription(
      [this](const std::string& condition, const std::string& stackTrace, engine::LogType type) {
        LogHandler(condition, stackTrace, type);
      },
      engine::LogThreads::Joining);
}

// The log callback captures `this`, so the subscription must end before the component goes away.
void GUIDebugger::OnDestroy() { logSubscription_.Reset(); }

// Stores the message with its local time, and picks label and counter by the numeric value of the
// log type: 0 and 4 count as errors, 1 as fatal, 2 as a warning, 3 as info.
void GUIDebugger::LogHandler(const std::string& condition, const std::string& stackTrace, engine::LogType type) {
  LogData entry{LocalClock(), {}, condition, stackTrace};
  switch (static_cast<int>(type)) {
    case 0:
    case 4:
      entry.type = kError;
      ++_errorLogCount;
      break;
    case 1:
      entry.type = kFatal;
      ++_fatalLogCount;
      break;
    case 2:
      entry.type = kWarning;
      ++_warningLogCount;
      break;
    case 3:
      entry.type = kInfo;
      ++_infoLogCount;
      break;
    default:
      break;  // kept without a label, and never listed
  }
  _logInformations.push_back(std::move(entry));
  // Error is tested after warning so that red wins when both have occurred. The colour stays until
  // Clear, however many harmless messages follow.
  if (_warningLogCount > 0) _fpsColor = GuiColor::Yellow();
  if (_errorLogCount > 0) _fpsColor = GuiColor::Red();
}

// Counts frames and works out the rate once at least a second of real time has passed: 90 frames
// in 1.5 seconds give 60. The fraction is cut off, and the longer of two uneven intervals is
// divided by its true length, not by one second.
void GUIDebugger::Update() {
  if (!AllowDebugging) return;
  ++_frameNumber;
  const engine::Time& time = GetEngine().GetTime();
  const float interval = time.RealtimeSinceStartup() - _lastShowFPSTime;
  if (interval >= 1.0f) {
    _fps = static_cast<std::int32_t>(static_cast<float>(_frameNumber) / interval);
    _frameNumber = 0;
    _lastShowFPSTime = time.RealtimeSinceStartup();
  }
}

void GUIDebugger::OnGUI() {
  if (!AllowDebugging) return;
  DrawWindow(GetEngine().GetGui());
}

void GUIDebugger::DrawWindow(Gui& gui) {
  // The content changes the size (shrink, expand) and a drag the place; the size set inside must
  // survive the rectangle the window hands back.
  const GuiRect moved = gui.Window(
      0, _windowRect,
      [this, &gui](int) {
        // The drag strip is the top 20 units; its width of 10000 simply exceeds that of either
        // window form.
        gui.DragWindow(GuiRect{0.0f, 0.0f, 10000.0f, 20.0f});
        if (_expansion) {
          DrawExpanded(gui);
        } else {
          DrawShrunk(gui);
        }
      },
      "DEBUGGER");
  // Only the place is taken over from the returned rectangle.
  _windowRect.x = moved.x;
  _windowRect.y = moved.y;
}

// Draws the small form: one button with the frame rate, in the colour of the worst warning or
// error seen. A click sets the flag and the larger size together, since the window's content and
// its rectangle must change as a pair.
void GUIDebugger::DrawShrunk(Gui& gui) {
  gui.SetContentColor(_fpsColor);
  GuiOptions size;
  size.width = 80.0f;
  size.height = 30.0f;
  if (gui.Button("FPS:" + std::to_string(_fps), size)) {
    _expansion = true;
    _windowRect.width = 600.0f;
    _windowRect.height = 360.0f;
  }
  // The content colour is state of the Gui that outlasts this call, so it goes back to white for
  // whatever is drawn next.
  gui.SetContentColor(GuiColor::White());
}

void GUIDebugger::DrawExpanded(Gui& gui) {
  gui.BeginHorizontal();
  gui.SetContentColor(_fpsColor);
  if (gui.Button("FPS:" + std::to_string(_fps), Height(30.0f))) {
    // The rest of this method still runs after the click, so the Begin and End calls stay paired;
    // the small form appears at the next drawing.
    _expansion = false;
    _windowRect.width = 100.0f;
    _windowRect.height = 60.0f;
  }
  for (size_t page = 0; page < kPageNames.size(); ++page) {
    const auto type = static_cast<DebugType>(page);
    // The colour is chosen before the button is tested, so a newly picked page's button turns
    // white at the next drawing, while its content already shows in this one.
    gui.SetContentColor(SwitchColor(_debugType == type));
    if (gui.Button(kPageNames[page], Height(30.0f))) _debugType = type;
  }
  gui.SetContentColor(GuiColor::White());
  gui.EndHorizontal();

  switch (_debugType) {
    case DebugType::Console: DrawConsole(gui); break;
    case DebugType::Memory: DrawMemory(gui); break;
    case DebugType::System: DrawSystem(gui); break;
    case DebugType::Screen: DrawScreen(gui); break;
    case DebugType::Quality: DrawQuality(gui); break;
    case DebugType::Environment: DrawEnvironment(gui); break;
  }
}

// Applies the console's four switches by label. An entry without a label matches none and stays
// hidden.
bool GUIDebugger::IsShown(const LogData& entry) const {
  if (entry.type == kInfo) return _showInfoLog;
  if (entry.type == kWarning) return _showWarningLog;
  if (entry.type == kError) return _showErrorLog;
  if (entry.type == kFatal) return _showFatalLog;
  return false;
}

// Empties the log along with everything derived from it: the counts, the selection, which would
// point at a removed entry, and the warning colour.
void GUIDebugger::Clear() {
  _logInformations.clear();
  _infoLogCount = 0;
  _warningLogCount = 0;
  _errorLogCount = 0;
  _fatalLogCount = 0;
  _currentLogIndex = -1;
  _fpsColor = GuiColor::White();
}

// Draws the filter row, the list of entries and the details of the selected one. Clear comes
// first, so the counts and list below it already reflect a click.
void GUIDebugger::DrawConsole(Gui& gui) {
  gui.BeginHorizontal();
  if (gui.Button("Clear")) Clear();
  gui.SetContentColor(SwitchColor(_showInfoLog));
  _showInfoLog = gui.Toggle(_showInfoLog, "Info [" + std::to_string(_infoLogCount) + "]");
  gui.SetContentColor(SwitchColor(_showWarningLog));
  _showWarningLog = gui.Toggle(_showWarningLog, "Warning [" + std::to_string(_warningLogCount) + "]");
  gui.SetContentColor(SwitchColor(_showErrorLog));
  _showErrorLog = gui.Toggle(_showErrorLog, "Error [" + std::to_string(_errorLogCount) + "]");
  gui.SetContentColor(SwitchColor(_showFatalLog));
  _showFatalLog = gui.Toggle(_showFatalLog, "Fatal [" + std::to_string(_fatalLogCount) + "]");
  gui.SetContentColor(GuiColor::White());
  gui.EndHorizontal();

  gui.BeginVertical(true);
  _scrollLogView = gui.BeginScrollView(_scrollLogView, Height(165.0f));
  // The index runs over the whole log, not just the shown rows, so changing a filter never moves
  // the selection to another entry.
  for (size_t i = 0; i < _logInformations.size(); ++i) {
    const LogData& entry = _logInformations[i];
    if (!IsShown(entry)) continue;
    gui.BeginHorizontal();
    const auto index = static_cast<std::int32_t>(i);
    // The toggles act as radio buttons: a click on another row moves the selection, while a click
    // on the selected row leaves it in place.
    if (gui.Toggle(_currentLogIndex == index, "")) _currentLogIndex = index;
    gui.SetContentColor(LabelColor(entry.type));
    gui.Label("[" + entry.type + "] ");
    gui.Label("[" + entry.time + "] ");
    gui.Label(entry.message);
    gui.FlexibleSpace();
    gui.SetContentColor(GuiColor::White());
    gui.EndHorizontal();
  }
  gui.EndScrollView();
  gui.EndVertical();

  gui.BeginVertical(true);
  _scrollCurrentLogView = gui.BeginScrollView(_scrollCurrentLogView, Height(100.0f));
  // -1 means nothing is selected, and the sign test must come before the cast to size_t, which
  // would turn it into a huge index. An entry hidden by a filter still shows its details here.
  if (_currentLogIndex >= 0 && static_cast<size_t>(_currentLogIndex) < _logInformations.size()) {
    const LogData& selected = _logInformations[static_cast<size_t>(_currentLogIndex)];
    gui.Label(selected.message + "\r\n\r\n" + selected.stackTrace);
  }
  gui.EndScrollView();
  gui.EndVertical();
}

void GUIDebugger::DrawMemory(Gui& gui) {
  gui.Label("Memory Information");
  // Both sets of figures are read before the two buttons below, so what unloading or collecting
  // frees shows at the next drawing.
  const engine::HeapFigures heap = engine::Profiler::Heap();
  const engine::ScriptHeapFigures script = engine::Profiler::ScriptHeap();
  gui.BeginVertical(true);
  gui.Label("总内存：" + Megabytes(heap.reserved));
  gui.Label("已占用内存：" + Megabytes(heap.allocated));
  gui.Label("空闲中内存：" + Megabytes(heap.unused));
  gui.Label("脚本堆内存：" + Megabytes(script.size));
  gui.Label("脚本已使用内存：" + Megabytes(script.used));
  gui.EndVertical();
  if (gui.Button("卸载未使用的资源")) engine::AssetBundleSystem::Instance().UnloadUnusedAssets();
  if (gui.Button("使用GC垃圾回收")) engine::Profiler::CollectScriptGarbage();
}

void GUIDebugger::DrawSystem(Gui& gui) {
  gui.Label("System Information");
  const engine::SystemInfo& info = GetEngine().GetSystemInfo();
  gui.BeginVertical(true);
  _scrollSystemView = gui.BeginScrollView(_scrollSystemView);
  gui.Label("操作系统：" + info.operatingSystem);
  gui.Label("系统内存：" + std::to_string(info.systemMemorySize) + "MB");
  gui.Label("处理器：" + info.processorType);
  gui.Label("处理器数量：" + std::to_string(info.processorCount));
  gui.Label("显卡：" + info.graphicsDeviceName);
  gui.Label("显卡类型：" + info.graphicsDeviceType);
  gui.Label("显存：" + std::to_string(info.graphicsMemorySize) + "MB");
  gui.Label("显卡标识：" + std::to_string(info.graphicsDeviceID));
  gui.Label("显卡供应商：" + info.graphicsDeviceVendor);
  gui.Label("显卡供应商标识码：" + std::to_string(info.graphicsDeviceVendorID));
  gui.Label("设备模式：" + info.deviceModel);
  gui.Label("设备名称：" + info.deviceName);
  gui.Label("设备类型：" + std::string(engine::DeviceTypeName(info.deviceType)));
  // Shown on the screen of the developer scene that holds the debugger, and nowhere else: the
  // identifier is never written to a log.
  gui.Label("设备标识：" + info.deviceUniqueIdentifier);
  gui.EndScrollView();
  gui.EndVertical();
}

void GUIDebugger::DrawScreen(Gui& gui) {
  gui.Label("Screen Information");
  engine::SystemInfo& info = GetEngine().GetSystemInfo();
  gui.BeginVertical(true);
  gui.Label("DPI：" + DpiText(info.screenDpi));
  gui.Label("分辨率：" + info.ResolutionText());
  gui.EndVertical();
  // Keeps the current width and height and only flips the full-screen flag.
  if (gui.Button("全屏")) info.SetResolution(info.screenWidth, info.screenHeight, !info.fullScreen);
}

// Changes the quality level and the post-processing switches. The level buttons act at once; the
// toggles only set fields, which reach the camera when the apply button calls SavePostPoseChain.
void GUIDebugger::DrawQuality(Gui& gui) {
  gui.Label("Quality Information");
  gui.BeginVertical(true);
  gui.Label("图形质量：" + engine::QualitySettings::CurrentName() + QualityMark());
  gui.EndVertical();
  if (gui.Button("降低一级图形质量")) engine::QualitySettings::DecreaseLevel();
  if (gui.Button("提升一级图形质量")) engine::QualitySettings::IncreaseLevel();
  gui.BeginHorizontal();
  gui.Label("后处理开启关闭选择");
  Enable_Fog = gui.Toggle(Enable_Fog, "Fog");
  Enable_DepthOfField = gui.Toggle(Enable_DepthOfField, "DOF");
  Enable_HSV_Adjust = gui.Toggle(Enable_HSV_Adjust, "HSV");
  Enable_Bloom = gui.Toggle(Enable_Bloom, "Bloom");
  Enable_MotionBlur = gui.Toggle(Enable_MotionBlur, "MotionBlur");
  if (gui.Button("调整完成，点击生效")) SavePostPoseChain();
  // Read again after the two level buttons, so this label can already show the new level while the
  // one at the top still shows the old.
  gui.Label("：" + engine::QualitySettings::CurrentName() + QualityMark());
  gui.EndHorizontal();
}

void GUIDebugger::DrawEnvironment(Gui& gui) {
  gui.Label("Environment Information");
  engine::Application& application = GetEngine().GetApplication();
  gui.BeginVertical(true);
  gui.Label("项目名称：" + application.ProductName());
  gui.Label("项目版本：" + application.Version());
  gui.Label(std::string("Engine版本：") + engine::Application::EngineVersion());
  gui.Label("公司名称：" + application.CompanyName());
  gui.EndVertical();
  if (gui.Button("退出程序")) application.Quit();
}

// Hands the five switches to the post-processing chain on the main 3D camera. Without a camera, or
// without a chain on it, nothing is applied and errorText holds the reason; otherwise it holds the
// success message.
void GUIDebugger::SavePostPoseChain() {
  engine::Camera* camera = Main::Main3DCamera.Get();
  if (camera == nullptr) {
    errorText = "尚未加载到主摄像机";
    return;
  }
  PostProcessChain* chain = camera->GetComponent<PostProcessChain>();
  if (chain == nullptr) {
    errorText = "尚未加载后处理脚本";
    return;
  }
  errorText = "已修改成功";
  chain->DebugSet(Enable_Fog, Enable_DepthOfField, Enable_HSV_Adjust, Enable_Bloom, Enable_MotionBlur);
}

}  // namespace client
