// The mirrored and covering image layouts, the rounded raw image, sprite groups and the frame
// animation player.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/UiFixture.h"
#include "engine/Log.h"
#include "ui/UiFrameworkTypes.h"
#include "ui/widgets/Images.h"

namespace {

using client::GImage;
using client::GImageGroup;
using client::GImageGroupPlayer;
using client::GRawImage;
using client::UVFillMethod;
namespace ui = engine::ui;

// Checks the meshes, sizes and chosen sprites of the image widgets in a small UI scene. The layout
// tests add a widget, set its fields, force a rebuild with Redraw and compare LastMesh with
// positions and texture coordinates worked out by hand. The group tests pick sprites by index,
// name and atlas, and compare OverrideSprite by pointer, so two sprites with the same name still
// count as different. The player tests advance the scene clock in steps of 0.05 s and read back
// which frame is showing.
std::shared_ptr<const engine::Sprite> MakeSprite(std::string name, engine::SpriteRect rect, float ppu = 100.0f) {
  // The atlas is 100 wide and 200 high, so texture coordinates are the rect divided by those
  // sizes: a rect 100 high starting at y 50 runs from 50/200 = 0.25 to 150/200 = 0.75.
  auto texture = std::make_shared<engine::Texture2D>("atlas", engine::TextureFormat::RGBA32, 100, 200,
                                                     std::vector<uint8_t>(100 * 200 * 4, 255));
  return std::make_shared<engine::Sprite>(std::move(name), texture, rect, glm::vec2(0.5f), glm::vec4(0.0f),
                                          glm::vec4(0.0f), ppu);
}

// Fill methods and corner fields take effect only at a rebuild the caller asks for.
void Redraw(ui::Graphic& graphic) {
  graphic.SetVerticesDirty();
  graphic.Rebuild();
}

// Collects the error texts logged while it is alive; other log types are dropped, so a test can
// compare the whole list exactly. The callback holds this object's address, so the object has to
// stay where it was built.
struct LogLines {
  // Declared before the subscription, so the list is built before a callback can write to it and
  // destroyed after the subscription is gone.
  std::vector<std::string> errors;
  engine::Log::Subscription sub{[this](const std::string& text, const std::string&, engine::LogType type) {
    if (type == engine::LogType::Error) errors.push_back(text);
  }};
};

class ImagesTest : public ::testing::Test {
 protected:
  // Runs before each test body, so the types are registered before a test adds its first
  // component.
  void SetUp() override { client::RegisterUiFrameworkTypes(); }

  // Gives the new object a sized rect transform before adding the widget, which therefore starts
  // with its final rectangle. The scene keeps the object; the caller gets a plain reference.
  template <class T>
  T& Add(const char* name, glm::vec2 size) {
    auto& object = scene.h.CreateObject(name, &scene.canvas->GetTransform());
    ui::EnsureRectTransform(object).SetSizeDelta(size);
    return object.AddComponent<T>();
  }

