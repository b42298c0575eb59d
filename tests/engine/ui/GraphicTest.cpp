#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/bundles/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/FrameHarness.h"

using namespace engine::ui;

namespace {

std::shared_ptr<engine::Sprite> MakeSprite(int texW, int texH, engine::SpriteRect rect, glm::vec4 border = {}) {
    auto texture = std::make_shared<engine::Texture2D>(
        "atlas", engine::TextureFormat::RGBA32, texW, texH,
        std::vector<uint8_t>(static_cast<size_t>(texW * texH * 4), 255));
    return std::make_shared<engine::Sprite>("icon", texture, rect, glm::vec2(0.5f), border);
}

struct Fixture {
    support::FrameHarness h;
    engine::SceneObject& canvas = h.CreateObject("Canvas");
    Fixture() { canvas.AddComponent<Canvas>(); }
    template <class T>
    T& Add(const char* name, glm::vec2 size, engine::SceneObject* parent = nullptr) {
        auto& object = h.CreateObject(name, &(parent != nullptr ? *parent : canvas).GetTransform());
        EnsureRectTransform(object).SetSizeDelta(size);
        return object.AddComponent<T>();
    }
};

// A panel below the canvas with a canvas group on it, and the registry its graphics are listed in.
struct GroupFixture : Fixture {
    engine::SceneObject& panel = h.CreateObject("Panel", &canvas.GetTransform());
    CanvasGroup& group = EnsureRectTransform(panel).GetSceneObject().AddComponent<CanvasGroup>();
    CanvasUpdateRegistry& registry = CanvasUpdateRegistry::Of(h.Engine());
};

void ExpectVertex(const UIVertex& v, glm::vec2 pos, glm::vec2 uv) {
    EXPECT_NEAR(v.position.x, pos.x, 1e-3f);
    EXPECT_NEAR(v.position.y, pos.y, 1e-3f);
    EXPECT_NEAR(v.uv0.x, uv.x, 1e-4f);
    EXPECT_NEAR(v.uv0.y, uv.y, 1e-4f);
}

}  // namespace

TEST(VertexHelper, StreamsTrianglesAndRefusesBadIndices) {
    VertexHelper vh;
    vh.AddVert({0, 0, 0}, glm::vec4(1), {0, 0});
    vh.AddVert({0, 1, 0}, glm::vec4(1), {0, 1});
    vh.AddVert({1, 1, 0}, glm::vec4(1), {1, 1});
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(0, 1, 3);  // no vertex 3
    EXPECT_EQ(vh.CurrentIndexCount(), 3);
    UIVertex v;
    vh.PopulateUIVertex(v, 2);
    v.position.z = 5;
    vh.SetUIVertex(v, 2);
    vh.SetUIVertex(v, 9);
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    ASSERT_EQ(stream.size(), 3u);
    EXPECT_EQ(stream[2].position.z, 5.0f);
    stream.insert(stream.end(), stream.begin(), stream.end());
    vh.AddUIVertexTriangleStream(stream);
    EXPECT_EQ(vh.CurrentVertCount(), 6);
    EXPECT_EQ(vh.CurrentIndexCount(), 6);
}

TEST(Image, SimpleMeshUsesTheSpriteRectangle) {
    Fixture f;
    auto& image = f.Add<Image>("Icon", {200, 100});
    image.SetSprite(MakeSprite(100, 100, {0, 0, 50, 100}));
    image.Rebuild();
    const auto& mesh = image.LastMesh();
    ASSERT_EQ(mesh.vertices.size(), 4u);
    ExpectVertex(mesh.vertices[0], {-100, -50}, {0, 0});
    ExpectVertex(mesh.vertices[1], {-100, 50}, {0, 1});
    ExpectVertex(mesh.vertices[2], {100, 50}, {0.5f, 1});
    ExpectVertex(mesh.vertices[3], {100, -50}, {0.5f, 0});
    EXPECT_EQ(mesh.indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));

    image.SetPreserveAspect(true);
    image.Rebuild();
    // A 1:2 sprite in a 2:1 box: full height, a quarter of the width, centred.
    ExpectVertex(image.LastMesh().vertices[0], {-25, -50}, {0, 0});
    ExpectVertex(image.LastMesh().vertices[2], {25, 50}, {0.5f, 1});

    image.SetNativeSize();
    EXPECT_EQ(image.GetRectTransform()->SizeDelta(), glm::vec2(50, 100));
}

