#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayers.h"
#include "support/FrameHarness.h"

using namespace engine::ui;

TEST(Canvas, NestedOverrideTakesOnlyWhileActive) {
    support::FrameHarness h;
    auto& rootObject = h.CreateObject("Root");
    auto& root = rootObject.AddComponent<Canvas>();
    root.SetSortingOrder(5);
    root.SetSortingLayerID(0);
    auto& popupObject = h.CreateObject("Popup", &rootObject.GetTransform());
    popupObject.SetActive(false);
    auto& popup = popupObject.AddComponent<Canvas>();

    popup.SetSortingOrder(20);
    popup.SetOverrideSorting(true);
    EXPECT_FALSE(popup.OverrideSorting());
    popupObject.SetActive(true);
    EXPECT_FALSE(popup.OverrideSorting());  // asked while inactive: not kept
    EXPECT_EQ(popup.SortingOrder(), 5);     // draws with its root

    popup.SetOverrideSorting(true);
    EXPECT_TRUE(popup.OverrideSorting());
    EXPECT_EQ(popup.SortingOrder(), 20);
    popupObject.SetActive(false);
    EXPECT_FALSE(popup.OverrideSorting());
    popupObject.SetActive(true);
    EXPECT_TRUE(popup.OverrideSorting());
    EXPECT_FALSE(root.OverrideSorting());  // a root canvas has nothing to override
    EXPECT_TRUE(root.IsRootCanvas());
    EXPECT_EQ(popup.RootCanvas(), &root);
}

// Which canvases hold a canvas is remembered between questions; every change of the tree must
// show in the next answer, each asked right after the one before so nothing is left to redo.
TEST(Canvas, PlaceInTheTreeFollowsEveryChangeBetweenQuestions) {
    support::FrameHarness h;
    auto& aObject = h.CreateObject("A");
    auto& a = aObject.AddComponent<Canvas>();
    a.SetSortingOrder(3);
    auto& bObject = h.CreateObject("B");
    auto& b = bObject.AddComponent<Canvas>();
    b.SetSortingOrder(7);
    auto& holder = h.CreateObject("Holder", &aObject.GetTransform());
    auto& popupObject = h.CreateObject("Popup", &holder.GetTransform());
    auto& popup = popupObject.AddComponent<Canvas>();
    popup.SetSortingOrder(50);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool root;
        const char* rootObject;
        int order;
    };
    const std::vector<Step> steps = {
        {"under A", [] {}, false, "A", 3},
        {"holder moved under B", [&] { holder.GetTransform().SetParent(&bObject.GetTransform()); }, false, "B", 7},
        {"B switched off", [&] { b.SetEnabled(false); }, false, "Popup", 7},
        {"B switched on", [&] { b.SetEnabled(true); }, false, "B", 7},
        {"holder taken out", [&] { holder.GetTransform().SetParent(nullptr); }, true, "Popup", 50},
        {"holder back under A", [&] { holder.GetTransform().SetParent(&aObject.GetTransform()); }, false, "A", 3},
        {"A hidden", [&] { aObject.SetActive(false); }, true, "A", 50},
        {"A shown", [&] { aObject.SetActive(true); }, false, "A", 3},
        {"a canvas on the holder", [&] { holder.AddComponent<Canvas>().SetSortingOrder(9); }, false, "A", 3},
        {"A's canvas gone", [&] { engine::Object::DestroyImmediate(&a); }, false, "Holder", 9},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(popup.IsRootCanvas(), step.root);
        EXPECT_EQ(popup.RootCanvas()->GetSceneObject().Name(), step.rootObject);
        EXPECT_EQ(popup.SortingOrder(), step.order);
    }
}

