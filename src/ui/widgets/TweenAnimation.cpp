/*
 * Builds one tween from a component's configured fields and drives it on a target component. Awake
 * snapshots the animated property, CreateTween has MakeTween choose getter, setter and end value
 * by animationType, then applies delay, loops, ease and callbacks. Start does this for autoPlay;
 * otherwise SecureTween does it at the first Single call. The Single methods act on this
 * component's own tween, while the Tween methods go through the manager and reach tweens by scene
 * object, id or both. The snapshot in _InitalVal is what puts the target back to its start, and
 * handles in the lambdas cover objects destroyed in mid-tween.
 */
#include "ui/widgets/TweenAnimation.h"

#include "core/NiloDebuger.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/bundles/Material.h"
#include "engine/physics/Camera.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace client {

namespace tw = engine::tween;
namespace ui = engine::ui;
using Kind = TweenAnimationType_My;

// Declares configuration only. Runtime state such as the tween handle, _InitalVal and
// _tweenCreated is left out and builds up from Awake onwards.
void TweenAnimation::DeclareFields(engine::FieldList<TweenAnimation>& f) {
  f.Add("delay", &TweenAnimation::delay)
      .Add("duration", &TweenAnimation::duration)
      .Add("easeType", &TweenAnimation::easeType)
      .Add("easeCurve", &TweenAnimation::easeCurve)
      .Add("loopType", &TweenAnimation::loopType)
      .Add("loops", &TweenAnimation::loops)
      .Add("id", &TweenAnimation::id)
      .Add("isRelative", &TweenAnimation::isRelative)
      .Add("isFrom", &TweenAnimation::isFrom)
      .Add("isIndependentUpdate", &TweenAnimation::isIndependentUpdate)
      .Add("autoKill", &TweenAnimation::autoKill)
      .Add("isActive", &TweenAnimation::isActive)
      .Add("isValid", &TweenAnimation::isValid)
      .Add("target", &TweenAnimation::target)
      .Add("animationType", &TweenAnimation::animationType)
      .Add("targetType", &TweenAnimation::targetType)
      .Add("forcedTargetType", &TweenAnimation::forcedTargetType)
      .Add("autoPlay", &TweenAnimation::autoPlay)
      .Add("useTargetAsV3", &TweenAnimation::useTargetAsV3)
      .Add("endValueFloat", &TweenAnimation::endValueFloat)
      .Add("endValueV3", &TweenAnimation::endValueV3)
      .Add("endValueV2", &TweenAnimation::endValueV2)
      .Add("endValueColor", &TweenAnimation::endValueColor)
      .Add("endValueString", &TweenAnimation::endValueString)
      .Add("endValueRect", &TweenAnimation::endValueRect)
      .Add("endValueTransform", &TweenAnimation::endValueTransform)
      .Add("optionalBool0", &TweenAnimation::optionalBool0)
      .Add("optionalFloat0", &TweenAnimation::optionalFloat0)
      .Add("optionalInt0", &TweenAnimation::optionalInt0)
      .Add("optionalRotationMode", &TweenAnimation::optionalRotationMode)
      .Add("IsCallLuaOnComplete", &TweenAnimation::IsCallLuaOnComplete);
}

// Finds the kind by C++ type first and by registered name second. The RectTransform test stands
// ahead of the Transform one, so a rect transform gets the narrower kind. Unset means that neither
// way matched.
TweenTargetType TweenAnimation::TypeToTargetType(const engine::Component& component) {
  // The client's own widgets derive from the toolkit's, so their kind is found by type first.
  if (dynamic_cast<const ui::RectTransform*>(&component) != nullptr) return TweenTargetType::RectTransform;
  if (dynamic_cast<const ui::Image*>(&component) != nullptr) return TweenTargetType::Image;
  if (dynamic_cast<const ui::Text*>(&component) != nullptr) return TweenTargetType::Text;
  if (dynamic_cast<const ui::CanvasGroup*>(&component) != nullptr) return TweenTargetType::CanvasGroup;
  if (dynamic_cast<const engine::Transform*>(&component) != nullptr) return TweenTargetType::Transform;
  std::string name = engine::ComponentTypeRegistry::Instance().Name(component.TypeId());
  // Drops any namespace and folds renderers other than SpriteRenderer into one kind: a name ending
  // in ".MeshRenderer" becomes "MeshRenderer", then "Renderer". The table below compares whole
  // names, so "Rigidbody" does not catch "Rigidbody2D".
  if (const auto dot = name.rfind('.'); dot != std::string::npos) name = name.substr(dot + 1);
  if (name.find("Renderer") != std::string::npos && name != "SpriteRenderer") name = "Renderer";
  static const std::pair<const char*, TweenTargetType> kByName[] = {
      {"Camera", TweenTargetType::Camera},       {"Light", TweenTargetType::Light},
      {"Renderer", TweenTargetType::Renderer},   {"SpriteRenderer", TweenTargetType::SpriteRenderer},
      {"Rigidbody", TweenTargetType::Rigidbody}, {"Rigidbody2D", TweenTargetType::Rigidbody2D}};
  for (const auto& [n, kind] : kByName) {
    if (name == n) return kind;
  }
  return TweenTargetType::Unset;
}

