// Floating combat text: the style lists by language, the id range, styles read once (and kept
// absent), the life of a text and its return to the pool, its motions and background, the
// arc and parabola paths, and nothing shown without a live main camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "support/UiFixture.h"
#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/bundles/Sprite.h"
#include "engine/bundles/Texture2D.h"
#include "engine/physics/Camera.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UiFrameworkTypes.h"
#include "ui/hud/GBMFontAndMotionTextModel.h"
#include "ui/hud/HUDText.h"
#include "ui/hud/HUDTextMan.h"
#include "ui/widgets/Images.h"

namespace {

namespace fs = std::filesystem;
namespace ui = engine::ui;
using client::GMotionCurveModel;
using client::GMotionParaCurveModel;
using client::HUDText;
using client::HUDTextMan;
using client::Main;

// Fields are bound by object and component name, so renaming Label or BG means changing both the
// child and the references to it. The tests reach Label, _NodeBG, ImageGrpBG and CanvasGrp through
// these bindings.
constexpr const char* kTextObject = R"({
  "name": "HUDText", "layer": 5,
  "transform": {"type": "RectTransform"},
  "components": [
    {"type": "CanvasGroup"},
    {"type": "HUDText", "fields": {
      "Label": {"component": "Text", "object": "Label"},
      "_NodeBG": {"object": "BG"},
      "ImageGrpBG": {"component": "GImageGroup", "object": "BG"},
      "CanvasGrp": {"component": "CanvasGroup", "object": ""}}}],
  "children": [
    {"name": "Label", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]},
    {"name": "BG", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}, {"type": "GImageGroup"}]}]
})";

// Fades out after a second, rises 50 units, grows to 1.5 times its font scale.
constexpr const char* kNormalStyle = R"({"type": "GBMFontAndMotionTextModel", "record": {
  "_Offset": [0, 40], "_FontScale": 2, "_BGType": -1,
  "_Font": {"Name": "Damage", "FontSize": 24, "Ranges": [{"First": 48, "Last": 57, "Advance": 0.6}]},
  "_MotionList": [
    {"Type": "GMotionAlphaModel", "_Duration": 0.5, "_Delay": 1.0, "_Alpha": 0},
    {"Type": "GMotionLinearModel", "_Duration": 1.0, "_Offset": [0, 50, 0]},
    {"Type": "GMotionScaleModel", "_Duration": 0.5, "_Scale": 1.5},
    {"Type": "GMotionNoSuchModel", "_Duration": 0.5}]}})";
// Served as id 1. It differs from the plain style in its layer and in showing background picture
// 0.
constexpr const char* kTopStyle = R"({"type": "GBMFontAndMotionTextModel", "record": {"_IsOnTopLayer": true, "_BGType": 0}})";
// An empty record leaves each field at its default. The tests count on those defaults giving no
// font, the lower layer and a hidden background.
constexpr const char* kPlainStyle = R"({"type": "GBMFontAndMotionTextModel", "record": {}})";

