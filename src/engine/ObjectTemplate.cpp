/*
 * Turns JSON text or a live object into a tree of template nodes, and builds live objects from
 * such a tree. Text goes through a depth check, the JSON parser and ParseNode; a live subtree is
 * numbered by CollectNodes and then written by WriteNode. Instantiate makes all objects and
 * components first, applies field values second and sets the root's active state last, because a
 * field may refer to an object later in the tree. References inside the tree are pre-order numbers
 * or name paths, so numbering and building must visit nodes in the same order. References that
 * leave the tree are indices into the externals list.
 */
#include "engine/ObjectTemplate.h"

#include <map>
#include <unordered_map>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/JsonNesting.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace engine {
namespace {

using nlohmann::json;

// How deep a template document may nest, counting every object and array. Hand-made panels and
// prefabs are a few dozen objects deep (each object costs two levels: itself and its "children"),
// and field values a few levels more. The reader, the copies of a template and its teardown
// recurse once per level, so this bound is what keeps a forged file from overflowing the stack of
// whichever thread loads it; 512 leaves room for ten times the deepest authored tree.
constexpr int kMaxTemplateDepth = 512;

// A node's place in the tree being read, one link per level. The slash-joined path an error
// message shows is only built when an error needs it, so reading stays linear in the text.
struct PathLink {
    // Null for the root. Both pointers borrow from ParseNode calls still on the stack, so a link
    // must not be kept after its call returns.
    const PathLink* parent;
    const std::string* name;
};

// Collects names from the innermost link outwards, then joins them in reverse: a link for "Icon"
// below "Panel" gives "/Panel/Icon". A null link gives an empty path.
std::string PathOf(const PathLink* link) {
    std::vector<const std::string*> names;
    for (; link != nullptr; link = link->parent) names.push_back(link->name);
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) path += "/" + **it;
    return path;
}

// Fills `out` from one JSON object and recurses into its children. Stops at the first problem with
// false and a message in `error`; `out` may then be half filled, so callers drop it. Keys that are
// not looked up here are ignored. `where` is the parent's link, because this node has no name to
// show until "name" has been read.
bool ParseNode(const json& j, const PathLink* where, TemplateNode& out, std::string& error) {
    if (!j.is_object()) {
        error = PathOf(where) + ": an object is expected";
        return false;
    }
    const auto name = j.find("name");
    if (name == j.end() || !name->is_string()) {
        error = PathOf(where) + ": \"name\" (text) is missing";
        return false;
    }
    out.name = name->get<std::string>();
    // Points at out.name, so `out` must stay where it is until the children are read. A child is
    // moved into its parent's list only after its own ParseNode call has returned.
    const PathLink link{where, &out.name};
    const auto here = [&link] { return PathOf(&link); };
    // An absent key counts as success and leaves `value` at its default; only a value of the wrong
    // type fails.
    auto readBool = [&](const char* key, bool& value) {
        const auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_boolean()) {
            error = here() + ": \"" + key + "\" must be true or false";
            return false;
        }
        value = it->get<bool>();
        return true;
    };
    if (!readBool("active", out.active) || !readBool("static", out.isStatic)) return false;
    if (const auto it = j.find("layer"); it != j.end()) {
        // The type is tested before the number is read. 0 and 31 pass, while 32, -1 and 2.0 are
        // refused, the last because JSON reads it as a floating-point number.
        if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 31) {
            error = here() + ": \"layer\" must be a whole number from 0 to 31";
            return false;
        }
        out.layer = it->get<int>();
    }
    if (const auto it = j.find("tag"); it != j.end()) {
        if (!it->is_string()) {
            error = here() + ": \"tag\" must be text";
            return false;
        }
        out.tag = it->get<std::string>();
    }
    if (const auto it = j.find("transform"); it != j.end()) {
        if (!it->is_object()) {
            error = here() + ": \"transform\" must be an object";
            return false;
        }
        if (const auto type = it->find("type"); type != it->end()) {
            if (!type->is_string()) {
                error = here() + ": the transform's \"type\" must be text";
                return false;
            }
            out.transformType = type->get<std::string>();
        }
        if (const auto fields = it->find("fields"); fields != it->end()) {
            if (!fields->is_object()) {
                error = here() + ": the transform's \"fields\" must be an object";
                return false;
            }
            // Field values are copied unchecked, since their shapes depend on the component type.
            // ApplyFields judges them when an instance is built.
            out.transformFields = *fields;
        }
    }
    if (const auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) {
            error = here() + ": \"components\" must be an array";
            return false;
        }
        for (const json& c : *it) {
            TemplateComponent component;
            // The end iterator stands for "no type" when the entry is not an object. The test
            // below must keep its order, so that the iterator is dereferenced only after it is
            // known to be valid.
            const auto type = c.is_object() ? c.find("type") : c.end();
            if (!c.is_object() || type == c.end() || !type->is_string()) {
                error = here() + ": each component needs a \"type\" (text)";
                return false;
            }
            // The type name is not looked up here: a template with an unknown type still parses,
            // and Instantiate reports the type and leaves the component out.
            component.type = type->get<std::string>();
            if (const auto enabled = c.find("enabled"); enabled != c.end()) {
                if (!enabled->is_boolean()) {
                    error = here() + ": component " + component.type + ": \"enabled\" must be true or false";
                    return false;
                }
                component.enabled = enabled->get<bool>();
            }
            if (const auto fields = c.find("fields"); fields != c.end()) {
                if (!fields->is_object()) {
                    error = here() + ": component " + component.type + ": \"fields\" must be an object";
                    return false;
                }
                component.fields = *fields;
            }
            out.components.push_back(std::move(component));
        }
    }
    if (const auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            error = here() + ": \"children\" must be an array";
            return false;
        }
        for (const json& c : *it) {
            TemplateNode child;
            // One bad descendant fails the whole template. `error` already holds the full path,
            // because the child received this node's link.
            if (!ParseNode(c, &link, child, error)) return false;
            out.children.push_back(std::move(child));
        }
    }
    return true;
}