// Takes the start value that Start, SecureTween and the GoTo methods later write back. SecureTween
// refuses to work until _isAwake is set here.
void TweenAnimation::Awake() {
  if (!Usable()) return;
  if (forcedTargetType != TweenTargetType::Unset) targetType = forcedTargetType;
  _InitalVal = MakeSnapshot();
  _isAwake = true;
}

// With autoPlay off nothing is built here; SecureTween builds the tween on first use. The snapshot
// is restored before CreateTween, so the tween is built with the target at its Awake value even if
// it moved in between.
void TweenAnimation::Start() {
  if (_tweenCreated || !Usable() || !autoPlay) return;
  RecvNapshot(_InitalVal);
  CreateTween();
  // Set even when CreateTween could make no tween: the flag records that creation was tried, and
  // the handle tells whether a tween exists.
  _tweenCreated = true;
}

// The manager runs the tween and its setters reach the target by handle. The target can outlive
// this component, so the tween has to be killed here or it could keep writing.
void TweenAnimation::OnDestroy() {
  if (tween) tween.Kill();
  tween = {};
}

// Reads the one property that animationType animates. The type held in the result depends on the
// kind: vec3 for moves and scale, quat for rotations, vec4 for colour, float for fade and fill. A
// null target, a kind with no case or a target without the property gives an empty snapshot, which
// RecvNapshot ignores.
TweenAnimation::Snapshot TweenAnimation::MakeSnapshot() const {
  engine::Component* t = target.Get();
  if (t == nullptr) return {};
  switch (animationType) {
    case Kind::Move:
    case Kind::LocalMove:
      // Rect transforms are saved by anchored position and others by local position. RecvNapshot
      // makes the same choice; change both together, or a value is restored in the wrong space.
      if (auto* rect = dynamic_cast<ui::RectTransform*>(t)) return rect->AnchoredPosition3D();
      return t->GetTransform().LocalPosition();
    case Kind::Rotate:
    case Kind::LocalRotate: return t->GetTransform().LocalRotation();
    case Kind::Scale: return t->GetTransform().LocalScale();
    case Kind::Color:
      if (const auto colour = ColourOf(*t)) return *colour;
      return {};
    case Kind::Fade:
      if (auto* group = dynamic_cast<ui::CanvasGroup*>(t)) return group->Alpha();
      // A light fades by its intensity, so that is what a replay must find again.
      if (auto* light = dynamic_cast<engine::Light*>(t)) return light->Intensity();
      // Only the alpha is kept, so restoring a fade leaves later changes to red, green and blue
      // alone.
      if (const auto colour = ColourOf(*t)) return colour->a;
      return {};
    case Kind::Fill:
      if (auto* image = dynamic_cast<ui::Image*>(t)) return image->FillAmount();
      return {};
    default: return {};
  }
}

// Writes a value to the property chosen by animationType, the mirror of MakeSnapshot. It also
// takes the configured end values from GoToTargetPos. Each case checks the held type with get_if,
// so a value of another type is dropped without any write.
void TweenAnimation::RecvNapshot(const Snapshot& value) {
  engine::Component* t = target.Get();
  if (t == nullptr || std::holds_alternative<std::monostate>(value)) return;
  switch (animationType) {
    case Kind::Move:
    case Kind::LocalMove:
      if (const auto* v = std::get_if<glm::vec3>(&value)) {
        if (auto* rect = dynamic_cast<ui::RectTransform*>(t)) {
          rect->SetAnchoredPosition3D(*v);
        } else {
          t->GetTransform().SetLocalPosition(*v);
        }
      }
      break;
    case Kind::Rotate:
    case Kind::LocalRotate:
      if (const auto* q = std::get_if<glm::quat>(&value)) t->GetTransform().SetLocalRotation(*q);
      break;
    case Kind::Scale:
      if (const auto* v = std::get_if<glm::vec3>(&value)) t->GetTransform().SetLocalScale(*v);
      break;
    case Kind::Color:
      if (const auto* c = std::get_if<glm::vec4>(&value)) SetColourOf(*t, *c);
      break;
    case Kind::Fade:
      if (const auto* a = std::get_if<float>(&value)) {
        if (auto* group = dynamic_cast<ui::CanvasGroup*>(t)) {
          group->SetAlpha(*a);
        } else if (auto* light = dynamic_cast<engine::Light*>(t)) {
          light->SetIntensity(*a);
        } else if (auto colour = ColourOf(*t)) {
          // The saved alpha goes into the current colour: with (1, 0, 0, 0.2) on the target and
          // 1.0 saved, the result is (1, 0, 0, 1).
          colour->a = *a;
          SetColourOf(*t, *colour);
        }
      }
      break;
    case Kind::Fill:
      if (const auto* a = std::get_if<float>(&value)) {
        if (auto* image = dynamic_cast<ui::Image*>(t)) image->SetFillAmount(*a);
      }
      break;
    default: break;
  }
}

