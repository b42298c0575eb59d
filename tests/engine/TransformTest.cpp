#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "Recorder.h"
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

glm::mat4 ComposedWorld(const Transform& t);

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

// Keeping the world pose across a move between parents, where the parents or those above them
// were read while they neither turned nor scaled and were changed just before the move: what
// was read then must not stand for what they are now.
TEST(Transform, ReparentKeepsWorldPoseAfterChangesAboveEitherParent) {
    const glm::quat turned = Transform::EulerToQuat({0, 90, 0});
    const struct {
        const char* label;
        std::function<void(Transform& fromTop, Transform& from, Transform& toTop, Transform& to)> change;
        bool toRoot;
    } cases[] = {
        {"nothing turned or scaled", [](Transform&, Transform&, Transform&, Transform&) {}, false},
        {"nothing turned or scaled, to the scene", [](Transform&, Transform&, Transform&, Transform&) {}, true},
        {"old parent's parent turned", [&](Transform& fromTop, Transform&, Transform&, Transform&) { fromTop.SetLocalRotation(turned); }, false},
        {"old parent scaled", [](Transform&, Transform& from, Transform&, Transform&) { from.SetLocalScale({2, 2, 2}); }, false},
        {"old parent turned, to the scene", [&](Transform&, Transform& from, Transform&, Transform&) { from.SetLocalRotation(turned); }, true},
        {"new parent's parent scaled", [](Transform&, Transform&, Transform& toTop, Transform&) { toTop.SetLocalScale({1, 3, 1}); }, false},
        {"new parent turned", [&](Transform&, Transform&, Transform&, Transform& to) { to.SetLocalRotation(turned); }, false},
        // Turned half round and mirrored on two axes: the matrix's turn-and-scale part is the
        // identity, but neither the rotation nor the scale is.
        {"old parent turned half round and mirrored", [](Transform&, Transform& from, Transform&, Transform&) {
             from.SetLocalRotation(Transform::EulerToQuat({180, 0, 0}));
             from.SetLocalScale({1, -1, -1});
         }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        support::FrameHarness h;
        auto& fromTop = h.CreateObject("FromTop").GetTransform();
        auto& from = h.CreateObject("From", &fromTop).GetTransform();
        auto& toTop = h.CreateObject("ToTop").GetTransform();
        auto& to = h.CreateObject("To", &toTop).GetTransform();
        fromTop.SetLocalPosition({10, 0, 0});
        from.SetLocalPosition({0, 5, 0});
        toTop.SetLocalPosition({0, 0, -7});
        to.SetLocalPosition({1, 1, 1});
        auto& child = h.CreateObject("Child", &from).GetTransform();
        child.SetLocalPosition({1, 2, 3});
        // A third of a turn about the diagonal, whose square length is exactly 1.
        child.SetLocalRotation(glm::quat(0.5f, 0.5f, 0.5f, 0.5f));
        child.SetLocalScale({0.5f, 1, 2});
        // Read while nothing above either parent turns or scales.
        (void)child.LocalToWorldMatrix();
        (void)to.LocalToWorldMatrix();
        c.change(fromTop, from, toTop, to);
        const glm::vec3 position = child.Position();
        const glm::quat rotation = child.Rotation();
        const glm::vec3 scale = child.LossyScale();
        Transform* target = c.toRoot ? nullptr : &to;
        child.SetParent(target, true);
        ASSERT_EQ(child.Parent(), target);
        ExpectNear(child.Position(), position);
        EXPECT_NEAR(std::fabs(glm::dot(child.Rotation(), rotation)), 1.0f, 1e-5f);
        ExpectNear(child.LossyScale(), scale);
        const glm::mat4 expected = ComposedWorld(child);
        const glm::mat4& kept = child.LocalToWorldMatrix();
        for (int col = 0; col < 4; ++col) {
            for (int row = 0; row < 4; ++row) EXPECT_NEAR(kept[col][row], expected[col][row], 1e-4f) << col << "," << row;
        }
    }
}

TEST(Transform, LeavingAParentKeepsTheOtherChildrenInOrder) {
    support::FrameHarness h;
    auto& parent = h.CreateObject("Parent").GetTransform();
    auto& elsewhere = h.CreateObject("Elsewhere").GetTransform();
    for (size_t leaving = 0; leaving < 4; ++leaving) {
        std::vector<Transform*> children;
        for (int i = 0; i < 4; ++i) children.push_back(&h.CreateObject("c" + std::to_string(i), &parent).GetTransform());
        children[leaving]->SetParent(&elsewhere, false);
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(leaving));
        ASSERT_EQ(parent.ChildCount(), 3u) << "child " << leaving << " left";
        for (size_t i = 0; i < children.size(); ++i) {
            EXPECT_EQ(parent.GetChild(i), children[i]) << "child " << leaving << " left";
            EXPECT_EQ(children[i]->SiblingIndex(), static_cast<int>(i)) << "child " << leaving << " left";
        }
        for (Transform* child : children) child->SetParent(&elsewhere, false);
        ASSERT_EQ(parent.ChildCount(), 0u);
    }
}

