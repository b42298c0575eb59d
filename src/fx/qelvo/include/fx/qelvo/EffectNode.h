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

class EffectNode {
 public:
  EffectNode(int index, engine::Transform* client, bool syncClient, EffectLayer* owner);
  ~EffectNode();

  void Init(const glm::vec3& direction, float speed, float life, int rotation, float scaleX, float scaleY,
            const glm::vec4& color, const glm::vec2& lowerLeftUV, const glm::vec2& uvSize);
  void Update(float dt);
  void Reset();
  void Remove();
  // Gives the node a new render object of `type`, made in `block` when there is one.
  void SetRenderType(ERenderType type, ObjectBlock* block = nullptr);
  void SetAffectorList(std::vector<ObjectPtr<Affector>> list) { AffectorList = std::move(list); }
  bool InBlock() const { return inBlock_; }
  void MarkInBlock() { inBlock_ = true; }
  float GetElapsedTime() const { return ElapsedTime; }
  float GetLifeTime() const { return LifeTime; }
  glm::vec3 GetOriginalPos() const;
  glm::vec3 GetRealClientPos() const;
  void SetLocalPosition(const glm::vec3& position);
  bool IsSimpleSprite() const { return SimpleSprite; }
  // The client's world rotation (identity without a client).
  glm::quat ClientRotation() const;
  glm::vec3 ClientPosition() const;
  // The render object when it is a sprite.
  QelvoSprite* Sprite() const { return sprite_; }

  ObjectPtr<RenderObject> RenderObj;
  ERenderType Type = ERenderType::Sprite;
  int Index;
  uint64_t TotalIndex = 0;
  engine::Handle<engine::Transform> ClientTrans;
  bool SyncClient;
  EffectLayer* Owner;
  glm::vec3 CurDirection{0.0f};
  glm::vec3 LastWorldPos{0.0f};
  glm::vec3 CurWorldPos{0.0f};
  float ElapsedTime = 0.0f;
  glm::vec3 Position{0.0f};
  glm::vec2 LowerLeftUV{0.0f};
  glm::vec2 UVDimensions{1.0f};
  glm::vec3 Velocity{0.0f};
  glm::vec2 Scale{1.0f};
  float RotateAngle = 0.0f;
  glm::vec4 Color{1.0f};
  // Here rather than with the other values the node starts with: it fills what would be padding
  // before the pointer below. A frame streams every node's bytes, so the node is kept tight.
  float LifeTime = 1.0f;
  QelvoComponent* SubEmitter = nullptr;
  std::vector<ObjectPtr<Affector>> AffectorList;
  glm::vec3 OriDirection{0.0f};
  int OriRotateAngle = 0;
  float OriScaleX = 1.0f;
  float OriScaleY = 1.0f;
  bool SimpleSprite = false;
  glm::vec4 StartColor{1.0f};

 private:
  // The render object when it is a sprite, the common case, which the update then calls directly.
  QelvoSprite* sprite_ = nullptr;
  bool inBlock_ = false;
};

}  // namespace client::Qelvo
