// The facade's Lua-state entries as the bridge uses them: state set-up with the module openers,
// the registry-handler calls, the value-type helpers and the bridge userdata.
#include "luadll/LuaDLL.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives each test a fresh Lua state with all modules opened and an empty stack, so tests may use
// absolute positions such as 1 for the first value they push.
class LuaDLLTest : public ::testing::Test {
protected:
  void SetUp() override {
    L = LuaDLL::luaL_newstate();
    ASSERT_NE(L, nullptr);
    LuaDLL::luaL_openlibs(L);
    LuaDLL::setup_luastate(L);
    using Opener = int (*)(lua_State*);
    // The state owner's order.
    for (const Opener open : {&LuaDLL::luaopen_pb, &LuaDLL::luaopen_lfs, &LuaDLL::luaopen_bit, &LuaDLL::tolua_openlibs,
                              &LuaDLL::luaopen_profiler, &LuaDLL::luaopen_LuaUInt64, &LuaDLL::luaopen_SkillCollision,
                              &LuaDLL::luaopen_cbinary}) {
      open(L);
      // Whatever an opener leaves on the stack is dropped here, which keeps the next opener and
      // the test body starting from position 1.
      LuaDLL::lua_settop(L, 0);
    }
  }
  void TearDown() override {
    // Clearing comes first because it needs a live state; the collection then runs while the state
    // is still open. One test clears the state itself, so this call must also work a second time
    // on the same state.
    LuaDLL::clear_luastate(L);
    LuaDLL::lua_gc(L, LUA_GCCOLLECT, 0);
    LuaDLL::lua_close(L);
  }
  // Runs a chunk that must succeed.
  void Do(const char* chunk) { ASSERT_EQ(LuaDLL::luaL_dostring(L, chunk), 0) << LuaDLL::lua_tostring(L, -1); }
  // luaL_ref pops the value it stores, so the stack is unchanged. The references are not released
  // one by one; they go with the state.
  int RefOfGlobal(const char* name) {
    LuaDLL::lua_getglobal(L, name);
    return LuaDLL::luaL_ref(L, LUA_REGISTRYINDEX);
  }
  lua_State* L = nullptr;
};

TEST_F(LuaDLLTest, EveryModuleIsReachableAfterSetUp) {
  for (const char* name : {"pb", "lfs", "bit", "tolua", "profiler", "LuaUInt64", "SkillCollision", "cbinary"}) {
    LuaDLL::lua_getglobal(L, name);
    EXPECT_TRUE(LuaDLL::lua_istable(L, -1)) << name;
    LuaDLL::lua_pop(L, 1);
  }
}

TEST_F(LuaDLLTest, RegistryHandlerProtectedCall) {
  Do("function handler(m) return 'handled: ' .. tostring(m) end "
     "function sum(a, b) return a + b, 'ok' end "
     "function fail(x) error('bad ' .. x, 0) end");
  const int handler = RefOfGlobal("handler");
  LuaDLL::lua_pushnumber(L, 99);  // something below the call must survive it
  // The stack was empty before 99 was pushed, so base is 1 and also names the slot of 99, which
  // the last check reads back.
  const int base = LuaDLL::lua_gettop(L);

  LuaDLL::lua_getglobal(L, "sum");
  LuaDLL::lua_pushnumber(L, 2);
  LuaDLL::lua_pushnumber(L, 3);
  // Answers true on success, unlike the C API's 0, and takes the handler as a registry table and
  // reference instead of a stack position. The function and its two arguments are replaced by two
  // results, hence base + 2.
  ASSERT_TRUE(LuaDLL::lua_pcall(L, 2, 2, LUA_REGISTRYINDEX, handler));
  ASSERT_EQ(LuaDLL::lua_gettop(L), base + 2);
  EXPECT_EQ(LuaDLL::lua_tonumber(L, -2), 5);
  EXPECT_STREQ(LuaDLL::lua_tostring(L, -1), "ok");
  LuaDLL::lua_settop(L, base);

  LuaDLL::lua_getglobal(L, "fail");
  LuaDLL::lua_pushstring(L, "input");
  ASSERT_FALSE(LuaDLL::lua_pcall(L, 1, 0, LUA_REGISTRYINDEX, handler));
  // No results were asked for, but a failed call still leaves one value, the handler's text.
  // Because error was raised with level 0, Lua adds no position and the text can be compared
  // exactly.
  ASSERT_EQ(LuaDLL::lua_gettop(L), base + 1);
  EXPECT_STREQ(LuaDLL::lua_tostring(L, -1), "handled: bad input");
  LuaDLL::lua_settop(L, base);

  // The plain call of the family answers the text and leaves nothing behind.
  LuaDLL::lua_getglobal(L, "fail");
  LuaDLL::lua_pushstring(L, "again");
  EXPECT_STREQ(LuaDLL::lua_call(L, 1, LUA_REGISTRYINDEX, handler), "handled: bad again");
  EXPECT_EQ(LuaDLL::lua_gettop(L), base);
  LuaDLL::lua_getglobal(L, "sum");
  LuaDLL::lua_pushnumber(L, 1);
  LuaDLL::lua_pushnumber(L, 1);
  // Here nullptr means success. The two values sum returns are discarded, so a caller that needs
  // results has to use lua_pcall.
  EXPECT_EQ(LuaDLL::lua_call(L, 2, LUA_REGISTRYINDEX, handler), nullptr);
  EXPECT_EQ(LuaDLL::lua_gettop(L), base);
  EXPECT_EQ(LuaDLL::lua_tonumber(L, base), 99);
}