// Gives each test its own resource folder, a camera and a HUD with two layers. Only the styles for
// ids 0, 1 and 26, and the Korean one for id 9, are written beforehand; tests that need an absent
// or broken style pick other ids.
class HudTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Several tests search the logged text, so the level is opened fully before anything is read.
    client::NiloDebuger::SetGameLogLevel(client::LogLevel::All);
    client::RegisterUiFrameworkTypes();
    ui::Text::RegisterType();
    ui::Image::RegisterType();
    ui::CanvasGroup::RegisterType();
    // The handler captures this fixture, so it must be removed in TearDown before the fixture goes
    // away.
    logs = engine::Log::AddHandler([this](const std::string& text, const std::string&, engine::LogType) { logged += text + "\n"; });
    // Process id plus test name keeps test processes running side by side from sharing, or
    // deleting, each other's files.
    root = fs::temp_directory_path() /
           ("hudtext-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    Write("UI/HUDText.json", kTextObject);
    Write("MotionConfig/attack_normal.json", kNormalStyle);
    Write("MotionConfig/attack_crit.json", kTopStyle);
    Write("MotionConfig/attack_elem_thunder_c.json", kPlainStyle);
    Write("MotionConfig/attack_xishou_kr.json", kPlainStyle);
    scene.h.Engine().GetResources().SetRoot(root);

    // The camera keeps its default placement. The tests rely on (0, 0, 10) lying straight ahead of
    // it, and so landing in the middle of the HUD.
    auto& eye = scene.h.CreateObject("MainCamera");
    camera = &eye.AddComponent<engine::Camera>();
    Main::Main3DCamera = camera;
    auto& hud = scene.h.CreateObject("Panel_HUD", &scene.canvas->GetTransform());
    ui::EnsureRectTransform(hud).SetSizeDelta({1920.0f, 1080.0f});
    // Creation order fixes the child index: Layer is 0 and TopLayer is 1, which is how the Layer()
    // helper and the layer checks tell them apart.
    for (const char* layer : {"Layer", "TopLayer"}) ui::EnsureRectTransform(scene.h.CreateObject(layer, &hud.GetTransform()));
    man = &hud.AddComponent<HUDTextMan>();
    // This hook is static and so shared between tests; it is cleared here and again in TearDown so
    // that no test inherits another's language.
    HUDTextMan::UserLanguageCode = nullptr;
    man->Init();
  }
  void TearDown() override {
    engine::Log::RemoveHandler(logs);
    HUDTextMan::UserLanguageCode = nullptr;
    Main::Reset();
    fs::remove_all(root);
  }
  // Replaces the file if it exists, which lets a test change a style after it has been read.
  // Missing folders are made first because ofstream does not create them.
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
  }
  engine::Transform& Layer(std::size_t index) { return *man->GetTransform().GetChild(index); }
  // The texts on show: under a layer, switched on and not parked off the screen.
  std::vector<HUDText*> Shown() {
    // Idle texts stay children of their layer, so being under a layer does not prove a text is
    // visible. The result runs through layer 0 and then layer 1 in child order, not in order of
    // showing.
    std::vector<HUDText*> shown;
    for (std::size_t layer = 0; layer < 2; ++layer) {
      for (std::size_t i = 0; i < Layer(layer).ChildCount(); ++i) {
        engine::SceneObject& object = Layer(layer).GetChild(i)->GetSceneObject();
        auto* text = object.GetComponent<HUDText>();
        // Exact comparison of floats works here because parking assigns kParkedX outright rather
        // than computing a position.
        if (text != nullptr && object.ActiveSelf() && text->RectTrans().AnchoredPosition3D().x != HUDTextMan::kParkedX) {
          shown.push_back(text);
        }
      }
    }
    return shown;
  }
  // Shows one text and answers it: the one shown now that was not before.
  HUDText& ShowOne(int id = 0, const glm::vec3& at = {0.0f, 0.0f, 10.0f}) {
    // Compares the lists before and after by pointer. A pooled text still counts as new, since it
    // was parked, and therefore not listed, before the call.
    const auto before = Shown();
    man->ShowText("123", at, id);
    for (HUDText* text : Shown()) {
      if (std::find(before.begin(), before.end(), text) == before.end()) return *text;
    }
    ADD_FAILURE() << "nothing new shown";
    return *before.front();
  }

  uitest::UiScene scene;
  // Both pointers are borrowed: the components belong to objects of the scene and must not be
  // deleted here.
  engine::Camera* camera = nullptr;
  HUDTextMan* man = nullptr;
  fs::path root;
  engine::Log::HandlerId logs{};
  // Grows through the whole test, so clear it before an action whose messages are to be checked.
  std::string logged;
};

