// The dialog helpers on panel templates: the blurred snapshot behind a dialog, the pop-up scale
// and the fitter that sizes a frame around its content.
#include <vector>

#include <gtest/gtest.h>

#include "support/UiFixture.h"
#include "engine/physics/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "ui/UiFrameworkTypes.h"
#include "ui/widgets/GNewUIBlur.h"
#include "ui/widgets/GPopup.h"
#include "ui/widgets/GResizer.h"

namespace client::test {
namespace {

namespace ui = engine::ui;

// Checks the blur snapshot, the pop-up scale and the frame fitter by switching their objects
// active and inactive and stepping frames. Widgets are added to inactive objects, configured, then
// activated, since activation is what starts them. Snapshots are temporary render textures, so
// SetUp records how many are held and Held() reports the difference, which lets the blur tests
// show that disabling or destroying a backdrop gives its texture back. Each blur test gets its
// widget from Backdrop(), which also points image at the newest backdrop.
class DialogBackdropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterUiFrameworkTypes();
    // Free temporaries are dropped before the baseline is taken, so leftovers from earlier tests
    // do not enter the counts.
    engine::RenderTexture::ReleaseFreeTemporaries();
    heldBefore = engine::RenderTexture::TemporaryHeldCount();
    camera = &scene.h.CreateObject("UICamera").AddComponent<engine::Camera>();
  }
  // A backdrop object, inactive until the test has set it up.
  GNewUIBlur& Backdrop() {
    auto& object = scene.h.CreateObject("Backdrop", &scene.canvas->GetTransform());
    object.SetActive(false);
    image = &object.AddComponent<ui::RawImage>();
    auto& blur = object.AddComponent<GNewUIBlur>();
    // The camera is assigned by hand; the test without a camera clears this field again.
    blur._UICamera = camera;
    return blur;
  }
  // The subtraction is unsigned, so falling below the baseline would wrap to a huge number and
  // fail the comparison rather than pass as zero.
  std::size_t Held() const { return engine::RenderTexture::TemporaryHeldCount() - heldBefore; }

  uitest::UiScene scene;
  engine::Camera* camera = nullptr;
  ui::RawImage* image = nullptr;
  std::size_t heldBefore = 0;
};

struct Size {
  int w, h;
  bool operator==(const Size&) const = default;
};

