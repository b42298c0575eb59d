// A tween authored in a panel or effect template: one component animates one property of its own
// object. The property's value is recorded when the component wakes and written back before every
// new tween, so a replay always starts from the authored state however the last play ended. Tween
// groups drive it through the Single* operations; the panel binding hears its end through
// OnComplete2Lua.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/CurveFields.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {
class Material;
}

namespace client {

enum class TweenAnimationType_My {
  None = 0, Move = 1, LocalMove = 2, Rotate = 3, LocalRotate = 4, Scale = 5, Color = 6, Fade = 7, Text = 8,
  PunchPosition = 9, PunchRotation = 10, PunchScale = 11, ShakePosition = 12, ShakeRotation = 13, ShakeScale = 14,
  CameraAspect = 15, CameraBackgroundColor = 16, CameraFieldOfView = 17, CameraOrthoSize = 18, CameraPixelRect = 19,
  CameraRect = 20, UIWidthHeight = 21, Fill = 22
};

enum class TweenTargetType {
  Unset = 0, Camera = 1, CanvasGroup = 2, Image = 3, Light = 4, RectTransform = 5, Renderer = 6, SpriteRenderer = 7,
  Rigidbody = 8, Rigidbody2D = 9, Text = 10, Transform = 11
};

class TweenAnimation : public engine::Component {
 public:
  using Callback = std::function<void()>;
  // A recorded property value: a position, scale or Euler triple; a rotation; a colour; an alpha
  // or fill; nothing for kinds that record none.
  using Snapshot = std::variant<std::monostate, glm::vec3, glm::quat, glm::vec4, float>;

  // Ticks only so that the engine runs its first-frame step; it has no per-frame work.

  // The published base's settings and event switches.
  engine::tween::UpdateType updateType = engine::tween::UpdateType::Scaled;
  bool isSpeedBased = false;
  bool hasOnStart = false, hasOnPlay = false, hasOnUpdate = false, hasOnStepComplete = false, hasOnComplete = false,
       hasOnTweenCreated = false, hasOnRewind = false;
  Callback onStart, onPlay, onUpdate, onStepComplete, onComplete, onTweenCreated, onRewind;
  engine::tween::Tween tween;

  float delay = 0.0f;
  float duration = 1.0f;
  int easeType = 6;
  engine::tween::AnimationCurve easeCurve = engine::tween::AnimationCurve::Linear01();
  int loopType = 0;
  int loops = 1;
  std::string id;
  bool isRelative = false, isFrom = false, isIndependentUpdate = false, autoKill = true, noRestoreOnStart = false,
       isActive = true, isValid = true;
  engine::Handle<engine::Component> target;
  TweenAnimationType_My animationType = TweenAnimationType_My::None;
  TweenTargetType targetType = TweenTargetType::Unset;
  TweenTargetType forcedTargetType = TweenTargetType::Unset;
  bool autoPlay = true;
  bool useTargetAsV3 = false;
  float endValueFloat = 0.0f;
  glm::vec3 endValueV3{0.0f};
  glm::vec2 endValueV2{0.0f};
  glm::vec4 endValueColor{1.0f};
  std::string endValueString;
  glm::vec4 endValueRect{0.0f};
  engine::Handle<engine::Transform> endValueTransform;
  bool optionalBool0 = false;
  float optionalFloat0 = 0.0f;
  int optionalInt0 = 0;
  int optionalRotationMode = 0;
  int optionalScrambleMode = 0;
  std::string optionalString;
  bool IsCallLuaOnComplete = false;
  std::function<void(const std::string&, const std::string&)> OnComplete2Lua;

  bool TweenCreated() const { return _tweenCreated; }
  const Snapshot& InitialValue() const { return _InitalVal; }

  void SinglePlay();
  void SinglePlayOnce();
  void SingleDirectional(bool forward);
  void SingleRestart(bool reEvaluateRelative);
  void SinglePause();
  void SingleRewind();
  void SingleKill(bool complete, bool smart);
  void SingleDestroyObj();

  void GoToStartPos();
  void GoToEndPos();
  void GoToTargetPos();
  Snapshot MakeSnapshot() const;
  void RecvNapshot(const Snapshot& value);
  void CreateTween();
  void ReEvaluateRelativeTween();

  // The published operations on every tween of the object.
  void TweenPlay();
  void TweenPlayBackwards();
  void TweenPlayForward();
  void TweenPause();
  void TweenTogglePause();
  void TweenRestart(bool fromHere);
  void TweenRewind();
  void TweenComplete();
  void TweenKill();
  // By id: "ById" the object's own tweens of that id, "AllById" every tween of that id.
  void TweenPlayById(const std::string& tweenId);
  void TweenPlayAllById(const std::string& tweenId);
  void TweenPauseAllById(const std::string& tweenId);
  void TweenPlayBackwardsById(const std::string& tweenId);
  void TweenPlayBackwardsAllById(const std::string& tweenId);
  void TweenPlayForwardById(const std::string& tweenId);
  void TweenPlayForwardAllById(const std::string& tweenId);
  void TweenRestartById(const std::string& tweenId);
  void TweenRestartAllById(const std::string& tweenId);
  void TweenPlayNext();
  // Rewinds the object's tweens and plays the first of its components again.
  void TweenRewindAndPlayNext();
  // The live tweens of the object.
  std::vector<engine::tween::Tween> GetTweens() const;

  static TweenTargetType TypeToTargetType(const engine::Component& component);
  static void DeclareFields(engine::FieldList<TweenAnimation>& fields);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::tween::TweenManager& Tweens() const { return engine::tween::TweenManager::Of(GetEngine()); }
  bool Usable() const { return isActive && isValid; }
  bool UsableAndLive() const { return Usable() && IsActiveAndEnabled(); }
  void SecureTween(bool restart);
  void InternalOnComplete();
  TweenTargetType KindOfTarget();
  engine::tween::Tween MakeTween(TweenTargetType kind);
  glm::vec3 MoveEnd(TweenTargetType kind) const;
  // The colour of a widget, a light or a renderer's material; none for other targets.
  std::optional<glm::vec4> ColourOf(engine::Component& target) const;
  bool SetColourOf(engine::Component& target, const glm::vec4& colour);
  engine::tween::Tween CameraTween(engine::Component& target);

  bool _tweenCreated = false;
  bool _isAwake = false;
  int _playCount = -1;
  bool _IsSmartKilling = false;
  // The copy of a renderer's material this component colours, so that other renderers sharing
  // the original keep theirs.
  std::weak_ptr<engine::Material> _ownMaterial;
  Snapshot _InitalVal;
};

}  // namespace client
