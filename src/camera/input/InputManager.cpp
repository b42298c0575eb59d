/*
 * Turns touches, keys and the mouse wheel into camera adjustments, joystick input, script calls
 * and taps on the 3D scene. Tick samples the engine's touches into per-slot records, then picks a
 * gesture handler by the current camera mode; the handlers measure motion by comparing a slot's
 * present record with its previous one, so sampling has to come first. Whether a finger belongs to
 * the UI is asked of the input module, with the event system as a fallback. LateTick runs the
 * Escape key on its own conditions, and tip callbacks come from the input module's click hook, not
 * from a tick. Tick does nothing until Init has run.
 */
#include "camera/input/InputManager.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "camera/CCamCtrlMan.h"
#include "camera/input/Joystick.h"
#include "camera/input/NewStandaloneInputModule.h"
#include "core/scene/CEngineUtil.h"
#include "core/scene/Main.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/physics/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"
#include "scripting/LuaScriptMgr.h"

namespace client {
namespace {

// A one-finger move must exceed the limit of its own axis within one frame, so a sideways drag
// with 0.4 of vertical jitter changes the yaw alone.
constexpr float kYawThreshold = 0.5f;
constexpr float kPitchThreshold = 0.6f;
// A move of 10 in x gives a yaw step of 2; a move of 12 in y gives a pitch step of -2, because the
// pitch divisor is negative.
constexpr float kYawDivisor = 5.0f;
constexpr float kPitchDivisor = -6.0f;
// Compared with the change of the gap between two fingers in one frame: a change of 30 gives a
// distance step of 1.5, a change of 10 gives none.
constexpr float kPinchThreshold = 10.0f;
constexpr float kPinchDivisor = 20.0f;
constexpr float kKeyboardStep = 0.25f;
constexpr float kWheelFactor = -10.0f;

engine::Engine* CurrentEngine() { return engine::Engine::Current(); }

// The fixed globals go through the bridge's named calls: a missing one is skipped, an error logged.
LuaScriptMgr* Lua() { return LuaScriptMgr::HasInstance() ? &LuaScriptMgr::Instance() : nullptr; }

CommonTouch FingerRecord(const engine::Touch& touch) {
  CommonTouch record;
  record.fingerTouch = touch;
  return record;
}

bool IsBegan(engine::TouchPhase phase) { return phase == engine::TouchPhase::Began; }

// Looks the camera manager up on each call, so it holds no state and can be shared as one static
// object.
class ManagerTarget final : public InputCameraTarget {
 public:
  int GetCurCamCtrlMode() const override { return CCamCtrlMan::Instance().GetCurCamCtrlMode(); }
  void DragScreenStart() override { CCamCtrlMan::Instance().DragScreenStart(); }
  void DragScreenEnd() override { CCamCtrlMan::Instance().DragScreenEnd(); }
  void ManualAdjustCamera(int style, float delta) override { CCamCtrlMan::Instance().ManualAdjustCamera(style, delta); }
};

}  // namespace

// An assigned target takes precedence over the manager; its owner must keep it alive while input
// is processed.
InputCameraTarget& InputManager::Cameras() {
  static ManagerTarget manager;
  return _Cameras != nullptr ? *_Cameras : manager;
}

// Moves the present record to _LastTouch before storing the new one, so a delta spans one update
// of this slot. In the Began phase _LastTouch is still the slot's former touch, which is why the
// gesture code takes no delta in that phase.
void TouchState::Update(const CommonTouch& touch) {
  _LastTouch = _ThisTouch;
  _ThisTouch = touch;
  switch (_ThisTouch.phase()) {
    case engine::TouchPhase::Ended:
      _EndTouch = _ThisTouch;
      break;
    case engine::TouchPhase::Moved:
      // Stays set until the next Began: a finger that leaves the tap radius and comes back to its
      // start is still a drag, not a tap.
      if (!_HasMoved && glm::distance(_BeginTouch.position(), _ThisTouch.position()) > kTapRadius) _HasMoved = true;
      break;
    case engine::TouchPhase::Began:
      _BeginTouch = _ThisTouch;
      _HasMoved = false;
      break;
    default:
      break;
  }
}

InputManager::InputManager() { _AllTips.reserve(8); }

bool InputManager::Init() {
  _TouchStates = {};
  // The hook captures this manager, so it may run only while the manager exists. With no module
  // found, the rest of Init still goes ahead.
  if (NewStandaloneInputModule* module = inputModule()) {
    module->beforeClickCallBack = [this](engine::SceneObject& clicked) { HandleClickOnTips(clicked); };
  }
  // The follow camera asks whether a pinch runs; a ground tap ends its recoveries.
  CPlayerFollowCam::IsMultiDragingStarted = [] { return InputManager::HasInstance() && InputManager::Instance().IsMultiDragingStarted(); };
  LuaScriptMgr::SetGroundTapRecovery([] {
    if (CPlayerFollowCam* follow = CCamCtrlMan::Instance().GetGameCamCtrl()) follow->StopRecoverCamera();
  });
  _Inited = true;
  return true;
}

// Searches again whenever the cached handle yields null, so a module that appears later is picked
// up. The result can be null, and callers have to test it.
NewStandaloneInputModule* InputManager::inputModule() {
  if (_inputModule.Get() == nullptr) {
    engine::Engine* engine = CurrentEngine();
    _inputModule = engine != nullptr ? NewStandaloneInputModule::Current(*engine) : nullptr;
  }
  return _inputModule.Get();
}

void InputManager::EnableSleepCD(bool enable) {
  // Turned on with nothing left to count, the countdown would call power saving on the first
  // frame without a touch.
  if (enable && _SleepCountDown <= 0.0f) _SleepCountDown = _PowerSavingCount;
  // Switching off leaves the remaining count alone: off with 12 left and on again goes on from 12.
  _IsSleepingCD = enable;
}

// ---- frame steps ----

void InputManager::Tick(float dt) {
  if (IsForbidInput() || !_Inited) return;
  engine::Engine* engine = CurrentEngine();
  if (engine == nullptr) return;
  // Fills _TouchStates and _TouchCount, which the gesture handlers below read; after the switch
  // they would work on the last frame's touches.
  SampleTouches(engine->GetInput());
  switch (Cameras().GetCurCamCtrlMode()) {
    case CCamCtrlMan::LOGIN:
      LoginGestures();
      break;
    case CCamCtrlMan::GAME:
      GameGestures();
      break;
    case CCamCtrlMan::EXTERIOR:
    case CCamCtrlMan::NEAR:
      // The stick is let go first because GameGestures gives a finger to a dragged stick, and in
      // these modes the fingers are meant for the camera.
      ReleaseJoystick();
      GameGestures();
      break;
    case CCamCtrlMan::BOSS:
      ReleaseJoystick();
      break;
    default:
      break;
  }
  UpdateSleepingMode(dt);
  // A desktop client is played with a keyboard.
  if (!engine->GetApplication().IsMobilePlatform()) {
    UpdateKeyboardInput();
    UpdateKeyboardInput2();
  }
}

void InputManager::LateTick(float dt) {
  // Forbidden input does not by itself stop the Escape key: it is then handled unless CanSkip()
  // holds, without asking for Init. When input is allowed, Init must have run.
  const bool forbid = IsForbidInput();
  if ((!forbid && !_Inited) || (forbid && CanSkip())) return;
  UpdateESCKey(dt);
}

void InputManager::SampleTouches(const engine::Input& input) {
  _TouchCount = 0;
  // Slots follow the engine's touch order, not finger ids, so a slot can hold another finger than
  // in the frame before. Touches beyond MaxTouchCount are dropped.
  for (int i = 0; i < input.TouchCount() && _TouchCount < MaxTouchCount; ++i) {
    _TouchStates[static_cast<std::size_t>(_TouchCount)].Update(FingerRecord(input.GetTouch(i)));
    ++_TouchCount;
  }
}

bool InputManager::IsJoystickDragging() {
  const Joystick* stick = Joystick::Instance();
  return stick != nullptr && stick->IsDragging();
}

void InputManager::ReleaseJoystick() {
  // A zero simulated drag takes the same path as released movement keys, so the stick's release
  // report and end callback run here too.
  if (Joystick* stick = Joystick::Instance(); stick != nullptr && stick->IsDragging()) stick->OnSimulateDrag(0, 0);
}

// ---- gestures ----

void InputManager::GameGestures() {
  switch (_TouchCount) {
    case 0:
      _LastMultiTouch = false;
      _isMultiDragingStarted = false;
      return;
    case 1:
      // The first one-finger frame after a multi-touch is skipped. The remaining finger may have
      // changed slots, and its delta would then be measured from the other finger's position and
      // make the camera jump.
      if (!_LastMultiTouch) DealWithOneFinger(_TouchStates[0]);
      _LastMultiTouch = false;
      _isMultiDragingStarted = false;
      return;
    case 2:
      if (IsJoystickDragging()) {
        // The finger that does not hold the stick turns the camera: with the stick on slot 0, slot
        // 1 is used. Instance() cannot be null here, as IsJoystickDragging has just tested it.
        const bool firstIsStick = _TouchStates[0]._ThisTouch.fingerId() == Joystick::Instance()->DragFingerId();
        DealWithOneFinger(_TouchStates[firstIsStick ? 1 : 0]);
      } else {
        DealWithTwoFingers(_TouchStates[0], _TouchStates[1]);
      }
      _LastMultiTouch = true;
      return;
    default:
      if (IsJoystickDragging()) {
        DealWithTwoFingers(_TouchStates[1], _TouchStates[2]);
      } else {
        DealWithTwoFingers(_TouchStates[0], _TouchStates[1]);
      }
      _LastMultiTouch = true;
      return;
  }
}

void InputManager::LoginGestures() {
  if (_TouchCount == 2) {
    const float delta = DealWithTwoFingers(_TouchStates[0], _TouchStates[1]);
    // The script receives the raw change of the gap, even one too small to move the camera: a
    // delta of 4 is passed on, though the camera needs more than 10.
    if (delta != 0.0f) {
      if (LuaScriptMgr* lua = Lua()) lua->CallLuaOnTwoFingersDragFunc(delta);
    }
    return;
  }
  if (_TouchCount != 1) return;
  const TouchState& slot = _TouchStates[0];
  // A finger over the UI does not count, and on Began the slot's previous position belongs to an
  // earlier touch, so the difference would be meaningless.
  if (IsPointerOverUIObject(slot._ThisTouch) || IsBegan(slot._ThisTouch.phase())) return;
  const float dx = slot._ThisTouch.position().x - slot._LastTouch.position().x;
  if (dx != 0.0f) {
    if (LuaScriptMgr* lua = Lua()) lua->CallLuaOnSingleDragFunc(dx);
  }
}

// Handles one finger from press to lift. Began records the finger and whether it started on the
// UI; Moved and Ended rely on those records.
void InputManager::DealWithOneFinger(const TouchState& slot) {
  const CommonTouch& touch = slot._ThisTouch;
  _CurrentTouchPosition = touch.position();
  InputCameraTarget& cameras = Cameras();
  switch (touch.phase()) {
    case engine::TouchPhase::Began:
      _IsPointerBeginOnUI = IsPointerOverUIObject(touch);
      _OneFingerId = touch.fingerId();
      // Decided once at the press: a drag that starts on a UI object without the drag tag never
      // turns the camera, even after the finger has slid off that object.
      _IsAllowUIDrag = IsThisUIAllowedDrag(_OneFingerId);
      return;
    case engine::TouchPhase::Moved: {
      if (_IsPointerBeginOnUI && !_IsAllowUIDrag) return;
      // A finger whose press was not the one recorded, such as one left over from a pinch, must
      // not turn the camera.
      if (touch.fingerId() != _OneFingerId) return;
      const glm::vec2 d = touch.position() - slot._LastTouch.position();
      if (std::fabs(d.x) > kYawThreshold) {
        // Called before each adjustment, so twice in a frame when both axes pass their limits; the
        // target has to accept repeated starts.
        cameras.DragScreenStart();
        cameras.ManualAdjustCamera(CCamCtrlMan::YAW, d.x / kYawDivisor);
      }
      if (std::fabs(d.y) > kPitchThreshold) {
        cameras.DragScreenStart();
        cameras.ManualAdjustCamera(CCamCtrlMan::PITCH, d.y / kPitchDivisor);
      }
      return;
    }
    case engine::TouchPhase::Ended: {
      // Sent on every lift, also after a plain tap that never started a drag.
      cameras.DragScreenEnd();
      // A tap needs the recorded finger, no move beyond the tap radius and no UI under the finger
      // at the lift. In the EXTERIOR and NEAR modes the ground cannot be tapped.
      if (!IsPointerOverUIObject(touch) && !slot._HasMoved && touch.fingerId() == _OneFingerId) {
        const int mode = cameras.GetCurCamCtrlMode();
        HandleClick(touch.position(), mode != CCamCtrlMan::EXTERIOR && mode != CCamCtrlMan::NEAR);
      }
      return;
    }
    default:
      return;
  }
}

// Tests what lies under the finger now, unlike the one-finger drag, which keeps the answer from
// the press.
bool InputManager::RefusesDrag(const TouchState& slot) {
  const int finger = slot._ThisTouch.fingerId();
  return IsPointerOverUIObject(slot._ThisTouch) && !IsThisUIAllowedDrag(finger);
}

// Returns the previous gap minus the present one, positive when the fingers close in, and 0 when
// the pinch is refused. A gap going from 200 to 170 returns 30 and moves the camera; from 200 to
// 195 it returns 5 and the camera stays.
float InputManager::DealWithTwoFingers(const TouchState& a, const TouchState& b) {
  if (RefusesDrag(a) || RefusesDrag(b) || IsJoystickDragging()) return 0.0f;
  if (IsBegan(a._ThisTouch.phase()) || IsBegan(b._ThisTouch.phase())) return 0.0f;
  // A slot that changed fingers since last frame compares two different fingers' positions.
  if (a._ThisTouch.fingerId() != a._LastTouch.fingerId() || b._ThisTouch.fingerId() != b._LastTouch.fingerId()) return 0.0f;
  const float delta = glm::distance(b._LastTouch.position(), a._LastTouch.position()) -
                      glm::distance(b._ThisTouch.position(), a._ThisTouch.position());
  if (delta > kPinchThreshold || delta < -kPinchThreshold) {
    Cameras().ManualAdjustCamera(CCamCtrlMan::DISTANCE, delta / kPinchDivisor);
    // Stays set while the fingers rest; GameGestures clears it once fewer than two touches are
    // left.
    _isMultiDragingStarted = true;
  }
  return delta;
}

// ---- UI queries ----

bool InputManager::HasTouch() {
  engine::Engine* engine = CurrentEngine();
  if (engine == nullptr) return false;
  const engine::ui::EventSystem* system = engine::ui::EventSystem::Current(*engine);
  // A selected UI object hides the touches from this query; HasTouchOne counts them regardless.
  const bool selected = system != nullptr && system->CurrentSelectedGameObject() != nullptr;
  return !selected && engine->GetInput().TouchCount() > 0;
}

bool InputManager::HasTouchOne() {
  engine::Engine* engine = CurrentEngine();
  return engine != nullptr && engine->GetInput().TouchCount() > 0;
}

bool InputManager::IsPointerOverUIObject(const CommonTouch& touch) {
  // The module answers for this finger from its pointer records. The fallback below is coarser: a
  // selected object counts as UI whichever finger is asked about.
  if (NewStandaloneInputModule* module = inputModule()) return module->IsHoveredUI(touch.fingerId());
  engine::Engine* engine = CurrentEngine();
  const engine::ui::EventSystem* system = engine != nullptr ? engine::ui::EventSystem::Current(*engine) : nullptr;
  if (system == nullptr) return false;
  return system->IsPointerOverGameObject(touch.fingerId()) || system->CurrentSelectedGameObject() != nullptr;
}

engine::SceneObject* InputManager::GetPointerOverUI(int touchId) {
  NewStandaloneInputModule* module = inputModule();
  return module != nullptr ? module->GetHoveredUI(touchId) : nullptr;
}

engine::SceneObject* InputManager::GetPointerPressUI(int touchId) {
  NewStandaloneInputModule* module = inputModule();
  return module != nullptr ? module->GetPressedUI(touchId) : nullptr;
}

bool InputManager::IsThisUIAllowedDrag(int touchId) {
  const engine::SceneObject* hovered = GetPointerOverUI(touchId);
  // The tag is read from the hovered object itself, not from its parents, so a child without the
  // tag blocks the drag.
  return hovered != nullptr && hovered->Tag() == CEngineUtil::Tag_UIDrag;
}

// ---- tips ----

void InputManager::RegisterTip(engine::SceneObject* target) {
  if (target == nullptr) return;
  // Entries whose target is gone are swept on each registration, even when the new target turns
  // out to have no handler.
  std::erase_if(_AllTips, [](const TipsInfo& tip) { return tip.Target.Get() == nullptr; });
  if (!TipHandlerOf) return;
  TipCallback callback = TipHandlerOf(*target);
  if (!callback) return;
  // Registering the same target twice keeps the first callback, so a click reaches it once.
  const bool known = std::any_of(_AllTips.begin(), _AllTips.end(), [target](const TipsInfo& tip) { return tip.Target.Get() == target; });
  if (!known) _AllTips.push_back({target, std::move(callback)});
}

void InputManager::UnregisterTip(engine::SceneObject* target) {
  // The pointer must still be readable, as IsAlive is called on it. The entry of a dead target is
  // left to the sweep in RegisterTip.
  if (target == nullptr || !target->IsAlive()) return;
  std::erase_if(_AllTips, [target](const TipsInfo& tip) { return tip.Target.Get() == target; });
}

void InputManager::HandleClickOnTips(engine::SceneObject& clicked) {
  // A callback may close its panel and unregister it: walk a copy.
  const std::vector<TipsInfo> tips = _AllTips;
  for (const TipsInfo& tip : tips) {
    // The target is tested inside the loop because an earlier callback may have destroyed it. One
    // that was merely unregistered during the walk is still called.
    if (tip.Target.Get() != nullptr && tip.CallBack) tip.CallBack(&clicked);
  }
}

// ---- taps ----

void InputManager::HandleClick(const glm::vec2& screenPos, bool canTouchGround) {
  engine::Camera* camera = Main::Main3DCamera.Get();
  engine::Engine* engine = CurrentEngine();
  if (camera == nullptr || engine == nullptr) return;
  const engine::SystemInfo& screen = engine->GetSystemInfo();
  if (screen.screenWidth <= 0 || screen.screenHeight <= 0) return;
  // Scales the position to 0..1: on a 1920 by 1080 screen, (960, 540) becomes (0.5, 0.5). The size
  // test above keeps the division from a zero divisor.
  const glm::vec2 viewport(screenPos.x / static_cast<float>(screen.screenWidth), screenPos.y / static_cast<float>(screen.screenHeight));
  const engine::Ray ray = camera->ViewportPointToRay(viewport);
  // When the ground is barred, the ray meets the host player's layer alone and passes through
  // everything else.
  const int mask = canTouchGround
                       ? (CEngineUtil::LayerMaskEntity | CEngineUtil::LayerMaskClickable | CEngineUtil::LayerMaskTerrainBuilding)
                       : CEngineUtil::LayerMaskHostPlayer;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, engine::kInfiniteDistance, mask)) return;
  engine::SceneObject* object = hit.Object();
  if (object == nullptr) return;
  const int layer = object->Layer();
  glm::vec3 ground = hit.point;
  if (layer == CEngineUtil::Layer_Terrain) {
    // the hit point is the ground
  } else if (layer == CEngineUtil::Layer_Building) {
    // Keeps x and z of the hit and takes the height from the map, so a tap high on a building
    // still names a point at map height.
    ground.y = CEngineUtil::GetMapHeight(hit.point, 0.0f);
  } else if (layer == CEngineUtil::Layer_Unblockable) {
    // A hit on this layer swallows the tap: neither an entity click nor a ground click follows.
    return;
  } else {
    if (EntityClick) EntityClick(*object);
    return;
  }
  LuaScriptMgr::CallLuaOnClickGroundFunc(ground);
}

