// Turns the player's touches and keys into camera moves and Lua events: one-finger drags turn the
// camera and one-finger taps cast into the world, two-finger pinches change its distance (in the
// login screen the drags go to Lua instead), the escape key's single and double presses go to
// Lua, and an idle countdown asks Lua to enter power saving. It also keeps the open tip panels
// that close on a click elsewhere, and answers for other parts whether a touch is over the UI.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/Singleton.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/SceneObject.h"

namespace engine {
class Engine;
}

namespace client {

class NewStandaloneInputModule;

// One sampled pointer: a finger, or the mouse standing in for one.
struct MouseTouch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};
  float deltaTime = 0.0f;
  int tapCount = 0;
  engine::TouchPhase phase = engine::TouchPhase::Began;
};

struct CommonTouch {
  bool isMoushTouch = false;
  MouseTouch mouseTouch;
  engine::Touch fingerTouch;

  int fingerId() const { return isMoushTouch ? mouseTouch.fingerId : fingerTouch.fingerId; }
  glm::vec2 position() const { return isMoushTouch ? mouseTouch.position : fingerTouch.position; }
  glm::vec2 deltaPosition() const { return isMoushTouch ? mouseTouch.deltaPosition : fingerTouch.deltaPosition; }
  float deltaTime() const { return isMoushTouch ? mouseTouch.deltaTime : fingerTouch.deltaTime; }
  int tapCount() const { return isMoushTouch ? mouseTouch.tapCount : fingerTouch.tapCount; }
  engine::TouchPhase phase() const { return isMoushTouch ? mouseTouch.phase : fingerTouch.phase; }
};

// One slot of the sampler. Slots are filled by the index of the frame's touch list, so the last
// touch is what the same slot held last frame.
class TouchState {
 public:
  static constexpr float kTapRadius = 10.0f;
  void Update(const CommonTouch& touch);

  CommonTouch _ThisTouch;
  CommonTouch _LastTouch;
  CommonTouch _BeginTouch;
  CommonTouch _EndTouch;
  // The touch that began here has left the tap circle around its start.
  bool _HasMoved = false;
};

// What the manager asks of and hands to the camera controller manager.
class InputCameraTarget {
 public:
  virtual ~InputCameraTarget() = default;
  virtual int GetCurCamCtrlMode() const = 0;
  virtual void DragScreenStart() = 0;
  virtual void DragScreenEnd() = 0;
  virtual void ManualAdjustCamera(int style, float delta) = 0;
};

class InputManager : public Singleton<InputManager> {
 public:
  static constexpr int MaxTouchCount = 5;
  static constexpr float EscCountDownLimit = 0.25f;
  static constexpr float kDefaultPowerSavingCount = 180.0f;

  using TipCallback = std::function<void(engine::SceneObject*)>;
  struct TipsInfo {
    engine::Handle<engine::SceneObject> Target;
    TipCallback CallBack;
  };

  // What the cut-scene manager answers; until it exists input is never forbidden.
  struct CutsceneQueries {
    std::function<bool()> IsForbidInput;
    std::function<bool()> CanSkip;
  };
  static inline CutsceneQueries CGQueries;
  // The tapped entity's own click (its component on the hit object or the nearest ancestor);
  // false when the hit belongs to no entity. Unset until the entities exist: such taps are skipped.
  static inline std::function<bool(engine::SceneObject& hit)> EntityClick;
  // The tip handler of a panel's UI binding, or an empty one when the object has no binding.
  static inline std::function<TipCallback(engine::SceneObject& panel)> TipHandlerOf;

  InputManager();
  // Null puts back the camera controller manager.
  void SetCameraTarget(InputCameraTarget* target) { _Cameras = target; }

  bool Init();
  void Tick(float dt);
  void LateTick(float dt);

  NewStandaloneInputModule* inputModule();
  const std::array<TouchState, MaxTouchCount>& TouchStates() const { return _TouchStates; }
  int TouchCount() const { return _TouchCount; }
  bool IsMultiDragingStarted() const { return _isMultiDragingStarted; }
  bool IsPointerBeginOnUI() const { return _IsPointerBeginOnUI; }
  glm::vec2 CurrentTouchPosition() const { return _CurrentTouchPosition; }
  bool IsInited() const { return _Inited; }

  void SetSleepingCD(float seconds) { _PowerSavingCount = seconds; }
  void ResetSleepCD() { _SleepCountDown = _PowerSavingCount; }
  void EnableSleepCD(bool enable);
  bool IsSleepingCD() const { return _IsSleepingCD; }
  // While set, typed keys belong to the developers' command input, not to the game controls.
  bool IsInCmdsInputting = false;
  float SleepCountDown() const { return _SleepCountDown; }

  static bool HasTouch();
  static bool HasTouchOne();
  bool IsPointerOverUIObject(const CommonTouch& touch);
  engine::SceneObject* GetPointerOverUI(int touchId);
  engine::SceneObject* GetPointerPressUI(int touchId);
  bool IsThisUIAllowedDrag(int touchId);

  void RegisterTip(engine::SceneObject* target);
  void UnregisterTip(engine::SceneObject* target);
  void HandleClickOnTips(engine::SceneObject& clicked);
  std::size_t TipCount() const { return _AllTips.size(); }

  void HandleClick(const glm::vec2& screenPos, bool canTouchGround);

  // The keyboard's camera keys, wheel and direction keys; the number and function keys to Lua.
  void UpdateKeyboardInput();
  void UpdateKeyboardInput2();

 private:
  InputCameraTarget& Cameras();
  bool IsForbidInput() const { return CGQueries.IsForbidInput && CGQueries.IsForbidInput(); }
  bool CanSkip() const { return CGQueries.CanSkip && CGQueries.CanSkip(); }
  static bool IsJoystickDragging();
  static void ReleaseJoystick();
  void SampleTouches(const engine::Input& input);
  void GameGestures();
  void LoginGestures();
  void DealWithOneFinger(const TouchState& slot);
  float DealWithTwoFingers(const TouchState& a, const TouchState& b);
  bool RefusesDrag(const TouchState& slot);
  void UpdateSleepingMode(float dt);
  void UpdateESCKey(float dt);

  engine::Handle<NewStandaloneInputModule> _inputModule;
  std::array<TouchState, MaxTouchCount> _TouchStates{};
  int _TouchCount = 0;
  bool _Inited = false;
  bool _isMultiDragingStarted = false;
  int _EscCount = 0;
  float _EscCountDown = 0.0f;
  float _SleepCountDown = 0.0f;
  bool _IsSleepingCD = false;
  float _PowerSavingCount = kDefaultPowerSavingCount;
  bool _LastMultiTouch = false;
  int lastX = 0;
  int lastY = 0;
  bool _IsPointerBeginOnUI = false;
  glm::vec2 _CurrentTouchPosition{0.0f};
  int _OneFingerId = 0;
  bool _IsAllowUIDrag = false;
  std::vector<TipsInfo> _AllTips;
  InputCameraTarget* _Cameras = nullptr;
};

}  // namespace client
