// Field declarations of component types: each type declares its authored fields once (name and
// member, or getter and setter), and the object templates read and write them through these rows.
// A type declares them in a static member:
//
//   static void DeclareFields(engine::FieldList<Door>& fields) {
//       fields.Add("speed", &Door::speed).Add("hinge", &Door::hinge);   // hinge: Handle<SceneObject>
//   }
//
// Field values in JSON: bool, number, string, [x, y] / [x, y, z] / [x, y, z, w] for vectors,
// [x, y, z, w] for a quaternion, an array for lists, and references (see ObjectTemplate.h).
// Plain value records (the authored settings that scene components carry in lists) are JSON
// objects; a record type declares its fields the same way, on a RecordFieldList:
//
//   struct Hinge { int steps = 0; engine::Handle<Lamp> lamp;
//       static void DeclareFields(engine::RecordFieldList<Hinge>& f) {
//           f.Add("steps", &Hinge::steps).Add("lamp", &Hinge::lamp); } };
//
// and then serves as a field (`Hinge`) or in a list (`std::vector<Hinge>`), nested at any depth,
// beside lists of ints and of component references.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <typeinfo>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/ComponentTypeId.h"
#include "engine/Handle.h"

namespace engine {

class Component;
class SceneObject;

enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Vec4, Quat, ObjectRef, ComponentRef, StringList, ObjectRefList,
                       IntList, ComponentRefList, Record, RecordList, Curve, Gradient, FloatList };

// Turns reference values of a template into objects of the instance being built.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    // Null for a JSON null; null and `ok` false for a reference that cannot be resolved.
    virtual SceneObject* ResolveObject(const nlohmann::json& value, bool& ok) = 0;
    virtual Component* ResolveComponent(const nlohmann::json& value, ComponentTypeId type, bool& ok) = 0;
};

// Turns objects into reference values while a template is written from live objects.
class FieldWriter {
public:
    virtual ~FieldWriter() = default;
    virtual nlohmann::json ReferToObject(const SceneObject* object) = 0;
    virtual nlohmann::json ReferToComponent(const Component* component) = 0;
};

struct FieldInfo {
    std::string name;
    FieldKind kind;
    ComponentTypeId referencedType = kNoComponentType;  // for component references
    std::function<nlohmann::json(const Component&, FieldWriter&)> write;
    // False when the value has the wrong shape; the field then keeps its value.
    std::function<bool(Component&, const nlohmann::json&, FieldReader&)> read;
};

template <class V, class = void>
struct FieldCodec;

namespace detail {
ComponentTypeId ComponentTypeIdOf(const std::type_info& type);
bool ReadFloats(const nlohmann::json& value, float* out, size_t count);
}  // namespace detail

template <class T>
class FieldList {
public:
    template <class V>
    FieldList& Add(std::string name, V T::*member) {
        using Codec = FieldCodec<V>;
        FieldInfo info{std::move(name), Codec::kKind, Codec::ReferencedType(), {}, {}};
        info.write = [member](const Component& c, FieldWriter& w) {
            return Codec::Write(static_cast<const T&>(c).*member, w);
        };
        info.read = [member](Component& c, const nlohmann::json& j, FieldReader& r) {
            V value{};
            if (!Codec::Read(j, r, value)) return false;
            static_cast<T&>(c).*member = std::move(value);
            return true;
        };
        fields_.push_back(std::move(info));
        return *this;
    }

    template <class V>
    FieldList& Add(std::string name, std::function<V(const T&)> get, std::function<void(T&, const V&)> set) {
        using Codec = FieldCodec<V>;
        FieldInfo info{std::move(name), Codec::kKind, Codec::ReferencedType(), {}, {}};
        info.write = [get](const Component& c, FieldWriter& w) { return Codec::Write(get(static_cast<const T&>(c)), w); };
        info.read = [set](Component& c, const nlohmann::json& j, FieldReader& r) {
            V value{};
            if (!Codec::Read(j, r, value)) return false;
            set(static_cast<T&>(c), value);
            return true;
        };
        fields_.push_back(std::move(info));
        return *this;
    }

    std::vector<FieldInfo> Take() { return std::move(fields_); }

private:
    std::vector<FieldInfo> fields_;
};

// Codecs of the field value types.

template <>
struct FieldCodec<bool> {
    static constexpr FieldKind kKind = FieldKind::Bool;
    static ComponentTypeId ReferencedType() { return kNoComponentType; }
    static nlohmann::json Write(bool v, FieldWriter&) { return v; }
    static bool Read(const nlohmann::json& j, FieldReader&, bool& out) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
        return true;
    }
};

template <>
struct FieldCodec<int> {
    static constexpr FieldKind kKind = FieldKind::Int;
    static ComponentTypeId ReferencedType() { return kNoComponentType; }
    static nlohmann::json Write(int v, FieldWriter&) { return v; }
    static bool Read(const nlohmann::json& j, FieldReader&, int& out) {
        if (!j.is_number_integer()) return false;
        const auto v = j.get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) return false;
        out = static_cast<int>(v);
        return true;
    }
};

