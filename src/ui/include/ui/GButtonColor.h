// Buttons with looks of their own. GButtonColor fades the colours of every graphic under its
// target graphic together with the toolkit's colour tint of the target itself, so a button made
// of several images and labels darkens as one; GButtonColorElastic also punches the scale.
// GPolygonButton takes only the hits on sprite pixels that are opaque enough.
#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "ui/GButton.h"

namespace client {

class GButtonColor : public GButton {
 public:
  bool _UseAlpha = false;
  bool _ColorForAllChildren = true;

  void StartChildrenColorTween(const glm::vec4& target, bool instant);

  static void DeclareFields(engine::FieldList<GButtonColor>& fields);

 protected:
  void ButtonDownEffect() override { StartChildrenColorTween(Colors().pressedColor, false); }
  void ButtonUpEffect() override { StartChildrenColorTween(Colors().normalColor, false); }
  void ButtonSelectEffect() override { StartChildrenColorTween(Colors().highlightedColor, false); }
  void ButtonDeselectEffect() override { StartChildrenColorTween(Colors().normalColor, false); }

 private:
  // Filled once; graphics added later are not tinted, destroyed ones are skipped.
  std::vector<engine::Handle<engine::ui::Graphic>> _ChildGraphics;
  bool childrenCached_ = false;
};

class GButtonColorElastic : public GButtonColor {
 public:
  bool _EnableScale = true;
  float _ScaleButtonDown = 0.9f;
  float _ScaleButtonUp = 1.0f;
  float _ScaleButtonSelect = 1.05f;
  float _Time = 0.3f;

  // What the punch scales: the target graphic's transform, or the button's own without one;
  // null while scaling is off.
  engine::Transform* tweenTarget();
  void TweenScale(float to, float time);
  void KillTween();
  bool IsTweening() const { return _tweener.IsActive(); }

  static void DeclareFields(engine::FieldList<GButtonColorElastic>& fields);

 protected:
  void ButtonDownEffect() override;
  void ButtonUpEffect() override;
  void ButtonSelectEffect() override;
  void ButtonDeselectEffect() override;
  void OnDisable() override;
  void OnDestroy() override { KillTween(); }

 private:
  engine::Handle<engine::Transform> m_tweenTarget;
  engine::tween::Tween _tweener;
};

class GPolygonButton : public GButton {
 public:
  float Alpha = 0.0f;
  engine::ui::Image* Image() const { return _Image.Get(); }

  static void DeclareFields(engine::FieldList<GPolygonButton>& fields);

 protected:
  // Stands in for the selectable control's own wake step, so the target graphic stays as authored.
  void Awake() override;

 private:
  engine::Handle<engine::ui::Image> _Image;
};

}  // namespace client
