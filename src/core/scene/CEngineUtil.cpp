/*
 * Supplies scene code with layer numbers and masks, ground height and cast queries, object
 * searches and copies, texture checks, random values, sound name parsing and mesh splitting. The
 * layer constants are looked up by name once, during static initialisation, and the mask constants
 * are built from the kMasks table through MaskByName. The ground search runs on the cast helper,
 * and a field copy passes each declared field through JSON while a small helper lends the object
 * references. Failures come back as null, false, zero or InvalidHeight.
 */
#include "core/scene/CEngineUtil.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/scene/GameObjectUtil.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace client {
namespace {

// The named masks of the game, one row per mask.
const LayerMaskDefinition kMasks[] = {
    {"LayerMaskDefault", {"Default"}},
    {"LayerMaskTerrain", {"Terrain"}},
    {"LayerMaskBuilding", {"Buildings"}},
    {"LayerMaskBackground", {"Background"}},
    {"LayerMaskReflection", {"Reflection"}},
    {"LayerMaskWater", {"Water"}},
    {"LayerMaskPlayer", {"Player"}},
    {"LayerMaskNPC", {"NPC"}},
    {"LayerMaskBlockable", {"Blockable"}},
    {"LayerMaskClientBlockable", {"ClientBlockable"}},
    {"LayerMaskClickable", {"Clickable"}},
    {"LayerMaskHostPlayer", {"HostPlayer"}},
    {"LayerMaskShadow", {"Shadow"}},
    {"LayerMaskCameraCollistion", {"CameraCollision"}},
    {"LayerMaskCameraTrans", {"CameraTrans"}},
    {"LayerMaskUnblockable", {"Unblockable"}},
    {"LayerMaskUI", {"UI"}},
    {"LayerMaskCG", {"CG"}},
    {"LayerMaskFx", {"Fx"}},
    {"LayerMaskCGCulling", {"UI", "NPC", "Player", "Invisible", "EntityAttached", "Fx", "HostPlayer"}},
    {"LayerMaskEntity", {"Player", "NPC", "HostPlayer"}},
    {"LayerMaskObstacle", {"Player", "NPC", "HostPlayer", "Blockable"}},
    {"LayerMaskMovementObstacle", {"Blockable", "ClientBlockable"}},
    {"LayerMaskTerrainBuilding", {"Terrain", "Buildings"}},
    // The follow camera collides with terrain and buildings only; the CameraCollision layer
    // stays out of both camera masks.
    {"LayerMaskTerrainCameraCollision", {"Terrain", "Buildings"}},
    {"LayerMaskTerrainBuildingCameraCollision", {"Terrain", "Buildings"}},
    {"LayerMaskShadows_L0", {"Terrain", "Player", "NPC", "HostPlayer", "Unblockable", "Clickable", "CG", "Shadow"}},
    {"LayerMaskShadows_L1", {"Terrain", "Player", "NPC", "HostPlayer", "Unblockable", "Clickable", "CG", "Shadow"}},
    {"LayerMaskShadows_L2", {"Terrain", "Player", "NPC", "HostPlayer", "Unblockable", "Clickable", "CG", "Shadow"}},
};

int Layer(std::string_view name) { return engine::LayerMask::NameToLayer(name); }

// The radius below which a cast with radius is a plain ray.
constexpr float kRayRadius = 0.001f;
// The ground search reaches at least this far down from its start.
constexpr float kShortestGroundCast = 400.0f - CEngineUtil::InvalidHeight;

// Lends component and object references to a field copy: the copy refers to the same objects.
class SameObjects final : public engine::FieldWriter, public engine::FieldReader {
 public:
  nlohmann::json ReferToObject(const engine::SceneObject* object) override { return Keep(object); }
  nlohmann::json ReferToComponent(const engine::Component* component) override { return Keep(component); }
  engine::SceneObject* ResolveObject(const nlohmann::json& value, bool& ok) override {
    return dynamic_cast<engine::SceneObject*>(Resolve(value, ok));
  }
  // The wanted type is not checked: a copy runs between two components of the same type, so a
  // field gets back the reference it gave.
  engine::Component* ResolveComponent(const nlohmann::json& value, engine::ComponentTypeId, bool& ok) override {
    return dynamic_cast<engine::Component*>(Resolve(value, ok));
  }

