// LuaDLL: the one static facade through which the client calls the nilo library: the Lua 5.1 C
// API, the bridge's native value and userdata helpers, the native Lua modules and the library's
// services (packed files, update packs, checksums, skill shapes, system queries).
//
// Every entry is an inline forward with the name the bridge uses. The Lua constants
// (LUA_REGISTRYINDEX -10000, LUA_ENVIRONINDEX -10001, LUA_GLOBALSINDEX -10002, LUA_MULTRET -1,
// LUA_NOREF -2, the LUA_T* types and LUA_GC* options) are Lua's own names, checked below; use them
// unqualified. Lua's function-like convenience macros (lua_pop, lua_isnil, lua_tostring, ...) are
// replaced by inline functions of the same meaning, so `LuaDLL::lua_pop(L, 1)` and a plain
// `lua_pop(L, 1)` both work once this header is included. Main thread only for the Lua entries.
#pragma once

#include "nilo/BridgeUserdata.h"
#include "nilo/FileImage.h"
#include "nilo/FilePackage.h"
#include "nilo/LuaApi.h"
#include "nilo/LuaModules.h"
#include "nilo/LuaStateHelpers.h"
#include "nilo/NavMesh.h"
#include "nilo/Nilo.h"
#include "nilo/SevenZReader.h"
#include "nilo/SkillShape.h"
#include "nilo/UpdatePack.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// A Lua header that numbers these differently stops the build here instead of failing at run time.
// The order matters too: lua_upvalueindex counts down from LUA_GLOBALSINDEX, so nothing else may
// lie below -10002.
static_assert(LUA_REGISTRYINDEX == -10000 && LUA_ENVIRONINDEX == -10001 && LUA_GLOBALSINDEX == -10002);
// luaL_unref ignores negative references, so a member that starts as LUA_NOREF can be released
// without first checking whether it was ever set.
static_assert(LUA_MULTRET == -1 && LUA_NOREF == -2);
// LUA_TNONE is the type of a slot above the top and differs from LUA_TNIL. An argument the script
// left out is therefore not nil to lua_isnil, while an explicit nil is.
static_assert(LUA_TNONE == -1 && LUA_TNIL == 0 && LUA_TBOOLEAN == 1 && LUA_TLIGHTUSERDATA == 2 && LUA_TNUMBER == 3 &&
              LUA_TSTRING == 4 && LUA_TTABLE == 5 && LUA_TFUNCTION == 6 && LUA_TUSERDATA == 7 && LUA_TTHREAD == 8);
static_assert(LUA_GCSTOP == 0 && LUA_GCRESTART == 1 && LUA_GCCOLLECT == 2 && LUA_GCCOUNT == 3 && LUA_GCCOUNTB == 4 &&
              LUA_GCSTEP == 5 && LUA_GCSETPAUSE == 6 && LUA_GCSETSTEPMUL == 7);