TEST(Image, SlicedMeshKeepsBordersAndCanDropTheCentre) {
    Fixture f;
    auto& image = f.Add<Image>("Panel", {100, 60});
    image.SetSprite(MakeSprite(30, 30, {0, 0, 30, 30}, {10, 10, 10, 10}));
    image.SetType(ImageType::Sliced);
    image.Rebuild();
    const auto& mesh = image.LastMesh();
    ASSERT_EQ(mesh.vertices.size(), 36u);
    EXPECT_EQ(mesh.indices.size(), 54u);
    // The fifth quad is the centre: from (-40, -20) to (40, 20) with the inner uvs.
    ExpectVertex(mesh.vertices[16], {-40, -20}, {1.0f / 3, 1.0f / 3});
    ExpectVertex(mesh.vertices[18], {40, 20}, {2.0f / 3, 2.0f / 3});
    ExpectVertex(mesh.vertices[0], {-50, -30}, {0, 0});
    ExpectVertex(mesh.vertices[35], {50, 20}, {1, 2.0f / 3});

    image.SetFillCenter(false);
    image.Rebuild();
    EXPECT_EQ(image.LastMesh().vertices.size(), 32u);

    // Borders wider than the box shrink together.
    image.GetRectTransform()->SetSizeDelta({10, 60});
    image.Rebuild();
    EXPECT_NEAR(image.LastMesh().vertices[0].position.x, -5.0f, 1e-4f);
    EXPECT_NEAR(image.LastMesh().vertices[4].position.x, -5.0f, 1e-4f);
    EXPECT_NEAR(image.LastMesh().vertices[12].position.x, 0.0f, 1e-4f);
}

TEST(Image, FilledMeshesCutByMethodOriginAndAmount) {
    Fixture f;
    auto& image = f.Add<Image>("Bar", {200, 100});
    image.SetSprite(MakeSprite(100, 100, {0, 0, 100, 100}));
    image.SetType(ImageType::Filled);

    image.SetFillMethod(FillMethod::Horizontal);
    image.SetFillAmount(0.25f);
    image.Rebuild();
    ASSERT_EQ(image.LastMesh().vertices.size(), 4u);
    ExpectVertex(image.LastMesh().vertices[0], {-100, -50}, {0, 0});
    ExpectVertex(image.LastMesh().vertices[2], {-50, 50}, {0.25f, 1});

    image.SetFillOrigin(1);
    image.Rebuild();
    ExpectVertex(image.LastMesh().vertices[0], {50, -50}, {0.75f, 0});

    image.SetFillMethod(FillMethod::Vertical);
    image.SetFillOrigin(0);
    image.SetFillAmount(0.5f);
    image.Rebuild();
    ExpectVertex(image.LastMesh().vertices[2], {100, 0}, {1, 0.5f});

    // Half of a full turn clockwise from the bottom covers the left half in two quarters.
    image.SetFillMethod(FillMethod::Radial360);
    image.SetFillAmount(0.5f);
    image.Rebuild();
    ASSERT_EQ(image.LastMesh().vertices.size(), 8u);
    for (const auto& v : image.LastMesh().vertices) EXPECT_LE(v.position.x, 1e-3f);
    image.SetFillClockwise(false);
    image.Rebuild();
    for (const auto& v : image.LastMesh().vertices) EXPECT_GE(v.position.x, -1e-3f);

    // An eighth of a right angle from the bottom-left corner: a thin triangle along one edge.
    image.SetFillMethod(FillMethod::Radial90);
    image.SetFillClockwise(true);
    image.SetFillAmount(0.5f);
    image.Rebuild();
    const auto& tri = image.LastMesh().vertices;
    ASSERT_EQ(tri.size(), 4u);
    ExpectVertex(tri[0], {-100, -50}, {0, 0});
    ExpectVertex(tri[2], {100, 50}, {1, 1});
    EXPECT_EQ(tri[2].position, tri[3].position);

    image.SetFillAmount(0.0f);
    image.Rebuild();
    EXPECT_TRUE(image.LastMesh().vertices.empty());
}

