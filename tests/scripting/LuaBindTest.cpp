/*
 * Registers small test classes, libraries and enumerations with the script manager and checks how
 * Lua reaches them. SetUp publishes one Dog and one Animal as globals, and the tests call them
 * from chunks, then look at the host objects, the metatables or the error text. They cover lookup
 * through base classes, argument checks and overloads, errors that carry the registered name,
 * members computed on demand, and the stepwise binding routine.
 */
#include "BridgeFixture.h"
#include "TestClasses.h"
#include "scripting/LuaStack.h"
#include "scripting/WrapClassID.h"

namespace client::test {
namespace {

class LuaBindTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    mgr->Start();
    RegisterTestClasses(L);
    LuaStack<Dog*>::Push(L, &dog);
    lua_setglobal(L, "dog");
    LuaStack<Animal*>::Push(L, &animal);
    lua_setglobal(L, "animal");
  }
  // The scripts are given the addresses of these two, so they are members and stay in place until
  // after TearDown.
  Dog dog;
  Animal animal;
};

// Tells whether a name is stored in the class's own metatable, without following __index to a
// base. The raw read matters: an ordinary read would also find inherited members, and could cache
// them as a side effect.
bool RawInMetatable(lua_State* L, const char* qualified, const char* name) {
  luaL_getmetatable(L, qualified);
  lua_getfield(L, -1, "__index");  // keep the stack shape simple: only the raw get matters
  lua_pop(L, 1);
  lua_pushstring(L, name);
  lua_rawget(L, -2);
  const bool present = !lua_isnil(L, -1);
  // Removes the value and the metatable, so the caller's stack is unchanged.
  lua_pop(L, 2);
  return present;
}

// Reads a list at argument 2, as the host functions that take arrays do; one instance per owner
// so that each registration has a function of its own.
template <int Owner>
int CountNames(lua_State* L) {
  // The list is read from position 2, which is the "pos 2" in the expected errors. Argument 1 is
  // not looked at, so the chunks pass nil for it.
  lua_pushinteger(L, static_cast<lua_Integer>(LuaScriptMgr::GetArrayString(L, 2).size()));
  return 1;
}