 private:
  // The JSON carries only the position in kept_, 0 for the first reference, and null stays null. A
  // position means something only to the instance that handed it out, so writing and reading must
  // share one.
  nlohmann::json Keep(const engine::Object* object) {
    if (object == nullptr) return nullptr;
    kept_.push_back(const_cast<engine::Object*>(object));
    return nlohmann::json{{"kept", kept_.size() - 1}};
  }
  engine::Object* Resolve(const nlohmann::json& value, bool& ok) {
    ok = true;
    if (value.is_null()) return nullptr;
    // A missing position defaults to kept_.size(), which the range check below refuses.
    const size_t index = value.value("kept", kept_.size());
    if (index >= kept_.size()) {
      ok = false;
      return nullptr;
    }
    return kept_[index];
  }
  // Borrowed pointers in the order they were written. Nothing is removed, so positions already
  // handed out keep their meaning.
  std::vector<engine::Object*> kept_;
};

}  // namespace

// These run during static initialisation, so NameToLayer has to answer by then, and a layer
// renamed later is not noticed.
const int CEngineUtil::Layer_Default = Layer("Default");
const int CEngineUtil::Layer_UI = Layer("UI");
const int CEngineUtil::Layer_Terrain = Layer("Terrain");
const int CEngineUtil::Layer_Building = Layer("Buildings");
const int CEngineUtil::Layer_Background = Layer("Background");
const int CEngineUtil::Layer_Unblockable = Layer("Unblockable");
const int CEngineUtil::Layer_Player = Layer("Player");
const int CEngineUtil::Layer_NPC = Layer("NPC");
const int CEngineUtil::Layer_Blockable = Layer("Blockable");
const int CEngineUtil::Layer_ClientBlockable = Layer("ClientBlockable");
const int CEngineUtil::Layer_HostPlayer = Layer("HostPlayer");
const int CEngineUtil::Layer_Shadow = Layer("Shadow");
const int CEngineUtil::Layer_Fx = Layer("Fx");
const int CEngineUtil::Layer_Reflection = Layer("Reflection");
const int CEngineUtil::Layer_CameraCollision = Layer("CameraCollision");
const int CEngineUtil::Layer_CameraTrans = Layer("CameraTrans");
const int CEngineUtil::Layer_Invisible = Layer("Invisible");

// Must stay below kMasks: within one source file, statics are initialised in the order they are
// defined, and MaskByName reads that table. Each name must match its row letter for letter, or the
// mask becomes 0.
const int CEngineUtil::LayerMaskDefault = MaskByName("LayerMaskDefault");
const int CEngineUtil::LayerMaskTerrain = MaskByName("LayerMaskTerrain");
const int CEngineUtil::LayerMaskBuilding = MaskByName("LayerMaskBuilding");
const int CEngineUtil::LayerMaskBackground = MaskByName("LayerMaskBackground");
const int CEngineUtil::LayerMaskReflection = MaskByName("LayerMaskReflection");
const int CEngineUtil::LayerMaskWater = MaskByName("LayerMaskWater");
const int CEngineUtil::LayerMaskPlayer = MaskByName("LayerMaskPlayer");
const int CEngineUtil::LayerMaskNPC = MaskByName("LayerMaskNPC");
const int CEngineUtil::LayerMaskBlockable = MaskByName("LayerMaskBlockable");
const int CEngineUtil::LayerMaskClientBlockable = MaskByName("LayerMaskClientBlockable");
const int CEngineUtil::LayerMaskClickable = MaskByName("LayerMaskClickable");
const int CEngineUtil::LayerMaskHostPlayer = MaskByName("LayerMaskHostPlayer");
const int CEngineUtil::LayerMaskShadow = MaskByName("LayerMaskShadow");
const int CEngineUtil::LayerMaskCameraCollistion = MaskByName("LayerMaskCameraCollistion");
const int CEngineUtil::LayerMaskCameraTrans = MaskByName("LayerMaskCameraTrans");
const int CEngineUtil::LayerMaskUnblockable = MaskByName("LayerMaskUnblockable");
const int CEngineUtil::LayerMaskUI = MaskByName("LayerMaskUI");
const int CEngineUtil::LayerMaskCG = MaskByName("LayerMaskCG");
const int CEngineUtil::LayerMaskFx = MaskByName("LayerMaskFx");
const int CEngineUtil::LayerMaskCGCulling = MaskByName("LayerMaskCGCulling");
const int CEngineUtil::LayerMaskEntity = MaskByName("LayerMaskEntity");
const int CEngineUtil::LayerMaskObstacle = MaskByName("LayerMaskObstacle");
const int CEngineUtil::LayerMaskMovementObstacle = MaskByName("LayerMaskMovementObstacle");
const int CEngineUtil::LayerMaskTerrainBuilding = MaskByName("LayerMaskTerrainBuilding");
const int CEngineUtil::LayerMaskTerrainCameraCollision = MaskByName("LayerMaskTerrainCameraCollision");
const int CEngineUtil::LayerMaskTerrainBuildingCameraCollision = MaskByName("LayerMaskTerrainBuildingCameraCollision");
const int CEngineUtil::LayerMaskShadows_L0 = MaskByName("LayerMaskShadows_L0");
const int CEngineUtil::LayerMaskShadows_L1 = MaskByName("LayerMaskShadows_L1");
const int CEngineUtil::LayerMaskShadows_L2 = MaskByName("LayerMaskShadows_L2");