// A parent with many children through a long run of changes (children added, destroyed at the
// front, the back and in between, moved to another index or to another parent), against a plain
// list of their names: the order, the indices and the lookups by name agree after every change,
// also across the points where the list drops the entries it took out at the front.
TEST(Transform, ManyChildrenStayInOrderThroughEveryChange) {
    support::FrameHarness h;
    auto& parent = h.CreateObject("Panel").GetTransform();
    auto& elsewhere = h.CreateObject("Elsewhere").GetTransform();
    std::vector<std::string> model;
    int made = 0;
    const auto add = [&] {
        const std::string name = "Cell_" + std::to_string(made++);
        h.CreateObject(name, &parent);
        model.push_back(name);
    };
    for (int i = 0; i < 600; ++i) add();
    std::mt19937 random(7);
    const auto pick = [&] { return static_cast<size_t>(random() % model.size()); };
    enum Change { Add, DestroyFirst, DestroyLast, DestroyAny, Move, Leave, kChanges };
    // Destroying the first child is the most common change, as when a parent goes with its children.
    const int weights[kChanges] = {3, 6, 1, 1, 2, 1};
    std::discrete_distribution<int> change(std::begin(weights), std::end(weights));
    for (int step = 0; step < 3000; ++step) {
        const int what = model.empty() ? Add : change(random);
        size_t at = 0;
        switch (what) {
            case Add:
                add();
                break;
            case DestroyFirst:
            case DestroyLast:
            case DestroyAny:
                at = what == DestroyFirst ? 0 : what == DestroyLast ? model.size() - 1 : pick();
                engine::Object::DestroyImmediate(&parent.GetChild(at)->GetSceneObject());
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            case Move: {
                at = pick();
                const size_t to = pick();
                parent.GetChild(at)->SetSiblingIndex(static_cast<int>(to));
                const std::string name = model[at];
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(std::min(to, model.size())), name);
                break;
            }
            case Leave:
                at = pick();
                parent.GetChild(at)->SetParent(&elsewhere, false);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
                break;
        }
        ASSERT_EQ(parent.ChildCount(), model.size()) << "change " << what << " at step " << step;
        for (size_t i = 0; i < model.size(); ++i) {
            ASSERT_EQ(parent.GetChild(i)->GetSceneObject().Name(), model[i]) << "change " << what << " at step " << step;
            ASSERT_EQ(parent.GetChild(i)->SiblingIndex(), static_cast<int>(i)) << "change " << what << " at step " << step;
        }
        EXPECT_EQ(parent.GetChild(model.size()), nullptr);
        if (!model.empty()) {
            const std::string& name = model[pick()];
            ASSERT_NE(parent.Find(name), nullptr) << name;
            EXPECT_EQ(parent.Find(name)->GetSceneObject().Name(), name);
        }
        if (step % 100 == 0) h.Step();  // the destroyed objects' memory goes at the end of a frame
    }
}

