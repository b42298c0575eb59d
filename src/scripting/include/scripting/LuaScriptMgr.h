// The owner of the client's one Lua state: creates it, loads scripts through the packed files,
// binds the host surface, converts values both ways, calls Lua globals by name, caches Lua
// functions by name and frees the references that handles dropped on other threads queued.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/Singleton.h"
#include "engine/Routine.h"
#include "scripting/BindRoutine.h"
#include "scripting/HostArray.h"
#include "scripting/LockFreeQueue.h"
#include "scripting/LuaType.h"
#include "scripting/LuaValue.h"

struct lua_State;
extern "C" {
typedef int (*lua_CFunction)(lua_State* L);
}

namespace client {

class LuaBase;
class LuaState;
class ObjectTranslator;

// One deferred release: the reference, the native state and the generation of the state it
// belongs to (a later state may reuse the same native address).
struct LuaRef {
  lua_State* L = nullptr;
  std::uint64_t generation = 0;
  int reference = 0;
};

// One function row of a module or class.
struct LuaMethod {
  const char* name;
  lua_CFunction func;
};
// One property row: either accessor may be absent.
struct LuaField {
  const char* name;
  lua_CFunction getter;
  lua_CFunction setter;
};

// The registry references of the value-type constructors and splitters, cached by Start.
struct LuaValueRefs {
  int unpackVec3 = 0, unpackVec2 = 0, unpackVec4 = 0, unpackQuat = 0, unpackColor = 0,
      unpackRay = 0, unpackBounds = 0;
  int packVec3 = 0, packVec2 = 0, packVec4 = 0, packQuat = 0, packColor = 0, packRect = 0,
      packRay = 0, packBounds = 0;
  int vec3Class = 0;  // the Vector3 class table, for the direct read of its own instances
  const void* vec3ClassTable = nullptr;  // its address, kept alive by vec3Class
  // The interned field names "x", "y" and "z", so the direct read looks them up without hashing.
  int keyX = 0, keyY = 0, keyZ = 0;
};

// The shared host object that stands for one value of a host enumeration (GetEnumObj): one per
// enumeration and value for the life of the process.
struct EnumObject {
  const HostClass* type = nullptr;
  int value = 0;
};

class LuaScriptMgr : public Singleton<LuaScriptMgr> {
 public:
  LuaScriptMgr();
  ~LuaScriptMgr();
  LuaScriptMgr(const LuaScriptMgr&) = delete;
  LuaScriptMgr& operator=(const LuaScriptMgr&) = delete;

  // ---- the state and its life ----
  LuaState* GetLuaState() const { return lua_.get(); }
  lua_State* GetL() const;
  static ObjectTranslator* GetTranslator(lua_State* L);
  static LuaScriptMgr* GetMgrFromLuaState(lua_State* L);

  // After binding: runs the preload chunk and caches the value-type constructors and splitters.
  void Start();
  std::optional<LuaValues> DoString(std::string_view chunk);
  std::optional<LuaValues> DoFile(std::string_view name);
  // The per-frame step: frees the queued references on every 30th frame.
  void Tick(float dt);
  void TickUnref(std::int64_t frameCount);
  // At quit: frees every reference, closes the state and clears the singleton. `this` is gone
  // when it returns.
  void Destroy();
  void OnLevelLoaded(int /*level*/) {}
  void ReloadAll();

  // Overrides the frame counter; by default the current engine's frame count (or, without an
  // engine, the count of Tick calls) decides the release frames.
  static void SetFrameCounter(std::function<std::int64_t()> counter);

  // ---- references (Lua values held by the host) ----
  static bool PushLuaFunction(lua_State* L, std::string_view fullPath);
  static bool PushLuaTable(lua_State* L, std::string_view fullPath);
  // Cached by name: a second call answers the same object with one more use.
  std::shared_ptr<LuaFunction> GetLuaFunction(std::string_view name);
  std::shared_ptr<LuaTable> GetLuaTable(std::string_view name);
  int GetLuaReference(std::string_view name);
  // A new reference on every call (the caller owns it); -1 when there is no such function.
  int GetFunctionRef(std::string_view name);
  bool IsFuncExists(std::string_view name);
  void RemoveLuaRes(std::string_view name);
  // Removes the name from the cache and hands over the cache's share of the object.
  std::shared_ptr<LuaBase> TakeLuaRes(std::string_view name);
  void SafeUnRef(int& reference);
  static void SafeRelease(std::shared_ptr<LuaFunction>& function);
  std::size_t CachedCount() const { return dict_.size(); }