TEST_F(LuaDLLTest, HandlerSlotWithoutAFunctionStillReportsThePlainMessage) {
  Do("function fail() error('plain', 0) end");
  LuaDLL::lua_getglobal(L, "fail");
  // LUA_NOREF names no stored function. The failure must still come back as false with the
  // script's own message, not as an error about the missing handler.
  ASSERT_FALSE(LuaDLL::lua_pcall(L, 0, 0, LUA_REGISTRYINDEX, LUA_NOREF));
  EXPECT_STREQ(LuaDLL::lua_tostring(L, -1), "plain");
  EXPECT_EQ(LuaDLL::lua_gettop(L), 1);
}

TEST_F(LuaDLLTest, Float3RoundTripThroughLuaConstructorAndSplitter) {
  Do("Vector3 = {} Vector3.__index = Vector3 "
     "function Vector3.New(x, y, z) return setmetatable({x = x, y = y, z = z}, Vector3) end "
     "function Vector3.Get(v) return v.x, v.y, v.z end");
  LuaDLL::lua_getglobal(L, "Vector3");
  LuaDLL::lua_getfield(L, -1, "New");
  // luaL_ref pops the New function, which puts the Vector3 table back at -1 for the second
  // lua_getfield. The final pop removes the table itself.
  const int pack = LuaDLL::luaL_ref(L, LUA_REGISTRYINDEX);
  LuaDLL::lua_getfield(L, -1, "Get");
  const int unpack = LuaDLL::luaL_ref(L, LUA_REGISTRYINDEX);
  LuaDLL::lua_pop(L, 1);

  // All three numbers are exact in both float and Lua's double, so the checks below can compare
  // for equality without a tolerance.
  LuaDLL::tolua_pushfloat3(L, pack, 1.5f, -2.25f, 1e6f);
  ASSERT_EQ(LuaDLL::lua_gettop(L), 1);
  ASSERT_TRUE(LuaDLL::lua_istable(L, 1));
  LuaDLL::lua_getmetatable(L, 1);
  LuaDLL::lua_getglobal(L, "Vector3");
  EXPECT_TRUE(LuaDLL::lua_rawequal(L, -1, -2)) << "made by the constructor";
  // Drops the metatable and the global again, leaving only the vector for the stack check after
  // the split.
  LuaDLL::lua_settop(L, 1);
  float x = 0, y = 0, z = 0;
  LuaDLL::tolua_getfloat3(L, unpack, 1, x, y, z);
  EXPECT_EQ(LuaDLL::lua_gettop(L), 1) << "stack unchanged";
  EXPECT_EQ(x, 1.5f);
  EXPECT_EQ(y, -2.25f);
  EXPECT_EQ(z, 1e6f);
  // With one value on the stack, -1 and 1 name the same slot. Once the splitter is pushed for its
  // call, -1 would name something else, so the position has to be resolved before that.
  LuaDLL::tolua_getfloat3(L, unpack, -1, x, y, z);  // a relative position reads the same value
  EXPECT_EQ(y, -2.25f);
}

