/*
 * Binds engine scene objects to Lua: a method table and a field table, registered together as one
 * class, route script access to the object and, for its spatial members, to its transform. Simple
 * functions take typed C++ arguments through the LuaGlue templates; those with optional arguments,
 * several results or errors of their own read the Lua stack directly. Objects cross as tracked
 * handles with a slot and generation, so a destroyed object can be recognised before its pointer
 * is used. The component functions take numeric class ids and resolve them to engine component
 * types.
 */
#include "scripting/SceneObjectWrap.h"

#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "scripting/BoundClasses.h"
#include "scripting/ComponentWrap.h"
#include "scripting/WrapClassID.h"
#include "scripting/LuaGlue.h"
#include "scripting/LuaScriptMgr.h"

namespace client {
namespace {

using engine::SceneObject;
using engine::Transform;

// Wrap stores this in the handle as its liveness test. The generation tells the original object
// from a later one that occupies the same slot.
bool EngineObjectAlive(std::uint32_t slot, std::uint32_t generation) {
  return engine::Object::Resolve(slot, generation) != nullptr;
}

// Null passes through, so the results of Parent() and Find() can be handed over unchecked.
SceneObject* ObjectOf(const Transform* transform) {
  return transform != nullptr ? &transform->GetSceneObject() : nullptr;
}

SceneObject* GetChild(SceneObject* self, int index) {
  Transform& transform = self->GetTransform();
  // Indices count from 0, not from 1 as Lua arrays do: with three children 0 to 2 are valid, and
  // -1 or 3 answers null. The sign is tested before the cast because a negative int would turn
  // into a huge unsigned value.
  if (index < 0 || static_cast<std::size_t>(index) >= transform.ChildCount()) {
    return nullptr;
  }
  return ObjectOf(transform.GetChild(static_cast<std::size_t>(index)));
}

void SetAsFirstSibling(SceneObject* self) { self->GetTransform().SetAsFirstSibling(); }
void SetAsLastSibling(SceneObject* self) { self->GetTransform().SetAsLastSibling(); }

// Changing the state only when it differs spares the engine its activation walk.
void SetActive(SceneObject* self, bool active) {
  if (self->ActiveSelf() != active) {
    self->SetActive(active);
  }
}

// The transform's members that the scene object carries name their errors after the transform,
// where the scripts' authors know them from.
template <FixedString Name, int Count, auto Fn>
int TransformMethod(lua_State* L) {
  // Count includes self, so 1 stands for a call without arguments, such as
  // obj:SetAsFirstSibling(). The test comes before the glue so that the error carries the
  // transform's name.
  if (lua_gettop(L) != Count) {
    return luaL_error(L, "invalid arguments to method: Transform.%s", Name.c_str());
  }
  return LuaGlue::Method<Fn>(L);
}

int TransformPoint(lua_State* L) {
  const int count = lua_gettop(L);
  glm::vec3 point(0.0f);
  // Self is at 1, so a count of 4 is the x, y, z form and 2 the vector form. The argument shape is
  // checked before self is read, so a malformed call on a null object reports its arguments first.
  if (count == 4 && LuaScriptMgr::CheckTypes(L, 2, LuaTypes::Number, LuaTypes::Number, LuaTypes::Number)) {
    point = glm::vec3(LuaScriptMgr::GetNumber(L, 2), LuaScriptMgr::GetNumber(L, 3), LuaScriptMgr::GetNumber(L, 4));
  } else if (count == 2 && LuaScriptMgr::CheckTypes(L, 2, LuaTypes::Vector3)) {
    point = LuaScriptMgr::GetVector3(L, 2);
  } else {
    return luaL_error(L, "invalid arguments to method: Transform.TransformPoint");
  }
  SceneObject* self =
      LuaScriptMgr::GetEngineObjectSelf(L, 1, LuaClassOf<SceneObject>::Type()).As<SceneObject>();
  LuaScriptMgr::Push(L, self->GetTransform().TransformPoint(point));
  return 1;
}

// Members with a fixed count that the generic glue does not check: a wrong count is the
// argument-count error.
template <FixedString Name, int Count, lua_CFunction Body>
int Counted(lua_State* L) {
  // Must come before Body, which would otherwise run with missing or surplus arguments.
  LuaScriptMgr::CheckArgsCount(L, Count, Name.c_str());
  return Body(L);
}

// The plain-number reads answer several results, so they are written against the stack.
template <bool WithY, glm::vec3 (*Read)(const Transform&)>
int PushComponents(lua_State* L) {
  SceneObject* self = LuaScriptMgr::GetEngineObjectSelf(L, 1, LuaClassOf<SceneObject>::Type()).As<SceneObject>();
  // Read once, so the pushed numbers belong to the same moment. For (1, 2, 3) the results are 1,
  // 2, 3 with WithY and 1, 3 without; the returned count has to match the pushes.
  const glm::vec3 v = Read(self->GetTransform());
  lua_pushnumber(L, v.x);
  if (WithY) {
    lua_pushnumber(L, v.y);
  }
  lua_pushnumber(L, v.z);
  return WithY ? 3 : 2;
}
glm::vec3 ReadPosition(const Transform& t) { return t.Position(); }
glm::vec3 ReadForward(const Transform& t) { return t.Forward(); }

SceneObject* Find(std::string_view name) {
  engine::Engine* current = engine::Engine::Current();
  // Without a running engine the answer is null, as for a name that is not found, and not an
  // error.
  return current != nullptr ? current->GetSceneManager().FindObject(name) : nullptr;
}

// `__eq`: a destroyed object and a value that is no engine object both count as null.
int Equals(lua_State* L) {
  const HostObject a = LuaScriptMgr::GetLuaObject(L, 1);
  const HostObject b = LuaScriptMgr::GetLuaObject(L, 2);
  // Comparing the stored pointers alone would not do: two different destroyed objects must compare
  // equal, and a dead handle must not match a new object at the same address.
  const void* left = a.IsAlive() ? a.pointer : nullptr;
  const void* right = b.IsAlive() ? b.pointer : nullptr;
  lua_pushboolean(L, left == right);
  return 1;
}

glm::vec3 GetPosition(SceneObject* s) { return s->GetTransform().Position(); }
void SetPosition(SceneObject* s, glm::vec3 v) { s->GetTransform().SetPosition(v); }
glm::vec3 GetLocalPosition(SceneObject* s) { return s->GetTransform().LocalPosition(); }
void SetLocalPosition(SceneObject* s, glm::vec3 v) { s->GetTransform().SetLocalPosition(v); }
glm::vec3 GetForward(SceneObject* s) { return s->GetTransform().Forward(); }
void SetForward(SceneObject* s, glm::vec3 v) {
  // A zero vector has no direction to face, so the current rotation is kept.
  if (v != glm::vec3(0.0f)) {
    s->GetTransform().SetForward(v);
  }
}
glm::quat GetRotation(SceneObject* s) { return s->GetTransform().Rotation(); }
void SetRotation(SceneObject* s, glm::quat q) { s->GetTransform().SetRotation(q); }
glm::quat GetLocalRotation(SceneObject* s) { return s->GetTransform().LocalRotation(); }
void SetLocalRotation(SceneObject* s, glm::quat q) { s->GetTransform().SetLocalRotation(q); }
glm::vec3 GetLocalScale(SceneObject* s) { return s->GetTransform().LocalScale(); }
void SetLocalScale(SceneObject* s, glm::vec3 v) { s->GetTransform().SetLocalScale(v); }
SceneObject* GetParent(SceneObject* s) { return ObjectOf(s->GetTransform().Parent()); }
// Null is accepted here and passed on as no parent, whereas the SetParent method raises an error
// for it.
void SetParentProperty(SceneObject* s, SceneObject* parent) {
  s->GetTransform().SetParent(parent != nullptr ? &parent->GetTransform() : nullptr);
}
int GetChildCount(SceneObject* s) { return static_cast<int>(s->GetTransform().ChildCount()); }
int GetLayer(SceneObject* s) { return s->Layer(); }
void SetLayer(SceneObject* s, int layer) { s->SetLayer(layer); }
bool GetActiveSelf(SceneObject* s) { return s->ActiveSelf(); }
bool GetActiveInHierarchy(SceneObject* s) { return s->ActiveInHierarchy(); }
bool GetIsStatic(SceneObject* s) { return s->IsStatic(); }
void SetIsStatic(SceneObject* s, bool value) { s->SetStatic(value); }
const std::string& GetTag(SceneObject* s) { return s->Tag(); }
void SetTag(SceneObject* s, std::string tag) { s->SetTag(std::move(tag)); }
const std::string& GetName(SceneObject* s) { return s->Name(); }
void SetName(SceneObject* s, std::string name) { s->SetName(std::move(name)); }
// Lets scripts read gameObject without first asking whether they hold a component or the object
// itself.
SceneObject* GetGameObject(SceneObject* s) { return s; }


// The component functions name classes by their WrapClassID; an id without a class (or a class
// the engine does not have) is the GetComponent error.
[[noreturn]] void RaiseComponentError(lua_State* L, const char* method) {
  luaL_error(L, "invalid arguments to method: SceneObject.%s", method);
  // Never reached, since luaL_error does not return; it is there because luaL_error is declared to
  // return an int, which would break the noreturn promise.
  std::abort();
}

engine::ComponentTypeId ComponentTypeAt(lua_State* L, int pos) {
  // The type test is strict: the string "5" is refused although Lua could convert it. A known
  // class may still give kNoComponentType, which is no error here; callers test for it and answer
  // nil or an empty array. The error says GetComponent whichever function asked.
  const HostClass* type =
      lua_type(L, pos) == LUA_TNUMBER ? WrapClassID::GetClassType(LuaScriptMgr::GetInt32(L, pos)) : nullptr;
  if (type == nullptr) {
    RaiseComponentError(L, "GetComponent");
  }
  return ComponentWrap::TypeOf(*type);
}

SceneObject* SelfAt(lua_State* L) {
  return LuaScriptMgr::GetEngineObjectSelf(L, 1, LuaClassOf<SceneObject>::Type()).As<SceneObject>();
}

void PushComponent(lua_State* L, engine::Component* component) {
  LuaStack<engine::Component*>::Push(L, component);
}

template <bool InChildren>
int GetComponentOne(lua_State* L) {
  if (lua_gettop(L) != 2) {
    // The two variants word a wrong argument count differently: the children variant reports the
    // expected count, the plain one the GetComponent error.
    if (InChildren) {
      LuaScriptMgr::CheckArgsCount(L, 2, "SceneObject.GetComponentInChildren");
    }
    RaiseComponentError(L, "GetComponent");
  }
  // Self is read before the class id, so with both wrong the error is about self.
  SceneObject* self = SelfAt(L);
  const engine::ComponentTypeId type = ComponentTypeAt(L, 2);
  // Stays null for a class without an engine type, so the script sees the same answer as for a
  // component that is not attached.
  engine::Component* found = nullptr;
  if (type != engine::kNoComponentType) {
    found = InChildren ? self->GetComponentInChildren(type) : self->GetComponent(type);
  }
  PushComponent(L, found);
  return 1;
}

template <bool InChildren>
int GetComponentAll(lua_State* L) {
  if (lua_gettop(L) != 2) {
    RaiseComponentError(L, InChildren ? "GetComponentsInChildren" : "GetComponents");
  }
  SceneObject* self = SelfAt(L);
  const engine::ComponentTypeId type = ComponentTypeAt(L, 2);
  // An array is pushed even when nothing matches, so scripts can iterate over the result without a
  // nil test.
  LuaValues components;
  if (type != engine::kNoComponentType) {
    const std::vector<engine::Component*> found =
        InChildren ? self->GetComponentsInChildren(type) : self->GetComponents(type);
    components.reserve(found.size());
    for (engine::Component* component : found) {
      components.emplace_back(LuaClassOf<engine::Component>::Wrap(component));
    }
  }
  // The array's element class is the common component base, whichever class was asked for; each
  // element is a handle of its own.
  LuaScriptMgr::PushArray(L, std::move(components), LuaType::Class(LuaClassOf<engine::Component>::Type()));
  return 1;
}

// An object has one transform: asking for a transform type answers it, a UI rectangle taking the
// plain transform's place first, as the engine's widgets make theirs. Attached as a second
// component it would be refused, and the scripts' AddComponent of the rectangle class answered nil.
engine::Component* AddTransform(SceneObject& self, engine::ComponentTypeId type) {
  engine::ComponentTypeRegistry& registry = engine::ComponentTypeRegistry::Instance();
  engine::Transform& transform = self.GetTransform();
  // Derivation counts, not just equality: asking for the plain transform class on an object that
  // has a UI rectangle answers that rectangle.
  if (registry.DerivesFrom(registry.IdOfInstance(transform), type)) return &transform;
  // The rectangle takes the old transform's place, so `transform` is not used past this point.
  // Other transform classes the object does not already have fall through to null.
  if (type == registry.IdOf<engine::ui::RectTransform>()) return &engine::ui::EnsureRectTransform(self);
  return nullptr;
}

template <bool Smart>
int AddComponent(lua_State* L) {
  if (lua_gettop(L) != 2) {
    LuaScriptMgr::CheckArgsCount(L, 2, Smart ? "SceneObject.SmartAddComponent" : "SceneObject.AddComponent");
  }
  SceneObject* self = SelfAt(L);
  const engine::ComponentTypeId type = ComponentTypeAt(L, 2);
  engine::Component* component = nullptr;
  engine::ComponentTypeRegistry& registry = engine::ComponentTypeRegistry::Instance();
  // Transform classes are split off first, for both variants, because they must not reach the
  // engine's AddComponent.
  if (type != engine::kNoComponentType && registry.DerivesFrom(type, registry.IdOf<engine::Transform>())) {
    component = AddTransform(*self, type);
  } else if (type != engine::kNoComponentType) {
    // The smart variant reuses a component that is already there, so calling it twice yields the
    // same one; the plain variant asks the engine for a new one on each call.
    component = Smart ? self->GetComponent(type) : nullptr;
    if (component == nullptr) {
      component = self->AddComponent(type);
    }
  }
  PushComponent(L, component);
  return 1;
}

// SetParent reads both objects leniently and names its own errors.
int SetParent(lua_State* L) {
  const int count = lua_gettop(L);
  // Self counts as well: 2 is SetParent(parent) and 3 adds the flag for keeping the world
  // position.
  if (count != 2 && count != 3) {
    return luaL_error(L, "invalid arguments to method: Transform.SetParent");
  }
  const HostObject selfObject = LuaScriptMgr::GetLuaObject(L, 1);
  const HostObject parentObject = LuaScriptMgr::GetLuaObject(L, 2);
  const HostClass& type = LuaClassOf<SceneObject>::Type();
  // IsAlive is asked first, since an empty handle has no class to query. A live object of another
  // class is treated as null, which leads to the named errors below instead of a wrong cast.
  SceneObject* self = selfObject.IsAlive() && selfObject.type->IsClassOf(&type) ? selfObject.As<SceneObject>() : nullptr;
  SceneObject* parent =
      parentObject.IsAlive() && parentObject.type->IsClassOf(&type) ? parentObject.As<SceneObject>() : nullptr;
  if (self == nullptr) {
    return luaL_error(L, "Method SetParent can not be indexed to a null value");
  }
  if (parent == nullptr) {
    return luaL_error(L, "Method SetParent's param is null");
  }
  Transform& transform = self->GetTransform();
  Transform& parentTransform = parent->GetTransform();
  if (count == 3) {
    const bool worldPositionStays = lua_toboolean(L, 3) != 0;
    // Parenting an object to itself is ignored. With the flag given, the call goes through even if
    // the parent is unchanged.
    if (&transform != &parentTransform) {
      transform.SetParent(&parentTransform, worldPositionStays);
    }
  } else if (transform.Parent() != &parentTransform) {
    // Without the flag the world position is kept, and a parent that is already set is left alone.
    transform.SetParent(&parentTransform, true);
  }
  return 0;
}

// New(), New(name) or New(name, class ids...): a new root object in the active scene.
int New(lua_State* L) {
  const int count = lua_gettop(L);
  // Strictly a string: New(5) is refused, although Lua would convert the number.
  if (count >= 1 && lua_type(L, 1) != LUA_TSTRING) {
    return luaL_error(L, "invalid arguments to method: SceneObject.New");
  }
  // The ids are all checked before anything is created, so a bad id in the last place leaves no
  // half-built object in the scene.
  for (int pos = 2; pos <= count; ++pos) {
    if (lua_type(L, pos) != LUA_TNUMBER || WrapClassID::GetClassType(LuaScriptMgr::GetInt32(L, pos)) == nullptr) {
      return luaL_error(L, "invalid arguments to method: SceneObject.New");
    }
  }
  if (engine::Engine::Current() == nullptr) {
    return luaL_error(L, "invalid arguments to method: SceneObject.New");
  }
  SceneObject* created = nullptr;
  {
    // The inner block ends the string's life before the Lua calls below, which can raise errors
    // and jump past destructors.
    const std::string name = count >= 1 ? lua_tostring(L, 1) : "New Game Object";
    created = &SceneObject::Create(name);
  }
  for (int pos = 2; pos <= count; ++pos) {
    // The class pointer can be dereferenced because the first loop has already refused ids without
    // a class. Classes without an engine type are skipped silently.
    const engine::ComponentTypeId type = ComponentWrap::TypeOf(*WrapClassID::GetClassType(LuaScriptMgr::GetInt32(L, pos)));
    if (type != engine::kNoComponentType) {
      created->AddComponent(type);
    }
  }
  LuaStack<SceneObject*>::Push(L, created);
  return 1;
}

// The first playing state of the legacy animation component, in its state order; "" when no clip
// plays or the object has no such component.
std::string GetCurAnimation(SceneObject* self) {
  const engine::Animation* animation = self->GetComponent<engine::Animation>();
  if (animation == nullptr) {
    return "";
  }
  for (const engine::AnimationState& state : animation->States()) {
    // An enabled state counts as playing; with several enabled, the earliest in the list is
    // answered.
    if (state.enabled) {
      return state.name;
    }
  }
  return "";
}

// `transform` of a null object asks the scripts for a traceback and answers nil, without an error.
int GetTransformProperty(lua_State* L) {
  const HostObject object = LuaScriptMgr::GetLuaObject(L, 1);
  SceneObject* self = object.IsAlive() && object.type->IsClassOf(&LuaClassOf<SceneObject>::Type())
                          ? object.As<SceneObject>()
                          : nullptr;
  if (self == nullptr) {
    // This getter can run while no script manager exists; then the traceback is left out and nil
    // is still answered.
    if (LuaScriptMgr::HasInstance()) {
      LuaScriptMgr::Instance().CallOnTraceBack();
    }
    lua_pushnil(L);
    return 1;
  }
  LuaStack<Transform*>::Push(L, &self->GetTransform());
  return 1;
}

// The strings are the names scripts call, so changing one breaks its callers. Entries through
// LuaGlue::Method take the object as their first argument; Find goes through LuaGlue::Static, so
// its single counted argument is the name to look for. The templated entries share one body, and
// their flags pick the variant.
const LuaMethod kMethods[] = {
    {"SetParent", &SetParent},
    {"FindChild", &LuaGlue::Method<&SceneObjectWrap::FindChild>},
    {"GetChild", &LuaGlue::Method<&GetChild>},
    {"TransformPoint", &TransformPoint},
    {"SetAsFirstSibling", &TransformMethod<"SetAsFirstSibling", 1, &SetAsFirstSibling>},
    {"SetAsLastSibling", &TransformMethod<"SetAsLastSibling", 1, &SetAsLastSibling>},
    {"PositionXYZ", &PushComponents<true, &ReadPosition>},
    {"PositionXZ", &PushComponents<false, &ReadPosition>},
    {"ForwardXYZ", &PushComponents<true, &ReadForward>},
    {"ForwardXZ", &PushComponents<false, &ReadForward>},
    {"GetComponent", &GetComponentOne<false>},
    {"GetCurAnimation", &LuaGlue::Method<&GetCurAnimation>},
    {"GetComponentInChildren", &GetComponentOne<true>},
    {"GetComponents", &GetComponentAll<false>},
    {"GetComponentsInChildren", &GetComponentAll<true>},
    {"SetActive", &LuaGlue::Method<&SetActive>},
    {"AddComponent", &AddComponent<false>},
    {"SmartAddComponent", &AddComponent<true>},
    {"Find", &Counted<"SceneObject.Find", 1, &LuaGlue::Static<&Find>>},
    {"New", &New},
    {"__eq", &Equals},
};

// Each row is name, getter, setter; a null setter marks a field without a write function.
// activeSelf is one of these, and scripts change it through the SetActive method instead. The
// transform row uses a hand-written getter because it has to answer nil for a null object.
const LuaField kFields[] = {
    {"position", &LuaGlue::Getter<"position", &GetPosition>, &LuaGlue::Setter<"position", &SetPosition>},
    {"localPosition", &LuaGlue::Getter<"localPosition", &GetLocalPosition>, &LuaGlue::Setter<"localPosition", &SetLocalPosition>},
    {"forward", &LuaGlue::Getter<"forward", &GetForward>, &LuaGlue::Setter<"forward", &SetForward>},
    {"rotation", &LuaGlue::Getter<"rotation", &GetRotation>, &LuaGlue::Setter<"rotation", &SetRotation>},
    {"localRotation", &LuaGlue::Getter<"localRotation", &GetLocalRotation>, &LuaGlue::Setter<"localRotation", &SetLocalRotation>},
    {"localScale", &LuaGlue::Getter<"localScale", &GetLocalScale>, &LuaGlue::Setter<"localScale", &SetLocalScale>},
    {"parent", &LuaGlue::Getter<"parent", &GetParent>, &LuaGlue::Setter<"parent", &SetParentProperty>},
    {"childCount", &LuaGlue::Getter<"childCount", &GetChildCount>, nullptr},
    {"transform", &GetTransformProperty, nullptr},
    {"layer", &LuaGlue::Getter<"layer", &GetLayer>, &LuaGlue::Setter<"layer", &SetLayer>},
    {"activeSelf", &LuaGlue::Getter<"activeSelf", &GetActiveSelf>, nullptr},
    {"activeInHierarchy", &LuaGlue::Getter<"activeInHierarchy", &GetActiveInHierarchy>, nullptr},
    {"isStatic", &LuaGlue::Getter<"isStatic", &GetIsStatic>, &LuaGlue::Setter<"isStatic", &SetIsStatic>},
    {"tag", &LuaGlue::Getter<"tag", &GetTag>, &LuaGlue::Setter<"tag", &SetTag>},
    {"name", &LuaGlue::Getter<"name", &GetName>, &LuaGlue::Setter<"name", &SetName>},
    {"gameObject", &LuaGlue::Getter<"gameObject", &GetGameObject>, nullptr},
};

}  // namespace

// The name must match the one Register uses, as handles and the class table both rest on this
// class record.
const HostClass& LuaClassOf<engine::SceneObject>::Type() { return BoundClasses::Get("SceneObject"); }

// The object must not be null: its slot and generation are read here and frozen into the handle,
// to be compared on later liveness tests.
HostObject LuaClassOf<engine::SceneObject>::Wrap(engine::SceneObject* object) {
  return HostObject::Tracked(object, Type(), &EngineObjectAlive, object->SlotIndex(), object->SlotGeneration());
}

SceneObject* SceneObjectWrap::FindChild(SceneObject* self, std::string_view path) {
  const Transform* current = &self->GetTransform();
  // A plain name is left to the transform's own Find; only paths with a slash take the walk below,
  // which looks at direct children one level at a time.
  if (path.find('/') == std::string_view::npos) {
    return ObjectOf(current->Find(path));
  }
  std::size_t start = 0;
  while (start < path.size()) {
    const std::size_t slash = path.find('/', start);
    // For "a/bc" the first round has slash 1 and name "a", and start moves to 2; the second finds
    // no slash, so end is 4 and the name "bc". With "a/" the start reaches the size, the loop ends
    // and "a" itself is answered.
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    const std::string_view name = path.substr(start, end - start);
    const Transform* next = nullptr;
    for (std::size_t i = 0; i < current->ChildCount(); ++i) {
      const Transform* child = current->GetChild(i);
      // The first child with the name wins and the walk does not go back: if two children are
      // called "a" and only the second has a "b", then "a/b" answers null.
      if (child->GetSceneObject().Name() == name) {
        next = child;
        break;
      }
    }
    if (next == nullptr) {
      return nullptr;
    }
    current = next;
    if (slash == std::string_view::npos) {
      break;
    }
    start = slash + 1;
  }
  return ObjectOf(current);
}

void SceneObjectWrap::Register(lua_State* L) {
  const HostClass& type = LuaClassOf<SceneObject>::Type();
  // The base class goes along so that the class can be linked to it; the class record must
  // therefore be available in BoundClasses before this runs.
  LuaScriptMgr::RegisterLib(L, "SceneObject", type, kMethods, kFields, type.base);
}

}  // namespace client
