// The calling shape every hand-written module function shares: overload choice by count and
// kind, the parameter error with the real count and the defaults, the getter errors after a
// passed check, the int reading, host exceptions kept from Lua and the result-count check.
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ModuleFixture.h"
#include "engine/Object.h"
#include "scripting/gameutil/ModuleBinder.h"

namespace client::test {
namespace {

// This name appears in logged messages, as in "TestWrap.Pick", while scripts reach the same
// functions through the table TestUtil.
constexpr ModuleInfo kTestModule{"TestWrap"};

// Returns the index of the chosen signature, counted from 0 in the order the row lists them.
void PushOverload(lua_State* L, const ModuleCall& call) { lua_pushinteger(L, call.Overload()); }
// Overloads count from 0 but arguments from 1: overload 1 is "sn" and reads its string at 1,
// overload 2 is "ob" and reads its boolean at 2.
void PickBody(lua_State* L, const ModuleCall& call) {
  // Read every argument of the chosen form so that getter errors show.
  if (call.Overload() == 1) (void)call.String(1);
  if (call.Overload() == 2) (void)call.Bool(2);
  PushOverload(L, call);
}
void IntBody(lua_State* L, const ModuleCall& call) { lua_pushinteger(L, call.Int(1)); }
void CountBody(lua_State* L, const ModuleCall& call) { lua_pushinteger(L, call.Count()); }
// Tells a null pointer apart from an object by text, so that a nil argument can be seen to arrive
// as null without an error.
void ObjectBody(lua_State* L, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  lua_pushstring(L, object == nullptr ? "null" : object->Name().c_str());
}
void ThrowBody(lua_State* L, const ModuleCall&) {
  lua_pushinteger(L, 7);  // half-done work: the binder must drop it
  throw std::runtime_error("boom");
}
// Pushes one value more than its row declares, to set off the result-count check.
void TwoInsteadOfOne(lua_State* L, const ModuleCall&) {
  lua_pushinteger(L, 1);
  lua_pushinteger(L, 2);
}
// Serves rows whose body is not meant to run: they are checked at compile time, used only for
// choosing an overload, or called with arguments that fail the check.
void Nothing(lua_State*, const ModuleCall&) {}

// A row gives the name, the accepted signatures, one default letter per result, the result count
// and the body. The first signature that fits wins. Here (1) fits "n" and gives 0, ('a', 2) fits
// "sn" and gives 1, and (hero, true) fits "ob" and gives 2.
constexpr ModuleFunction kPick{"Pick", {"n", "sn", "ob"}, "n", 1, &PickBody};
constexpr ModuleFunction kInt{"Int", {"i"}, "0", 1, &IntBody};
// A trailing + admits any number of further arguments of any kind, including none, but the leading
// string is still required.
constexpr ModuleFunction kRest{"Rest", {"s+"}, "f", 1, &CountBody};
// A leading ! checks only the number of arguments, so (1, {}) passes as two although neither is a
// string.
constexpr ModuleFunction kRaw{"Raw", {"!ss"}, "e", 1, &CountBody};
constexpr ModuleFunction kAnything{"Anything", {"*"}, "t", 1, &CountBody};
constexpr ModuleFunction kObject{"Object", {"o"}, "n", 1, &ObjectBody};
// One empty signature means a call without arguments, which is not the same as having no signature
// at all.
constexpr ModuleFunction kThrows{"Throws", {""}, "m", 1, &ThrowBody};
constexpr ModuleFunction kMiscount{"Miscount", {""}, "n", 1, &TwoInsteadOfOne};
// Six results with six different default letters. A call without arguments fails "b" and so shows
// what each letter stands for.
constexpr ModuleFunction kDefaults{"Defaults", {"b"}, "n0ftem", 6, &Nothing};

// Module and function are template arguments, so each row becomes a function of its own. Both must
// be constants with static storage for that, as they are at namespace scope.
constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kTestModule, kPick>(),     ModuleBinder::Row<kTestModule, kInt>(),
    ModuleBinder::Row<kTestModule, kRest>(),     ModuleBinder::Row<kTestModule, kRaw>(),
    ModuleBinder::Row<kTestModule, kAnything>(), ModuleBinder::Row<kTestModule, kObject>(),
    ModuleBinder::Row<kTestModule, kThrows>(),   ModuleBinder::Row<kTestModule, kMiscount>(),
    ModuleBinder::Row<kTestModule, kDefaults>(),
};

// Malformed rows never compile into a module.
constexpr ModuleFunction kTooFewDefaults{"X", {"n"}, "", 1, &Nothing};
constexpr ModuleFunction kUnknownLetter{"X", {"nz"}, "n", 1, &Nothing};
constexpr ModuleFunction kNoSignature{"X", {}, "n", 1, &Nothing};
// The two good rows guard against a Valid that refuses everything, which the negative checks below
// would not notice.
static_assert(ModuleBinder::Valid(kPick) && ModuleBinder::Valid(kDefaults));
// Each of the three breaks one rule: fewer default letters than results, a letter that names no
// kind, and an empty signature list.
static_assert(!ModuleBinder::Valid(kTooFewDefaults) && !ModuleBinder::Valid(kUnknownLetter) &&
              !ModuleBinder::Valid(kNoSignature));

// Rows whose choice turns on every letter, the count forms and a signature too long to compile.
constexpr ModuleFunction kPlain{"Plain", {"i", "b", "s", "t"}, "n", 1, &Nothing};
constexpr ModuleFunction kHeld{"Held", {"F", "o", "v", "q"}, "n", 1, &Nothing};
constexpr ModuleFunction kValues{"Values", {"c", "y", "f", "a"}, "n", 1, &Nothing};
// The order matters. "!nn" takes any pair that "ob" leaves, so "ns+" is reached only with more
// than two arguments, as in (1, 's', 3, 4). "*" takes whatever is left and must stay last, or the
// signatures after it could not be chosen.
constexpr ModuleFunction kForms{"Forms", {"ob", "!nn", "ns+", "*"}, "n", 1, &Nothing};
constexpr ModuleFunction kLong{"Long", {"aaaaaaaaaaaaaaaan", "aaaaaaaaaaaaaaaa+"}, "n", 1, &Nothing};

// Answers whether the compiled choice equals the one read from the signature texts, and the
// compiled one.
template <const ModuleFunction& Function>
int CompareChoices(lua_State* L) {
  // Both choosers look at the same arguments on the stack, so neither may change it, and the
  // results are pushed only after both have answered.
  const int count = lua_gettop(L);
  const int compiled = ModuleBinder::Choose<Function>(L, count);
  const int fromText = ModuleBinder::ChooseOverload(L, Function);
  lua_pushboolean(L, compiled == fromText ? 1 : 0);
  lua_pushinteger(L, compiled);
  return 2;
}

// These are bare C functions, not binder rows, so a call that fits no signature returns -1 to the
// test instead of logging and answering defaults.
constexpr LuaMethod kChoiceRows[] = {
    {"Plain", &CompareChoices<kPlain>},   {"Held", &CompareChoices<kHeld>}, {"Values", &CompareChoices<kValues>},
    {"Forms", &CompareChoices<kForms>},   {"Long", &CompareChoices<kLong>},
};

class ModuleBinderTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    Expose("TestUtil", kRows);
    Expose("Choice", kChoiceRows);
    object = &harness.CreateObject("hero");
    SetGlobal("hero", object);
    // Tests compare the whole log, so lines from the setup must not remain.
    log.Take();
  }
  // The same object as the Lua global hero. One test destroys it and from then on uses only the
  // global.
  engine::SceneObject* object = nullptr;
};

