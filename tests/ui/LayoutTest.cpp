// The nested layout: grid placement from each corner, the marking walk up the tree, size limits,
// and the text that grows up to a width.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ContainerFixture.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "ui/containers/GLayout.h"

namespace {

using client::GLayout;
using client::GLayoutAuto;
namespace ui = engine::ui;

struct LayoutScene : uitest::ContainerScene {
  // A node under `parent` (the canvas when null), sized `size`.
  template <class T = GLayout>
  T& Node(const char* name, glm::vec2 size, GLayout* parent = nullptr, bool active = true) {
    engine::Transform& under = parent != nullptr ? parent->GetTransform() : canvas->GetTransform();
    auto& object = h.CreateObject(name, &under);
    ui::EnsureRectTransform(object).SetSizeDelta(size);
    T& node = object.AddComponent<T>();
    object.SetActive(active);
    return node;
  }
  std::vector<GLayout*> Children(GLayout& root, int n, glm::vec2 size = {10, 10}) {
    std::vector<GLayout*> made;
    for (int i = 0; i < n; ++i) made.push_back(&Node(("Child" + std::to_string(i)).c_str(), size, &root));
    return made;
  }
  static glm::vec2 At(const GLayout* node) { return node->RectTrans().AnchoredPosition(); }
};

TEST(GLayoutTest, FourChildrenFromEachCornerAndAxis) {
  using C = GLayout::Corner;
  using A = GLayout::Axis;
  struct Case {
    C corner;
    A axis;
    GLayout::Padding padding;
    std::vector<glm::vec2> at;
    glm::vec2 size;
  };
  const Case cases[] = {
      {C::UpperLeft, A::Horizontal, {}, {{0, 0}, {15, 0}, {0, -15}, {15, -15}}, {25, 25}},
      {C::UpperLeft, A::Vertical, {}, {{0, 0}, {0, -15}, {15, 0}, {15, -15}}, {25, 25}},
      {C::LowerRight, A::Horizontal, {}, {{0, 0}, {-15, 0}, {0, 15}, {-15, 15}}, {25, 25}},
      {C::LowerLeft, A::Vertical, {}, {{0, 0}, {0, 15}, {15, 0}, {15, 15}}, {25, 25}},
      // Paddings start from the corner's own edges: right and top here.
      {C::UpperRight, A::Horizontal, {1, 2, 3, 4}, {{-2, -3}, {-17, -3}, {-2, -18}, {-17, -18}}, {28, 32}},
      {C::UpperRight, A::Vertical, {1, 2, 3, 4}, {{-2, -3}, {-2, -18}, {-17, -3}, {-17, -18}}, {28, 32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.corner) * 10 + static_cast<int>(c.axis));
    LayoutScene s;
    GLayout& root = s.Node("Root", {1, 1}, nullptr, false);
    root.SetStartCorner(c.corner);
    root.SetStartAxis(c.axis);
    root.SetSizeValue({2, 2});
    root.SetPadding(c.padding);
    root.GetSceneObject().SetActive(true);
    const auto children = s.Children(root, 4);
    ASSERT_EQ(root.ChildNodes().size(), 4u);
    s.h.Step(1);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(LayoutScene::At(children[i]), c.at[i]) << i;
      EXPECT_EQ(children[i]->RectTrans().AnchorMin(), children[i]->RectTrans().Pivot()) << i;
    }
    EXPECT_EQ(root.RectTrans().SizeDelta(), c.size);
    EXPECT_FALSE(root.ShouldBeUpdated());
  }
}

TEST(GLayoutTest, SkippedChildrenStillCountForTheRowBreaks) {
  LayoutScene s;
  GLayout& root = s.Node("Root", {1, 1});
  root.SetSizeValue({2, 1});
  auto children = s.Children(root, 4);
  children[1]->GetSceneObject().SetActive(false);
  s.h.Step(1);
  // The hidden second child ends no row, so the first row runs on to the fourth child.
  EXPECT_EQ(LayoutScene::At(children[2]), glm::vec2(15, 0));
  EXPECT_EQ(LayoutScene::At(children[3]), glm::vec2(30, 0));
  EXPECT_EQ(root.RectTrans().SizeDelta(), glm::vec2(40, 10));

  // Rows authored as 0 are laid out one per row, with a warning naming the node.
  root.SetSizeValue({0, 1});
  root.LayoutChange();
  s.h.Step(1);
  EXPECT_EQ(s.Count("GLayout size_x==0! Canvas/Root"), 0);
  EXPECT_EQ(LayoutScene::At(children[2]), glm::vec2(0, -15));
  EXPECT_EQ(LayoutScene::At(children[3]), glm::vec2(0, -30));

  // Sorted by priority, the order of the list changes, not the registration.
  root.SetSizeValue({4, 1});
  children[1]->GetSceneObject().SetActive(true);
  const int priorities[] = {3, 2, 1, 0};
  for (int i = 0; i < 4; ++i) children[static_cast<size_t>(i)]->SetPriority(priorities[i]);
  root.LayoutChange();
  s.h.Step(1);
  EXPECT_EQ(LayoutScene::At(children[3]), glm::vec2(0, 0));
  EXPECT_EQ(LayoutScene::At(children[0]), glm::vec2(45, 0));

  // Sorted by position, the order on screen carries over: the rightmost child starts from the
  // right corner, where priority would have put the last child.
  root.SetSortedType(GLayout::SortType::Position);
  root.SetStartCorner(GLayout::Corner::UpperRight);
  root.LayoutChange();
  s.h.Step(1);
  const float xs[] = {0, -15, -30, -45};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(LayoutScene::At(children[static_cast<size_t>(i)]).x, xs[i]) << i;
}

