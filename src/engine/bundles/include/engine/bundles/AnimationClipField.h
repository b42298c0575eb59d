// Animation clips as authored fields of component types (the cut-scene items that play a clip). A
// template carries the clip in the bundle form of engine/bundles/AnimationClip.h with its name:
//   {"name": "Attack01", "length": 1.2, "loop": false, "events": [...]}   or null for no clip.
#pragma once

#include <memory>

#include "engine/FieldList.h"
#include "engine/bundles/AnimationClip.h"

namespace engine {

template <>
struct FieldCodec<std::shared_ptr<AnimationClip>> {
    static constexpr FieldKind kKind = FieldKind::Record;
    static ComponentTypeId ReferencedType() { return kNoComponentType; }
    static nlohmann::json Write(const std::shared_ptr<AnimationClip>& v, FieldWriter&);
    // Logs why and answers false (the field keeps its clip) for a clip without a name or one the
    // bundles would refuse.
    static bool Read(const nlohmann::json& j, FieldReader&, std::shared_ptr<AnimationClip>& out);
};

}  // namespace engine