// A canvas taken out to the scene root stands there as a root canvas over the screen; put back,
// it must sit where it sat before, as a plain rectangle making the same round trips does. Each
// case moves one object out and back twice, keeping the world pose or not, and reads every
// rectangle of the moved tree against its place before the first move.
TEST(Canvas, RoundTripsThroughTheSceneRootComeBackAsAPlainRectangleDoes) {
    struct Case {
        const char* what;
        const char* moved;  // the object taken out and put back
        bool worldStays;
        bool holdsBelowAParent;  // while out: a canvas below the moved object stands as a root
    };
    const std::vector<Case> cases = {
        {"the canvas itself, world kept", "Frame_Pop", true, false},
        {"the canvas itself, local kept", "Frame_Pop", false, false},
        {"a panel holding a canvas, world kept", "Panel", true, true},
        {"a panel holding a canvas, local kept", "Panel", false, true},
        {"a plain rectangle, world kept", "Plain", true, false},
        {"a plain rectangle, local kept", "Plain", false, false},
    };
    struct Place {
        glm::vec3 position;
        glm::vec2 anchored, anchorMin, anchorMax, sizeDelta;
        bool operator==(const Place&) const = default;
    };
    const auto placeOf = [](const engine::SceneObject& object) {
        const auto& rect = static_cast<const RectTransform&>(object.GetTransform());
        return Place{rect.Position(), rect.AnchoredPosition(), rect.AnchorMin(), rect.AnchorMax(), rect.SizeDelta()};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support::FrameHarness h;
        h.Engine().GetSystemInfo().screenWidth = 1280;
        h.Engine().GetSystemInfo().screenHeight = 720;
        auto& uiRoot = h.CreateObject("UIRoot");
        uiRoot.AddComponent<Canvas>();
        const auto stretched = [&](const char* name, engine::SceneObject& parent, glm::vec2 offset) -> engine::SceneObject& {
            auto& object = h.CreateObject(name, &parent.GetTransform());
            auto& rect = EnsureRectTransform(object);
            rect.SetAnchorMin({0.0f, 0.0f});
            rect.SetAnchorMax({1.0f, 1.0f});
            rect.SetSizeDelta({0.0f, 0.0f});
            rect.SetAnchoredPosition(offset);
            return object;
        };
        auto& mainPanel = stretched("MainPanel", uiRoot, {0.0f, 0.0f});
        auto& pop = stretched("Frame_Pop", mainPanel, {0.0f, 0.0f});
        pop.AddComponent<Canvas>();
        auto& panel = stretched("Panel", mainPanel, {10.0f, -20.0f});
        auto& inner = stretched("Inner", panel, {5.0f, 5.0f});
        inner.AddComponent<Canvas>();
        auto& plain = stretched("Plain", mainPanel, {0.0f, 0.0f});
        // A fixed-size box hung from the top-left of the canvas, whose place depends on the
        // canvas's rectangle.
        auto& box = h.CreateObject("Box", &pop.GetTransform());
        auto& boxRect = EnsureRectTransform(box);
        boxRect.SetAnchorMin({0.0f, 1.0f});
        boxRect.SetAnchorMax({0.0f, 1.0f});
        boxRect.SetSizeDelta({100.0f, 50.0f});
        boxRect.SetAnchoredPosition({60.0f, -40.0f});
        h.Step(2);
        EXPECT_FALSE(Canvas::AnyHoldsAuthoredRectBelowAParent()) << "only the UI root stands as a root";
        const std::vector<engine::SceneObject*> watched = {&pop, &box, &panel, &inner, &plain};
        std::vector<Place> before;
        for (const engine::SceneObject* object : watched) before.push_back(placeOf(*object));
        EXPECT_EQ(before[0].position, glm::vec3(640.0f, 360.0f, 0.0f));
        engine::SceneObject& moved = *h.Engine().GetSceneManager().FindObject(c.moved);
        for (int trip = 1; trip <= 2; ++trip) {
            SCOPED_TRACE("round trip " + std::to_string(trip));
            moved.GetTransform().SetParent(nullptr, c.worldStays);
            h.Step(2);
            EXPECT_EQ(Canvas::AnyHoldsAuthoredRectBelowAParent(), c.holdsBelowAParent);
            moved.GetTransform().SetParent(&mainPanel.GetTransform(), c.worldStays);
            h.Step(2);
            EXPECT_FALSE(Canvas::AnyHoldsAuthoredRectBelowAParent());
            for (size_t i = 0; i < watched.size(); ++i) {
                const Place after = placeOf(*watched[i]);
                EXPECT_EQ(after.position, before[i].position) << watched[i]->Name();
                EXPECT_EQ(after.anchored, before[i].anchored) << watched[i]->Name();
                EXPECT_EQ(after.sizeDelta, before[i].sizeDelta) << watched[i]->Name();
                EXPECT_EQ(after.anchorMin, before[i].anchorMin) << watched[i]->Name();
                EXPECT_EQ(after.anchorMax, before[i].anchorMax) << watched[i]->Name();
            }
        }
    }
}