TEST(Graphic, ShadowAndOutlineCopyTheMeshBeneathInComponentOrder) {
    Fixture f;
    auto& image = f.Add<Image>("Label", {10, 10});
    auto& shadow = image.GetSceneObject().AddComponent<Shadow>();
    shadow.SetEffectDistance({2, -3});
    image.Rebuild();
    const auto& mesh = image.LastMesh();
    ASSERT_EQ(mesh.vertices.size(), 12u);
    EXPECT_NEAR(mesh.vertices[0].position.x, -3.0f, 1e-4f);
    EXPECT_NEAR(mesh.vertices[0].position.y, -8.0f, 1e-4f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].color.a, 0.5f);
    EXPECT_EQ(mesh.vertices[6].position, glm::vec3(-5, -5, 0));  // the original follows

    image.GetSceneObject().AddComponent<Outline>();
    image.Rebuild();
    EXPECT_EQ(image.LastMesh().vertices.size(), 60u);  // shadow doubles 6, outline makes five of 12
    shadow.SetEnabled(false);
    image.Rebuild();
    EXPECT_EQ(image.LastMesh().vertices.size(), 30u);
}

TEST(Graphic, DirtyMeshesRebuildAtTheEndOfTheFrame) {
    Fixture f;
    auto& image = f.Add<Image>("Dot", {10, 10});
    f.h.Step();
    EXPECT_FALSE(image.VerticesDirty());
    image.SetColor({1, 0, 0, 1});
    EXPECT_TRUE(image.VerticesDirty());
    f.h.Step();
    EXPECT_FALSE(image.VerticesDirty());
    EXPECT_EQ(image.LastMesh().vertices[0].color, glm::vec4(1, 0, 0, 1));
    image.GetRectTransform()->SetSizeDelta({20, 10});
    f.h.Step();
    EXPECT_FLOAT_EQ(image.LastMesh().vertices[0].position.x, -10.0f);
}

// A fading group marks its graphics at every change: each frame lists a graphic once however
// often it was marked, rebuilds it, and the first mark after that pass lists it again.
TEST(Graphic, GroupFadeListsEachGraphicOncePerFrame) {
    Fixture f;
    auto& image = f.Add<Image>("Dot", {10, 10});
    auto& group = image.GetSceneObject().AddComponent<CanvasGroup>();
    auto& registry = CanvasUpdateRegistry::Of(f.h.Engine());
    f.h.Step();
    for (int frame = 0; frame < 3; ++frame) {
        for (float alpha : {0.9f, 0.6f, 0.3f}) group.SetAlpha(alpha - 0.1f * static_cast<float>(frame));
        EXPECT_EQ(registry.PendingGraphics(), 1u) << "frame " << frame;
        EXPECT_TRUE(image.VerticesDirty());
        f.h.Step();
        EXPECT_EQ(registry.PendingGraphics(), 0u) << "frame " << frame;
        EXPECT_FALSE(image.VerticesDirty()) << "frame " << frame;
    }
}

namespace {

// Runs the registry's pass from inside a group's notice, ahead of the graphics after it.
class RebuildsOnGroupNotice : public engine::ui::UIBehaviour {
public:
    CanvasUpdateRegistry* registry = nullptr;
    int notices = 0;
    void OnCanvasGroupChanged() override {
        ++notices;
        registry->PerformUpdate();
    }
};

}  // namespace

namespace {

// Destroys a graphic from inside a group's notice, ahead of that graphic in the group's list,
// then runs the pass that takes the mark the dying graphic gave itself.
class DestroysOnGroupNotice : public engine::ui::UIBehaviour {
public:
    CanvasUpdateRegistry* registry = nullptr;
    Graphic* victim = nullptr;
    void OnCanvasGroupChanged() override {
        if (victim == nullptr) return;
        engine::Object::DestroyImmediate(victim);
        victim = nullptr;
        registry->PerformUpdate();
    }
};

}  // namespace