// Destroying a parent takes its children in order, each while the ones after it are still its
// siblings: a child's OnDestroy sees itself first among the remaining children.
TEST(Transform, DestroyingAParentTakesItsChildrenInOrder) {
    support::FrameHarness h;
    auto& parent = h.CreateObject("Panel").GetTransform();
    std::vector<std::string> trace;
    std::vector<std::string> seen;
    constexpr int kChildren = 300;
    for (int i = 0; i < kChildren; ++i) {
        auto& child = h.CreateObject("Cell_" + std::to_string(i), &parent);
        auto& recorder = child.AddComponent<enginetest::Recorder>(trace, child.Name());
        recorder.onDestroy = [&seen, &parent, &child] {
            seen.push_back(child.Name() + " at " + std::to_string(child.GetTransform().SiblingIndex()) + " of " +
                           std::to_string(parent.ChildCount()));
        };
    }
    h.Step();
    engine::Object::DestroyImmediate(&parent.GetSceneObject());
    ASSERT_EQ(seen.size(), static_cast<size_t>(kChildren));
    for (int i = 0; i < kChildren; ++i) {
        EXPECT_EQ(seen[static_cast<size_t>(i)], "Cell_" + std::to_string(i) + " at 0 of " + std::to_string(kChildren - i));
    }
}

// World rotations set and read under parents turned and not, from unit and non-unit inputs: the
// stored rotation is always the unit one and reads back as the rotation asked for.
// Each case replaces one child's transform (as a UI rectangle replaces a plain one) and checks that
// the replacement takes the child's own place among its siblings and keeps its children.
TEST(Transform, AReplacedTransformKeepsItsPlaceAmongSiblings) {
    for (const size_t replaced : {size_t{0}, size_t{1}, size_t{3}}) {
        support::FrameHarness h;
        auto& parent = h.CreateObject("Parent");
        std::vector<engine::SceneObject*> children;
        for (int i = 0; i < 4; ++i) children.push_back(&h.CreateObject("C" + std::to_string(i), &parent.GetTransform()));
        auto& grandchild = h.CreateObject("Grandchild", &children[replaced]->GetTransform());
        Transform& fresh = children[replaced]->ReplaceTransform(std::make_unique<Transform>());
        ASSERT_EQ(parent.GetTransform().ChildCount(), 4u) << "replaced child " << replaced;
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(parent.GetTransform().GetChild(i), &children[i]->GetTransform()) << "replaced child " << replaced << ", place " << i;
        }
        EXPECT_EQ(parent.GetTransform().GetChild(replaced), &fresh);
        EXPECT_EQ(fresh.Parent(), &parent.GetTransform());
        EXPECT_EQ(grandchild.GetTransform().Parent(), &fresh) << "replaced child " << replaced;
    }
}