TEST_F(LuaBindTest, ErrorsNameTheBoundFunctionWhateverTheCallSiteCallsIt) {
  const LuaMethod classRows[] = {{"CountNames", &CountNames<1>}};
  const LuaMethod moduleRows[] = {{"CountNames", &CountNames<2>}};
  LuaScriptMgr::RegisterLib(L, "Stone", kStoneClass, classRows, {}, nullptr);
  LuaScriptMgr::RegisterLib(L, "Kennel", moduleRows);
  EXPECT_EQ(Number("Stone.CountNames(nil, {'a', 'b'})"), 2);
  struct Case {
    const char* chunk;
    const char* error;
  };
  // The calls go through locals and table fields named count, f, bark and move, yet the errors
  // must give the owner and name used at registration. Calling bark(dog, 1) passes the object
  // itself as well, hence two arguments.
  const Case cases[] = {
      {"Stone.CountNames(nil, 5)", "invalid arguments to method: Stone.CountNames, pos 2"},
      {"local count = Stone.CountNames; count(nil, 5)", "invalid arguments to method: Stone.CountNames, pos 2"},
      {"Kennel.CountNames(nil, 'x')", "invalid arguments to method: Kennel.CountNames, pos 2"},
      {"local t = {f = Kennel.CountNames}; t.f(nil, true)", "invalid arguments to method: Kennel.CountNames, pos 2"},
      {"local bark = dog.Bark; bark(dog, 1)", "no overload for method 'Dog.Bark' takes '2' arguments"},
      {"local move = dog.Move; move(dog, 'x')", "invalid arguments to method: Dog.Move"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chunk);
    const std::string error = ErrorOf(c.chunk);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST_F(LuaBindTest, MembersResolveUpTheClassChainAndBaseHitsAreCached) {
  // Speak belongs to Animal, so Dog's metatable lacks it at first. The call finds it in the base
  // and stores it in Dog's metatable, where the second raw read sees it.
  EXPECT_FALSE(RawInMetatable(L, "test.Dog", "Speak"));
  EXPECT_EQ(std::get<std::string>(Run("return dog:Speak('hi')")->front()), "rex:hi");
  EXPECT_TRUE(RawInMetatable(L, "test.Dog", "Speak"));
  // These act on the host object itself. The new leg count stays with dog, and animal still has 4
  // below.
  Run("dog:Bark(); dog:Bark(); dog.legs = 3");
  EXPECT_EQ(dog.barks, 2);
  EXPECT_EQ(dog.legs, 3);
  EXPECT_EQ(Number("animal.legs"), 4);
  EXPECT_NE(ErrorOf("return animal:Bark()").find("unknown member name Bark"), std::string::npos);
  // In this message the word "name" is the member being assigned, just as "weight" is in the next
  // one.
  EXPECT_NE(ErrorOf("animal.name = 'x'").find("field or property name does not exist"), std::string::npos);
  EXPECT_NE(ErrorOf("animal.weight = 1").find("field or property weight does not exist"), std::string::npos);
  EXPECT_EQ(std::get<std::string>(Run("return tostring(dog)")->front()), "Dog");
  // The base registered after its derived class still got linked.
  lua_getglobal(L, "zoo");
  EXPECT_TRUE(lua_istable(L, -1));
  lua_pop(L, 1);
}

TEST_F(LuaBindTest, PropertiesOfANullObjectNameTheMember) {
  // While this flag is false the objects count as destroyed. The message is collected first and
  // the flag put back at once, so the later checks work with live animals again.
  animalsAlive = false;
  const std::string destroyed = ErrorOf("return dog.legs");
  animalsAlive = true;
  EXPECT_NE(destroyed.find("attempt to index legs on a nil value"), std::string::npos) << destroyed;
  // The getter called on a plain table (a script's own object) names the member the other way.
  EXPECT_NE(ErrorOf("local get = getmetatable(dog).legs or getmetatable(animal).legs; return get[1]({})")
                .find("unknown member name legs"),
            std::string::npos);
}

TEST_F(LuaBindTest, GlueChecksCountsAndPicksOverloadsByKind) {
  // The object counts as the one argument, and the message names Animal, the class where Speak is
  // bound, even though it was called on a Dog.
  EXPECT_NE(ErrorOf("dog:Speak()").find("no overload for method 'Animal.Speak' takes '1' arguments"),
            std::string::npos);
  EXPECT_NE(ErrorOf("dog.Bark(nil)").find("Dog expected, got nil"), std::string::npos);
  // The two overloads answer differently for the same coordinates, 6 for three numbers and 106 for
  // a Vector3, so the result shows which one ran.
  EXPECT_EQ(Number("dog:Move(1, 2, 3)"), 6);
  EXPECT_EQ(Number("dog:Move(Vector3.New(1, 2, 3))"), 106);
  EXPECT_NE(ErrorOf("dog:Move('x')").find("invalid arguments to method: Dog.Move"), std::string::npos);
  EXPECT_NE(ErrorOf("dog:Speak(nil)").find("string expected, got nil"), std::string::npos);
}

// A read that raises after an earlier argument was read: the first argument (a text too long to
// live inside the string object) must not be left behind, which the sanitizer build checks.
TEST_F(LuaBindTest, ARaisingReadAfterATextLeavesNothingBehind) {
  const std::string word = "a word far longer than any short-string buffer";
  EXPECT_EQ(std::get<std::string>(Run("return dog:Greet('" + word + "', 2)")->front()), word + word);
  // Nil, a table and text that is no number each fail the second read, after the long text has
  // already been taken.
  for (const char* second : {"nil", "{}", "'many'"}) {
    SCOPED_TRACE(second);
    EXPECT_NE(ErrorOf("return dog:Greet('" + word + "', " + second + ")").find("number"), std::string::npos);
  }
}

TEST_F(LuaBindTest, CallingAClassTableReachesNew) {
  // Calling the class table itself ends in New with the same argument. For zoo.Animal the same
  // kind of call raises an error that names __call.
  EXPECT_EQ(Number("Dog(21)"), 42);
  EXPECT_NE(ErrorOf("zoo.Animal()").find("unknow function __call"), std::string::npos);
}

// Kept outside the test because the table row below uses a lambda without captures, which cannot
// carry a counter of its own.
int calls = 0;
int Member() {
  ++calls;
  lua_pushinteger(LuaScriptMgr::Instance().GetL(), 7);
  return 1;
}
int IntToEnum(lua_State* L) {
  lua_pushvalue(L, 1);
  return 1;
}

TEST_F(LuaBindTest, EnumerationMembersAreComputedOnce) {
  const LuaMethod rows[] = {
      {"Loop", [](lua_State*) { return Member(); }},
      {"IntToEnum", &IntToEnum},
  };
  LuaScriptMgr::RegisterEnum(L, "PlayMode", "test.PlayMode", rows);
  // The counter outlives the test, so it is reset for the case where the test is repeated in one
  // process.
  calls = 0;
  // Two reads of 7 add up to 14, while the count of one call shows that the second read came from
  // the table.
  EXPECT_EQ(Number("PlayMode.Loop + PlayMode.Loop"), 14);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Number("PlayMode.IntToEnum(3)"), 3);
  EXPECT_NE(ErrorOf("return PlayMode.Other").find("field Other does not exist"), std::string::npos);
}

TEST_F(LuaBindTest, CreateTableMakesMissingPartsAndReusesPresentOnes) {
  // The extra key shows later that an existing table is reused and not replaced by an empty one.
  Run("a = { keep = 1 }");
  // Leaves the innermost table on top of the stack, so the caller has to pop it.
  LuaScriptMgr::CreateTable(L, "a.b");
  EXPECT_TRUE(lua_istable(L, -1));
  lua_pop(L, 1);
  EXPECT_EQ(Number("a.keep"), 1);
  EXPECT_EQ(Run("return type(a.b)")->front(), LuaValue(std::string("table")));
  Run("a.b.mark = 2");
  LuaScriptMgr::CreateTable(L, "a.b");
  lua_pop(L, 1);
  EXPECT_EQ(Number("a.b.mark"), 2);
}

TEST_F(LuaBindTest, BindTakesSevenStepsWithSixYields) {
  std::vector<std::string> order;
  LuaScriptMgr::AddManualBinder([&order](lua_State*) { order.push_back("manual"); });
  LuaScriptMgr::AddAutoBinder([&order](lua_State*) { order.push_back("auto"); });
  LuaScriptMgr::SetGameUtilRegistration([&order](lua_State*) {
    // The slice number is shared through a pointer because the routine goes on running after this
    // registering lambda has returned.
    auto slice = std::make_shared<int>(0);
    return BindRoutine([&order, slice] {
      order.push_back("gameutil" + std::to_string(*slice));
      return ++*slice < 4;  // yields after three slices, ends with the fourth
    });
  });
  BindRoutine bind = mgr->Bind();
  int steps = 0;
  int yields = 0;
  // MoveNext answers true when the routine paused and false when it ended, so seven steps hold six
  // yields and one finish. Three of the yields come from the slices above, since the fourth slice
  // ends its part.
  while (!bind.Done()) {
    ++steps;
    if (bind.MoveNext()) {
      ++yields;
    }
  }
  EXPECT_EQ(steps, 7);
  EXPECT_EQ(yields, 6);
  EXPECT_EQ(order, (std::vector<std::string>{"manual", "gameutil0", "gameutil1", "gameutil2", "gameutil3", "auto"}));
  // The registered functions refer to the local order vector and are held by the class, not by
  // this test, so they have to be dropped before the vector goes away.
  LuaScriptMgr::ClearBinders();
}

TEST_F(LuaBindTest, ClassIdsResolveInsideTheirRangeOnly) {
  WrapClassID::Register();
  for (int id = 0; id < 60; ++id) {
    EXPECT_NE(WrapClassID::GetClassType(id), nullptr) << id;
  }
  // Valid ids run from 0 to 59. 60 is the first one past the end, and -1 covers the lower bound.
  for (const int id : {60, 61, -1}) {
    EXPECT_EQ(WrapClassID::GetClassType(id), nullptr) << id;
  }
  EXPECT_EQ(WrapClassID::GetClassType(23)->luaName, "CFxOne");
}

}  // namespace
}  // namespace client::test
