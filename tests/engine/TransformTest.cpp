#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "support/FrameHarness.h"

using engine::Transform;

namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Builds   Root
//            A
//              Deep
//            B
//              A          (a second "A", deeper)
//                Leaf
struct Tree {
    explicit Tree(support::FrameHarness& h)
        : root(h.CreateObject("Root").GetTransform()),
          a(h.CreateObject("A", &root).GetTransform()),
          deep(h.CreateObject("Deep", &a).GetTransform()),
          b(h.CreateObject("B", &root).GetTransform()),
          ba(h.CreateObject("A", &b).GetTransform()),
          leaf(h.CreateObject("Leaf", &ba).GetTransform()) {}
    Transform &root, &a, &deep, &b, &ba, &leaf;
};

}  // namespace

TEST(Transform, FindByPathAndDepthFirst) {
    support::FrameHarness h;
    Tree t(h);
    struct Case {
        const char* path;
        Transform* expected;
    };
    const Case cases[] = {
        {"A", &t.a},          {"B/A", &t.ba},     {"B/A/Leaf", &t.leaf}, {"A/", &t.a},
        {"Leaf", nullptr},    {"B/X", nullptr},   {"", nullptr},         {"A//Deep", &t.deep},
    };
    for (const Case& c : cases) EXPECT_EQ(t.root.Find(c.path), c.expected) << c.path;

    // Depth first: the first "A" is the direct child, whose subtree comes before B's.
    EXPECT_EQ(t.root.FindDeep("A"), &t.a);
    EXPECT_EQ(t.root.FindDeep("Leaf"), &t.leaf);
    EXPECT_EQ(t.root.FindDeep("Root"), nullptr) << "the root itself is not a candidate";
    EXPECT_EQ(h.Find("Root/B/A/Leaf"), &t.leaf.GetSceneObject());
    EXPECT_EQ(h.Find("Leaf"), &t.leaf.GetSceneObject());

    t.b.GetSceneObject().SetActive(false);
    EXPECT_EQ(h.Find("Leaf"), nullptr) << "global search sees active objects only";
    EXPECT_EQ(t.root.Find("B/A/Leaf"), &t.leaf) << "a transform search sees inactive ones";
}

TEST(Transform, SiblingOrder) {
    support::FrameHarness h;
    Tree t(h);
    EXPECT_EQ(t.b.SiblingIndex(), 1);
    t.b.SetAsFirstSibling();
    EXPECT_EQ(t.root.GetChild(0), &t.b);
    EXPECT_EQ(t.root.FindDeep("A"), &t.ba) << "depth-first order follows the sibling order";
    t.b.SetAsLastSibling();
    EXPECT_EQ(t.b.SiblingIndex(), 1);
    EXPECT_EQ(t.root.GetChild(2), nullptr);
}

TEST(Transform, ReparentKeepsWorldPoseOrLocalPoseAsAsked) {
    support::FrameHarness h;
    auto& parent = h.CreateObject("Parent").GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});

    for (const bool keepWorld : {true, false}) {
        auto& child = h.CreateObject("Child").GetTransform();
        child.SetPosition({1, 2, 3});
        child.SetEulerAngles({0, 45, 0});
        child.SetParent(&parent, keepWorld);
        if (keepWorld) {
            ExpectNear(child.Position(), {1, 2, 3});
            ExpectNear(child.EulerAngles(), {0, 45, 0});
            ExpectNear(child.LossyScale(), {1, 1, 1});
            ExpectNear(child.LocalScale(), {0.5f, 0.5f, 0.5f});
        } else {
            ExpectNear(child.LocalPosition(), {1, 2, 3});
            // Local (1,2,3) under a parent turned 90 degrees about y and scaled 2: x->-z, z->x.
            ExpectNear(child.Position(), glm::vec3(10, 0, 0) + glm::vec3(6, 4, -2));
            ExpectNear(child.EulerAngles(), {0, 135, 0});
        }
        child.SetParent(nullptr, true);
        EXPECT_EQ(child.Parent(), nullptr);
        EXPECT_EQ(parent.ChildCount(), 0u);
    }
}

TEST(Transform, RefusesCycles) {
    support::FrameHarness h;
    Tree t(h);
    t.root.SetParent(&t.leaf);
    EXPECT_EQ(t.root.Parent(), nullptr);
    EXPECT_TRUE(h.LogContains("child of itself or of its own descendant"));
}

TEST(Transform, EulerAnglesRoundTripAndAxes) {
    const glm::vec3 angles[] = {{0, 0, 0}, {30, 0, 0}, {0, 270, 0}, {10, 20, 30}, {350, 10, 200}, {89, 45, 0}};
    for (const glm::vec3& a : angles) {
        const glm::quat q = Transform::EulerToQuat(a);
        const glm::quat back = Transform::EulerToQuat(Transform::QuatToEuler(q));
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << a.x << "," << a.y << "," << a.z;
    }
    support::FrameHarness h;
    auto& t = h.CreateObject("T").GetTransform();
    t.SetEulerAngles({0, 90, 0});
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.Right(), {0, 0, -1});
    ExpectNear(t.Up(), {0, 1, 0});
    t.SetEulerAngles({90, 0, 0});  // pitch down
    ExpectNear(t.Forward(), {0, -1, 0});
    // z is applied first, then x, then y.
    t.SetEulerAngles({90, 90, 0});
    ExpectNear(t.Forward(), {0, -1, 0});
    ExpectNear(t.Up(), {1, 0, 0});
}

TEST(Transform, LookAtAndPointConversions) {
    support::FrameHarness h;
    auto& t = h.CreateObject("T").GetTransform();
    t.SetPosition({1, 0, 1});
    t.LookAt(glm::vec3(1, 0, 5));
    ExpectNear(t.Forward(), {0, 0, 1});
    t.LookAt(glm::vec3(-3, 0, 1));
    ExpectNear(t.Forward(), {-1, 0, 0});
    t.LookAt(glm::vec3(1, 0, 1));  // its own position: no change
    ExpectNear(t.Forward(), {-1, 0, 0});
    t.LookAt(glm::vec3(1, 10, 1));  // straight up along the up hint still gives a valid rotation
    ExpectNear(t.Forward(), {0, 1, 0});

    t.SetEulerAngles({0, 90, 0});
    t.SetLocalScale({2, 1, 1});
    const glm::vec3 p(1, 2, 3);
    ExpectNear(t.InverseTransformPoint(t.TransformPoint(p)), p);
    ExpectNear(t.TransformPoint({1, 0, 0}), glm::vec3(1, 0, 1) + glm::vec3(0, 0, -2));
    ExpectNear(t.TransformDirection({1, 0, 0}), {0, 0, -1});
    ExpectNear(t.TransformVector({1, 0, 0}), {0, 0, -2});
    ExpectNear(t.InverseTransformDirection({0, 0, -1}), {1, 0, 0});

    t.SetForward({0, 0, 0});
    ExpectNear(t.Forward(), {1, 0, 0});  // a zero direction is ignored
}