  // Called by handles dropped off the main thread, or after the state they belong to: queues the
  // reference. A full ring makes the main thread drain it and any other thread wait for it.
  static void EnqueueRelease(const LuaRef& ref);
  static std::size_t PendingReleases();
  static bool IsMainThread();
  // The generation of the open state, 0 when none is open.
  static std::uint64_t LiveGeneration();

  // ---- calls into Lua ----
  static void PushTraceBack(lua_State* L);
  // A host exception met while calling into Lua: its text as an error, then where the scripts
  // stood, as the error "Lua traceback:\n<traceback>". The stack is left as it was.
  static void LogHostFault(lua_State* L, const std::exception& fault);
  // Any global by dotted name; nullopt when it does not exist or returns nothing. A Lua error
  // throws LuaScriptException.
  std::optional<LuaValues> CallLuaFunction(std::string_view name, const LuaValues& args = {});
  [[noreturn]] static void ThrowLuaException(lua_State* L);

  // The fixed globals the host calls; a missing global is skipped, an error is logged.
  // Also callable when no owner exists: the ground-tap recovery still runs.
  static void CallLuaOnClickGroundFunc(const glm::vec3& pos);
  void CallLuaOnConnectionEventFunc(int code);
  void CallLuaOnWeatherEventFunc(int weatherType);
  void CallLuaOnWeatherEventFunc2(int type, int entityId, const glm::vec3& currentPosition,
                                  const glm::vec3& currentOrientation, int moveType,
                                  const glm::vec3& moveDirection, float moveSpeed, int timeInterval,
                                  const glm::vec3& dstPosition, bool isDestPosition);
  int GetHandlerTotalCount();
  int GetHostActiveEventCount();
  void CallOnTraceBack();
  void CallOnInputKeyCode(int keycode);
  void CallOnDoubleInputKeyCode(int keycode);
  void GetDesignWidthAndHeight(int& width, int& height);
  std::int64_t GetLuaMemory();
  std::int64_t OnLowMemory();
  int GetRegistryTableSize();
  int PrintRegistryTable();
  // "" when the state, the global or the call fails; nullopt when the result is not text.
  std::optional<std::string> GetResPath(std::string_view key);
  std::optional<std::string> GetDebugLineInfo(int stack);
  void CallNotifyClickFunc(std::string_view objName);
  void CallLuaOnSingleDragFunc(float delta);
  void CallLuaOnTwoFingersDragFunc(float delta);
  void CallLuaBeginSleeping();
  void LuaMem();
  void LuaGC();

  // Runs after every ground tap, also without a state: the camera layer clears its recovery flags.
  static void SetGroundTapRecovery(std::function<void()> recovery);

  // ---- argument checks (raise nothing) ----
  static bool CheckType(lua_State* L, LuaType type, int pos);
  static bool CheckTypes(lua_State* L, int begin, std::initializer_list<LuaType> types);
  template <class... T>
  static bool CheckTypes(lua_State* L, int begin, T... types) {
    return CheckTypes(L, begin, {types...});
  }
  static bool CheckParamsType(lua_State* L, LuaType type, int begin, int count);
  // The table row of CheckType: an array or LuaTable parameter takes any table; a value type
  // only a table whose "class" field names exactly that type. False for a value that is no table.
  static bool CheckTableType(lua_State* L, LuaType type, int pos);
  // Raises "no overload for method '<Class.method>' takes '<n>' arguments" on another count.
  static void CheckArgsCount(lua_State* L, int count);
  static void CheckArgsCount(lua_State* L, int count, std::string_view functionName);
  // The name the bound function being called was registered under ("SetItemCount"), else the
  // name its call site used; and the same with its class or module ("GNewList.SetItemCount").
  // The error texts name the function, not the variable a script happened to call it through.
  static std::string CurrentFunctionName(lua_State* L);
  static std::string CurrentQualifiedName(lua_State* L);
  // Records the function at `index` as `owner.name` for the two lookups above.
  static void NameBoundFunction(lua_State* L, int index, std::string_view owner, std::string_view name);