TEST_F(LuaDLLTest, PushUdataAnswersFalseOnceTheWeakCacheDroppedIt) {
  // Mode 'v' makes the cache's values weak: an entry alone does not keep its userdata alive.
  Do("cache = setmetatable({}, {__mode = 'v'}) meta = {name = 'Thing'}");
  const int weak = RefOfGlobal("cache");
  const int meta = RefOfGlobal("meta");
  ASSERT_TRUE(LuaDLL::tolua_pushnewudata(L, meta, weak, 7));
  EXPECT_EQ(LuaDLL::luanet_rawnetobj(L, -1), 7);
  LuaDLL::lua_getmetatable(L, -1);
  LuaDLL::lua_getfield(L, -1, "name");
  EXPECT_STREQ(LuaDLL::lua_tostring(L, -1), "Thing");
  // Keeping the userdata at position 1 is what holds its cache entry alive for the lookup that
  // follows.
  LuaDLL::lua_settop(L, 1);

  ASSERT_TRUE(LuaDLL::tolua_pushudata(L, weak, 7));
  EXPECT_TRUE(LuaDLL::lua_rawequal(L, 1, 2)) << "the cached userdata itself";
  // This drops the last strong reference, so the full collection clears entry 7. The lookup then
  // answers false and pushes nothing, and a caller must not expect a nil to pop.
  LuaDLL::lua_settop(L, 0);
  LuaDLL::lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_FALSE(LuaDLL::tolua_pushudata(L, weak, 7));
  EXPECT_EQ(LuaDLL::lua_gettop(L), 0);
}

TEST_F(LuaDLLTest, RawNetObjRecognisesOnlyBridgeUserdata) {
  LuaDLL::luanet_newudata(L, 42);
  EXPECT_EQ(LuaDLL::luanet_rawnetobj(L, -1), 42);
  EXPECT_EQ(LuaDLL::luanet_tonetobject(L, -1), 42);
  Do("u64 = LuaUInt64.new(5) shape = SkillCollision.CreateShape(2, 1, 0, 0, {x=0,y=0,z=0}, {x=1,y=0,z=0})");
  // Values from other modules, a plain function and a table all have to give -1, the answer for
  // anything that is not the bridge's own.
  for (const char* other : {"u64", "shape", "print", "string"}) {
    LuaDLL::lua_getglobal(L, other);
    EXPECT_EQ(LuaDLL::luanet_rawnetobj(L, -1), -1) << other;
    LuaDLL::lua_pop(L, 1);
  }
  // The number equals the id used above, which shows that the kind of value is checked and not
  // merely its content.
  LuaDLL::lua_pushnumber(L, 42);
  EXPECT_EQ(LuaDLL::luanet_rawnetobj(L, -1), -1);
  EXPECT_EQ(LuaDLL::luanet_rawnetobj(L, 50), -1) << "a position past the top is none";
}

TEST_F(LuaDLLTest, CheckUdataAndTaggedMetatables) {
  LuaDLL::luaL_newmetatable(L, "luaNet_class");
  LuaDLL::lua_pushlightuserdata(L, LuaDLL::luanet_gettag());
  LuaDLL::lua_pushnumber(L, 1);
  // The tag's address is the key and 1 the value; its presence in the table is what
  // luaL_checkmetatable looks for. Both are popped, leaving the metatable on top.
  LuaDLL::lua_rawset(L, -3);
  EXPECT_NE(LuaDLL::luaL_checkmetatable(L, -1), 0);
  LuaDLL::luanet_newudata(L, 3);
  // The metatable lies below the new userdata. A copy is pushed because lua_setmetatable pops what
  // it installs, and the original stays put.
  LuaDLL::lua_pushvalue(L, -2);
  LuaDLL::lua_setmetatable(L, -2);
  EXPECT_EQ(LuaDLL::luanet_checkudata(L, -1, "luaNet_class"), 3);
  // The same userdata asked for under another class name gives -1, so a caller can tell the
  // classes apart.
  EXPECT_EQ(LuaDLL::luanet_checkudata(L, -1, "luaNet_function"), -1);
  LuaDLL::lua_newtable(L);
  EXPECT_EQ(LuaDLL::luaL_checkmetatable(L, -1), 0) << "an untagged table";
}

TEST_F(LuaDLLTest, SetIndexInstallsTheRegistryFunctions) {
  Do("local r = debug.getregistry() "
     "r.ToLua_Index = function(o, k) return 'get ' .. k end "
     "r.ToLua_NewIndex = function(o, k, v) rawset(o, 'last', k) end");
  LuaDLL::lua_newtable(L);                 // object
  LuaDLL::lua_newtable(L);                 // its metatable
  // Both calls work on the table at the top, the metatable, and must leave it there for
  // lua_setmetatable.
  LuaDLL::tolua_setindex(L);
  LuaDLL::tolua_setnewindex(L);
  LuaDLL::lua_setmetatable(L, -2);
  LuaDLL::lua_setglobal(L, "obj");
  // Assigning speed reaches ToLua_NewIndex, which stores only last = 'speed' and uses rawset so as
  // not to trigger itself again. Reading last finds that raw field; anything is absent, so it goes
  // through ToLua_Index.
  Do("obj.speed = 3 assert(obj.last == 'speed') assert(obj.anything == 'get anything')");
}

