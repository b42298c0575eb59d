// The scripts' template functions, called from Lua: argument errors, tid conversion, raw record
// bytes, tid lists, split kinds, the data folders and the one-kind-per-frame preload.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TemplateTestFiles.h"
#include "luadll/LuaDLL.h"
#include "templates/GameUtilTemplates.h"
#include "templates/TemplateDataManagerCollection.h"
#include "templates/TemplatePreloadRoutine.h"

namespace client {
namespace {

using testing::TemplateTestFiles;

// Calls the template functions the way scripts do, through a real Lua state, and checks both the
// answer and the log. SetUp installs the function rows as the global table GameUtil, and Eval runs
// one expression and returns its printed value. The functions work on the shared
// TemplateDataManagerCollection, so stores, failures and read counts from one call affect the next
// within a test. Errors in a call or in the data end up in the error list and the script gets nil.
class GameUtilTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The collection outlives each test, so it is cleared on both sides to keep stores from
    // leaking between tests.
    TemplateDataManagerCollection::Instance().ClearAll();
    L_ = luaL_newstate();
    luaL_openlibs(L_);
    lua_newtable(L_);
    for (const LuaMethod& row : GameUtilTemplates::Rows()) {
      lua_pushcfunction(L_, row.func);
      // Pops the function and stores it in the table, which lies just below it at -2.
      lua_setfield(L_, -2, row.name);
    }
    // Pops the finished table and makes it a global, leaving the stack empty.
    lua_setfield(L_, LUA_GLOBALSINDEX, "GameUtil");
  }
  void TearDown() override {
    lua_close(L_);
    TemplateDataManagerCollection::Instance().ClearAll();
  }

  // Runs a chunk that returns one value and gives that value as Lua would print it, or
  // "error: ..." when the chunk raised.
  std::string Eval(const std::string& chunk) {
    // The inner parentheses cut the call to exactly one value. A function that returns nothing
    // then prints as "nil"; without them tostring would get no argument and raise.
    if (luaL_dostring(L_, ("return tostring((" + chunk + "))").c_str()) != 0) {
      std::string message = std::string("error: ") + lua_tostring(L_, -1);
      lua_settop(L_, 0);
      return message;
    }
    // Read as a C string, so the text ends at its first zero byte. Records with zero bytes have to
    // be compared inside Lua.
    std::string value = lua_tostring(L_, -1);
    // Empties the stack so the next call starts clean; the value has already been copied.
    lua_settop(L_, 0);
    return value;
  }

  lua_State* L_ = nullptr;
  TemplateTestFiles files_;
};

TEST_F(GameUtilTemplatesTest, BadCallsAreLoggedAndAnswerTheirDefault) {
  // The logged number is how many arguments came in, even when only a type is wrong: 'Item' with
  // '3' logs 2, since a numeric string is not taken as a tid.
  const std::pair<const char*, const char*> cases[] = {
      {"GameUtil.GetTemplateData('Item')", "GetTemplateData count: 1"},
      {"GameUtil.GetTemplateData(1, 2)", "GetTemplateData count: 2"},
      {"GameUtil.GetTemplateData('Item', '3')", "GetTemplateData count: 2"},
      {"GameUtil.GetTemplateData('Item', 3, 4)", "GetTemplateData count: 3"},
      {"GameUtil.GetAllTid()", "GetAllTid count: 0"},
      {"GameUtil.GetAllTid({})", "GetAllTid count: 1"},
      {"GameUtil.DetermineTemplatePath('x')", "DetermineTemplatePath count: 1"},
      {"GameUtil.AddPreloadTemplateData()", "AddPreloadTemplateData count: 0"},
      {"GameUtil.AddSpecialTemplateDataPath('Kind', 'x.data')", "AddSpecialTemplateDataPath count: 2"},
  };
  for (const auto& [call, message] : cases) {
    SCOPED_TRACE(call);
    const std::size_t before = files_.Errors().size();
    EXPECT_EQ(Eval(call), "nil");
    ASSERT_EQ(files_.Errors().size(), before + 1);
    EXPECT_EQ(files_.Errors().back(),
              std::string("invalid arguments to method: GameUtilWrap.") + message);
  }
  EXPECT_EQ(Template::Path::BasePath, std::optional<std::string>("res"));  // the bad call changed nothing
}