// The span looks into a static table, so callers may keep it while the program runs.
std::span<const LayerMaskDefinition> CEngineUtil::MaskDefinitions() { return kMasks; }

// Resolves the row's layer names on each call, while the constants above hold the result from
// start-up. An unknown name gives 0, a mask with no layer in it.
int CEngineUtil::MaskByName(std::string_view name) {
  for (const LayerMaskDefinition& row : kMasks) {
    if (row.name == name) return engine::LayerMask::GetMask(row.layers);
  }
  return 0;
}

// ---- Ground and casts ----

float CEngineUtil::GetMapHeight(const glm::vec3& pos, float radius) {
  // The cast starts 300 above the position, so ground somewhat higher than pos is found too. A
  // height at or below InvalidHeight counts as unknown, and the search then starts at 200.
  const float start = pos.y <= InvalidHeight ? 200.0f : pos.y + 300.0f;
  // From a start of 200 the shortest length ends 200 below InvalidHeight. From a high start the
  // second term can win and the cast ends at y = -200: pos.y 1000 gives a start of 1300 and a
  // second term of 1500.
  const float length = std::max(kShortestGroundCast, start + 200.0f);
  engine::RaycastHit hit;
  if (RayCastWithRadius(radius, {pos.x, start, pos.z}, {0.0f, -1.0f, 0.0f}, hit, length,
                        SupportedRaycastMapLayerMask)) {
    return hit.point.y;
  }
  // The same value that marks an unknown height on input, so a result can be passed back in as a
  // position.
  return InvalidHeight;
}

bool CEngineUtil::RayCastWithRadius(float radius, const glm::vec3& origin, const glm::vec3& direction,
                                    engine::RaycastHit& hit, float maxDistance, int layerMask) {
  // Zero and negative radii land here as well, so callers can pass 0 to ask for a ray.
  if (radius < kRayRadius) return engine::Physics::Raycast(origin, direction, hit, maxDistance, layerMask);
  return engine::Physics::SphereCast(origin, radius, direction, hit, maxDistance, layerMask) &&
         hit.collider != nullptr;
}

// Compares heights only; x and z play no part, and a difference of exactly 1.5 is refused.
bool CEngineUtil::IsHeightAccept(const glm::vec3& a, const glm::vec3& b) { return std::abs(a.y - b.y) < 1.5f; }