// Enumerations are authored by their numbers, as the engine's inspector stores them.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr FieldKind kKind = FieldKind::Int;
    static ComponentTypeId ReferencedType() { return kNoComponentType; }
    static nlohmann::json Write(E v, FieldWriter&) { return static_cast<long long>(v); }
    static bool Read(const nlohmann::json& j, FieldReader&, E& out) {
        if (!j.is_number_integer()) return false;
        const auto v = j.get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) return false;
        out = static_cast<E>(v);
        return true;
    }
};

template <>
struct FieldCodec<float> {
    static constexpr FieldKind kKind = FieldKind::Float;
    static ComponentTypeId ReferencedType() { return kNoComponentType; }
    static nlohmann::json Write(float v, FieldWriter&) { return v; }
    static bool Read(const nlohmann::json& j, FieldReader&, float& out) {
        if (!j.is_number()) return false;
        out = j.get<float>();
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static constexpr FieldKind kKind = FieldKind::String;
    static ComponentTypeId ReferencedType() { return kNoComponentType; }
    static nlohmann::json Write(const std::string& v, FieldWriter&) { return v; }
    static bool Read(const nlohmann::json& j, FieldReader&, std::string& out) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    }
};

template <class V, FieldKind K, size_t N>
struct FloatVectorCodec {
    static constexpr FieldKind kKind = K;
    static ComponentTypeId ReferencedType() { return kNoComponentType; }
    static nlohmann::json Write(const V& v, FieldWriter&) {
        nlohmann::json out = nlohmann::json::array();
        for (size_t i = 0; i < N; ++i) out.push_back(v[static_cast<int>(i)]);
        return out;
    }
    static bool Read(const nlohmann::json& j, FieldReader&, V& out) {
        float values[N];
        if (!detail::ReadFloats(j, values, N)) return false;
        for (size_t i = 0; i < N; ++i) out[static_cast<int>(i)] = values[i];
        return true;
    }
};

template <>
struct FieldCodec<glm::vec2> : FloatVectorCodec<glm::vec2, FieldKind::Vec2, 2> {};
template <>
struct FieldCodec<glm::vec3> : FloatVectorCodec<glm::vec3, FieldKind::Vec3, 3> {};
template <>
struct FieldCodec<glm::vec4> : FloatVectorCodec<glm::vec4, FieldKind::Vec4, 4> {};

// Quaternions are written [x, y, z, w].
template <>
struct FieldCodec<glm::quat> {
    static constexpr FieldKind kKind = FieldKind::Quat;
    static ComponentTypeId ReferencedType() { return kNoComponentType; }
    static nlohmann::json Write(const glm::quat& q, FieldWriter&) { return {q.x, q.y, q.z, q.w}; }
    static bool Read(const nlohmann::json& j, FieldReader&, glm::quat& out) {
        float v[4];
        if (!detail::ReadFloats(j, v, 4)) return false;
        out = glm::quat(v[3], v[0], v[1], v[2]);
        return true;
    }
};

template <>
struct FieldCodec<std::vector<std::string>> {
    static constexpr FieldKind kKind = FieldKind::StringList;
    static ComponentTypeId ReferencedType() { return kNoComponentType; }
    static nlohmann::json Write(const std::vector<std::string>& v, FieldWriter&) { return v; }
    static bool Read(const nlohmann::json& j, FieldReader&, std::vector<std::string>& out) {
        if (!j.is_array()) return false;
        std::vector<std::string> values;
        for (const auto& e : j) {
            if (!e.is_string()) return false;
            values.push_back(e.get<std::string>());
        }
        out = std::move(values);
        return true;
    }
};

template <>
struct FieldCodec<Handle<SceneObject>> {
    static constexpr FieldKind kKind = FieldKind::ObjectRef;
    static ComponentTypeId ReferencedType() { return kNoComponentType; }
    static nlohmann::json Write(const Handle<SceneObject>& v, FieldWriter& w) { return w.ReferToObject(v.Get()); }
    static bool Read(const nlohmann::json& j, FieldReader& r, Handle<SceneObject>& out) {
        bool ok = true;
        SceneObject* object = r.ResolveObject(j, ok);
        if (!ok) return false;
        out = Handle<SceneObject>(object);
        return true;
    }
};

template <>
struct FieldCodec<std::vector<Handle<SceneObject>>> {
    static constexpr FieldKind kKind = FieldKind::ObjectRefList;
    static ComponentTypeId ReferencedType() { return kNoComponentType; }
    static nlohmann::json Write(const std::vector<Handle<SceneObject>>& v, FieldWriter& w) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& h : v) out.push_back(w.ReferToObject(h.Get()));
        return out;
    }
    static bool Read(const nlohmann::json& j, FieldReader& r, std::vector<Handle<SceneObject>>& out) {
        if (!j.is_array()) return false;
        std::vector<Handle<SceneObject>> values;
        for (const auto& e : j) {
            bool ok = true;
            SceneObject* object = r.ResolveObject(e, ok);
            if (!ok) return false;
            values.emplace_back(object);
        }
        out = std::move(values);
        return true;
    }
};

