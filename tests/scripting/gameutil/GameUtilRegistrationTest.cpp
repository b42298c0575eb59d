// The GameUtil registration list and its two registrations: the rows of every layer in the
// module's order, the four steps of the sliced form, the list dropped afterwards, bad rows
// logged; and the whole binding with every hand-written module, whose functions survive any
// arguments (wrong kinds, nil, destroyed objects) with at most a getter's Lua error.
#include <set>

#include "ModuleFixture.h"
#include "engine/Object.h"
#include "gameutil/GameUtilModule.h"
#include "scripting/gameutil/GameUtilOrder.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/modules/HostModules.h"

namespace client::test {
namespace {

int Marker(lua_State* L) {
  lua_pushstring(L, "marker");
  return 1;
}

// Rows on both sides of each slice edge (rows 0|1, 200|201, 400|401, and the last); the second
// "GetStringLength" and the unknown name are faults.
constexpr LuaMethod kEdgeRows[] = {
    {"Test", &Marker},           {"OpenCamera", &Marker},      {"IsAppLowMemory", &Marker},
    {"AsyncLoad", &Marker},      {"NoSuchFunction", &Marker},  {"GetStringLength", &Marker},
    {"AsyncLoadPanel", &Marker}, {"GetEmulatorName", &Marker}, {"OpenPhoto", &Marker},
};

class GameUtilRegistrationTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    GameUtilWrap::AddRows(kEdgeRows);
    GameUtilModule::Install();
    LuaScriptMgr::ClearBinders();  // only the rows matter here; the binding test installs again
    HostModules::PrepareRows();
    log.Take();
  }
  void TearDown() override {
    LuaScriptMgr::ClearBinders();
    ModuleTest::TearDown();
  }

  bool Has(const char* name) {
    return Value(std::string("type(GameUtil) == 'table' and type(GameUtil.") + name + ") == 'function'") ==
           LuaValue(true);
  }
};

TEST_F(GameUtilRegistrationTest, TheListHoldsEveryLayersRowsInTheModulesOrderAndLogsBadRows) {
  HostModules::PrepareRows();
  const std::vector<std::string> lines = log.Take();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "GameUtilWrap: no GameUtil function is named NoSuchFunction"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "GameUtilWrap: GetStringLength is given twice, the first row is kept"),
            lines.end());
  std::vector<std::string> names;
  int last = -1;
  for (const LuaMethod& row : GameUtilWrap::common_regs()) {
    const int index = GameUtilOrder::IndexOf(row.name);
    EXPECT_GT(index, last) << row.name;
    last = index;
    names.emplace_back(row.name);
  }
  for (const char* name : {"AsyncLoad", "SendProtocol", "GenHmacMd5", "GetTemplateData", "GetAllTid",
                           "GetStringLength", "SetNetLatency", "GetPingTimeStamp", "CheckName_IsValidWord_KR", "Test"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
  EXPECT_EQ(std::count(names.begin(), names.end(), "GetStringLength"), 1);
  // The bridge's own row won over the later one of the same name.
  Run("GameUtil = nil");
  ASSERT_TRUE(GameUtilWrap::Register(L));
  EXPECT_EQ(Value("GameUtil.GetStringLength('abc')"), Num(3));
}

TEST_F(GameUtilRegistrationTest, SlicedRegistrationTakesFourStepsAtRowsZero200And400ThenDropsTheList) {
  BindRoutine routine = GameUtilWrap::Register2(L);
  EXPECT_FALSE(GameUtilWrap::HasRows());  // the routine owns the rows now
  struct Step {
    bool yields;
    std::vector<const char*> present;
    std::vector<const char*> absent;
  };
  const Step steps[] = {
      {true, {"AsyncLoad"}, {"AsyncLoadPanel", "SendProtocol", "IsAppLowMemory"}},
      {true, {"AsyncLoadPanel", "SendProtocol", "MD5ComputeHash", "GetTemplateData", "IsAppLowMemory"},
       {"GetEmulatorName", "GetStringLength"}},
      {true, {"GetEmulatorName", "GetStringLength", "SetNetLatency", "OpenCamera"},
       {"OpenPhoto", "GetPingTimeStamp", "CheckName_ContainMainWord"}},
      {false, {"OpenPhoto", "GetPingTimeStamp", "CheckName_ContainMainWord", "Test"}, {}},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(routine.MoveNext(), steps[i].yields);
    for (const char* name : steps[i].present) EXPECT_TRUE(Has(name)) << name;
    for (const char* name : steps[i].absent) EXPECT_FALSE(Has(name)) << name;
  }
  EXPECT_TRUE(routine.Done());
  EXPECT_EQ(lua_gettop(L), 0);
  EXPECT_EQ(Value("GameUtil.Test()"), Text("marker"));
  // A second registration, in either form, finds no list.
  log.Take();
  EXPECT_FALSE(GameUtilWrap::Register(L));
  EXPECT_FALSE(GameUtilWrap::Register2(L).MoveNext());
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"GameUtilWrap: the GameUtil rows are already registered",
                                                  "GameUtilWrap: the GameUtil rows are already registered"}));
}

