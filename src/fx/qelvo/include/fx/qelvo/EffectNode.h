// One particle of a layer: it lives in a fixed slot of its layer, is emitted, moved by its
// affectors and drawn by its render object, and goes back to its slot when its life ends.
// Positions are in world units divided by the component's scale (the mesh objects carry it).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/Handle.h"
#include "fx/qelvo/Affectors.h"
#include "fx/qelvo/QelvoTypes.h"
#include "fx/qelvo/RenderObjects.h"

namespace engine {
class Transform;
}

namespace client::Qelvo {

class EffectLayer;
class QelvoComponent;

// A node's affectors: a run of the layer's list, which holds the affectors of all its nodes one
// node after another. A list per node would cost each node an allocation of its own, and a frame
// would stream those allocations beside the nodes.
class AffectorRange {
 public:
  AffectorRange() = default;
  AffectorRange(const ObjectPtr<Affector>* first, uint32_t count) : first_(first), count_(count) {}
  const ObjectPtr<Affector>* begin() const { return first_; }
  const ObjectPtr<Affector>* end() const { return first_ + count_; }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const ObjectPtr<Affector>& operator[](size_t i) const { return first_[i]; }

 private:
  const ObjectPtr<Affector>* first_ = nullptr;
  uint32_t count_ = 0;
};

class EffectNode {
 public:
  // What a node is given when it is made or emitted and most frame steps do not read (the colour
  // affector reaches the start colour, a node following its client the client, a sprite turning
  // with it the direction). A frame streams the bytes of every live node, so these live apart
  // from the node, in a run of their own (the layer's, when it builds its nodes).
  struct ColdFields {
    ColdFields(int index, engine::Transform* client) : Index(index), ClientTrans(client) {}
    bool InBlock() const { return inBlock_; }
    void MarkInBlock() { inBlock_ = true; }

    int Index;
    ERenderType Type = ERenderType::Sprite;
    uint64_t TotalIndex = 0;
    engine::Handle<engine::Transform> ClientTrans;
    QelvoComponent* SubEmitter = nullptr;
    glm::vec3 CurDirection{0.0f};
    glm::vec3 OriDirection{0.0f};
    glm::vec4 StartColor{1.0f};
    bool SimpleSprite = false;

   private:
    bool inBlock_ = false;
  };

  // The node's cold fields are made in `coldBlock` when there is one, on the heap otherwise.
  EffectNode(int index, engine::Transform* client, bool syncClient, EffectLayer* owner,
             ObjectBlock* coldBlock = nullptr);
  ~EffectNode();

  void Init(const glm::vec3& direction, float speed, float life, int rotation, float scaleX, float scaleY,
            const glm::vec4& color, const glm::vec2& lowerLeftUV, const glm::vec2& uvSize);
  void Update(float dt);
  void Reset();
  void Remove();
  // Gives the node a new render object of `type`, made in `block` when there is one.
  void SetRenderType(ERenderType type, ObjectBlock* block = nullptr);
  // The node's affectors; they belong to whoever holds the list (the layer).
  void SetAffectorList(AffectorRange list) { AffectorList = list; }
  bool InBlock() const { return inBlock_; }
  void MarkInBlock() { inBlock_ = true; }
  float GetElapsedTime() const { return ElapsedTime; }
  float GetLifeTime() const { return LifeTime; }
  glm::vec3 GetOriginalPos() const;
  glm::vec3 GetRealClientPos() const;
  void SetLocalPosition(const glm::vec3& position);
  bool IsSimpleSprite() const { return cold_->SimpleSprite; }
  // The client's world rotation (identity without a client).
  glm::quat ClientRotation() const;
  glm::vec3 ClientPosition() const;
  // The render object when it is a sprite.
  QelvoSprite* Sprite() const { return sprite_; }
  ColdFields& Cold() { return *cold_; }
  const ColdFields& Cold() const { return *cold_; }

  // The fields a frame step reads and writes, packed: a frame streams them for every live node.
  ObjectPtr<RenderObject> RenderObj;
  EffectLayer* Owner;
  AffectorRange AffectorList;
  float ElapsedTime = 0.0f;
  float LifeTime = 1.0f;
  glm::vec3 Position{0.0f};
  glm::vec3 Velocity{0.0f};
  glm::vec3 CurWorldPos{0.0f};
  glm::vec3 LastWorldPos{0.0f};
  glm::vec2 Scale{1.0f};
  float RotateAngle = 0.0f;
  int OriRotateAngle = 0;
  glm::vec4 Color{1.0f};
  glm::vec2 LowerLeftUV{0.0f};
  glm::vec2 UVDimensions{1.0f};
  float OriScaleX = 1.0f;
  float OriScaleY = 1.0f;
  bool SyncClient;

 private:
  bool inBlock_ = false;
  // The render object when it is a sprite, the common case, which the update then calls directly.
  QelvoSprite* sprite_ = nullptr;
  ObjectPtr<ColdFields> cold_;
};

}  // namespace client::Qelvo
