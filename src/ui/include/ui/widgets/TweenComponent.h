// The tweens the scripts start on an object (move, turn, scale, fade, run a slider), each calling
// its Lua function once when it completes. Every tween targets the object's transform, image,
// text or slider, so the kills here take exactly the tweens of that part and leave the others.
#pragma once

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/bundles/Material.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Slider.h"
#include "scripting/LuaValue.h"

namespace client {

class TweenComponent : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }

  void DoMove(const glm::vec3& to, float interval, int ease, float delay, LuaFunctionPtr callback);
  void DoLocalMove(const glm::vec3& to, float interval, int ease, LuaFunctionPtr callback);
  void DoScale(const glm::vec3& to, float interval, int ease, LuaFunctionPtr callback);
  void DoScaleFrom(const glm::vec3& from, float interval, int ease, LuaFunctionPtr callback);
  void DoLocalRotateQuaternion(const glm::quat& to, float interval, int ease, LuaFunctionPtr callback);
  void DoLoopRotate(const glm::vec3& degrees, float interval);
  void DoAlpha(float endValue, float interval, LuaFunctionPtr callback);
  void DoSlider(float to, float interval, int ease, LuaFunctionPtr callback);
  void DoKill();
  void DoKillAlpha();
  void DoKillSlider();
  void KillAll() {
    DoKill();
    DoKillAlpha();
  }

 protected:
  void OnDisable() override { KillAll(); }

 private:
  engine::tween::TweenManager& Tweens() const { return engine::tween::TweenManager::Of(GetEngine()); }
  static void Finish(engine::tween::Tween& tween, int ease, LuaFunctionPtr callback);

  // The copy of the renderer's material that fades, made at the first fade.
  std::weak_ptr<engine::Material> ownMaterial_;
};

// Holds a cut-scene prop's children back for a moment: while a cut-scene plays, enabling the
// object hides its shown children and shows them again `delayTime` seconds of game time later.
// Outside cut-scenes it does nothing.
class Delay : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }

  float delayTime = 1.0f;
  // On while a cut-scene plays; the cut-scene manager's play and stop hooks switch it.
  static inline bool IsAutoRun = false;

  void DoActivateGo();
  static void DeclareFields(engine::FieldList<Delay>& fields) { fields.Add("delayTime", &Delay::delayTime); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<engine::Handle<engine::SceneObject>> _Children;
  bool _Collected = false;
};

struct TweenExtras {
  static engine::tween::Tween TweenSlider(engine::ui::Slider& slider, float endValue, float duration);
};

}  // namespace client
