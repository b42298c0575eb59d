// The tutorial masks: the "_Rect" values, the slide-in and its reset, and a mask over a button.
#include <gtest/gtest.h>

#include "support/UiFixture.h"
#include "core/scene/Main.h"
#include "ui/GButton.h"
#include "ui/UIGuideMask.h"
#include "ui/UiFrameworkTypes.h"

namespace {

using client::UIGuideMaskTrsSet;
namespace ui = engine::ui;

class GuideMaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client::RegisterUiFrameworkTypes();
    auto& rect = ui::EnsureRectTransform(*scene.canvas);
    client::Main::UIRootCanvas = &rect;
    target = &scene.Box("Btn_Next", {640, 360}, {128, 72});
    auto& maskObject = scene.Box("Mask", {640, 360}, {1280, 720});
    set = &maskObject.AddComponent<UIGuideMaskTrsSet>();
  }
  void TearDown() override { client::Main::Reset(); }
  uitest::UiScene scene{0.25f};
  engine::SceneObject* target = nullptr;
  UIGuideMaskTrsSet* set = nullptr;
};

void ExpectNear(const glm::vec4& a, const glm::vec4& b) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 1e-4f) << i;
}

TEST_F(GuideMaskTest, HoleJumpsOrClosesInOnTheTarget) {
  const glm::vec4 hole{0.45f, 0.45f, 0.45f, 0.45f};
  set->SetMaskTrs(target);
  ExpectNear(set->Rect(), hole);

  set->MaskTrsReset();
  set->IsLerp = true;
  set->SetMaskTrs(target);
  ExpectNear(set->Rect(), {0, 0, 1, 1});  // sliding: nothing written until the first frame
  scene.h.Step();
  ExpectNear(set->Rect(), hole * 0.25f);
  for (int i = 0; i < 3; ++i) scene.h.Step();
  ExpectNear(set->Rect(), hole);
  EXPECT_FALSE(set->IsLerp);
  scene.h.Step();
  ExpectNear(set->Rect(), hole);

  // A reset mid-slide stops it.
  set->IsLerp = true;
  set->SetMaskTrs(target);
  scene.h.Step();
  set->MaskTrsReset();
  scene.h.Step();
  ExpectNear(set->Rect(), {0, 0, 1, 1});

  // No slide-in time: the first frame jumps.
  set->_MaxTime = 0.0f;
  set->IsLerp = true;
  set->SetMaskTrs(target);
  scene.h.Step();
  ExpectNear(set->Rect(), hole);
}

TEST_F(GuideMaskTest, FullScreenMaskLetsTheButtonBeneathClick) {
  // The hole's image of the other mask takes no touches here; the graphic mask is what is tested.
  set->GetSceneObject().GetComponent<ui::Image>()->SetRaycastTarget(false);
  auto& button = target->AddComponent<client::GButton>();
  int clicks = 0;
  button.OnClick = [&clicks](engine::SceneObject*) { ++clicks; };
  auto& maskObject = scene.h.CreateObject("GuideMask", &scene.canvas->GetTransform());
  ui::EnsureRectTransform(maskObject).SetSizeDelta({1280, 720});
  auto& mask = maskObject.AddComponent<client::UIGuideMask>();
  mask.DesignResolution = {1920.7f, 1080.2f};
  mask.LeftOffset = {0.1f, 192.0f};
  mask.BottomOffset = {0.0f, 108.0f};
  mask.TopOffset = {0.25f, 0.0f};
  mask.UpdateMaterialRect();
  ExpectNear(mask.Rect(), {0.2f, 0.1f, 1.0f, 0.75f});
  ExpectNear(mask.GetMaterial()->GetVector("_Rect").value(), {0.2f, 0.1f, 1.0f, 0.75f});
  scene.Tap({640, 360});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