// An id is an index into the list for a language. Id 9 shows the variants: a suffix for KR and TW,
// none for CN. Other ids, such as 8 for KR and 15 for TW, keep the common name, and so do the
// empty code and EN in the cases below.
TEST_F(HudTextTest, ListsFollowTheLanguageCode) {
  struct Case {
    const char* code;
    int id;
    const char* path;
  };
  const Case cases[] = {
      {"CN", 0, "MotionConfig/attack_normal"},
      {"CN", 5, "MotionConfig/hitrecoverey"},
      {"CN", 9, "MotionConfig/attack_xishou"},
      {"KR", 9, "MotionConfig/attack_xishou_kr"},
      {"TW", 9, "MotionConfig/attack_xishou_tw"},
      {"TW", 14, "MotionConfig/under_attack_daduan_tw"},
      {"KR", 8, "MotionConfig/get_exp_profession"},
      {"TW", 15, "MotionConfig/attack_elem_light"},
      {"", 26, "MotionConfig/attack_elem_thunder_c"},
      {"EN", 12, "MotionConfig/under_attack_gedang"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(man->ConfigFilesFor(c.code)[static_cast<std::size_t>(c.id)], c.path) << c.code << " " << c.id;
  }
  // Only the "_kr" style of id 9 is packaged: the code decides whether it shows.
  HUDTextMan::UserLanguageCode = [] { return std::string("CN"); };
  man->ShowText("9", {0, 0, 10}, 9);
  EXPECT_TRUE(Shown().empty());
  // The failed lookup under CN has left id 9 cached as absent. Without Clear the KR request would
  // find that entry and show nothing, although its file exists.
  man->Clear();
  HUDTextMan::UserLanguageCode = [] { return std::string("KR"); };
  man->ShowText("9", {0, 0, 10}, 9);
  EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(HudTextTest, IdsOutsideTheListShowNothing) {
  // 27 is the first id past the end, as 26 still shows further down; -1 checks the lower bound.
  for (const int id : {27, -1, 1000}) {
    logged.clear();
    man->ShowText("5", {0, 0, 10}, id);
    EXPECT_EQ(logged.find("HUD Text Config id is wrong"), std::string::npos) << id;
    // A refused id leaves no cache entry, unlike a valid id whose file is absent.
    EXPECT_FALSE(man->IsStyleCached(id));
  }
  EXPECT_TRUE(Shown().empty());
  logged.clear();
  man->ShowText("5", {0, 0, 10}, 26);
  EXPECT_EQ(logged.find("HUD Text Config id is wrong"), std::string::npos);
  EXPECT_EQ(Shown().size(), 1u);
  man->ShowText("", {0, 0, 10}, 26);
  EXPECT_EQ(Shown().size(), 1u) << "an empty text shows nothing";
}

// Id 2 reads under_attack_crit, which SetUp does not write. The cache has to remember failure as
// well as success, so writing the file later changes nothing until Clear forgets the entry.
TEST_F(HudTextTest, StylesAreReadOnceAndKeptAbsentUntilCleared) {
  man->ShowText("7", {0, 0, 10}, 2);
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(man->IsStyleCached(2));
  Write("MotionConfig/under_attack_crit.json", kPlainStyle);
  man->ShowText("7", {0, 0, 10}, 2);
  EXPECT_TRUE(Shown().empty()) << "the absent style is kept until Clear";
  man->Clear();
  EXPECT_FALSE(man->IsStyleCached(2));
  man->ShowText("7", {0, 0, 10}, 2);
  EXPECT_EQ(Shown().size(), 1u);

  // A file read once is not read again, even when it changes.
  Write("MotionConfig/under_attack_crit.json", "not json");
  // A second read would meet the broken JSON and show nothing; the count rising from 1 to 2 proves
  // that the cached style was used.
  man->ShowText("8", {0, 0, 10}, 2);
  EXPECT_EQ(Shown().size(), 2u);
}

// Four different failures: cut-off JSON, a key the record does not accept, a string where a number
// belongs, and a record of another type. Each must log both the file's path and the reason, and
// leave the screen empty.
TEST_F(HudTextTest, BadStylesAreLoggedAndShowNothing) {
  struct Case {
    int id;
    const char* file;
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {3, "under_attack_normal", "{", "is not JSON"},
      {4, "heal", R"({"type": "GBMFontAndMotionTextModel", "record": {"_FontSize": 3}})", "cannot be read"},
      {6, "get_coin", R"({"type": "GBMFontAndMotionTextModel", "record": {"_BGType": "one"}})", "cannot be read"},
      {7, "get_exp", R"({"type": "GTextEmotionAssets", "record": {}})", "cannot be read"},
  };
  for (const Case& c : cases) {
    Write(std::string("MotionConfig/") + c.file + ".json", c.text);
    logged.clear();
    man->ShowText("1", {0, 0, 10}, c.id);
    EXPECT_NE(logged.find(std::string("MotionConfig/") + c.file), std::string::npos) << c.file << "\n" << logged;
    EXPECT_NE(logged.find(c.error), std::string::npos) << c.file << "\n" << logged;
  }
  EXPECT_TRUE(Shown().empty());
}

TEST_F(HudTextTest, ATextLivesTwoSecondsThenGoesBackToThePool) {
  // The last motion listed in this style, GMotionNoSuchModel, does not stop the text from showing
  // or the other motions from running.
  HUDText& text = ShowOne(0);
  engine::SceneObject& object = text.GetSceneObject();
  EXPECT_EQ(&object.GetTransform().Parent()->GetSceneObject(), &Layer(0).GetSceneObject());
  // The point straight ahead is the screen's centre, the HUD's (960, 540), raised by the offset.
  EXPECT_NEAR(object.GetTransform().LocalPosition().x, 960.0f, 1e-2f);
  // 540 for the centre plus the style's offset of 40 gives 580.
  EXPECT_NEAR(object.GetTransform().LocalPosition().y, 580.0f, 1e-2f);
  ASSERT_NE(text.Label.Get(), nullptr);
  EXPECT_EQ(text.Label->GetText(), "123");
  ASSERT_NE(text.Label->GetFont(), nullptr);
  EXPECT_EQ(text.Label->GetFont()->Name(), "Damage");
  EXPECT_EQ(object.GetTransform().LocalScale(), glm::vec3(2.0f));
  // Taken before any stepping, since the linear motion moves the text away from this height.
  const float startY = object.GetTransform().Position().y;

  // At 1.2 s the rise (1.0 s) and the growth (0.5 s) are over, giving 50 units and a scale of 2 ×
  // 1.5 = 3. The fade starts at 1.0 s and lasts 0.5 s, so it is only part done.
  scene.h.StepSeconds(1.2f);
  EXPECT_TRUE(text.IsLiving());
  EXPECT_NEAR(object.GetTransform().Position().y, startY + 50.0f, 1e-3f);
  EXPECT_NEAR(object.GetTransform().LocalScale().x, 3.0f, 1e-4f);
  EXPECT_LT(text.CanvasGrp->Alpha(), 1.0f);
  // Now at 1.7 s. The fade ended at 1.5 s, yet the text still counts as shown: its life is timed
  // on its own and does not end with its motions.
  scene.h.StepSeconds(0.5f);
  EXPECT_NEAR(text.CanvasGrp->Alpha(), 0.0f, 1e-4f);
  EXPECT_EQ(Shown().size(), 1u);

  // 1.2 + 0.5 + 0.4 = 2.1 s, just past the two-second life.
  scene.h.StepSeconds(0.4f);
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(text.IsLiving());
  EXPECT_EQ(text.RectTrans().AnchoredPosition3D(), glm::vec3(HUDTextMan::kParkedX, 0.0f, 0.0f));
  // Scale, alpha and font must be back to neutral, or the next style to use this text would
  // inherit a tripled size or full transparency.
  EXPECT_EQ(object.GetTransform().LocalScale(), glm::vec3(1.0f));
  EXPECT_FLOAT_EQ(text.CanvasGrp->Alpha(), 1.0f);
  EXPECT_EQ(text.Label->GetFont(), nullptr);
  // A tween left running would go on moving or fading the object after it is handed out again.
  EXPECT_FALSE(engine::tween::TweenManager::Of(scene.h.Engine()).IsTweening(engine::ObjectRef(&object)));
  EXPECT_EQ(man->IdleTexts(), 1);

  // The parked text is the next one shown.
  EXPECT_EQ(&ShowOne(26), &text);
  EXPECT_EQ(man->IdleTexts(), 0);
  EXPECT_EQ(text.Label->GetFont(), nullptr) << "a style without a font leaves none";
}

TEST_F(HudTextTest, ThePoolKeepsAtMostTenIdleTexts) {
  // All twelve start in the same frame and so expire together. Ten are kept idle and the other two
  // are destroyed.
  for (int i = 0; i < 12; ++i) man->ShowText(std::to_string(i), {0, 0, 10}, 26);
  ASSERT_EQ(Shown().size(), 12u);
  scene.h.StepSeconds(2.1f);
  scene.h.Step();  // destroyed objects leave at the end of the frame
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(man->IdleTexts(), 10);
  EXPECT_EQ(Layer(0).ChildCount(), 10u);
  // Clear also destroys the idle texts; as before, a step is needed before the child count drops.
  man->Clear();
  scene.h.Step();
  EXPECT_EQ(man->IdleTexts(), 0);
  EXPECT_EQ(Layer(0).ChildCount(), 0u);
}

TEST_F(HudTextTest, TopLayerAndBackgroundFollowTheStyle) {
  HUDText& text = ShowOne(1);
  EXPECT_EQ(text.GetTransform().Parent(), &Layer(1));
  // The background is shown or hidden through its scale, so its active state says nothing about
  // it.
  EXPECT_EQ(text._NodeBG->GetTransform().LocalScale(), glm::vec3(1.0f)) << "_BGType 0 shows the background";
  HUDText& plain = ShowOne(26);
  EXPECT_EQ(plain.GetTransform().Parent(), &Layer(0));
  EXPECT_EQ(plain._NodeBG->GetTransform().LocalScale(), glm::vec3(0.0f)) << "_BGType -1 hides it";

  // The picture shown is the group's picture of that number.
  auto texture = std::make_shared<engine::Texture2D>("atlas", engine::TextureFormat::RGBA32, 4, 4,
                                                     std::vector<uint8_t>(4 * 4 * 4, 255));
  const auto first = std::make_shared<engine::Sprite>("first", texture, engine::SpriteRect{0, 0, 2, 2});
  const auto second = std::make_shared<engine::Sprite>("second", texture, engine::SpriteRect{2, 2, 2, 2});
  // Replaces the group's pictures, so that _BGType can be checked as an index into this list: 1
  // picks second, 0 picks first.
  plain.ImageGrpBG->_Sprites = {first, second};
  client::GBMFontAndMotionTextModel style;
  style._BGType = 1;
  // Calls Show on the text directly with a style built in memory, bypassing the manager's files
  // and cache. Showing again on a living text must replace the earlier picture.
  plain.Show("9", {0, 0, 0}, style);
  EXPECT_EQ(plain._NodeBG->GetComponent<ui::Image>()->OverrideSprite(), second);
  style._BGType = 0;
  plain.Show("9", {0, 0, 0}, style);
  EXPECT_EQ(plain._NodeBG->GetComponent<ui::Image>()->OverrideSprite(), first);
}

TEST_F(HudTextTest, NothingShowsWithoutALiveMainCamera) {
  // Id 0 has a valid style, so only the camera can be holding the text back: first switched off,
  // then missing altogether.
  camera->SetEnabled(false);
  man->ShowText("1", {0, 0, 10}, 0);
  EXPECT_TRUE(Shown().empty());
  camera->SetEnabled(true);
  Main::Main3DCamera = nullptr;
  man->ShowText("1", {0, 0, 10}, 0);
  EXPECT_TRUE(Shown().empty());
  // The camera is checked before the style lookup, so calls made without one leave the cache
  // untouched.
  EXPECT_FALSE(man->IsStyleCached(0)) << "nothing is read either";
  Main::Main3DCamera = camera;
  man->ShowText("1", {0, 0, 10}, 0);
  EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(HudTextTest, ATextDestroyedMidLifeStopsItsTimer) {
  int completed = 0;
  HUDText& text = ShowOne(0);
  // OnComplete is static and already returns texts to the pool. The wrapper counts and then passes
  // the call on; without that, the idle count below would stay at 0.
  const auto recycle = HUDText::OnComplete;
  HUDText::OnComplete = [&](HUDText& t) {
    ++completed;
    recycle(t);
  };
  engine::Object::Destroy(&text.GetSceneObject());
  ShowOne(0);
  // Long enough for both two-second lives to end. If the destroyed text's timer still ran, the
  // count would be 2.
  scene.h.StepSeconds(2.5f);
  EXPECT_EQ(completed, 1) << "only the text still alive ends its life";
  EXPECT_EQ(man->IdleTexts(), 1);
  // Must be restored before the test returns: the lambda refers to the locals completed and
  // recycle, while the static outlives them.
  HUDText::OnComplete = recycle;
}

TEST_F(HudTextTest, WorldPointsMapIntoTheHud) {
  struct Case {
    glm::vec3 world;
    glm::vec2 hud;
  };
  // Half the width of the view at depth 10: depth × tan(half the vertical angle) is the half
  // height, and the aspect turns it into a half width. With 60 degrees and 16:9 that would be
  // about 10.26. Points at plus and minus this distance must land on the HUD's right and left
  // edges.
  const float halfWidth = 10.0f * std::tan(glm::radians(camera->FieldOfView() * 0.5f)) * camera->Aspect();
  for (const Case c : {Case{{0, 0, 10}, {960, 540}}, Case{{halfWidth, 0, 10}, {1920, 540}}, Case{{-halfWidth, 0, 10}, {0, 540}}}) {
    const glm::vec3 at = man->TranslatePosToUIPos(c.world);
    EXPECT_NEAR(at.x, c.hud.x, 0.05f) << c.world.x;
    EXPECT_NEAR(at.y, c.hud.y, 0.05f) << c.world.x;
    // Depth is dropped entirely: the world z of 10 must not reach the HUD position.
    EXPECT_EQ(at.z, 0.0f);
  }
}

// A density of 4 cuts the half circle into four 45-degree steps, hence five points. With radius 2
// and start (1, 2), going right, the centre is (3, 2), the top (3, 4) and the end (5, 2). Going
// left mirrors x about the start and ends at (-3, 2). The start's z is kept throughout.
TEST(HudTextPaths, HalfCircleLeavesUpwardsAndEndsTwoRadiiAside) {
  GMotionCurveModel curve;
  curve._Radius = 2.0f;
  curve._Density = 4;
  struct Case {
    GMotionCurveModel::CurveDirection direction;
    float side;
  };
  for (const Case c : {Case{GMotionCurveModel::CurveDirection::Right, 1.0f}, Case{GMotionCurveModel::CurveDirection::Left, -1.0f}}) {
    curve._FloatingDirection = c.direction;
    const auto points = curve.GetCurvePath({1.0f, 2.0f, 3.0f});
    ASSERT_EQ(points.size(), 5u);
    const glm::vec3 expected[] = {{1, 2, 3}, {1 + c.side * (2 - std::sqrt(2.0f)), 2 + std::sqrt(2.0f), 3},
                                  {1 + c.side * 2, 4, 3}, {1 + c.side * (2 + std::sqrt(2.0f)), 2 + std::sqrt(2.0f), 3},
                                  {1 + c.side * 4, 2, 3}};
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(points[i].x, expected[i].x, 1e-5f) << i;
      EXPECT_NEAR(points[i].y, expected[i].y, 1e-5f) << i;
      EXPECT_EQ(points[i].z, 3.0f);
    }
  }
  curve._Density = 0;  // would divide by zero
  const auto straight = curve.GetCurvePath({0, 0, 0});
  // Only the two ends remain. The direction is still Left from the loop, so the end lies two radii
  // to the left: -2 × 2 = -4.
  ASSERT_EQ(straight.size(), 2u);
  EXPECT_NEAR(straight[1].x, -4.0f, 1e-5f);
  EXPECT_TRUE(std::isfinite(straight[1].y));
}

TEST(HudTextPaths, ParabolaStartsAtTheSourceAndBendsToItsSide) {
  GMotionParaCurveModel para;
  para._EndX = 4.0f;
  para._Density = 4;
  para._K = 0.5f;
  // A fixed seed keeps the draws the same from run to run.
  engine::Random random(7);
  for (const auto direction : {GMotionCurveModel::CurveDirection::Right, GMotionCurveModel::CurveDirection::Left}) {
    para._Direction = direction;
    const float side = direction == GMotionCurveModel::CurveDirection::Right ? 1.0f : -1.0f;
    const auto points = para.GetParaCurvePath({1.0f, 2.0f, 3.0f}, random);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[0], glm::vec3(1.0f, 2.0f, 0.0f)) << "point 0 whatever the direction";
    for (int i = 1; i <= 4; ++i) {
      const auto& p = points[static_cast<std::size_t>(i)];
      EXPECT_NEAR(p.x, 1.0f + side * static_cast<float>(i), 1e-5f);
      // Height follows _K × x², measured from the source. For i = 2 that is 0.5 × 4 = 2, so y is
      // 4; squaring makes it rise the same way on both sides.
      EXPECT_NEAR(p.y, 2.0f + 0.5f * static_cast<float>(i * i), 1e-5f);
      EXPECT_EQ(p.z, 3.0f);
    }
  }
  // A start of 1 and the rest of the way in four steps of 0.75.
  para._StartX = 1.0f;
  para._Direction = GMotionCurveModel::CurveDirection::Right;
  // This overload takes a plain number in place of the generator, so the result is exact.
  const auto shifted = para.GetParaCurvePath({0.0f, 0.0f, 0.0f}, 0.0f);
  EXPECT_EQ(shifted[0], glm::vec3(1.0f, 0.5f, 0.0f));
  // Points after the first are measured from the curve's own start: x is 0.75 × i and y is 0.5 ×
  // ((1 + x)² - 1). For i = 1 that is 0.5 × (3.0625 - 1) = 1.03125, and for i = 4, where x is 3,
  // it is 0.5 × 15 = 7.5.
  EXPECT_NEAR(shifted[1].x, 0.75f, 1e-6f);
  EXPECT_NEAR(shifted[1].y, 1.03125f, 1e-6f);
  EXPECT_NEAR(shifted[4].y, 7.5f, 1e-5f);
  // The random range moves the start within it.
  para._RandomRange = {1.0f, 2.0f};
  // The draw of 1 to 2 is added to _StartX, still 1, so each start must lie between 2 and 3.
  // Repeating it samples the range instead of trusting one draw.
  for (int i = 0; i < 20; ++i) {
    const float x = para.GetParaCurvePath({0, 0, 0}, random)[0].x;
    EXPECT_GE(x, 2.0f);
    EXPECT_LE(x, 3.0f);
  }
}

}  // namespace