// Lua's convenience macros, turned into functions so that qualified calls through the facade work.
#ifdef lua_pop
#undef lua_pop
// Each #undef has to come before its function, or the macro would expand inside the definition.
// The index passed on is the slot that becomes the new top: with five values and n = 2,
// lua_settop(L, -3) keeps slots 1 to 3. With n = 0 it is -1, which changes nothing.
inline void lua_pop(lua_State* L, int n) { lua_settop(L, -n - 1); }
#endif
#ifdef lua_newtable
#undef lua_newtable
inline void lua_newtable(lua_State* L) { lua_createtable(L, 0, 0); }
#endif
#ifdef lua_isfunction
#undef lua_isfunction
// True for Lua functions and C functions alike; lua_iscfunction is the test that separates them.
inline bool lua_isfunction(lua_State* L, int i) { return lua_type(L, i) == LUA_TFUNCTION; }
#endif
#ifdef lua_istable
#undef lua_istable
inline bool lua_istable(lua_State* L, int i) { return lua_type(L, i) == LUA_TTABLE; }
#endif
#ifdef lua_islightuserdata
#undef lua_islightuserdata
// A full userdata, such as a block from lua_newuserdata, has another type code and answers false
// here; lua_isuserdata accepts both kinds.
inline bool lua_islightuserdata(lua_State* L, int i) { return lua_type(L, i) == LUA_TLIGHTUSERDATA; }
#endif
#ifdef lua_isnil
#undef lua_isnil
inline bool lua_isnil(lua_State* L, int i) { return lua_type(L, i) == LUA_TNIL; }
#endif
#ifdef lua_isboolean
#undef lua_isboolean
inline bool lua_isboolean(lua_State* L, int i) { return lua_type(L, i) == LUA_TBOOLEAN; }
#endif
#ifdef lua_isthread
#undef lua_isthread
inline bool lua_isthread(lua_State* L, int i) { return lua_type(L, i) == LUA_TTHREAD; }
#endif
#ifdef lua_tostring
#undef lua_tostring
// A number is converted in its own slot, so using this on the key during a lua_next walk upsets
// the walk; convert a pushed copy instead. The returned text belongs to Lua and must be copied if
// it has to outlive the value.
inline const char* lua_tostring(lua_State* L, int i) { return lua_tolstring(L, i, nullptr); }
#endif
#ifdef lua_getglobal
#undef lua_getglobal
// An ordinary field read on the globals table, so an __index metamethod set on it can run and can
// raise an error; LuaDLL::lua_rawglobal reads the same table without that.
inline void lua_getglobal(lua_State* L, const char* name) { lua_getfield(L, LUA_GLOBALSINDEX, name); }
#endif
#ifdef lua_setglobal
#undef lua_setglobal
// Takes the value from the top of the stack and removes it, so push the value first and do not pop
// it afterwards.
inline void lua_setglobal(lua_State* L, const char* name) { lua_setfield(L, LUA_GLOBALSINDEX, name); }
#endif
#ifdef lua_open
#undef lua_open
inline lua_State* lua_open() { return luaL_newstate(); }
#endif
#ifdef lua_strlen
#undef lua_strlen
inline std::size_t lua_strlen(lua_State* L, int i) { return lua_objlen(L, i); }
#endif
#ifdef lua_upvalueindex
#undef lua_upvalueindex
// Upvalues count from 1 and lie just below the globals index: i = 1 gives -10003 and i = 2 gives
// -10004. Being constexpr, it can still be used where the macro served as a constant.
constexpr int lua_upvalueindex(int i) { return LUA_GLOBALSINDEX - i; }
#endif
#ifdef lua_getref
#undef lua_getref
// The reference must still be held: once released, its registry slot is used for Lua's list of
// free references, so reading it can push a number instead of the old value.
inline void lua_getref(lua_State* L, int ref) { lua_rawgeti(L, LUA_REGISTRYINDEX, ref); }
#endif
#ifdef lua_unref
#undef lua_unref
// Release a reference once only. Its number is handed out again by a later luaL_ref, so a second
// release would free a slot that now belongs to somebody else.
inline void lua_unref(lua_State* L, int ref) { luaL_unref(L, LUA_REGISTRYINDEX, ref); }
#endif
#ifdef luaL_getn
#undef luaL_getn
// For a table with nil holes the length is not well defined, so it suits only arrays filled from 1
// without gaps.
inline int luaL_getn(lua_State* L, int i) { return static_cast<int>(lua_objlen(L, i)); }
#endif
#ifdef luaL_getmetatable
#undef luaL_getmetatable
inline void luaL_getmetatable(lua_State* L, const char* name) { lua_getfield(L, LUA_REGISTRYINDEX, name); }
#endif
#ifdef luaL_dostring
#undef luaL_dostring
// The || yields only 0 or 1, so the caller learns that loading or running failed but not which Lua
// status it was. A failed load skips the call. After a failure the message is on top of the stack;
// after success all the results of the chunk are there, and the caller must clear them.
inline int luaL_dostring(lua_State* L, const char* s) { return luaL_loadstring(L, s) || lua_pcall(L, 0, LUA_MULTRET, 0); }
#endif
#ifdef luaL_dofile
#undef luaL_dofile
inline int luaL_dofile(lua_State* L, const char* f) { return luaL_loadfile(L, f) || lua_pcall(L, 0, LUA_MULTRET, 0); }
#endif
#ifdef luaL_typename
#undef luaL_typename
// Works for a slot above the top as well, where the name is "no value", so it can be used in
// messages about missing arguments.
inline const char* luaL_typename(lua_State* L, int i) { return lua_typename(L, lua_type(L, i)); }
#endif

// A host function that Lua can call: takes the state, answers the number of results it pushed.
using LuaCSFunction = lua_CFunction;

// Only static members and no state of its own. The members carry the same names as the global
// functions and hide them inside the class, so the leading :: in each forward is essential:
// without it lua_gettop, for example, would call itself without end.
class LuaDLL {
public:
  // State
  static lua_State* luaL_newstate() { return ::luaL_newstate(); }
  // Runs the __gc handlers that are still pending, so whatever those handlers use must still exist
  // at this point. Every pointer, string and reference taken from the state is dead afterwards.
  static void lua_close(lua_State* L) { ::lua_close(L); }
  static void luaL_openlibs(lua_State* L) { ::luaL_openlibs(L); }
  // The function set here runs for an error raised outside any protected call. If it returns, Lua
  // ends the process. The result is the previous handler, which allows it to be put back.
  static lua_CFunction lua_atpanic(lua_State* L, lua_CFunction f) { return ::lua_atpanic(L, f); }
  static lua_State* lua_open() { return ::luaL_newstate(); }

  // Stack
  static int lua_gettop(lua_State* L) { return ::lua_gettop(L); }
  // Can also grow the stack: a top above the present one fills the new slots with nil, which is a
  // short way to give missing optional arguments a value.
  static void lua_settop(lua_State* L, int i) { ::lua_settop(L, i); }
  static void lua_pushvalue(lua_State* L, int i) { ::lua_pushvalue(L, i); }
  static void lua_remove(lua_State* L, int i) { ::lua_remove(L, i); }
  // Moves the top value down to slot i and shifts the rest up: a, b, c with i = 1 becomes c, a, b.
  // The usual use is to put a function below arguments that are already pushed.
  static void lua_insert(lua_State* L, int i) { ::lua_insert(L, i); }
  static void lua_replace(lua_State* L, int i) { ::lua_replace(L, i); }
  // Returns 0 when the stack cannot grow by n. A C function starts with 20 free slots, so this
  // matters for code that pushes in a loop or pushes a number of values it does not know
  // beforehand.
  static int lua_checkstack(lua_State* L, int n) { return ::lua_checkstack(L, n); }
  // Both threads must belong to the same Lua universe; values cannot be carried between two
  // separately created states this way.
  static void lua_xmove(lua_State* from, lua_State* to, int n) { ::lua_xmove(from, to, n); }
  static void lua_pop(lua_State* L, int n) { ::lua_settop(L, -n - 1); }

