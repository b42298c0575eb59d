// Curves and gradients as authored fields of component types: with this header a type can declare
// `fields.Add("shape", &Fade::shape)` for an AnimationCurve or Gradient member, and templates
// read and write them in the JSON forms of AnimationCurve.h and Gradient.h.
#pragma once

#include "engine/FieldList.h"
#include "engine/Log.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Gradient.h"

namespace engine {

template <class V, FieldKind K>
struct JsonValueCodec {
    static constexpr FieldKind kKind = K;
    static ComponentTypeId ReferencedType() { return kNoComponentType; }
    static nlohmann::json Write(const V& v, FieldWriter&) { return v.ToJson(); }
    static bool Read(const nlohmann::json& j, FieldReader&, V& out) {
        std::string error;
        std::optional<V> value = V::FromJson(j, error);
        if (!value) {
            // The template loader names the field; this says what was wrong with it.
            Log::Error(error);
            return false;
        }
        out = std::move(*value);
        return true;
    }
};

template <>
struct FieldCodec<tween::AnimationCurve> : JsonValueCodec<tween::AnimationCurve, FieldKind::Curve> {};
template <>
struct FieldCodec<tween::Gradient> : JsonValueCodec<tween::Gradient, FieldKind::Gradient> {};

}  // namespace engine