// An empty optional means the target has no colour to animate, and MakeTween relies on that to
// refuse the tween. A mesh renderer with a material but no "_Color" value counts as white.
std::optional<glm::vec4> TweenAnimation::ColourOf(engine::Component& target) const {
  if (auto* g = dynamic_cast<ui::Graphic*>(&target)) return g->Color();
  if (auto* light = dynamic_cast<engine::Light*>(&target)) return light->Color();
  if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(&target)) return sprite->Color();
  if (auto* renderer = dynamic_cast<engine::MeshRenderer*>(&target)) {
    if (const auto material = renderer->SharedMaterial()) return material->GetVector("_Color").value_or(glm::vec4(1.0f));
  }
  return std::nullopt;
}

// Returns false when the target has no colour that can be set. The order of type tests matches
// ColourOf, so what is read and what is written are the same property.
bool TweenAnimation::SetColourOf(engine::Component& target, const glm::vec4& colour) {
  if (auto* g = dynamic_cast<ui::Graphic*>(&target)) {
    g->SetColor(colour);
    return true;
  }
  if (auto* light = dynamic_cast<engine::Light*>(&target)) {
    light->SetColor(colour);
    return true;
  }
  if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(&target)) {
    sprite->SetColor(colour);
    return true;
  }
  auto* renderer = dynamic_cast<engine::MeshRenderer*>(&target);
  if (renderer == nullptr || !renderer->SharedMaterial()) return false;
  // The first write gives the renderer its own copy of the material; writing to the shared one
  // would recolour every other renderer using it. _ownMaterial is a weak reference, so the
  // renderer keeps the copy alive. If another material is put on the renderer later, the
  // comparison fails and a new copy is made.
  if (renderer->SharedMaterial() != _ownMaterial.lock()) {
    auto own = engine::Material::CopyOf(*renderer->SharedMaterial());
    _ownMaterial = own;
    renderer->SetSharedMaterial(std::move(own));
  }
  renderer->SharedMaterial()->SetVector("_Color", colour);
  return true;
}

// Handles the camera kinds for MakeTween. A target that is not a camera gives an empty tween,
// which MakeTween turns into its warning.
tw::Tween TweenAnimation::CameraTween(engine::Component& target) {
  auto* camera = dynamic_cast<engine::Camera*>(&target);
  if (camera == nullptr) return {};
  const engine::Handle<engine::Camera> h(camera);
  tw::TweenManager& tweens = Tweens();
  // Builds a float tween from a getter and setter pair of member pointers. The inner lambdas
  // capture the handle and pointers by value because they run long after this function has
  // returned.
  const auto number = [&](float (engine::Camera::*get)() const, void (engine::Camera::*set)(float)) {
    return tweens.To([h, get] { return h ? (h.Get()->*get)() : 0.0f; },
                     [h, set](const float& v) {
                       if (h) (h.Get()->*set)(v);
                     },
                     endValueFloat, duration);
  };
  switch (animationType) {
    case Kind::CameraAspect: return number(&engine::Camera::Aspect, &engine::Camera::SetAspect);
    case Kind::CameraFieldOfView: return number(&engine::Camera::FieldOfView, &engine::Camera::SetFieldOfView);
    case Kind::CameraOrthoSize: return number(&engine::Camera::OrthographicSize, &engine::Camera::SetOrthographicSize);
    case Kind::CameraBackgroundColor:
      return tweens.ToColor([h] { return h ? h->BackgroundColor() : glm::vec4(0.0f); },
                            [h](const glm::vec4& c) {
                              if (h) h->SetBackgroundColor(c);
                            },
                            endValueColor, duration);
    case Kind::CameraRect:
      return tweens.To([h] { return h ? h->Rect() : glm::vec4(0.0f); },
                       [h](const glm::vec4& r) {
                         if (h) h->SetRect(r);
                       },
                       endValueRect, duration);
    case Kind::CameraPixelRect:
      return tweens.To([h] { return h ? h->PixelRect() : glm::vec4(0.0f); },
                       [h](const glm::vec4& r) {
                         if (h) h->SetPixelRect(r);
                       },
                       endValueRect, duration);
    default: return {};
  }
}

// A forced kind wins. Otherwise the kind found from the target is stored in targetType, so the
// type lookup runs only while that is Unset.
TweenTargetType TweenAnimation::KindOfTarget() {
  if (forcedTargetType != TweenTargetType::Unset) return forcedTargetType;
  if (targetType == TweenTargetType::Unset && target.Get() != nullptr) targetType = TypeToTargetType(*target.Get());
  return targetType;
}

