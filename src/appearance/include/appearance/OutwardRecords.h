// The records an outward asset carries. Outward assets are object templates that are never
// instantiated: the dress is applied from the template's root records, read here straight from
// its authored fields.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/ObjectTemplate.h"
#include "engine/bundles/Material.h"
#include "engine/bundles/Mesh.h"
#include "engine/bundles/Texture2D.h"
#include "entity/DynamicBoneInfo.h"

namespace client {

struct BonesInfo {
  std::string Bones;
  glm::vec3 Position{0.0f};
  glm::vec3 Rotation{0.0f};
  glm::vec3 Scale{1.0f};
};

struct FashionOutward {
  std::string SkinnedMeshName;
  std::string RootBonesPath;
  std::shared_ptr<engine::Mesh> Mesh;
  // Absent when the asset lists no bones at all, which is not the same as an empty list.
  std::optional<std::vector<BonesInfo>> BoneInfos;
  std::shared_ptr<engine::Material> Material;
  // The rim and flake colours travel with the asset for the makers' tools; the client keeps them
  // as read and applies none of them.
  glm::vec4 RimColor{0.0f};
  float RimPower = 0.0f;
  glm::vec4 FlakeColorR{0.0f}, FlakeColorG{0.0f}, FlakeColorB{0.0f}, FlakeColorA{0.0f};
};

struct FashionOutwardInfo {
  std::vector<FashionOutward> FashionOutwardArray;
  // The chains' numbers and vectors; their curves, colliders, exclusions and reference object
  // name scene objects of a model and are not read from an asset.
  std::optional<std::vector<DynamicBoneInfo>> DynamicBoneInfoArray;
};

struct OutwardInfo {
  std::shared_ptr<engine::Mesh> Mesh;
  std::optional<std::vector<std::string>> Bones;
  std::shared_ptr<engine::Material> Material;
  // The rim and flake colours travel with the asset for the makers' tools; the client keeps them
  // as read and applies none of them.
  glm::vec4 RimColor{0.0f};
  float RimPower = 0.0f;
  glm::vec4 FlakeColorR{0.0f}, FlakeColorG{0.0f}, FlakeColorB{0.0f}, FlakeColorA{0.0f};
};

struct OutwardSfxInfo {
  std::string HangPointPath;
  std::string SfxPath;
  glm::vec3 Position{0.0f};
  glm::vec3 Rotation{0.0f};
  glm::vec3 Scale{1.0f};
};

struct OutwardSfx {
  std::vector<OutwardSfxInfo> OutwardSfxInfos;
};

struct EmbroideryRect {
  std::int32_t XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

struct EmbroideryImg {
  std::shared_ptr<engine::Texture2D> DiffuseTex;
  std::shared_ptr<engine::Texture2D> NormalTex;
  std::shared_ptr<engine::Texture2D> SpecularTex;
};

// The records found on a template's root, each absent when the root has no component of that
// type name. A field of the wrong shape is logged and keeps its default.
struct OutwardRecords {
  std::optional<FashionOutwardInfo> Fashion;
  std::optional<OutwardInfo> Outward;
  std::optional<OutwardSfx> Sfx;
  std::optional<EmbroideryRect> Rect;
  std::optional<EmbroideryImg> Img;

  static OutwardRecords Read(const engine::ObjectTemplate& asset);
  // Makes the five record type names known to the engine, so outward bundles load without
  // warning of missing scripts; the records are read from the template, never instantiated.
  static void RegisterTypes();
};

}  // namespace client
