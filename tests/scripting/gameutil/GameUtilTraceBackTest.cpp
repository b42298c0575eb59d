// The GameUtil null paths that ask the scripts for their stack: the Lua global "OnTraceBack" is
// called before the function's own error, and only by the functions that want it; a missing or
// failing "OnTraceBack" leaves the error and the call's results as they were.
#include <string>
#include <vector>

#include "ModuleFixture.h"
#include "entity/GameUtilEntity.h"
#include "appearance/GameUtilAppearance.h"
#include "ui/GameUtilFeedback.h"
#include "ui/GameUtilUi.h"
#include "ui/GameUtilWidgets.h"
#include "world/GameUtilNavigation.h"
#include "world/GameUtilWorld.h"

namespace client::test {
namespace {

// Placed among the logged lines to mark where the scripts were asked for their stack. The angle
// brackets keep it distinct from the error texts expected here.
constexpr const char* kTraceBack = "<OnTraceBack>";

// Merges two sources into one ordered list: lines the host logs and calls of the Lua global
// "OnTraceBack". The hook first drains the log into seen and then adds its marker, so the marker's
// position tells what had been logged before the call.
class GameUtilTraceBackTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    // One table collects the rows of all seven lists. It stays on the stack during the loops, just
    // below each pushed function, which is why setfield addresses it as -2; were a name in two
    // lists, the later row would replace the earlier.
    lua_newtable(L);
    for (const auto rows : {GameUtilNavigation::Rows(), GameUtilWorld::Rows(), GameUtilEntity::Rows(),
                            GameUtilAppearance::Rows(), GameUtilUi::Rows(), GameUtilFeedback::Rows(),
                            GameUtilWidgets::Rows()}) {
      for (const LuaMethod& row : rows) {
        lua_pushcfunction(L, row.func);
        lua_setfield(L, -2, row.name);
      }
    }
    lua_setglobal(L, "GameUtil");
    // Set before the hook is installed, because MarkTraceBack dereferences it without a check.
    current = this;
    lua_pushcfunction(L, &MarkTraceBack);
    lua_setglobal(L, "OnTraceBack");
    // A plain object with no ObjectBehaviour, which the AddFollowBehavior case with a valid first
    // argument depends on.
    SetGlobal("model", &harness.CreateObject("Model"));
    // Lines logged during setup are dropped.
    log.Take();
  }
  void TearDown() override {
    // The pointer is static and would otherwise outlast this fixture object.
    current = nullptr;
    ModuleTest::TearDown();
  }

  // What a chunk logged, in order, with the calls of "OnTraceBack" among the lines.
  std::vector<std::string> Sequence(const std::string& chunk) {
    // Both stores are emptied first, so that an earlier chunk cannot leak into this one's
    // sequence.
    seen.clear();
    log.Take();
    Run(chunk);
    // Collects what was logged after the last hook call, or everything if the hook was not called.
    Catch();
    return seen;
  }

  // Lua takes a plain function pointer, so the fixture is reached through current. Catch has to
  // come before the marker: for FindChild(nil, 'x') the log is still empty, the marker goes in
  // first and the error follows from the final Catch. Had the error been logged first, Catch would
  // move it ahead of the marker and the comparison would fail.
  static int MarkTraceBack(lua_State*) {
    current->Catch();
    current->seen.emplace_back(kTraceBack);
    return 0;
  }
  // Take empties the log as it returns the lines, so repeated calls do not add a line twice.
  void Catch() {
    for (std::string& line : log.Take()) seen.push_back(std::move(line));
  }

  // One pointer is enough, as GoogleTest runs the tests of a process one after another.
  static inline GameUtilTraceBackTest* current = nullptr;
  std::vector<std::string> seen;
};