// Gives the end point of a Move: endValueV3, or the position of endValueTransform when
// useTargetAsV3 is set. That position is read once, when the tween is made, so the tween does not
// follow a destination that moves later. A missing or mismatched destination logs a warning and
// gives (0, 0, 0).
glm::vec3 TweenAnimation::MoveEnd(TweenTargetType kind) const {
  if (!useTargetAsV3) return endValueV3;
  const std::string& name = GetSceneObject().Name();
  engine::Transform* to = endValueTransform.Get();
  if (to == nullptr) {
    engine::Log::Warning(name + " :: This tween's TO target is NULL, a Vector3 of (0,0,0) will be used instead");
    return glm::vec3(0.0f);
  }
  auto* toRect = dynamic_cast<ui::RectTransform*>(to);
  // Both ends must be of one sort, since anchored positions and world positions are measured in
  // different spaces and cannot be mixed in one tween.
  if (kind == TweenTargetType::RectTransform) {
    if (toRect == nullptr) {
      engine::Log::Warning(name + " :: This tween's TO target should be a RectTransform, a Vector3 of (0,0,0) will be used instead");
      return glm::vec3(0.0f);
    }
    return toRect->AnchoredPosition3D();
  }
  if (toRect != nullptr) {
    engine::Log::Warning(name + " :: This tween's target and TO target are not of the same type. Please reassign the values");
    return glm::vec3(0.0f);
  }
  return to->Position();
}

