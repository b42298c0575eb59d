// The engine utilities every subsystem uses: the game's named layers and layer masks, the ground
// height below a point, ray and sphere casts, a model's height from its colliders, child searches
// and component copies, collection of descendants by component type, random vectors, the parsing
// of sound event names and the splitting of large meshes. Main thread only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/ComponentTypeId.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/bundles/Texture2D.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/MeshRenderer.h"

namespace client {

// One named combination of layers.
struct LayerMaskDefinition {
  std::string_view name;
  std::initializer_list<std::string_view> layers;
};

class CEngineUtil {
 public:
  static constexpr int SupportedRaycastMapLayerMask = 256;  // layer 8, the ground
  static constexpr float TraceForwardDistance = 1.5f;
  static constexpr std::string_view Tag_UIDrag = "_UIDrag_";
  static constexpr float InvalidHeight = -199.0f;

  static const int Layer_Default, Layer_UI, Layer_Terrain, Layer_Building, Layer_Background, Layer_Unblockable,
      Layer_Player, Layer_NPC, Layer_Blockable, Layer_ClientBlockable, Layer_HostPlayer, Layer_Shadow, Layer_Fx,
      Layer_Reflection, Layer_CameraCollision, Layer_CameraTrans, Layer_Invisible;

  static const int LayerMaskDefault, LayerMaskTerrain, LayerMaskBuilding, LayerMaskBackground, LayerMaskReflection,
      LayerMaskWater, LayerMaskPlayer, LayerMaskNPC, LayerMaskBlockable, LayerMaskClientBlockable, LayerMaskClickable,
      LayerMaskHostPlayer, LayerMaskShadow, LayerMaskCameraCollistion, LayerMaskCameraTrans, LayerMaskUnblockable,
      LayerMaskUI, LayerMaskCG, LayerMaskFx;
  static const int LayerMaskCGCulling, LayerMaskEntity, LayerMaskObstacle, LayerMaskMovementObstacle,
      LayerMaskTerrainBuilding, LayerMaskTerrainCameraCollision, LayerMaskTerrainBuildingCameraCollision,
      LayerMaskShadows_L0, LayerMaskShadows_L1, LayerMaskShadows_L2;

  // Every named mask, one row per mask.
  static std::span<const LayerMaskDefinition> MaskDefinitions();
  // The mask of a row by its name, 0 for an unknown name.
  static int MaskByName(std::string_view name);

  // ---- Ground and casts ----
  // The height of the first ground surface (layer 8) below a point, searched from 300 above it
  // (from 200 when the point is at or below InvalidHeight); InvalidHeight when there is none.
  static float GetMapHeight(const glm::vec3& pos, float radius);
  // A plain ray below a radius of 0.001, else a sphere cast of that radius.
  static bool RayCastWithRadius(float radius, const glm::vec3& origin, const glm::vec3& direction,
                                engine::RaycastHit& hit, float maxDistance, int layerMask);
  static bool IsHeightAccept(const glm::vec3& a, const glm::vec3& b);

  // The model's height from its first capsule, else box, else sphere collider; 0 without one.
  static float GetModelHeight(const engine::SceneObject* obj, float scale, bool isColliderInChild);
  static float GetModelHeight(const engine::SceneObject* obj, bool isColliderInChild) {
    return GetModelHeight(obj, 1.0f, isColliderInChild);
  }

