// Self-driven widget animations authored on panels: fade a canvas group, run an image's fill,
// slide, turn or scale a rectangle. Each runs its own clock in unscaled time, so it keeps going
// while the game is paused or slowed, and none touches the tween engine.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/SmallList.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/CurveFields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "ui/GNewUIBase.h"

namespace client {

// What a tween writes to each frame, found again only when the handle names another object or
// the hierarchy changed (every destruction changes it): a handle's look-up reads the object table,
// one more memory load per tween and frame.
template <class T>
class TweenTarget {
 public:
  // Whether the kept object is still the one `handle` names; else Resolve finds it again.
  bool Current(const engine::Handle<T>& handle) const {
    return version_ == engine::SceneObject::HierarchyVersion() && key_ == Key(handle);
  }
  T* Kept() const { return object_; }
  [[gnu::noinline]] T* Resolve(const engine::Handle<T>& handle) {
    object_ = handle.Get();
    key_ = Key(handle);
    version_ = engine::SceneObject::HierarchyVersion();
    return object_;
  }

 private:
  // Slot and generation together, so that one comparison tells the handle is the one resolved.
  static uint64_t Key(const engine::Handle<T>& handle) {
    return uint64_t{handle.Slot()} | uint64_t{handle.Generation()} << 32;
  }

  T* object_ = nullptr;
  uint64_t key_ = ~uint64_t{0};
  uint64_t version_ = ~uint64_t{0};
};

class GTweenUIBase : public GNewUIBase {
 public:
  enum class TweenKind { Simple = 0, Curv = 1 };
  enum class Phase : uint8_t { End = 0, Delay = 1, Running = 2 };
  struct TweenInfo {
    bool IsEnabled = false;
    TweenKind TweenType = TweenKind::Simple;
    engine::tween::AnimationCurve AnimCurv = engine::tween::AnimationCurve::Linear01();
    float StartValue = 0.0f;
    float EndValue = 0.0f;
    static void DeclareFields(engine::RecordFieldList<TweenInfo>& f);
  };
  using TweenCallBack = std::vector<std::function<void(GTweenUIBase&)>>;

  bool TicksEachFrame() const override { return true; }

  // What the panel authored and the handlers, ahead of the entries: a running frame reads none
  // of these, so they stay out of the block it does read.
  float Duration = 1.0f;
  float Delay = 0.0f;
  bool AutoPlay = false;
  bool InitState = true;
  bool StopWhenDisabled = false;
  TweenCallBack OnTweenStart, OnTweenFinish;

  // A running frame reads only the block from here to the end of the object: the entries, the
  // writer and the clock, and the target the derived kind keeps last, side by side, where they
  // would otherwise be spread over the whole object, its head and the heap. The clock follows the
  // entries rather than leading them so that it sits against the target: the room of the entries
  // a kind does not use is then the only stretch a slide or a fade skips, where the clock ahead
  // of the entries left a second gap before the target. Room inside for as many entries as any
  // kind has (rotations have three); a template that authors more moves them to the heap.
  engine::SmallList<TweenInfo, 3> TweenList;

 private:
  // The writer is the kind's own ApplyTween, called without the virtual table, which lives in
  // the object's first line and would cost a line more per tween and frame.
  using Writer = void (*)(GTweenUIBase&, float);
  Writer _Write;
  float _SelfTime = 0.0f;
  float _RealDelay = 0.0f;
  float _RealDuration = 1.0f;
  Phase _Phase = Phase::End;
  bool _IsToPlay = false;
  bool _InverseCurve = false;

 public:

  void PlayTween(float delay, float duration, bool inverseCurv);
  void PlayTweenOnce(bool forward) { PlayTween(0.0f, 0.0f, !forward); }
  void StopTween();
  void TakeSample(float normalizedTime);
  float NormalizedTime() const { return _RealDuration <= 0.0f ? 0.0f : (_SelfTime - _RealDelay) / _RealDuration; }
  float InterpolateValue(float t, const TweenInfo& info) const {
    return Straight(info, info.TweenType == TweenKind::Curv ? info.AnimCurv.Evaluate(t) : t);
  }
  bool InverseCurve() const { return _InverseCurve; }
  Phase CurrentPhase() const { return _Phase; }
  // One frame of the clock; the engine calls it through Update. Inline for the running tween,
  // which is nearly every call: the delay's end and the stop go out of line.
  void ProcessTween(float unscaledDelta) {
    if (_Phase != Phase::Running) {
      ProcessTweenNotRunning(unscaledDelta);
      return;
    }
    _SelfTime += unscaledDelta;
    if (_SelfTime < _RealDelay) return;
    if (_SelfTime > _RealDelay + _RealDuration) {
      InternalStopTween();
      return;
    }
    _Write(*this, _RealDuration <= 0.0f ? 0.0f : (_SelfTime - _RealDelay) / _RealDuration);
  }

  static void DeclareFields(engine::FieldList<GTweenUIBase>& fields);

 protected:
  // `write` is the kind's ApplyTween (the kinds are final, so it is the one the table names).
  GTweenUIBase(std::size_t entries, Writer write) : TweenList(entries), _Write(write) {}
  virtual void ApplyTween(float t) = 0;
  virtual void OnStart() {}
  virtual void OnStop() {}
  // The value of entry i at t, or `fallback` when the entry is missing or off.
  float ValueOr(std::size_t i, float t, float fallback) const {
    if (i >= TweenList.size() || !TweenList[i].IsEnabled) return fallback;
    return InterpolateValue(t, TweenList[i]);
  }