TEST_F(GameUtilTraceBackTest, NullObjectsAskForTheScriptsStackBeforeTheErrorWhereTheFunctionWantsIt) {
  // traced tells whether the marker must come before the error. The comparison is exact, so a
  // missing, extra or misplaced marker fails, and so does a second log line.
  struct Case {
    const char* call;
    bool traced;
    const char* error;
  };
  // The error does not always name the function that was called: AddDashBehavior reports
  // AddChargeBehavior, RemoveAdsorbEffect reports AddAdsorbBehavior and EnableGroundNormal reports
  // SetGameObjectUseGroundNormal. Tracing can also depend on the form or the argument:
  // AddMoveBehavior asks for the stack with five arguments but not with eight, and
  // AddFollowBehavior asks for a null first object but not when the object merely lacks its
  // ObjectBehaviour.
  const Case cases[] = {
      {"GameUtil.FindChild(nil, 'x')", true, "FindChild: param 1 must be SceneObject"},
      {"GameUtil.SetLayerRecursively(nil, 1)", true, "SetLayerRecursively: param 1 must be SceneObject"},
      {"GameUtil.GetHangPoint(nil, 1)", true, "GetHangPoint: param 1 must be SceneObject"},
      {"GameUtil.ResizeCollider(nil, 1, 1, 1)", true, "ResizeCollider: param 1 must be SceneObject"},
      {"GameUtil.RotateByAngle(30, nil)", true, "RotateByAngle: param 2 must be SceneObject"},
      {"GameUtil.EnableGroundNormal(nil, true)", true, "SetGameObjectUseGroundNormal: param 1 must be SceneObject"},
      {"GameUtil.SetGameObjectYOffset(nil, 1)", true, "SetGameObjectYOffset: param 1 must be SceneObject"},
      {"GameUtil.EnablePhysicsCollision(nil, true, 1)", true, "EnablePhysicsCollision: param 1 must be SceneObject"},
      {"GameUtil.AddMoveBehavior(nil, Vector3.New(1, 0, 0), 1, function() end, true)", true,
       "AddMoveBehavior: param 1 must be SceneObject"},
      {"GameUtil.AddMoveBehavior(nil, Vector3.New(1, 0, 0), 1, 0, function() end, true, false, false)", false,
       "AddMoveBehavior: param 1 must be SceneObject"},
      {"GameUtil.SetMoveBehaviorSpeed(nil, 1)", true, "SetMoveBehaviorSpeed: param 1 must be SceneObject"},
      {"GameUtil.AddJoyStickMoveBehavior(nil, 1, true)", false, "AddJoyStickMoveBehavior: param 1 must be SceneObject"},
      {"GameUtil.AddFollowBehavior(nil, nil, 1, 2, 1, false)", true, "AddFollowBehavior: param 1 must be SceneObject"},
      {"GameUtil.AddFollowBehavior(model, nil, 1, 2, 1, false)", false,
       "Can not AddFollowBehavior to a SceneObject without ObjectBehaviour"},
      {"GameUtil.AddTurnBehavior(nil, Vector3.New(1, 0, 0), 1, nil, false, 0)", true,
       "AddTurnBehavior: param 1 must be SceneObject"},
      {"GameUtil.AddDashBehavior(nil, Vector3.New(1, 0, 0), 1, false, false)", true,
       "AddChargeBehavior: param 1 must be SceneObject"},
      {"GameUtil.AddAdsorbEffect(nil, 1, 1, Vector3.New(0, 0, 0))", true, "AddAdsorbBehavior: param 1 must be SceneObject"},
      {"GameUtil.RemoveAdsorbEffect(nil, 1)", true, "AddAdsorbBehavior: param 1 must be SceneObject"},
      {"GameUtil.RemoveBehavior(nil, 1)", true, "RemoveBehavior: param 1 must be SceneObject"},
      {"GameUtil.HasBehavior(nil, 1)", true, "HasBehavior: param 1 must be SceneObject"},
      {"GameUtil.RefreshObjectEffect(nil, model)", true, "RefreshObjectEffect: param change must be SceneObject"},
      {"GameUtil.RefreshObjectEffect(model, nil)", true, "RefreshObjectEffect: param original must be SceneObject"},
      {"GameUtil.AddObjectEffect(nil, 3)", true, "AddObjectEffect: param 1 must be SceneObject"},
      {"GameUtil.ChangeOutward(nil, 0, 'x')", true, "ChangeOutward: param 1 must be SceneObject"},
      {"GameUtil.ChangeHairColor(nil, 1, 2, 3)", true, "ChangeHairColor: param 1 must be SceneObject"},
      {"GameUtil.ChangeSkinColor(nil, 1, 2, 3)", true, "ChangeSkinColor: param 1 must be SceneObject"},
      {"GameUtil.OnHostPlayerCreate(nil)", true, "OnHostPlayerCreate: param 1 must be SceneObject"},
      {"GameUtil.HidePanel(nil, true)", true, "HidePanel: param 1 must be SceneObject"},
      {"GameUtil.ShowHUDText('hit', nil, 1)", true, "ShowHUDText: param 2 must be SceneObject"},
      {"GameUtil.SetButtonInteractable(nil, true)", true, "SetButtonInteractable: param 1 must be SceneObject"},
      {"GameUtil.AddCooldownComponent(nil, 0, 1000, nil, nil, false)", true,
       "AddCooldownComponent: param 1 must be SceneObject"},
      {"GameUtil.RemoveCooldownComponent(nil, nil)", true, "RemoveCooldownComponent: param 1 must be SceneObject"},
      {"GameUtil.SetCircleProgress(nil, 1)", true, "SetCircleProgress: param 1 must be SceneObject"},
      // Null paths that only log.
      {"GameUtil.AddObjectComponent({}, nil, 1, 1, 1)", false, "AddObjectBehaviour: param 1 must be SceneObject"},
      {"GameUtil.ChangeAttach(nil, 1, 2)", false, "ChangeAttach: param 1 must be SceneObject"},
      {"GameUtil.ChangePartMesh(nil, 1, true)", false, "ChangePartMesh: param 1 must be SceneObject"},
      {"GameUtil.EnableLockWingYZRotation(true, nil, nil)", false, "EnableLockWingYZRotation: param 2 SceneObject got null"},
      {"GameUtil.GetScenePath(nil)", false, "GetScenePath: SceneObject got null"},
      {"GameUtil.ChangeDressColor(nil, 'body', 1, Color.New(1, 1, 1, 1))", false,
       "GameUtil :: ChangeNormalDressColor -> the SceneObject is null."},
      {"GameUtil.EnableOutwardPart(nil, 2, false)", false, "EnableOutwardPart: param 1 SceneObject got null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // A traced case expects exactly two entries, marker then error; the others expect the error
    // alone.
    const std::vector<std::string> expected =
        c.traced ? std::vector<std::string>{kTraceBack, c.error} : std::vector<std::string>{c.error};
    EXPECT_EQ(Sequence(c.call), expected);
  }
}

TEST_F(GameUtilTraceBackTest, AMissingOrFailingOnTraceBackLeavesTheErrorAndTheResults) {
  // The three calls cover three kinds of fallback result: nil, a zero vector and false. They are
  // joined into the global results because Sequence returns only the log, and a later Value call
  // reads them.
  const char* const chunk =
      "local a = GameUtil.FindChild(nil, 'x')\n"
      "local v = GameUtil.RotateByAngle(30, nil)\n"
      "local b = GameUtil.HasBehavior(nil, 1)\n"
      "results = tostring(a) .. ' ' .. v.x .. ',' .. v.y .. ',' .. v.z .. ' ' .. tostring(b)";
  const std::vector<std::string> errors = {"FindChild: param 1 must be SceneObject",
                                           "RotateByAngle: param 2 must be SceneObject",
                                           "HasBehavior: param 1 must be SceneObject"};

  // With no hook defined, the log must hold the three errors and nothing about the missing global.
  Run("OnTraceBack = nil");
  EXPECT_EQ(Sequence(chunk), errors);
  EXPECT_EQ(Value("results"), Text("nil 0,0,0 false"));

  // This Lua function replaces the C hook, so no markers appear; its own failure is logged in
  // their place.
  Run("function OnTraceBack() error('no stack today') end");
  const std::vector<std::string> lines = Sequence(chunk);
  // Three calls with two lines each. The assertion stops the test before the loop could index past
  // the end.
  ASSERT_EQ(lines.size(), 6u);
  for (std::size_t i = 0; i < errors.size(); ++i) {
    // Even positions hold the hook's failure, odd ones the function's own error. The failure is
    // searched for and not compared whole, since Lua's error() normally puts the chunk position
    // before the message.
    EXPECT_NE(lines[2 * i].find("no stack today"), std::string::npos) << lines[2 * i];
    EXPECT_EQ(lines[2 * i + 1], errors[i]);
  }
  EXPECT_EQ(Value("results"), Text("nil 0,0,0 false"));
}

}  // namespace
}  // namespace client::test