// Chooses getter, setter and end value for animationType. The target must not be null, which
// CreateTween checks first. A case that cannot serve the target uses break to reach the warning at
// the end and return an empty tween. optionalBool0 changes meaning with the kind: snapping for
// moves, one number for all axes for Scale and UIWidthHeight.
tw::Tween TweenAnimation::MakeTween(TweenTargetType kind) {
  tw::TweenManager& tweens = Tweens();
  engine::Component* t = target.Get();
  engine::Transform& trans = t->GetTransform();
  auto* rect = dynamic_cast<ui::RectTransform*>(t);
  const engine::Handle<ui::RectTransform> rectHandle(rect);
  const auto mode = static_cast<tw::RotateMode>(optionalRotationMode);
  // Both conditions count: a rect transform whose kind is forced to something else is moved
  // through its plain transform instead of its anchored position.
  const bool onRect = rect != nullptr && kind == TweenTargetType::RectTransform;
  const engine::Handle<engine::Component> targetHandle(t);
  const engine::Handle<TweenAnimation> self(this);
  // Colour access goes through this component as well as the target, because SetColourOf needs
  // _ownMaterial. If either one is gone, the getter gives zero and the setter does nothing.
  const auto colourGet = [self, targetHandle] {
    TweenAnimation* a = self.Get();
    engine::Component* c = targetHandle.Get();
    return a != nullptr && c != nullptr ? a->ColourOf(*c).value_or(glm::vec4(0.0f)) : glm::vec4(0.0f);
  };
  const auto colourSet = [self, targetHandle](const glm::vec4& colour) {
    TweenAnimation* a = self.Get();
    if (engine::Component* c = targetHandle.Get(); a != nullptr && c != nullptr) a->SetColourOf(*c, colour);
  };
  const auto anchoredGet = [rectHandle] { return rectHandle ? rectHandle->AnchoredPosition3D() : glm::vec3(0.0f); };
  const auto anchoredSet = [rectHandle](const glm::vec3& v) {
    if (rectHandle) rectHandle->SetAnchoredPosition3D(v);
  };
  // A 2-D body moves and turns in its plane; a sprite renderer only colours and fades.
  auto* body = kind == TweenTargetType::Rigidbody2D ? dynamic_cast<engine::Rigidbody2D*>(t) : nullptr;
  const engine::Handle<engine::Rigidbody2D> bodyHandle(body);
  // Tests the kind alone, while body also needs the cast to succeed. When the kind says
  // Rigidbody2D but the target is something else, Move and Rotate stop at the warning and never
  // use the null body.
  const bool onBody = kind == TweenTargetType::Rigidbody2D;
  const bool onSprite = kind == TweenTargetType::SpriteRenderer;
  switch (animationType) {
    case Kind::Move: {
      if (onSprite || (onBody && body == nullptr)) break;
      const glm::vec3 end = MoveEnd(kind);
      if (onRect) return tweens.To(anchoredGet, anchoredSet, end, duration).SetSnapping(optionalBool0);
      if (onBody) {
        return tweens.To([bodyHandle] { return bodyHandle ? bodyHandle->Position() : glm::vec2(0.0f); },
                         [bodyHandle](const glm::vec2& v) {
                           if (bodyHandle) bodyHandle->SetPosition(v);
                         },
                         glm::vec2(end), duration)
            .SetSnapping(optionalBool0);
      }
      return tw::DoMove(tweens, trans, end, duration).SetSnapping(optionalBool0);
    }
    case Kind::LocalMove: return tw::DoLocalMove(tweens, trans, endValueV3, duration).SetSnapping(optionalBool0);
    case Kind::Rotate:
      if (onSprite || (onBody && body == nullptr)) break;
      // A 2-D body turns by a single angle and takes endValueFloat; other targets take the three
      // angles in endValueV3.
      if (onBody) {
        return tweens.To([bodyHandle] { return bodyHandle ? bodyHandle->Rotation() : 0.0f; },
                         [bodyHandle](const float& degrees) {
                           if (bodyHandle) bodyHandle->SetRotation(degrees);
                         },
                         endValueFloat, duration);
      }
      return tw::DoRotate(tweens, trans, endValueV3, duration, mode);
    case Kind::LocalRotate: return tw::DoLocalRotate(tweens, trans, endValueV3, duration, mode);
    case Kind::Scale:
      // With optionalBool0 set, an endValueFloat of 2 scales to (2, 2, 2). GoToTargetPos applies
      // the same rule.
      return tw::DoScale(tweens, trans, optionalBool0 ? glm::vec3(endValueFloat) : endValueV3, duration);
    case Kind::Color:
      if (!ColourOf(*t)) break;
      // Colour ends are absolute. This has to be cleared before returning, because CreateTween
      // passes isRelative to From or SetRelative next. It changes the field itself, so it stays
      // false for later tweens too.
      isRelative = false;
      return tweens.ToColor(colourGet, colourSet, endValueColor, duration);
    case Kind::Fade:
      if (auto* group = dynamic_cast<ui::CanvasGroup*>(t)) {
        const engine::Handle<ui::CanvasGroup> g(group);
        return tweens.To([g] { return g ? g->Alpha() : 0.0f; },
                         [g](const float& a) {
                           if (g) g->SetAlpha(a);
                         },
                         endValueFloat, duration);
      }
      // Has to come before the ColourOf test: a light also has a colour, and would otherwise be
      // faded by its alpha instead of its intensity.
      if (auto* light = dynamic_cast<engine::Light*>(t)) {
        const engine::Handle<engine::Light> l(light);
        return tweens.To([l] { return l ? l->Intensity() : 0.0f; },
                         [l](const float& v) {
                           if (l) l->SetIntensity(v);
                         },
                         endValueFloat, duration);
      }
      if (!ColourOf(*t)) break;
      return tweens.ToAlpha(colourGet, colourSet, endValueFloat, duration);
    case Kind::Text: {
      auto* text = dynamic_cast<ui::Text*>(t);
      if (text == nullptr) break;
      const engine::Handle<ui::Text> h(text);
      return tweens.ToText([h] { return h ? h->GetText() : std::string(); },
                           [h](const std::string& s) {
                             if (h) h->SetText(s);
                           },
                           endValueString, duration, optionalBool0, static_cast<tw::ScrambleMode>(optionalScrambleMode),
                           optionalString);
    }
    case Kind::PunchPosition:
      // For rect transforms the punch works on the anchored position, the value that the Move
      // kinds and the snapshot use. ShakePosition below does the same.
      if (onRect) return tweens.Punch(anchoredGet, anchoredSet, endValueV3, duration, optionalInt0, optionalFloat0).SetSnapping(optionalBool0);
      return tw::DoPunchPosition(tweens, trans, endValueV3, duration, optionalInt0, optionalFloat0).SetSnapping(optionalBool0);
    case Kind::PunchRotation: return tw::DoPunchRotation(tweens, trans, endValueV3, duration, optionalInt0, optionalFloat0);
    case Kind::PunchScale: return tw::DoPunchScale(tweens, trans, endValueV3, duration, optionalInt0, optionalFloat0);
    case Kind::ShakePosition:
      if (onRect) return tweens.Shake(anchoredGet, anchoredSet, endValueV3, duration, optionalInt0, optionalFloat0).SetSnapping(optionalBool0);
      return tw::DoShakePosition(tweens, trans, endValueV3, duration, optionalInt0, optionalFloat0).SetSnapping(optionalBool0);
    case Kind::ShakeRotation: return tw::DoShakeRotation(tweens, trans, endValueV3, duration, optionalInt0, optionalFloat0);
    case Kind::ShakeScale: return tw::DoShakeScale(tweens, trans, endValueV3, duration, optionalInt0, optionalFloat0);
    case Kind::UIWidthHeight: {
      // Needs only a rect transform, whatever the kind says. With optionalBool0 set, an
      // endValueFloat of 200 gives a size of (200, 200).
      if (rect == nullptr) break;
      return tweens.To([rectHandle] { return rectHandle ? rectHandle->SizeDelta() : glm::vec2(0.0f); },
                       [rectHandle](const glm::vec2& v) {
                         if (rectHandle) rectHandle->SetSizeDelta(v);
                       },
                       optionalBool0 ? glm::vec2(endValueFloat) : endValueV2, duration);
    }
    case Kind::Fill: {
      auto* image = dynamic_cast<ui::Image*>(t);
      if (image == nullptr) break;
      const engine::Handle<ui::Image> h(image);
      return tweens.To([h] { return h ? h->FillAmount() : 0.0f; },
                       [h](const float& v) {
                         if (h) h->SetFillAmount(v);
                       },
                       endValueFloat, duration);
    }
    case Kind::CameraAspect:
    case Kind::CameraBackgroundColor:
    case Kind::CameraFieldOfView:
    case Kind::CameraOrthoSize:
    case Kind::CameraPixelRect:
    case Kind::CameraRect:
      // An empty tween falls through to the warning, either because the target is no camera or
      // because the kind did not fit.
      if (tw::Tween made = CameraTween(*t)) return made;
      break;
    default: break;
  }
  // The kind asks for a property the target does not have (a camera value of a widget, a colour
  // of a plain transform).
  engine::Log::Warning(GetSceneObject().Name() + " :: This tween's target cannot animate this kind, no tween was made");
  return {};
}