// A canvas moved from one nested place to another never stands as a root, so it moves exactly as a
// plain rectangle beside it does, in both ways of keeping its pose.
TEST(Canvas, NestedToNestedMovesAsAPlainRectangle) {
    for (const bool worldStays : {true, false}) {
        SCOPED_TRACE(worldStays ? "world kept" : "local kept");
        support::FrameHarness h;
        h.Engine().GetSystemInfo().screenWidth = 1280;
        h.Engine().GetSystemInfo().screenHeight = 720;
        auto& uiRoot = h.CreateObject("UIRoot");
        uiRoot.AddComponent<Canvas>();
        const auto box = [&](const char* name, engine::SceneObject& parent, glm::vec2 at) -> engine::SceneObject& {
            auto& object = h.CreateObject(name, &parent.GetTransform());
            auto& rect = EnsureRectTransform(object);
            rect.SetSizeDelta({300.0f, 200.0f});
            rect.SetAnchoredPosition(at);
            return object;
        };
        auto& left = box("Left", uiRoot, {-300.0f, 0.0f});
        auto& right = box("Right", uiRoot, {250.0f, 100.0f});
        auto& withCanvas = box("WithCanvas", left, {20.0f, 10.0f});
        withCanvas.AddComponent<Canvas>();
        auto& plain = box("Plain", left, {20.0f, 10.0f});
        h.Step(2);
        for (engine::SceneObject* target : {&right, &left}) {
            withCanvas.GetTransform().SetParent(&target->GetTransform(), worldStays);
            plain.GetTransform().SetParent(&target->GetTransform(), worldStays);
            h.Step(2);
            const auto& a = static_cast<const RectTransform&>(withCanvas.GetTransform());
            const auto& b = static_cast<const RectTransform&>(plain.GetTransform());
            EXPECT_EQ(a.Position(), b.Position()) << target->Name();
            EXPECT_EQ(a.AnchoredPosition(), b.AnchoredPosition()) << target->Name();
            EXPECT_EQ(a.SizeDelta(), b.SizeDelta()) << target->Name();
        }
    }
}

TEST(Canvas, ScalerMatchesTheReferenceResolution) {
    struct Case {
        int width, height;
        ScreenMatchMode mode;
        float match;
        float factor;
    };
    const Case cases[] = {
        {1920, 1080, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.5f},
        {1920, 1080, ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.5f},
        {2400, 1080, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.875f},
        {2400, 1080, ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.5f},
        {2400, 1080, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.67705f},
        {2400, 1080, ScreenMatchMode::Expand, 0.0f, 1.5f},
        {2400, 1080, ScreenMatchMode::Shrink, 0.0f, 1.875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match));
        support::FrameHarness h;
        h.Engine().GetSystemInfo().screenWidth = c.width;
        h.Engine().GetSystemInfo().screenHeight = c.height;
        auto& object = h.CreateObject("UIRootCanvas");
        auto& canvas = object.AddComponent<Canvas>();
        auto& scaler = object.AddComponent<CanvasScaler>();
        scaler.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution({1280, 720});
        scaler.SetMatchMode(c.mode);
        scaler.SetMatchWidthOrHeight(c.match);
        h.Step();
        EXPECT_NEAR(canvas.ScaleFactor(), c.factor, 1e-4f);
        const auto& rect = static_cast<RectTransform&>(object.GetTransform());
        EXPECT_NEAR(rect.GetRect().width, static_cast<float>(c.width) / c.factor, 0.01f);
        EXPECT_NEAR(rect.GetRect().height, static_cast<float>(c.height) / c.factor, 0.01f);
        EXPECT_NEAR(rect.LocalScale().x, c.factor, 1e-4f);
    }
}