  // Type tests and access
  static int lua_type(lua_State* L, int i) { return ::lua_type(L, i); }
  static const char* lua_typename(lua_State* L, int t) { return ::lua_typename(L, t); }
  static const char* luaL_typename(lua_State* L, int i) { return ::lua_typename(L, ::lua_type(L, i)); }
  // Follows Lua's conversions instead of the type code: the string "10" counts as a number here,
  // and every number passes lua_isstring below. Compare lua_type when the two have to be told
  // apart.
  static bool lua_isnumber(lua_State* L, int i) { return ::lua_isnumber(L, i) != 0; }
  static bool lua_isstring(lua_State* L, int i) { return ::lua_isstring(L, i) != 0; }
  static bool lua_iscfunction(lua_State* L, int i) { return ::lua_iscfunction(L, i) != 0; }
  static bool lua_isuserdata(lua_State* L, int i) { return ::lua_isuserdata(L, i) != 0; }
  static bool lua_isnil(lua_State* L, int i) { return ::lua_type(L, i) == LUA_TNIL; }
  static bool lua_isboolean(lua_State* L, int i) { return ::lua_type(L, i) == LUA_TBOOLEAN; }
  static bool lua_isfunction(lua_State* L, int i) { return ::lua_type(L, i) == LUA_TFUNCTION; }
  static bool lua_istable(lua_State* L, int i) { return ::lua_type(L, i) == LUA_TTABLE; }
  static bool lua_islightuserdata(lua_State* L, int i) { return ::lua_type(L, i) == LUA_TLIGHTUSERDATA; }
  static bool lua_isthread(lua_State* L, int i) { return ::lua_type(L, i) == LUA_TTHREAD; }
  // May call an __eq metamethod, and so may raise an error, whereas lua_rawequal compares the
  // values directly. Both give 0 when one of the slots is empty.
  static int lua_equal(lua_State* L, int a, int b) { return ::lua_equal(L, a, b); }
  static int lua_rawequal(lua_State* L, int a, int b) { return ::lua_rawequal(L, a, b); }
  static int lua_lessthan(lua_State* L, int a, int b) { return ::lua_lessthan(L, a, b); }
  // Gives 0 for a value that cannot be converted, so a real zero and a wrong type look the same;
  // check lua_isnumber first where that matters.
  static lua_Number lua_tonumber(lua_State* L, int i) { return ::lua_tonumber(L, i); }
  // Lua's idea of truth, not C's: only nil, false and an empty slot are false. The number 0 and
  // the empty string are true.
  static bool lua_toboolean(lua_State* L, int i) { return ::lua_toboolean(L, i) != 0; }
  // The length counts zero bytes inside the string, which strlen would stop at, so binary data has
  // to be read through len.
  static const char* lua_tolstring(lua_State* L, int i, std::size_t* len) { return ::lua_tolstring(L, i, len); }
  // The text of a string or number, null for any other value.
  static const char* lua_tostring(lua_State* L, int i) { return ::lua_tolstring(L, i, nullptr); }
  static lua_CFunction lua_tocfunction(lua_State* L, int i) { return ::lua_tocfunction(L, i); }
  static void* lua_touserdata(lua_State* L, int i) { return ::lua_touserdata(L, i); }
  static lua_State* lua_tothread(lua_State* L, int i) { return ::lua_tothread(L, i); }
  static std::size_t lua_objlen(lua_State* L, int i) { return ::lua_objlen(L, i); }
  static std::size_t lua_strlen(lua_State* L, int i) { return ::lua_objlen(L, i); }
  static int luaL_getn(lua_State* L, int i) { return static_cast<int>(::lua_objlen(L, i)); }

  // Push
  static void lua_pushnil(lua_State* L) { ::lua_pushnil(L); }
  static void lua_pushnumber(lua_State* L, lua_Number n) { ::lua_pushnumber(L, n); }
  static void lua_pushinteger(lua_State* L, lua_Integer n) { ::lua_pushinteger(L, n); }
  static void lua_pushlstring(lua_State* L, const char* s, std::size_t len) { ::lua_pushlstring(L, s, len); }
  // A null pointer pushes nil, so an absent host text arrives in the script as nil instead of as
  // an empty string.
  static void lua_pushstring(lua_State* L, const char* s) { ::lua_pushstring(L, s); }
  // Pushes by length because a view need not end in a zero byte. A std::string selects this
  // overload and keeps its embedded zeros, while a literal selects the one above and ends at the
  // first zero. An empty view pushes an empty string, not nil.
  static void lua_pushstring(lua_State* L, std::string_view s) { ::lua_pushlstring(L, s.data(), s.size()); }
  static void lua_pushcclosure(lua_State* L, lua_CFunction f, int n) { ::lua_pushcclosure(L, f, n); }
  // With the default n = 0 it pushes a plain function. For n above 0 the n upvalues must already
  // be on the stack; they are taken off and become readable through lua_upvalueindex(1) to
  // lua_upvalueindex(n).
  static void lua_pushstdcallcfunction(lua_State* L, LuaCSFunction f, int n = 0) { ::lua_pushcclosure(L, f, n); }
  static void lua_pushboolean(lua_State* L, bool b) { ::lua_pushboolean(L, b ? 1 : 0); }
  static void lua_pushlightuserdata(lua_State* L, void* p) { ::lua_pushlightuserdata(L, p); }
  static int lua_pushthread(lua_State* L) { return ::lua_pushthread(L); }

