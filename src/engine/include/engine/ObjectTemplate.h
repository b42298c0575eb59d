// The object template format: a tree of named scene objects with their transform, components
// and the components' authored field values, authored in JSON, instantiated as many times as
// wanted, and written back from live objects (which is how objects are cloned). The asset
// bundles carry the same format.
//
//   {
//     "name": "Panel_MessageBox", "active": true, "layer": 5, "tag": "Untagged", "static": false,
//     "transform": { "type": "Transform",
//                    "fields": { "localPosition": [0, 0, 0], "localEulerAngles": [0, 90, 0],
//                                "localScale": [1, 1, 1] } },
//     "components": [ { "type": "Door", "enabled": true,
//                       "fields": { "speed": 2.5,
//                                   "hinge": { "object": "Frame/Hinge" },
//                                   "light": { "component": "Lamp", "object": "Frame" } } } ],
//     "children": [ { "name": "Frame", "children": [ { "name": "Hinge" } ] } ]
//   }
//
// Every key but "name" is optional. References name objects of the same template by a path of
// child names from the root ("" is the root itself); `{"component": Type, "object": path,
// "index": n}` names the n-th component of that type there. An instance's references point to
// its own new objects. Unknown component types and fields, and fields of the wrong shape, are
// logged and skipped; the rest of the template still loads.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/Handle.h"

namespace engine {

class Engine;
class SceneObject;
class Transform;

struct TemplateComponent {
    std::string type;
    bool enabled = true;
    nlohmann::json fields = nlohmann::json::object();
};

struct TemplateNode {
    std::string name;
    bool active = true;
    int layer = 0;
    std::string tag = "Untagged";
    bool isStatic = false;
    std::string transformType = "Transform";
    nlohmann::json transformFields = nlohmann::json::object();
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
};

class ObjectTemplate {
public:
    ObjectTemplate() = default;
    explicit ObjectTemplate(TemplateNode root) : root_(std::move(root)) {}

    // Parses the JSON text; on failure answers nothing and sets `error`.
    static std::optional<ObjectTemplate> Parse(std::string_view json, std::string& error);
    // The template of a live object and its subtree. References to objects outside the subtree
    // stay references to those same objects in every instance.
    static ObjectTemplate FromObject(const SceneObject& object);

    const TemplateNode& Root() const { return root_; }
    TemplateNode& Root() { return root_; }
    std::string ToJson(int indent = 2) const;

    // Builds a new instance. With a parent the root's authored pose is local to the parent
    // (or kept in world space with `worldPositionStays`). Objects wake once the whole tree
    // exists and every reference is set.
    SceneObject& Instantiate(Engine& engine, Transform* parent = nullptr, bool worldPositionStays = false) const;
    SceneObject& Instantiate(Engine& engine, const glm::vec3& position, const glm::quat& rotation,
                             Transform* parent = nullptr) const;

private:
    TemplateNode root_;
    // Objects outside the subtree that FromObject met, referenced as {"external": index}.
    std::vector<ObjectRef> externals_;
};

}  // namespace engine
