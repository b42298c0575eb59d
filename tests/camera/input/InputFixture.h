// A 1280 x 720 screen for the input tests: an overlay canvas with the client's event system and
// input module, a bound Lua state whose input globals write each call into a list, the input
// manager ticked every frame against a camera target that records the adjustments, and a
// scripted input source the tests fill ahead of the frames they step.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "EntityFixture.h"
#include "camera/CCamCtrlMan.h"
#include "camera/input/InputManager.h"
#include "camera/input/Joystick.h"
#include "camera/input/NewStandaloneInputModule.h"
#include "core/scene/Main.h"
#include "engine/Log.h"
#include "engine/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Camera.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace inputtest {

// Gives the input tests one shared world and a way to drive it and read the results. SetUp wires
// the canvas, event system, Lua recorder and manager together; a test then fills the script with
// events at coming frame numbers, and Play installs it and steps the engine. Effects come back as
// short texts, Lua calls through Calls and camera moves through Adjustments, and both empty their
// lists when read. The manager and several hooks are process-wide, so TearDown has to put them
// back before the next test.
class RecordingCameras final : public client::InputCameraTarget {
 public:
  int GetCurCamCtrlMode() const override { return mode; }
  void DragScreenStart() override { ++starts; }
  void DragScreenEnd() override { ++ends; }
  void ManualAdjustCamera(int style, float delta) override {
    static const char* const kNames[] = {"PITCH", "YAW", "DISTANCE"};
    char text[64];
    // The style is an index into kNames, and a number outside 0 to 2 prints as "?". Three fixed
    // decimals let tests compare whole strings, so a yaw of 4 reads "YAW 4.000".
    std::snprintf(text, sizeof text, "%s %.3f", style >= 0 && style < 3 ? kNames[style] : "?", delta);
    adjustments.emplace_back(text);
  }
  int mode = client::CCamCtrlMan::GAME;
  int starts = 0;
  int ends = 0;
  std::vector<std::string> adjustments;
};

// Ticks the manager as the start-up component does: per frame after the UI pass, and late.
struct InputDriver : engine::Component {
  void Update() override { client::InputManager::Instance().Tick(GetEngine().GetTime().DeltaTime()); }
  void LateUpdate() override { client::InputManager::Instance().LateTick(GetEngine().GetTime().DeltaTime()); }
};