// A graphic whose component is destroyed while its object stays below the group is no longer
// marked, whether it went before the notice or during it, by a listener reached ahead of it; the
// graphics still there are marked as before. A dying graphic marks itself, so the pass is run
// after each destruction: a mark of the dead one after that would list it again.
TEST(Graphic, GroupLeavesOutGraphicsDestroyedBeforeOrDuringItsNotice) {
    GroupFixture f;
    auto& kept = f.Add<Image>("Kept", {10, 10}, &f.panel);
    auto& before = f.Add<Image>("Before", {10, 10}, &f.panel);
    f.h.Step();
    f.group.SetAlpha(0.5f);
    ASSERT_EQ(f.registry.PendingGraphics(), 2u);
    f.h.Step();

    engine::Object::DestroyImmediate(&before);
    f.registry.PerformUpdate();
    ASSERT_EQ(f.registry.PendingGraphics(), 0u);
    f.group.SetAlpha(0.4f);
    EXPECT_EQ(f.registry.PendingGraphics(), 1u);
    EXPECT_TRUE(kept.VerticesDirty());
    f.h.Step();

    auto& during = f.Add<Image>("During", {10, 10}, &f.panel);
    auto& destroyer = f.panel.AddComponent<DestroysOnGroupNotice>();
    destroyer.registry = &f.registry;
    f.h.Step();
    ASSERT_EQ(f.registry.PendingGraphics(), 0u);
    destroyer.victim = &during;
    f.group.SetAlpha(0.3f);
    EXPECT_EQ(f.registry.PendingGraphics(), 1u);
    EXPECT_TRUE(kept.VerticesDirty());
    f.h.Step();
}

// A group keeps the graphics below it as it found them while the hierarchy stands: each change
// of the hierarchy below it must reach the next notice, and a pass run by a listener ahead of a
// graphic must leave that graphic listed for the pass after.
TEST(Graphic, GroupMarksTheGraphicsBelowItAsTheyAreNow) {
    GroupFixture f;
    auto& first = f.Add<Image>("First", {10, 10}, &f.panel);
    f.h.Step();
    f.group.SetAlpha(0.5f);
    EXPECT_TRUE(first.VerticesDirty());
    EXPECT_EQ(f.registry.PendingGraphics(), 1u);
    f.h.Step();

    // One added below after the list was made, and one moved out of the f.group.
    auto& second = f.Add<Image>("Second", {10, 10}, &first.GetSceneObject());
    auto& outside = f.h.CreateObject("Outside", &f.canvas.GetTransform());
    f.h.Step();
    first.GetSceneObject().GetTransform().SetParent(&outside.GetTransform(), false);
    auto& third = f.Add<Image>("Third", {10, 10}, &f.panel);
    f.h.Step();
    ASSERT_EQ(f.registry.PendingGraphics(), 0u);
    f.group.SetAlpha(0.4f);
    EXPECT_FALSE(first.VerticesDirty());
    EXPECT_FALSE(second.VerticesDirty());
    EXPECT_TRUE(third.VerticesDirty());
    EXPECT_EQ(f.registry.PendingGraphics(), 1u);
    f.h.Step();

    // A destroyed one is no longer reached.
    engine::Object::DestroyImmediate(&third.GetSceneObject());
    first.GetSceneObject().GetTransform().SetParent(&f.panel.GetTransform(), false);
    f.h.Step();
    f.group.SetAlpha(0.3f);
    EXPECT_TRUE(first.VerticesDirty());
    EXPECT_TRUE(second.VerticesDirty());
    EXPECT_EQ(f.registry.PendingGraphics(), 2u);
    f.h.Step();

    // A listener on the f.group's own object is reached before the graphics below: the pass it runs
    // takes the graphics marked so far, and the graphics the notice marks after wait for the next.
    auto& rebuilder = f.panel.AddComponent<RebuildsOnGroupNotice>();
    rebuilder.registry = &f.registry;
    f.group.SetAlpha(0.2f);
    ASSERT_EQ(rebuilder.notices, 1);
    EXPECT_TRUE(first.VerticesDirty());
    f.group.SetAlpha(0.1f);
    EXPECT_EQ(rebuilder.notices, 2);
    EXPECT_TRUE(first.VerticesDirty());
    EXPECT_TRUE(second.VerticesDirty());
    EXPECT_EQ(f.registry.PendingGraphics(), 2u);
    f.h.Step();
    EXPECT_FALSE(first.VerticesDirty());
    EXPECT_FALSE(second.VerticesDirty());
}

namespace {

// Marks another graphic while its own mesh is made, as a graphic that feeds a neighbour would.
class MarksWhileRebuilt : public Image {
public:
    Graphic* other = nullptr;
    int rebuilds = 0;

protected:
    void OnPopulateMesh(VertexHelper& vh) override {
        Image::OnPopulateMesh(vh);
        ++rebuilds;
        if (other != nullptr) other->SetVerticesDirty();
    }
};

}  // namespace