TEST(GLayoutTest, ChangesMarkTheTreeByMode) {
  LayoutScene s;
  GLayout& root = s.Node("Root", {1, 1});
  GLayout& middle = s.Node("Middle", {1, 1}, &root);
  GLayout& leaf = s.Node("Leaf", {10, 10}, &middle);
  s.h.Step(1);
  ASSERT_FALSE(root.IsDirty() || middle.ShouldBeUpdated() || leaf.ShouldBeUpdated());
  // A middle node lays out inside its parent's pass, so the tree settles in one frame.
  EXPECT_EQ(middle.RectTrans().SizeDelta(), glm::vec2(10, 10));
  EXPECT_EQ(root.RectTrans().SizeDelta(), glm::vec2(10, 10));

  struct Case {
    GLayout::Mode leafMode, middleMode;
    bool notDirty;
    bool leafMarked, middleMarked, rootMarked;
  };
  using M = GLayout::Mode;
  const Case cases[] = {
      {M::Both, M::Both, false, true, true, true},
      {M::Both, M::Both, true, false, true, true},
      {M::ParentOnly, M::Both, false, false, true, true},
      {M::Both, M::SelfAndLower, false, true, true, false},
      {M::SelfAndLower, M::Both, false, true, false, false},
  };
  for (const Case& c : cases) {
    leaf.SetMode(c.leafMode);
    middle.SetMode(c.middleMode);
    leaf.LayoutChange(c.notDirty);
    EXPECT_EQ(leaf.IsDirty(), c.leafMarked) << static_cast<int>(c.leafMode) << c.notDirty;
    EXPECT_EQ(middle.IsDirty(), c.middleMarked) << static_cast<int>(c.leafMode) << c.notDirty;
    EXPECT_EQ(root.IsDirty(), c.rootMarked) << static_cast<int>(c.leafMode) << c.notDirty;
    s.h.Step(1);
    EXPECT_FALSE(leaf.IsDirty() || middle.IsDirty() || root.IsDirty());
  }
}

TEST(GLayoutTest, AutoNodesRelayoutTheirParentsAndRestrictionsCapTheSize) {
  LayoutScene s;
  GLayout& root = s.Node("Root", {30, 12}, nullptr, false);
  root.SetSizeValue({3, 1});
  auto& limit = root.GetSceneObject().AddComponent<client::GLayoutSizeRestriction>();
  root.GetSceneObject().SetActive(true);
  auto& a = s.Node<GLayoutAuto>("A", {10, 10}, &root);
  auto& b = s.Node<GLayoutAuto>("B", {10, 10}, &root);
  s.h.Step(1);
  EXPECT_EQ(LayoutScene::At(&b), glm::vec2(15, 0));
  EXPECT_EQ(root.RectTrans().SizeDelta(), glm::vec2(25, 10));
  // Growing a child moves its sibling in the next late frame; the root keeps within the size it
  // had when the restriction was first asked.
  a.RectTrans().SetSizeDelta({20, 20});
  EXPECT_TRUE(root.ShouldBeUpdated());
  EXPECT_EQ(LayoutScene::At(&b), glm::vec2(15, 0));
  s.h.Step(1);
  EXPECT_EQ(LayoutScene::At(&b), glm::vec2(25, 0));
  EXPECT_EQ(root.RectTrans().SizeDelta(), glm::vec2(30, 12));
  EXPECT_EQ(limit.GetRestrictionSize(), glm::vec2(30, 12));
  // A node that gains a child object marks itself and its parent.
  s.Node("Inner", {10, 10}, &b);
  EXPECT_TRUE(b.ShouldBeUpdated());
  EXPECT_TRUE(root.ShouldBeUpdated());
  s.h.Step(1);
  // Hidden, a child gives its place back.
  a.GetSceneObject().SetActive(false);
  s.h.Step(1);
  EXPECT_EQ(LayoutScene::At(&b), glm::vec2(0, 0));
  EXPECT_EQ(root.RectTrans().SizeDelta(), glm::vec2(10, 10));
  // Destroyed, it leaves its parent's list.
  engine::Object::Destroy(&b.GetSceneObject());
  s.h.Step(1);
  EXPECT_EQ(root.ChildNodes().size(), 1u);
}

TEST(GContentSizeFitterSizeRestrictionTest, TextGrowsUpToItsWidth) {
  LayoutScene s;
  auto& object = s.h.CreateObject("Label", &s.canvas->GetTransform());
  auto& rect = ui::EnsureRectTransform(object);
  rect.SetSizeDelta({50, 20});
  auto& text = object.AddComponent<ui::Text>();
  auto& fitter = object.AddComponent<ui::ContentSizeFitter>();
  fitter.SetVerticalFit(ui::ContentSizeFitter::FitMode::MinSize);
  auto& restriction = object.AddComponent<client::GContentSizeFitterSizeRestriction>();
  restriction._RestrictionSize = {200, 0};
  text.SetText("short");
  rect.SetSizeDelta({51, 20});
  EXPECT_EQ(fitter.HorizontalFit(), ui::ContentSizeFitter::FitMode::PreferredSize);
  // 40 letters of 7 are wider than 200: the text stops there and wraps.
  text.SetText(std::string(40, 'a'));
  s.h.Step(1);
  EXPECT_EQ(fitter.HorizontalFit(), ui::ContentSizeFitter::FitMode::Unconstrained);
  EXPECT_FLOAT_EQ(rect.SizeDelta().x, 200.0f);
  EXPECT_EQ(fitter.VerticalFit(), ui::ContentSizeFitter::FitMode::MinSize);
}

}  // namespace