// Calls CaptureCamera directly on an inactive backdrop, so no enable routine runs alongside and
// the returned texture belongs to the test.
TEST_F(DialogBackdropTest, ACaptureHalvesThreeTimesAndKeepsOnlyTheLastTexture) {
  struct Case {
    int dist, itr, fd;
    std::vector<Size> draws;  // destination sizes of the copy and the passes, in order
  };
  // FD divides the first copy and Dist divides every one of the Itr passes after it. In the first
  // row 1920 / 2 = 960 for the copy, then 480 and 240 for two passes; in the second no copy is
  // made and the one pass gives 1920 / 3 = 640.
  const Case cases[] = {
      {2, 2, 2, {{960, 540}, {480, 270}, {240, 135}}},
      {3, 1, 1, {{640, 360}}},            // FD of 1 skips the first down-sampling
      {2, 0, 4, {{480, 270}}},            // no passes keep the down-sampled copy
      {0, 1, 0, {{1920, 1080}}},          // divisors of 0 count as 1
  };
  for (const Case& c : cases) {
    GNewUIBlur& blur = Backdrop();
    blur.Dist = c.dist;
    blur.Itr = c.itr;
    blur.FD = c.fd;
    // Cleared for each case so that draws of the previous capture are not counted.
    engine::Graphics::ClearCommandLog();
    engine::RenderTexture* snapshot = blur.CaptureCamera(*camera, {0, 0, 1920, 1080});
    std::vector<Size> draws;
    for (const engine::DrawCommand& command : engine::Graphics::CommandLog()) {
      if (command.kind == engine::DrawCommand::Kind::Copy || command.kind == engine::DrawCommand::Kind::Pass) {
        draws.push_back({command.destination->Width(), command.destination->Height()});
      }
    }
    ASSERT_NE(snapshot, nullptr);
    const Size last = c.draws.back();
    EXPECT_EQ((Size{snapshot->Width(), snapshot->Height()}), last) << c.dist << c.itr << c.fd;
    // The camera's own frame lands on the capture target first; the blur's draws follow it.
    ASSERT_GE(draws.size(), c.draws.size());
    // Compares only the last draws, since the camera's own come earlier. The size check above
    // keeps the start iterator inside the vector, and the cast makes the offset signed.
    const std::vector<Size> tail(draws.end() - static_cast<long>(c.draws.size()), draws.end());
    EXPECT_EQ(tail, c.draws) << c.dist << c.itr << c.fd;
    EXPECT_EQ(Held(), 1u) << "every temporary but the last is released";
    // The capture must leave the camera without a target, or its later frames would go on being
    // drawn into a texture.
    EXPECT_EQ(camera->TargetTexture(), nullptr);
    // Returned by hand because this snapshot was never handed to the widget; otherwise Held()
    // would read 2 in the next case.
    engine::RenderTexture::ReleaseTemporary(snapshot);
    engine::Object::DestroyImmediate(&blur.GetSceneObject());
  }
  // The offset is the first argument less one: 2 gives 1 and 4 gives 3. Passes 0 and 2 sample
  // along the diagonals, pass 1 along the axes.
  EXPECT_EQ(GNewUIBlur::BlurOffsets(2, 0), glm::vec4(1, 1, 1, -1));
  EXPECT_EQ(GNewUIBlur::BlurOffsets(2, 1), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(GNewUIBlur::BlurOffsets(4, 2), glm::vec4(3, 3, 3, -3));
}

// The snapshot is taken at the first frame end and revealed at the second. Until then the image
// stays fully transparent, even once the texture is assigned.
TEST_F(DialogBackdropTest, TheSnapshotShowsTwoFrameEndsAfterEnabling) {
  GNewUIBlur& blur = Backdrop();
  blur.GetSceneObject().SetActive(true);
  EXPECT_EQ(image->Color(), glm::vec4(0.0f));
  EXPECT_TRUE(blur.IsShowing());
  scene.h.Step();
  ASSERT_NE(blur.Snapshot(), nullptr);
  EXPECT_EQ(image->GetRenderTexture(), blur.Snapshot());
  // With the widget's default settings the 1280 wide screen is reduced by 8 in total, giving 160.
  EXPECT_EQ(blur.Snapshot()->Width(), 1280 / 8);
  EXPECT_EQ(image->Color(), glm::vec4(0.0f));
  scene.h.Step();
  EXPECT_EQ(image->Color(), glm::vec4(1.0f));
  EXPECT_FALSE(blur.IsShowing());
  EXPECT_EQ(Held(), 1u);
  blur.GetSceneObject().SetActive(false);
  EXPECT_EQ(blur.Snapshot(), nullptr);
  EXPECT_EQ(Held(), 0u);
}

// Interrupts the routine between capture and reveal, where a texture is already held but not yet
// visible.
TEST_F(DialogBackdropTest, DisablingBeforeTheSecondFrameEndHoldsNothingAndAFreshEnableRetakes) {
  GNewUIBlur& blur = Backdrop();
  blur.GetSceneObject().SetActive(true);
  scene.h.Step();
  const engine::RenderTexture* first = blur.Snapshot();
  ASSERT_NE(first, nullptr);
  blur.GetSceneObject().SetActive(false);
  EXPECT_EQ(Held(), 0u);
  EXPECT_FALSE(blur.IsShowing());
  // Three steps are more than the two the routine needs, so one that was still running would have
  // turned the image white by now.
  scene.h.Step(3);
  EXPECT_EQ(image->Color(), glm::vec4(0.0f));  // the stopped routine never showed it
  blur.GetSceneObject().SetActive(true);
  scene.h.Step(2);
  EXPECT_NE(blur.Snapshot(), nullptr);
  EXPECT_EQ(image->Color(), glm::vec4(1.0f));
  EXPECT_EQ(Held(), 1u);
  // Enabled again while showing: the old snapshot goes before the new one is taken.
  blur.GetSceneObject().SetActive(false);
  blur.GetSceneObject().SetActive(true);
  scene.h.Step(2);
  EXPECT_EQ(Held(), 1u);
  // Destroying an enabled backdrop must release its snapshot just as disabling does.
  engine::Object::DestroyImmediate(&blur.GetSceneObject());
  EXPECT_EQ(Held(), 0u);
}

// A missing camera must not leave the backdrop invisible: the image still turns white after two
// frames, with no snapshot taken and no texture held.
TEST_F(DialogBackdropTest, WithoutACameraTheImageTurnsWhiteWithItsOwnTexture) {
  GNewUIBlur& blur = Backdrop();
  blur._UICamera = nullptr;
  // The camera object goes as well as the field, so the widget cannot find it in the scene either.
  engine::Object::DestroyImmediate(camera);
  blur.GetSceneObject().SetActive(true);
  scene.h.Step(2);
  EXPECT_EQ(blur.Snapshot(), nullptr);
  EXPECT_EQ(image->GetRenderTexture(), nullptr);
  EXPECT_EQ(image->Color(), glm::vec4(1.0f));
  EXPECT_EQ(Held(), 0u);
}

// Two rounds are needed because the first leaves the scale at 1; only the second proves that
// showing resets it to 0.
TEST_F(DialogBackdropTest, APopupRestartsFromZeroEachTimeItIsShown) {
  auto& object = scene.h.CreateObject("Dialog", &scene.canvas->GetTransform());
  object.SetActive(false);
  auto& popup = object.AddComponent<GPopup>();
  for (int show = 0; show < 2; ++show) {
    object.SetActive(true);
    EXPECT_EQ(object.GetTransform().LocalScale(), glm::vec3(0.0f)) << show;
    scene.h.Step();
    EXPECT_NE(object.GetTransform().LocalScale().x, 1.0f) << show;
    EXPECT_TRUE(popup.IsPopping());
    // Together with the step before it, 0.3 seconds is enough for the pop to finish.
    scene.h.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, 1.0f) << show;
    EXPECT_FALSE(popup.IsPopping());
    object.SetActive(false);
  }
  // Hidden mid-pop, it is left at full size with no tween running; shown again, it starts over.
  object.SetActive(true);
  scene.h.Step();
  object.SetActive(false);
  EXPECT_EQ(object.GetTransform().LocalScale(), glm::vec3(1.0f));
  EXPECT_FALSE(popup.IsPopping());
  // A tween that survived the hide would move the scale during this step.
  scene.h.Step();
  EXPECT_EQ(object.GetTransform().LocalScale(), glm::vec3(1.0f));
  object.SetActive(true);
  EXPECT_EQ(object.GetTransform().LocalScale(), glm::vec3(0.0f));
}