// Gives the height of the top of a collider above its object's origin. The first kind found wins,
// in the order capsule, box, sphere, and without any of them the height is 0. With
// isColliderInChild the search uses GetComponentInChildren, otherwise only obj's own components.
float CEngineUtil::GetModelHeight(const engine::SceneObject* obj, float scale, bool isColliderInChild) {
  if (obj == nullptr) return 0.0f;
  // Only the collider's own local scale is read; scaling by its parents counts only if the caller
  // puts it into scale.
  auto scaleY = [](const engine::Component& c) { return c.GetTransform().LocalScale().y; };
  if (isColliderInChild) {
    // Centre plus half the height is the top in local units: centre 1, height 2, local scale 1.5
    // and scale 2 give (1 + 1) * 1.5 * 2 = 6.
    if (const auto* capsule = obj->GetComponentInChildren<engine::CapsuleCollider>()) {
      return (capsule->Center().y + capsule->Height() * 0.5f) * scaleY(*capsule) * scale;
    }
    if (const auto* box = obj->GetComponentInChildren<engine::BoxCollider>()) {
      return (box->Center().y + box->Size().y * 0.5f) * scaleY(*box) * scale;
    }
    if (const auto* sphere = obj->GetComponentInChildren<engine::SphereCollider>()) {
      return (sphere->Center().y + sphere->Radius()) * scaleY(*sphere) * scale;
    }
    return 0.0f;
  }
  // A capsule is never shorter than its two round ends, so the radius takes over when it exceeds
  // half the height: height 1 and radius 0.8 use 0.8, not 0.5.
  if (const auto* capsule = obj->GetComponent<engine::CapsuleCollider>()) {
    return capsule->Center().y * scale +
           std::max(capsule->Height() * 0.5f, capsule->Radius()) * scaleY(*capsule) * scale;
  }
  if (const auto* box = obj->GetComponent<engine::BoxCollider>()) {
    return (box->Center().y + box->Size().y * 0.5f) * scaleY(*box) * scale;
  }
  if (const auto* sphere = obj->GetComponent<engine::SphereCollider>()) {
    return (sphere->Center().y + sphere->Radius()) * scaleY(*sphere) * scale;
  }
  return 0.0f;
}

// ---- Child searches and copies ----

engine::SceneObject* CEngineUtil::FindChild(const engine::Transform* transform, std::string_view path) {
  if (transform == nullptr) return nullptr;
  engine::Transform* found = transform->Find(path);
  return found == nullptr ? nullptr : &found->GetSceneObject();
}

engine::SceneObject* CEngineUtil::FindChild(const engine::SceneObject* obj, std::string_view path) {
  return obj == nullptr ? nullptr : FindChild(&obj->GetTransform(), path);
}

void CEngineUtil::ClearChild(engine::Transform* transform) {
  if (transform == nullptr) return;
  // Counting down keeps the remaining indices right even if a destroyed child leaves the list at
  // once.
  for (size_t i = transform->ChildCount(); i > 0; --i) {
    if (engine::Transform* child = transform->GetChild(i - 1)) engine::Object::Destroy(&child->GetSceneObject());
  }
}

bool CEngineUtil::CopyDeclaredFields(engine::Component* component, const engine::Component* other) {
  // The dynamic types must be identical; a base and a derived component do not match, since the
  // field list of one type is applied to both.
  if (component == nullptr || other == nullptr || typeid(*component) != typeid(*other)) return false;
  engine::ComponentTypeRegistry& registry = engine::ComponentTypeRegistry::Instance();
  const engine::ComponentTypeInfo* info = registry.Info(registry.IdOfInstance(*component));
  // A type without registered info has no declared fields to copy, which still counts as success.
  if (info == nullptr) return true;
  // One instance serves the whole loop, because the read below resolves positions that the write
  // just stored in it.
  SameObjects references;
  for (const engine::FieldInfo& field : info->fields) {
    // A field that cannot take the value keeps its own, as a failed property copy does.
    const nlohmann::json value = field.write(*other, references);
    field.read(*component, value, references);
  }
  return true;
}

engine::SceneObject* CEngineUtil::Instantiate(const engine::SceneObject* source) {
  if (source == nullptr) return nullptr;
  return &source->GetEngine().Clone(*source, nullptr, true);
}

engine::SceneObject* CEngineUtil::Instantiate(const engine::SceneObject* source, const glm::vec3& position,
                                              const glm::quat& rotation) {
  engine::SceneObject* copy = Instantiate(source);
  // A null source gives a null copy, which is returned without a pose being set.
  if (copy != nullptr) copy->GetTransform().SetPositionAndRotation(position, rotation);
  return copy;
}

