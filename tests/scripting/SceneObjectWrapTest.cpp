#include "BridgeFixture.h"
#include "support/FrameHarness.h"
#include "engine/Transform.h"
#include "scripting/SceneObjectWrap.h"

namespace client::test {
namespace {

class SceneObjectWrapTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    mgr->Start();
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
  const Case cases[] = {{"a", "a"}, {"a/b", "b"}, {"a/x", nullptr}, {"a/", "a"}, {"a//b", nullptr}, {"x", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto result = Run(std::string("local o = root:FindChild('") + c.path + "'); return o and o.name or nil");
    if (c.found == nullptr) {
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
  ASSERT_EQ(xz->size(), 2u);
  EXPECT_EQ(std::get<double>((*xz)[0]), 1);
  EXPECT_EQ(std::get<double>((*xz)[1]), 3);
  const glm::quat before = root->GetTransform().Rotation();
  Run("root.forward = Vector3.New(0, 0, 0)");
  EXPECT_EQ(root->GetTransform().Rotation(), before);
  EXPECT_EQ(Number("root.childCount"), 1);
  Run("local child = root:GetChild(0); child.parent = nil");
  EXPECT_EQ(a->GetTransform().Parent(), nullptr);
  EXPECT_EQ(Number("root.childCount"), 0);
  Run("root:SetActive(false)");
  EXPECT_FALSE(root->ActiveSelf());
}

TEST_F(SceneObjectWrapTest, ADestroyedObjectEqualsNilAndNamesItsMembers) {
  Run("keep = root:FindChild('a/b'); same = root:FindChild('a/b')");
  EXPECT_TRUE(std::get<bool>(Run("return keep == same and rawequal(keep, same)")->front()));
  Run("other = root:FindChild('a')");
  EXPECT_FALSE(std::get<bool>(Run("return keep == other")->front()));
  // Lua compares a userdata with nil without asking it; two dead objects are both null.
  engine::Object::DestroyImmediate(a);
  EXPECT_TRUE(std::get<bool>(Run("return keep == other")->front()));
  EXPECT_FALSE(std::get<bool>(Run("return keep == root")->front()));
  EXPECT_NE(ErrorOf("return keep.name").find("attempt to index name on a nil value"), std::string::npos);
  EXPECT_NE(ErrorOf("keep:SetActive(true)").find("SceneObject expected, got nil"), std::string::npos);
}

}  // namespace
}  // namespace client::test