// The fitter sits on the text and resizes a separate frame, adding a fixed margin to the content's
// size.
TEST_F(DialogBackdropTest, AResizedFrameFollowsTheContentButNotBelowItsDesignedSize) {
  auto& frame = scene.h.CreateObject("Frame", &scene.canvas->GetTransform());
  auto& frameRect = ui::EnsureRectTransform(frame);
  auto& text = scene.h.CreateObject("Text", &scene.canvas->GetTransform());
  auto& textRect = ui::EnsureRectTransform(text);
  text.SetActive(false);
  auto& resizer = text.AddComponent<GResizer>();
  resizer._TargetRect = &frameRect;
  resizer._TextSize = {100, 30};
  resizer._TargetSize = {140, 60};
  text.SetActive(true);
  // The margin is _TargetSize less _TextSize: 140 - 100 = 40 and 60 - 30 = 30.
  EXPECT_EQ(resizer.Offset(), glm::vec2(40, 30));
  struct Case {
    glm::vec2 content, frame;
  };
  // Width is content plus 40 but at least 100, the _TextSize width: 300 gives 340, while 50 gives
  // 90 and is raised to 100. Height is content plus 30 with no such floor, so 10 gives 40 and 0
  // gives 30.
  const Case cases[] = {
      {{300, 80}, {340, 110}},
      {{50, 10}, {100, 40}},  // shrunk below the designed size: x held at 100
      {{20, 0}, {100, 30}},
  };
  for (const Case& c : cases) {
    // No frame is stepped before the check, so the frame has to follow within the size change
    // itself.
    textRect.SetSizeDelta(c.content);
    EXPECT_EQ(frameRect.SizeDelta(), c.frame) << c.content.x << "x" << c.content.y;
  }
}

}  // namespace
}  // namespace client::test