bool CEngineUtil::HasNameInParent(const engine::SceneObject* obj, const engine::SceneObject* parent,
                                  std::string_view name) {
  (void)parent;
  // The walk starts at obj itself and goes up to the root. Any part of a name matches, so Boss is
  // found in BossRoom, and an empty name matches at once unless obj is null.
  for (const engine::SceneObject* at = obj; at != nullptr; at = at->ParentObject()) {
    if (at->Name().find(name) != std::string::npos) return true;
  }
  return false;
}

// Collects descendants that carry at least one of the types, parents before their children. Obj
// itself is not tested, and matches are appended, so the caller clears the list if it wants only
// new results.
void CEngineUtil::FindChildLeaf(std::span<const engine::ComponentTypeId> types, const engine::SceneObject* obj,
                                std::vector<engine::SceneObject*>& list) {
  if (obj == nullptr) return;
  const engine::Transform& transform = obj->GetTransform();
  for (size_t i = 0; i < transform.ChildCount(); ++i) {
    const engine::Transform* child = transform.GetChild(i);
    // Skipping a child that is no longer alive skips everything below it as well.
    if (child == nullptr || !child->GetSceneObject().IsAlive()) continue;
    engine::SceneObject& object = child->GetSceneObject();
    // An object with several of the types is still listed once. Empty type slots are passed over,
    // so a caller may fill unused places with kNoComponentType.
    const bool carries = std::any_of(types.begin(), types.end(), [&](engine::ComponentTypeId type) {
      return type != engine::kNoComponentType && object.GetComponent(type) != nullptr;
    });
    if (carries) list.push_back(&object);
    // The descent goes on below a match too, so a listed object may have listed descendants.
    FindChildLeaf(types, &object, list);
  }
}

void CEngineUtil::FindChildLeaf(engine::ComponentTypeId type, const engine::SceneObject* obj,
                                std::vector<engine::SceneObject*>& list) {
  // The array lives on the stack, which is enough because the span is used only during this call.
  const engine::ComponentTypeId types[] = {type};
  FindChildLeaf(types, obj, list);
}

void CEngineUtil::FindChildLeaf(engine::ComponentTypeId type0, engine::ComponentTypeId type1,
                                const engine::SceneObject* obj, std::vector<engine::SceneObject*>& list) {
  const engine::ComponentTypeId types[] = {type0, type1};
  FindChildLeaf(types, obj, list);
}

void CEngineUtil::FindChildLeaf(engine::ComponentTypeId type0, engine::ComponentTypeId type1,
                                engine::ComponentTypeId type2, const engine::SceneObject* obj,
                                std::vector<engine::SceneObject*>& list) {
  const engine::ComponentTypeId types[] = {type0, type1, type2};
  FindChildLeaf(types, obj, list);
}

glm::vec3 CEngineUtil::WorldPositionToCanvas(const engine::SceneObject* obj) {
  // The root is checked before obj, so a missing root is logged even when obj is null.
  const engine::Transform* root = GameObjectUtil::GetUIRootTranform();
  if (root == nullptr) {
    engine::Log::Warning("WorldPositionToCanvas Can not find UIRootCanvas!!");
    return glm::vec3(0.0f);
  }
  if (obj == nullptr) return glm::vec3(0.0f);
  // The result is in the root's local space. The zero vector returned above on failure is also a
  // valid position, so callers cannot tell the two apart.
  return root->InverseTransformPoint(obj->GetTransform().Position());
}

// ---- Textures ----

namespace {

// The reason a level of a texture cannot be read, or "" when it can.
std::string UnreadableReason(const engine::Texture2D& texture, int level) {
  // Textures with level flags are judged level by level from those flags. The others are judged by
  // their pixel buffer, and for them only level 0 exists.
  if (texture.HasLevelFlags()) {
    if (level < 0 || level >= texture.MipmapCount()) {
      return "Mip level " + std::to_string(level) + " of texture '" + texture.Name() + "' does not exist";
    }
    if (texture.IsLevelReadable(level)) return {};
    return "Texture '" + texture.Name() +
           "' is not readable, the texture memory can not be accessed from scripts. You can make the texture readable "
           "in the Texture Import Settings.";
  }
  if (level != 0) return "Mip level " + std::to_string(level) + " of texture '" + texture.Name() + "' does not exist";
  // Clamping to 0 comes before the cast, because a negative size would wrap to a huge unsigned
  // number.
  const size_t pixels = static_cast<size_t>(std::max(texture.Width(), 0)) * static_cast<size_t>(std::max(texture.Height(), 0));
  const size_t bytes = pixels * static_cast<size_t>(engine::BytesPerPixel(texture.Format()));
  // The buffer must hold the full image: 4 by 4 pixels of RGBA32 need 16 * 4 = 64 bytes. A format
  // with 0 bytes per pixel is refused here, as otherwise an empty buffer would pass.
  if (pixels == 0 || bytes == 0 || texture.Pixels().size() < bytes) {
    return "Texture '" + texture.Name() + "' is not readable: its pixels are not kept";
  }
  return {};
}

}  // namespace