  // Tables and metatables
  static void lua_gettable(lua_State* L, int i) { ::lua_gettable(L, i); }
  static void lua_getfield(lua_State* L, int i, const char* k) { ::lua_getfield(L, i, k); }
  static void lua_rawget(lua_State* L, int i) { ::lua_rawget(L, i); }
  static void lua_rawgeti(lua_State* L, int i, int n) { ::lua_rawgeti(L, i, n); }
  static void lua_createtable(lua_State* L, int narr, int nrec) { ::lua_createtable(L, narr, nrec); }
  static void lua_newtable(lua_State* L) { ::lua_createtable(L, 0, 0); }
  // Lua owns the block and frees it at collection without running a C++ destructor. An object
  // built in it needs a __gc metamethod for that, and the pointer is good only while the userdata
  // can still be reached.
  static void* lua_newuserdata(lua_State* L, std::size_t size) { return ::lua_newuserdata(L, size); }
  // Pushes nothing when it returns 0, so pop the metatable only after a nonzero result; an
  // unconditional pop would remove one of the caller's values.
  static int lua_getmetatable(lua_State* L, int i) { return ::lua_getmetatable(L, i); }
  static void lua_getfenv(lua_State* L, int i) { ::lua_getfenv(L, i); }
  static void lua_settable(lua_State* L, int i) { ::lua_settable(L, i); }
  static void lua_setfield(lua_State* L, int i, const char* k) { ::lua_setfield(L, i, k); }
  static void lua_rawset(lua_State* L, int i) { ::lua_rawset(L, i); }
  static void lua_rawseti(lua_State* L, int i, int n) { ::lua_rawseti(L, i, n); }
  static int lua_setmetatable(lua_State* L, int i) { return ::lua_setmetatable(L, i); }
  static int lua_setfenv(lua_State* L, int i) { return ::lua_setfenv(L, i); }
  // Start with nil as the key. Each step replaces the key with the next key and value, so the loop
  // pops only the value and leaves the key for the following call. At the end it returns 0 and the
  // key is gone as well. Do not add new keys to the table during the walk.
  static int lua_next(lua_State* L, int i) { return ::lua_next(L, i); }
  static void lua_getglobal(lua_State* L, const char* name) { ::lua_getfield(L, LUA_GLOBALSINDEX, name); }
  static void lua_setglobal(lua_State* L, const char* name) { ::lua_setfield(L, LUA_GLOBALSINDEX, name); }
  // Raw get of a global.
  static void lua_rawglobal(lua_State* L, const char* name) {
    ::lua_pushstring(L, name);
    ::lua_rawget(L, LUA_GLOBALSINDEX);
  }
  static void lua_getref(lua_State* L, int ref) { ::lua_rawgeti(L, LUA_REGISTRYINDEX, ref); }
  static void lua_unref(lua_State* L, int ref) { ::luaL_unref(L, LUA_REGISTRYINDEX, ref); }
  static void luaL_getmetatable(lua_State* L, const char* name) { ::lua_getfield(L, LUA_REGISTRYINDEX, name); }
  static constexpr int lua_upvalueindex(int i) { return LUA_GLOBALSINDEX - i; }

