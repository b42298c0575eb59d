// The model view as the scripts reach it: its bound class (the one-call look-at with its argument
// count check, the forward given as a vector or as three numbers, `HasModel`) and the panel's
// model click row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "PanelFixture.h"
#include "assets/TimedPoolManager.h"
#include "engine/Resources.h"
#include "engine/physics/Camera.h"
#include "scripting/BoundClasses.h"
#include "scripting/LuaStack.h"
#include "scripting/WrapClassID.h"
#include "ui/widgets/GImageModel.h"

namespace client::test {
namespace {

namespace fs = std::filesystem;
namespace ui = engine::ui;

// Absolute tolerance for values that went through rotations or square roots, where exact
// comparison would fail.
bool Near(float a, float b) { return std::fabs(a - b) < 1e-4f; }

class ModelViewBindingTest : public PanelTest {
 protected:
  // The widget keeps its slots, pool and tuning in static state, so each test starts by resetting
  // them. The camera type has to be registered before a rig is loaded, as the JSON names it by
  // type.
  void SetUp() override {
    PanelTest::SetUp();
    engine::Camera::RegisterType();
    GImageModel::ResetShared();
    GImageModel::TuningValues() = {2, 5, 180.0f};
    // Process id and test name make the folder unique, so tests running in parallel do not delete
    // each other's resources.
    dir = fs::temp_directory_path() /
          ("modelview-lua-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "ImgModelSupport");
    std::ofstream(dir / "ImgModelSupport" / "GUICamera.json") << R"({"name": "GUICamera", "children": [
      {"name": "Stage", "children": [{"name": "Platform"}, {"name": "Ground"}]},
      {"name": "UICamera", "components": [{"type": "Camera"}]}]})";
    scene.h.Engine().GetResources().SetRoot(dir);
  }
  // The shared slots and the pool manager outlive the fixture, so they are emptied here; a rig
  // left over would otherwise reach the next test. The base fixture goes down last.
  void TearDown() override {
    GImageModel::ResetShared();
    TimedPoolManager::ClearInstance();
    fs::remove_all(dir);
    PanelTest::TearDown();
  }
  // Places a 200 x 200 widget with its centre at the given point, so a tap there hits it, and
  // publishes it to Lua as the global `view`. A second call would replace that global.
  GImageModel& View(engine::Transform& parent, glm::vec2 center) {
    auto& object = scene.h.CreateObject("Img_Model", &parent);
    auto& rect = ui::EnsureRectTransform(object);
    rect.SetSizeDelta({200, 200});
    rect.SetPosition({center.x, center.y, 0.0f});
    auto& view = object.AddComponent<GImageModel>();
    LuaStack<engine::Component*>::Push(L, &view);
    lua_setglobal(L, "view");
    return view;
  }
  void Hero() {
    LuaStack<engine::SceneObject*>::Push(L, &scene.h.CreateObject("Hero"));
    lua_setglobal(L, "hero");
  }

  fs::path dir;
};

// Each value is set from Lua and read back from the C++ objects, so a swapped or dropped argument
// shows up.
TEST_F(ModelViewBindingTest, TheClassPosesThroughLua) {
  GImageModel& view = View(scene.canvas->GetTransform(), {640, 360});
  Hero();
  Run("note(tostring(view.HasModel)) view:SetModel(hero) note(tostring(view.HasModel))");
  // Calls() hands over the notes made since its last use, which is why later checks expect only
  // the newest ones.
  EXPECT_EQ(Calls(), "false\ntrue");
  ASSERT_NE(view._UICamera.Get(), nullptr);

  // Eight with self: one short and one over are both refused and change nothing.
  for (const char* call : {"view:SetLookAtParam(2, 0.1, -0.6, 0.3, 0, 30)", "view:SetLookAtParam(2, 0.1, -0.6, 0.3, 0, 30, 0, 0)"}) {
    // Cleared for each call, so that the message found belongs to this call and not to the one
    // before.
    logged.clear();
    Run(call);
    EXPECT_NE(logged.find("SetLookAtParam param count != 8"), std::string::npos) << call;
    EXPECT_FLOAT_EQ(view._UICamera.Get()->OrthographicSize(), 1.2f) << call;
    EXPECT_EQ(view._StageT.Get()->LocalPosition(), glm::vec3(0.0f, -1.1f, 0.0f)) << call;
  }

  // The seven values are the camera size, the stage position and the model's angles: 2, then (0.1,
  // -0.6, 0.3), then 30 degrees about y.
  Run("view:SetLookAtParam(2, 0.1, -0.6, 0.3, 0, 30, 0)");
  EXPECT_FLOAT_EQ(view._UICamera.Get()->OrthographicSize(), 2.0f);
  EXPECT_EQ(view._StageT.Get()->LocalPosition(), glm::vec3(0.1f, -0.6f, 0.3f));
  EXPECT_TRUE(Near(view._ModelT.Get()->LocalEulerAngles().y, 30.0f));

  Run("view:SetCameraDist(2)");
  // The given distance is added to the rig's own 5, so 2 makes 7.
  EXPECT_TRUE(Near(glm::length(view._UICameraT.Get()->LocalPosition()), 7.0f));

  engine::Transform& rig = *view._IMRootT.Get();
  Run("view:AlignSystemWithModelForward(1, 0, 0)");
  EXPECT_TRUE(Near(rig.Forward().x, 1.0f)) << rig.Forward().x;
  Run("view:AlignSystemWithModelForward(Vector3.New(0, 0, -1))");
  EXPECT_TRUE(Near(rig.Forward().z, -1.0f)) << rig.Forward().z;

  Run("note(tostring(view:Equals(view)))");
  EXPECT_EQ(Calls(), "true");
  Run("view:SetModel(nil) note(tostring(view.HasModel))");
  EXPECT_EQ(Calls(), "false");
  // Clearing the model also gives back the slot, not just the picture.
  EXPECT_EQ(view._ID, -1);
}

TEST_F(ModelViewBindingTest, ATapOnTheModelIsThePanelsClick) {
  UIEventListener& panel = Panel();
  GImageModel& view = View(panel.GetTransform(), {640, 360});
  panel.RegisterHandler();
  // Clicks are bound by class id, so the widget must be registered under the id of its bound Lua
  // class.
  panel.RegisterSingleObjHandler(&view.GetSceneObject(), WrapClassID::GetClassId(BoundClasses::Get("GImageModel")), false);
  panel.EnableUIEvent(true);
  scene.h.Step();
  scene.Tap({640, 360});
  EXPECT_EQ(Calls(), "");  // nothing shown yet

  Hero();
  Run("view:SetModel(hero)");
  scene.Tap({640, 360});
  // The order is part of the check: the widget's own click, then the panel's notification, then
  // the click with the game object.
  EXPECT_EQ(Calls(), "OnClick Img_Model\nNotifyClick Panel_Main\nOnClickGameObject Img_Model");
}

}  // namespace
}  // namespace client::test
