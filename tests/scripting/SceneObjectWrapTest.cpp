/*
 * Drives the script side of scene objects against real engine objects, changing them from Lua and
 * reading the result in C++, or the other way round. The fixture builds a small hierarchy and
 * publishes its top object to Lua, and each test starts from there. Wrapped objects can outlive
 * the engine object they stand for, so equality, member reads and method calls are checked after a
 * destroy too. The last tests cover reparenting, the exact error texts and binding the engine
 * classes over several frames.
 */
#include "BridgeFixture.h"
#include "support/FrameHarness.h"
#include "engine/ui/RectTransform.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/RoutineScheduler.h"
#include "scripting/ComponentWrap.h"
#include "scripting/SceneObjectWrap.h"
#include "scripting/WrapClassID.h"

namespace client::test {
namespace {

// Holds the chain root > a > b, so root has one direct child and 'a/b' is the path to the deepest
// object. Only root is a Lua global; scripts reach the others through it.
class SceneObjectWrapTest : public BridgeTest {
 protected:
  // The order matters: the base set-up provides mgr and L, and the classes are registered before
  // root is pushed, so that the pushed value belongs to a known class.
  void SetUp() override {
    BridgeTest::SetUp();
    mgr->Start();
    LuaScriptMgr::BindArray(L);
    WrapClassID::Register();
    ComponentWrap::Register(L);
    SceneObjectWrap::Register(L);
    root = &harness.CreateObject("root");
    a = &harness.CreateObject("a", &root->GetTransform());
    b = &harness.CreateObject("b", &a->GetTransform());
    LuaStack<engine::SceneObject*>::Push(L, root);
    lua_setglobal(L, "root");
  }
  support::FrameHarness harness;
  engine::SceneObject* root = nullptr;
  engine::SceneObject* a = nullptr;
  engine::SceneObject* b = nullptr;
};

TEST_F(SceneObjectWrapTest, FindChildWalksPaths) {
  struct Case {
    const char* path;
    const char* found;  // null: nil
  };
  // A trailing slash is ignored, so "a/" finds a, but the empty step inside "a//b" matches no
  // child.
  const Case cases[] = {{"a", "a"}, {"a/b", "b"}, {"a/x", nullptr}, {"a/", "a"}, {"a//b", nullptr}, {"x", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto result = Run(std::string("local o = root:FindChild('") + c.path + "'); return o and o.name or nil");
    if (c.found == nullptr) {
      // No result at all and an explicit nil both count as not found.
      EXPECT_FALSE(result.has_value() && !IsNil(result->front()));
    } else {
      ASSERT_TRUE(result.has_value());
      EXPECT_EQ(std::get<std::string>(result->front()), c.found);
    }
  }
  EXPECT_NE(ErrorOf("root:FindChild()").find("takes '1' arguments"), std::string::npos);
}

TEST_F(SceneObjectWrapTest, TransformPropertiesAndPlainNumberReads) {
  Run("root.position = Vector3.New(1, 2, 3)");
  EXPECT_EQ(root->GetTransform().Position(), glm::vec3(1, 2, 3));
  const auto xz = Run("return root:PositionXZ()");
  // Position (1, 2, 3) comes back as two plain numbers, 1 and 3, not as a vector.
  ASSERT_EQ(xz->size(), 2u);
  EXPECT_EQ(std::get<double>((*xz)[0]), 1);
  EXPECT_EQ(std::get<double>((*xz)[1]), 3);
  // A zero vector has no direction, so assigning it as forward must leave the rotation exactly as
  // it was.
  const glm::quat before = root->GetTransform().Rotation();
  Run("root.forward = Vector3.New(0, 0, 0)");
  EXPECT_EQ(root->GetTransform().Rotation(), before);
  // childCount covers direct children: a counts, b below it does not.
  EXPECT_EQ(Number("root.childCount"), 1);
  // GetChild counts from 0, and assigning nil to parent detaches the child.
  Run("local child = root:GetChild(0); child.parent = nil");
  EXPECT_EQ(a->GetTransform().Parent(), nullptr);
  EXPECT_EQ(Number("root.childCount"), 0);
  Run("root:SetActive(false)");
  EXPECT_FALSE(root->ActiveSelf());
}

TEST_F(SceneObjectWrapTest, ADestroyedObjectEqualsNilAndNamesItsMembers) {
  Run("keep = root:FindChild('a/b'); same = root:FindChild('a/b')");
  // Two lookups of one object give the very same userdata, so it also works under rawequal and as
  // a table key.
  EXPECT_TRUE(std::get<bool>(Run("return keep == same and rawequal(keep, same)")->front()));
  Run("other = root:FindChild('a')");
  EXPECT_FALSE(std::get<bool>(Run("return keep == other")->front()));
  // Lua compares a userdata with nil without asking it; two dead objects are both null.
  engine::Object::DestroyImmediate(a);
  // Destroying a takes its child b along, so keep (b) and other (a), unequal a moment ago, are now
  // both null and compare equal.
  EXPECT_TRUE(std::get<bool>(Run("return keep == other")->front()));
  EXPECT_FALSE(std::get<bool>(Run("return keep == root")->front()));
  EXPECT_NE(ErrorOf("return keep.name").find("attempt to index name on a nil value"), std::string::npos);
  // The method itself is still found on a dead object; the failure comes from checking self, so
  // the text differs from that of a property read.
  EXPECT_NE(ErrorOf("keep:SetActive(true)").find("SceneObject expected, got nil"), std::string::npos);
}

// Stands in for the effect slot class (id 23) so that component queries have an engine type.
struct FxSlot : engine::Component {};

TEST_F(SceneObjectWrapTest, ComponentQueriesGoByClassId) {
  // The static makes registration happen once per process, even if the test is repeated.
  static const engine::ComponentTypeId registered =
      engine::ComponentTypeRegistry::Instance().Register<FxSlot>("CFxOne");
  ASSERT_NE(registered, engine::kNoComponentType);
  EXPECT_TRUE(std::get<bool>(Run("return root:GetComponent(0) == root.transform")->front()));
  EXPECT_TRUE(std::get<bool>(Run("return rawequal(root:GetComponent(0), root.transform)")->front()));
  // 60 is the first id past the range, since 59 is still accepted at the end of this test.
  // Negative and non-numeric ids raise the same error.
  for (const char* id : {"60", "61", "-1", "'x'"}) {
    SCOPED_TRACE(id);
    EXPECT_NE(ErrorOf(std::string("root:GetComponent(") + id + ")")
                  .find("invalid arguments to method: SceneObject.GetComponent"),
              std::string::npos);
  }
  // A valid id whose component is absent answers nil and raises nothing.
  EXPECT_TRUE(Run("return root:GetComponent(23)")->front() == LuaValue{});
  // The second smart add finds the slot made by the first and returns it, so root ends up with
  // one.
  Run("fx = root:SmartAddComponent(23); again = root:SmartAddComponent(23)");
  EXPECT_TRUE(std::get<bool>(Run("return rawequal(fx, again) and fx.gameObject == root")->front()));
  EXPECT_NE(root->GetComponent<FxSlot>(), nullptr);
  // Class 0 matches every component here: the transforms of root, a and b plus the slot on root
  // make 4.
  EXPECT_EQ(Number("root:GetComponentsInChildren(0).Length"), 4);  // three transforms and the slot
  EXPECT_EQ(Number("root:GetComponents(23).Length"), 1);
  EXPECT_TRUE(Run("return root:AddComponent(59)")->front() == LuaValue{});  // no engine type
}

// An object has one transform: the rectangle class (10) turns a plain transform into a rectangle
// and answers it; asking again, smartly or not, answers that same transform.
TEST_F(SceneObjectWrapTest, AddingATransformClassAnswersTheObjectsOwnTransform) {
  engine::ui::RectTransform::RegisterType();  // as the client's start-up does before any script
  // The first AddComponent(10) converts the plain transform, while the second and the smart one
  // find it already converted.
  Run("o = SceneObject.New('panel'); rect = o:AddComponent(10); again = o:AddComponent(10)\n"
      "smart = o:SmartAddComponent(10)");
  EXPECT_TRUE(std::get<bool>(Run("return rect ~= nil and rawequal(rect, o.transform)")->front()));
  EXPECT_TRUE(std::get<bool>(Run("return rawequal(again, rect) and rawequal(smart, rect)")->front()));
  EXPECT_EQ(Number("o:GetComponents(10).Length"), 1);
  EXPECT_EQ(Number("o:GetComponentsInChildren(0).Length"), 1) << "no second transform";
}

TEST_F(SceneObjectWrapTest, GetCurAnimationNamesThePlayingClip) {
  EXPECT_EQ(std::get<std::string>(Run("return root:GetCurAnimation()")->front()), "");  // no component
  auto& animation = a->AddComponent<engine::Animation>();
  animation.AddClip("idle", 1.0f);
  animation.AddClip("run", 2.0f);
  // Looks the object up and asks again on each call, so every check sees the animation's present
  // state.
  const auto current = [this] { return std::get<std::string>(Run("return root:FindChild('a'):GetCurAnimation()")->front()); };
  // Having clips is not enough: until one plays, the name is empty, just as it is without a
  // component or after Stop.
  EXPECT_EQ(current(), "");
  animation.Play("run");
  EXPECT_EQ(current(), "run");
  animation.Stop();
  EXPECT_EQ(current(), "");
}

TEST_F(SceneObjectWrapTest, WrongCallsRaiseTheirExactTexts) {
  struct Case {
    const char* call;
    const char* error;
  };
  // A colon call counts self, so root:SetActive() reports '1' argument while SceneObject.Find()
  // reports '0'. Methods passed on to the transform name Transform in their text, and a bad class
  // id such as 99 names GetComponent whichever query was called.
  const Case cases[] = {
      {"root:TransformPoint()", "invalid arguments to method: Transform.TransformPoint"},
      {"root:TransformPoint(1, 2)", "invalid arguments to method: Transform.TransformPoint"},
      {"root:SetAsFirstSibling(1)", "invalid arguments to method: Transform.SetAsFirstSibling"},
      {"root:SetAsLastSibling(1, 2)", "invalid arguments to method: Transform.SetAsLastSibling"},
      {"root:GetComponentInChildren()", "no overload for method 'SceneObject.GetComponentInChildren' takes '1' arguments"},
      {"root:GetComponentInChildren(99)", "invalid arguments to method: SceneObject.GetComponent"},
      {"root:GetComponent()", "invalid arguments to method: SceneObject.GetComponent"},
      {"root:GetComponents()", "invalid arguments to method: SceneObject.GetComponents"},
      {"root:GetComponentsInChildren(0, 1)", "invalid arguments to method: SceneObject.GetComponentsInChildren"},
      {"root:GetComponents(99)", "invalid arguments to method: SceneObject.GetComponent"},
      {"SceneObject.Find()", "no overload for method 'SceneObject.Find' takes '0' arguments"},
      {"SceneObject.Find('a', 'b')", "no overload for method 'SceneObject.Find' takes '2' arguments"},
      {"root:GetCurAnimation(1)", "no overload for method 'SceneObject.GetCurAnimation' takes '2' arguments"},
      {"root:SetActive()", "no overload for method 'SceneObject.SetActive' takes '1' arguments"},
      {"SceneObject.SetActive(nil, true)", "SceneObject expected, got nil"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    const std::string error = ErrorOf(c.call);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST_F(SceneObjectWrapTest, SetParentAndNew) {
  // Calling the class table creates an object just as SceneObject.New does.
  Run("made = SceneObject('made'); made:SetParent(root:FindChild('a'), false)");
  engine::SceneObject* made = a->GetTransform().Find("made") != nullptr ? &a->GetTransform().Find("made")->GetSceneObject() : nullptr;
  ASSERT_NE(made, nullptr);
  // SetParent refuses nil, although assigning nil to the parent property is the way to detach an
  // object.
  EXPECT_NE(ErrorOf("made:SetParent(nil)").find("Method SetParent's param is null"), std::string::npos);
  EXPECT_NE(ErrorOf("SceneObject.SetParent(nil, root)").find("Method SetParent can not be indexed to a null value"),
            std::string::npos);
  EXPECT_NE(ErrorOf("made:SetParent()").find("invalid arguments to method: Transform.SetParent"), std::string::npos);
  EXPECT_NE(ErrorOf("SceneObject.New(3)").find("invalid arguments to method: SceneObject.New"), std::string::npos);
  EXPECT_EQ(std::get<std::string>(Run("return SceneObject.New().name")->front()), "New Game Object");
}

// An empty component that serves only as the owner the binding routine runs on.
struct Starter : engine::Component {};

TEST_F(SceneObjectWrapTest, BindingRunsOverFramesAndRegistersTheEngineClasses) {
  // Without the GameUtil module's three slices the binding has four steps: the first runs inside
  // the start, then one per frame.
  Run("SceneObject = nil; Time = nil");
  // StartRoutine runs step one, Step(2) runs steps two and three with the routine still alive, and
  // Step(1) runs the fourth and ends it.
  auto& starter = harness.CreateObject("starter").AddComponent<Starter>();
  const engine::RoutineId id = starter.StartRoutine(mgr->BindFrames());
  // The first step has not registered SceneObject yet, so scripts must not count on the class as
  // soon as the start returns.
  EXPECT_TRUE(Run("return SceneObject == nil")->front() == LuaValue(true));
  harness.Step(2);
  EXPECT_TRUE(harness.Engine().GetRoutines().IsRunning(id));
  harness.Step(1);
  EXPECT_FALSE(harness.Engine().GetRoutines().IsRunning(id));
  harness.Step(3);
  EXPECT_EQ(Number("Time.frameCount"), harness.Engine().GetTime().FrameCount());
  Run("Time.timeScale = 0.5");
  EXPECT_FLOAT_EQ(harness.Engine().GetTime().TimeScale(), 0.5f);
  // Changed after the binding has finished, so reading 12 shows that the property asks the engine
  // each time and keeps no copy.
  harness.Engine().GetSystemInfo().processorCount = 12;
  EXPECT_EQ(Number("SystemInfo.processorCount"), 12);
  // frameCount can be read but has no setter, and assigning to it raises an error.
  EXPECT_NE(ErrorOf("Time.frameCount = 1").find("field or property frameCount does not exist"), std::string::npos);
  EXPECT_EQ(std::get<std::string>(Run("return SceneObject.Find('root/a').name")->front()), "a");
  // root was pushed before the classes were bound again, and it must still work with the new
  // registration.
  EXPECT_TRUE(std::get<bool>(Run("return root.transform.gameObject == root")->front()));
}

}  // namespace
}  // namespace client::test