  // Calls and chunks
  static void lua_call(lua_State* L, int nArgs, int nResults) { ::lua_call(L, nArgs, nResults); }
  // Returns 0 on success, so a bare truth test reads the opposite way from the five-argument
  // overload below, which answers true for success.
  static int lua_pcall(lua_State* L, int nArgs, int nResults, int errfunc) { return ::lua_pcall(L, nArgs, nResults, errfunc); }
  // The protected call with the message handler of a registry reference: true with the results,
  // false with the handled message on the stack.
  static bool lua_pcall(lua_State* L, int nArgs, int nResults, int registryIndex, int handlerRef) {
    // Chosen by its fifth argument alone. The handler is named by a registry index and a
    // reference, so the caller does not push it below the function as the plain lua_pcall with an
    // errfunc slot requires.
    return nilo::lua_pcall_handler(L, nArgs, nResults, registryIndex, handlerRef);
  }
  // The plain call of the same family: null on success, else the error text (nothing left on the stack).
  static const char* lua_call(lua_State* L, int nArgs, int registryIndex, int handlerRef) {
    // One integer more than the plain lua_call. If that argument is dropped at a call site that
    // ignores the result, the code still compiles but runs the unprotected call, with the registry
    // index taken as the number of results.
    return nilo::lua_call_handler(L, nArgs, registryIndex, handlerRef);
  }
  static int lua_load(lua_State* L, lua_Reader reader, void* data, const char* chunkName) {
    return ::lua_load(L, reader, data, chunkName);
  }
  static int luaL_loadbuffer(lua_State* L, const char* buf, std::size_t size, const char* name) {
    return ::luaL_loadbuffer(L, buf, size, name);
  }
  static int luaL_loadstring(lua_State* L, const char* s) { return ::luaL_loadstring(L, s); }
  static int luaL_loadfile(lua_State* L, const char* f) { return ::luaL_loadfile(L, f); }
  // Does not return: control leaves for the nearest protected call. The int result exists so that
  // a C function can write "return lua_error(L)". Depending on how Lua was built the jump may skip
  // C++ destructors, so let locals that own resources end before it.
  static int lua_error(lua_State* L) { return ::lua_error(L); }
  static int luaL_dostring(lua_State* L, const char* s) { return ::luaL_loadstring(L, s) || ::lua_pcall(L, 0, LUA_MULTRET, 0); }
  static int lua_dostring(lua_State* L, const char* s) { return luaL_dostring(L, s); }
  static int luaL_dofile(lua_State* L, const char* f) { return ::luaL_loadfile(L, f) || ::lua_pcall(L, 0, LUA_MULTRET, 0); }

  // Lua threads, collector, upvalues
  static int lua_yield(lua_State* L, int n) { return ::lua_yield(L, n); }
  // The argument counts are those of the first start or of the values handed to the waiting yield.
  // LUA_YIELD is a normal outcome here, not a failure, so a test for nonzero alone would treat a
  // paused thread as broken.
  static int lua_resume(lua_State* L, int n) { return ::lua_resume(L, n); }
  static int lua_status(lua_State* L) { return ::lua_status(L); }
  // The new thread is also pushed on L, and that is what keeps it alive. Keep it on the stack or
  // take a reference to it, since the collector frees it once nothing in Lua reaches it.
  static lua_State* lua_newthread(lua_State* L) { return ::lua_newthread(L); }
  // The meaning of data and of the result depends on what. Memory in use comes in two parts,
  // LUA_GCCOUNT in KB and LUA_GCCOUNTB as the remaining bytes: 3 and 512 mean 3 * 1024 + 512 =
  // 3584 bytes.
  static int lua_gc(lua_State* L, int what, int data) { return ::lua_gc(L, what, data); }
  static const char* lua_getupvalue(lua_State* L, int f, int n) { return ::lua_getupvalue(L, f, n); }
  static const char* lua_setupvalue(lua_State* L, int f, int n) { return ::lua_setupvalue(L, f, n); }

  // Auxiliary library
  static int luaL_ref(lua_State* L, int t) { return ::luaL_ref(L, t); }
  static void luaL_unref(lua_State* L, int t, int ref) { ::luaL_unref(L, t, ref); }
  // Leaves a table on the stack in both cases. A result of 0 means the name was registered before
  // and this is the existing table, so fill in the methods only after a 1.
  static int luaL_newmetatable(lua_State* L, const char* name) { return ::luaL_newmetatable(L, name); }
  static int luaL_getmetafield(lua_State* L, int i, const char* e) { return ::luaL_getmetafield(L, i, e); }
  static int luaL_callmeta(lua_State* L, int i, const char* e) { return ::luaL_callmeta(L, i, e); }
  // Raises a Lua error on a mismatch instead of returning null, so it belongs inside functions
  // called from Lua, where a protected call can catch it.
  static void* luaL_checkudata(lua_State* L, int i, const char* name) { return ::luaL_checkudata(L, i, name); }
  static int luaL_typerror(lua_State* L, int narg, const char* tname) { return ::luaL_typerror(L, narg, tname); }
  static int luaL_argerror(lua_State* L, int narg, const char* msg) { return ::luaL_argerror(L, narg, msg); }
  // Raises the text as it is (no format): host texts may hold '%'.
  static int luaL_error(lua_State* L, const char* message) { return ::luaL_error(L, "%s", message); }
  static void luaL_where(lua_State* L, int level) { ::luaL_where(L, level); }
  static const char* luaL_gsub(lua_State* L, const char* s, const char* p, const char* r) { return ::luaL_gsub(L, s, p, r); }

  // Bridge userdata
  static void luanet_newudata(lua_State* L, int index) { nilo::luanet_newudata(L, index); }
  static int luanet_rawnetobj(lua_State* L, int pos) { return nilo::luanet_rawnetobj(L, pos); }
  static int luanet_tonetobject(lua_State* L, int pos) { return nilo::luanet_tonetobject(L, pos); }
  static int luanet_checkudata(lua_State* L, int pos, const char* meta) { return nilo::luanet_checkudata(L, pos, meta); }
  static void* luanet_gettag() { return nilo::luanet_gettag(); }
  static int luaL_checkmetatable(lua_State* L, int pos) { return nilo::luaL_checkmetatable(L, pos); }
  static bool tolua_pushudata(lua_State* L, int weakRef, int index) { return nilo::tolua_pushudata(L, weakRef, index); }
  static bool tolua_pushnewudata(lua_State* L, int metaRef, int weakRef, int index) {
    return nilo::tolua_pushnewudata(L, metaRef, weakRef, index);
  }
  static void tolua_setindex(lua_State* L) { nilo::tolua_setindex(L); }
  static void tolua_setnewindex(lua_State* L) { nilo::tolua_setnewindex(L); }