TEST_F(LuaDLLTest, ConveniencesMatchLuaMacros) {
  LuaDLL::lua_pushboolean(L, true);
  LuaDLL::lua_pushnil(L);
  LuaDLL::lua_pushstring(L, std::string_view("text"));
  LuaDLL::lua_pushnumber(L, 2.5);
  EXPECT_TRUE(LuaDLL::lua_isboolean(L, 1));
  EXPECT_TRUE(LuaDLL::lua_isnil(L, 2));
  EXPECT_EQ(LuaDLL::lua_tostring(L, 2), nullptr);
  EXPECT_STREQ(LuaDLL::luaL_typename(L, 3), "string");
  // Lua 5.1 places upvalue pseudo-indices directly below the globals index, so upvalue i is
  // LUA_GLOBALSINDEX - i.
  EXPECT_EQ(LuaDLL::lua_upvalueindex(1), LUA_GLOBALSINDEX - 1);
  EXPECT_EQ(LuaDLL::lua_stackdump(L),
            "----lua stackdump begin----\n1 boolean true\n2 nil nil\n3 string text\n4 number 2.5\n"
            "----lua stackdump end----");
  EXPECT_EQ(LuaDLL::lua_type(L, 4), LUA_TNUMBER) << "the dump did not turn the number into a string";
  LuaDLL::lua_pop(L, 2);
  EXPECT_EQ(LuaDLL::lua_gettop(L), 2);
}

TEST_F(LuaDLLTest, PseudoIndicesAndReferencesBehaveAsLua51) {
  Do("answer = 42");
  LuaDLL::lua_getfield(L, LUA_GLOBALSINDEX, "answer");
  EXPECT_EQ(LuaDLL::lua_tonumber(L, -1), 42);
  LuaDLL::lua_pushstring(L, "kept");
  const int ref = LuaDLL::luaL_ref(L, LUA_REGISTRYINDEX);
  EXPECT_GT(ref, 0);
  LuaDLL::lua_getref(L, ref);
  EXPECT_STREQ(LuaDLL::lua_tostring(L, -1), "kept");
  LuaDLL::lua_pushnil(L);
  // A nil takes no registry slot: it is popped and the fixed value -1 comes back, so this
  // reference needs no release.
  EXPECT_EQ(LuaDLL::luaL_ref(L, LUA_REGISTRYINDEX), -1) << "LUA_REFNIL for nil";
  LuaDLL::lua_unref(L, ref);
  LuaDLL::lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
  EXPECT_FALSE(LuaDLL::lua_isstring(L, -1)) << "the slot no longer holds the value";
  LuaDLL::lua_pushstring(L, "again");
  // Since slots are reused, a reference kept after lua_unref would silently read whatever was
  // stored there next.
  EXPECT_EQ(LuaDLL::luaL_ref(L, LUA_REGISTRYINDEX), ref) << "a freed slot is handed out again";
  LuaDLL::lua_pushstring(L, "up");
  // The lambda captures nothing, so it converts to a plain C function pointer. The 1 moves "up"
  // from the stack into the closure as its first upvalue.
  LuaDLL::lua_pushstdcallcfunction(L, [](lua_State* s) {
    LuaDLL::lua_pushvalue(s, LuaDLL::lua_upvalueindex(1));
    return 1;
  }, 1);
  LuaDLL::lua_setglobal(L, "upvalue");
  Do("assert(upvalue() == 'up')");
}

TEST_F(LuaDLLTest, ClearStateDestroysShapesTheScriptsStillHold) {
  // The counter takes no state and so is shared by the process; the test compares against this
  // starting value instead of zero.
  const std::size_t before = LuaDLL::SC_LiveShapeCount();
  Do("kept = SkillCollision.CreateShape(2, 1, 0, 0, {x=0,y=0,z=0}, {x=1,y=0,z=0})");
  EXPECT_EQ(LuaDLL::SC_LiveShapeCount(), before + 1);
  // The global kept still refers to the shape, so garbage collection could not have freed it; the
  // drop in the count comes from this call.
  LuaDLL::clear_luastate(L);
  EXPECT_EQ(LuaDLL::SC_LiveShapeCount(), before);
  Do("kept:Destroy()");  // the script's later release is harmless
}

}  // namespace
