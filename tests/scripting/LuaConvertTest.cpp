/*
 * Checks how values cross between Lua and C++ in the script bridge: type checks, readers that
 * raise Lua errors, pushes of value types, and the identity of the userdata that stand for host
 * objects. A test usually builds its value from a Lua expression with PushExpression, reads it by
 * stack index and pops it, so that the stack is level before the next case. Readers that may raise
 * run through ErrorOfRead or a hand-made lua_pcall, since a Lua error needs a protected call
 * around it. Tests of destroyed objects flip the shared flag animalsAlive, or liveSlot for
 * slot-tracked objects, and put it back at their end.
 */
#include <cmath>
#include <limits>

#include "BridgeFixture.h"
#include "TestClasses.h"
#include "scripting/LuaException.h"
#include "scripting/LuaFunction.h"
#include "scripting/LuaStack.h"
#include "scripting/LuaTable.h"
#include "scripting/ObjectTranslator.h"

namespace client::test {
namespace {

class LuaConvertTest : public BridgeTest {
 protected:
  // Runs before each test, so a test can rely on a started manager and on registered test classes
  // from its first line. The class behind kStoneClass stays without a binding even so, which the
  // fallback test needs.
  void SetUp() override {
    BridgeTest::SetUp();
    mgr->Start();
    RegisterTestClasses(L);
  }

  // Evaluates an expression onto the stack top.
  void PushExpression(const std::string& expression) {
    // The prefix turns the expression into a chunk with one result: `3` is loaded as `return 3`.
    // An ASSERT leaves only this helper, not the test that called it, so after a failure the
    // caller goes on with the error message on the stack in place of the value.
    ASSERT_EQ(luaL_loadstring(L, ("return " + expression).c_str()), 0);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
  }