TEST(Transform, WorldRotationsUnderTurnedAndUnturnedParents) {
    support::FrameHarness h;
    const glm::quat turned = Transform::EulerToQuat({10, 70, -30});
    const struct {
        const char* label;
        glm::quat parent;
        glm::quat asked;
    } cases[] = {
        {"identity under identity", glm::quat(1, 0, 0, 0), glm::quat(1, 0, 0, 0)},
        {"turn under identity", glm::quat(1, 0, 0, 0), turned},
        {"scaled turn under identity", glm::quat(1, 0, 0, 0), turned * 3.0f},
        {"identity under a turn", turned, glm::quat(1, 0, 0, 0)},
        {"turn under a turn", turned, glm::inverse(turned) * Transform::EulerToQuat({0, 20, 0})},
        {"scaled identity under a turn", turned, glm::quat(0.5f, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        auto& parent = h.CreateObject("Parent").GetTransform();
        parent.SetLocalRotation(c.parent);
        auto& child = h.CreateObject("Child", &parent).GetTransform();
        child.SetRotation(c.asked);
        const glm::quat expected = glm::normalize(c.asked);
        const glm::quat read = child.Rotation();
        EXPECT_NEAR(std::fabs(glm::dot(read, expected)), 1.0f, 1e-5f) << c.label;
        EXPECT_NEAR(glm::length(child.LocalRotation()), 1.0f, 1e-5f) << c.label;
        const glm::quat local = glm::normalize(glm::inverse(c.parent) * expected);
        EXPECT_NEAR(std::fabs(glm::dot(child.LocalRotation(), local)), 1.0f, 1e-5f) << c.label;
        // The kept world rotation follows a later turn of the parent.
        parent.SetLocalRotation(glm::quat(1, 0, 0, 0));
        EXPECT_NEAR(std::fabs(glm::dot(child.Rotation(), local)), 1.0f, 1e-5f) << c.label;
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

namespace {

// The world matrix composed afresh from the local poses, as a check on the kept one.
glm::mat4 ComposedWorld(const Transform& t) {
    glm::mat4 m(1.0f);
    for (const Transform* up = &t; up != nullptr; up = up->Parent()) {
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), up->LocalPosition()) * glm::mat4_cast(up->LocalRotation()) *
                                glm::scale(glm::mat4(1.0f), up->LocalScale());
        m = local * m;
    }
    return m;
}

}  // namespace

namespace {

// The world rotation composed afresh from the local rotations.
glm::quat ComposedRotation(const Transform& t) {
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    for (const Transform* up = &t; up != nullptr; up = up->Parent()) q = up->LocalRotation() * q;
    return glm::normalize(q);
}

}  // namespace

// Every change above an object reaches the world matrix and the world rotation it keeps, however
// many levels up and whichever of the two was read in between: each is kept stale or fresh on its
// own, and a change must reach both.
TEST(Transform, KeptWorldMatricesFollowEveryChangeAbove) {
    enum class Read { Matrix, Rotation, Both };
    for (const Read read : {Read::Matrix, Read::Rotation, Read::Both}) {
        SCOPED_TRACE(static_cast<int>(read));
        support::FrameHarness h;
        Tree t(h);
        auto& other = h.CreateObject("Other").GetTransform();
        other.SetLocalPosition({100, 0, 0});
        const std::pair<const char*, std::function<void()>> steps[] = {
            {"root moved", [&] { t.root.SetLocalPosition({1, 2, 3}); }},
            {"root turned", [&] { t.root.SetLocalEulerAngles({0, 90, 0}); }},
            {"middle scaled", [&] { t.b.SetLocalScale({2, 2, 2}); }},
            {"middle turned", [&] { t.ba.SetLocalRotation(Transform::EulerToQuat({30, 0, 0})); }},
            {"world position set", [&] { t.ba.SetPosition({5, 5, 5}); }},
            {"world rotation set", [&] { t.b.SetRotation(Transform::EulerToQuat({0, 0, 45})); }},
            {"root turned again", [&] { t.root.SetLocalEulerAngles({10, 20, 30}); }},
            {"reparented, world kept", [&] { t.ba.SetParent(&other, true); }},
            {"new parent moved", [&] { other.Translate({0, 10, 0}, true); }},
            {"new parent turned", [&] { other.Rotate({0, 0, 60}); }},
            {"reparented, local kept", [&] { t.ba.SetParent(&t.a, false); }},
            {"made a root", [&] { t.ba.SetParent(nullptr, false); }},
            {"rotated in place", [&] { t.ba.Rotate({0, 15, 0}); }},
        };
        for (const auto& [what, step] : steps) {
            SCOPED_TRACE(what);
            // Read first, so a stale kept value would show.
            if (read != Read::Rotation) (void)t.leaf.LocalToWorldMatrix();
            if (read != Read::Matrix) (void)t.leaf.Rotation();
            step();
            for (const Transform* x : {&t.leaf, &t.ba, &t.b, &t.deep}) {
                const glm::mat4 expected = ComposedWorld(*x);
                const glm::mat4& kept = x->LocalToWorldMatrix();
                for (int c = 0; c < 4; ++c) {
                    for (int r = 0; r < 4; ++r) EXPECT_NEAR(kept[c][r], expected[c][r], 1e-4f) << c << "," << r;
                }
                ExpectNear(glm::vec3(x->WorldToLocalMatrix() * kept[3]), glm::vec3(0.0f));
                const glm::quat rotation = x->Rotation();
                EXPECT_NEAR(std::abs(glm::dot(rotation, ComposedRotation(*x))), 1.0f, 1e-5f);
            }
        }
    }
}