// Writes the form ParseNode reads, leaving out values equal to the defaults tested here. ParseNode
// keeps TemplateNode's own default for an absent key, so these tests must agree with those
// defaults or a round trip changes the value.
json NodeToJson(const TemplateNode& node) {
    json j = json::object();
    j["name"] = node.name;
    if (!node.active) j["active"] = false;
    if (node.layer != 0) j["layer"] = node.layer;
    if (node.tag != "Untagged") j["tag"] = node.tag;
    if (node.isStatic) j["static"] = true;
    json transform = json::object();
    if (node.transformType != "Transform") transform["type"] = node.transformType;
    if (!node.transformFields.empty()) transform["fields"] = node.transformFields;
    // An untouched transform gets no key at all, which ParseNode accepts.
    if (!transform.empty()) j["transform"] = transform;
    if (!node.components.empty()) {
        json components = json::array();
        for (const TemplateComponent& c : node.components) {
            json cj = {{"type", c.type}};
            if (!c.enabled) cj["enabled"] = false;
            if (!c.fields.empty()) cj["fields"] = c.fields;
            components.push_back(cj);
        }
        j["components"] = components;
    }
    if (!node.children.empty()) {
        json children = json::array();
        // Child order is kept because "node" references count objects in pre-order; sorting the
        // children would redirect them.
        for (const TemplateNode& c : node.children) children.push_back(NodeToJson(c));
        j["children"] = children;
    }
    return j;
}

// The objects of one instance being built, by pre-order index and by path from the root.
class InstanceReader final : public FieldReader {
public:
    // The path of the root, "", and the place every path starts from.
    static constexpr size_t kRootPath = 0;

    // Keeps a reference to the list, not a copy, so the list must outlive the reader.
    explicit InstanceReader(const std::vector<ObjectRef>& externals) : externals_(externals) {}

    // Records an object named `name` below the object whose path place is `parentPath`, and
    // answers the object's own path place. The paths form a tree of slash-separated names with
    // the first object of a path at each place, so no object's whole path is ever spelled out.
    size_t AddObject(size_t parentPath, std::string_view name, SceneObject* object) {
        // The first object added is the root: byIndex_ is still empty, so its name is ignored and
        // it takes the root place. With children "A" and then "B" below "A", the places are 0, 1
        // and 2. A second "A" under the root walks to place 1 again, and so path "A" keeps meaning
        // the first one.
        size_t place = kRootPath;
        // A path joins its parent's with "/" unless the parent's is empty; the root's is "".
        if (!byIndex_.empty() && !(parentPath == kRootPath && name.empty())) place = Walk(parentPath, name, true);
        if (firstAt_[place] == nullptr) firstAt_[place] = object;  // the first object of a path wins
        byIndex_.push_back(object);
        return place;
    }