  // Value types
  static void tolua_getfloat2(lua_State* L, int ref, int pos, float& x, float& y) { nilo::tolua_getfloat2(L, ref, pos, &x, &y); }
  // The library writes through pointers; the references let a caller pass plain float variables,
  // and none of them can be null.
  static void tolua_getfloat3(lua_State* L, int ref, int pos, float& x, float& y, float& z) {
    nilo::tolua_getfloat3(L, ref, pos, &x, &y, &z);
  }
  static void tolua_getfloat4(lua_State* L, int ref, int pos, float& x, float& y, float& z, float& w) {
    nilo::tolua_getfloat4(L, ref, pos, &x, &y, &z, &w);
  }
  static void tolua_getfloat6(lua_State* L, int ref, int pos, float& a, float& b, float& c, float& d, float& e, float& f) {
    nilo::tolua_getfloat6(L, ref, pos, &a, &b, &c, &d, &e, &f);
  }
  static void tolua_pushfloat2(lua_State* L, int ref, float x, float y) { nilo::tolua_pushfloat2(L, ref, x, y); }
  static void tolua_pushfloat3(lua_State* L, int ref, float x, float y, float z) { nilo::tolua_pushfloat3(L, ref, x, y, z); }
  static void tolua_pushfloat4(lua_State* L, int ref, float x, float y, float z, float w) {
    nilo::tolua_pushfloat4(L, ref, x, y, z, w);
  }

  // Native Lua modules and state set-up, in the order the state owner opens them.
  static void setup_luastate(lua_State* L) { nilo::setup_luastate(L); }
  static void clear_luastate(lua_State* L) { nilo::clear_luastate(L); }
  // This and the other luaopen entries have the shape of a lua_CFunction, so they can be called
  // directly or pushed and called through Lua.
  static int luaopen_pb(lua_State* L) { return nilo::luaopen_pb(L); }
  static int luaopen_lfs(lua_State* L) { return nilo::luaopen_lfs(L); }
  static int luaopen_bit(lua_State* L) { return nilo::luaopen_bit(L); }
  static int tolua_openlibs(lua_State* L) { return nilo::tolua_openlibs(L); }
  static int luaopen_profiler(lua_State* L) { return nilo::luaopen_profiler(L); }
  static int luaopen_LuaUInt64(lua_State* L) { return nilo::luaopen_LuaUInt64(L); }
  static int luaopen_SkillCollision(lua_State* L) { return nilo::luaopen_SkillCollision(L); }
  static int luaopen_cbinary(lua_State* L) { return nilo::luaopen_cbinary(L); }

  // Library services
  static bool NILO_Init(std::string_view res, std::string_view doc, std::string_view upd, std::string_view tmp) {
    return nilo::NILO_Init(res, doc, upd, tmp);
  }
  static bool NILO_InitPackages(std::string_view resourceDir) { return nilo::NILO_InitPackages(resourceDir); }
  static void NILO_Release() { nilo::NILO_Release(); }
  static void NILO_Tick() { nilo::NILO_Tick(); }
  static void NILO_LogString(std::string_view text) { nilo::NILO_LogString(text); }
  static void NILO_DumpMemoryStats() { nilo::NILO_DumpMemoryStats(); }
  static bool NILO_DeleteFilesInDirectory(std::string_view dir) { return nilo::NILO_DeleteFilesInDirectory(dir); }
  static bool NILO_HasFilesInDirectory(std::string_view dir) { return nilo::NILO_HasFilesInDirectory(dir); }
  static std::int64_t NILO_GetMilliSecond() { return nilo::NILO_GetMilliSecond(); }
  static std::int64_t NILO_GetFreeDiskSpace(std::string_view path) { return nilo::NILO_GetFreeDiskSpace(path); }
  static std::string NILO_GetSystemLanguage() { return nilo::NILO_GetSystemLanguage(); }
  static nilo::MemoryFigures NILO_GetMemoryFigures() { return nilo::NILO_GetMemoryFigures(); }