  // Each Step of this scene is 0.05 s, which the frame numbers in the player tests depend on.
  uitest::UiScene scene{0.05f};
};

struct Vert {
  float x, y, u, v;
};

// Compares vertices in order and indices exactly, so a layout that looks the same but is wound or
// numbered differently fails. A wrong vertex count returns from here before the loop can index
// past the end, though the calling test carries on.
void ExpectMesh(const ui::UIMesh& mesh, const std::vector<Vert>& verts, const std::vector<int>& indices, const char* what) {
  ASSERT_EQ(mesh.vertices.size(), verts.size()) << what;
  for (std::size_t i = 0; i < verts.size(); ++i) {
    const ui::UIVertex& got = mesh.vertices[i];
    EXPECT_NEAR(got.position.x, verts[i].x, 1e-4f) << what << " vertex " << i;
    EXPECT_NEAR(got.position.y, verts[i].y, 1e-4f) << what << " vertex " << i;
    EXPECT_NEAR(got.uv0.x, verts[i].u, 1e-4f) << what << " vertex " << i;
    EXPECT_NEAR(got.uv0.y, verts[i].v, 1e-4f) << what << " vertex " << i;
  }
  EXPECT_EQ(mesh.indices, indices) << what;
}

TEST_F(ImagesTest, MirroredAndCoveringLayouts) {
  // A 200 x 100 rectangle centred on its pivot; the sprite is the left half of its texture, so its
  // texture coordinates run (0, 0.25) to (0.5, 0.75).
  GImage& image = Add<GImage>("Pic", {200, 100});
  image.SetSprite(MakeSprite("half", {0, 50, 50, 100}));
  const float uL = 0.0f, vB = 0.25f, uR = 0.5f, vT = 0.75f;
  struct Case {
    UVFillMethod method;
    std::vector<Vert> verts;
    std::vector<int> indices;
  };
  // In the mirrored layouts the outer edges repeat one texture edge and the middle line takes the
  // opposite one: left to right, u goes 0, 0.5, 0. The one-axis layouts share the two middle
  // vertices between their quads, giving 6; the two-axis layout builds four separate quads, giving
  // 16.
  const Case cases[] = {
      {UVFillMethod::SymmetryLR,
       {{-100, -50, uL, vB}, {-100, 50, uL, vT}, {0, 50, uR, vT}, {0, -50, uR, vB}, {100, 50, uL, vT}, {100, -50, uL, vB}},
       {0, 1, 2, 2, 3, 0, 3, 2, 4, 4, 5, 3}},
      {UVFillMethod::SymmetryUD,
       {{-100, -50, uL, vT}, {100, -50, uR, vT}, {-100, 0, uL, vB}, {100, 0, uR, vB}, {-100, 50, uL, vT}, {100, 50, uR, vT}},
       {0, 2, 3, 3, 1, 0, 2, 4, 5, 5, 3, 2}},
      {UVFillMethod::SymmetryLRUD,
       {{-100, -50, uL, vT}, {-100, 0, uL, vB}, {0, 0, uR, vB}, {0, -50, uR, vT},
        {-100, 0, uL, vB}, {-100, 50, uL, vT}, {0, 50, uR, vT}, {0, 0, uR, vB},
        {0, -50, uR, vT}, {0, 0, uR, vB}, {100, 0, uL, vB}, {100, -50, uL, vT},
        {0, 0, uR, vB}, {0, 50, uR, vT}, {100, 50, uL, vT}, {100, 0, uL, vB}},
       {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4, 8, 9, 10, 10, 11, 8, 12, 13, 14, 14, 15, 12}},
      // A 1:2 sprite covers a 2:1 rectangle by reaching 150 past its top and its bottom.
      {UVFillMethod::Contain,
       {{-100, -200, uL, vB}, {-100, 200, uL, vT}, {100, 200, uR, vT}, {100, -200, uR, vB}},
       {0, 1, 2, 2, 3, 0}},
  };
  // One image serves all cases, so each rebuild must also replace the previous mesh: the vertex
  // count goes 6, 6, 16, 4.
  for (const Case& c : cases) {
    image.set_uvFillMethod(c.method);
    Redraw(image);
    ExpectMesh(image.LastMesh(), c.verts, c.indices, std::to_string(static_cast<int>(c.method)).c_str());
  }

  // Preserving the aspect narrows the mirrored layout; a covering one ignores the flag.
  image.SetPreserveAspect(true);
  image.set_uvFillMethod(UVFillMethod::SymmetryLR);
  Redraw(image);
  // At the full height of 100 the 1:2 sprite is 50 wide, and both mirrored halves together fill
  // that width, so the edges are at -25 and 25.
  EXPECT_NEAR(image.LastMesh().vertices[0].position.x, -25.0f, 1e-4f);
  EXPECT_NEAR(image.LastMesh().vertices[4].position.x, 25.0f, 1e-4f);
  image.set_uvFillMethod(UVFillMethod::Contain);
  Redraw(image);
  // Still the full cover: 200 wide at 1:2 is 400 high, so the top is at 200.
  EXPECT_NEAR(image.LastMesh().vertices[1].position.y, 200.0f, 1e-4f);
}

TEST_F(ImagesTest, ContainOfASquareSpriteReachesPastTheShortSide) {
  GImage& image = Add<GImage>("Pic", {200, 100});
  image.SetSprite(MakeSprite("square", {0, 0, 100, 100}));
  image.set_uvFillMethod(UVFillMethod::Contain);
  Redraw(image);
  // Covering a width of 200 makes the square 200 high, so it reaches 50 past the top and the
  // bottom. The sprite fills the atlas width but half its height, hence v ends at 0.5.
  ExpectMesh(image.LastMesh(), {{-100, -100, 0, 0}, {-100, 100, 0, 0.5f}, {100, 100, 1, 0.5f}, {100, -100, 1, 0}},
             {0, 1, 2, 2, 3, 0}, "contain");
}

TEST_F(ImagesTest, OtherImageTypesLogAndFallBack) {
  GImage& image = Add<GImage>("Pic", {90, 90});
  image.SetSprite(MakeSprite("s", {0, 0, 30, 30}));
  LogLines log;
  image.SetType(ui::ImageType::Sliced);
  Redraw(image);
  // The toolkit's own nine slices (no border: nine quads).
  EXPECT_EQ(image.LastMesh().vertices.size(), 36u);
  // Unlike the sliced type, which logs and still draws, these two log and leave the mesh empty.
  for (ui::ImageType type : {ui::ImageType::Tiled, ui::ImageType::Filled}) {
    image.SetType(type);
    Redraw(image);
    EXPECT_TRUE(image.LastMesh().vertices.empty());
  }
  // One error for each of the three rebuilds above.
  EXPECT_EQ(log.errors, std::vector<std::string>(3, "GImage Type not supported for this method."));
  // Without a fill method the toolkit draws every type, quietly.
  image.set_uvFillMethod(UVFillMethod::None);
  // The type is still Filled from the last pass of the loop, so the same type that gave an empty
  // mesh now draws.
  Redraw(image);
  EXPECT_FALSE(image.LastMesh().vertices.empty());
  EXPECT_EQ(log.errors.size(), 3u);
}

TEST_F(ImagesTest, NativeSizeDoublesTheMirroredAxes) {
  GImage& image = Add<GImage>("Pic", {10, 10});
  // Sprite pixels per unit 10000 over the canvas's 100: 100 sprite pixels make one unit.
  image.SetSprite(MakeSprite("s", {0, 0, 64, 128}, 10000.0f));
  struct Case {
    UVFillMethod method;
    glm::vec2 size;
  };
  // 64 x 128 pixels at 100 per unit is 0.64 x 1.28; a mirrored axis holds the sprite twice, so
  // left-right gives a width of 1.28. Covering doubles nothing.
  for (const Case& c : {Case{UVFillMethod::SymmetryLR, {1.28f, 1.28f}}, Case{UVFillMethod::SymmetryUD, {0.64f, 2.56f}},
                        Case{UVFillMethod::SymmetryLRUD, {1.28f, 2.56f}}, Case{UVFillMethod::Contain, {0.64f, 1.28f}}}) {
    image.set_uvFillMethod(c.method);
    image.SetNativeSize();
    EXPECT_NEAR(image.GetRectTransform()->SizeDelta().x, c.size.x, 1e-5f) << static_cast<int>(c.method);
    EXPECT_NEAR(image.GetRectTransform()->SizeDelta().y, c.size.y, 1e-5f) << static_cast<int>(c.method);
  }
}

TEST_F(ImagesTest, RoundedRawImageCorners) {
  GRawImage& raw = Add<GRawImage>("Raw", {200, 100});
  struct Case {
    float radius;
    int triangles;
    float expectRadius;
    int expectTriangles;
  };
  // The field works inversely to the drawn radius: 10 on this 200 x 100 rectangle gives 20, while
  // 1, 0 and -4 all give 100. A triangle count of 0 is raised to 3.
  for (const Case c : {Case{10, 6, 20, 6}, Case{1, 6, 100, 6}, Case{0, 6, 100, 6}, Case{-4, 5, 100, 5}, Case{10, 0, 20, 3}}) {
    raw.Radius = c.radius;
    raw.TriangleNum = c.triangles;
    Redraw(raw);
    const ui::UIMesh& mesh = raw.LastMesh();
    // Three rectangles take 12 vertices, and each corner fan takes a centre plus one more rim
    // point than it has triangles: 6 triangles make 12 + 4 * 8 = 44. The assertion also guards the
    // fixed indices read below.
    ASSERT_EQ(mesh.vertices.size(), static_cast<std::size_t>(12 + 4 * (c.expectTriangles + 2))) << c.radius;
    EXPECT_EQ(mesh.indices.size(), static_cast<std::size_t>(3 * (6 + 4 * c.expectTriangles))) << c.radius;
    // The rebuild writes the corrected values back into the public fields, so a caller reads 3
    // after setting 0.
    EXPECT_EQ(raw.TriangleNum, c.expectTriangles);
    EXPECT_GE(raw.Radius, 0.0f);
    // The left rectangle's outer edge spans the height less a radius at each end; the lower
    // left corner's centre sits a radius in from both edges.
    EXPECT_NEAR(mesh.vertices[0].position.x, -100.0f, 1e-4f);
    EXPECT_NEAR(mesh.vertices[0].position.y, c.expectRadius - 50.0f, 1e-4f) << c.radius;
    EXPECT_NEAR(mesh.vertices[12].position.x, c.expectRadius - 100.0f, 1e-4f) << c.radius;
    // Every rim point lies a radius from its corner's centre, and texture coordinates follow the
    // position in the rectangle.
    const ui::UIVertex& rim = mesh.vertices[14];
    EXPECT_NEAR(glm::length(glm::vec2(rim.position) - glm::vec2(mesh.vertices[12].position)), c.expectRadius, 1e-3f);
    EXPECT_NEAR(rim.uv0.x, rim.position.x / 200.0f + 0.5f, 1e-5f);
    EXPECT_NEAR(rim.uv0.y, rim.position.y / 100.0f + 0.5f, 1e-5f);
  }
  // The last rim point of the lower left fan closes on the bottom edge.
  raw.Radius = 10;
  // The last case left 3 triangles in the field, so it is set again; with 6, the rim runs from
  // vertex 13 to 19.
  raw.TriangleNum = 6;
  Redraw(raw);
  EXPECT_NEAR(raw.LastMesh().vertices[12 + 7].position.y, -50.0f, 1e-3f);
  EXPECT_NEAR(raw.LastMesh().vertices[12 + 7].position.x, -80.0f, 1e-3f);
}

TEST_F(ImagesTest, GroupsShowBySpriteIndexNameAndAtlas) {
  auto& object = scene.h.CreateObject("Icon", &scene.canvas->GetTransform());
  ui::EnsureRectTransform(object);
  auto& image = object.AddComponent<GImage>();
  auto& group = object.AddComponent<GImageGroup>();
  const auto a = MakeSprite("a", {0, 0, 10, 10}), b = MakeSprite("b", {0, 0, 20, 10});
  const auto fromAtlas = MakeSprite("b", {0, 0, 30, 30});
  // The empty slot in the middle must be refused when asked for by index and passed over when a
  // name search goes on to "b".
  group._Sprites = {a, nullptr, b};

  group.SetImageIndex(2);
  EXPECT_EQ(image.OverrideSprite(), b);
  // Below the list, an empty slot and one past the end: each leaves the current sprite in place.
  for (int index : {-1, 1, 3}) {
    group.SetImageIndex(index);
    EXPECT_EQ(image.OverrideSprite(), b) << index;
  }
  group.SetImage("a");
  EXPECT_EQ(image.OverrideSprite(), a);
  for (const char* name : {"", "missing"}) {
    group.SetImage(name);
    EXPECT_EQ(image.OverrideSprite(), a) << name;
  }
  group.SetData(std::any(std::string("b")));
  EXPECT_EQ(image.OverrideSprite(), b);
  // A number is not taken as an index here; index 0 would have shown "a".
  group.SetData(std::any(0));
  EXPECT_EQ(image.OverrideSprite(), b);

  // The atlas answers first; the group's own list stays the fallback.
  auto atlas = std::make_shared<client::GAtlas>();
  atlas->SpriteList = {fromAtlas};
  group.Atlas = atlas;
  group.SetImage("b");
  EXPECT_EQ(image.OverrideSprite(), fromAtlas);
  group.SetImage("a");
  EXPECT_EQ(image.OverrideSprite(), a);

  // Native size goes through the mirrored image's own rule.
  group.UseNativeSize = true;
  image.set_uvFillMethod(UVFillMethod::SymmetryLR);
  // The index reads the group's own list even with an atlas set: its "b" is 20 x 10, doubled in
  // width to 40 x 10, where the atlas's "b" would have given 60 x 30.
  group.SetImageIndex(2);
  EXPECT_EQ(image.GetRectTransform()->SizeDelta(), glm::vec2(40, 10));
}

TEST_F(ImagesTest, GroupWithoutAnImageLogsItsPath) {
  auto& panel = scene.h.CreateObject("Panel", &scene.canvas->GetTransform());
  auto& object = scene.h.CreateObject("Frames", &panel.GetTransform());
  auto& group = object.AddComponent<GImageGroup>();
  // Index 0 is valid, which leaves the absent image as the reason for the error.
  group._Sprites = {MakeSprite("a", {0, 0, 10, 10})};
  LogLines log;
  group.SetImageIndex(0);
  EXPECT_EQ(log.errors, std::vector<std::string>{"This node doesnt have an Image on it! Canvas/Panel/Frames"});
}

class PlayerTest : public ImagesTest {
 protected:
  // Builds the object inactive and switches it on last, so the player first becomes active with
  // its image, frames and loop flag in place. Call it once per test: a second call would append
  // five more frames.
  GImageGroupPlayer& Player(bool loop) {
    auto& object = scene.h.CreateObject("Anim", &scene.canvas->GetTransform());
    object.SetActive(false);
    ui::EnsureRectTransform(object);
    image = &object.AddComponent<ui::Image>();
    auto& group = object.AddComponent<GImageGroup>();
    for (int i = 0; i < 5; ++i) sprites.push_back(MakeSprite("f" + std::to_string(i), {0, 0, 10, 10}));
    group._Sprites = sprites;
    auto& player = object.AddComponent<GImageGroupPlayer>();
    player.IsLoop = loop;
    object.SetActive(true);
    return player;
  }
  // Finds the shown frame by pointer, or gives -1 when the image shows none of them. Needs Player
  // to have run, since the image pointer is null until then.
  int Shown() const {
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      if (image->OverrideSprite() == sprites[i]) return static_cast<int>(i);
    }
    return -1;
  }

