/*
 * Stores an animation clip in a JSON field, as null for no clip or else as the clip's own JSON
 * with its name added. Read assigns `out` only on success, so a refused value leaves the previous
 * clip in place.
 */
#include "engine/bundles/AnimationClipField.h"

#include "engine/Log.h"

namespace engine {

nlohmann::json FieldCodec<std::shared_ptr<AnimationClip>>::Write(const std::shared_ptr<AnimationClip>& v, FieldWriter&) {
    if (!v) return nullptr;
    nlohmann::json out = v->ToJson();
    out["name"] = v->Name();
    return out;
}

bool FieldCodec<std::shared_ptr<AnimationClip>>::Read(const nlohmann::json& j, FieldReader&,
                                                      std::shared_ptr<AnimationClip>& out) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    // The object test has to come first: value() throws on other JSON types, and this line is
    // outside the try block below.
    const bool named = j.is_object() && j.value("name", nlohmann::json()).is_string() &&
                       !j["name"].get_ref<const std::string&>().empty();
    if (!named) {
        Log::Error("an animation clip field needs a name and a length");
        return false;
    }
    std::string error;
    std::shared_ptr<AnimationClip> clip;
    // Template values come from files: a value of the wrong shape is refused here rather than
    // thrown into the instantiation.
    try {
        clip = AnimationClip::FromJson(j["name"].get<std::string>(), j, error);
    } catch (const nlohmann::json::exception& e) {
        error = "animation clip field " + j["name"].get<std::string>() + " is malformed: " + e.what();
    }
    // The clip is null both when FromJson refused the value and when it threw, so either failure
    // is logged here.
    if (!clip) {
        Log::Error(error);
        return false;
    }
    out = std::move(clip);
    return true;
}

}  // namespace engine