    // Separates "no object" from "cannot be resolved", as both return null: JSON null leaves `ok`
    // true, a failed lookup sets it false. A value with a "component" key is refused, since it
    // names a component and not an object.
    SceneObject* ResolveObject(const nlohmann::json& value, bool& ok) override {
        ok = true;
        if (value.is_null()) return nullptr;
        if (value.is_object() && !value.contains("component")) {
            SceneObject* o = Locate(value);
            if (o != nullptr) return o;
        }
        ok = false;
        return nullptr;
    }

    // Resolves to a component of the named type on the object that Locate finds. After the null
    // case `ok` is set false and raised again only on success, so each early return reports
    // failure.
    Component* ResolveComponent(const nlohmann::json& value, ComponentTypeId type, bool& ok) override {
        ok = true;
        if (value.is_null()) return nullptr;
        ok = false;
        if (!value.is_object()) return nullptr;
        const auto typeName = value.find("component");
        if (typeName == value.end() || !typeName->is_string()) return nullptr;
        const auto& registry = ComponentTypeRegistry::Instance();
        const ComponentTypeId named = registry.Find(typeName->get<std::string>());
        if (named == kNoComponentType) return nullptr;
        // Keeps a reference to an unrelated type out of the field. When the caller passes
        // kNoComponentType, no particular type is demanded.
        if (type != kNoComponentType && !registry.DerivesFrom(named, type)) return nullptr;
        if (const auto ext = value.find("external"); ext != value.end()) {
            if (!ext->is_number_unsigned() || ext->get<size_t>() >= externals_.size()) return nullptr;
            // The externals list holds plain objects, so the cast sorts out entries that are not
            // components; a null entry stays null and fails too.
            Component* c = dynamic_cast<Component*>(externals_[ext->get<size_t>()].Get());
            ok = c != nullptr;
            return c;
        }
        SceneObject* o = Locate(value);
        if (o == nullptr) return nullptr;
        // Without "index" the first match is meant. SubtreeWriter omits the key for position 0 and
        // counts in the same GetComponents list, so both sides must keep using that list.
        size_t index = 0;
        if (const auto it = value.find("index"); it != value.end()) {
            if (!it->is_number_unsigned()) return nullptr;
            index = it->get<size_t>();
        }
        const auto candidates = o->GetComponents(named);
        if (index >= candidates.size()) return nullptr;
        ok = true;
        return candidates[index];
    }

private:
    // Tries "node", then "external", then "object". The first two are decisive when present: an
    // out-of-range "node" gives null and does not fall back to the path.
    SceneObject* Locate(const nlohmann::json& value) {
        if (const auto node = value.find("node"); node != value.end()) {
            // Non-negative whole numbers are held as unsigned by the JSON library, so -1 and 1.5
            // fail the type test before the range is checked.
            if (node->is_number_unsigned() && node->get<size_t>() < byIndex_.size()) return byIndex_[node->get<size_t>()];
            return nullptr;
        }
        if (const auto ext = value.find("external"); ext != value.end()) {
            if (!ext->is_number_unsigned() || ext->get<size_t>() >= externals_.size()) return nullptr;
            return dynamic_cast<SceneObject*>(externals_[ext->get<size_t>()].Get());
        }
        if (const auto path = value.find("object"); path != value.end() && path->is_string()) {
            const std::string& text = path->get_ref<const std::string&>();
            // An empty path means the root. It must not go through Walk, which would look for a
            // child whose name is empty.
            const size_t place = text.empty() ? kRootPath : Walk(kRootPath, text, false);
            // A place may exist without an object: a node named "A/B" also makes place "A", whose
            // entry stays null unless an object with that path is added.
            return place != kNoPlace ? firstAt_[place] : nullptr;
        }
        return nullptr;
    }

    // Cannot clash with a real place, since places are indices into firstAt_.
    static constexpr size_t kNoPlace = static_cast<size_t>(-1);

    // Follows the slash-separated names of `path` from `place`, making missing places when asked.
    size_t Walk(size_t place, std::string_view path, bool make) {
        for (size_t start = 0;;) {
            const size_t slash = path.find('/', start);
            // Without a further slash the count is npos, which takes the rest of the text. For
            // "A/B" the first round gives "A" and the second "B". Empty names count too, so "A/"
            // looks for a child of "A" with an empty name.
            const std::string_view name = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
            const auto it = below_.find({place, name});
            if (it != below_.end()) {
                place = it->second;
            } else if (make) {
                // The new place is the index that the push_back below fills, so the two must stay
                // together. The key keeps a view of `path`, which therefore has to outlive the map
                // when `make` is true; a lookup stores nothing and may pass short-lived text.
                below_.emplace(std::pair{place, name}, firstAt_.size());
                place = firstAt_.size();
                firstAt_.push_back(nullptr);
            } else {
                return kNoPlace;
            }
            if (slash == std::string_view::npos) return place;
            start = slash + 1;
        }
    }

