/*
 * Checks how components are found by C++ type and by registered type id: on one object, down
 * through its children and up through its parents. The tests build small object trees through the
 * frame harness and compare results by address, so the order of matches counts as well as their
 * number. The type registry is one shared instance, so ids and names given in one test are still
 * there in the next. One test uses a type before registering it and follows its id through the
 * later registration.
 */
#include <gtest/gtest.h>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "support/FrameHarness.h"

namespace {

class Shape : public engine::Component {};
class Circle : public Shape {};
class Label : public engine::Component {};

// Registers the query types and keeps their ids for the calls that take an id instead of a C++
// type. Each test that needs ids builds its own, so the same types are registered under the same
// names more than once in a run.
struct Registered {
    Registered() {
        auto& registry = engine::ComponentTypeRegistry::Instance();
        shape = registry.Register<Shape>("QueryShape");
        // The second type argument names the base. It is what lets a search by the shape id return
        // circles, so Shape is registered first.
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
    // Shown has no plain Shape. Both its circles qualify through their base, and the one added
    // first is returned.
    EXPECT_EQ(shown.GetComponent(types.shape), &firstCircle);
    EXPECT_EQ(shown.GetComponents<Circle>(), (std::vector<Circle*>{&firstCircle, &secondCircle}));
    EXPECT_EQ(shown.GetComponents(types.circle).size(), 2u);
    EXPECT_EQ(root.GetComponent(types.circle), nullptr) << "a base is not one of its subtypes";
    EXPECT_EQ(root.GetComponent<engine::Transform>(), &root.GetTransform());

    // In children: depth first, inactive objects only when asked.
    EXPECT_EQ(root.GetComponentInChildren<Circle>(), &firstCircle);
    // Hidden was created before Shown and so comes first among the children of Root. Once inactive
    // objects count, its circle wins over the circles on Shown.
    EXPECT_EQ(root.GetComponentInChildren<Circle>(true), &hiddenCircle);
    EXPECT_EQ(root.GetComponentInChildren(types.label), &shownLabel);
    EXPECT_EQ(root.GetComponentsInChildren<Label>(), (std::vector<Label*>{&shownLabel, &leafLabel}));
    // The three are rootShape and the two circles on Shown. Asking for inactive objects adds
    // hiddenCircle, which makes four.
    EXPECT_EQ(root.GetComponentsInChildren<Shape>().size(), 3u);
    EXPECT_EQ(root.GetComponentsInChildren<Shape>(true).size(), 4u);
    EXPECT_EQ(hidden.GetComponentInChildren<Circle>(), nullptr) << "an inactive object finds nothing by default";

    // In parents: the object itself first, then up.
    EXPECT_EQ(leaf.GetComponentInParent<Label>(), &leafLabel);
    // Leaf carries only a label, so the walk goes up to Shown and takes the first circle there as
    // a Shape. It stops before reaching the shape on Root.
    EXPECT_EQ(leaf.GetComponentInParent<Shape>(), &firstCircle);
    EXPECT_EQ(leaf.GetComponentInParent(types.shape), &firstCircle);
    EXPECT_EQ(hidden.GetComponentInParent<Shape>(), &rootShape) << "skips the inactive object itself";
    EXPECT_EQ(hidden.GetComponentInParent<Shape>(true), &hiddenCircle);

    // Destroyed components drop out at once.
    engine::Object::DestroyImmediate(&firstCircle);
    EXPECT_EQ(shown.GetComponent<Circle>(), &secondCircle);
    // A component can be asked as well, and the search then covers the object it sits on.
    EXPECT_EQ(leafLabel.GetComponent<Label>(), &leafLabel);
}

namespace {
// Nothing else here registers or adds this type, and the test needs that: an earlier registration
// in the shared registry would already have given it its name and made it creatable.
class LateRegistered : public engine::Component {};
}  // namespace

TEST(ComponentQueries, ATypeUsedBeforeItsRegistrationTakesItsNameThen) {
    auto& registry = engine::ComponentTypeRegistry::Instance();
    support::FrameHarness h;
    auto& object = h.CreateObject("O");
    auto& early = object.AddComponent<LateRegistered>();
    // Adding the component is enough to give its type an id, before any call to Register.
    const engine::ComponentTypeId id = early.TypeId();
    EXPECT_NE(registry.Name(id).find("LateRegistered"), std::string::npos) << "a readable C++ name meanwhile";
    EXPECT_EQ(registry.Create(id), nullptr) << "not made by name before it is registered";

    // Registration has to keep the id already handed out. With a new one, the component made
    // earlier would no longer be found through the registered name, which the last check of this
    // test looks at.
    EXPECT_EQ(registry.Register<LateRegistered>("LateRegistered"), id);
    EXPECT_EQ(registry.Find("LateRegistered"), id);
    EXPECT_EQ(registry.Name(id), "LateRegistered");
    EXPECT_NE(registry.Create(id), nullptr);
    EXPECT_EQ(object.GetComponent(registry.Find("LateRegistered")), &early);
}

// Root (Label)
//   A (Circle, Label)
//     A1 (inactive; Label, Circle)
//   B (Shape)
//     B1 (Label)
TEST(ComponentQueries, InChildrenDepthFirstInComponentOrderEvenInsideAnotherSearch) {
    const Registered types;
    support::FrameHarness h;
    auto& root = h.CreateObject("Root");
    auto& a = h.CreateObject("A", &root.GetTransform());
    auto& a1 = h.CreateObject("A1", &a.GetTransform());
    auto& b = h.CreateObject("B", &root.GetTransform());
    auto& b1 = h.CreateObject("B1", &b.GetTransform());
    // Held as base pointers because the searches by id return engine::Component pointers, and the
    // expected lists are compared with them directly.
    engine::Component* rootLabel = &root.AddComponent<Label>();
    engine::Component* aCircle = &a.AddComponent<Circle>();
    engine::Component* aLabel = &a.AddComponent<Label>();
    engine::Component* a1Label = &a1.AddComponent<Label>();
    engine::Component* a1Circle = &a1.AddComponent<Circle>();
    a1.SetActive(false);
    engine::Component* bShape = &b.AddComponent<Shape>();
    engine::Component* b1Label = &b1.AddComponent<Label>();

    using List = std::vector<engine::Component*>;
    const struct {
        engine::ComponentTypeId type;
        bool includeInactive;
        List expected;
    } cases[] = {
        {types.label, false, {rootLabel, aLabel, b1Label}},
        {types.label, true, {rootLabel, aLabel, a1Label, b1Label}},
        {types.shape, false, {aCircle, bShape}},
        {types.shape, true, {aCircle, a1Circle, bShape}},
        {types.circle, true, {aCircle, a1Circle}},
    };
    // Each case runs the same search twice, once as a returned list and once as a visit with a
    // callback. Both must give the same components in the same order.
    for (const auto& c : cases) {
        EXPECT_EQ(root.GetComponentsInChildren(c.type, c.includeInactive), c.expected) << c.includeInactive;
        List visited;
        // Each visit searches another subtree: the inner walk has its own room.
        List inner;
        root.ForEachComponentInChildren(c.type, c.includeInactive, [&](engine::Component* found) {
            visited.push_back(found);
            for (Label* l : a.GetComponentsInChildren<Label>(true)) inner.push_back(l);
        });
        EXPECT_EQ(visited, c.expected) << c.includeInactive;
        // Under A there are always two labels, aLabel and a1Label, whatever the outer search looks
        // for. With four outer matches the inner list therefore holds 8 entries; a walk disturbed
        // by the nested one would change this count or the visited order.
        EXPECT_EQ(inner.size(), 2 * c.expected.size());
    }
    std::vector<Label*> labels;
    root.ForEachComponentInChildren<Label>(false, [&](Label* l) { labels.push_back(l); });
    EXPECT_EQ(labels, (std::vector<Label*>{static_cast<Label*>(rootLabel), static_cast<Label*>(aLabel),
                                           static_cast<Label*>(b1Label)}));
    EXPECT_TRUE(a1.GetComponentsInChildren<Label>().empty()) << "an inactive object finds nothing by default";
}
