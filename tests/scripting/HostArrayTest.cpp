/*
 * Shares host arrays with the scripts and checks both sides of the exchange. Give pushes an array
 * as a Lua global and keeps a host pointer to the same storage, so a test can write on one side
 * and read on the other. The tests cover indexing and its errors, element type checks on a store,
 * the lifetime of the array under Lua's collector, and the readers that turn an array into host
 * vectors.
 */
#include <memory>
#include <string>

#include "BridgeFixture.h"
#include "TestClasses.h"
#include "scripting/HostArray.h"
#include "scripting/LuaStack.h"

namespace client::test {
namespace {

class HostArrayTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    mgr->Start();
    LuaScriptMgr::BindArray(L);
    RegisterTestClasses(L);
  }

  // Hands an array to the scripts as the global `name` and keeps a host view of it.
  HostArrayPtr Give(const char* name, HostArrayPtr array) {
    // Pushes a share of the array rather than a copy of its elements, which is why a script's
    // store shows up through the returned pointer.
    LuaScriptMgr::PushArray(L, array);
    lua_setglobal(L, name);
    return array;
  }
};

TEST_F(HostArrayTest, ScriptsIndexFromZeroAndReadTheLength) {
  Dog rex;
  rex.name = "rex";
  Give("words", std::make_shared<HostArray>(LuaTypes::String, LuaValues{std::string("a"), std::string("b"), std::string("c")}));
  // The second element is left null on purpose: the case for dogs[1] below expects an error for
  // it, not nil.
  Give("dogs", std::make_shared<HostArray>(LuaType::Class(kDogClass),
                                           LuaValues{LuaClassOf<Dog>::Wrap(&rex), LuaValue{}}));
  EXPECT_EQ(std::get<std::string>(Run("return words[0]")->front()), "a");
  // A fractional index is cut to its integer part, so 2.7 reads element 2, the last one.
  EXPECT_EQ(std::get<std::string>(Run("return words[2.7]")->front()), "c");
  EXPECT_EQ(Number("words.Length"), 3);
  EXPECT_EQ(std::get<std::string>(Run("return dogs[0].name")->front()), "rex");
  // A text key that the array does not know comes back as itself instead of raising.
  EXPECT_EQ(std::get<std::string>(Run("return words.other")->front()), "other");
  EXPECT_TRUE(std::get<bool>(Run("return rawequal(words, words)")->front()));

  struct Case {
    const char* chunk;
    const char* error;
  };
  // Bounds errors give the index and then the length, so "3 3" is index 3 in an array of three.
  // The last two cases call the metamethods directly with a number and a plain table, to reach the
  // checks on the receiver.
  const Case cases[] = {
      {"return words[3]", "array index out of bounds: 3 3"},
      {"return words[-1]", "array index out of bounds: -1 3"},
      {"return dogs[1]", "array index 1 is null"},
      {"words[0] = 5", "trying to set object type is not correct"},
      {"dogs[0] = 'rex'", "trying to set object type is not correct"},
      {"words[3] = 'd'", "array index out of bounds: 3 3"},
      {"return getmetatable(words).__index(3, 0)", "trying to index an invalid Array reference"},
      {"getmetatable(words).__newindex({}, 0, 'x')", "trying to index and invalid object reference"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chunk);
    EXPECT_NE(ErrorOf(c.chunk).find(c.error), std::string::npos) << ErrorOf(c.chunk);
  }
}

TEST_F(HostArrayTest, AStoreIsSeenByTheHostAndAnAnimalFitsAnAnimalArray) {
  Dog rex;
  const HostArrayPtr words =
      Give("words", std::make_shared<HostArray>(LuaTypes::String, LuaValues{std::string("a"), std::string("b")}));
  // LuaValues(1) makes one nil element, a free slot for the store below. The Dog fits because the
  // element type is its base class.
  const HostArrayPtr animals = Give("animals", std::make_shared<HostArray>(LuaType::Class(kAnimalClass), LuaValues(1)));
  LuaStack<Dog*>::Push(L, &rex);
  lua_setglobal(L, "rex");
  Run("words[1] = 'z'; animals[0] = rex");
  EXPECT_EQ(std::get<std::string>(words->Get(1)), "z");
  EXPECT_EQ(std::get<HostObject>(animals->Get(0)).pointer, &rex);
  // Storing nil empties a slot even in a string array, whereas a number is refused there.
  Run("words[0] = nil");
  EXPECT_TRUE(IsNil(words->Get(0)));
}

TEST_F(HostArrayTest, TheUserdataKeepsTheArrayAliveUntilCollected) {
  std::weak_ptr<HostArray> watch;
  {
    // The inner scope drops the host's own pointer, so from its end on the userdata in the global
    // is what keeps the array alive.
    auto array = std::make_shared<HostArray>(LuaTypes::Number, LuaValues{1.0});
    watch = array;
    Give("numbers", array);
  }
  lua_gc(L, LUA_GCCOLLECT, 0);
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(Number("numbers[0]"), 1);
  // A value read back from Lua holds no share: once Lua lets the array go it reads as dead.
  lua_getglobal(L, "numbers");
  const HostObject readBack = LuaScriptMgr::GetLuaObject(L, -1);
  // A userdata still on the stack would survive the collection below, so the slot has to be
  // cleared first.
  lua_pop(L, 1);
  EXPECT_TRUE(readBack.IsAlive());
  Run("numbers = nil");
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(readBack.IsAlive());
  // An object that is no longer alive crosses to Lua as nil instead of as a dangling reference.
  LuaScriptMgr::PushObject(L, readBack);
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_pop(L, 1);
}

TEST_F(HostArrayTest, ArrayReadersTakeAHostArrayAsItIs) {
  LuaScriptMgr::PushArray(L, LuaValues{std::string("x"), std::string("y")}, LuaTypes::String);
  EXPECT_EQ(LuaScriptMgr::GetArrayString(L, -1), (std::vector<std::string>{"x", "y"}));
  lua_pop(L, 1);
  LuaScriptMgr::PushArray(L, std::make_shared<HostArray>(std::vector<std::uint8_t>{7, 255}));
  EXPECT_EQ(LuaScriptMgr::GetArrayNumber(L, -1), (std::vector<double>{7, 255}));
  const HostArrayPtr bytes = LuaScriptMgr::GetByteArray(L, -1);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(bytes->Bytes().size(), 2u);
  lua_pop(L, 1);
  // A byte array stores the low byte of the integer part, as the host's narrowing does.
  const HostArrayPtr buffer = Give("buffer", std::make_shared<HostArray>(std::vector<std::uint8_t>(3)));
  // 258 is 256 + 2 and leaves 2, -1 wraps to 255, and 7.9 loses its fraction and leaves 7.
  Run("buffer[0] = 258; buffer[1] = -1; buffer[2] = 7.9");
  EXPECT_EQ(std::vector<std::uint8_t>(buffer->Bytes().begin(), buffer->Bytes().end()),
            (std::vector<std::uint8_t>{2, 255, 7}));
}

}  // namespace
}  // namespace client::test
