/*
 * Carries engine components into Lua with the class that fits their registered type, and binds the
 * members of Object, Component and Transform. Wrap asks the registry for an instance's type id,
 * ClassOf turns the id into a descriptor, and the result is tracked by slot and generation so that
 * a destroyed component can be recognised. Descriptors come from the BoundClasses table where it
 * has the name and are otherwise made here and kept. Register describes the known types first,
 * then registers the three libraries, bases before derived classes.
 */
#include "scripting/ComponentWrap.h"

#include <deque>
#include <string>
#include <vector>

#include "engine/ComponentTypeRegistry.h"
#include "engine/SceneObject.h"
#include "scripting/BoundClasses.h"
#include "scripting/LuaGlue.h"
#include "scripting/SceneObjectWrap.h"

namespace client {
namespace {

using engine::Component;
using engine::ComponentTypeRegistry;
using engine::SceneObject;
using engine::Transform;

// Descriptors made for engine types that no binding names; they live as long as the process.
struct MadeClass {
  std::string luaName;
  std::string qualifiedName;
  HostClass type;
};
// A deque, because growing it at the end leaves existing elements where they are: the cache, other
// descriptors' base pointers and wrapped objects all refer to them by address.
std::deque<MadeClass>& MadeClasses() {
  static std::deque<MadeClass> classes;
  return classes;
}
// The descriptor of each registered type by its id, null until first asked for.
std::vector<const HostClass*>& ClassCache() {
  static std::vector<const HostClass*> cache;
  return cache;
}
// Types registered after the scripts start (met on first use) take their places in this room.
constexpr size_t kLateTypeRoom = 64;

std::string GetName(Component* c) { return c->Name(); }
SceneObject* GetGameObject(Component* c) { return &c->GetSceneObject(); }
Transform* GetTransform(Component* c) { return &c->GetSceneObject().GetTransform(); }
bool GetEnabled(Component* c) { return c->Enabled(); }
void SetEnabled(Component* c, bool enabled) { c->SetEnabled(enabled); }
int GetInstanceID(Component* c) { return c->InstanceId(); }

// Object.Destroy(obj): a null or dead object is ignored, as the engine does.
int Destroy(lua_State* L) {
  const HostObject object = LuaScriptMgr::GetLuaObject(L, 1);
  if (object.IsAlive() && object.type != nullptr &&
      (object.type->IsClassOf(&BoundClasses::Get("SceneObject")) ||
       object.type->IsClassOf(&BoundClasses::Get("Component")))) {
    // The pointer is cast first to the class it was wrapped as and only then up to Object, since a
    // base may sit at a different address within the object. Objects of other classes are left
    // alone.
    engine::Object::Destroy(static_cast<engine::Object*>(
        object.type->IsClassOf(&BoundClasses::Get("SceneObject"))
            ? static_cast<engine::Object*>(static_cast<SceneObject*>(object.pointer))
            : static_cast<engine::Object*>(static_cast<Component*>(object.pointer))));
  }
  return 0;
}

const LuaMethod kObjectMethods[] = {
    {"Destroy", &Destroy},
};

const LuaMethod kComponentMethods[] = {
    {"GetInstanceID", &LuaGlue::Method<&GetInstanceID>},
};
// Only enabled has a setter; the others pass null in its place.
const LuaField kComponentFields[] = {
    {"name", &LuaGlue::Getter<"name", &GetName>, nullptr},
    {"gameObject", &LuaGlue::Getter<"gameObject", &GetGameObject>, nullptr},
    {"transform", &LuaGlue::Getter<"transform", &GetTransform>, nullptr},
    {"enabled", &LuaGlue::Getter<"enabled", &GetEnabled>, &LuaGlue::Setter<"enabled", &SetEnabled>},
};

}  // namespace

const HostClass& LuaClassOf<engine::Component>::Type() { return BoundClasses::Get("Component"); }
const HostClass& LuaClassOf<engine::Transform>::Type() { return BoundClasses::Get("Transform"); }

// Gives the same descriptor for an id each time. The first request looks the name up in the bound
// classes, and failing that makes a descriptor; later ones read the cache.
const HostClass& ComponentWrap::ClassOf(engine::ComponentTypeId type) {
  const ComponentTypeRegistry& registry = ComponentTypeRegistry::Instance();
  // An id the registry never gave names no type: it crosses as a plain component.
  if (type < 0 || static_cast<size_t>(type) >= registry.Count()) return BoundClasses::Get("Component");
  std::vector<const HostClass*>& cache = ClassCache();
  const auto slot = static_cast<size_t>(type);
  if (slot < cache.size() && cache[slot] != nullptr) {
    return *cache[slot];
  }
  const std::string& name = registry.Name(type);
  // A type registered without a name can't be looked up and crosses as a plain Component.
  const HostClass* found = name.empty() ? &BoundClasses::Get("Component") : BoundClasses::Find(name);
  if (found == nullptr) {
    const engine::ComponentTypeId base = registry.Base(type);
    // Describes the base first, by recursion up to a bound class or a type without a base. A type
    // Foo that no binding names, with base Behaviour, becomes engine.Foo with the bound Behaviour
    // as its base.
    const HostClass& baseClass =
        base == engine::kNoComponentType ? BoundClasses::Get("Component") : ClassOf(base);
    MadeClass& made = MadeClasses().emplace_back();
    made.luaName = name;
    made.qualifiedName = "engine." + name;
    made.type = HostClass{made.luaName, made.qualifiedName, &baseClass};
    found = &made.type;
  }
  // The size is checked again here because the recursion for the base may already have grown the
  // cache. The range check at the top ensures that the registry's count covers this slot.
  if (slot >= cache.size()) cache.resize(registry.Count());
  cache[slot] = found;
  return *found;
}

void ComponentWrap::DescribeRegisteredTypes() {
  const ComponentTypeRegistry& registry = ComponentTypeRegistry::Instance();
  // Reserves without filling: with 100 types registered, the cache can grow to 164 entries before
  // it has to reallocate.
  ClassCache().reserve(registry.Count() + kLateTypeRoom);
  for (engine::ComponentTypeId type = 0; static_cast<size_t>(type) < registry.Count(); ++type) {
    // A type registered on first use may still be registered under its own name and base.
    const engine::ComponentTypeInfo* info = registry.Info(type);
    // ClassOf keeps its first answer for good, so describing an automatic type now would fix a
    // name and base that may yet change.
    if (info != nullptr && !info->automatic) ClassOf(type);
  }
}

// Looks up by the short Lua name, not the dotted path, which is also the name ClassOf matches on
// the way out.
engine::ComponentTypeId ComponentWrap::TypeOf(const HostClass& type) {
  return ComponentTypeRegistry::Instance().Find(type.luaName);
}

// Asks by slot and generation rather than through the stored pointer, which may no longer point at
// a live object.
bool ComponentWrap::Alive(std::uint32_t slot, std::uint32_t generation) {
  return engine::Object::Resolve(slot, generation) != nullptr;
}

// Uses the type of the instance itself, so a Component pointer to an Animation crosses as
// Animation. The component must not be null, as it is dereferenced at once.
HostObject ComponentWrap::Wrap(engine::Component* component) {
  const engine::ComponentTypeId type = ComponentTypeRegistry::Instance().IdOfInstance(*component);
  return HostObject::Tracked(component, ClassOf(type), &Alive, component->SlotIndex(),
                             component->SlotGeneration());
}

void ComponentWrap::Register(lua_State* L) {
  DescribeRegisteredTypes();
  LuaScriptMgr::RegisterLib(L, "Object", BoundClasses::Get("Object"), kObjectMethods, {}, nullptr);
  const HostClass& component = BoundClasses::Get("Component");
  LuaScriptMgr::RegisterLib(L, "Component", component, kComponentMethods, kComponentFields, component.base);
  const HostClass& transform = BoundClasses::Get("Transform");
  LuaScriptMgr::RegisterLib(L, "Transform", transform, {}, {}, transform.base);
}

}  // namespace client