// References to components of a given type.
template <class C>
struct FieldCodec<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static constexpr FieldKind kKind = FieldKind::ComponentRef;
    static ComponentTypeId ReferencedType() { return detail::ComponentTypeIdOf(typeid(C)); }
    static nlohmann::json Write(const Handle<C>& v, FieldWriter& w) { return w.ReferToComponent(v.Get()); }
    static bool Read(const nlohmann::json& j, FieldReader& r, Handle<C>& out) {
        bool ok = true;
        Component* component = r.ResolveComponent(j, ReferencedType(), ok);
        if (!ok) return false;
        C* typed = dynamic_cast<C*>(component);
        if (component != nullptr && typed == nullptr) return false;
        out = Handle<C>(typed);
        return true;
    }
};

// Plain value records.

template <class R>
class RecordFieldList {
public:
    struct Field {
        std::string name;
        std::function<nlohmann::json(const R&, FieldWriter&)> write;
        std::function<bool(R&, const nlohmann::json&, FieldReader&)> read;
    };

    template <class V>
    RecordFieldList& Add(std::string name, V R::*member) {
        using Codec = FieldCodec<V>;
        fields_.push_back({std::move(name), [member](const R& r, FieldWriter& w) { return Codec::Write(r.*member, w); },
                           [member](R& r, const nlohmann::json& j, FieldReader& reader) {
                               return Codec::Read(j, reader, r.*member);
                           }});
        return *this;
    }

    const std::vector<Field>& Fields() const { return fields_; }

private:
    std::vector<Field> fields_;
};

template <class R>
concept AuthoredRecord = requires(RecordFieldList<R>& list) { R::DeclareFields(list); };

template <AuthoredRecord R>
struct FieldCodec<R> {
    static constexpr FieldKind kKind = FieldKind::Record;
    static ComponentTypeId ReferencedType() { return kNoComponentType; }
    static const RecordFieldList<R>& List() {
        static const RecordFieldList<R> list = [] {
            RecordFieldList<R> made;
            R::DeclareFields(made);
            return made;
        }();
        return list;
    }
    static nlohmann::json Write(const R& v, FieldWriter& w) {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& field : List().Fields()) out[field.name] = field.write(v, w);
        return out;
    }
    // Absent keys keep their defaults; an unknown key or a value of the wrong shape fails the whole
    // record, so a misspelt setting is reported instead of silently ignored.
    static bool Read(const nlohmann::json& j, FieldReader& r, R& out) {
        if (!j.is_object()) return false;
        R value{};
        for (const auto& entry : j.items()) {
            // Named copies: older compilers refuse a lambda that captures a structured binding.
            const std::string& key = entry.key();
            const nlohmann::json& item = entry.value();
            const auto& fields = List().Fields();
            const auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.name == key; });
            if (it == fields.end() || !it->read(value, item, r)) return false;
        }
        out = std::move(value);
        return true;
    }
};

namespace detail {
template <class V>
struct ListKind {
    static constexpr FieldKind kKind = FieldKind::Bool;  // not a generic list element
};
template <>
struct ListKind<int> {
    static constexpr FieldKind kKind = FieldKind::IntList;
};
template <>
struct ListKind<float> {
    static constexpr FieldKind kKind = FieldKind::FloatList;
};
template <AuthoredRecord R>
struct ListKind<R> {
    static constexpr FieldKind kKind = FieldKind::RecordList;
};
template <class C>
    requires std::is_base_of_v<Component, C>
struct ListKind<Handle<C>> {
    static constexpr FieldKind kKind = FieldKind::ComponentRefList;
};
}  // namespace detail

// Lists of ints, of floats, of records and of component references; an element of the wrong shape fails the
// whole list, which then keeps its value.
template <class V>
    requires(detail::ListKind<V>::kKind != FieldKind::Bool)
struct FieldCodec<std::vector<V>> {
    static constexpr FieldKind kKind = detail::ListKind<V>::kKind;
    static ComponentTypeId ReferencedType() { return FieldCodec<V>::ReferencedType(); }
    static nlohmann::json Write(const std::vector<V>& v, FieldWriter& w) {
        nlohmann::json out = nlohmann::json::array();
        for (const V& e : v) out.push_back(FieldCodec<V>::Write(e, w));
        return out;
    }
    static bool Read(const nlohmann::json& j, FieldReader& r, std::vector<V>& out) {
        if (!j.is_array()) return false;
        std::vector<V> values;
        values.reserve(j.size());
        for (const auto& e : j) {
            V value{};
            if (!FieldCodec<V>::Read(e, r, value)) return false;
            values.push_back(std::move(value));
        }
        out = std::move(values);
        return true;
    }
};

}  // namespace engine