  // Packed files
  static bool FileImage_IsExist(std::string_view path) { return nilo::FileImage_IsExist(path); }
  static nilo::FileImageHandle FileImage_Open(std::string_view path, bool text) { return nilo::FileImage_Open(path, text); }
  static std::int32_t FileImage_GetFileLength(nilo::FileImageHandle h) { return nilo::FileImage_GetFileLength(h); }
  // The buffer is a bare pointer with no size of its own: it must have room for count bytes.
  static bool FileImage_Read(nilo::FileImageHandle h, void* buffer, std::uint32_t count) {
    return nilo::FileImage_Read(h, buffer, count);
  }
  static bool FileImage_Seek(nilo::FileImageHandle h, std::int32_t offset) { return nilo::FileImage_Seek(h, offset); }
  static std::int32_t FileImage_GetPos(nilo::FileImageHandle h) { return nilo::FileImage_GetPos(h); }
  static void FileImage_Close(nilo::FileImageHandle h) { nilo::FileImage_Close(h); }
  static nilo::FilePackageHandle FilePackage_Open(std::string_view path) { return nilo::FilePackage_Open(path); }
  static void FilePackage_Close(nilo::FilePackageHandle h) { nilo::FilePackage_Close(h); }
  static std::int32_t FilePackage_GetFileCount(nilo::FilePackageHandle h) { return nilo::FilePackage_GetFileCount(h); }
  static std::string FilePackage_GetFileName(nilo::FilePackageHandle h, std::int32_t i) {
    return nilo::FilePackage_GetFileName(h, i);
  }
  static bool FilePackage_IsFileExist(nilo::FilePackageHandle h, std::string_view name) {
    return nilo::FilePackage_IsFileExist(h, name);
  }
  static bool FilePackage_UnpackFileToDir(nilo::FilePackageHandle h, std::string_view name, std::string_view dir) {
    return nilo::FilePackage_UnpackFileToDir(h, name, dir);
  }
  static nilo::SevenZHandle SevenZReader_Init(std::string_view path) { return nilo::SevenZReader_Init(path); }
  static void SevenZReader_Destroy(nilo::SevenZHandle h) { nilo::SevenZReader_Destroy(h); }
  static std::int32_t SevenZReader_GetFileCount(nilo::SevenZHandle h) { return nilo::SevenZReader_GetFileCount(h); }
  static std::string SevenZReader_GetFileName(nilo::SevenZHandle h, std::int32_t i) {
    return nilo::SevenZReader_GetFileName(h, i);
  }
  static bool SevenZReader_IsDir(nilo::SevenZHandle h, std::int32_t i) { return nilo::SevenZReader_IsDir(h, i); }
  static std::int64_t SevenZReader_GetFileSize(nilo::SevenZHandle h, std::int32_t i) {
    return nilo::SevenZReader_GetFileSize(h, i);
  }
  // Takes no buffer, only the places where a pointer to the bytes and their size are put. The size
  // is 64 bits wide, so do not narrow it to the int32 used for the index.
  static bool SevenZReader_ExtractFile(nilo::SevenZHandle h, std::int32_t i, const std::uint8_t** data,
                                       std::int64_t* size) {
    return nilo::SevenZReader_ExtractFile(h, i, data, size);
  }

  // Update packs and checksums
  static bool PackInitialize(bool bCreate) { return nilo::PackInitialize(bCreate); }
  static void PackFinalize(bool bForce) { nilo::PackFinalize(bForce); }
  static bool FlushWritePack() { return nilo::FlushWritePack(); }
  static bool SaveAndOpenUpdatePack() { return nilo::SaveAndOpenUpdatePack(); }
  static bool IsFileInPack(std::string_view name) { return nilo::IsFileInPack(name); }
  static bool AddCompressedDataToPack(std::string_view name, const void* data, std::int32_t size) {
    return nilo::AddCompressedDataToPack(name, data, size);
  }
  static bool UncompressToSepFile(std::string_view name, const void* data, std::int32_t size) {
    return nilo::UncompressToSepFile(name, data, size);
  }
  static bool MakeCompressedFile(std::string_view src, std::string_view dst) { return nilo::MakeCompressedFile(src, dst); }
  static std::string CalcPackFileMd5(std::string_view name) { return nilo::CalcPackFileMd5(name); }
  static std::string CalcFileMd5(std::string_view path) { return nilo::CalcFileMd5(path); }
  static std::string CalcMemMd5(const void* data, std::int32_t size) { return nilo::CalcMemMd5(data, size); }

  // Skill collision shapes
  static nilo::SkillShapeHandle SC_CreateShape(std::int32_t kind, float radius, float length, float angle,
                                               const float pos[3], const float dir[3]) {
    // In C++ a float[3] parameter is just a pointer, so the 3 is not checked. The caller must
    // supply three floats for pos and for dir; the same goes for the position arrays of the
    // navigation calls below.
    return nilo::SC_CreateShape(kind, radius, length, angle, pos, dir);
  }
  static bool SC_IsCollideWithShape(nilo::SkillShapeHandle s, const float pos[3], float radius) {
    return nilo::SC_IsCollideWithShape(s, pos, radius);
  }
  static void SC_DestroyShape(nilo::SkillShapeHandle s) { nilo::SC_DestroyShape(s); }
  // How many shapes exist (the diagnostics compare creations and destructions).
  static std::size_t SC_LiveShapeCount() { return nilo::SC_LiveShapeCount(); }