  // ValueOr for an entry that runs straight from start to end, as nearly all do: false, with
  // nothing set, for one that follows a curve, whose evaluation is a call that the kinds keep
  // out of the write of every frame.
  bool StraightValueOr(std::size_t i, float t, float fallback, float& value) const {
    if (i >= TweenList.size() || !TweenList[i].IsEnabled) {
      value = fallback;
      return true;
    }
    const TweenInfo& info = TweenList[i];
    if (info.TweenType == TweenKind::Curv) return false;
    value = Straight(info, t);
    return true;
  }

  // The write of a kind that sets one value of a target it keeps (a fade's group, a fill's
  // image): with no call and no saved register while the target is the one kept and the one
  // entry runs straight; anything else takes the full write, out of line.
  template <class Target, void (Target::*Set)(float)>
  void WriteKeptTarget(TweenTarget<Target>& resolved, const engine::Handle<Target>& handle, float t) {
    float value = 1.0f;
    if (!resolved.Current(handle) || TweenList.size() != 1 || !StraightValueOr(0, t, 1.0f, value)) {
      return WriteTargetAnyCase<Target, Set>(resolved, handle, t);
    }
    if (Target* target = resolved.Kept()) (target->*Set)(value);
  }
  // The write whatever the state: with the target found again and curves evaluated.
  template <class Target, void (Target::*Set)(float)>
  [[gnu::noinline]] void WriteTargetAnyCase(TweenTarget<Target>& resolved, const engine::Handle<Target>& handle,
                                            float t) {
    Target* target = resolved.Current(handle) ? resolved.Kept() : resolved.Resolve(handle);
    if (target != nullptr) (target->*Set)(ValueOr(0, t, 1.0f));
  }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // The entry's value at a time already past its curve, mirrored for an inverse play.
  float Straight(const TweenInfo& info, float t) const {
    const float v = info.StartValue + (info.EndValue - info.StartValue) * t;
    return _InverseCurve ? 1.0f - v : v;
  }
  void ProcessTweenNotRunning(float unscaledDelta);
  void InternalStopTween();
  static void Raise(const TweenCallBack& list, GTweenUIBase& self);
  bool Playing() const { return _Phase != Phase::End; }
};

class GTweenUIAlpha final : public GTweenUIBase {
 public:
  GTweenUIAlpha() : GTweenUIBase(1, [](GTweenUIBase& self, float t) { static_cast<GTweenUIAlpha&>(self).GTweenUIAlpha::ApplyTween(t); }) {}
  engine::Handle<engine::ui::CanvasGroup> _target;
  static void DeclareFields(engine::FieldList<GTweenUIAlpha>& f) { f.Add("_target", &GTweenUIAlpha::_target); }

 protected:
  void OnStart() override;
  void ApplyTween(float t) override;

 private:
  TweenTarget<engine::ui::CanvasGroup> _resolved;
};

class GTweenUIFill final : public GTweenUIBase {
 public:
  GTweenUIFill() : GTweenUIBase(1, [](GTweenUIBase& self, float t) { static_cast<GTweenUIFill&>(self).GTweenUIFill::ApplyTween(t); }) {}
  engine::Handle<engine::ui::Image> _target;
  static void DeclareFields(engine::FieldList<GTweenUIFill>& f) { f.Add("_target", &GTweenUIFill::_target); }

 protected:
  void OnStart() override;
  void ApplyTween(float t) override;

 private:
  TweenTarget<engine::ui::Image> _resolved;
};

class GTweenUIPos final : public GTweenUIBase {
 public:
  GTweenUIPos() : GTweenUIBase(2, [](GTweenUIBase& self, float t) { static_cast<GTweenUIPos&>(self).GTweenUIPos::ApplyTween(t); }) {}
  glm::vec2 BasePos{0.0f};

 protected:
  void OnStart() override;
  void ApplyTween(float t) override;

 private:
  // The write whatever the state: with the rectangles found again, curves evaluated and a stale
  // parent rectangle made again. Out of line, so that the write of the kept rectangles and
  // straight entries saves no registers for a call.
  [[gnu::noinline]] void ApplyTweenAnyCase(float t);
  // The own rectangle and its parent's (null when the parent is no rectangle), kept while the
  // hierarchy is unchanged: moving to another parent and replacing either transform change it.
  // The parent's rectangle itself is read each frame, as it may be resized at any time.
  engine::ui::RectTransform* _rect = nullptr;
  const engine::ui::RectTransform* _parentRect = nullptr;
  uint64_t _rectVersion = ~uint64_t{0};
};

class GTweenUIRot final : public GTweenUIBase {
 public:
  GTweenUIRot() : GTweenUIBase(3, [](GTweenUIBase& self, float t) { static_cast<GTweenUIRot&>(self).GTweenUIRot::ApplyTween(t); }) {}

 protected:
  void ApplyTween(float t) override;
};

class GTweenUIScale final : public GTweenUIBase {
 public:
  GTweenUIScale() : GTweenUIBase(2, [](GTweenUIBase& self, float t) { static_cast<GTweenUIScale&>(self).GTweenUIScale::ApplyTween(t); }) {}

 protected:
  void ApplyTween(float t) override;
};

}  // namespace client