class InputTest : public client::test::EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    // Touch positions are pixels of this screen, so the {640, 360} used all over the tests is its
    // centre.
    harness.Engine().GetSystemInfo().screenWidth = 1280;
    harness.Engine().GetSystemInfo().screenHeight = 720;
    harness.Engine().GetInput().Next().mousePresent = false;
    canvas = &harness.CreateObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::GraphicRaycaster>();
    engine::SceneObject& events = harness.CreateObject("EventSystem");
    events.AddComponent<client::NewEventSystem>();
    module = &events.AddComponent<client::NewStandaloneInputModule>();
    // Each listed global becomes a closure that stores its name and arguments as one string, so
    // OnSingleDrag(20) is kept as "OnSingleDrag 20.00". Going by select('#') keeps nil arguments
    // in the text. The gsub turns "-0.00" into "0.00", so the sign of a rounded zero cannot fail a
    // comparison.
    Run(R"(
      calls = {}
      local function record(name)
        return function(...)
          local parts = { name }
          for i = 1, select('#', ...) do
            local v = select(i, ...)
            if type(v) == 'number' then parts[#parts + 1] = string.format('%.2f', v)
            elseif type(v) == 'table' and v.x ~= nil then parts[#parts + 1] = string.format('(%.2f, %.2f, %.2f)', v.x, v.y, v.z)
            else parts[#parts + 1] = tostring(v) end
          end
          calls[#calls + 1] = (table.concat(parts, ' '):gsub('%-0%.00', '0.00'))
        end
      end
      for _, name in ipairs({ 'OnSingleDrag', 'OnTwoFingersDrag', 'OnClickGround', 'OnInputKeyCode',
                              'OnDoubleInputKeyCode', 'BeginSleeping', 'OnJoystickPressEvent' }) do
        _G[name] = record(name)
      end)");
    logs = engine::Log::AddHandler([this](const std::string& text, const std::string&, engine::LogType) { logged.push_back(text); });
    client::InputManager::ClearInstance();
    // The manager gets a pointer to a member of this fixture, so it must be cleared in TearDown
    // before the fixture goes away.
    manager().SetCameraTarget(&cameras);
    manager().Init();
    harness.CreateObject("Driver").AddComponent<InputDriver>();
  }
  void TearDown() override {
    // The handler captures this fixture, so it must not stay registered after the test ends.
    engine::Log::RemoveHandler(logs);
    client::InputManager::ClearInstance();
    // These hooks are static, and tests fill them with lambdas that capture locals by reference.
    // Left in place, they would reach into a finished test's stack.
    client::InputManager::CGQueries = {};
    client::InputManager::EntityClick = {};
    client::InputManager::TipHandlerOf = {};
    client::CPlayerFollowCam::IsMultiDragingStarted = {};
    client::LuaScriptMgr::SetGroundTapRecovery({});
    client::CCamCtrlMan::ClearInstance();
    client::Main::Reset();
    EntityTest::TearDown();
  }

  // Looks the instance up on each call instead of keeping a reference, which ClearInstance could
  // leave dangling.
  client::InputManager& manager() { return client::InputManager::Instance(); }
  // The frame the next step runs.
  int Next() { return Frame() + 1; }
  int Frame() { return harness.Engine().GetTime().FrameCount(); }
  // Runs the scripted steps until the last one (and `extra` frames more).
  void Play(int extra = 1) {
    script.Install(harness.Engine().GetInput());
    // At frame 10 with the last event at 12, the default steps three frames and ends one past the
    // event. An extra of 0 stops on the event's own frame, with held fingers still down.
    const int frames = script.LastFrame() - Frame() + extra;
    if (frames > 0) harness.Step(frames);
  }
  // The Lua calls since the last look.
  std::vector<std::string> Calls() {
    // Swaps in a fresh Lua list and joins the old one with '|', so a recorded argument containing
    // that character would be split in two.
    const auto values = mgr->DoString("local t = calls; calls = {}; return table.concat(t, '|')");
    std::vector<std::string> out;
    if (!values || values->empty() || !std::holds_alternative<std::string>(values->front())) return out;
    const std::string text = std::get<std::string>(values->front());
    // An empty list arrives as an empty string and skips the loop. The last piece has no bar after
    // it and ends the loop.
    for (size_t start = 0; start < text.size();) {
      const size_t bar = text.find('|', start);
      out.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    return out;
  }
  std::vector<std::string> Adjustments() {
    std::vector<std::string> out;
    out.swap(cameras.adjustments);
    return out;
  }
  bool Logged(const std::string& text) const {
    // Matches part of a line, among all lines logged since SetUp.
    for (const std::string& line : logged) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  engine::SceneObject& UiBox(const char* name, glm::vec2 center, glm::vec2 size) {
    engine::SceneObject& object = harness.CreateObject(name, &canvas->GetTransform());
    auto& rect = engine::ui::EnsureRectTransform(object);
    rect.SetSizeDelta(size);
    rect.SetPosition({center.x, center.y, 0.0f});
    object.AddComponent<engine::ui::Image>();
    return object;
  }
  // A joystick square of 200 x 200 around `center`, with its base and knob.
  client::Joystick& AddJoystick(glm::vec2 center = {200, 200}) {
    engine::SceneObject& area = UiBox("Joystick", center, {200, 200});
    engine::SceneObject& group = harness.CreateObject("Base", &area.GetTransform());
    auto& groupRect = engine::ui::EnsureRectTransform(group);
    groupRect.SetSizeDelta({100, 100});
    engine::SceneObject& pole = harness.CreateObject("Img_Pole", &group.GetTransform());
    engine::ui::EnsureRectTransform(pole).SetSizeDelta({40, 40});
    auto& stick = area.AddComponent<client::Joystick>();
    // Only the base is handed over; tests read the knob back through JoystickPole(). Half the
    // square is 100 pixels, so a finger 50 pixels off centre is an offset of 0.5.
    stick.SetJoystickGroup(&groupRect);
    return stick;
  }
  // The main camera 10 above the origin, looking straight down.
  engine::Camera& TopCamera() {
    engine::SceneObject& object = harness.CreateObject("Main Camera");
    object.GetTransform().SetPosition({0, 10, 0});
    // A quarter turn about x points the forward axis down, so a tap at the screen's centre meets
    // the world at x = 0, z = 0.
    object.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    auto& camera = object.AddComponent<engine::Camera>();
    client::Main::Main3DCamera = &camera;
    return camera;
  }
  engine::SceneObject& WorldBox(const char* name, glm::vec3 center, glm::vec3 size, const char* layer) {
    engine::SceneObject& object = harness.CreateObject(name);
    object.GetTransform().SetPosition(center);
    object.SetLayer(engine::LayerMask::NameToLayer(layer));
    object.AddComponent<engine::BoxCollider>().SetSize(size);
    // Lets a ray cast find the box at once. A test that moves a box later has to sync again before
    // it casts.
    engine::Physics::SyncTransforms();
    return object;
  }

  RecordingCameras cameras;
  engine::ScriptedInput script;
  engine::SceneObject* canvas = nullptr;
  client::NewStandaloneInputModule* module = nullptr;
  engine::Log::HandlerId logs = 0;
  std::vector<std::string> logged;
};

}  // namespace inputtest