// Makes the tween, applies the settings and starts or pauses it. It overwrites the handle without
// killing what was there, so callers must first kill a live tween or make sure there is none. It
// does not restore the snapshot either; callers that want the original start do so beforehand.
void TweenAnimation::CreateTween() {
  if (target.Get() == nullptr) {
    engine::Log::Warning(GetSceneObject().Name() + " :: This tween's target is NULL, because the animation was created"
                         " with a target that has since been destroyed");
    return;
  }
  // Rigid bodies move with their transform and need no case of their own.
  tween = MakeTween(KindOfTarget());
  if (!tween) return;
  // With isFrom the configured value is the start and the target's own value the end, which is
  // also how GoToStartPos and GoToEndPos read the flag.
  if (isFrom) {
    tween.From(isRelative);
  } else {
    tween.SetRelative(isRelative);
  }
  const engine::Handle<TweenAnimation> self(this);
  // The tween is tagged with this component's scene object, even if the animated target sits on
  // another one. The Tween methods and GetTweens look tweens up by this tag.
  tween.SetTarget(engine::ObjectRef(&GetSceneObject()))
      .SetDelay(delay)
      .SetLoops(loops, static_cast<tw::LoopType>(loopType))
      .SetAutoKill(autoKill)
      .OnKill([self] {
        // Clears the handle however the tween dies, auto-kill included. Tests of the handle then
        // fail, and the next SecureTween builds a new tween.
        if (TweenAnimation* a = self.Get()) a->tween = {};
      })
      .SetSpeedBased(isSpeedBased)
      .SetUpdate(isIndependentUpdate ? tw::UpdateType::Unscaled : tw::UpdateType::Scaled);
  // The value 37 selects the custom easeCurve; other numbers are mapped by EaseFromNumber.
  if (easeType == 37) {
    tween.SetEase(easeCurve);
  } else {
    tween.SetEase(tw::EaseFromNumber(easeType));
  }
  if (!id.empty()) tween.SetId(id);
  // Wraps a callback member so that it is looked up when the event fires: a callback assigned or
  // replaced after creation still takes effect. The hasOn flags below are read only now, so one
  // switched on later has no effect until the tween is made again.
  const auto relay = [self](Callback TweenAnimation::*event) {
    return [self, event] {
      if (TweenAnimation* a = self.Get(); a != nullptr && a->*event) (a->*event)();
    };
  };
  if (hasOnStart) tween.OnStart(relay(&TweenAnimation::onStart));
  if (hasOnPlay) tween.OnPlay(relay(&TweenAnimation::onPlay));
  if (hasOnUpdate) tween.OnUpdate(relay(&TweenAnimation::onUpdate));
  if (hasOnStepComplete) tween.OnStepComplete(relay(&TweenAnimation::onStepComplete));
  if (hasOnRewind) tween.OnRewind(relay(&TweenAnimation::onRewind));
  // Either flag is enough to register, and InternalOnComplete then decides which of the two
  // receivers to call.
  if (hasOnComplete || IsCallLuaOnComplete) {
    tween.OnComplete([self] {
      if (TweenAnimation* a = self.Get()) a->InternalOnComplete();
    });
  }
  if (autoPlay) {
    tween.Play();
  } else {
    tween.Pause();
  }
  // Comes last, so the callback finds the tween fully set up and already playing or paused.
  if (hasOnTweenCreated && onTweenCreated) onTweenCreated();
}

// Tells Lua first, with the object's name and this id, then the native callback. Nothing is
// reported during a smart kill, where completion is only a means of putting the target at its end
// value.
void TweenAnimation::InternalOnComplete() {
  if (_IsSmartKilling) return;
  if (IsCallLuaOnComplete && OnComplete2Lua) OnComplete2Lua(GetSceneObject().Name(), id);
  if (hasOnComplete && onComplete) onComplete();
}

// Makes sure there is a tween to control, and with restart set takes an existing one back to its
// start. With autoPlay on it does nothing until Start has run, so an early call cannot build the
// tween ahead of Start. With autoPlay off it may build at once after Awake. A tween that was
// killed is rebuilt from the snapshot.
void TweenAnimation::SecureTween(bool restart) {
  if (!Usable() || !_isAwake || !(_tweenCreated || !autoPlay)) return;
  if (!tween) {
    RecvNapshot(_InitalVal);
    CreateTween();
    _tweenCreated = true;
  } else if (restart) {
    tween.Pause();
    // Applies the delay again, so a value changed since creation counts for the restart.
    tween.SetDelay(delay);
    // A from tween begins at the configured value and not at the snapshot, so only the other sort
    // is put back.
    if (!isFrom) RecvNapshot(_InitalVal);
    tween.Rewind(true);
  }
}