TEST_F(ModuleBinderTest, ArgumentsChooseTheOverloadOrTheParameterErrorWithTheRealCount) {
  struct Case {
    const char* call;
    LuaValue result;
    const char* logged;  // "" when nothing is logged
  };
  // A numeric string such as '2' does not count as a number. The logged count is what the script
  // really passed, including 0, and a refused call answers the row's default: nil for Pick, false
  // for Rest, an empty text for Raw.
  const Case cases[] = {
      {"TestUtil.Pick(1)", Num(0), ""},
      {"TestUtil.Pick(nil)", Num(0), ""},  // nil passes every check
      {"TestUtil.Pick('2')", LuaValue{}, "invalid arguments to method: TestWrap.Pick count: 1"},
      {"TestUtil.Pick('a', 2)", Num(1), ""},
      {"TestUtil.Pick(hero, true)", Num(2), ""},
      {"TestUtil.Pick(hero, 'x')", LuaValue{}, "invalid arguments to method: TestWrap.Pick count: 2"},
      {"TestUtil.Pick(1, 2, 3)", LuaValue{}, "invalid arguments to method: TestWrap.Pick count: 3"},
      {"TestUtil.Pick()", LuaValue{}, "invalid arguments to method: TestWrap.Pick count: 0"},
      {"TestUtil.Rest('a')", Num(1), ""},
      {"TestUtil.Rest('a', {}, 3, nil)", Num(4), ""},
      {"TestUtil.Rest()", LuaValue(false), "invalid arguments to method: TestWrap.Rest count: 0"},
      {"TestUtil.Raw(1, {})", Num(2), ""},  // count only, kinds unchecked
      {"TestUtil.Raw('a')", Text(""), "invalid arguments to method: TestWrap.Raw count: 1"},
      {"TestUtil.Anything(1, 2, 3, 4, 5)", Num(5), ""},
      {"TestUtil.Object(nil)", Text("null"), ""},
      {"TestUtil.Object(hero)", Text("hero"), ""},
      {"TestUtil.Object('hero')", LuaValue{}, "invalid arguments to method: TestWrap.Object count: 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(Value(c.call), c.result);
    const std::vector<std::string> lines = log.Take();
    if (std::string(c.logged).empty()) {
      EXPECT_TRUE(lines.empty());
    } else {
      EXPECT_EQ(lines, std::vector<std::string>{c.logged});
    }
    EXPECT_EQ(lua_gettop(L), 0);
  }
}

TEST_F(ModuleBinderTest, TheCompiledSignaturesChooseAsTheTextsDo) {
  // Each of the 13 values is tried alone and before five second arguments, which with the empty
  // list and the five longer ones makes 84 lists, or 420 calls over the five rows.
  const char* const values[] = {"nil",  "1",    "0/0",  "true", "'s'",  "{}",          "Vector3.New(1, 2, 3)",
                                "Quaternion.New(0, 0, 0, 1)", "Color.New(1, 0, 0, 1)", "function() end", "hero",
                                "dead", "coroutine.create(function() end)"};
  std::vector<std::string> lists = {""};
  for (const char* a : values) {
    lists.emplace_back(a);
    for (const char* b : {"1", "'s'", "true", "nil", "hero"}) {
      lists.push_back(std::string(a) + ", " + b);
    }
  }
  lists.emplace_back("1, 2, 3");
  lists.emplace_back("1, 's', 3, 4");
  // Seventeen arguments with a number last fit the first Long signature. With a string last they
  // fit only the second, whose + takes the extra one; sixteen fit the second with nothing extra.
  lists.emplace_back("1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2");
  lists.emplace_back("1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 's'");
  lists.emplace_back("1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1");
  engine::SceneObject& doomed = harness.CreateObject("doomed");
  // The global is set while the object is alive and the object destroyed afterwards, so Lua holds
  // a handle to a dead object, which is a different case from nil.
  SetGlobal("dead", &doomed);
  engine::Object::DestroyImmediate(&doomed);
  std::set<std::pair<std::string, long>> chosen;  // every overload of every row is reached
  for (const char* row : {"Plain", "Held", "Values", "Forms", "Long"}) {
    for (const std::string& list : lists) {
      const std::string call = std::string("Choice.") + row + "(" + list + ")";
      SCOPED_TRACE(call);
      const auto results = Run("return " + call);
      ASSERT_TRUE(results.has_value());
      ASSERT_EQ(results->size(), 2U);
      EXPECT_EQ((*results)[0], LuaValue(true));
      chosen.emplace(row, std::lround(std::get<double>((*results)[1])));
    }
  }
  // Agreement alone would prove little if both choosers answered -1 throughout, so each row must
  // also have produced every index it can, and -1 where a call can fail.
  for (const char* row : {"Plain", "Held", "Values", "Forms"}) {
    // "*" accepts every call, so Forms never answers -1.
    for (long overload = std::string(row) == "Forms" ? 0 : -1; overload < 4; ++overload) {
      EXPECT_TRUE(chosen.count({row, overload}) == 1) << row << " never chose " << overload;
    }
  }
  for (long overload = -1; overload < 2; ++overload) {
    EXPECT_TRUE(chosen.count({"Long", overload}) == 1) << "Long never chose " << overload;
  }
}

TEST_F(ModuleBinderTest, ABadCallAnswersEachDeclaredDefault) {
  const auto values = Run("return TestUtil.Defaults()");
  ASSERT_TRUE(values.has_value());
  // The letters "n0ftem" become nil, 0, false, true, an empty text and -1, in that order. The
  // leading nil has to be kept as a result of its own.
  EXPECT_EQ(*values, (LuaValues{LuaValue{}, Num(0), LuaValue(false), LuaValue(true), Text(""), Num(-1)}));
}

TEST_F(ModuleBinderTest, ValuesThatPassTheCheckButCannotBeReadRaiseTheGettersError) {
  // A number passes the boolean check; the boolean read then fails naming "boolean".
  EXPECT_NE(ErrorOf("TestUtil.Pick(hero, 1)").find("boolean expected, got number"), std::string::npos);
  // (nil, 1) would pass "ob" as well, but "sn" comes first, so it is the string read that fails.
  EXPECT_NE(ErrorOf("TestUtil.Pick(nil, 1)").find("string expected, got nil"), std::string::npos);
  // A destroyed object passes the "o" check and fails only when read, whereas a plain nil is read
  // as null without an error.
  engine::Object::DestroyImmediate(object);
  EXPECT_NE(ErrorOf("TestUtil.Object(hero)").find("SceneObject expected, got nil"), std::string::npos);
}

TEST_F(ModuleBinderTest, IntArgumentsTruncateAndSaturateAndNaNIsABadCall) {
  struct Case {
    const char* argument;
    double result;
  };
  // Fractions are cut toward zero, so -2.9 gives -2 and not -3. Values outside the 32-bit range,
  // infinities included, stop at its nearest end.
  const Case cases[] = {{"2.9", 2},          {"-2.9", -2},          {"1e12", 2147483647}, {"-1e12", -2147483648.0},
                        {"math.huge", 2147483647}, {"-math.huge", -2147483648.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(Value(std::string("TestUtil.Int(") + c.argument + ")"), Num(c.result));
  }
  log.Take();
  for (const char* bad : {"0/0", "'12'"}) {
    SCOPED_TRACE(bad);
    // This 0 is the row's default and not a converted value; the log line is what tells it from a
    // real 0.
    EXPECT_EQ(Value(std::string("TestUtil.Int(") + bad + ")"), Num(0));
    EXPECT_EQ(log.Take(), std::vector<std::string>{"invalid arguments to method: TestWrap.Int count: 1"});
  }
}

TEST_F(ModuleBinderTest, AHostExceptionIsLoggedAndAnswersTheDefaults) {
  // The -1 comes from the default letter "m". The 7 that the body pushed before throwing must not
  // reach the script.
  EXPECT_EQ(Value("TestUtil.Throws()"), Num(-1));
  EXPECT_EQ(log.Take(), std::vector<std::string>{"TestWrap.Throws: boom"});
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ModuleBinderTest, AResultCountMismatchIsLoggedAndTheDeclaredCountReturned) {
  const auto values = Run("return TestUtil.Miscount()");
  ASSERT_TRUE(values.has_value());
  // Lua takes as many values from the top of the stack as a C function says it returns, so of 1
  // and 2 the later push survives.
  EXPECT_EQ(*values, LuaValues{Num(2)});  // one result: the top of what the body pushed
  EXPECT_EQ(log.Take(), std::vector<std::string>{"CheckReturnNum Failed! nTop: 0, nRet: 1"});
}

}  // namespace
}  // namespace client::test
