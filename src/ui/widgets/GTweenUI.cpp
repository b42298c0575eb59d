#include "ui/widgets/GTweenUI.h"

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

namespace client {

void GTweenUIBase::TweenInfo::DeclareFields(engine::RecordFieldList<TweenInfo>& f) {
  f.Add("IsEnabled", &TweenInfo::IsEnabled)
      .Add("TweenType", &TweenInfo::TweenType)
      .Add("AnimCurv", &TweenInfo::AnimCurv)
      .Add("StartValue", &TweenInfo::StartValue)
      .Add("EndValue", &TweenInfo::EndValue);
}

void GTweenUIBase::DeclareFields(engine::FieldList<GTweenUIBase>& f) {
  // Stored as the list of records it always was.
  f.Add<std::vector<TweenInfo>>(
       "TweenList", [](const GTweenUIBase& t) { return t.TweenList.ToVector(); },
       [](GTweenUIBase& t, const std::vector<TweenInfo>& v) { t.TweenList = engine::SmallList<TweenInfo, 3>(v); })
      .Add("Duration", &GTweenUIBase::Duration)
      .Add("Delay", &GTweenUIBase::Delay)
      .Add("AutoPlay", &GTweenUIBase::AutoPlay)
      .Add("InitState", &GTweenUIBase::InitState)
      .Add("StopWhenDisabled", &GTweenUIBase::StopWhenDisabled);
}

void GTweenUIBase::Raise(const TweenCallBack& list, GTweenUIBase& self) {
  // A copy: a handler may add or drop handlers.
  const TweenCallBack handlers = list;
  for (const auto& handler : handlers) {
    if (handler) handler(self);
  }
}

void GTweenUIBase::PlayTween(float delay, float duration, bool inverseCurv) {
  if (Playing()) {
    InternalStopTween();
    // A finish handler that started another play has the last word.
    if (Playing()) return;
  }
  _IsToPlay = true;
  _InverseCurve = inverseCurv;
  _RealDelay = Delay + delay;
  _RealDuration = duration > 0.0f ? duration : Duration;
  if (IsActiveAndEnabled()) {
    // Already enabled (an automatic tween that finished): no enable step will come, so the play
    // starts here instead of waiting for the next one.
    OnEnable();
  } else {
    SetEnabled(true);
  }
}

void GTweenUIBase::OnEnable() {
  GNewUIBase::OnEnable();
  if (!_IsToPlay && !AutoPlay) {
    SetEnabled(false);
    return;
  }
  if (Playing()) return;
  if (!_IsToPlay) {
    _RealDuration = Duration;
    _RealDelay = Delay;
  }
  _SelfTime = 0.0f;
  _Phase = Phase::Delay;
  OnStart();
  if (InitState) ApplyTween(0.0f);
}

void GTweenUIBase::OnDisable() {
  GNewUIBase::OnDisable();
  if (StopWhenDisabled && Playing()) InternalStopTween();
}

void GTweenUIBase::Update() { ProcessTween(GetEngine().GetTime().UnscaledDeltaTime()); }

void GTweenUIBase::ProcessTweenNotRunning(float unscaledDelta) {
  if (_Phase == Phase::End) {
    if (!AutoPlay) SetEnabled(false);
    return;
  }
  _SelfTime += unscaledDelta;
  if (_SelfTime < _RealDelay) return;
  if (_SelfTime > _RealDelay && _Phase == Phase::Delay) {
    _Phase = Phase::Running;
    Raise(OnTweenStart, *this);
    if (_Phase != Phase::Running) return;
  }
  if (_SelfTime > _RealDelay + _RealDuration && _Phase == Phase::Running) {
    InternalStopTween();
    return;
  }
  ApplyTween(_RealDuration <= 0.0f ? 0.0f : (_SelfTime - _RealDelay) / _RealDuration);
}

void GTweenUIBase::StopTween() {
  if (Playing()) InternalStopTween();
}

void GTweenUIBase::TakeSample(float normalizedTime) {
  if (!Playing()) ApplyTween(normalizedTime);
}

void GTweenUIBase::InternalStopTween() {
  ApplyTween(1.0f);
  OnStop();
  _Phase = Phase::End;
  Raise(OnTweenFinish, *this);
  // A finish handler may have started the next play; its state stands.
  if (_Phase != Phase::End) return;
  _SelfTime = 0.0f;
  _IsToPlay = false;
  _InverseCurve = false;
  if (!AutoPlay) SetEnabled(false);
}

void GTweenUIAlpha::OnStart() {
  if (_target.Get() == nullptr) _target = GetSceneObject().GetComponent<engine::ui::CanvasGroup>();
}

void GTweenUIAlpha::ApplyTween(float t) {
  WriteKeptTarget<engine::ui::CanvasGroup, &engine::ui::CanvasGroup::SetAlpha>(_resolved, _target, t);
}

void GTweenUIFill::OnStart() {
  if (_target.Get() == nullptr) _target = GetSceneObject().GetComponent<engine::ui::Image>();
}

void GTweenUIFill::ApplyTween(float t) {
  WriteKeptTarget<engine::ui::Image, &engine::ui::Image::SetFillAmount>(_resolved, _target, t);
}

void GTweenUIPos::OnStart() { BasePos = RectTrans().AnchoredPosition(); }

void GTweenUIPos::ApplyTween(float t) {
  glm::vec2 offset{0.0f};
  // The two entries a slide is made with: a list authored otherwise takes the full write.
  if (_rectVersion != engine::SceneObject::HierarchyVersion() || TweenList.size() != 2 ||
      !StraightValueOr(0, t, 0.0f, offset.x) || !StraightValueOr(1, t, 0.0f, offset.y) ||
      (_parentRect != nullptr && _parentRect->RectStale())) {
    return ApplyTweenAnyCase(t);
  }
  const engine::ui::Rect parent = _parentRect != nullptr ? _parentRect->GetRect() : engine::ui::Rect{};
  _rect->SetAnchoredPositionWithin(BasePos + offset, parent);
}

void GTweenUIPos::ApplyTweenAnyCase(float t) {
  if (_rectVersion != engine::SceneObject::HierarchyVersion()) {
    _rect = &RectTrans();  // may replace the transform, so the version is read after it
    _parentRect = _rect->ParentAsRect();
    _rectVersion = engine::SceneObject::HierarchyVersion();
  }
  const engine::ui::Rect parent = _parentRect != nullptr ? _parentRect->GetRect() : engine::ui::Rect{};
  _rect->SetAnchoredPositionWithin(BasePos + glm::vec2(ValueOr(0, t, 0.0f), ValueOr(1, t, 0.0f)), parent);
}

void GTweenUIRot::ApplyTween(float t) {
  engine::Transform& trans = GetTransform();
  const glm::vec3 now = trans.LocalEulerAngles();
  trans.SetLocalEulerAngles({ValueOr(0, t, now.x), ValueOr(1, t, now.y), ValueOr(2, t, now.z)});
}

void GTweenUIScale::ApplyTween(float t) {
  engine::Transform& trans = GetTransform();
  const glm::vec3 now = trans.LocalScale();
  trans.SetLocalScale({ValueOr(0, t, now.x), ValueOr(1, t, now.y), now.z});
}

}  // namespace client
