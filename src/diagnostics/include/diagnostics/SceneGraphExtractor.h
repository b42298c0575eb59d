// Collects the instance ids of a scene-object tree, parent before children, for developers who
// match a memory snapshot against what a scene holds. Nothing in the running client makes one.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/SceneObject.h"

namespace client {

class SceneGraphExtractor {
 public:
  // Collects at once; a root that is no scene object (a texture, a material) leaves the lists
  // empty.
  explicit SceneGraphExtractor(const engine::Object* root);

  // One step of the walk: the object's id (once), then its children in order, depth first.
  void ProcessRecursively(const engine::SceneObject& obj);

  const engine::Object* m_root = nullptr;
  std::vector<std::int32_t> GameObjectIDs;
  std::vector<std::int32_t> TextureIDs;
  std::vector<std::int32_t> AnimationClipIDs;
  static inline const std::vector<std::string> MemCategories{"Texture2D", "AnimationClip", "Mesh",
                                                             "Font",      "ParticleSystem", "Camera"};
  std::map<std::string, std::vector<std::int32_t>> MemObjectIDs;
};

}  // namespace client
