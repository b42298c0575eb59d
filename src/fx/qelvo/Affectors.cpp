/*
 * Changes one effect node per update through a set of affectors: its motion, rotation, scale,
 * colour and texture window. Constructors copy a number of settings from the owning layer, so a
 * later edit of those does not reach an existing affector, while other settings are read from the
 * layer on each update. Rotation, gravity and jet pass to the shared steps in AffectorSteps.h.
 * MoveNode there runs the affectors in list order and then adds Velocity to Position, so a push on
 * Velocity already moves the node in the same step. Where an affector has a Reset, it restores the
 * state that belongs to a single run.
 */
#include "fx/qelvo/Affectors.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "core/NiloDebuger.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "AffectorSteps.h"
#include "fx/qelvo/EffectLayer.h"
#include "fx/qelvo/EffectNode.h"

namespace client::Qelvo {

namespace {

using detail::LifeU;
using detail::Magnitude;
using detail::SafeNormalize;

// Each component is drawn separately, so the result is a point in a cube and not a unit vector;
// its length can reach about 1.73. The vortex normalises it, the turbulence uses it raw. The
// braces fix the order of the draws as x, y, z.
glm::vec3 RandomUnitCube(engine::Random& random) {
  return {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
}

}  // namespace

namespace detail {

// StepGravity keeps the fixed, unrotated planar pull for itself and sends everything else here.
void StepGravityField(GravityAffector& a, float dt) {
  EffectNode& node = *a.Node;
  const EffectLayer& layer = *node.Owner;
  const float m = Magnitude(layer.GravityMagType, layer.GravityMag, layer.GravityCurve, layer.GravityCurveX, node);
  if (a.GType == GAFTTYPE::Planar) {
    const glm::vec3 direction = layer.GravityInheritRotation ? node.ClientRotation() * a.Dir : a.Dir;
    if (a.IsAccelerate) node.Velocity += direction * m * dt;
    else node.Position += direction * m * dt;
    return;
  }
  engine::Transform* field = layer.GravityObject.Get();
  // Without a gravity object the layer's own position serves as the centre.
  const glm::vec3 center = field != nullptr ? field->Position() : layer.GetTransform().Position();
  const glm::vec3 d = center - node.GetOriginalPos();
  // The accelerating form keeps the length of d, so its pull grows with distance: 10 units away it
  // is ten times that at 1 unit. The other form normalises d and moves at m units a second at any
  // distance.
  if (a.IsAccelerate) node.Velocity += d * m * dt;
  else node.Position += SafeNormalize(d) * m * dt;
}

}  // namespace detail

// Usable in the derived constructors' bodies, because the base constructor has received the node
// by then.
EffectLayer& Affector::Layer() const { return *Node->Owner; }

RotateAffector::RotateAffector(EffectNode* node) : Affector(node, AFFECTORTYPE::RotateAffector) {
  RType = Layer().RotateType;
}


void RotateAffector::Update(float dt) { detail::StepRotate(*this, dt); }

ScaleAffector::ScaleAffector(EffectNode* node) : Affector(node, AFFECTORTYPE::ScaleAffector) {
  SType = Layer().ScaleType;
}

void ScaleAffector::Update(float dt) {
  const EffectLayer& layer = Layer();
  // The rates are settled on the first update and then kept, so a random node grows at one steady
  // rate instead of jittering.
  if (IsFirst) {
    if (SType == RSTYPE::RANDOM) {
      DeltaX = layer.Rand().Range(layer.DeltaScaleX, layer.DeltaScaleXMax);
      DeltaY = layer.Rand().Range(layer.DeltaScaleY, layer.DeltaScaleYMax);
    } else {
      DeltaX = layer.DeltaScaleX;
      DeltaY = layer.DeltaScaleY;
    }
    IsFirst = false;
  }
  switch (SType) {
    case RSTYPE::SIMPLE:
    case RSTYPE::RANDOM: {
      // A component stops at zero rather than turning the quad inside out.
      const auto grow = [](float& value, float delta) {
        const float next = value + delta;
        // A step that would reach or cross zero is dropped whole: 0.1 with a step of -0.2 stays
        // 0.1, while 0.5 goes to 0.3.
        if ((next > 0.0f) == (value > 0.0f) && next != 0.0f) value = next;
      };
      grow(Node->Scale.x, DeltaX * dt);
      grow(Node->Scale.y, DeltaY * dt);
      break;
    }
    case RSTYPE::CURVE:
      // This curve is read in seconds of node life and gives the scale itself. The CURVE01 form
      // below reads a normalised position and multiplies: with a ScaleCurveTime of 2 and 0.5 s
      // elapsed, u is 0.25, and a curve value of 0.5 with a maximum of 3 gives 1.5.
      Node->Scale.x = layer.ScaleXCurve.Evaluate(Node->ElapsedTime);
      Node->Scale.y = (layer.UseSameScaleCurve ? layer.ScaleXCurve : layer.ScaleYCurve).Evaluate(Node->ElapsedTime);
      break;
    case RSTYPE::CURVE01: {
      const float u = WrapTime(LifeU(*Node, layer.ScaleCurveTime), layer.ScaleWrapMode);
      Node->Scale.x = layer.ScaleXCurveNew.Evaluate(u) * layer.MaxScaleCalue;
      Node->Scale.y =
          (layer.UseSameScaleCurve ? layer.ScaleXCurveNew : layer.ScaleYCurveNew).Evaluate(u) * layer.MaxScaleValueY;
      break;
    }
    case RSTYPE::NONE:
      break;
  }
}

ColorAffector::ColorAffector(EffectNode* node) : Affector(node, AFFECTORTYPE::ColorAffector), mOwner(node->Owner) {
  // A negative length means that the gradient is spread over the node's own life.
  IsNodeLife = mOwner->ColorGradualTimeLength < 0.0f;
}

void ColorAffector::Reset() {
  ElapsedTime = 0.0f;
  if (IsNodeLife && mOwner->IsNodeLifeLoop && !mOwner->mStopped) {
    NiloDebuger::LogWarningFormat(
        "invalid color gradual time, loop node can't be gradient by 'gradual time': {0} {1}",
        mOwner->ColorGradualTimeLength, mOwner->GetSceneObject().Name());
  }
}

void ColorAffector::Update(float dt) {
  const EffectLayer& layer = *mOwner;
  ElapsedTime += dt;
  const float total = IsNodeLife ? Node->GetLifeTime() : layer.ColorGradualTimeLength;
  // Leaves the colour untouched and keeps the division below from a zero or negative length.
  if (total <= 0.0f) return;
  // The curve is given elapsed seconds and its result is the gradient position; the other types
  // use the elapsed fraction of total.
  float u = layer.ColorGradualType == COLOR_GRADUAL_TYPE::CURVE ? layer.ColorGradualCurve.Evaluate(ElapsedTime)
                                                                 : ElapsedTime / total;
  if (u > 1.0f) {
    switch (layer.ColorGradualType) {
      case COLOR_GRADUAL_TYPE::LOOP:
        // The restart writes no colour on this update, so the node shows the previous one until
        // the next. The time past the end is discarded.
        ElapsedTime = 0.0f;
        return;
      case COLOR_GRADUAL_TYPE::REVERSE:
        u = WrapTime(u, WRAP_TYPE::REVERSE);
        break;
      default:
        u = 1.0f;
        break;
    }
  }
  // Multiplied with the start colour and not with the current one, so the tint does not build up
  // over updates.
  Node->Color = layer.ColorGradient.Evaluate(u) * Node->Cold().StartColor;
}

UVAffector::UVAffector(EffectNode* node, const UVAnimation& frames)
    : Affector(node, AFFECTORTYPE::UVAffector), Frames(frames) {
  UVTime = Layer().UVTime;
  RandomStartFrame = Layer().RandomStartFrame;
}

// FirstUpdate makes the next Update choose the starting frame again; the node's texture window
// stays as it is until then.
void UVAffector::Reset() {
  ElapsedTime = 0.0f;
  FirstUpdate = true;
  frame_ = 0;
  cycles_ = 0;
}

void UVAffector::Show(int frame) {
  frame_ = frame;
  Node->LowerLeftUV = Frames.Frame(frame);
  Node->UVDimensions = Frames.CellSize();
}

void UVAffector::Update(float dt) {
  const int count = Frames.FrameCount();
  if (count == 0) return;
  // The first update only shows the starting frame and does not count dt, so that frame gets its
  // full time.
  if (FirstUpdate) {
    FirstUpdate = false;
    Show(RandomStartFrame ? Layer().Rand().Range(0, count) : 0);
    return;
  }
  const float total = UVTime > 0.0f ? UVTime : Node->GetLifeTime();
  const float frameTime = total / static_cast<float>(count);
  // A frame time of zero would keep the loop below from ending when the cycles are endless.
  if (frameTime <= 0.0f) return;
  const int loops = Layer().LoopCircles;
  ElapsedTime += dt;
  // A long step can pass several frames. With 4 frames over 1 s each lasts 0.25 s, so a dt of 0.6
  // from zero advances two frames and carries 0.1 s over.
  while (ElapsedTime >= frameTime) {
    ElapsedTime -= frameTime;
    if (frame_ + 1 < count) {
      Show(frame_ + 1);
      continue;
    }
    // The last frame of a cycle: start again until the cycles are spent, then hold it.
    if (loops >= 0 && cycles_ + 1 >= loops) {
      ElapsedTime = 0.0f;
      break;
    }
    ++cycles_;
    Show(0);
  }
}

UVRotAffector::UVRotAffector(EffectNode* node) : Affector(node, AFFECTORTYPE::UVRotAffector) {
  const EffectLayer& layer = Layer();
  // Drawn once per affector: Reset does not draw again, so the speeds stay the same when the node
  // is reused.
  if (layer.RandomUVRotateSpeed) {
    RotXSpeed = layer.Rand().Range(layer.UVRotXSpeed, layer.UVRotXSpeedMax);
    RotYSpeed = layer.Rand().Range(layer.UVRotYSpeed, layer.UVRotYSpeedMax);
  } else {
    RotXSpeed = layer.UVRotXSpeed;
    RotYSpeed = layer.UVRotYSpeed;
  }
}

void UVRotAffector::Reset() { FirstUpdate = true; }

void UVRotAffector::Update(float dt) {
  if (FirstUpdate) {
    FirstUpdate = false;
    if (Layer().RandomStartFrame) {
      engine::Random& random = Layer().Rand();
      // The random offset is added to the corner already there, whereas the fixed offset replaces
      // it. Either way the scroll below also runs on this first update.
      Node->LowerLeftUV += glm::vec2(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
    } else {
      Node->LowerLeftUV = Layer().UVRotStartOffset;
    }
  }
  Node->LowerLeftUV += glm::vec2(RotXSpeed, RotYSpeed) * dt;
}

void UVScaleAffector::Update(float dt) {
  Node->UVDimensions += glm::vec2(Layer().UVScaleXSpeed, Layer().UVScaleYSpeed) * dt;
}

GravityAffector::GravityAffector(EffectNode* node) : Affector(node, AFFECTORTYPE::GravityAffector) {
  GType = Layer().GravityAftType;
  // Not normalised here, so the length of the direction scales the pull along with the magnitude.
  Dir = Layer().GravityDirection;
  IsAccelerate = Layer().IsGravityAccelerate;
}


void GravityAffector::Update(float dt) { detail::StepGravity(*this, dt); }

JetAffector::JetAffector(EffectNode* node) : Affector(node, AFFECTORTYPE::JetAffector) {
  // Only the magnitude and its type are copied; StepJet reads the curves from the layer.
  Mag = Layer().JetMag;
  MType = Layer().JetMagType;
}


void JetAffector::Update(float dt) { detail::StepJet(*this, dt); }

VortexAffector::VortexAffector(EffectNode* node) : Affector(node, AFFECTORTYPE::VortexAffector) {
  VortexObj = Layer().VortexObj;
  InheritRotation = Layer().VortexInheritRotation;
  DrawDirection();
}

void VortexAffector::DrawDirection() {
  const EffectLayer& layer = Layer();
  Direction = layer.IsRandomVortexDir ? SafeNormalize(RandomUnitCube(layer.Rand())) : SafeNormalize(layer.VortexDirection);
}

void VortexAffector::Reset() {
  // A new draw is needed because the first Update overwrites Direction with a cross product, and
  // the next run must not start from that result.
  if (Layer().IsRandomVortexDir) DrawDirection();
  IsFirst = true;
}

void VortexAffector::Update(float dt) {
  engine::Transform* field = VortexObj.Get();
  if (field == nullptr) return;
  const EffectLayer& layer = Layer();
  const glm::vec3 center = field->Position();
  const glm::vec3 d = Node->GetOriginalPos() - center;
  // The cross product makes the axis perpendicular to the line from the centre to the node. It has
  // to come before axis is computed and while IsFirst is still set.
  if (IsFirst && layer.IsRandomVortexDir) Direction = glm::cross(d, Direction);
  const glm::vec3 axis = InheritRotation ? Node->ClientRotation() * Direction : Direction;
  if (IsFirst) {
    // Removes the part of d along the axis and keeps the length of the rest. The division is there
    // because the cross product is not of unit length: d = (3, 4, 0) and axis = (0, 2, 0) leave
    // (3, 0, 0), a radius of 3.
    OriginalRadius = glm::length(d - axis * glm::dot(d, axis) / std::max(glm::dot(axis, axis), 1e-12f));
    IsFirst = false;
  }
  const float d2 = glm::dot(d, d);
  if (d2 < 1e-6f) return;
  if (layer.UseVortexMaxDistance && d2 > layer.VortexMaxDistance * layer.VortexMaxDistance) return;
  const glm::vec3 r = d - axis * glm::dot(axis, d);
  // A node on the axis has no direction around it, so it gets no push.
  const glm::vec3 tangent = glm::dot(r, r) > 0.0f ? SafeNormalize(glm::cross(axis, r)) : glm::vec3(0.0f);
  float s = Magnitude(layer.VortexMagType, layer.VortexMag, layer.VortexCurve, layer.VortexCurveX, *Node) * dt;
  // At distance 4 an attenuation of 0.5 divides the push by 2. The check on d2 above keeps the
  // divisor from being zero.
  if (layer.VortexAttenuation >= 1e-4f) s /= std::pow(std::sqrt(d2), layer.VortexAttenuation);
  if (layer.IsVortexAccelerate) {
    Node->Velocity += tangent * s;
  } else if (!layer.IsFixedCircle) {
    Node->Position += tangent * s;
  } else {
    const glm::vec3 q = Node->GetOriginalPos() + tangent * s - center;
    const glm::vec3 unitAxis = SafeNormalize(axis);
    const glm::vec3 p = unitAxis * glm::dot(q, unitAxis);
    // A step along the tangent alone would drift outwards. With a radius of 3, (3, 0, 0) moved by
    // (0, 0, 4) has length 5 and is drawn back to (1.8, 0, 2.4).
    Node->Position = SafeNormalize(q - p) * OriginalRadius + p;
    if (!layer.SyncClient) Node->Position += Node->GetRealClientPos();
  }
}

AirFieldAffector::AirFieldAffector(EffectNode* node) : Affector(node, AFFECTORTYPE::AirFieldAffector) {
  const EffectLayer& layer = Layer();
  AirObj = layer.AirObject;
  Direction = SafeNormalize(layer.AirDirection);
  Attenuation = layer.AirAttenuation;
  UseMaxDistance = layer.AirUseMaxDistance;
  MaxDistance = layer.AirMaxDistance;
  MaxDistanceSqr = MaxDistance * MaxDistance;
  EnableSpread = layer.AirEnableSpread;
  Spread = layer.AirSpread;
  InheritVelocity = layer.AirInheritVelocity;
  InheritRotation = layer.AirInheritRotation;
  if (AirObj) LastFieldPos = AirObj->Position();
}

void AirFieldAffector::Reset() {
  // Takes the field's present position, so that its travel since the last run is not read as
  // velocity by the next Update.
  if (AirObj) LastFieldPos = AirObj->Position();
}

void AirFieldAffector::Update(float dt) {
  engine::Transform* field = AirObj.Get();
  if (field == nullptr) return;
  const EffectLayer& layer = Layer();
  const glm::vec3 direction = InheritRotation ? field->Rotation() * Direction : Direction;
  const glm::vec3 fieldPos = field->Position();
  const glm::vec3 fieldVelocity = dt > 0.0f ? (fieldPos - LastFieldPos) * InheritVelocity / dt : glm::vec3(0.0f);
  // Stored before any of the returns below, so the next update measures one step of travel even if
  // this node was out of range.
  LastFieldPos = fieldPos;
  const float m = Magnitude(layer.AirMagType, layer.AirMagnitude, layer.AirMagCurve, layer.AirMagCurveX, *Node);
  const glm::vec3 air = fieldVelocity + direction * m;
  const float speed = glm::length(air);
  const float threshold = EnableSpread ? std::cos(Spread * glm::pi<float>() / 2.0f) : 0.0f;
  const glm::vec3 d = Node->GetOriginalPos() - fieldPos;
  if (UseMaxDistance && glm::dot(d, d) >= MaxDistanceSqr) return;
  glm::vec3 target = air;
  if (EnableSpread) {
    const glm::vec3 n = SafeNormalize(d);
    if (glm::dot(air, n) < threshold) return;
    // With spread the node is pushed straight away from the field, at the full speed of the air.
    target = n * speed;
  }
  const glm::vec3 v = Node->Velocity;
  // Stops once the node is as fast as the air along the target. For a target of (2, 0, 0), a
  // velocity of (3, 0, 0) gives 2 and is left alone, while (1, 0, 0) gives -2 and is pushed.
  if (glm::dot(target, v - target) >= 0.0f) return;
  float k = dt;
  if (UseMaxDistance && Attenuation > 1e-6f && MaxDistance > 0.0f) {
    // The range check above keeps the base above zero, which a fractional power needs. Half way
    // out with an attenuation of 1, the push is halved.
    k = std::pow(1.0f - glm::length(d) / MaxDistance, Attenuation) * dt;
  }
  Node->Velocity += target * k;
}

BombAffector::BombAffector(EffectNode* node) : Affector(node, AFFECTORTYPE::BombAffector) {
  const EffectLayer& layer = Layer();
  BombType = layer.BombType;
  DecayType = layer.BombDecayType;
  // This is the member, which hides the helper function of the same name inside this class.
  Magnitude = layer.BombMagnitude;
  Decay = layer.BombDecay;
  BombAxis = SafeNormalize(layer.BombAxis);
  BombObj = layer.BombObject;
}

void BombAffector::Update(float) {
  engine::Transform* field = BombObj.Get();
  if (field == nullptr) return;
  const glm::vec3 axis = field->Rotation() * BombAxis;
  const glm::vec3 d = Node->GetOriginalPos() - field->Position();
  float r = glm::length(d);
  // Tested on the full distance, before the shapes below replace r with their own shorter one. So
  // r cannot exceed Decay later and the linear factor does not go negative.
  if (DecayType != BOMBDECAYTYPE::None && r > Decay) return;
  glm::vec3 direction(0.0f);
  switch (BombType) {
    case BOMBTYPE::Planar: {
      const float k = glm::dot(axis, d);
      // Pushes away from the plane on whichever side the node is, and r becomes the distance to
      // that plane.
      direction = k >= 0.0f ? axis : -axis;
      r = std::abs(k);
      break;
    }
    case BOMBTYPE::Spherical:
      direction = r > 0.0f ? d / r : glm::vec3(0.0f);
      break;
    case BOMBTYPE::Cylindrical: {
      const glm::vec3 radial = d - axis * glm::dot(axis, d);
      r = glm::length(radial);
      direction = r > 0.0f ? radial / r : glm::vec3(0.0f);
      break;
    }
    default:
      Layer().LogOnce(engine::LogType::Error, "wrong bomb type!");
      break;
  }
  float f = 1.0f;
  // With a Decay of 10, r = 4 leaves 0.6 of the push in the linear form and about 0.67 in the
  // exponential one.
  if (DecayType == BOMBDECAYTYPE::Linear) f = Decay != 0.0f ? (Decay - r) / Decay : 0.0f;
  else if (DecayType == BOMBDECAYTYPE::Exponential) f = Decay != 0.0f ? std::exp(-r / Decay) : 0.0f;
  // The explosion's clock counts updates, not seconds: its assets were tuned at 60 updates a
  // second, and the push keeps that shape at any frame rate.
  constexpr float kStep = 0.01666f;
  // Advanced before it is used as a divisor, so a clock at zero does not divide by zero. From
  // there the second update pushes a quarter as hard as the first.
  ElapsedTime += kStep;
  Node->Velocity += direction * f * (Magnitude / (ElapsedTime * ElapsedTime)) * kStep;
}

TurbulenceFieldAffector::TurbulenceFieldAffector(EffectNode* node)
    : Affector(node, AFFECTORTYPE::TurbulenceAffector) {
  const EffectLayer& layer = Layer();
  TurbulenceObj = layer.TurbulenceObject;
  Attenuation = layer.TurbulenceAttenuation;
  UseMaxDistance = layer.TurbulenceUseMaxDistance;
  MaxDistance = layer.TurbulenceMaxDistance;
  MaxDistanceSqr = MaxDistance * MaxDistance;
}

void TurbulenceFieldAffector::Update(float) {
  engine::Transform* field = TurbulenceObj.Get();
  if (field == nullptr) return;
  const EffectLayer& layer = Layer();
  const glm::vec3 d = Node->GetOriginalPos() - field->Position();
  const glm::vec3 g = RandomUnitCube(layer.Rand());
  const float m = Magnitude(layer.TurbulenceMagType, layer.TurbulenceMagnitude, layer.TurbulenceMagCurve,
                            layer.TurbulenceMagCurveX, *Node);
  // Without attenuation the range can be tested on squared lengths, which saves the square root.
  if (Attenuation < 1e-6f) {
    if (UseMaxDistance && glm::dot(d, d) > MaxDistanceSqr) return;
    Node->Velocity += g * m * layer.TurbulenceForce;
    return;
  }
  const float distance = glm::length(d);
  if (UseMaxDistance && distance > MaxDistance) return;
  // The added 1 keeps the divisor from zero at the field itself. At distance 4 an attenuation of
  // 0.5 divides the push by 3.
  Node->Velocity += g * m / (distance * Attenuation + 1.0f);
}

DragAffector::DragAffector(EffectNode* node) : Affector(node, AFFECTORTYPE::DragAffector) {
  const EffectLayer& layer = Layer();
  DragObj = layer.DragObj;
  UseDirection = layer.DragUseDir;
  Direction = layer.DragDir;
  Magnitude = layer.DragMag;
  UseMaxDistance = layer.DragUseMaxDist;
  MaxDistance = layer.DragMaxDist;
  Attenuation = layer.DragAtten;
}

void DragAffector::Update(float dt) {
  engine::Transform* field = DragObj.Get();
  if (field == nullptr) return;
  const float r = glm::length(field->Position() - Node->GetOriginalPos());
  if (UseMaxDistance && r > MaxDistance) return;
  float k = 1.0f;
  if (UseDirection && glm::dot(Direction, Direction) > 0.0f) {
    // The cosine between the node's motion and the field's direction: full drag along it, none
    // across it.
    k = glm::dot(SafeNormalize(Node->Velocity), SafeNormalize(field->Rotation() * Direction));
  }
  // With k = 1, a magnitude of 2, dt = 0.1, r = 4 and an attenuation of 0.25, f is 0.2 / 2 = 0.1,
  // so the node loses a tenth of its velocity.
  const float f = k * Magnitude * dt / (1.0f + r * Attenuation);
  // A factor of 1 or more would turn the node round, so it is stopped instead.
  if (f >= 1.0f) Node->Velocity = glm::vec3(0.0f);
  else Node->Velocity -= Node->Velocity * f;
}

void SineAffector::Update(float) {
  const EffectLayer& layer = Layer();
  const float m = layer.SineMagType == MAGTYPE::Fixed ? layer.SineMagnitude
                                                       : layer.SineMagCurveX.Evaluate(Node->ElapsedTime, Node);
  // SineTime is the length of a full wave: with 2 s, the push peaks at 0.5 s. A length of zero
  // gives phase 0 and so no push.
  const float phase = layer.SineTime != 0.0f ? 2.0f * glm::pi<float>() * Node->ElapsedTime / layer.SineTime : 0.0f;
  // A push per update, as the assets were authored.
  const glm::vec3 w = std::sin(phase) * layer.SineForce * m;
  if (layer.SineIsAccelarate) Node->Velocity += w;
  else Node->Position += w;
}

}  // namespace client::Qelvo