  // Navigation meshes and their path queries. The arrays pass as spans so a capacity larger than
  // the caller's array can never reach past it: capacities are cut to what the arrays hold.
  static nilo::NavMeshHandle NM_LoadNavMeshFromMemory(std::span<const std::uint8_t> bytes, std::int32_t numBytes) {
    // The smaller of the two sizes wins: numBytes = 5000 with a span of 4096 passes 4096, and a
    // negative numBytes passes 0.
    return nilo::NM_LoadNavMeshFromMemory(bytes.data(), ClampCount(numBytes, bytes.size()));
  }
  static nilo::NavQueryHandle NM_CreateNavQuery(nilo::NavMeshHandle navMesh, std::int32_t nMaxNodes) {
    return nilo::NM_CreateNavQuery(navMesh, nMaxNodes);
  }
  static void NM_ClearNavQuery(nilo::NavQueryHandle navQuery) { nilo::NM_ClearNavQuery(navQuery); }
  static void NM_ClearNavMesh(nilo::NavMeshHandle navMesh) { nilo::NM_ClearNavMesh(navMesh); }
  static void NM_SetAreaCost(nilo::NavQueryHandle navQuery, std::int32_t areaId, float fCost) {
    nilo::NM_SetAreaCost(navQuery, areaId, fCost);
  }
  static bool NM_GetNearestValidPosition(nilo::NavQueryHandle navQuery, const float pos[3], const float ext[3],
                                         float nearest[3]) {
    return nilo::NM_GetNearestValidPosition(navQuery, pos, ext, nearest);
  }
  static bool NM_GetPosHeight(nilo::NavQueryHandle navQuery, const float pos[3], float fExtRadius, float fExtHeight,
                              float& fHeight) {
    return nilo::NM_GetPosHeight(navQuery, pos, fExtRadius, fExtHeight, fHeight);
  }
  static bool NM_GetPathFindFollowPoints(nilo::NavQueryHandle navQuery, const float startpos[3], const float endpos[3],
                                         const float polypickExt[3], float StepSize, float slop, bool bOnlyXZ,
                                         std::span<float> pathPoints, std::int32_t& vertNum) {
    // vertNum counts points and a point takes three floats, hence the division: a span of 100
    // floats holds 33 points, so a request for 64 becomes 33. The cut is written to the caller's
    // own variable, which therefore no longer holds the requested capacity after the call.
    vertNum = ClampCount(vertNum, pathPoints.size() / 3);
    return nilo::NM_GetPathFindFollowPoints(navQuery, startpos, endpos, polypickExt, StepSize, slop, bOnlyXZ,
                                            pathPoints.data(), vertNum);
  }
  static bool NM_GetPathFindFollowDistance(nilo::NavQueryHandle navQuery, const float startpos[3],
                                           const float endpos[3], const float polypickExt[3], float StepSize,
                                           float slop, bool bOnlyXZ, float& fDistance) {
    return nilo::NM_GetPathFindFollowDistance(navQuery, startpos, endpos, polypickExt, StepSize, slop, bOnlyXZ,
                                              fDistance);
  }
  static bool NM_RecalcPathFindFollow(nilo::NavQueryHandle navQuery, const float startpos[3], const float endpos[3],
                                      const float polypickExt[3], float StepSize, float slop, bool bOnlyXZ,
                                      std::span<float> pathPoints, std::span<float> pathDistance,
                                      std::int32_t& vertNum) {
    // Each point needs three floats in one span and one distance in the other, so the tighter span
    // decides: for vertNum = 120, 300 path floats cut it to 100 and 80 distances then cut it to
    // 80.
    vertNum = ClampCount(ClampCount(vertNum, pathPoints.size() / 3), pathDistance.size());
    return nilo::NM_RecalcPathFindFollow(navQuery, startpos, endpos, polypickExt, StepSize, slop, bOnlyXZ,
                                         pathPoints.data(), pathDistance.data(), vertNum);
  }
  static bool NM_NavMeshGetVertexIndexCount(nilo::NavMeshHandle navMesh, std::int32_t& vcount, std::int32_t& icount,
                                            std::int32_t areaId) {
    return nilo::NM_NavMeshGetVertexIndexCount(navMesh, vcount, icount, areaId);
  }
  static bool NM_NavMeshFillVertexIndexBuffer(nilo::NavMeshHandle navMesh, std::span<float> vertices,
                                              std::int32_t vcount, std::span<std::int32_t> indices,
                                              std::int32_t icount, std::int32_t areaId) {
    // Vertices are counted in threes of floats, indices singly: 90 floats allow 30 vertices. To
    // avoid a cut, size the spans from NM_NavMeshGetVertexIndexCount for the same areaId, with
    // vcount * 3 floats and icount integers.
    return nilo::NM_NavMeshFillVertexIndexBuffer(navMesh, vertices.data(), ClampCount(vcount, vertices.size() / 3),
                                                 indices.data(), ClampCount(icount, indices.size()), areaId);
  }
  static std::size_t NM_LiveNavMeshCount() { return nilo::NM_LiveNavMeshCount(); }
  static std::size_t NM_LiveNavQueryCount() { return nilo::NM_LiveNavQueryCount(); }

  // A listing of every stack value (type and value, booleans as "true"/"false") between the lines
  // "----lua stackdump begin----" and "----lua stackdump end----".
  static std::string lua_stackdump(lua_State* L);

private:
  static std::int32_t ClampCount(std::int32_t n, std::size_t held) {
    // The max has to come before the cast: -1 turned into std::size_t would be a huge number, and
    // the min would then grant the full capacity instead of 0. The result never exceeds n when n
    // is positive, so casting back to 32 bits loses nothing even for a very large span.
    return static_cast<std::int32_t>(std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), held));
  }
};