bool CEngineUtil::CanGetPixel(const engine::Texture2D* texture) {
  return texture != nullptr && UnreadableReason(*texture, 0).empty();
}

bool CEngineUtil::CanGetPixel32(const engine::Texture2D* texture, int level, std::string& error) {
  // The reason doubles as the result: error is overwritten on each call and is empty exactly when
  // the level can be read.
  error = texture == nullptr ? std::string("no texture") : UnreadableReason(*texture, level);
  return error.empty();
}

bool CEngineUtil::IsCompressFormat(engine::TextureFormat format) {
  // Works from a list of plain formats, so a format not named here is reported as compressed; a
  // new plain format has to be added to the list.
  switch (format) {
    case engine::TextureFormat::Alpha8:
    case engine::TextureFormat::ARGB4444:
    case engine::TextureFormat::RGB24:
    case engine::TextureFormat::RGBA32:
    case engine::TextureFormat::ARGB32:
    case engine::TextureFormat::RGB565:
      return false;
    default:
      return true;
  }
}

// ---- Renderers ----

void CEngineUtil::EnableCastShadows(engine::SceneObject* obj, bool on) {
  if (obj == nullptr) return;
  for (engine::MeshRenderer* renderer : obj->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    renderer->SetShadowCasting(on ? engine::ShadowCastingMode::On : engine::ShadowCastingMode::Off);
  }
}

void CEngineUtil::DisableLightAndShadow(engine::MeshRenderer* renderer) {
  if (renderer == nullptr) return;
  renderer->SetUseLightProbes(false);
  renderer->SetShadowCasting(engine::ShadowCastingMode::Off);
  renderer->SetReceiveShadows(false);
}

// ---- Random and sound names ----

glm::vec3 CEngineUtil::RandomVector3(float range) {
  engine::Engine* engine = engine::Engine::Current();
  if (engine == nullptr) return glm::vec3(0.0f);
  engine::Random& random = engine->GetRandom();
  // Separate statements fix the drawing order as x, y, z, which keeps a seeded sequence
  // repeatable; C++ does not fix the order of arguments within a function call. The points fill a
  // cube, not a sphere.
  const float x = random.Range(-range, range);
  const float y = random.Range(-range, range);
  const float z = random.Range(-range, range);
  return {x, y, z};
}

glm::quat CEngineUtil::RandomXYQuaternion(float angle) {
  engine::Engine* engine = engine::Engine::Current();
  // Written as a negation so that NaN is caught along with zero and negative angles. The identity
  // rotation, w first, is returned without drawing, so the random sequence does not advance.
  if (!(angle > 0.0f) || engine == nullptr) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  engine::Random& random = engine->GetRandom();
  const float x = random.Range(-angle, angle);
  const float y = random.Range(-angle, angle);
  return engine::Transform::EulerToQuat({x, y, 0.0f});
}

// A name counts as an audio event when its last path part has no file extension. So hit.ogg is
// refused, while v1.2/hit passes because its dot lies before the separator, and hit. passes
// because nothing follows the dot.
bool CEngineUtil::IsWwiseAudioName(std::string_view name) {
  const size_t separator = name.find_last_of("/\\:");
  const size_t dot = name.rfind('.');
  const bool hasExtension =
      dot != std::string_view::npos && (separator == std::string_view::npos || dot > separator) && dot + 1 < name.size();
  return !hasExtension;
}