// The list a pass rebuilds and the list the next pass will rebuild trade places every frame: a
// graphic marked during a rebuild waits for the next pass, and each listed graphic is rebuilt
// once, frame after frame, with nothing left over from an earlier pass.
TEST(Graphic, MarksMadeDuringAPassWaitForTheNext) {
    Fixture f;
    auto& first = f.Add<MarksWhileRebuilt>("First", {10, 10});
    auto& second = f.Add<MarksWhileRebuilt>("Second", {10, 10});
    auto& registry = CanvasUpdateRegistry::Of(f.h.Engine());
    f.h.Step();
    first.other = &second;
    for (int frame = 0; frame < 4; ++frame) {
        first.rebuilds = second.rebuilds = 0;
        first.SetColor({1, 0.2f * static_cast<float>(frame), 0, 1});
        f.h.Step();
        EXPECT_EQ(first.rebuilds, 1) << "frame " << frame;
        // Marked by the first one's rebuild of the frame before.
        EXPECT_EQ(second.rebuilds, frame == 0 ? 0 : 1) << "frame " << frame;
        EXPECT_EQ(registry.PendingGraphics(), 1u) << "frame " << frame;
        EXPECT_TRUE(second.VerticesDirty()) << "frame " << frame;
    }
    first.other = nullptr;
    second.rebuilds = 0;
    f.h.Step();
    EXPECT_EQ(second.rebuilds, 1);
    EXPECT_EQ(registry.PendingGraphics(), 0u);
    f.h.Step();
    EXPECT_EQ(second.rebuilds, 1);
}

TEST(Graphic, CrossFadesFollowScaledOrUnscaledTime) {
    Fixture f;
    auto& scaled = f.Add<Image>("Scaled", {10, 10});
    auto& unscaled = f.Add<Image>("Unscaled", {10, 10});
    f.h.Step();
    f.h.Engine().GetTime().SetTimeScale(0.0f);
    scaled.CrossFadeAlpha(0.0f, 0.5f, false);
    unscaled.CrossFadeAlpha(0.0f, 0.5f, true);
    f.h.StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(scaled.CanvasRendererColor().a, 1.0f);
    EXPECT_NEAR(unscaled.CanvasRendererColor().a, 0.5f, 0.07f);
    f.h.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(unscaled.CanvasRendererColor().a, 0.0f);
    EXPECT_EQ(glm::vec3(unscaled.CanvasRendererColor()), glm::vec3(1.0f));  // alpha only
    scaled.CrossFadeColor({0, 0, 1, 1}, 0.0f, false, false);
    EXPECT_EQ(scaled.CanvasRendererColor(), glm::vec4(0, 0, 1, 1));
}

namespace {

// Rebuilds another graphic from inside its own mesh, as a text placing its emoji board does.
class RebuildsAnotherWhileBuilt : public Image {
public:
    Graphic* inner = nullptr;

protected:
    void OnPopulateMesh(VertexHelper& vh) override {
        Image::OnPopulateMesh(vh);
        if (inner == nullptr) return;
        inner->SetVerticesDirty();
        inner->Rebuild();
    }
};

}  // namespace

// The builders meshes are made in are kept between rebuilds; a rebuild inside another's (before
// the outer one's effects run) must get a builder of its own, on every pass.
TEST(Graphic, AMeshRebuiltInsideAnothersRebuildLeavesBothWhole) {
    Fixture f;
    auto& outer = f.Add<RebuildsAnotherWhileBuilt>("Outer", {10, 10});
    outer.GetSceneObject().AddComponent<Shadow>();
    auto& inner = f.Add<Image>("Inner", {30, 20});
    inner.GetSceneObject().AddComponent<Outline>();
    outer.Rebuild();
    inner.Rebuild();
    const UIMesh outerAlone = outer.LastMesh();
    const UIMesh innerAlone = inner.LastMesh();
    ASSERT_EQ(outerAlone.vertices.size(), 12u);
    ASSERT_EQ(innerAlone.vertices.size(), 30u);
    outer.inner = &inner;
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        outer.SetVerticesDirty();
        outer.Rebuild();
        EXPECT_EQ(outer.LastMesh().vertices, outerAlone.vertices);
        EXPECT_EQ(outer.LastMesh().indices, outerAlone.indices);
        EXPECT_EQ(inner.LastMesh().vertices, innerAlone.vertices);
        EXPECT_EQ(inner.LastMesh().indices, innerAlone.indices);
    }
}