TEST_F(GameUtilRegistrationTest, StackValuesLeftBetweenStepsDoNotMisplaceRows) {
  BindRoutine routine = GameUtilWrap::Register2(L);
  while (!routine.Done()) {
    lua_pushinteger(L, 1);  // a frame in between leaves something behind
    routine.MoveNext();
  }
  EXPECT_EQ(lua_gettop(L), 0);
  EXPECT_TRUE(Has("Test"));
  EXPECT_TRUE(Has("SetNetLatency"));
}

TEST_F(GameUtilRegistrationTest, TheBindingRegistersEveryModuleAndNoFunctionLetsAHostFailureThrough) {
  GameUtilModule::Install();
  BindRoutine bind = mgr->Bind();
  int steps = 0;
  while (!bind.Done()) {
    ++steps;
    bind.MoveNext();
  }
  EXPECT_EQ(steps, 7);
  for (const char* module : {"GameUtil", "TimerUtil", "EngineUtil", "VoiceUtil"}) {
    EXPECT_EQ(Value(std::string("type(") + module + ")"), Text("table")) << module;
  }
  engine::SceneObject& hero = harness.CreateObject("hero");
  engine::SceneObject& dead = harness.CreateObject("dead");
  SetGlobal("hero", &hero);
  SetGlobal("dead", &dead);
  engine::Object::DestroyImmediate(&dead);
  // Every function with every argument list; only the getters' own errors, and the three tuning
  // switches' own error, may reach Lua.
  const auto result = Run(R"(
    local raising = {SetLogLevel = true, ChangeMasterTextureLimit = true, MonitorGC = true}
    local argumentLists = {
      {}, {nil}, {nil, nil, nil, nil, nil}, {1}, {0/0}, {math.huge, -math.huge}, {'x'}, {''}, {true}, {{}},
      {function() end}, {hero}, {dead}, {hero, 'x'}, {dead, 'x', 1}, {hero, 1, true, function() end},
      {'x', 1, 2}, {1, 'x', {}, hero, dead, true}, {Vector3.New(1, 2, 3)},
    }
    local calls, errors = 0, {}
    for _, module in ipairs({'GameUtil', 'TimerUtil', 'EngineUtil', 'VoiceUtil'}) do
      for name, fn in pairs(_G[module]) do
        do
          for _, args in ipairs(argumentLists) do
            local ok, message = pcall(fn, unpack(args, 1, table.maxn(args)))
            calls = calls + 1
            local own = module == 'GameUtil' and raising[name] and type(message) == 'string' and
                message:find('invalid arguments to method: Common.NiloDebuger', 1, true)
            if not ok and not own and not (type(message) == 'string' and message:find('expected')) then
              errors[#errors + 1] = module .. '.' .. name .. ': ' .. tostring(message)
            end
          end
        end
      end
    end
    return calls, table.concat(errors, '\n')
  )");
  ASSERT_TRUE(result.has_value());
  EXPECT_GT(std::get<double>((*result)[0]), 1000);
  EXPECT_EQ((*result)[1], Text(""));
}

}  // namespace
}  // namespace client::test