    const std::vector<ObjectRef>& externals_;
    // Names point into the template's nodes, which outlive the reader.
    std::map<std::pair<size_t, std::string_view>, size_t> below_;
    // Starts with one empty entry, the root's place, so that index 0 is valid before any object is
    // added.
    std::vector<SceneObject*> firstAt_{nullptr};
    // Filled in the order of AddObject calls, which must be pre-order for "node" numbers to match.
    std::vector<SceneObject*> byIndex_;
};

// Writes references of a live subtree: inside by pre-order index, outside as externals.
class SubtreeWriter final : public FieldWriter {
public:
    // Both arguments are kept by reference. `indices` must be complete before the first field is
    // written, or an object inside the subtree would be taken for an external one.
    SubtreeWriter(const std::unordered_map<const SceneObject*, size_t>& indices, std::vector<ObjectRef>& externals)
        : indices_(indices), externals_(externals) {}

    nlohmann::json ReferToObject(const SceneObject* object) override {
        // A reference to a destroyed object is written as null, just like an empty one.
        if (object == nullptr || !object->IsAlive()) return nullptr;
        if (const auto it = indices_.find(object); it != indices_.end()) return {{"node", it->second}};
        return {{"external", External(object)}};
    }

    nlohmann::json ReferToComponent(const Component* component) override {
        if (component == nullptr || !component->IsAlive()) return nullptr;
        const auto& registry = ComponentTypeRegistry::Instance();
        const std::string& typeName = registry.Name(component->TypeId());
        const SceneObject& owner = component->GetSceneObject();
        const auto it = indices_.find(&owner);
        // An outside component is listed itself, not through its owner, so it needs no "node" or
        // "index".
        if (it == indices_.end()) return {{"component", typeName}, {"external", External(component)}};
        const auto same = owner.GetComponents(component->TypeId());
        // Finds the position among the owner's components of this type. The second of two gives 1
        // and is written; the first gives 0 and is left out.
        size_t index = 0;
        while (index < same.size() && same[index] != component) ++index;
        json j = {{"component", typeName}, {"node", it->second}};
        if (index != 0) j["index"] = index;
        return j;
    }

private:
    // Returns the object's index in the externals list, adding it on first use, so that several
    // references to one object share an entry. Entries are never removed or reordered here, as
    // written JSON already holds their numbers.
    size_t External(const Object* object) {
        for (size_t i = 0; i < externals_.size(); ++i) {
            if (externals_[i].Get() == object) return i;
        }
        externals_.emplace_back(const_cast<Object*>(object));
        return externals_.size() - 1;
    }
    const std::unordered_map<const SceneObject*, size_t>& indices_;
    std::vector<ObjectRef>& externals_;
};

// Carries one object from pass 1 to pass 2 of Instantiate. `node` points into the template, which
// must stay unchanged meanwhile.
struct BuiltNode {
    const TemplateNode* node;
    SceneObject* object;
    std::vector<Component*> components;  // per template component; null when it could not be made
};

// Applies each field on its own: a bad or unknown one is logged under `where` and the rest still
// go in. The JSON library keeps keys sorted, so fields are set in name order, not in the order of
// the text.
void ApplyFields(Component& component, const nlohmann::json& fields, FieldReader& reader, const std::string& where) {
    const auto& registry = ComponentTypeRegistry::Instance();
    for (const auto& [name, value] : fields.items()) {
        if (name == "localEulerAngles") {
            // The name is special only on transforms. On another component it falls through to the
            // ordinary field lookup.
            if (auto* transform = dynamic_cast<Transform*>(&component)) {
                float v[3];
                if (detail::ReadFloats(value, v, 3)) {
                    transform->SetLocalEulerAngles({v[0], v[1], v[2]});
                } else {
                    Log::Error(where + ": field localEulerAngles has the wrong shape");
                }
                continue;
            }
        }
        // Looked up by the component's actual type, so a replaced transform can take fields of its
        // own type.
        const FieldInfo* field = registry.FindField(component.TypeId(), name);
        if (field == nullptr) {
            Log::Warning(where + ": unknown field '" + name + "' of " + registry.Name(component.TypeId()));
            continue;
        }
        if (!field->read(component, value, reader)) {
            Log::Error(where + ": field '" + name + "' of " + registry.Name(component.TypeId()) +
                       " has a wrong value or a reference that cannot be resolved");
        }
    }
}

