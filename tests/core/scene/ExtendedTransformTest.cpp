/*
 * Checks walking, searching, copying and editing transform trees, and then the path and vector
 * helpers next to them. The tree tests share one small fixed hierarchy, so expected orders and
 * values can be worked out by hand. The harness creates the scene objects and the tree only refers
 * to them, so the harness is declared first in each test. The setter test relies on a parent that
 * is only shifted along x, which makes world and local positions differ by a plain offset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scene/EngineExtension.h"
#include "core/scene/ExtendedGameObject.h"
#include "core/scene/ExtendedTransform.h"
#include "support/FrameHarness.h"

using client::ExtendedTransform;

namespace {

// Root
//   A
//     A1
//     A2
//   B
//     B1
struct Tree {
  // The prefix keeps names apart when one scene holds two trees, as in the SynchronizeShape test.
  explicit Tree(support::FrameHarness& h, const std::string& prefix = "")
      : root(h.CreateObject(prefix + "Root")),
        a(h.CreateObject(prefix + "A", &root.GetTransform())),
        a1(h.CreateObject(prefix + "A1", &a.GetTransform())),
        a2(h.CreateObject(prefix + "A2", &a.GetTransform())),
        b(h.CreateObject(prefix + "B", &root.GetTransform())),
        b1(h.CreateObject(prefix + "B1", &b.GetTransform())) {}
  // Members are initialized in declaration order, and each child reads its parent's reference, so
  // a parent must stay declared above its children.
  engine::SceneObject& root;
  engine::SceneObject& a;
  engine::SceneObject& a1;
  engine::SceneObject& a2;
  engine::SceneObject& b;
  engine::SceneObject& b1;
};

// Flattens a walk into names so that order and extent are compared in one step. A null root gives
// an empty list.
std::vector<std::string> Names(engine::Transform* root) {
  std::vector<std::string> names;
  for (engine::Transform* t : ExtendedTransform::WalkTree(root)) names.push_back(t->GetSceneObject().Name());
  return names;
}

}  // namespace

TEST(ExtendedTransform, WalkTreeIsPreOrderAndRestartsPerRequest) {
  support::FrameHarness h;
  Tree tree(h);
  const std::vector<std::string> expected{"Root", "A", "A1", "A2", "B", "B1"};
  EXPECT_EQ(Names(&tree.root.GetTransform()), expected);
  // Both counts use the same walk object. If iterating used it up, the second distance would be 0
  // instead of 6.
  const client::TransformWalk walk = ExtendedTransform::WalkTree(&tree.root.GetTransform());
  EXPECT_EQ(std::distance(walk.begin(), walk.end()), 6);
  EXPECT_EQ(std::distance(walk.begin(), walk.end()), 6);
  // A walk started at a leaf stays inside that subtree and does not go on to the sibling A2.
  EXPECT_EQ(Names(&tree.a1.GetTransform()), std::vector<std::string>{"A1"});
  EXPECT_EQ(Names(&tree.b.GetTransform()), (std::vector<std::string>{"B", "B1"}));
  EXPECT_TRUE(Names(nullptr).empty());
}

TEST(ExtendedTransform, SearchesByNameWithAndWithoutTheRoot) {
  support::FrameHarness h;
  Tree tree(h);
  // A second "A2" below B1 comes later in pre-order than the one below A. A search from Root must
  // therefore stop at the first, while a search from B can only reach this one.
  engine::SceneObject& twin = h.CreateObject("A2", &tree.b1.GetTransform());
  EXPECT_EQ(ExtendedTransform::GetChildByName(&tree.root.GetTransform(), "Root"), &tree.root.GetTransform());
  EXPECT_EQ(ExtendedTransform::GetChildByName(&tree.root.GetTransform(), "A2"), &tree.a2.GetTransform());
  EXPECT_EQ(ExtendedTransform::GetChildByName(&tree.b.GetTransform(), "A2"), &twin.GetTransform());
  EXPECT_EQ(ExtendedTransform::GetChildByName(&tree.root.GetTransform(), "Z"), nullptr);
  EXPECT_EQ(ExtendedTransform::GetChildComponent<engine::Transform>(&tree.root.GetTransform(), "Z"), nullptr);
  EXPECT_EQ(ExtendedTransform::GetChildComponent<engine::Transform>(&tree.root.GetTransform(), "B1"),
            &tree.b1.GetTransform());

  // Unlike the transform search above, the game object search leaves out the object it starts
  // from, so the root's own name finds nothing.
  EXPECT_EQ(client::ExtendedGameObject::GetChildByName(&tree.root, "Root"), nullptr);
  EXPECT_EQ(client::ExtendedGameObject::GetChildByName(&tree.root, "A2"), &tree.a2);
  EXPECT_EQ(client::ExtendedGameObject::GetChildByName(nullptr, "A2"), nullptr);
}

TEST(ExtendedTransform, SynchronizeShapeCopiesTheCommonPrefix) {
  support::FrameHarness h;
  Tree destination(h, "d");
  Tree source(h, "s");
  // Immediate destruction takes the node out before the walk below starts, leaving five source
  // nodes against six in the destination. The reference source.b1 must not be used after this.
  engine::Object::DestroyImmediate(&source.b1);  // the source walk is one node shorter
  int n = 0;
  for (engine::Transform* t : ExtendedTransform::WalkTree(&source.root.GetTransform())) {
    // Numbers follow the walk: root 1, A 2, A1 3, A2 4, B 5. The expected values below are these
    // numbers.
    const float f = static_cast<float>(++n);
    t->SetLocalPosition({f, 0, 0});
    t->SetLocalScale({f, f, f});
  }
  // Marker values that no source node carries, so an unwanted write to the last node or to the
  // root would show.
  destination.b1.GetTransform().SetLocalPosition({-7, -7, -7});
  destination.root.GetTransform().SetLocalPosition({-1, -1, -1});
  // Nodes are paired by their place in the walk, not by name: "dA2" and "sA2" are both fourth, so
  // the destination gets scale 4.
  ExtendedTransform::SynchronizeShape(&destination.root.GetTransform(), &source.root.GetTransform());
  EXPECT_EQ(destination.root.GetTransform().LocalPosition(), glm::vec3(-1, -1, -1));  // roots skipped
  EXPECT_EQ(destination.a.GetTransform().LocalPosition(), glm::vec3(2, 0, 0));
  EXPECT_EQ(destination.a2.GetTransform().LocalScale(), glm::vec3(4, 4, 4));
  EXPECT_EQ(destination.b.GetTransform().LocalPosition(), glm::vec3(5, 0, 0));
  EXPECT_EQ(destination.b1.GetTransform().LocalPosition(), glm::vec3(-7, -7, -7));  // beyond the source

  // With a null destination the call must return and leave a log line that names both sides.
  ExtendedTransform::SynchronizeShape(nullptr, &source.root.GetTransform());
  EXPECT_TRUE(h.LogContains("source=sRoot, destination=null"));
}

TEST(ExtendedTransform, SettersKeepTheOtherComponents) {
  support::FrameHarness h;
  engine::SceneObject& parent = h.CreateObject("parent");
  // With no rotation or scale on the parent, world x is local x plus 10, while y and z are the
  // same in both spaces.
  parent.GetTransform().SetPosition({10, 0, 0});
  engine::Transform& t = h.CreateObject("t", &parent.GetTransform()).GetTransform();
  ExtendedTransform::SetLocalPosition(t, 1, 2, 3);
  ExtendedTransform::SetPositionY(t, 8);
  EXPECT_EQ(t.Position(), glm::vec3(11, 8, 3));
  // World x 0 under a parent at 10 needs local x -10. The y and z set earlier must survive.
  ExtendedTransform::SetPositionX(t, 0);
  EXPECT_EQ(t.LocalPosition(), glm::vec3(-10, 8, 3));
  ExtendedTransform::SetLocalPositionX(t, 4);
  ExtendedTransform::SetLocalPositionY(t, 5);
  EXPECT_EQ(t.LocalPosition(), glm::vec3(4, 5, 3));
  ExtendedTransform::SetLocalScaleX(t, 2);
  ExtendedTransform::SetLocalScaleY(t, 3);
  EXPECT_EQ(t.LocalScale(), glm::vec3(2, 3, 1));
  // World (1, 1, 1) minus the parent's (10, 0, 0) gives local (-9, 1, 1).
  ExtendedTransform::SetPosition(t, 1, 1, 1);
  EXPECT_EQ(t.LocalPosition(), glm::vec3(-9, 1, 1));

  engine::Transform& other = h.CreateObject("other", &parent.GetTransform()).GetTransform();
  other.SetLocalPosition({1, 0, 0});
  other.SetLocalScale({5, 5, 5});
  engine::Transform& target = h.CreateObject("target").GetTransform();
  // The position is carried over as a world position and the scale as a local one. The source sits
  // at 10 + 1 = 11 in the world, and the target has no parent, so its local position reads 11.
  ExtendedTransform::SetLocalTransform(target, other);
  EXPECT_EQ(target.LocalPosition(), glm::vec3(11, 0, 0));
  EXPECT_EQ(target.LocalScale(), glm::vec3(5, 5, 5));

  // A clone is placed under the same parent as its original, not at the top of the scene.
  engine::SceneObject* clone = client::ExtendedGameObject::Clone(&other.GetSceneObject());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetTransform().Parent(), &parent.GetTransform());
  EXPECT_EQ(clone->GetTransform().LocalScale(), glm::vec3(5, 5, 5));
  EXPECT_EQ(client::ExtendedGameObject::Clone(nullptr), nullptr);
}

TEST(EngineExtension, PathsAndVectors) {
  using client::EngineExtension;
  // A missing closing slash is added, but an empty directory stays empty, since adding one would
  // turn it into "/".
  const std::pair<const char*, const char*> dirs[] = {
      {"a\\b\\", "a/b/"}, {"a\\b", "a/b/"}, {"a/b/", "a/b/"}, {"", ""}, {"\\", "/"}};
  for (const auto& [in, out] : dirs) EXPECT_EQ(EngineExtension::NormalizeDir(in), out) << in;
  EXPECT_EQ(EngineExtension::Normalize("a\\b\\c"), "a/b/c");
  EXPECT_TRUE(EngineExtension::IsNormalized("a/b"));
  EXPECT_FALSE(EngineExtension::IsNormalized("a\\b"));

  // The pairs bracket the tolerance: a difference of about 0.000009 still counts as equal, and one
  // of about 0.00002 does not.
  EXPECT_TRUE(EngineExtension::EqualTo({1, 2, 3}, {1.000009f, 2, 3}));
  EXPECT_FALSE(EngineExtension::EqualTo({1, 2, 3}, {1, 2, 3.00002f}));
  EXPECT_TRUE(EngineExtension::IsZero({0, 5e-6f, 0}));
  EXPECT_FALSE(EngineExtension::IsZero({1e-5f, 1e-5f, 0}));
  EXPECT_TRUE(EngineExtension::IsOne({1, 1, 1}));
  EXPECT_FALSE(EngineExtension::IsOne({1, 1, 1.001f}));

  support::FrameHarness h;
  engine::Transform& t = h.CreateObject("t").GetTransform();
  t.SetPosition({3, 0, 0});
  // Neither vector has unit length, yet the resulting axes do. The object stands at x = 3 to show
  // that the first vector is a direction: read as a point to look at, it would give a forward z of
  // about -0.86.
  EngineExtension::SetDirAndUp(t, {0, 0, -5}, {0, 2, 0});
  EXPECT_NEAR(t.Forward().z, -1.0f, 1e-5f);
  EXPECT_NEAR(t.Up().y, 1.0f, 1e-5f);
}
