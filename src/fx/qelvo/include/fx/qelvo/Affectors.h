// The per-node behaviours of the package: each changes its node's velocity, position, rotation,
// scale, colour or texture rectangle once per node update, before the node moves by its velocity.
// Some rules count updates rather than seconds (the explosion's clock, the sine and turbulence
// pushes, the curve jets); assets were tuned against them, so they stay frame-rate dependent.
#pragma once

#include <glm/vec3.hpp>

#include "engine/Handle.h"
#include "fx/qelvo/ObjectBlock.h"
#include "fx/qelvo/QelvoTypes.h"

namespace engine {
class Transform;
}

namespace client::Qelvo {

class EffectNode;
class EffectLayer;

// Base of the behaviours, held by the layer through base pointers, hence the virtual destructor.
// Nodes come from a fixed pool, so an affector can serve several lives of its node.
class Affector {
 public:
  Affector(EffectNode* node, AFFECTORTYPE type) : Node(node), Type(type) {}
  virtual ~Affector() = default;
  virtual void Update(float dt) = 0;
  // Does nothing by default, which suits affectors that carry no state from one life to the next.
  // A subclass that gains a field changed by Update needs an override, or the next life starts
  // with the old value.
  virtual void Reset() {}
  bool InBlock() const { return inBlock_; }
  // The mark is one-way: nothing in the class lowers it again. It records that the object lives
  // inside an ObjectBlock, whose memory is not the object's own to free.
  void MarkInBlock() { inBlock_ = true; }

  // A plain back pointer without ownership; the node has to outlive any call that uses it.
  EffectNode* Node;
  AFFECTORTYPE Type;

 protected:
  EffectLayer& Layer() const;

 private:
  bool inBlock_ = false;
};

class RotateAffector : public Affector {
 public:
  explicit RotateAffector(EffectNode* node);
  void Update(float dt) override;
  // Only the first-update flag is raised again; Delta keeps its value across a reset.
  void Reset() override { IsFirst = true; }
  // Has no default value, so the constructor must set it before the first Update reads it.
  RSTYPE RType;
  float Delta = 0.0f;
  bool IsFirst = true;
};

class ScaleAffector : public Affector {
 public:
  explicit ScaleAffector(EffectNode* node);
  void Update(float dt) override;
  // As with rotation, the flag is re-armed while DeltaX and DeltaY stay as they were.
  void Reset() override { IsFirst = true; }
  RSTYPE SType;
  float DeltaX = 0.0f;
  float DeltaY = 0.0f;
  bool IsFirst = true;
};

class ColorAffector : public Affector {
 public:
  explicit ColorAffector(EffectNode* node);
  void Update(float dt) override;
  void Reset() override;
  float ElapsedTime = 0.0f;
  bool IsNodeLife = false;
  // Has no initializer either: a constructor that skipped it would leave an indeterminate pointer.
  EffectLayer* mOwner;
};

class UVAffector : public Affector {
 public:
  UVAffector(EffectNode* node, const UVAnimation& frames);
  void Update(float dt) override;
  void Reset() override;
  // Held by value, so each affector has its own UVAnimation object and changing it leaves the set
  // returned by the layer's Frames() alone.
  UVAnimation Frames;
  float ElapsedTime = 0.0f;
  float UVTime = 1.0f;
  bool RandomStartFrame = false;
  bool FirstUpdate = true;

 private:
  void Show(int frame);
  int frame_ = 0;
  int cycles_ = 0;
};

class UVRotAffector : public Affector {
 public:
  explicit UVRotAffector(EffectNode* node);
  void Update(float dt) override;
  void Reset() override;
  float RotXSpeed = 0.0f;
  float RotYSpeed = 0.0f;
  bool FirstUpdate = true;
};

class UVScaleAffector : public Affector {
 public:
  // Adds no fields to the base, so the inherited empty Reset is enough.
  explicit UVScaleAffector(EffectNode* node) : Affector(node, AFFECTORTYPE::UVScaleAffector) {}
  void Update(float dt) override;
};

class GravityAffector : public Affector {
 public:
  explicit GravityAffector(EffectNode* node);
  void Update(float dt) override;
  // Like MType below, this has no default and depends on the constructor for its value.
  GAFTTYPE GType;
  glm::vec3 Dir{0.0f};
  bool IsAccelerate = true;
};

class JetAffector : public Affector {
 public:
  explicit JetAffector(EffectNode* node);
  void Update(float dt) override;
  float Mag = 0.0f;
  MAGTYPE MType;
};

class VortexAffector : public Affector {
 public:
  explicit VortexAffector(EffectNode* node);
  void Update(float dt) override;
  // Overridden because this affector carries state, IsFirst and OriginalRadius among its fields,
  // that can differ between lives.
  void Reset() override;
  glm::vec3 Direction{0.0f, 1.0f, 0.0f};
  engine::Handle<engine::Transform> VortexObj;
  bool InheritRotation = true;
  bool IsFirst = true;
  float OriginalRadius = 0.0f;

 private:
  void DrawDirection();
};

class AirFieldAffector : public Affector {
 public:
  explicit AirFieldAffector(EffectNode* node);
  void Update(float dt) override;
  void Reset() override;
  engine::Handle<engine::Transform> AirObj;
  glm::vec3 Direction{0.0f};
  float Attenuation = 0.0f;
  bool UseMaxDistance = false;
  float MaxDistance = 0.0f;
  // Stored apart from MaxDistance, so code that changes one at run time must change the other to
  // keep them in step.
  float MaxDistanceSqr = 0.0f;
  bool EnableSpread = false;
  float Spread = 0.0f;
  float InheritVelocity = 0.0f;
  bool InheritRotation = false;
  glm::vec3 LastFieldPos{0.0f};
};

class BombAffector : public Affector {
 public:
  explicit BombAffector(EffectNode* node);
  void Update(float dt) override;
  // Rewinds the clock alone; the type, decay, magnitude, axis and BombObj stay as set.
  void Reset() override { ElapsedTime = 0.0f; }
  BOMBTYPE BombType;
  BOMBDECAYTYPE DecayType;
  float Magnitude = 0.0f;
  float Decay = 0.0f;
  glm::vec3 BombAxis{0.0f};
  engine::Handle<engine::Transform> BombObj;
  float ElapsedTime = 0.0f;
};

// Inherits the empty Reset, so whatever its fields hold carries over to the node's next life. The
// distance and its square are again two separate values.
class TurbulenceFieldAffector : public Affector {
 public:
  explicit TurbulenceFieldAffector(EffectNode* node);
  void Update(float dt) override;
  engine::Handle<engine::Transform> TurbulenceObj;
  float Attenuation = 0.0f;
  bool UseMaxDistance = false;
  float MaxDistance = 0.0f;
  float MaxDistanceSqr = 0.0f;
};

class DragAffector : public Affector {
 public:
  explicit DragAffector(EffectNode* node);
  void Update(float dt) override;
  engine::Handle<engine::Transform> DragObj;
  bool UseDirection = false;
  glm::vec3 Direction{0.0f};
  float Magnitude = 0.0f;
  // Unlike the air and turbulence fields, no squared distance is kept here, so MaxDistance is the
  // only limit to maintain.
  bool UseMaxDistance = false;
  float MaxDistance = 0.0f;
  float Attenuation = 0.0f;
};

// Keeps no fields of its own, so anything it needs between updates has to come from the node or
// the layer.
class SineAffector : public Affector {
 public:
  explicit SineAffector(EffectNode* node) : Affector(node, AFFECTORTYPE::SineAffector) {}
  void Update(float dt) override;
};

}  // namespace client::Qelvo
