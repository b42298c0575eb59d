/*
 * Checks that a RectTransform turns its anchors, pivot, size delta and anchored position into the
 * right rectangle, local position and world corners. Most tests build a small tree in a
 * FrameHarness, read a result, change something on the node or above it, and read again, so
 * rectangles kept from an earlier read are put to the test as well. Expected values are worked out
 * by hand, except in the placement test, which runs two identical trees by different routes and
 * compares them. The last test turns to the transform tree itself: sibling order, parents and
 * paths after transforms are replaced or built from a template.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ObjectTemplate.h"
#include "engine/physics/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UiTypes.h"
#include "support/FrameHarness.h"

using namespace engine::ui;

namespace {

// Compares by component within eps, since layout sums and rotations leave small rounding errors.
// EXPECT rather than ASSERT lets one failure report both axes.
void ExpectVec(const glm::vec2& a, const glm::vec2& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}
void ExpectVec(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Creates the object first and only then gives it a rectangle transform, so trees built with it
// also go through that conversion. Without a parent the object is a root, whose size is simply its
// size delta.
RectTransform& MakeRect(support::FrameHarness& h, const char* name, engine::Transform* parent = nullptr) {
    return EnsureRectTransform(h.CreateObject(name, parent));
}

// Counts callbacks so that a test can require an exact number of notifications, which catches
// repeated ones as well as missing ones.
struct Counter : UIBehaviour {
    int dims = 0;
    int children = 0;
    void OnRectTransformDimensionsChange() override { ++dims; }
    void OnTransformChildrenChanged() override { ++children; }
};

}  // namespace

// Parent 400 x 200 with its pivot at its centre; each row places a child, the expected values
// worked by hand: rect in the child's own space and its local position in the parent's.
TEST(RectTransform, AnchorsPivotsAndOffsetsPlaceTheRectangle) {
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Rect rect;
        glm::vec2 local;
    };
    // Size is the anchor span plus sizeDelta: with margins, 400 - 20 by 200 - 40 gives 380 x 160.
    // The local position is the point at the pivot's fraction between the anchors, plus
    // anchoredPosition: for the top stripe that is y = 100 - 5 = 95. The rect's minimum is minus
    // pivot times size, so a pivot at the top of a 30 high stripe gives y = -30.
    const Case cases[] = {
        {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {-50, -25, 100, 50}, {0, 0}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {0, 0, 100, 50}, {-190, -80}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {-190, -80, 380, 160}, {0, 0}},
        {"top stripe, pivot at top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, -5}, {-200, -30, 400, 30}, {0, 95}},
        {"right half, pivot right", {0.5f, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 200, 200}, {200, 0}},
    };
    support::FrameHarness h;
    RectTransform& parent = MakeRect(h, "Parent");
    parent.SetSizeDelta({400, 200});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows hang their child under the same parent. Siblings do not affect each other's
        // layout, so the rows stay independent.
        RectTransform& child = MakeRect(h, c.what, &parent);
        child.SetAnchorMin(c.anchorMin);
        child.SetAnchorMax(c.anchorMax);
        child.SetPivot(c.pivot);
        child.SetSizeDelta(c.sizeDelta);
        child.SetAnchoredPosition(c.anchoredPosition);
        const Rect r = child.GetRect();
        ExpectVec(r.Min(), c.rect.Min());
        ExpectVec(r.Size(), c.rect.Size());
        ExpectVec(glm::vec2(child.LocalPosition()), c.local);
    }
}

// Follows one stretched child and one pinned grandchild through a parent resize: the values
// relative to the anchors must stay put while sizes and local positions are worked out afresh.
TEST(RectTransform, OffsetsAndParentResizeKeepAnchoredPlacement) {
    support::FrameHarness h;
    RectTransform& parent = MakeRect(h, "Parent");
    parent.SetSizeDelta({400, 200});
    RectTransform& child = MakeRect(h, "Child", &parent);
    child.SetAnchorMin({0, 0});
    child.SetAnchorMax({1, 1});
    // Offsets run from the anchored corners to the rectangle's own corners, so a positive minimum
    // and a negative maximum both shrink it: 400 - 10 - 30 = 360 wide and 200 - 20 - 40 = 140
    // high.
    child.SetOffsetMin({10, 20});
    child.SetOffsetMax({-30, -40});
    ExpectVec(child.GetRect().Size(), {360, 140});
    ExpectVec(child.OffsetMin(), {10, 20});
    ExpectVec(child.OffsetMax(), {-30, -40});
    RectTransform& grandChild = MakeRect(h, "GrandChild", &child);
    grandChild.SetAnchorMin({1, 1});
    grandChild.SetAnchorMax({1, 1});
    grandChild.SetAnchoredPosition({-5, -5});

    // Attached only now, after the child is set up and has its first child, so the counts below
    // cover just the one resize and the one later addition.
    auto& counter = child.GetSceneObject().AddComponent<Counter>();
    parent.SetSizeDelta({600, 300});
    // The stretched child grows with the parent; the grandchild stays pinned to its top right.
    ExpectVec(child.GetRect().Size(), {560, 240});
    ExpectVec(child.OffsetMin(), {10, 20});
    ExpectVec(grandChild.AnchoredPosition(), {-5, -5});
    // The child is now 560 x 240 around a central pivot, so its top right corner is at (280, 120);
    // the anchored (-5, -5) from there gives (275, 115).
    ExpectVec(glm::vec2(grandChild.LocalPosition()), {275, 115});
    EXPECT_EQ(counter.dims, 1);

    // A direct local move is taken over by the anchored position.
    grandChild.SetLocalPosition({0, 0, 3});
    // Moving to the local origin leaves the anchor at (280, 120), so the anchored position becomes
    // 0 - 280 and 0 - 120. The z value has no anchor and passes straight through.
    ExpectVec(grandChild.AnchoredPosition(), {-280, -120});
    EXPECT_FLOAT_EQ(grandChild.AnchoredPosition3D().z, 3.0f);

    // MakeRect both adds the object and converts its transform, yet the parent must hear of a
    // single change to its children.
    MakeRect(h, "Another", &child);
    EXPECT_EQ(counter.children, 1);
}

// Rectangles are kept between reads; each of these changes above must reach a stretched
// grandchild that was read just before.
TEST(RectTransform, KeptRectanglesFollowChangesAbove) {
    support::FrameHarness h;
    RectTransform& top = MakeRect(h, "Top");
    top.SetSizeDelta({400, 200});
    RectTransform& other = MakeRect(h, "Other");
    other.SetSizeDelta({50, 60});
    RectTransform& middle = MakeRect(h, "Middle", &top);
    RectTransform& leaf = MakeRect(h, "Leaf", &middle);
    for (RectTransform* r : {&middle, &leaf}) r->StretchOverParent();
    leaf.SetSizeDelta({-10, -10});
    ExpectVec(leaf.GetRect().Size(), {390, 190});

    top.SetSizeDelta({300, 100});
    ExpectVec(leaf.GetRect().Size(), {290, 90});
    top.SetAnchorMin({0, 0});  // a root has no parent rectangle: the anchors change nothing
    ExpectVec(leaf.GetRect().Size(), {290, 90});
    // Pulls the right edge in by 100: middle becomes 200 x 100, and the leaf, 10 smaller each way,
    // 190 x 90.
    middle.SetOffsetMax({-100, 0});
    ExpectVec(leaf.GetRect().Size(), {190, 90});
    // Middle keeps its size delta of (-100, 0), so under the 50 x 60 rectangle it measures -50 x
    // 60 and the leaf -60 x 50. Negative sizes are passed on, not clamped to zero.
    middle.SetParent(&other, false);
    ExpectVec(leaf.GetRect().Size(), {-60, 50});
    // With no parent rectangle there is no anchor span to add, so middle's size is its bare delta
    // (-100, 0) and the leaf's is (-110, -10).
    middle.SetParent(nullptr, false);
    ExpectVec(leaf.GetRect().Size(), {-110, -10});

    // A plain parent that becomes a rectangle in place now sizes the rectangles below it.
    engine::SceneObject& plain = h.CreateObject("Plain");
    RectTransform& under = MakeRect(h, "Under", &plain.GetTransform());
    under.StretchOverParent();
    ExpectVec(under.GetRect().Size(), {0, 0});
    // The rectangle below was just read as 0 x 0 under a plain parent. Replacing that parent's
    // transform must discard the kept value, though nothing on the child itself was set.
    RectTransform& made = EnsureRectTransform(plain);
    ExpectVec(under.GetRect().Size(), {100, 100});  // a new rectangle's own size
    made.SetSizeDelta({80, 40});
    ExpectVec(under.GetRect().Size(), {80, 40});
}

// Placing from the top-left corner in one call must end where the sets one by one end (both
// anchors, the size delta, then the anchored position, each only where it differs), whatever
// state the child starts in: fresh, already placed, moved or re-anchored by hand since, or with
// anchors that compare equal to the corner without being it. A stretched grandchild shows that
// the child's subtree follows too.
TEST(RectTransform, PlacingFromTheTopLeftEndsAsTheSetsOneByOne) {
    // One placement along a single axis: 0 measures the inset from the parent's left edge, 1 from
    // its top edge. The before step runs on both trees, so they enter the comparison in the same
    // state.
    struct Case {
        const char* what;
        int axis;
        float inset;
        float size;  // negative keeps the child's
        std::function<void(RectTransform&)> before;
    };
    const auto placed = [](int axis, float inset, float size) {
        // Captures by value, because the lambda is stored in the case table and runs long after
        // these parameters are gone.
        return [=](RectTransform& r) { r.PlaceFromTopLeft(axis, inset, size); };
    };
    const auto none = [](RectTransform&) {};
    const Case cases[] = {
        {"fresh, across", 0, 10, 80, none},
        {"fresh, down", 1, 12, 30, none},
        {"fresh, own size kept", 1, 12, -1, none},
        {"placed, moved down", 1, 40, 30, placed(1, 12, 30)},
        {"placed, moved across", 0, 25, 80, placed(0, 10, 80)},
        {"placed, nothing changes", 1, 12, 30, placed(1, 12, 30)},
        {"placed, resized", 1, 12, 45, placed(1, 12, 30)},
        {"placed, own size kept and moved", 0, 33, -1, placed(0, 10, 80)},
        {"placed, then moved by hand", 1, 12, 30,
         [](RectTransform& r) {
             r.PlaceFromTopLeft(1, 12, 30);
             r.SetLocalPosition({7, -3, 2});
         }},
        {"placed, then re-anchored by hand", 0, 10, 80,
         [](RectTransform& r) {
             r.PlaceFromTopLeft(0, 10, 80);
             r.SetAnchorMax({1, 1});
         }},
        {"placed, then its pivot moved", 1, 12, 30,
         [](RectTransform& r) {
             r.PlaceFromTopLeft(1, 12, 30);
             r.SetPivot({0.2f, 0.9f});
         }},
        {"anchors equal to the corner but signed zero", 0, 10, 80,
         [](RectTransform& r) {
             // -0.0f == 0.0f holds, so the one-by-one route sees the corner as already set and
             // skips both anchor sets.
             r.SetAnchorMin({-0.0f, 1.0f});
             r.SetAnchorMax({-0.0f, 1.0f});
         }},
    };
    // The sets one by one.
    const auto bySets = [](RectTransform& r, int axis, float inset, float size) {
        // The y axis points up, so the top-left corner is x = 0, y = 1.
        const glm::vec2 corner(0.0f, 1.0f);
        if (r.AnchorMin() != corner) r.SetAnchorMin(corner);
        if (r.AnchorMax() != corner) r.SetAnchorMax(corner);
        glm::vec2 delta = r.SizeDelta();
        if (size >= 0.0f && delta[axis] != size) {
            delta[axis] = size;
            r.SetSizeDelta(delta);
        }
        // Read only after the size is settled, since the position depends on it; with a negative
        // size this is the child's existing length.
        const float length = r.SizeDelta()[axis];
        glm::vec2 anchored = r.AnchoredPosition();
        // The anchored position locates the pivot, not the edge, so the part of the length between
        // edge and pivot is added. Across, inset 10 and size 80 with a central pivot give 10 + 40
        // = 50. Down, inset 12 and size 30 give -12 - 15 = -27, or -12 - 3 = -15 once the pivot's
        // y is 0.9.
        const float along = axis == 0 ? inset + length * r.Pivot().x : -inset - length * (1.0f - r.Pivot().y);
        if (anchored[axis] != along) {
            anchored[axis] = along;
            r.SetAnchoredPosition(anchored);
        }
    };
    // Each instance owns its harness, so the expected and actual trees share no objects and
    // neither route can disturb the other. The harness is declared first and therefore outlives
    // the pointers into it.
    struct Scene {
        support::FrameHarness h;
        RectTransform* parent = nullptr;
        RectTransform* child = nullptr;
        RectTransform* leaf = nullptr;
        Scene() {
            parent = &MakeRect(h, "Parent");
            parent->SetSizeDelta({200, 100});
            // An off-centre pivot shifts the parent's rectangle to start at (-60, -70), so a
            // placement that wrongly assumed a centred parent would show up in the local position.
            parent->SetPivot({0.3f, 0.7f});
            child = &MakeRect(h, "Child", parent);
            child->SetSizeDelta({60, 20});
            child->SetAnchoredPosition({5, 6});
            leaf = &MakeRect(h, "Leaf", child);
            leaf->StretchOverParent();
            leaf->SetSizeDelta({-4, -4});
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene expected;
        Scene actual;
        c.before(*expected.child);
        c.before(*actual.child);
        bySets(*expected.child, c.axis, c.inset, c.size);
        // Here the parent's rectangle is handed in, while the placed() steps leave it out, so both
        // ways of calling are exercised.
        actual.child->PlaceFromTopLeft(c.axis, c.inset, c.size, actual.parent->GetRect());
        const RectTransform& e = *expected.child;
        const RectTransform& a = *actual.child;
        // Equality is exact from here on, with no tolerance: both routes must arrive at the same
        // floats, not merely close ones.
        EXPECT_EQ(a.AnchorMin(), e.AnchorMin());
        EXPECT_EQ(a.AnchorMax(), e.AnchorMax());
        EXPECT_EQ(a.SizeDelta(), e.SizeDelta());
        EXPECT_EQ(a.AnchoredPosition(), e.AnchoredPosition());
        EXPECT_EQ(a.LocalPosition(), e.LocalPosition());
        EXPECT_EQ(a.GetRect(), e.GetRect());
        EXPECT_EQ(actual.leaf->GetWorldCorners(), expected.leaf->GetWorldCorners());
        // What the call is for: the child hangs there.
        const float top = c.axis == 0 ? a.OffsetMin().x : -a.OffsetMax().y;
        // The inset counts downwards while y grows upwards, hence the sign change on the vertical
        // axis: an anchored y of -27 with half of 30 above the pivot puts the top at -12, an inset
        // of 12.
        EXPECT_FLOAT_EQ(top, c.inset);
    }
}

// World corners must go through the parent's scale, rotation and translation, in that order, and
// still behave when the scale collapses to nothing.
TEST(RectTransform, WorldCornersUnderARotatedScaledParent) {
    support::FrameHarness h;
    RectTransform& parent = MakeRect(h, "Parent");
    parent.SetSizeDelta({400, 200});
    parent.SetLocalScale({2, 2, 1});
    parent.SetLocalEulerAngles({0, 0, 90});
    parent.SetLocalPosition({100, 0, 0});
    RectTransform& child = MakeRect(h, "Child", &parent);
    child.SetSizeDelta({10, 20});
    child.SetAnchoredPosition({5, 0});
    const auto corners = child.GetWorldCorners();
    // Local corners (0,-10), (0,10), (10,10), (10,-10); scaled by 2 and turned a quarter left.
    ExpectVec(corners[0], {120, 0, 0});
    // Corners run bottom left, top left, top right, bottom right in the rectangle's own space.
    // This one starts at (0, 10), scales to (0, 20), turns to (-20, 0) and lands at (80, 0) after
    // the parent's shift of 100.
    ExpectVec(corners[1], {80, 0, 0});
    ExpectVec(corners[2], {80, 20, 0});
    ExpectVec(corners[3], {120, 20, 0});

    // A zero scale squeezes all corners onto the parent's position and cannot be inverted. The
    // point tested, (100, 0), is that very spot, and it must still count as outside.
    parent.SetLocalScale({0, 0, 1});
    const auto flat = child.GetWorldCorners();
    ExpectVec(flat[0], flat[2]);
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(child, {100, 0}, nullptr));
}

// The same button is hit-tested twice, first with no camera, where screen pixels and canvas units
// coincide, then through a camera, and both must agree on what lies under a pixel.
TEST(RectTransform, ScreenPointToLocalThroughOverlayAndCamera) {
    support::FrameHarness h;
    h.Engine().GetSystemInfo().screenWidth = 1280;
    h.Engine().GetSystemInfo().screenHeight = 720;
    auto& canvasObject = h.CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<Canvas>();
    RectTransform& button = MakeRect(h, "Button", &canvasObject.GetTransform());
    button.SetSizeDelta({200, 100});
    button.SetAnchoredPosition({100, 50});

    glm::vec2 local;
    // The canvas centre is at (640, 360) on a 1280 x 720 screen, so the button's offset of (100,
    // 50) puts its pivot at (740, 410). ASSERT is used because the output point means something
    // only if the call succeeds.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(button, {740, 410}, nullptr, local));
    ExpectVec(local, {0, 0});
    // The button is 200 wide around x = 740 and so ends at 840: 835 is inside, 845 is not. Both
    // points have y = 455, within its top edge at 460.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(button, {835, 455}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(button, {845, 455}, nullptr));

    // The same layout seen through a UI camera: the canvas fills the camera's view.
    auto& cameraObject = h.CreateObject("UICamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    // Must match the screen's proportions, or the canvas would not map onto the same pixels as in
    // the overlay case.
    camera.SetAspect(1280.0f / 720.0f);
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas.SetPlaneDistance(50);
    canvas.SetWorldCamera(&camera);
    // The tolerance is wider from here on because the point now passes through the camera's
    // projection and back, which loses more float precision.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(button, {740, 410}, &camera, local));
    ExpectVec(local, {0, 0}, 0.05f);
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(button, {840, 460}, &camera, local));
    ExpectVec(local, {100, 50}, 0.05f);
    // The reverse direction: projecting the button's world position must return the pixel that was
    // mapped to its local origin above.
    ExpectVec(RectTransformUtility::WorldToScreenPoint(&camera, button.Position()), {740, 410}, 0.05f);
}

TEST(RectTransform, RelativeBoundsCoverTheSubtree) {
    support::FrameHarness h;
    RectTransform& root = MakeRect(h, "Root");
    root.SetSizeDelta({1000, 1000});
    RectTransform& a = MakeRect(h, "A", &root);
    a.SetSizeDelta({100, 100});
    RectTransform& b = MakeRect(h, "B", &a);
    b.SetSizeDelta({10, 10});
    b.SetAnchoredPosition({200, -100});
    // A covers -50 to 50 on both axes. B, centred at (200, -100), covers 195 to 205 and -105 to
    // -95, so it supplies the right and bottom edges and A the left and top ones.
    const Rect bounds = CalculateRelativeRectTransformBounds(root, a);
    ExpectVec(bounds.Min(), {-50, -105});
    ExpectVec(bounds.Max(), {205, 50});
}

// Giving children the rectangle transform keeps each in its place among its siblings and under its
// parent, whichever child gets it first; and a panel template of many such children, each with a
// child of its own, builds them in order with every path found.
TEST(RectTransform, SiblingsKeepTheirOrderAndPathsWhenTheirTransformIsReplaced) {
    support::FrameHarness h;
    auto& parent = h.CreateObject("Panel").GetTransform();
    // Holds the objects, not their transforms, because the transforms are what gets replaced
    // below.
    std::vector<engine::SceneObject*> children;
    for (int i = 0; i < 50; ++i) children.push_back(&h.CreateObject("Cell_" + std::to_string(i), &parent));
    std::vector<size_t> order(children.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // A fixed seed keeps the shuffled order repeatable from run to run, so a failure can be
    // reproduced.
    std::shuffle(order.begin(), order.end(), std::mt19937(3));
    for (const size_t i : order) {
        RectTransform& rect = EnsureRectTransform(*children[i]);
        ASSERT_EQ(rect.Parent(), &parent);
        // Checks the whole list after each replacement, while converted and plain siblings are
        // still mixed, so a failure points to the step that broke the order.
        for (size_t j = 0; j < children.size(); ++j) {
            ASSERT_EQ(parent.GetChild(j), &children[j]->GetTransform()) << "after replacing " << i;
        }
    }

    // The template below refers to its transform type by name, so the UI types are registered
    // before it is parsed and built.
    RegisterUiTypes();
    constexpr int kCells = 2000;
    std::string json = R"({"name": "Panel_Big", "transform": {"type": "RectTransform"}, "children": [)";
    for (int i = 0; i < kCells; ++i) {
        // JSON allows no trailing comma, so the separator goes before every cell but the first.
        // The explicit std::string is needed because two character pointers cannot be added.
        json += (i == 0 ? "" : ",") + std::string(R"({"name": "Cell_)") + std::to_string(i) +
                R"(", "transform": {"type": "RectTransform"}, "children": [{"name": "Icon", "transform": {"type": "RectTransform"}}]})";
    }
    json += "]}";
    std::string error;
    const auto panel = engine::ObjectTemplate::Parse(json, error);
    ASSERT_TRUE(panel.has_value()) << error;
    engine::Transform& made = panel->Instantiate(h.Engine(), nullptr, false).GetTransform();
    // Stops the test on a wrong count, so the loop below can index every cell.
    ASSERT_EQ(made.ChildCount(), static_cast<size_t>(kCells));
    for (int i = 0; i < kCells; ++i) {
        const std::string name = "Cell_" + std::to_string(i);
        engine::Transform* cell = made.GetChild(static_cast<size_t>(i));
        ASSERT_NE(dynamic_cast<RectTransform*>(cell), nullptr) << name;
        EXPECT_EQ(cell->GetSceneObject().Name(), name);
        EXPECT_EQ(cell->Parent(), &made);
        EXPECT_EQ(cell->SiblingIndex(), i);
        // Every cell has a child of the same name, so finding an icon is not enough; the parent
        // check below proves that the path led through the right cell.
        engine::Transform* icon = made.Find(name + "/Icon");
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_EQ(icon->Parent(), cell);
        EXPECT_NE(dynamic_cast<RectTransform*>(icon), nullptr) << name;
    }
}