// ---- keys ----

void InputManager::UpdateSleepingMode(float dt) {
  if (!_IsSleepingCD) return;
  if (HasTouchOne()) {
    _SleepCountDown = _PowerSavingCount;
    return;
  }
  _SleepCountDown -= dt;
  if (_SleepCountDown > 0.0f) return;
  // The state is reset before the script call, so the script is called once per countdown and may
  // itself turn the countdown on again.
  _IsSleepingCD = false;
  _SleepCountDown = _PowerSavingCount;
  if (LuaScriptMgr* lua = Lua()) lua->CallLuaBeginSleeping();
}

void InputManager::UpdateESCKey(float dt) {
  engine::Engine* engine = CurrentEngine();
  if (engine == nullptr) return;
  // _EscCount rises on a press and again on its release, so one full stroke counts 2 and two count
  // 4. The time runs from the first press and later strokes do not restart it. When it passes the
  // limit, 4 or more is a double stroke, 2 or 3 a single one, and 1 means the key is still held.
  if (_EscCount > 0) {
    _EscCountDown += dt;
    if (_EscCountDown > EscCountDownLimit) {
      LuaScriptMgr* lua = Lua();
      if (_EscCount >= 4) {
        if (lua != nullptr) lua->CallOnDoubleInputKeyCode(engine::KeyCode::Escape);
      } else if (_EscCount >= 2) {
        if (lua != nullptr) lua->CallOnInputKeyCode(engine::KeyCode::Escape);
      } else {
        engine::Log::Warning("ESC too slow");
      }
      _EscCount = 0;
      _EscCountDown = 0.0f;
    }
  }
  const engine::Input& input = engine->GetInput();
  // The parity pairs presses with releases. A press and release within one frame pass both lines
  // and count as a full stroke.
  if (input.GetKeyDown(engine::KeyCode::Escape) && _EscCount % 2 == 0) ++_EscCount;
  if (input.GetKeyUp(engine::KeyCode::Escape) && _EscCount % 2 == 1) ++_EscCount;
}

