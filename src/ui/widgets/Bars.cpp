/*
 * Draws small animated UI pieces: a value bar with a trailing second bar, a countdown ring, a
 * vertical vertex gradient, a pulsing warning image and a label that flies up and fades. The bar
 * stores a clamped value first and then either snaps both layers to it or lets the back layer
 * follow through a tween, so its drawing methods read the stored value instead of taking one.
 * Tweens can outlast the objects they move, which is why their callbacks hold handles and test
 * them on each step. The ring and the pulse are driven by Update instead.
 */
#include "ui/widgets/Bars.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "core/Util.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

namespace client {

namespace ui = engine::ui;
namespace tw = engine::tween;

void GBlood::DeclareFields(engine::FieldList<GBlood>& f) {
  f.Add("_FrontRect", &GBlood::_FrontRect)
      .Add("_BackRect", &GBlood::_BackRect)
      .Add("_BGRect", &GBlood::_BGRect)
      .Add("_UseFilled", &GBlood::_UseFilled)
      .Add("_Delay", &GBlood::_Delay)
      .Add("_Time", &GBlood::_Time)
      .Add("_FrontImg", &GBlood::_FrontImg)
      .Add("_BackImg", &GBlood::_BackImg)
      .Add("_BGImg", &GBlood::_BGImg)
      .Add("_GuardImg", &GBlood::_GuardImg);
}

namespace {

// Looks the image up on the rect's object the first time and keeps it in the caller's handle. An
// image already assigned wins, and the result is null when neither field leads to one.
ui::Image* ImageOf(engine::Handle<ui::Image>& image, const engine::Handle<ui::RectTransform>& rect) {
  if (image.Get() == nullptr && rect.Get() != nullptr) image = rect->GetSceneObject().GetComponent<ui::Image>();
  return image.Get();
}

}  // namespace

// Runs once, on the first stored value, because the full bar width has to be measured before
// anything shrinks the front rect.
void GBlood::SafeInit() {
  if (_IsInited) return;
  ImageOf(_BGImg, _BGRect);
  if (_UseFilled) {
    for (ui::Image* image : {ImageOf(_FrontImg, _FrontRect), ImageOf(_BackImg, _BackRect)}) {
      if (image != nullptr) image->SetType(ui::ImageType::Filled);
    }
  } else {
    // With both anchors on the left middle and the pivot on the left edge, the size delta is the
    // bar's real size and a smaller width shortens it from the right.
    for (ui::RectTransform* rect : {_FrontRect.Get(), _BackRect.Get()}) {
      if (rect == nullptr) continue;
      rect->SetPivot({0.0f, 0.5f});
      rect->SetAnchorMin({0.0f, 0.5f});
      rect->SetAnchorMax({0.0f, 0.5f});
    }
    // The front's size at this moment stands for a value of 1, and the back is made to match it so
    // both layers scale from the same width.
    if (ui::RectTransform* front = _FrontRect.Get()) _OriSize = front->SizeDelta();
    if (ui::RectTransform* back = _BackRect.Get()) back->SetSizeDelta(_OriSize);
  }
  if (ui::Image* guard = _GuardImg.Get()) {
    guard->SetType(ui::ImageType::Filled);
    guard->SetFillAmount(0.0f);
  }
  _IsInited = true;
}

// Returns true if the clamped value differs from the stored one by at least the tolerance. The
// comparison is with the last accepted value, so tiny steps add up until one of them passes.
bool GBlood::Store(float value) {
  SafeInit();
  value = std::clamp(value, 0.0f, 1.0f);
  if (std::fabs(value - _Value) < Util::FloatZero) return false;
  _Value = value;
  return true;
}

void GBlood::ShowOn(ui::Image* image, ui::RectTransform* rect, float value) const {
  if (_UseFilled) {
    if (image != nullptr) image->SetFillAmount(value);
  } else if (rect != nullptr) {
    // A full width of 200 at value 0.25 gives 50; at 0 the width stays at 0.01 instead of reaching
    // zero.
    rect->SetSizeDelta({std::max(_OriSize.x * value, 0.01f), _OriSize.y});
  }
}

// A rise moves both layers at once, while a fall starts the trailing animation. The old value is
// read before Store overwrites it. On an inactive object the value is stored but nothing is drawn.
void GBlood::SetValue(float value) {
  const float old = _Value;
  if (!Store(value) || !GetSceneObject().ActiveInHierarchy()) return;
  if (_Value > old) {
    SyncValue();
  } else {
    PlayValue();
  }
}

void GBlood::SetValueImmediately(float value) {
  // An unchanged value leaves a running follow alone, so the panel still hears of its end.
  if (Store(value)) SyncValue();
}

void GBlood::SetGuardValue(float value) {
  ui::Image* guard = _GuardImg.Get();
  if (guard == nullptr) return;
  SafeInit();
  value = std::clamp(value, 0.0f, 1.0f);
  if (std::fabs(value - _GuardValue) < Util::FloatZero) return;
  _GuardValue = value;
  guard->SetFillAmount(value);
}

// The stored -1 lies outside the clamped range, so the next value is accepted even if it equals
// the one shown before, and it counts as a rise, which makes SetValue snap instead of animate.
void GBlood::MakeInvalid() {
  if (_Tween.IsActive()) _Tween.Kill();
  _Tween = {};
  _Value = -1.0f;
}

void GBlood::SyncValue() {
  if (!_IsInited || _Value < 0.0f) return;
  if (_Tween.IsActive()) _Tween.Kill();
  _Tween = {};
  ShowOn(ImageOf(_FrontImg, _FrontRect), _FrontRect.Get(), _Value);
  ShowOn(ImageOf(_BackImg, _BackRect), _BackRect.Get(), _Value);
}

// Falling from 0.8 to 0.5, the front jumps to 0.5 while the back waits _Delay and then shrinks to
// 0.5 over _Time. An earlier follow is killed first, so two tweens don't write to the same back
// layer.
void GBlood::PlayValue() {
  if (!_IsInited) return;
  if (_Tween.IsActive()) _Tween.Kill();
  _Tween = {};
  ShowOn(ImageOf(_FrontImg, _FrontRect), _FrontRect.Get(), _Value);
  tw::TweenManager& tweens = tw::TweenManager::Of(GetEngine());
  if (_UseFilled) {
    ui::Image* back = ImageOf(_BackImg, _BackRect);
    if (back == nullptr) return;
    const engine::Handle<ui::Image> h(back);
    _Tween = tweens.To([h] { return h ? h->FillAmount() : 0.0f; },
                       [h](const float& v) {
                         if (h) h->SetFillAmount(v);
                       },
                       _Value, _Time);
  } else {
    ui::RectTransform* back = _BackRect.Get();
    if (back == nullptr) return;
    const engine::Handle<ui::RectTransform> h(back);
    _Tween = tweens.To([h] { return h ? h->SizeDelta() : glm::vec2(0.0f); },
                       [h](const glm::vec2& v) {
                         if (h) h->SetSizeDelta(v);
                       },
                       glm::vec2(std::max(_OriSize.x * _Value, 0.01f), _OriSize.y), _Time);
  }
  const engine::Handle<GBlood> self(this);
  _Tween.SetDelay(_Delay).SetTarget(engine::ObjectRef(this)).OnComplete([self] {
    if (GBlood* bar = self.Get()) bar->OnTweenComplete();
  });
}

// The handle is cleared before the callback: a listener that sets a new value may start another
// tween, and clearing afterwards would lose it.
void GBlood::OnTweenComplete() {
  _Tween = {};
  if (OnTweenFinishCallBack) OnTweenFinishCallBack(GetSceneObject().Name(), "GBlood");
}

void GBlood::OnDestroy() {
  // Dropped before the kill, so no listener can be reached while the bar is going away.
  OnTweenFinishCallBack = nullptr;
  if (_Tween.IsActive()) _Tween.Kill();
}

void GBlood::SetLineStyle(int line) {
  ui::Image* back = _BGImg.Get();
  ui::Image* front = ImageOf(_FrontImg, _FrontRect);
  if (back == nullptr) back = ImageOf(_BGImg, _BGRect);
  if (back == nullptr || front == nullptr) return;
  if (line > 1) {
    const bool odd = line % 2 == 1;
    front->SetSprite(odd ? SpFront2 : SpFront1);
    back->SetSprite(odd ? SpFront1 : SpFront2);
    back->SetColor(glm::vec4(1.0f));
  } else {
    front->SetSprite(SpFront1);
    back->SetSprite(SpBG);
    back->SetColor(glm::vec4(0.0f));
  }
}

void GCircleProgress::DeclareFields(engine::FieldList<GCircleProgress>& f) {
  f.Add("_Ring", &GCircleProgress::_Ring).Add("_Spot", &GCircleProgress::_Spot).Add("_OffsetRadius", &GCircleProgress::_OffsetRadius);
}

void GCircleProgress::Awake() {
  if (ui::Image* spot = _Spot.Get()) _OldRotation = spot->GetTransform().LocalRotation();
  const int origin = _Ring.Get() != nullptr ? _Ring->FillOrigin() : 0;
  _OffsetAngle = static_cast<float>(origin) * 90.0f;
  // Held in whole turns, not radians; TimeChange multiplies by two pi. Origin 0 gives -0.25,
  // straight down, origin 1 gives 0, to the right, and origin 2 gives 0.25, straight up.
  _OffsetRadian = static_cast<float>(origin - 1) * 0.25f;
}

void GCircleProgress::SetTime(float seconds) {
  if (seconds == _Second) return;
  if (!(seconds > 0.0f)) {
    // Nothing to count: a zero total would divide by zero on every later step.
    _Second = _MaxSecond = 0.0f;
    GetSceneObject().SetActive(false);
    return;
  }
  ui::Image* ring = _Ring.Get();
  _Radius = (ring != nullptr ? ui::EnsureRectTransform(ring->GetSceneObject()).GetRect().width : 0.0f) * 0.5f - _OffsetRadius;
  if (ui::Image* spot = _Spot.Get()) {
    // Starts from the rotation kept in Awake, since TimeChange keeps turning the spot and a
    // restart would otherwise add to the last run.
    spot->GetTransform().SetLocalRotation(_OldRotation * glm::angleAxis(glm::radians(_OffsetAngle), glm::vec3(0, 0, 1)));
  }
  _MaxSecond = _Second = seconds;
  // A zero step draws the full ring and places the spot without using up time.
  TimeChange(0.0f);
}

void GCircleProgress::TimeChange(float delta) {
  if (_MaxSecond <= 0.0f) return;
  _Second -= delta;
  // The last step can take the remaining time below zero; the ring then shows empty, and the next
  // Update hides the object.
  const float p = std::max(_Second / _MaxSecond, 0.0f);
  if (ui::Image* ring = _Ring.Get()) ring->SetFillAmount(p);
  ui::Image* spot = _Spot.Get();
  if (spot == nullptr) return;
  const float angle = (p + _OffsetRadian) * glm::two_pi<float>();
  ui::EnsureRectTransform(spot->GetSceneObject()).SetAnchoredPosition({std::cos(angle) * _Radius, std::sin(angle) * _Radius});
  engine::Transform& t = spot->GetTransform();
  // The position is computed afresh from the remaining share, but the rotation accumulates: 0.5 of
  // 10 seconds turns the spot by -18 degrees.
  t.SetLocalRotation(t.LocalRotation() * glm::angleAxis(glm::radians(-360.0f * delta / _MaxSecond), glm::vec3(0, 0, 1)));
}

void GCircleProgress::Update() {
  if (_Second > 0.0f) {
    TimeChange(GetEngine().GetTime().DeltaTime());
  } else if (IsActiveAndEnabled()) {
    GetSceneObject().SetActive(false);
  }
}

void GGradient::DeclareFields(engine::FieldList<GGradient>& f) {
  f.Add("topColor", &GGradient::topColor).Add("bottomColor", &GGradient::bottomColor);
}

void GGradient::ModifyMesh(ui::VertexHelper& vh) {
  if (!IsActiveAndEnabled()) return;
  // One scratch list for every gradient: meshes are rebuilt on the main thread only.
  static std::vector<ui::UIVertex> scratch;
  scratch.clear();
  vh.GetUIVertexStream(scratch);
  ModifyVertices(scratch);
  vh.Clear();
  vh.AddUIVertexTriangleStream(scratch);
}

void GGradient::ModifyVertices(std::vector<ui::UIVertex>& vertices) const {
  if (!IsActiveAndEnabled() || vertices.empty()) return;
  float bottom = vertices[0].position.y, top = bottom;
  for (const auto& v : vertices) {
    bottom = std::min(bottom, v.position.y);
    top = std::max(top, v.position.y);
  }
  const float height = top - bottom;
  // Colours blend as 8-bit channels, the way the vertices store them.
  const auto toByte = [](float c) { return std::round(std::clamp(c, 0.0f, 1.0f) * 255.0f); };
  for (auto& v : vertices) {
    // A flat mesh has no height to spread over: it takes the bottom colour throughout.
    const float t = height > 0.0f ? (v.position.y - bottom) / height : 0.0f;
    glm::vec4 c;
    for (int i = 0; i < 4; ++i) {
      const float a = toByte(bottomColor[i]), b = toByte(topColor[i]);
      // The fraction is cut off, not rounded: halfway between 0 and 255 is 127.5, which becomes
      // 127. Alpha is blended too, and the result replaces the vertex's former colour.
      c[i] = std::trunc(a + (b - a) * t) / 255.0f;
    }
    v.color = c;
  }
}

void GInExtremis::Start() {
  _ExtremisImage = GetSceneObject().GetComponent<ui::Image>();
  if (ui::Image* image = _ExtremisImage.Get()) {
    _StartColor = image->Color();
    _EndColor = glm::vec4(glm::vec3(_StartColor), 0.2f);
  }
}

void GInExtremis::Update() {
  ui::Image* image = _ExtremisImage.Get();
  if (image == nullptr || !(Duration > 0.0f)) return;
  const float time = GetEngine().GetTime().TimeSinceStart();
  const float cycle = std::fmod(time, 2.0f * Duration);
  // A triangle wave: with Duration 2 the cycle lasts 4 seconds, and at second 3 the value is 1,
  // halfway back to the start colour. It reads the global time, so images with equal Duration
  // pulse together.
  const float t = cycle <= Duration ? cycle : 2.0f * Duration - cycle;
  image->SetColor(_StartColor + (_EndColor - _StartColor) * (t / Duration));
}

void GFlyAndFade::DeclareFields(engine::FieldList<GFlyAndFade>& f) {
  f.Add("_StayTime", &GFlyAndFade::_StayTime)
      .Add("_FlyTime", &GFlyAndFade::_FlyTime)
      .Add("_FlyDistance", &GFlyAndFade::_FlyDistance)
      .Add("_easeType", &GFlyAndFade::_easeType);
}

void GFlyAndFade::Awake() { _OriginPos = RectTrans().AnchoredPosition(); }

void GFlyAndFade::OnEnable() {
  Invoke("DoRun", _StayTime, [this] { DoRun(); });
}

void GFlyAndFade::DoRun() {
  // Drops the pending delayed run, so a direct call does not lead to a second flight.
  CancelInvoke();
  engine::SceneObject& object = GetSceneObject();
  auto* own = object.GetComponent<ui::Graphic>();
  const glm::vec4 faded = own != nullptr ? glm::vec4(glm::vec3(own->Color()), 0.0f) : glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
  // The fade takes 70 percent of the flight, so the graphics are gone before the movement ends and
  // the object is destroyed. Children fade towards this object's own colour, or white if it has no
  // graphic.
  for (ui::Graphic* g : object.GetComponentsInChildren<ui::Graphic>(false)) g->CrossFadeColor(faded, _FlyTime * 0.7f, true, true);
  const engine::Handle<engine::Transform> t(&GetTransform());
  const engine::Handle<engine::SceneObject> self(&object);
  tw::TweenManager::Of(GetEngine())
      .To([t] { return t ? t->Position().y : 0.0f; },
          [t](const float& y) {
            if (!t) return;
            // Position is read afresh and just y replaced, so sideways movement by other code
            // during the flight survives.
            glm::vec3 p = t->Position();
            p.y = y;
            t->SetPosition(p);
          },
          GetTransform().Position().y + _FlyDistance, _FlyTime)
      .SetEase(tw::EaseFromNumber(_easeType))
      .SetTarget(t)
      .OnComplete([self] {
        if (engine::SceneObject* o = self.Get()) engine::Object::Destroy(o);
      });
}

}  // namespace client