  ui::Image* image = nullptr;
  std::vector<std::shared_ptr<const engine::Sprite>> sprites;
};

TEST_F(PlayerTest, CompletesOnceInTheUpdateShowingTheLastFrame) {
  GImageGroupPlayer& player = Player(false);
  EXPECT_EQ(player._MaxCount, 5);
  EXPECT_EQ(Shown(), 0);
  int done = 0;
  player.Play([&] { ++done; });
  // Frame 4 starts at 4/7 s, about 0.57 s.
  scene.h.Step(11);  // 0.55 s
  // 0.55 s at 7 frames a second is 3.85, so frame 3.
  EXPECT_EQ(Shown(), 3);
  EXPECT_EQ(done, 0);
  scene.h.Step(1);  // 0.60 s
  EXPECT_EQ(Shown(), 4);
  // Completion comes with the arrival of the last frame, without waiting for that frame's own
  // seventh of a second.
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(player.IsPlaying());
  scene.h.Step(20);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Shown(), 4);
}

TEST_F(PlayerTest, StopDropsTheCompletionAndHides) {
  GImageGroupPlayer& player = Player(false);
  int done = 0;
  player.Play([&] { ++done; });
  scene.h.Step(4);
  EXPECT_GT(Shown(), 0);
  player.Stop();
  EXPECT_FALSE(player.GetSceneObject().ActiveSelf());
  EXPECT_EQ(Shown(), 0);
  player.Play(nullptr);  // shows the object again, from frame 0
  EXPECT_TRUE(player.GetSceneObject().ActiveSelf());
  // 2 s is well past the last frame, so a completion kept from the first Play would have fired by
  // now.
  scene.h.Step(40);
  EXPECT_EQ(done, 0);
}

TEST_F(PlayerTest, LoopingCyclesTheFrames) {
  GImageGroupPlayer& player = Player(true);
  int done = 0;
  player.Play([&] { ++done; });
  scene.h.Step(16);  // 0.8 s: frame 5 wraps to 0
  EXPECT_EQ(Shown(), 0);
  scene.h.Step(3);  // 0.95 s: frame 6
  EXPECT_EQ(Shown(), 1);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(done, 0);
}

}  // namespace