TEST(Canvas, GroupsCombineUpTheTree) {
    support::FrameHarness h;
    auto& outer = h.CreateObject("Outer");
    auto& outerGroup = outer.AddComponent<CanvasGroup>();
    outerGroup.SetAlpha(0.5f);
    outerGroup.SetInteractable(false);
    auto& inner = h.CreateObject("Inner", &outer.GetTransform());
    auto& innerGroup = inner.AddComponent<CanvasGroup>();
    innerGroup.SetAlpha(0.5f);
    auto leaf = CanvasGroup::Of(h.CreateObject("Leaf", &inner.GetTransform()));
    EXPECT_FLOAT_EQ(leaf.alpha, 0.25f);
    EXPECT_FALSE(leaf.interactable);
    EXPECT_TRUE(leaf.blocksRaycasts);
    innerGroup.SetIgnoreParentGroups(true);
    leaf = CanvasGroup::Of(inner);
    EXPECT_FLOAT_EQ(leaf.alpha, 0.5f);
    EXPECT_TRUE(leaf.interactable);
}

namespace {
// Counts the group change notices it receives.
class GroupNoticeCounter : public engine::ui::UIBehaviour {
public:
    void OnCanvasGroupChanged() override { ++notices; }
    int notices = 0;
};
}  // namespace

// The notice list is kept between changes: each edit of the hierarchy below the group must reach
// the next notice.
TEST(Canvas, GroupChangeReachesTheSubtreeAsItIsNow) {
    support::FrameHarness h;
    auto& panel = h.CreateObject("Panel");
    auto& group = panel.AddComponent<CanvasGroup>();
    auto& own = panel.AddComponent<GroupNoticeCounter>();
    auto& first = h.CreateObject("First", &panel.GetTransform());
    auto& a = first.AddComponent<GroupNoticeCounter>();
    auto& outside = h.CreateObject("Outside");
    const auto notices = [&](std::initializer_list<const GroupNoticeCounter*> counters) {
        std::vector<int> n;
        for (const GroupNoticeCounter* c : counters) n.push_back(c->notices);
        return n;
    };
    group.SetAlpha(0.5f);
    EXPECT_EQ(notices({&own, &a}), (std::vector<int>{1, 1}));

    // A component added to an object already below, and a new child object.
    auto& late = first.AddComponent<GroupNoticeCounter>();
    auto& second = h.CreateObject("Second", &panel.GetTransform());
    auto& b = second.AddComponent<GroupNoticeCounter>();
    group.SetAlpha(0.4f);
    EXPECT_EQ(notices({&own, &a, &late, &b}), (std::vector<int>{2, 2, 1, 1}));

    // Disabled and inactive behaviours hear it too; one moved out of the group does not.
    b.SetEnabled(false);
    second.SetActive(false);
    first.GetTransform().SetParent(&outside.GetTransform(), false);
    group.SetAlpha(0.3f);
    EXPECT_EQ(notices({&own, &a, &late, &b}), (std::vector<int>{3, 2, 1, 2}));

    // A destroyed listener is dropped; one moved in is reached.
    engine::Object::DestroyImmediate(&own);
    first.GetTransform().SetParent(&second.GetTransform(), false);
    group.SetInteractable(false);
    EXPECT_EQ(notices({&a, &late, &b}), (std::vector<int>{3, 2, 3}));
    h.Step();
    group.SetAlpha(0.2f);
    EXPECT_EQ(notices({&a, &late, &b}), (std::vector<int>{4, 3, 4}));
}