TEST_F(GameUtilTemplatesTest, TidIsTheNumberTruncatedTowardZero) {
  files_.PutData("Item.data", {{12, "twelve"}, {-3, "minus three"}, {0, "zero"}});
  // Actor answers nil for 0 and -1 although both records are in the file, while Item returns its
  // records for 0 and -3.
  files_.PutData("Actor.data", {{0, "zero actor"}, {-1, "negative actor"}, {1, "actor"}});
  // 4294967308 is 2^32 + 12, so a tid cut to 32 bits would wrongly find "twelve". Tid 0 is in the
  // file, so a NaN turned into 0 would show as "zero".
  const std::pair<const char*, const char*> cases[] = {
      {"GameUtil.GetTemplateData('Item', 12.9)", "twelve"},
      {"GameUtil.GetTemplateData('Item', -3.7)", "minus three"},
      {"GameUtil.GetTemplateData('Item', 0)", "zero"},
      {"GameUtil.GetTemplateData('Item', 13)", "nil"},
      {"GameUtil.GetTemplateData('Actor', 0)", "nil"},
      {"GameUtil.GetTemplateData('Actor', -1)", "nil"},
      {"GameUtil.GetTemplateData('Actor', 1.5)", "actor"},
      {"GameUtil.GetTemplateData('Item', 0/0)", "nil"},
      {"GameUtil.GetTemplateData('Item', math.huge)", "nil"},
      {"GameUtil.GetTemplateData('Item', -math.huge)", "nil"},
      {"GameUtil.GetTemplateData('Item', 4294967308)", "nil"},
      {"GameUtil.GetTemplateData('Item', true)", "nil"},
  };
  for (const auto& [call, expected] : cases) {
    EXPECT_EQ(Eval(call), expected) << call;
  }
  // All the Item look-ups, misses included, share one store and one read.
  EXPECT_EQ(files_.Reads("res/Data/Item.data"), 1);
}

TEST_F(GameUtilTemplatesTest, RecordReachesLuaWithEveryByte) {
  files_.PutData("Item.data", {{1, std::string("a\0b\0", 4)}, {2, ""}});
  EXPECT_EQ(Eval("#GameUtil.GetTemplateData('Item', 1)"), "4");
  // The comparison runs in Lua because Eval would cut the record after "a". The doubled
  // backslashes leave \0 for Lua to read.
  EXPECT_EQ(Eval("GameUtil.GetTemplateData('Item', 1) == 'a\\0b\\0'"), "true");
  EXPECT_EQ(Eval("GameUtil.GetTemplateData('Item', 2) == ''"), "true");
}

TEST_F(GameUtilTemplatesTest, GetAllTidListsFileOrderOrGivesNil) {
  files_.PutData("Npc.data", {{30, ""}, {10, ""}, {20, ""}});
  files_.PutData("Empty.data", {});
  files_.PutData("Split0.data", {{5, ""}, {4, ""}});
  files_.PutData("Split1.data", {{1, ""}});
  EXPECT_EQ(Eval("table.concat(GameUtil.GetAllTid('Npc'), ',')"), "30,10,20");
  EXPECT_EQ(Eval("GameUtil.GetAllTid('NoFile')"), "nil");
  // A file without records answers like a missing one: nil, not an empty table.
  EXPECT_EQ(Eval("GameUtil.GetAllTid('Empty')"), "nil");
  EXPECT_EQ(Eval("GameUtil.AddSpecialTemplateDataPath('Split', {'Split0.data', 'Split1.data'})"), "nil");
  // A kind keeps its first list, so the order below is still 5, 4, 1.
  EXPECT_EQ(Eval("GameUtil.AddSpecialTemplateDataPath('Split', {'Split1.data'})"), "nil");
  EXPECT_EQ(Eval("table.concat(GameUtil.GetAllTid('Split'), ',')"), "5,4,1");
}

TEST_F(GameUtilTemplatesTest, DuplicateTidIsLoggedAndNeverRaisedIntoLua) {
  files_.PutData("Dup.data", {{1, "a"}, {1, "b"}});
  EXPECT_EQ(Eval("GameUtil.GetTemplateData('Dup', 1)"), "nil");
  EXPECT_EQ(Eval("GameUtil.GetAllTid('Dup')"), "nil");
  EXPECT_EQ(Eval("GameUtil.GetTemplateData('Dup', 1)"), "nil");
  ASSERT_EQ(files_.Errors().size(), 1U) << "logged once, not at every look-up";
  EXPECT_EQ(files_.Errors()[0], "重复的 res/Data/Dup.data ID(1)");
  EXPECT_EQ(files_.Reads("res/Data/Dup.data"), 1);
  // The failed kind has no store; the later calls answer from the remembered failure, without a
  // second read or log entry.
  EXPECT_FALSE(TemplateDataManagerCollection::Instance().HasTemplateDataManager("Dup"));
}