// Numbers the object before its children, using the map's size as the next number: root 0, its
// first child 1, that child's first child 2, and only then the root's second child.
void CollectNodes(const SceneObject& object, std::unordered_map<const SceneObject*, size_t>& indices) {
    indices.emplace(&object, indices.size());
    const Transform& t = object.GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i) CollectNodes(t.GetChild(i)->GetSceneObject(), indices);
}

// Copies one object and its descendants into nodes. It visits children in the same order as
// CollectNodes, which makes the numbers in the references fit the resulting tree.
TemplateNode WriteNode(const SceneObject& object, FieldWriter& writer) {
    const auto& registry = ComponentTypeRegistry::Instance();
    TemplateNode node;
    node.name = object.Name();
    node.active = object.ActiveSelf();
    node.layer = object.Layer();
    node.tag = object.Tag();
    node.isStatic = object.IsStatic();
    const Transform& transform = object.GetTransform();
    node.transformType = registry.Name(transform.TypeId());
    for (const FieldInfo* field : registry.Fields(transform.TypeId())) {
        node.transformFields[field->name] = field->write(transform, writer);
    }
    for (const Component* c : object.Components()) {
        // The transform has its own place in the node; listing it here as well would make
        // Instantiate attach a second one.
        if (c == &transform) continue;
        TemplateComponent component;
        component.type = registry.Name(c->TypeId());
        component.enabled = c->Enabled();
        for (const FieldInfo* field : registry.Fields(c->TypeId())) component.fields[field->name] = field->write(*c, writer);
        node.components.push_back(std::move(component));
    }
    for (size_t i = 0; i < transform.ChildCount(); ++i) {
        node.children.push_back(WriteNode(transform.GetChild(i)->GetSceneObject(), writer));
    }
    return node;
}

}  // namespace

std::optional<ObjectTemplate> ObjectTemplate::Parse(std::string_view text, std::string& error) {
    // The depth is bounded before the parse, not by a parser callback: the callback path of the
    // JSON library costs time quadratic in the siblings of one array, and a panel may hold many.
    if (!JsonNestsWithin(text, kMaxTemplateDepth)) {
        error = "the template nests deeper than " + std::to_string(kMaxTemplateDepth) + " levels";
        return std::nullopt;
    }
    // The `false` turns off exceptions, so malformed text yields a discarded value, tested next.
    const json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        error = "the template is not valid JSON";
        return std::nullopt;
    }
    TemplateNode root;
    if (!ParseNode(j, nullptr, root, error)) return std::nullopt;
    return ObjectTemplate(std::move(root));
}

ObjectTemplate ObjectTemplate::FromObject(const SceneObject& object) {
    std::unordered_map<const SceneObject*, size_t> indices;
    // Runs before any writing because a field may refer to an object further down the tree, whose
    // number must already be known.
    CollectNodes(object, indices);
    ObjectTemplate result;
    // The writer appends to this list while WriteNode runs, so the list ends up complete beside
    // the tree that refers to it.
    SubtreeWriter writer(indices, result.externals_);
    result.root_ = WriteNode(object, writer);
    return result;
}

// Only the node tree is written. An "external" number in the text has its meaning from this
// template's externals list, which is not part of the output.
std::string ObjectTemplate::ToJson(int indent) const { return NodeToJson(root_).dump(indent); }

SceneObject& ObjectTemplate::Instantiate(Engine& engine, const glm::vec3& position, const glm::quat& rotation,
                                         Transform* parent) const {
    // Built as a root so that the pose is a world pose, then moved under the parent keeping it.
    ObjectTemplate copy(*this);
    // The copy keeps the inner call from activating the object at the end of its pass 3, so
    // nothing wakes before the pose and parent are set. The real active state comes from the
    // unchanged root_ below.
    copy.root_.active = false;
    SceneObject& object = copy.Instantiate(engine, nullptr, false);
    object.GetTransform().SetPositionAndRotation(position, rotation);
    // Has to follow the pose: `true` keeps the world pose just set while the object moves under
    // its parent.
    if (parent != nullptr) object.GetTransform().SetParent(parent, true);
    object.SetActive(root_.active);
    return object;
}