namespace {
// A behaviour with no use for the group's notice.
class GroupNoticeIgnorer : public engine::ui::UIBehaviour {};
}  // namespace

// Behaviours that ignore the notice drop out of the group's list after the first one. The ones
// around them must still get every notice, from the first on, through later walks of a changed
// hierarchy too.
TEST(Canvas, GroupNoticeLeavesOutOnlyThoseThatIgnoreIt) {
    support::FrameHarness h;
    auto& panel = h.CreateObject("Panel");
    auto& group = panel.AddComponent<CanvasGroup>();
    auto& quietFirst = panel.AddComponent<GroupNoticeIgnorer>();
    auto& a = panel.AddComponent<GroupNoticeCounter>();
    auto& quietPair1 = panel.AddComponent<GroupNoticeIgnorer>();
    auto& quietPair2 = panel.AddComponent<GroupNoticeIgnorer>();
    auto& b = panel.AddComponent<GroupNoticeCounter>();
    auto& child = h.CreateObject("Child", &panel.GetTransform());
    auto& quietChild = child.AddComponent<GroupNoticeIgnorer>();
    auto& c = child.AddComponent<GroupNoticeCounter>();
    const auto notices = [&] { return std::vector<int>{a.notices, b.notices, c.notices}; };

    group.SetAlpha(0.5f);
    EXPECT_EQ(notices(), (std::vector<int>{1, 1, 1}));
    group.SetAlpha(0.4f);
    group.SetBlocksRaycasts(false);
    EXPECT_EQ(notices(), (std::vector<int>{3, 3, 3}));
    for (const UIBehaviour* quiet : std::vector<const UIBehaviour*>{&quietFirst, &quietPair1, &quietPair2, &quietChild}) {
        EXPECT_FALSE(quiet->HearsCanvasGroup());
    }
    EXPECT_TRUE(a.HearsCanvasGroup());

    // A new child makes the group walk again: the ignorers stay out, a new one is tried once.
    auto& late = h.CreateObject("Late", &panel.GetTransform());
    auto& quietLate = late.AddComponent<GroupNoticeIgnorer>();
    auto& d = late.AddComponent<GroupNoticeCounter>();
    group.SetAlpha(0.3f);
    group.SetAlpha(0.2f);
    EXPECT_EQ(notices(), (std::vector<int>{5, 5, 5}));
    EXPECT_EQ(d.notices, 2);
    EXPECT_FALSE(quietLate.HearsCanvasGroup());
}

TEST(SortingLayers, ListKeepsDefaultFirstAndRejectsBadText) {
    EXPECT_TRUE(SortingLayers::LoadFromText(R"(["Default", "Scene", {"name": "UI", "id": 77}])"));
    EXPECT_EQ(SortingLayers::All().size(), 3u);
    EXPECT_EQ(SortingLayers::ValueOf(77), 2);
    EXPECT_EQ(SortingLayers::IdOf("UI"), 77);
    EXPECT_EQ(SortingLayers::NameOf(1), "Scene");
    EXPECT_EQ(SortingLayers::ValueOf(12345), 0);

    EXPECT_FALSE(SortingLayers::LoadFromText(R"(["Default", 3])"));
    EXPECT_FALSE(SortingLayers::LoadFromText("not json"));
    EXPECT_EQ(SortingLayers::All().size(), 3u);  // the list in force is kept

    EXPECT_TRUE(SortingLayers::LoadFromText(R"(["Top"])"));
    ASSERT_EQ(SortingLayers::All().size(), 2u);
    EXPECT_EQ(SortingLayers::All()[0].name, "Default");
    SortingLayers::Reset();
}