TEST_F(GameUtilTemplatesTest, DetermineTemplatePathFollowsTheLanguage) {
  std::string language = "TW";
  GameUtilTemplates::SetResourceContext([] { return std::string("run/res_base"); },
                                        [&language] { return language; });
  files_.Put("run/res_base/Data/TW/Item.data", TemplateTestFiles::DataFile({{1, "tw"}}));
  files_.Put("run/res_base/Data/Item.data", TemplateTestFiles::DataFile({{1, "cn"}}));
  EXPECT_EQ(Eval("GameUtil.DetermineTemplatePath()"), "nil");
  EXPECT_EQ(Eval("GameUtil.GetTemplateData('Item', 1)"), "tw");
  language = "CN";
  Eval("GameUtil.DetermineTemplatePath()");
  // The store loaded for TW would otherwise keep answering "tw"; a new folder only matters for
  // files read after it.
  TemplateDataManagerCollection::Instance().ClearAll();
  EXPECT_EQ(Eval("GameUtil.GetTemplateData('Item', 1)"), "cn");
  // The lambda refers to a local of this test, so it must be removed before the test returns.
  GameUtilTemplates::SetResourceContext({}, {});
}

TEST_F(GameUtilTemplatesTest, PreloadOfThreeKindsTakesThreeFrames) {
  for (const char* kind : {"PreA", "PreB", "PreC"}) {
    files_.PutData(std::string(kind) + ".data", {{1, kind}});
  }
  // Loads PreB ahead of time, so the counts can show whether the preload drops it and reads it
  // again.
  EXPECT_EQ(Eval("GameUtil.GetTemplateData('PreB', 1)"), "PreB");
  Eval("GameUtil.AddPreloadTemplateData('PreA')");
  Eval("GameUtil.AddPreloadTemplateData('PreB')");
  Eval("GameUtil.AddPreloadTemplateData('PreC')");
  // A repeat, which the preload list ignores; the walk stays at three kinds.
  Eval("GameUtil.AddPreloadTemplateData('PreA')");
  const auto reads = [this] {
    return std::vector<int>{files_.Reads("res/Data/PreA.data"), files_.Reads("res/Data/PreB.data"),
                            files_.Reads("res/Data/PreC.data")};
  };
  // Without the start-up component nothing runs the walk: an error, and every store is kept.
  Eval("GameUtil.PreloadGameData()");
  EXPECT_EQ(reads(), (std::vector<int>{0, 1, 0}));
  ASSERT_EQ(files_.Errors().size(), 1U);
  EXPECT_NE(files_.Errors()[0].find("no start-up component runs the preload"), std::string::npos);
  EXPECT_TRUE(TemplateDataManagerCollection::Instance().HasTemplateDataManager("PreB"));
  // Here the test stands in for the start-up component and steps the routine it would run.
  TemplatePreloadRoutine& routine = TemplatePreloadRoutine::Shared();
  GameUtilTemplates::SetPreloadStarter([&routine] { routine.Start(); });
  Eval("GameUtil.PreloadGameData(1, 2)");  // arguments are ignored
  // The starting frame drops every store and loads the first kind.
  EXPECT_EQ(reads(), (std::vector<int>{1, 1, 0}));
  EXPECT_FALSE(TemplateDataManagerCollection::Instance().HasTemplateDataManager("PreB"));
  routine.Step();
  // PreB goes from one read to two because its early store was dropped in the starting frame.
  EXPECT_EQ(reads(), (std::vector<int>{1, 2, 0}));
  routine.Step();
  EXPECT_EQ(reads(), (std::vector<int>{1, 2, 1}));
  // The last kind is loaded but the routine hasn't ended yet; it takes one more step to notice
  // that nothing is left.
  EXPECT_TRUE(routine.IsRunning());
  routine.Step();
  EXPECT_FALSE(routine.IsRunning());
  // Stepping a finished routine must do nothing, so the counts stay as they were.
  routine.Step();
  EXPECT_EQ(reads(), (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(files_.Errors().size(), 1U);
  // The starter is shared state, so it is removed to leave later tests without one.
  GameUtilTemplates::SetPreloadStarter(nullptr);
}

}  // namespace
}  // namespace client
