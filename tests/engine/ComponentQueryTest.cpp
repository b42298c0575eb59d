#include <gtest/gtest.h>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "support/FrameHarness.h"

namespace {

class Shape : public engine::Component {};
class Circle : public Shape {};
class Label : public engine::Component {};

struct Registered {
    Registered() {
        auto& registry = engine::ComponentTypeRegistry::Instance();
        shape = registry.Register<Shape>("QueryShape");
        circle = registry.Register<Circle, Shape>("QueryCircle");
        label = registry.Register<Label>("QueryLabel");
    }
    engine::ComponentTypeId shape, circle, label;
};

}  // namespace

// Root (Shape)
//   Hidden (inactive; Circle)
//   Shown (Label, Circle, Circle)
//     Leaf (Label)
TEST(ComponentQueries, OnTheObjectInChildrenAndInParents) {
    const Registered types;
    support::FrameHarness h;
    auto& root = h.CreateObject("Root");
    auto& hidden = h.CreateObject("Hidden", &root.GetTransform());
    auto& shown = h.CreateObject("Shown", &root.GetTransform());
    auto& leaf = h.CreateObject("Leaf", &shown.GetTransform());
    auto& rootShape = root.AddComponent<Shape>();
    auto& hiddenCircle = hidden.AddComponent<Circle>();
    hidden.SetActive(false);
    auto& shownLabel = shown.AddComponent<Label>();
    auto& firstCircle = shown.AddComponent<Circle>();
    auto& secondCircle = shown.AddComponent<Circle>();
    auto& leafLabel = leaf.AddComponent<Label>();

    // On the object, by C++ type and by id; a base finds subtypes.
    EXPECT_EQ(shown.GetComponent<Shape>(), &firstCircle);
    EXPECT_EQ(shown.GetComponent(types.shape), &firstCircle);
    EXPECT_EQ(shown.GetComponents<Circle>(), (std::vector<Circle*>{&firstCircle, &secondCircle}));
    EXPECT_EQ(shown.GetComponents(types.circle).size(), 2u);
    EXPECT_EQ(root.GetComponent(types.circle), nullptr) << "a base is not one of its subtypes";
    EXPECT_EQ(root.GetComponent<engine::Transform>(), &root.GetTransform());

    // In children: depth first, inactive objects only when asked.
    EXPECT_EQ(root.GetComponentInChildren<Circle>(), &firstCircle);
    EXPECT_EQ(root.GetComponentInChildren<Circle>(true), &hiddenCircle);
    EXPECT_EQ(root.GetComponentInChildren(types.label), &shownLabel);
    EXPECT_EQ(root.GetComponentsInChildren<Label>(), (std::vector<Label*>{&shownLabel, &leafLabel}));
    EXPECT_EQ(root.GetComponentsInChildren<Shape>().size(), 3u);
    EXPECT_EQ(root.GetComponentsInChildren<Shape>(true).size(), 4u);
    EXPECT_EQ(hidden.GetComponentInChildren<Circle>(), nullptr) << "an inactive object finds nothing by default";

    // In parents: the object itself first, then up.
    EXPECT_EQ(leaf.GetComponentInParent<Label>(), &leafLabel);
    EXPECT_EQ(leaf.GetComponentInParent<Shape>(), &firstCircle);
    EXPECT_EQ(leaf.GetComponentInParent(types.shape), &firstCircle);
    EXPECT_EQ(hidden.GetComponentInParent<Shape>(), &rootShape) << "skips the inactive object itself";
    EXPECT_EQ(hidden.GetComponentInParent<Shape>(true), &hiddenCircle);

    // Destroyed components drop out at once.
    engine::Object::DestroyImmediate(&firstCircle);
    EXPECT_EQ(shown.GetComponent<Circle>(), &secondCircle);
    EXPECT_EQ(leafLabel.GetComponent<Label>(), &leafLabel);
}

namespace {
class LateRegistered : public engine::Component {};
}  // namespace

TEST(ComponentQueries, ATypeUsedBeforeItsRegistrationTakesItsNameThen) {
    auto& registry = engine::ComponentTypeRegistry::Instance();
    support::FrameHarness h;
    auto& object = h.CreateObject("O");
    auto& early = object.AddComponent<LateRegistered>();
    const engine::ComponentTypeId id = early.TypeId();
    EXPECT_NE(registry.Name(id).find("LateRegistered"), std::string::npos) << "a readable C++ name meanwhile";
    EXPECT_EQ(registry.Create(id), nullptr) << "not made by name before it is registered";

    EXPECT_EQ(registry.Register<LateRegistered>("LateRegistered"), id);
    EXPECT_EQ(registry.Find("LateRegistered"), id);
    EXPECT_EQ(registry.Name(id), "LateRegistered");
    EXPECT_NE(registry.Create(id), nullptr);
    EXPECT_EQ(object.GetComponent(registry.Find("LateRegistered")), &early);
}