// Builds the tree in three passes and returns its root. Unknown types and unusable fields are
// logged and skipped, so an object comes back even when parts of it are left out.
SceneObject& ObjectTemplate::Instantiate(Engine& engine, Transform* parent, bool worldPositionStays) const {
    const auto& registry = ComponentTypeRegistry::Instance();
    InstanceReader reader(externals_);
    std::vector<BuiltNode> built;

    // Pass 1: objects and components, all under an inactive root so nothing wakes yet.
    struct Work {
        const TemplateNode* node;
        Transform* parent;
        size_t parentPath;
    };
    // An explicit stack replaces recursion here. The root's parent is null at first; the caller's
    // parent is set once the root is inactive.
    std::vector<Work> stack{{&root_, nullptr, InstanceReader::kRootPath}};
    SceneObject* root = nullptr;
    while (!stack.empty()) {
        // Taken out by value, because the pop and the later pushes would invalidate a reference
        // into the vector.
        const Work work = std::move(stack.back());
        stack.pop_back();
        const TemplateNode& node = *work.node;
        SceneObject& object = engine.CreateObject(node.name, work.parent);
        if (root == nullptr) {
            root = &object;
            // Must come before components are attached. The node's own active flag is held back
            // until pass 3, while descendants get theirs at once, as the inactive root keeps them
            // asleep.
            object.SetActive(false);
            if (parent != nullptr) object.GetTransform().SetParent(parent, worldPositionStays);
        } else {
            object.SetActive(node.active);
        }
        object.SetLayer(node.layer);
        object.SetTag(node.tag);
        object.SetStatic(node.isStatic);
        if (node.transformType != "Transform") {
            const ComponentTypeId type = registry.Find(node.transformType);
            std::unique_ptr<Component> made = type != kNoComponentType ? registry.Create(type) : nullptr;
            // A registered type that is not a transform fails this cast as well; the object then
            // keeps its plain transform and `made` frees the rejected component.
            if (dynamic_cast<Transform*>(made.get()) != nullptr) {
                object.ReplaceTransform(std::unique_ptr<Transform>(static_cast<Transform*>(made.release())));
            } else {
                Log::Error(node.name + ": transform type '" + node.transformType + "' is unknown");
            }
        }
        const size_t path = reader.AddObject(work.parentPath, node.name, &object);
        BuiltNode entry{&node, &object, {}};
        for (const TemplateComponent& tc : node.components) {
            const ComponentTypeId type = registry.Find(tc.type);
            Component* component = nullptr;
            if (type == kNoComponentType) {
                Log::Error(node.name + ": the component type '" + tc.type + "' is unknown; it is left out");
            } else if (auto made = registry.Create(type)) {
                component = object.Attach(std::move(made));
                if (component != nullptr) component->SetEnabled(tc.enabled);
            }
            // Null is stored too, so that index i means the same component here and in
            // node.components during pass 2.
            entry.components.push_back(component);
        }
        built.push_back(std::move(entry));
        // Pushed in reverse so that the first child is popped first, together with its whole
        // subtree. For children a and b this visits a, a's descendants, then b, matching
        // CollectNodes.
        for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) {
            // The transform's address is taken after any ReplaceTransform above, so children
            // attach to the final transform.
            stack.push_back({&*it, &object.GetTransform(), path});
        }
    }

    // Pass 2: authored values, now that every reference has its target.
    for (const BuiltNode& entry : built) {
        ApplyFields(entry.object->GetTransform(), entry.node->transformFields, reader, entry.node->name);
        for (size_t i = 0; i < entry.components.size(); ++i) {
            if (entry.components[i] != nullptr) {
                ApplyFields(*entry.components[i], entry.node->components[i].fields, reader, entry.node->name);
            }
        }
    }
    if (parent != nullptr && worldPositionStays) {
        // The authored pose counts as a world pose.
        Transform& t = root->GetTransform();
        // The fields set local values under the parent. An authored x of 1 below an unrotated,
        // unscaled parent at x 10 would end at world x 11; reapplying it as a world pose puts it
        // at 1.
        const glm::vec3 position = t.LocalPosition();
        const glm::quat rotation = t.LocalRotation();
        t.SetPositionAndRotation(position, rotation);
    }

    // Pass 3: wake the tree.
    root->SetActive(root_.active);
    return *root;
}

}  // namespace engine