  // ---- Child searches and copies ----
  static engine::SceneObject* FindChild(const engine::SceneObject* obj, std::string_view path);
  static engine::SceneObject* FindChild(const engine::Transform* transform, std::string_view path);
  // Destroys every child's object at the end of the frame, the last child first.
  static void ClearChild(engine::Transform* transform);
  template <class T>
  static T* Get(const engine::SceneObject* obj, std::string_view path) {
    engine::SceneObject* child = FindChild(obj, path);
    return child == nullptr ? nullptr : child->GetComponent<T>();
  }
  template <class T>
  static T* Get(const engine::Component* component, std::string_view path) {
    return component == nullptr ? nullptr : Get<T>(&component->GetSceneObject(), path);
  }
  // Replaces every T on the object by one new T (the old ones are destroyed at once).
  template <class T>
  static T* Add(engine::SceneObject* obj) {
    if (obj == nullptr) return nullptr;
    for (T* old : obj->GetComponents<T>()) engine::Object::DestroyImmediate(old);
    return &obj->AddComponent<T>();
  }
  template <class T>
  static T* AddComponent(engine::SceneObject* obj, const T& source) {
    if (obj == nullptr) return nullptr;
    T& added = obj->AddComponent<T>();
    return GetCopyOf<T>(&added, &source);
  }
  // Copies the fields declared on the exact type of both components from `other`; null when the
  // types differ.
  template <class T>
  static T* GetCopyOf(T* component, const engine::Component* other) {
    return CopyDeclaredFields(component, other) ? component : nullptr;
  }
  static bool CopyDeclaredFields(engine::Component* component, const engine::Component* other);
  // A copy of the object and its subtree at the root of the scene, keeping its world pose.
  static engine::SceneObject* Instantiate(const engine::SceneObject* source);
  static engine::SceneObject* Instantiate(const engine::SceneObject* source, const glm::vec3& position,
                                          const glm::quat& rotation);
  // Whether the object or one of its ancestors has a name containing `name` (`parent` does not
  // limit the walk).
  static bool HasNameInParent(const engine::SceneObject* obj, const engine::SceneObject* parent,
                              std::string_view name);
  // Appends, depth first, every descendant (not `obj`) carrying a component of one of the types.
  static void FindChildLeaf(engine::ComponentTypeId type, const engine::SceneObject* obj,
                            std::vector<engine::SceneObject*>& list);
  static void FindChildLeaf(engine::ComponentTypeId type0, engine::ComponentTypeId type1,
                            const engine::SceneObject* obj, std::vector<engine::SceneObject*>& list);
  static void FindChildLeaf(engine::ComponentTypeId type0, engine::ComponentTypeId type1,
                            engine::ComponentTypeId type2, const engine::SceneObject* obj,
                            std::vector<engine::SceneObject*>& list);
  // The object's world position in the UI root canvas's local space; zero (with a warning)
  // without a UI root.
  static glm::vec3 WorldPositionToCanvas(const engine::SceneObject* obj);

  // ---- Textures ----
  // Whether the pixel (0, 0) can be read; false for a texture without readable pixels (or none).
  static bool CanGetPixel(const engine::Texture2D* texture);
  // Whether every pixel of a mipmap level can be read; when not, false with the reason in `error`.
  static bool CanGetPixel32(const engine::Texture2D* texture, int level, std::string& error);
  // False for the uncompressed formats, true for every other.
  static bool IsCompressFormat(engine::TextureFormat format);
  static bool IsCompressFormat(const engine::Texture2D& texture) { return IsCompressFormat(texture.Format()); }

  // ---- Renderers ----
  // Shadow casting of every mesh renderer of the object and its descendants, inactive ones too.
  static void EnableCastShadows(engine::SceneObject* obj, bool on);
  // Light probes, shadow casting and shadow receiving off.
  static void DisableLightAndShadow(engine::MeshRenderer* renderer);

  // ---- Random and sound names ----
  static glm::vec3 RandomVector3(float range);
  static glm::quat RandomXYQuaternion(float angle);
  static bool IsWwiseAudioName(std::string_view name);
  // "event/group/state": true only when all three parts are there (the state keeps further '/').
  static bool GetWwiseAudioName(std::string_view text, std::string& eventName, std::string& switchGroup,
                                std::string& switchState);

  // ---- Large meshes ----
  struct SMeshData {
    std::vector<glm::vec3> vertices;
    std::vector<int32_t> indices;
  };
  // Splits a mesh whose triangles use vertices in ascending blocks into chunks of at most 60000
  // vertices each. False (and `list` empty) when a triangle reaches back before its chunk.
  static bool SplitMeshData(const SMeshData& meshData, std::vector<SMeshData>& list);

 private:
  static void FindChildLeaf(std::span<const engine::ComponentTypeId> types, const engine::SceneObject* obj,
                            std::vector<engine::SceneObject*>& list);
};

}  // namespace client