  // ---- getters: Lua to host; a value that cannot be read raises a Lua error ----
  static double GetNumber(lua_State* L, int pos);
  static std::int32_t GetInt32(lua_State* L, int pos);  // truncated, saturating, NaN as 0
  static std::int64_t GetInt64(lua_State* L, int pos);
  static bool GetBoolean(lua_State* L, int pos);
  static std::optional<std::string> GetLuaString(lua_State* L, int pos);
  static std::string GetString(lua_State* L, int pos);
  // GetString's text without a copy: a Lua string is read where it lies; another value's text form
  // replaces it in its stack slot and is read there. Valid until the calling C function returns.
  static std::string_view GetStringView(lua_State* L, int pos);
  static std::optional<LuaStringBuffer> GetStringBuffer(lua_State* L, int pos);
  static HostObject GetLuaObject(lua_State* L, int pos);
  // nil gives a null object; a dead userdata "<T> expected, got nil"; another class
  // "<T> expected, got <class>".
  static HostObject GetNetObject(lua_State* L, int pos, const HostClass& type);
  static HostObject GetEngineObject(lua_State* L, int pos, const HostClass& type);
  // The object of a bound method: nil or destroyed raises "<typeName> expected, got nil".
  static HostObject GetNetObjectSelf(lua_State* L, int pos, std::string_view typeName);
  static HostObject GetEngineObjectSelf(lua_State* L, int pos, const HostClass& type);
  // The engine's tracked references (objects read through a liveness query): as GetEngineObject,
  // a destroyed one raises "<T> expected, got nil".
  static HostObject GetTrackedObject(lua_State* L, int pos, const HostClass& type);
  static HostObject GetTrackedObjectSelf(lua_State* L, int pos, std::string_view typeName);
  // The class a type object at pos stands for; anything else raises "Type expected, got <class>"
  // ("nil" for a value that holds no live host object).
  static const HostClass* GetTypeObject(lua_State* L, int pos);
  // Makes the bridge userdata at pos stand for `value` from now on (a boxed value changed in
  // place); false, with nothing changed, when pos holds no bridge userdata.
  static bool SetValueObject(lua_State* L, int pos, const HostObject& value);
  static LuaValue GetVarObject(lua_State* L, int pos);
  static LuaValue GetVarTable(lua_State* L, int pos);
  static glm::vec3 GetVector3(lua_State* L, int pos);
  static glm::vec2 GetVector2(lua_State* L, int pos);
  static glm::vec4 GetVector4(lua_State* L, int pos);
  static glm::quat GetQuaternion(lua_State* L, int pos);
  static LuaColor GetColor(lua_State* L, int pos);
  static LuaRect GetRect(lua_State* L, int pos);
  static LuaRay GetRay(lua_State* L, int pos);
  static LuaBounds GetBounds(lua_State* L, int pos);
  // GetVector3 and GetQuaternion into the caller's value; a raised read leaves it as it was.
  static void SetVector3FromLua(lua_State* L, int pos, glm::vec3& value);
  static void SetQuaternionFromLua(lua_State* L, int pos, glm::quat& value);
  static std::shared_ptr<LuaFunction> GetFunction(lua_State* L, int pos);
  static std::shared_ptr<LuaFunction> GetLuaFunction(lua_State* L, int pos);
  static std::shared_ptr<LuaTable> GetTable(lua_State* L, int pos);
  static std::shared_ptr<LuaTable> GetLuaTable(lua_State* L, int pos);
  // A new reference to the value at pos whatever it is (nil gives a handle that pushes nil);
  // the caller owns it.
  static std::shared_ptr<LuaFunction> ToLuaFunction(lua_State* L, int pos);
  static std::shared_ptr<LuaTable> ToLuaTable(lua_State* L, int pos);
  // The host array of the array userdata at pos; null for nil; any other value raises
  // "Array expected, got <type>".
  static HostArrayPtr GetHostArray(lua_State* L, int pos);
  // A host byte array at pos, or a new one made from a Lua table of numbers; null for nil.
  static HostArrayPtr GetByteArray(lua_State* L, int pos);
  // The array readers take a host array of their element kind as it is, or a Lua table's
  // elements 1, 2, ... up to the first nil.
  static std::vector<double> GetArrayNumber(lua_State* L, int pos);
  static std::vector<std::string> GetArrayString(lua_State* L, int pos);
  static std::vector<bool> GetArrayBool(lua_State* L, int pos);
  static std::vector<HostObject> GetArrayObject(lua_State* L, int pos, const HostClass& type);
  static LuaValues GetParamsObject(lua_State* L, int pos, int count);
  static std::vector<std::string> GetParamsString(lua_State* L, int pos, int count);