void TweenAnimation::SinglePlay() {
  if (!UsableAndLive()) return;
  SecureTween(false);
  // The handle is tested again because SecureTween may have refused or failed to make a tween. The
  // same holds for the other Single methods that call it.
  if (tween && !tween.IsPlaying()) tween.Play();
}

// Throws away the current tween and plays a new one that kills itself at the end, whatever
// autoKill says. Unlike SecureTween it does not restore the snapshot, so the new tween is made
// with the target as it stands. With autoPlay on it waits until Start has created the first tween.
void TweenAnimation::SinglePlayOnce() {
  if (!Usable() || (autoPlay && !_tweenCreated)) return;
  if (tween) tween.Kill();
  CreateTween();
  if (!tween) return;
  tween.SetAutoKill(true);
  tween.Play();
}

void TweenAnimation::SingleDirectional(bool forward) {
  if (!UsableAndLive()) return;
  SecureTween(false);
  if (!tween) return;
  if (forward) {
    tween.PlayForward();
  } else {
    tween.PlayBackwards();
  }
}

// SecureTween runs first because ReEvaluateRelativeTween does nothing without a live tween. The
// final Play is needed since a restarted or remade tween can be paused at this point.
void TweenAnimation::SingleRestart(bool reEvaluateRelative) {
  if (!UsableAndLive()) return;
  SecureTween(true);
  if (reEvaluateRelative && isRelative) ReEvaluateRelativeTween();
  if (tween) tween.Play();
}

void TweenAnimation::SinglePause() {
  if (Usable() && tween) tween.Pause();
}

void TweenAnimation::SingleRewind() {
  if (Usable() && tween) tween.Rewind(true);
}

// A plain kill leaves the target where it is unless complete is set. A smart kill first returns
// the target to its own value: a from tween ends there and is completed, while other tweens start
// there and are rewound if they have advanced.
void TweenAnimation::SingleKill(bool complete, bool smart) {
  if (!Usable() || !tween) return;
  // Raised before Complete and lowered only after Kill, since both can run the completion callback
  // that InternalOnComplete must hold back.
  _IsSmartKilling = smart;
  if (smart) {
    if (isFrom) {
      if (!tween.IsComplete()) tween.Complete();
    } else if (tween.Elapsed() > 0.0f) {
      tween.Rewind(true);
    }
  }
  // A smart completion may already have killed an auto-killed tween.
  if (tween) tween.Kill(complete);
  tween = {};
  _IsSmartKilling = false;
}

// Kills the tween and clears the handle before asking for destruction, so the tween no longer runs
// while the object goes away.
void TweenAnimation::SingleDestroyObj() {
  if (!Usable()) return;
  if (tween) tween.Kill();
  tween = {};
  engine::Object::Destroy(&GetSceneObject());
}

// Jumps to the start without using the tween. For a Move with endValueV3 of (0, 100, 0), isFrom
// makes (0, 100, 0) the start and the snapshot the end; without isFrom it is the other way round,
// and GoToEndPos mirrors this.
void TweenAnimation::GoToStartPos() {
  if (isFrom) {
    GoToTargetPos();
  } else {
    RecvNapshot(_InitalVal);
  }
}

void TweenAnimation::GoToEndPos() {
  if (isFrom) {
    RecvNapshot(_InitalVal);
  } else {
    GoToTargetPos();
  }
}

// Hands the configured end value to RecvNapshot in the type its case expects, which is why Euler
// angles are turned into a quaternion first. Kinds without a case here leave the target unchanged.
void TweenAnimation::GoToTargetPos() {
  switch (animationType) {
    case Kind::Move:
    case Kind::LocalMove: RecvNapshot(endValueV3); break;
    case Kind::Rotate:
    case Kind::LocalRotate: RecvNapshot(engine::Transform::EulerToQuat(endValueV3)); break;
    case Kind::Scale: RecvNapshot(optionalBool0 ? glm::vec3(endValueFloat) : endValueV3); break;
    case Kind::Color: RecvNapshot(endValueColor); break;
    case Kind::Fade:
    case Kind::Fill: RecvNapshot(endValueFloat); break;
    default: break;
  }
}

// With an endValueV3 of (10, 0, 0) and an object now at x = 5, the remade tween ends at x = 15.
void TweenAnimation::ReEvaluateRelativeTween() {
  // A relative tween's end counts from where the object is now: remake it from here.
  if (!tween || !isRelative) return;
  // Read before the kill, which ends the old tween. CreateTween starts or pauses by autoPlay
  // alone, so a tween that was paused is paused again; both callers start it themselves
  // afterwards.
  const bool wasPlaying = tween.IsPlaying();
  tween.Kill();
  CreateTween();
  if (tween && !wasPlaying) tween.Pause();
}

namespace {

// Reaches every tween tagged with the object, including those made by other TweenAnimation
// components on it. The overload with an id narrows this to tweens that carry both.
void Control(tw::TweenManager& tweens, engine::SceneObject& object, tw::TweenControl control) {
  tweens.Control(engine::ObjectRef(&object), control);
}
void Control(tw::TweenManager& tweens, engine::SceneObject& object, const std::string& id, tw::TweenControl control) {
  tweens.Control(engine::ObjectRef(&object), tw::TweenId(id), control);
}

}  // namespace