void InputManager::UpdateKeyboardInput() {
  engine::Engine* engine = CurrentEngine();
  if (engine == nullptr) return;
  const engine::Input& input = engine->GetInput();
  using engine::KeyCode::DownArrow, engine::KeyCode::UpArrow, engine::KeyCode::LeftArrow, engine::KeyCode::RightArrow;
  struct CameraKey {
    int key;
    int style;
    float delta;
  };
  static constexpr CameraKey kCameraKeys[] = {
      {UpArrow, CCamCtrlMan::PITCH, kKeyboardStep},          {DownArrow, CCamCtrlMan::PITCH, -kKeyboardStep},
      {LeftArrow, CCamCtrlMan::YAW, kKeyboardStep},          {RightArrow, CCamCtrlMan::YAW, -kKeyboardStep},
      {engine::KeyCode::Home, CCamCtrlMan::DISTANCE, -kKeyboardStep}, {engine::KeyCode::End, CCamCtrlMan::DISTANCE, kKeyboardStep},
  };
  InputCameraTarget& cameras = Cameras();
  // The first held key in table order wins: with Up and Left both held, only the pitch changes.
  // The step applies per frame and is not scaled by time.
  const auto pressed = std::find_if(std::begin(kCameraKeys), std::end(kCameraKeys), [&](const CameraKey& k) { return input.GetKey(k.key); });
  if (pressed != std::end(kCameraKeys)) {
    cameras.ManualAdjustCamera(pressed->style, pressed->delta);
  } else if (const float wheel = input.GetAxis("Mouse ScrollWheel"); wheel != 0.0f) {
    // The wheel is read only when no camera key is held; a wheel value of 0.1 gives a distance
    // step of -1.
    cameras.ManualAdjustCamera(CCamCtrlMan::DISTANCE, wheel * kWheelFactor);
  }
  // A wins over D, and W over S, when both are held.
  const int x = input.GetKey(engine::KeyCode::A) ? -1 : (input.GetKey(engine::KeyCode::D) ? 1 : 0);
  const int y = input.GetKey(engine::KeyCode::W) ? 1 : (input.GetKey(engine::KeyCode::S) ? -1 : 0);
  // After the keys are released, one zero call still goes out to end the simulated drag. Later
  // idle frames stay silent, because a repeated zero would also end a drag made by a finger.
  if (x == 0 && y == 0 && lastX == 0 && lastY == 0) return;
  if (Joystick* stick = Joystick::Instance()) stick->OnSimulateDrag(x, y);
  lastX = x;
  lastY = y;
}

void InputManager::UpdateKeyboardInput2() {
  engine::Engine* engine = CurrentEngine();
  if (engine == nullptr) return;
  const engine::Input& input = engine->GetInput();
  static constexpr int kOtherKeys[] = {engine::KeyCode::Space, engine::KeyCode::LeftAlt, engine::KeyCode::F1,
                                       engine::KeyCode::BackQuote};
  // At most one key is reported per frame: digits from 0 upwards first, then the other keys in
  // array order. A held key is reported again on each frame.
  int held = -1;
  for (int key = engine::KeyCode::Alpha0; key <= engine::KeyCode::Alpha9 && held < 0; ++key) {
    if (input.GetKey(key)) held = key;
  }
  for (const int key : kOtherKeys) {
    if (held < 0 && input.GetKey(key)) held = key;
  }
  if (held < 0) return;
  if (LuaScriptMgr* lua = Lua()) lua->CallOnInputKeyCode(held);
}

}  // namespace client