  // ---- pushers: host to Lua ----
  static void Push(lua_State* L, bool value);
  static void Push(lua_State* L, std::int32_t value);
  static void Push(lua_State* L, std::int64_t value);
  static void Push(lua_State* L, std::uint32_t value);
  static void Push(lua_State* L, float value);
  static void Push(lua_State* L, double value);
  static void Push(lua_State* L, std::string_view text);
  static void Push(lua_State* L, const char* text);  // null pushes nil
  static void Push(lua_State* L, const LuaStringBuffer& bytes);
  static void Push(lua_State* L, const glm::vec3& value);
  static void Push(lua_State* L, const glm::vec2& value);
  static void Push(lua_State* L, const glm::vec4& value);
  static void Push(lua_State* L, const glm::quat& value);
  static void Push(lua_State* L, const LuaColor& value);
  static void Push(lua_State* L, const LuaRect& value);
  static void Push(lua_State* L, const LuaRay& value);
  static void Push(lua_State* L, const LuaBounds& value);
  static void Push(lua_State* L, const LuaBase* value);  // null pushes nil
  static void Push(lua_State* L, lua_CFunction function);
  // nil for a null or destroyed object; the same userdata while Lua still holds the first one.
  static void PushObject(lua_State* L, const HostObject& object);
  static void PushVarObject(lua_State* L, const LuaValue& value);
  // An object under one of the shared metatables (enumeration values, type objects): nil for a
  // null object; the same userdata while Lua still holds the first one; else a new userdata with
  // the metatable of `metaRef` (none when the reference is not a table).
  static void PushMetaObject(lua_State* L, ObjectTranslator* translator, const HostObject& object, int metaRef);
  // The shared object of one enumeration value, made on first use. Main thread only.
  static HostObject GetEnumObj(const HostClass& enumType, int value);
  // A type object: the host object that stands for a class (read back with GetTypeObject).
  static const HostClass& TypeObjectClass();
  static HostObject TypeObject(const HostClass& type);
  // An enumeration value and a type object, under the shared metatables bound for them.
  static void PushEnum(lua_State* L, const HostClass& enumType, int value);
  static void PushType(lua_State* L, const HostClass& type);
  // A host array: a userdata with the array metatable, indexed from 0; nil for null.
  static void PushArray(lua_State* L, const HostArrayPtr& array);
  static void PushArray(lua_State* L, LuaValues values, LuaType elementType = LuaTypes::Object);

  // ---- binding ----
  // The binding as a step routine, one step per frame: 7 steps, 6 yields.
  BindRoutine Bind();
  // The same binding as an engine routine, for the start-up chain to start or nest.
  engine::Routine BindFrames();
  static void BindArray(lua_State* L);
  static void CreateTable(lua_State* L, std::string_view fullPath);
  static void RegisterLib(lua_State* L, std::string_view libName, std::span<const LuaMethod> regs);
  static void RegisterLib(lua_State* L, std::string_view libName, const HostClass& type,
                          std::span<const LuaMethod> regs, std::span<const LuaField> fields,
                          const HostClass* baseType);
  // An enumeration: every row but the last is a member (computed once on first read); the last
  // row, "IntToEnum", goes into the table itself.
  static void RegisterEnum(lua_State* L, std::string_view libName, std::string_view qualifiedName,
                           std::span<const LuaMethod> regs);
  int GetTypeMetaRef(std::string_view qualifiedName);
  // The class table registered for a Lua path or a qualified name; pushes nil when none.
  static bool PushClassTable(lua_State* L, std::string_view name);

  // The binders the layers above add: each runs at its place in Bind. A GameUtil registration
  // is a routine of its own whose yields become yields of Bind.
  using Binder = std::function<void(lua_State*)>;
  static void AddManualBinder(Binder binder);
  static void AddAutoBinder(Binder binder);
  static void SetGameUtilRegistration(std::function<BindRoutine(lua_State*)> registration);
  // Drops every binder added so far (a program that binds more than one state starts over).
  static void ClearBinders();

  // ---- value-type references cached by Start ----
  using ValueRefs = LuaValueRefs;
  static const ValueRefs& GetValueRefs() { return valueRefs_; }

  static const char* const kPreload;

 private:
  // The by-name cache behind GetLuaFunction and GetLuaTable.
  template <class Ref>
  std::shared_ptr<Ref> GetCachedRef(std::string_view name, bool (*push)(lua_State*, std::string_view),
                                    bool warnWhenMissing);
  friend class LuaState;
  void DrainReleases();
  int CacheFunctionRef(std::string_view name);
  // The shared frame of the named calls: pushes the global, lets `pushArgs` push, calls, and lets
  // `readResults` read; false when the global is missing, the state is gone or the call failed.
  bool CallNamed(const char* global, int nResults, const std::function<int(lua_State*)>& pushArgs,
                 const std::function<void(lua_State*)>& readResults);

  std::unique_ptr<LuaState> lua_;
  std::set<std::string> fileList_;
  std::map<std::string, std::shared_ptr<LuaBase>, std::less<>> dict_;
  int enumMetaRef_ = -1, typeMetaRef_ = -1, delegateMetaRef_ = -1, iterMetaRef_ = -1;
  std::int64_t tickCount_ = 0;

  static inline ValueRefs valueRefs_{};
  static inline int arrayMetaRef_ = -1;
};

}  // namespace client