  // Runs `read` inside a protected call with the expression's value at index 1 and answers the
  // Lua error it raised ("" when none).
  template <class Read>
  std::string ErrorOfRead(const std::string& expression, Read read) {
    // Lua takes a plain function pointer, so the lambda below can't capture `read`; this static
    // pointer carries it in. It is set anew on every call, before lua_pcall runs, because calls
    // with the same Read type share it.
    static Read* current = nullptr;
    current = &read;
    lua_pushcfunction(L, [](lua_State* state) -> int {
      (*current)(state);
      return 0;
    });
    // The argument has to lie above the function that lua_pcall calls, so it is pushed second. It
    // is evaluated outside the protected call: an error in the expression itself fails the test
    // and isn't taken for the reader's error.
    PushExpression(expression);
    const int status = lua_pcall(L, 1, 0, 0);
    // With no results asked for, success leaves nothing on the stack and failure leaves just the
    // message. The text is copied before the pop, since Lua may collect the string once it is off
    // the stack.
    std::string message = status != 0 ? lua_tostring(L, -1) : "";
    if (status != 0) lua_pop(L, 1);
    return message;
  }
};

TEST_F(LuaConvertTest, CheckTypeFollowsTheRuleTable) {
  struct Case {
    const char* expression;
    LuaType type;
    bool accepted;
  };
  // The rules aren't symmetric: 3 passes as Bool, but true doesn't pass as Number. Nil passes for
  // both Number and String. For the value types a table's class decides, so Vector2.New(1, 2) is
  // refused as Vector3, while a plain table whose class field says 'Quaternion' is accepted.
  const Case cases[] = {
      {"nil", LuaTypes::Number, true},
      {"nil", LuaTypes::String, true},
      {"3", LuaTypes::Bool, true},
      {"true", LuaTypes::Number, false},
      {"'x'", LuaTypes::Number, false},
      {"'x'", LuaTypes::String, true},
      {"{}", LuaTypes::Table, true},
      {"{}", LuaTypes::Vector3, false},
      {"Vector2.New(1, 2)", LuaTypes::Vector3, false},
      {"Vector3.New(1, 2, 3)", LuaTypes::Vector3, true},
      {"{ class = 'Quaternion' }", LuaTypes::Quaternion, true},
      {"function() end", LuaTypes::Function, true},
      {"function() end", LuaTypes::Table, false},
      {"coroutine.create(function() end)", LuaTypes::Object, true},
      {"coroutine.create(function() end)", LuaTypes::Table, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    PushExpression(c.expression);
    EXPECT_EQ(LuaScriptMgr::CheckType(L, c.type, -1), c.accepted);
    lua_pop(L, 1);
  }
  lua_pushnil(L);
  lua_pushnil(L);
  // CheckTypes takes the position of the first value and matches the types upwards from there.
  // With two values pushed last, the first is at top - 1, for example position 1 when the top is
  // 2.
  EXPECT_TRUE(LuaScriptMgr::CheckTypes(L, lua_gettop(L) - 1, LuaTypes::Number, LuaTypes::String));
  lua_pop(L, 2);
}

TEST_F(LuaConvertTest, HostObjectsPassTheirOwnAndTheirBasesCheck) {
  Dog dog;
  Animal animal;
  LuaStack<Dog*>::Push(L, &dog);
  LuaStack<Animal*>::Push(L, &animal);
  // The dog was pushed first and lies at -2, the animal at -1. An object passes for its own class
  // and for a base of it, but an Animal doesn't pass for the derived Dog.
  EXPECT_TRUE(LuaScriptMgr::CheckType(L, LuaType::Class(kAnimalClass), -2));
  EXPECT_TRUE(LuaScriptMgr::CheckType(L, LuaType::Class(kDogClass), -2));
  EXPECT_FALSE(LuaScriptMgr::CheckType(L, LuaType::Class(kDogClass), -1));
  EXPECT_FALSE(LuaScriptMgr::CheckType(L, LuaType::Class(kStoneClass), -1));
  lua_pop(L, 2);
}

TEST_F(LuaConvertTest, GettersRaiseTheirExactTexts) {
  struct Case {
    const char* expression;
    std::function<void(lua_State*)> read;
    const char* error;  // empty: no error
  };
  Dog dog;
  Animal animal;
  Run("");
  // The getters are stricter than CheckType: nil passes there as a Number and 3 as a Bool, yet
  // GetNumber raises on nil and GetBoolean on a number. A string that reads as a number is still
  // taken, so '3' gives 3 where 'x' raises.
  const Case cases[] = {
      {"'3'", [](lua_State* s) { EXPECT_EQ(LuaScriptMgr::GetNumber(s, 1), 3); }, ""},
      {"'x'", [](lua_State* s) { LuaScriptMgr::GetNumber(s, 1); }, "number expected, got string"},
      {"nil", [](lua_State* s) { LuaScriptMgr::GetNumber(s, 1); }, "number expected, got nil"},
      {"1", [](lua_State* s) { LuaScriptMgr::GetBoolean(s, 1); }, "boolean expected, got number"},
      {"nil", [](lua_State* s) { LuaScriptMgr::GetString(s, 1); }, "string expected, got nil"},
      {"nil", [](lua_State* s) { LuaScriptMgr::GetStringView(s, 1); }, "string expected, got nil"},
      {"{}", [](lua_State* s) { LuaScriptMgr::GetLuaFunction(s, 1); }, "function expected, got table"},
      {"nil", [](lua_State* s) { LuaScriptMgr::GetNetObjectSelf(s, 1, "SceneObject"); }, "SceneObject expected, got nil"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    const std::string error = ErrorOfRead(c.expression, c.read);
    if (std::string(c.error).empty()) {
      EXPECT_EQ(error, "");
    } else {
      // Looks for the text anywhere in the message, so the message may carry more around it. The
      // two hand-made calls below compare the whole message instead.
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
  // An object of another class, and a destroyed one.
  lua_pushcfunction(L, [](lua_State* s) -> int {
    LuaScriptMgr::GetEngineObject(s, 1, kDogClass);
    return 0;
  });
  // No Lua expression names this object, so it is pushed straight from C++ as the call's argument
  // instead of going through ErrorOfRead.
  LuaStack<Animal*>::Push(L, &animal);
  ASSERT_NE(lua_pcall(L, 1, 0, 0), 0);
  EXPECT_STREQ(lua_tostring(L, -1), "Dog expected, got Animal");
  lua_pop(L, 1);
  lua_pushcfunction(L, [](lua_State* s) -> int {
    LuaScriptMgr::GetEngineObject(s, 1, kDogClass);
    return 0;
  });
  LuaStack<Dog*>::Push(L, &dog);
  // The flag drops after the push and before the call. A dog already destroyed would be pushed as
  // nil, and the read would never meet a userdata whose object has gone.
  animalsAlive = false;
  ASSERT_NE(lua_pcall(L, 1, 0, 0), 0);
  animalsAlive = true;
  EXPECT_STREQ(lua_tostring(L, -1), "Dog expected, got nil");
  lua_pop(L, 1);
}

// The readers of type objects, tracked references and the value setters, with a case for each
// error they raise; the reference takers raise none.
TEST_F(LuaConvertTest, SharedReadersRaiseTheirExactTexts) {
  Dog dog;
  Animal animal;
  // ErrorOfRead takes its argument as a Lua expression, so the host objects become globals that
  // the cases can name. The globals also keep the userdata from being collected for as long as the
  // cases use them.
  LuaStack<Dog*>::Push(L, &dog);
  lua_setglobal(L, "dog");
  LuaStack<Animal*>::Push(L, &animal);
  lua_setglobal(L, "animal");
  LuaScriptMgr::PushType(L, kDogClass);
  lua_setglobal(L, "dogType");
  struct Case {
    const char* name;
    const char* expression;
    std::function<void(lua_State*)> read;
    const char* error;  // empty: no error
  };
  // The texts differ by reader: the type reader reports a number as nil, while GetTrackedObject
  // names a string as string. Nil is no error for GetTrackedObject, which answers a null object,
  // but GetTrackedObjectSelf raises on it.
  const Case cases[] = {
      {"type object", "dogType", [](lua_State* s) { EXPECT_EQ(LuaScriptMgr::GetTypeObject(s, 1), &kDogClass); }, ""},
      {"type of nil", "nil", [](lua_State* s) { LuaScriptMgr::GetTypeObject(s, 1); }, "Type expected, got nil"},
      {"type of a number", "3", [](lua_State* s) { LuaScriptMgr::GetTypeObject(s, 1); }, "Type expected, got nil"},
      {"type of an object", "dog", [](lua_State* s) { LuaScriptMgr::GetTypeObject(s, 1); }, "Type expected, got Dog"},
      {"tracked nil", "nil", [](lua_State* s) { EXPECT_TRUE(LuaScriptMgr::GetTrackedObject(s, 1, kDogClass).IsNull()); }, ""},
      {"tracked of its class", "dog",
       [](lua_State* s) { EXPECT_NE(LuaScriptMgr::GetTrackedObject(s, 1, kAnimalClass).As<Animal>(), nullptr); }, ""},
      {"tracked of another class", "animal", [](lua_State* s) { LuaScriptMgr::GetTrackedObject(s, 1, kDogClass); },
       "Dog expected, got Animal"},
      {"tracked of a string", "'x'", [](lua_State* s) { LuaScriptMgr::GetTrackedObject(s, 1, kDogClass); },
       "Dog expected, got string"},
      {"tracked self nil", "nil", [](lua_State* s) { LuaScriptMgr::GetTrackedObjectSelf(s, 1, "Dog"); },
       "Dog expected, got nil"},
      {"tracked self", "dog",
       [](lua_State* s) { EXPECT_NE(LuaScriptMgr::GetTrackedObjectSelf(s, 1, "Dog").As<Dog>(), nullptr); }, ""},
      {"vector into a value", "Vector3.New(1, 2, 3)",
       [](lua_State* s) {
         // Starts at 9 in each part, so a setter that wrote nothing, or only some parts, would
         // fail the comparison.
         glm::vec3 v(9.0f);
         LuaScriptMgr::SetVector3FromLua(s, 1, v);
         EXPECT_EQ(v, glm::vec3(1, 2, 3));
       },
       ""},
      {"vector from nil", "nil",
       [](lua_State* s) {
         glm::vec3 v(9.0f);
         // Nil isn't turned into a zero vector: the error text is Lua's own for indexing a value
         // that has no fields.
         LuaScriptMgr::SetVector3FromLua(s, 1, v);
       },
       "attempt to index"},
      {"rotation into a value", "Quaternion.New(0, 0, 0, 1)",
       [](lua_State* s) {
         glm::quat q(0.5f, 0.5f, 0.5f, 0.5f);
         LuaScriptMgr::SetQuaternionFromLua(s, 1, q);
         // The orders differ: Quaternion.New takes x, y, z, w, while the glm constructor takes w
         // first. So (0, 0, 0, 1) in Lua is glm::quat(1, 0, 0, 0) here.
         EXPECT_EQ(q, glm::quat(1, 0, 0, 0));
       },
       ""},
      {"rotation from a number", "5",
       [](lua_State* s) {
         glm::quat q;
         LuaScriptMgr::SetQuaternionFromLua(s, 1, q);
       },
       "attempt to index"},
      {"function reference of a number", "5", [](lua_State* s) { LuaScriptMgr::ToLuaFunction(s, 1)->Dispose(); }, ""},
      {"table reference of nil", "nil", [](lua_State* s) { LuaScriptMgr::ToLuaTable(s, 1)->Dispose(); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string error = ErrorOfRead(c.expression, c.read);
    if (std::string(c.error).empty()) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
  // A destroyed tracked reference, itself and as the object of a method.
  animalsAlive = false;
  // The global still holds the userdata made while the dog lived, so these reads reach a dead
  // object and not a plain nil. GetTypeObject changes its text as well: the live dog gave "got
  // Dog", the destroyed one gives "got nil".
  EXPECT_EQ(ErrorOfRead("dog", [](lua_State* s) { LuaScriptMgr::GetTrackedObject(s, 1, kDogClass); }),
            "Dog expected, got nil");
  EXPECT_EQ(ErrorOfRead("dog", [](lua_State* s) { LuaScriptMgr::GetTrackedObjectSelf(s, 1, "Dog"); }),
            "Dog expected, got nil");
  EXPECT_EQ(ErrorOfRead("dog", [](lua_State* s) { LuaScriptMgr::GetTypeObject(s, 1); }), "Type expected, got nil");
  animalsAlive = true;
}

TEST_F(LuaConvertTest, CheckTableTypeTakesTablesOnly) {
  struct Case {
    const char* expression;
    LuaType type;
    bool accepted;
  };
  // Narrower than CheckType. Nil doesn't pass, and neither does a string that merely spells a
  // class name. A plain table counts as both Table and Array, whereas a value type needs the
  // matching class field; Bounds is refused even with one.
  const Case cases[] = {
      {"{}", LuaTypes::Table, true},
      {"{}", LuaTypes::Array, true},
      {"{ class = 'Vector3' }", LuaTypes::Vector3, true},
      {"{ class = 'Vector2' }", LuaTypes::Vector3, false},
      {"{ class = 'Bounds' }", LuaTypes::Bounds, false},
      {"{}", LuaTypes::Vector3, false},
      {"{}", LuaTypes::String, false},
      {"5", LuaTypes::Table, false},
      {"'Vector3'", LuaTypes::Vector3, false},
      {"nil", LuaTypes::Table, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    PushExpression(c.expression);
    EXPECT_EQ(LuaScriptMgr::CheckTableType(L, c.type, -1), c.accepted);
    lua_pop(L, 1);
  }
}

// Enumeration values and type objects are shared objects under a metatable of their own; a
// boxed value changes in place behind the userdata that Lua holds.
TEST_F(LuaConvertTest, MetaObjectsAreSharedAndBoxedValuesChangeInPlace) {
  ObjectTranslator* translator = LuaScriptMgr::GetTranslator(L);
  const HostObject three = LuaScriptMgr::GetEnumObj(kStoneClass, 3);
  // An enumeration object is found by class and value together. The same pair gives the same
  // object, and changing either the value to 4 or the class gives a different pointer.
  EXPECT_EQ(LuaScriptMgr::GetEnumObj(kStoneClass, 3), three);
  EXPECT_NE(LuaScriptMgr::GetEnumObj(kStoneClass, 4).pointer, three.pointer);
  EXPECT_NE(LuaScriptMgr::GetEnumObj(kAnimalClass, 3).pointer, three.pointer);
  ASSERT_NE(three.As<EnumObject>(), nullptr);
  EXPECT_EQ(three.As<EnumObject>()->value, 3);
  EXPECT_EQ(three.As<EnumObject>()->type, &kStoneClass);

  // An empty table serves as the metatable. PushMetaObject takes its registry reference, not the
  // table, so it is stored there first and the slot is given back with luaL_unref further down.
  lua_newtable(L);
  const int meta = luaL_ref(L, LUA_REGISTRYINDEX);
  LuaScriptMgr::PushMetaObject(L, translator, three, meta);
  LuaScriptMgr::PushMetaObject(L, translator, three, meta);
  // Two pushes of one object must give one userdata; raw equality compares identity and can't be
  // swayed by a metamethod.
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
  ASSERT_TRUE(lua_getmetatable(L, -1));
  lua_rawgeti(L, LUA_REGISTRYINDEX, meta);
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
  // Four values are up: the userdata twice, its metatable from lua_getmetatable, and the same
  // table fetched from the registry.
  lua_pop(L, 4);
  LuaScriptMgr::PushMetaObject(L, translator, HostObject{}, meta);
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_pop(L, 1);
  // Without a metatable the userdata still reads back as its object.
  LuaScriptMgr::PushMetaObject(L, translator, LuaScriptMgr::GetEnumObj(kStoneClass, 8), -1);
  // lua_getmetatable pushes nothing when it answers false, so the userdata is still at -1 for the
  // read that follows.
  EXPECT_FALSE(lua_getmetatable(L, -1));
  EXPECT_EQ(LuaScriptMgr::GetLuaObject(L, -1).As<EnumObject>()->value, 8);
  lua_pop(L, 1);
  luaL_unref(L, LUA_REGISTRYINDEX, meta);

  LuaScriptMgr::PushType(L, kDogClass);
  // A pushed type is an object of the type-object class, not an instance of the class it
  // describes, so it fails the check for Dog.
  EXPECT_TRUE(LuaScriptMgr::CheckType(L, LuaType::Class(LuaScriptMgr::TypeObjectClass()), -1));
  EXPECT_FALSE(LuaScriptMgr::CheckType(L, LuaType::Class(kDogClass), -1));
  LuaScriptMgr::PushType(L, kDogClass);
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
  lua_pop(L, 2);

  Dog first;
  Dog second;
  LuaScriptMgr::PushObject(L, HostObject::Of(&first, kDogClass));
  // Puts `second` behind the existing userdata. The lookup from object to userdata has to move
  // with it: pushing `second` must then find this userdata, and pushing `first` must make a new
  // one.
  EXPECT_TRUE(LuaScriptMgr::SetValueObject(L, -1, HostObject::Of(&second, kDogClass)));
  EXPECT_EQ(LuaScriptMgr::GetLuaObject(L, -1).As<Dog>(), &second);
  LuaScriptMgr::PushObject(L, HostObject::Of(&second, kDogClass));
  EXPECT_TRUE(lua_rawequal(L, -1, -2)) << "the userdata now stands for the new value";
  LuaScriptMgr::PushObject(L, HostObject::Of(&first, kDogClass));
  EXPECT_FALSE(lua_rawequal(L, -1, -2)) << "the old value no longer owns it";
  EXPECT_EQ(LuaScriptMgr::GetLuaObject(L, -1).As<Dog>(), &first);
  lua_pop(L, 3);
  for (const char* expression : {"5", "{}", "nil"}) {
    SCOPED_TRACE(expression);
    PushExpression(expression);
    // A value that is no host userdata gives false and no Lua error, so this call needs no
    // protection around it.
    EXPECT_FALSE(LuaScriptMgr::SetValueObject(L, -1, HostObject::Of(&second, kDogClass)));
    lua_pop(L, 1);
  }
}

// The reference takers keep whatever value they are given; calling a reference to a value that
// is no function is the call's own error.
TEST_F(LuaConvertTest, ReferenceTakersHoldAnyValue) {
  PushExpression("5");
  const std::shared_ptr<LuaFunction> number = LuaScriptMgr::ToLuaFunction(L, -1);
  const std::shared_ptr<LuaTable> numberTable = LuaScriptMgr::ToLuaTable(L, -1);
  // With the value off the stack, the two handles are what is left to reach it; the calls below
  // can't pass by reading a leftover stack slot.
  lua_pop(L, 1);
  // Taking the reference succeeded on a number, so the failure shows up only here, as a C++
  // exception from the call.
  EXPECT_THROW(number->Call(), LuaScriptException);
  numberTable->push(L);
  EXPECT_EQ(lua_tonumber(L, -1), 5);
  lua_pop(L, 1);
  PushExpression("function() return 7 end");
  const std::shared_ptr<LuaFunction> function = LuaScriptMgr::ToLuaFunction(L, -1);
  lua_pop(L, 1);
  const auto results = function->Call();
  ASSERT_TRUE(results.has_value());
  EXPECT_EQ(std::get<double>(results->front()), 7);
  lua_pushnil(L);
  // Nil is taken too. The result is a usable handle that pushes nil back, not a null pointer.
  const std::shared_ptr<LuaTable> none = LuaScriptMgr::ToLuaTable(L, -1);
  lua_pop(L, 1);
  none->push(L);
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_pop(L, 1);
  number->Dispose();
  numberTable->Dispose();
  function->Dispose();
  none->Dispose();
}

TEST_F(LuaConvertTest, ArrayAndParameterReadersStopAtTheFirstNil) {
  PushExpression("{ 'a', 'b', nil, 'd' }");
  EXPECT_EQ(LuaScriptMgr::GetArrayString(L, -1), (std::vector<std::string>{"a", "b"}));
  lua_pop(L, 1);
  PushExpression("{ 1.5, true, 3 }");
  // An entry of another type doesn't end the array as nil does: true is read as 0 and the 3 after
  // it still arrives.
  EXPECT_EQ(LuaScriptMgr::GetArrayNumber(L, -1), (std::vector<double>{1.5, 0, 3}));
  lua_pop(L, 1);
  EXPECT_NE(ErrorOfRead("5", [](lua_State* s) { LuaScriptMgr::GetArrayString(s, 1); })
                .find("invalid arguments to method: "),
            std::string::npos);
  // Three values from position 2 on, the third of them missing.
  lua_pushcfunction(L, [](lua_State* s) -> int {
    LuaScriptMgr::GetParamsObject(s, 2, 3);
    return 0;
  });
  // Three arguments fill positions 1 to 3, while the reader asks for 2, 3 and 4, so position 4 is
  // the one that raises.
  lua_pushinteger(L, 1);
  lua_pushinteger(L, 2);
  lua_pushinteger(L, 3);
  ASSERT_NE(lua_pcall(L, 3, 0, 0), 0);
  EXPECT_STREQ(lua_tostring(L, -1), "object expected, got nil");
  lua_pop(L, 1);
}

TEST_F(LuaConvertTest, LuaStringFormsOfEachKind) {
  struct Case {
    const char* expression;
    // Optional, because nil has no text at all, which differs from an empty string.
    std::optional<std::string> text;
  };
  // Booleans come out capitalised, whole numbers lose their fraction (3.0 becomes "3"), and a
  // table is written through its __tostring.
  const Case cases[] = {
      {"true", "True"}, {"false", "False"}, {"12.5", "12.5"}, {"3.0", "3"},
      {"'héllo'", "héllo"}, {"nil", std::nullopt},
      {"setmetatable({}, { __tostring = function() return 'tbl' end })", "tbl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    PushExpression(c.expression);
    EXPECT_EQ(LuaScriptMgr::GetLuaString(L, -1), c.text);
    lua_pop(L, 1);
  }
}

// The view reader gives GetString's text of every kind, a Lua string where it lies (no copy), and
// leaves the stack as high as it found it.
TEST_F(LuaConvertTest, StringViewsReadGetStringsTextInPlace) {
  // The string with a zero byte in the middle is five bytes long. Text cut off at the zero would
  // be one byte long and fail the comparison.
  const char* const expressions[] = {
      "true", "12.5", "3.0", "'h\\0llo'", "'a string longer than any inline buffer'",
      "setmetatable({}, { __tostring = function() return 'tbl' end })",
  };
  for (const char* expression : expressions) {
    SCOPED_TRACE(expression);
    PushExpression(expression);
    lua_pushboolean(L, 1);  // above it, so the read goes by a relative position
    const int top = lua_gettop(L);
    // Noted before the reads, because GetStringView leaves a string in the slot whatever was
    // there: after it, the slots that held 12.5, true or the table all have type LUA_TSTRING.
    const bool wasString = lua_type(L, -2) == LUA_TSTRING;
    const std::string expected = LuaScriptMgr::GetString(L, -2);
    // The view points into memory that Lua owns, so it is good only while the string stays on the
    // stack; the checks all come before the pop.
    const std::string_view view = LuaScriptMgr::GetStringView(L, -2);
    EXPECT_EQ(view, expected);
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(lua_type(L, -2), LUA_TSTRING);
    EXPECT_EQ(view.data(), lua_tostring(L, -2)) << "read where it lies";
    if (wasString) {
      EXPECT_EQ(LuaScriptMgr::GetString(L, -2), expected);
    }
    lua_pop(L, 2);
  }
}

TEST_F(LuaConvertTest, ValueTypesRoundTripThroughTheLuaModules) {
  // A float widened to a Lua number and narrowed again keeps its exact value, so these values can
  // be compared with == and no tolerance.
  const glm::vec3 v(1.5f, -2.0f, 3.25f);
  LuaScriptMgr::Push(L, v);
  EXPECT_EQ(std::get<std::string>(mgr->GetLuaState()->Get("Vector3.class")), "Vector3");
  EXPECT_EQ(LuaScriptMgr::GetVector3(L, -1), v);
  // The untyped reader must also recognise the table as a vector; std::get throws if the variant
  // holds another kind, such as a table handle.
  EXPECT_EQ(std::get<glm::vec3>(LuaScriptMgr::GetVarObject(L, -1)), v);
  lua_pop(L, 1);
  const glm::quat q(0.5f, 0.5f, -0.5f, 0.5f);
  LuaScriptMgr::Push(L, q);
  EXPECT_EQ(LuaScriptMgr::GetQuaternion(L, -1), q);
  lua_pop(L, 1);
  const LuaColor c{0.25f, 0.5f, 0.75f, 1.0f};
  LuaScriptMgr::Push(L, c);
  EXPECT_EQ(LuaScriptMgr::GetColor(L, -1), c);
  lua_pop(L, 1);
  const LuaRect r{1, 2, 30, 40};
  LuaScriptMgr::Push(L, r);
  EXPECT_EQ(LuaScriptMgr::GetRect(L, -1), r);
  lua_pop(L, 1);
  // A table that is not the host's own Vector3 goes through the splitter.
  PushExpression("{ class = 'Vector3', x = 7, y = 8, z = 9 }");
  EXPECT_EQ(LuaScriptMgr::GetVector3(L, -1), glm::vec3(7, 8, 9));
  lua_pop(L, 1);
  // Each push of a value makes a new table.
  LuaScriptMgr::Push(L, v);
  LuaScriptMgr::Push(L, v);
  // Values have no identity, unlike host objects, which keep one userdata each. A script that
  // changes one pushed vector therefore doesn't change another.
  EXPECT_FALSE(lua_rawequal(L, -1, -2));
  lua_pop(L, 2);
}

// The host reads its own Vector3 instances field by field: whatever the scripts did to one, and
// wherever it sits on the stack, the read matches what Vector3.Get answers.
TEST_F(LuaConvertTest, OwnVector3InstancesReadAsTheScriptsSeeThem) {
  struct Case {
    const char* expression;
    glm::vec3 expected;
  };
  // A missing component reads as 0: the table with just x = 1 and the Vector3 metatable gives (1,
  // 0, 0). A write to the field v.y must show as much as one through Set.
  const Case cases[] = {
      {"Vector3.New(1, 2, 3)", {1, 2, 3}},
      {"Vector3.New(1, 2, 3):Set(4, 5, 6)", {4, 5, 6}},
      {"(function() local v = Vector3.New(1, 2, 3) v.y = 8 return v end)()", {1, 8, 3}},
      {"setmetatable({ x = 1 }, Vector3)", {1, 0, 0}},
      {"Vector3.New(-0.5, 1e6, 0.25)", {-0.5f, 1e6f, 0.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    PushExpression(c.expression);
    EXPECT_EQ(LuaScriptMgr::GetVector3(L, -1), c.expected);
    // Below other values, by a relative and by an absolute index.
    lua_pushnumber(L, 99);
    lua_pushstring(L, "x");
    // Two pushes moved the vector from -1 to -3. The absolute form is top - 2, for example index 1
    // when the top is 3, and both must reach the same table.
    EXPECT_EQ(LuaScriptMgr::GetVector3(L, -3), c.expected);
    EXPECT_EQ(LuaScriptMgr::GetVector3(L, lua_gettop(L) - 2), c.expected);
    EXPECT_EQ(lua_tonumber(L, -2), 99) << "the read leaves the stack as it was";
    lua_pop(L, 3);
  }
}

TEST_F(LuaConvertTest, OneHostObjectIsOneUserdataUntilCollected) {
  Dog dog;
  LuaStack<Dog*>::Push(L, &dog);
  LuaStack<Dog*>::Push(L, &dog);
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
  lua_pop(L, 2);
  // Nothing refers to the userdata after the pop, so a full collection must bring the count to 0.
  // That holds only if the translator's own lookup doesn't keep the userdata alive.
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ(mgr->GetLuaState()->Translator().ObjectCount(), 0u);
  LuaStack<Dog*>::Push(L, &dog);
  EXPECT_EQ(LuaStack<Dog*>::Read(L, -1), &dog);
  animalsAlive = false;
  // The userdata was pushed while the dog lived and stays on the stack, but its object now reads
  // as null.
  EXPECT_EQ(LuaScriptMgr::GetLuaObject(L, -1).As<Dog>(), nullptr);
  LuaStack<Dog*>::Push(L, &dog);  // a destroyed object is pushed as nil
  EXPECT_TRUE(lua_isnil(L, -1));
  animalsAlive = true;
  lua_pop(L, 2);
}

// The engine counts generations per slot: a destroyed object's address can be taken by a new
// object in another slot whose generation happens to match.
std::uint32_t liveSlot = 0;
// The second argument goes unread, so every generation counts as a match and the slot alone tells
// a live object from a destroyed one.
bool SlotAlive(std::uint32_t slot, std::uint32_t) { return slot == liveSlot; }

TEST_F(LuaConvertTest, ANewObjectAtAFreedAddressIsANewUserdataThoughItsGenerationMatches) {
  Dog dog;
  liveSlot = 5;
  LuaScriptMgr::PushObject(L, HostObject::Tracked(&dog, kDogClass, &SlotAlive, 5, 1));
  lua_setglobal(L, "old");  // Lua still holds the first tenant when it is destroyed
  liveSlot = 6;
  // Address and generation equal those of the first push; only the slot changed, from 5 to 6. A
  // lookup that ignored the slot would hand back the old userdata.
  LuaScriptMgr::PushObject(L, HostObject::Tracked(&dog, kDogClass, &SlotAlive, 6, 1));
  EXPECT_EQ(LuaScriptMgr::GetLuaObject(L, -1).As<Dog>(), &dog);
  lua_getglobal(L, "old");
  EXPECT_FALSE(lua_rawequal(L, -1, -2));
  // The old userdata must stay dead: its slot 5 is no longer the live one, even though a live
  // object now sits at the address it recorded.
  EXPECT_EQ(LuaScriptMgr::GetLuaObject(L, -1).As<Dog>(), nullptr);
  lua_pop(L, 2);
  liveSlot = 0;
}

TEST_F(LuaConvertTest, AnUnboundClassGetsTheFallbackThatNamesItsErrors) {
  struct Rock {} rock;
  // kStoneClass has no binding registered, so this push sets up the fallback and logs the class
  // name. Reading and writing an unknown member through it give different texts, both checked
  // below.
  LuaScriptMgr::PushObject(L, HostObject::Of(&rock, kStoneClass));
  lua_setglobal(L, "rock");
  EXPECT_TRUE(Logged({"Create not wrap brig type:Stone"}));
  EXPECT_NE(ErrorOf("return rock.weight").find("unknown member name weight"), std::string::npos);
  EXPECT_NE(ErrorOf("rock.weight = 1").find("field or property 'weight' does not exist"), std::string::npos);
  EXPECT_NE(ErrorOf("return luanet.load_assembly('System.Windows')").find("assembly not found"),
            std::string::npos);
  RegisterTestClasses(L);
  EXPECT_EQ(std::get<double>(Run("return luanet.import_type('Dog').New(4)")->front()), 8);
}

TEST_F(LuaConvertTest, NumbersBecomeIntegersBySaturation) {
  struct Case {
    double number;
    std::int32_t expected;
  };
  // The fraction is cut towards zero, so -2.9 gives -2 and not -3. Values beyond the range,
  // infinities included, stop at the nearest limit, and NaN gives 0. The lowest value is written
  // as a subtraction because 2147483648 doesn't fit a 32-bit int.
  const Case cases[] = {
      {2.9, 2}, {-2.9, -2}, {1e20, 2147483647}, {-1e20, -2147483647 - 1},
      {std::numeric_limits<double>::infinity(), 2147483647},
      {-std::numeric_limits<double>::infinity(), -2147483647 - 1},
      {std::nan(""), 0},
  };
  for (const Case& c : cases) {
    lua_pushnumber(L, c.number);
    EXPECT_EQ(LuaScriptMgr::GetInt32(L, -1), c.expected) << c.number;
    // The narrower read saturates at its own limits: 1e20 gives 32767, where keeping the low 16
    // bits of 2147483647 would give -1.
    EXPECT_EQ(LuaStack<std::int16_t>::Read(L, -1), c.expected > 32767 ? 32767 : (c.expected < -32768 ? -32768 : c.expected));
    lua_pop(L, 1);
  }
}

}  // namespace
}  // namespace client::test
