/*
 * Turns the JSON component fields on the root of an object template into typed outward records.
 * OutwardRecords::Read walks the root's components, picks a branch by type name, and hands the
 * fields to small readers that each fill one member. Those readers share one contract: a missing
 * key leaves the member as it was, and a value of the wrong shape is logged and also leaves it, so
 * one bad field does not stop the rest from loading. RegisterTypes gives the component registry
 * the same five type names that Read compares against, so the two lists have to change together.
 */
#include "appearance/OutwardRecords.h"

#include <string_view>

#include "core/NiloDebuger.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/render/AssetFields.h"
#include "engine/render/MaterialField.h"

namespace client {
namespace {

using Json = nlohmann::json;

// Records on an asset name meshes, materials and textures by value, never scene objects.
class NoReferences final : public engine::FieldReader {
 public:
  // Both resolvers fail through `ok` as well as returning null, so a null result is not mistaken
  // for a reference that was resolved to nothing.
  engine::SceneObject* ResolveObject(const Json&, bool& ok) override {
    ok = false;
    return nullptr;
  }
  engine::Component* ResolveComponent(const Json&, engine::ComponentTypeId, bool& ok) override {
    ok = false;
    return nullptr;
  }
};

// Only logs; the caller decides what the field keeps, and reading goes on with the next field.
void Bad(std::string_view record, std::string_view field) {
  NiloDebuger::LogError(std::string(record) + ": field " + std::string(field) + " has the wrong shape");
}

// Null counts as "not set" here and is passed over without a log, unlike in the number and vector
// readers, which report it.
void ReadString(const Json& fields, std::string_view record, const char* key, std::string& out) {
  // This test has to come first: operator[] on a const Json must not be given a key that is
  // absent.
  if (!fields.contains(key)) return;
  if (fields[key].is_string()) out = fields[key].get<std::string>();
  else if (!fields[key].is_null()) Bad(record, key);
}

void ReadInt(const Json& fields, std::string_view record, const char* key, std::int32_t& out) {
  if (!fields.contains(key)) return;
  // A number written with a fraction part is refused, so 3 is read but 3.0 is logged and the old
  // value stays.
  if (fields[key].is_number_integer()) out = fields[key].get<std::int32_t>();
  else Bad(record, key);
}

template <glm::length_t N>
void ReadVec(const Json& fields, std::string_view record, const char* key, glm::vec<N, float>& out) {
  if (!fields.contains(key)) return;
  const Json& v = fields[key];
  bool ok = v.is_array() && v.size() == N;
  // The loop starts only if the size matched, so v[i] stays in range. For N = 3, [1, 2] fails on
  // size, and [1, "a", 2] stops at index 1.
  for (glm::length_t i = 0; ok && i < N; ++i) ok = v[i].is_number();
  if (!ok) {
    Bad(record, key);
    return;
  }
  // Copying waits until every element has passed, so `out` is never left half written.
  for (glm::length_t i = 0; i < N; ++i) out[i] = v[i].get<float>();
}

void ReadVec3(const Json& fields, std::string_view record, const char* key, glm::vec3& out) {
  ReadVec<3>(fields, record, key, out);
}

void ReadFloat(const Json& fields, std::string_view record, const char* key, float& out) {
  if (!fields.contains(key)) return;
  // Integers are accepted too, so 1 in the data reads as 1.0f.
  if (fields[key].is_number()) out = fields[key].get<float>();
  else Bad(record, key);
}

// The rim and flake values both outward records carry.
template <class Record>
void ReadRimAndFlake(const Json& fields, std::string_view record, Record& out) {
  ReadVec<4>(fields, record, "RimColor", out.RimColor);
  ReadFloat(fields, record, "RimPower", out.RimPower);
  ReadVec<4>(fields, record, "FlakeColorR", out.FlakeColorR);
  ReadVec<4>(fields, record, "FlakeColorG", out.FlakeColorG);
  ReadVec<4>(fields, record, "FlakeColorB", out.FlakeColorB);
  ReadVec<4>(fields, record, "FlakeColorA", out.FlakeColorA);
}

// Decodes into a local pointer first, so a failed read cannot disturb what `out` already holds.
template <class V>
void ReadAsset(const Json& fields, std::string_view record, const char* key, std::shared_ptr<V>& out) {
  if (!fields.contains(key)) return;
  NoReferences refs;
  std::shared_ptr<V> value;
  if (engine::FieldCodec<std::shared_ptr<V>>::Read(fields[key], refs, value)) out = std::move(value);
  else Bad(record, key);
}

// An array of objects, each read by `one`; null or a missing key gives nothing.
template <class T, class F>
std::optional<std::vector<T>> ReadArray(const Json& fields, std::string_view record, const char* key, F one) {
  // Absent and empty stay distinct: a missing key or null gives nullopt, while [] gives an engaged
  // optional holding an empty vector.
  if (!fields.contains(key) || fields[key].is_null()) return std::nullopt;
  if (!fields[key].is_array()) {
    Bad(record, key);
    return std::nullopt;
  }
  std::vector<T> out;
  // Every item yields one element, even a malformed one, so positions in the result match
  // positions in the JSON array.
  for (const Json& item : fields[key]) out.push_back(one(item));
  return out;
}

// Lets callers look up keys without checking the shape first: a non-object reads as having no
// keys, so all members keep their defaults and nothing is logged. The result may refer to the
// argument itself, so the argument must outlive it; the fallback is static for the same reason.
const Json& ObjectOrEmpty(const Json& j) {
  static const Json empty = Json::object();
  return j.is_object() ? j : empty;
}

FashionOutward ReadFashion(const Json& j) {
  const Json& f = ObjectOrEmpty(j);
  FashionOutward out;
  ReadString(f, "FashionOutward", "SkinnedMeshName", out.SkinnedMeshName);
  ReadString(f, "FashionOutward", "RootBonesPath", out.RootBonesPath);
  ReadAsset(f, "FashionOutward", "Mesh", out.Mesh);
  ReadAsset(f, "FashionOutward", "Material", out.Material);
  out.BoneInfos = ReadArray<BonesInfo>(f, "FashionOutward", "BoneInfos", [](const Json& b) {
    const Json& o = ObjectOrEmpty(b);
    BonesInfo info;
    ReadString(o, "BonesInfo", "Bones", info.Bones);
    ReadVec3(o, "BonesInfo", "Position", info.Position);
    ReadVec3(o, "BonesInfo", "Rotation", info.Rotation);
    ReadVec3(o, "BonesInfo", "Scale", info.Scale);
    return info;
  });
  ReadRimAndFlake(f, "FashionOutward", out);
  return out;
}

// Most values go into the nested settings, but the two paths and m_DistanceToObject belong to the
// info itself.
DynamicBoneInfo ReadChain(const Json& j) {
  const Json& o = ObjectOrEmpty(j);
  constexpr std::string_view r = "DynamicBoneInfo";
  DynamicBoneInfo info;
  engine::DynamicBoneSettings& s = info.settings;
  ReadString(o, r, "HangPath", info.HangPath);
  ReadString(o, r, "rootPath", info.rootPath);
  ReadFloat(o, r, "m_UpdateRate", s.m_UpdateRate);
  ReadFloat(o, r, "m_Damping", s.m_Damping);
  ReadFloat(o, r, "m_Elasticity", s.m_Elasticity);
  ReadFloat(o, r, "m_Stiffness", s.m_Stiffness);
  ReadFloat(o, r, "m_Inert", s.m_Inert);
  ReadFloat(o, r, "m_Radius", s.m_Radius);
  ReadFloat(o, r, "m_EndLength", s.m_EndLength);
  ReadVec3(o, r, "m_EndOffset", s.m_EndOffset);
  ReadVec3(o, r, "m_Gravity", s.m_Gravity);
  ReadVec3(o, r, "m_Force", s.m_Force);
  ReadFloat(o, r, "m_DistanceToObject", info.m_DistanceToObject);
  if (o.contains("m_DistantDisable")) {
    if (o["m_DistantDisable"].is_boolean()) s.m_DistantDisable = o["m_DistantDisable"].get<bool>();
    else Bad(r, "m_DistantDisable");
  }
  return info;
}

// The engine keys its types by C++ type, so each record name gets its own empty holder.
template <int Kind>
class RecordHolder final : public engine::Component {};

}  // namespace

void OutwardRecords::RegisterTypes() {
  engine::ComponentTypeRegistry& registry = engine::ComponentTypeRegistry::Instance();
  registry.Register<RecordHolder<0>>("FashionOutwardInfo");
  registry.Register<RecordHolder<1>>("OutwardInfo");
  registry.Register<RecordHolder<2>>("OutwardSfx");
  registry.Register<RecordHolder<3>>("EmbroideryRect");
  registry.Register<RecordHolder<4>>("EmbroideryImg");
}

// Looks at the root's own components only, not at child objects. The first component of each type
// wins: once its optional is set, a later one of the same type matches no branch and is skipped,
// even if the first had bad fields.
OutwardRecords OutwardRecords::Read(const engine::ObjectTemplate& asset) {
  OutwardRecords out;
  for (const engine::TemplateComponent& c : asset.Root().components) {
    const Json& f = ObjectOrEmpty(c.fields);
    if (c.type == "FashionOutwardInfo" && !out.Fashion) {
      FashionOutwardInfo info;
      // This member is a plain list, so a missing array leaves it at its default, whereas
      // DynamicBoneInfoArray below keeps the difference between absent and empty.
      if (auto list = ReadArray<FashionOutward>(f, c.type, "FashionOutwardArray", ReadFashion)) info.FashionOutwardArray = std::move(*list);
      info.DynamicBoneInfoArray = ReadArray<DynamicBoneInfo>(f, c.type, "DynamicBoneInfoArray", ReadChain);
      out.Fashion = std::move(info);
    } else if (c.type == "OutwardInfo" && !out.Outward) {
      OutwardInfo info;
      ReadAsset(f, c.type, "Mesh", info.Mesh);
      ReadAsset(f, c.type, "Material", info.Material);
      // A bone that is not a string becomes an empty name, without a log, so later bones keep
      // their index: ["a", 5, "b"] gives "a", "", "b".
      info.Bones = ReadArray<std::string>(f, c.type, "Bones", [](const Json& b) { return b.is_string() ? b.get<std::string>() : std::string(); });
      ReadRimAndFlake(f, c.type, info);
      out.Outward = std::move(info);
    } else if (c.type == "OutwardSfx" && !out.Sfx) {
      OutwardSfx sfx;
      if (auto list = ReadArray<OutwardSfxInfo>(f, c.type, "OutwardSfxInfos", [](const Json& e) {
            const Json& o = ObjectOrEmpty(e);
            OutwardSfxInfo info;
            ReadString(o, "OutwardSfxInfo", "HangPointPath", info.HangPointPath);
            ReadString(o, "OutwardSfxInfo", "SfxPath", info.SfxPath);
            ReadVec3(o, "OutwardSfxInfo", "Position", info.Position);
            ReadVec3(o, "OutwardSfxInfo", "Rotation", info.Rotation);
            ReadVec3(o, "OutwardSfxInfo", "Scale", info.Scale);
            return info;
          })) {
        sfx.OutwardSfxInfos = std::move(*list);
      }
      out.Sfx = std::move(sfx);
    } else if (c.type == "EmbroideryRect" && !out.Rect) {
      EmbroideryRect rect;
      // Each edge is read on its own, and no check is made that the minimums lie below the
      // maximums.
      ReadInt(f, c.type, "XMin", rect.XMin);
      ReadInt(f, c.type, "YMin", rect.YMin);
      ReadInt(f, c.type, "XMax", rect.XMax);
      ReadInt(f, c.type, "YMax", rect.YMax);
      out.Rect = rect;
    } else if (c.type == "EmbroideryImg" && !out.Img) {
      EmbroideryImg img;
      ReadAsset(f, c.type, "DiffuseTex", img.DiffuseTex);
      ReadAsset(f, c.type, "NormalTex", img.NormalTex);
      ReadAsset(f, c.type, "SpecularTex", img.SpecularTex);
      out.Img = std::move(img);
    }
  }
  // Records whose component was not on the root stay unset, which is how a caller tells "absent"
  // from "present with defaults".
  return out;
}

}  // namespace client