bool CEngineUtil::GetWwiseAudioName(std::string_view text, std::string& eventName, std::string& switchGroup,
                                    std::string& switchState) {
  // The outputs are cleared first, so text must not be a view into any of them.
  eventName.clear();
  switchGroup.clear();
  switchState.clear();
  const size_t first = text.find('/');
  if (first == std::string_view::npos) {
    eventName = text;
    return false;
  }
  // Splits event/group/state at the first two slashes: Step/Ground/Grass gives Step, Ground and
  // Grass and returns true. With fewer slashes the parts found are still filled in, but the result
  // is false.
  eventName = text.substr(0, first);
  const size_t second = text.find('/', first + 1);
  if (second == std::string_view::npos) {
    switchGroup = text.substr(first + 1);
    return false;
  }
  switchGroup = text.substr(first + 1, second - first - 1);
  // Further slashes stay in the state: a/b/c/d gives the state c/d.
  switchState = text.substr(second + 1);
  return true;
}

// ---- Large meshes ----

bool CEngineUtil::SplitMeshData(const SMeshData& meshData, std::vector<SMeshData>& list) {
  // The largest distance allowed between a chunk's first and highest vertex, so a chunk that grows
  // triangle by triangle holds up to 60000 vertices.
  constexpr int32_t kMostVerticesAbove = 59999;
  // Clearing comes before any reading, so meshData must not be an element of list.
  list.clear();
  const std::vector<int32_t>& indices = meshData.indices;
  // One or two indices left over at the end are dropped. Without a full triangle the result is
  // true with an empty list.
  const size_t triangles = indices.size() / 3;
  int32_t firstVertex = 0;
  size_t firstIndex = 0;
  int32_t highest = -1;
  // Turns the vertices from firstVertex to highest and the indices from firstIndex to endIndex
  // into a chunk. It captures these variables by reference, so it must run before they are moved
  // on to the next chunk.
  auto close = [&](size_t endIndex) -> bool {
    SMeshData chunk;
    // The whole range is copied, including vertices no triangle uses, so that subtracting
    // firstVertex is enough to renumber the indices.
    for (int32_t v = firstVertex; v <= highest; ++v) {
      if (v < 0 || static_cast<size_t>(v) >= meshData.vertices.size()) return false;
      chunk.vertices.push_back(meshData.vertices[static_cast<size_t>(v)]);
    }
    for (size_t i = firstIndex; i < endIndex; ++i) chunk.indices.push_back(indices[i] - firstVertex);
    list.push_back(std::move(chunk));
    return true;
  };
  for (size_t t = 0; t < triangles; ++t) {
    const size_t at = t * 3;
    const int32_t low = std::min({indices[at], indices[at + 1], indices[at + 2]});
    const int32_t high = std::max({indices[at], indices[at + 1], indices[at + 2]});
    // The first test keeps a chunk from being closed before it has a triangle; a single triangle
    // with a wider span therefore stays in one piece. With vertices 0 to 59999 in the chunk, a
    // triangle 60000, 60001, 60002 gives 60002 > 59999 and opens the next one.
    if (at > firstIndex && std::max(highest, high) - firstVertex > kMostVerticesAbove) {
      if (!close(at)) {
        engine::Log::Error("SplitMeshData: a triangle uses a vertex beyond the vertex list");
        list.clear();
        return false;
      }
      // Needs the old highest, before it is replaced below. In the example above the new chunk
      // starts at vertex 60000, which becomes its index 0.
      firstVertex = highest + 1;
      firstIndex = at;
      // The triangle that opens a chunk counts toward its vertex range.
      highest = high;
    } else {
      highest = std::max(highest, high);
    }
    // Chunks share no vertices, so a triangle that reaches back into an earlier chunk cannot be
    // expressed and the split fails. Meshes must therefore list their vertices roughly in the
    // order the triangles use them. Negative indices are caught here too.
    if (low < firstVertex) {
      engine::Log::Error("SplitMeshData: triangle " + std::to_string(t) + " uses a vertex before its chunk");
      list.clear();
      return false;
    }
  }
  // The last chunk always includes the last triangle.
  if (firstIndex < triangles * 3 && !close(triangles * 3)) {
    engine::Log::Error("SplitMeshData: a triangle uses a vertex beyond the vertex list");
    // On failure the list is emptied, so callers do not see the chunks already closed.
    list.clear();
    return false;
  }
  return true;
}

}  // namespace client