void TweenAnimation::TweenPlay() { Control(Tweens(), GetSceneObject(), tw::TweenControl::Play); }
void TweenAnimation::TweenPlayBackwards() { Control(Tweens(), GetSceneObject(), tw::TweenControl::PlayBackwards); }
void TweenAnimation::TweenPlayForward() { Control(Tweens(), GetSceneObject(), tw::TweenControl::PlayForward); }
void TweenAnimation::TweenPause() { Control(Tweens(), GetSceneObject(), tw::TweenControl::Pause); }
void TweenAnimation::TweenTogglePause() { Control(Tweens(), GetSceneObject(), tw::TweenControl::TogglePause); }
void TweenAnimation::TweenRewind() { Control(Tweens(), GetSceneObject(), tw::TweenControl::Rewind); }
void TweenAnimation::TweenComplete() { Control(Tweens(), GetSceneObject(), tw::TweenControl::Complete); }
// Kills all tweens of the object but clears only this component's handle. Other components clear
// theirs through the OnKill callback set in CreateTween.
void TweenAnimation::TweenKill() {
  Tweens().Kill(engine::ObjectRef(&GetSceneObject()));
  tween = {};
}

// Restarts all tweens of the object, though only this component's own tween is re-evaluated from
// the current position. Setting _playCount to -1 makes the next TweenPlayNext begin again at the
// first component.
void TweenAnimation::TweenRestart(bool fromHere) {
  _playCount = -1;
  if (fromHere && isRelative) ReEvaluateRelativeTween();
  Control(Tweens(), GetSceneObject(), tw::TweenControl::Restart);
}

void TweenAnimation::TweenPlayById(const std::string& tweenId) {
  Control(Tweens(), GetSceneObject(), tweenId, tw::TweenControl::Play);
}
// Without the object tag this reaches tweens with the id on any scene object. The other AllById
// methods work the same way, while the plain ById ones stay on this object.
void TweenAnimation::TweenPlayAllById(const std::string& tweenId) {
  Tweens().Control(tw::TweenId(tweenId), tw::TweenControl::Play);
}
void TweenAnimation::TweenPauseAllById(const std::string& tweenId) {
  Tweens().Control(tw::TweenId(tweenId), tw::TweenControl::Pause);
}
void TweenAnimation::TweenPlayBackwardsById(const std::string& tweenId) {
  Control(Tweens(), GetSceneObject(), tweenId, tw::TweenControl::PlayBackwards);
}
void TweenAnimation::TweenPlayBackwardsAllById(const std::string& tweenId) {
  Tweens().Control(tw::TweenId(tweenId), tw::TweenControl::PlayBackwards);
}
void TweenAnimation::TweenPlayForwardById(const std::string& tweenId) {
  Control(Tweens(), GetSceneObject(), tweenId, tw::TweenControl::PlayForward);
}
void TweenAnimation::TweenPlayForwardAllById(const std::string& tweenId) {
  Tweens().Control(tw::TweenId(tweenId), tw::TweenControl::PlayForward);
}
void TweenAnimation::TweenRestartById(const std::string& tweenId) {
  _playCount = -1;
  Control(Tweens(), GetSceneObject(), tweenId, tw::TweenControl::Restart);
}
void TweenAnimation::TweenRestartAllById(const std::string& tweenId) {
  _playCount = -1;
  Tweens().Control(tw::TweenId(tweenId), tw::TweenControl::Restart);
}

// Rewinds everything on the object, then plays the first tween that is ready. The reset has to
// come before TweenPlayNext, which would otherwise go on from where the last call stopped.
void TweenAnimation::TweenRewindAndPlayNext() {
  _playCount = -1;
  Control(Tweens(), GetSceneObject(), tw::TweenControl::Rewind);
  TweenPlayNext();
}

// Returns every tween tagged with this scene object, not just the one this component made.
std::vector<tw::Tween> TweenAnimation::GetTweens() const {
  return Tweens().TweensOf(engine::ObjectRef(&GetSceneObject()));
}

// Plays one tween per call, walking through the object's TweenAnimation components in order.
// _playCount remembers the last one tried. From -1 with three components, of which the first is
// complete and the second has no tween, the call plays the third and leaves the count at 2.
// Further calls then do nothing until a restart or TweenRewindAndPlayNext resets it.
void TweenAnimation::TweenPlayNext() {
  const std::vector<TweenAnimation*> all = GetSceneObject().GetComponents<TweenAnimation>();
  // The size is cast to int because _playCount starts at -1, which would turn into a huge number
  // in an unsigned comparison and end the loop at once.
  while (_playCount < static_cast<int>(all.size()) - 1) {
    ++_playCount;
    TweenAnimation* next = all[static_cast<std::size_t>(_playCount)];
    if (next != nullptr && next->tween && !next->tween.IsPlaying() && !next->tween.IsComplete()) {
      next->tween.Play();
      return;
    }
  }
}

}  // namespace client
