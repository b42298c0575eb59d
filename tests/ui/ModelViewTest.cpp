// The model view widget: rig slots and their places, the camera placement and posing, the
// texture fitting and its alpha mask, the grounds, the pointer, and rigs going back to their
// timed pool and coming out of it again.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <glm/geometric.hpp>

#include "support/UiFixture.h"
#include "assets/TimedPoolManager.h"
#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/bundles/Material.h"
#include "engine/physics/Camera.h"
#include "engine/physics/LayerMask.h"
#include "core/scene/Main.h"
#include "fx/post/PostProcessChain.h"
#include "ui/UiFrameworkTypes.h"
#include "ui/widgets/GImageModel.h"

namespace {

namespace fs = std::filesystem;
namespace ui = engine::ui;
using client::GImageModel;

// The smallest complete rig: a stage with platform and ground, and a node with a camera on it. The
// shadow under the ground is present so that its own switch can be tested.
constexpr const char* kRig = R"({
  "name": "GUICamera",
  "children": [
    {"name": "Stage", "children": [
      {"name": "Platform"},
      {"name": "Ground", "children": [{"name": "Shadow"}]}]},
    {"name": "UICamera", "components": [{"type": "Camera"}]}]
})";
// The UICamera node is there but has no Camera component, so loading succeeds and only the check
// for the component fails.
constexpr const char* kRigWithoutCamera = R"({"name": "GUICamera", "children": [
  {"name": "Stage", "children": [{"name": "Platform"}, {"name": "Ground"}]}, {"name": "UICamera"}]})";

bool Near(float a, float b) { return std::fabs(a - b) < 1e-4f; }

class ModelViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // All log levels are on, because some tests look for messages in `logged`.
    client::NiloDebuger::SetGameLogLevel(client::LogLevel::All);
    client::RegisterUiFrameworkTypes();
    engine::Camera::RegisterType();
    GImageModel::ResetShared();
    GImageModel::TuningValues() = {2, 5, 180.0f};
    // The handler writes into this fixture, so TearDown has to remove it before the fixture is
    // gone.
    logs = engine::Log::AddHandler([this](const std::string& text, const std::string&, engine::LogType) { logged += text + "\n"; });
    root = fs::temp_directory_path() /
           ("modelview-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    Write("ImgModelSupport/GUICamera.json", kRig);
    scene.h.Engine().GetResources().SetRoot(root);
  }
  // Slots, pool manager and Main are static and outlive a test. Main is reset because one test
  // points its 3D camera at an object of this scene.
  void TearDown() override {
    GImageModel::ResetShared();
    client::TimedPoolManager::ClearInstance();
    client::Main::Reset();
    engine::Log::RemoveHandler(logs);
    fs::remove_all(root);
  }
  // Replaces an existing file, but the resource cache may still hold the old content; clear it
  // after changing a rig that was loaded before.
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
  }
  // The widget is only created here. What it does on start, such as fitting the texture, happens
  // at the next scene step, so set its fields before stepping.
  GImageModel& View(const std::string& name = "Img_Model", glm::vec2 size = {200.0f, 100.0f}) {
    auto& object = scene.h.CreateObject(name, &scene.canvas->GetTransform());
    ui::EnsureRectTransform(object).SetSizeDelta(size);
    return object.AddComponent<GImageModel>();
  }
  // A model with a pose of its own and a child, on the default layer.
  engine::SceneObject& Model(const std::string& name = "Hero") {
    auto& model = scene.h.CreateObject(name);
    model.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    scene.h.CreateObject(name + "_Weapon", &model.GetTransform());
    return model;
  }
  // Needs a widget that currently holds a rig, since the handle is dereferenced unchecked.
  static engine::Transform& Rig(const GImageModel& view) { return *view._IMRootT.Get(); }

  uitest::UiScene scene;
  engine::Log::HandlerId logs{};
  std::string logged;
  fs::path root;
};

TEST_F(ModelViewTest, TwelveSlotsThenNoneUntilOneIsGivenBack) {
  std::vector<GImageModel*> views;
  for (int i = 0; i < 13; ++i) views.push_back(&View("Img_" + std::to_string(i)));
  scene.h.Step();
  for (int i = 0; i < 12; ++i) {
    views[static_cast<std::size_t>(i)]->SetModel(&Model("Hero" + std::to_string(i)));
    ASSERT_EQ(views[static_cast<std::size_t>(i)]->_ID, i);
    EXPECT_TRUE(views[static_cast<std::size_t>(i)]->HasModel());
    // Every slot has its own place, 200 apart from x = 2000, so that no camera sees the model of a
    // neighbour: slot 3 stands at 2600.
    EXPECT_FLOAT_EQ(Rig(*views[static_cast<std::size_t>(i)]).LocalPosition().x, 2000.0f + 200.0f * static_cast<float>(i));
  }
  EXPECT_FLOAT_EQ(Rig(*views[3]).LocalPosition().x, 2600.0f);
  EXPECT_EQ(GImageModel::ActiveCameras()[3].Get(), views[3]);

  GImageModel& late = *views[12];
  engine::SceneObject& lateHero = Model("LateHero");
  // With all twelve slots taken the thirteenth widget stays empty and transparent, and the model
  // it was offered is left without a parent.
  late.SetModel(&lateHero);
  EXPECT_EQ(logged.find("GImageModle has no empty slot, number > 12"), std::string::npos);
  EXPECT_FALSE(late.HasModel());
  EXPECT_EQ(late._ID, -1);
  EXPECT_EQ(late.Color(), glm::vec4(0.0f));
  EXPECT_EQ(lateHero.GetTransform().Parent(), nullptr);

  views[5]->SetModel(nullptr);
  EXPECT_EQ(views[5]->_ID, -1);
  EXPECT_FALSE(views[5]->HasModel());
  EXPECT_EQ(views[5]->Color(), glm::vec4(0.0f));
  // Slot 5 is the only free one, so the widget that was refused gets it, and its rig stands at
  // 2000 + 5 x 200 = 3000.
  late.SetModel(&lateHero);
  EXPECT_TRUE(late.HasModel());
  EXPECT_EQ(late._ID, 5);
  EXPECT_EQ(late.Color(), glm::vec4(1.0f));
  EXPECT_FLOAT_EQ(Rig(late).LocalPosition().x, 3000.0f);
}

TEST_F(ModelViewTest, AShownModelSitsOnThePlatformOnTheUiLayerAndTheCameraDrawsIntoTheWidget) {
  GImageModel& view = View();
  engine::SceneObject& hero = Model();
  // A rotation of its own, to show that SetModel clears the rotation while it keeps the scale of
  // 2.
  hero.GetTransform().SetLocalRotation(engine::Transform::EulerToQuat({0.0f, 90.0f, 0.0f}));
  view.SetModel(&hero);
  ASSERT_TRUE(view.HasModel());
  EXPECT_EQ(hero.GetTransform().Parent(), view._PlatformT.Get());
  EXPECT_EQ(hero.GetTransform().LocalScale(), glm::vec3(2.0f));
  // A dot product of 1 between unit quaternions means the same rotation, here the identity.
  EXPECT_TRUE(Near(glm::dot(hero.GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0)), 1.0f));
  const int uiLayer = engine::LayerMask::NameToLayer("UI");
  EXPECT_EQ(hero.Layer(), uiLayer);
  // The layer goes down to the children as well; a weapon left on the default layer would not
  // share the layer of its owner.
  EXPECT_EQ(hero.GetTransform().GetChild(0)->GetSceneObject().Layer(), uiLayer);
  EXPECT_EQ(view._StageT.Get()->LocalPosition(), glm::vec3(0.0f, -1.1f, 0.0f));

  engine::Camera& cam = *view._UICamera.Get();
  EXPECT_TRUE(cam.Orthographic());
  EXPECT_FLOAT_EQ(cam.OrthographicSize(), 1.2f);
  EXPECT_FLOAT_EQ(cam.FarClipPlane(), 100.0f);
  EXPECT_EQ(cam.GetRenderingPath(), engine::RenderingPath::Forward);
  EXPECT_EQ(cam.ClearFlags(), engine::CameraClearFlags::Skybox);
  ASSERT_NE(cam.TargetTexture(), nullptr);
  // The widget shows the very texture the rig's camera renders into, so no copy lies between them.
  EXPECT_EQ(view.GetRenderTexture(), cam.TargetTexture());
  EXPECT_TRUE(cam.Enabled());

  // The rig stays reserved while the widget is off, with its camera off too.
  view.SetEnabled(false);
  EXPECT_FALSE(cam.Enabled());
  EXPECT_EQ(view._ID, 0);
  view.SetEnabled(true);
  EXPECT_TRUE(cam.Enabled());
}

TEST_F(ModelViewTest, TheCameraLooksAtTheStageCentreFromItsDistance) {
  GImageModel& view = View();
  view.SetModel(&Model());
  engine::Transform& camT = *view._UICameraT.Get();
  EXPECT_TRUE(Near(glm::length(camT.LocalPosition()), 5.0f));
  view.SetCameraDist(2.0f);
  EXPECT_TRUE(Near(glm::length(camT.LocalPosition()), 7.0f));
  // At zero angles the camera stands on the negative z axis, looking along positive z.
  EXPECT_TRUE(Near(camT.LocalPosition().z, -7.0f));

  view.SetCameraAngle(30.0f, 45.0f, 0.0f);
  // Turning keeps the distance of 5 + 2 = 7: the camera moves on a sphere around the stage centre.
  EXPECT_TRUE(Near(glm::length(camT.LocalPosition()), 7.0f));
  // Its forward runs from where it stands through the rig's centre.
  const glm::vec3 toCentre = glm::normalize(-camT.LocalPosition());
  const glm::vec3 forward = camT.LocalRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  EXPECT_TRUE(Near(glm::dot(toCentre, forward), 1.0f));
  EXPECT_GT(camT.LocalPosition().y, 0.0f);  // tilted down onto the stage from above

  engine::Camera& cam = *view._UICamera.Get();
  view.SetCameraSize(2.5f);
  EXPECT_FLOAT_EQ(cam.OrthographicSize(), 2.5f);
  // SetCameraSize follows the camera type. After the switch to perspective it sets the field of
  // view, and the orthographic size of 2.5 stays as it was.
  view.SetCameraType(false);
  view.SetCameraSize(40.0f);
  EXPECT_FLOAT_EQ(cam.FieldOfView(), 40.0f);
  EXPECT_FLOAT_EQ(cam.OrthographicSize(), 2.5f);
  view.SetCameraFarClip(30.0f);
  EXPECT_FLOAT_EQ(cam.FarClipPlane(), 30.0f);
}

TEST_F(ModelViewTest, TheSameModelKeepsItsPoseAndAnotherStartsFresh) {
  GImageModel& view = View();
  engine::SceneObject& hero = Model();
  view.SetModel(&hero);
  view.SetLookAtPos(0.0f, -0.5f, 0.2f);
  view.SetLookAtRot(0.0f, 40.0f, 0.0f);
  view.FixModelAxisX(0.3f);
  const glm::quat posed = hero.GetTransform().LocalRotation();
  // Setting the model that is already shown must not reset anything: rotation, x shift and stage
  // place all survive.
  view.SetModel(&hero);
  EXPECT_EQ(hero.GetTransform().LocalRotation(), posed);
  EXPECT_EQ(hero.GetTransform().LocalPosition(), glm::vec3(0.3f, 0.0f, 0.0f));
  EXPECT_EQ(view._StageT.Get()->LocalPosition(), glm::vec3(0.0f, -0.5f, 0.2f));

  engine::SceneObject& other = Model("Pet");
  // A different model starts from the default stage place and the identity rotation. The absolute
  // value is taken because a quaternion and its negative are the same rotation.
  view.SetModel(&other);
  EXPECT_EQ(hero.GetTransform().Parent(), nullptr);  // given back to the scene, still alive
  EXPECT_EQ(other.GetTransform().Parent(), view._PlatformT.Get());
  EXPECT_EQ(view._StageT.Get()->LocalPosition(), glm::vec3(0.0f, -1.1f, 0.0f));
  EXPECT_TRUE(Near(std::fabs(glm::dot(other.GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0))), 1.0f));

  // Unlike SetModel(nullptr), this lets go of the model but keeps slot and rig for the next one.
  view.UnLoadModel();
  EXPECT_FALSE(view.HasModel());
  EXPECT_EQ(other.GetTransform().Parent(), nullptr);
  EXPECT_EQ(view._ID, 0);  // the rig is kept
}

TEST_F(ModelViewTest, FlipXMirrorsThePoseAngles) {
  struct Case {
    bool flip;
    glm::vec3 rot;
    glm::vec3 expected;
  };
  // Mirroring along x keeps the angle about x and negates those about y and z, so (10, 30, 20)
  // becomes (10, -30, -20).
  const Case cases[] = {
      {false, {0, 30, 0}, {0, 30, 0}},
      {true, {0, 30, 0}, {0, -30, 0}},
      {true, {10, 30, 20}, {10, -30, -20}},
  };
  for (const Case& c : cases) {
    GImageModel& view = View();
    view.FlipX = c.flip;
    engine::SceneObject& hero = Model();
    view.SetModel(&hero);
    view.SetLookAtRot(c.rot.x, c.rot.y, c.rot.z);
    const glm::quat expected = engine::Transform::EulerToQuat(c.expected);
    EXPECT_TRUE(Near(std::fabs(glm::dot(hero.GetTransform().LocalRotation(), expected)), 1.0f)) << c.flip << " " << c.rot.y;
    // Hands the slot and rig back, so the next case does not add another active widget.
    view.SetModel(nullptr);
  }
}

TEST_F(ModelViewTest, TextureAndMaskRectanglesFitTheWidget) {
  using FM = GImageModel::FIT_MODE;
  struct Case {
    FM mode;
    bool flip;
    float w, h;
    ui::Rect uv, mask;
  };
  // Fitting by width on 200 x 100 shows 100 / 200 = 0.5 of the texture's height, centred from (1 -
  // 0.5) / 2 = 0.25. The mask needs the inverse, so that it covers the whole widget: height 200 /
  // 100 = 2, from (1 - 2) / 2 = -0.5. A flip starts at x = 1 and runs with width -1.
  const Case cases[] = {
      {FM::None, false, 200, 100, {0, 0, 1, 1}, {0, 0, 1, 1}},
      {FM::Width, false, 200, 100, {0, 0.25f, 1, 0.5f}, {0, -0.5f, 1, 2}},
      {FM::Height, false, 100, 200, {0.25f, 0, 0.5f, 1}, {-0.5f, 0, 2, 1}},
      {FM::Width, true, 200, 100, {1, 0.25f, -1, 0.5f}, {1, -0.5f, -1, 2}},
      // A side of 0 leaves the texture whole; the mask divides by the other side only.
      {FM::Width, false, 0, 100, {0, 0, 1, 1}, {0, 0.5f, 1, 0}},
      {FM::Height, false, 100, 0, {0, 0, 1, 1}, {0.5f, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    // Both functions are static and depend on their arguments alone, so no widget is built here.
    const ui::Rect uv = GImageModel::FitRect(c.mode, c.flip, c.w, c.h);
    const ui::Rect mask = GImageModel::MaskRect(c.mode, c.flip, c.w, c.h);
    EXPECT_TRUE(Near(uv.x, c.uv.x) && Near(uv.y, c.uv.y) && Near(uv.width, c.uv.width) && Near(uv.height, c.uv.height))
        << static_cast<int>(c.mode) << " " << c.w << "x" << c.h << " uv " << uv.x << "," << uv.y << "," << uv.width << "," << uv.height;
    EXPECT_TRUE(Near(mask.x, c.mask.x) && Near(mask.y, c.mask.y) && Near(mask.width, c.mask.width) &&
                Near(mask.height, c.mask.height))
        << static_cast<int>(c.mode) << " " << c.w << "x" << c.h << " mask " << mask.x << "," << mask.y << "," << mask.width
        << "," << mask.height;
  }
}

TEST_F(ModelViewTest, StartingFitsTheTextureAndPlacesTheAlphaMaskOnItsOwnMaterial) {
  auto shared = std::make_shared<engine::Material>("UIModelMask", "UI/AlphaMask");
  // Having this texture is what makes the widget treat the material as masked; the plain material
  // at the end lacks it.
  shared->SetTexture("_AlphaTex", "Mask_Round");
  struct Case {
    bool flipMask;
    glm::vec4 st;  // scale x, y, offset x, y
  };
  // The mask rectangle becomes the texture's scale and offset: {0, -0.5, 1, 2} turns into scale
  // (1, 2) and offset (0, -0.5), and the flipped one into scale -1 and offset 1 on x.
  for (const Case& c : {Case{false, {1, 2, 0, -0.5f}}, Case{true, {-1, 2, 1, -0.5f}}}) {
    GImageModel& view = View("Img_Model", {200.0f, 100.0f});
    view.FitMode = GImageModel::FIT_MODE::Width;
    view.FlipMaskX = c.flipMask;
    view.SetMaterial(shared);
    scene.h.Step();
    const ui::Rect uv = view.UvRect();
    EXPECT_TRUE(Near(uv.y, 0.25f) && Near(uv.height, 0.5f)) << uv.y << " " << uv.height;
    EXPECT_EQ(view.Color(), glm::vec4(0.0f));  // transparent while nothing is shown
    // The widget must work on a copy, because other widgets using the same material have other
    // sizes and would get this one's mask placement.
    ASSERT_NE(view.GetMaterial(), shared);
    const auto st = view.GetMaterial()->GetVector("_AlphaTex_ST");
    ASSERT_TRUE(st.has_value());
    EXPECT_TRUE(Near(st->x, c.st.x) && Near(st->y, c.st.y) && Near(st->z, c.st.z) && Near(st->w, c.st.w))
        << st->x << "," << st->y << "," << st->z << "," << st->w;
  }
  EXPECT_FALSE(shared->GetVector("_AlphaTex_ST").has_value());  // the shared material is left alone

  // Without the mask property the material is not copied.
  auto plain = std::make_shared<engine::Material>("UIPlain", "UI/Default");
  GImageModel& view = View();
  view.SetMaterial(plain);
  scene.h.Step();
  EXPECT_EQ(view.GetMaterial(), plain);
}

TEST_F(ModelViewTest, GivenBackRigsWaitInTheTimedPoolAndAreReused) {
  GImageModel& first = View();
  engine::SceneObject& hero = Model();
  scene.h.Step();  // started: the pool takes the tuned values
  first.SetModel(&hero);
  ASSERT_NE(GImageModel::CameraPool(), nullptr);
  EXPECT_EQ(GImageModel::CameraPool()->MaxCount(), 5);
  // Plain addresses, kept for comparison: the second widget has to receive this same rig and this
  // same texture.
  engine::Transform* rig = &Rig(first);
  engine::RenderTexture* texture = first.GetRenderTexture();
  first.SetModel(nullptr);
  EXPECT_EQ(hero.GetTransform().Parent(), nullptr);
  // A waiting rig is inactive, so its camera does not draw while no widget uses it.
  EXPECT_FALSE(rig->GetSceneObject().ActiveSelf());
  EXPECT_EQ(GImageModel::CameraPool()->Count(), 1);
  EXPECT_EQ(first.GetRenderTexture(), nullptr);
  // The slot is freed at once, although the rig itself lives on in the pool.
  EXPECT_EQ(GImageModel::ActiveCameras()[0].Get(), nullptr);

  GImageModel& second = View("Img_Second");
  second.SetModel(&Model("Pet"));
  EXPECT_EQ(&Rig(second), rig);
  EXPECT_TRUE(rig->GetSceneObject().ActiveSelf());
  EXPECT_EQ(second.GetRenderTexture(), texture);  // the pooled rig keeps its texture
  EXPECT_EQ(GImageModel::CameraPool()->Count(), 0);

  // At most five wait; a sixth is destroyed at once, and the waiting ones after 180 s.
  std::vector<GImageModel*> views{&second};
  for (int i = 0; i < 5; ++i) {
    views.push_back(&View("Img_" + std::to_string(i)));
    views.back()->SetModel(&Model("Hero" + std::to_string(i)));
  }
  // Taken while the widgets still hold their rigs. Handles are needed because the rigs are
  // destroyed further down, and they then read as null.
  std::vector<engine::Handle<engine::SceneObject>> rigs;
  for (GImageModel* v : views) rigs.emplace_back(&Rig(*v).GetSceneObject());
  for (GImageModel* v : views) v->SetModel(nullptr);
  EXPECT_EQ(GImageModel::CameraPool()->Count(), 5);
  scene.h.Step();
  // The rigs are given back in order, so the pool is full after five and the last one is the one
  // destroyed. The step lets the destruction take effect.
  EXPECT_EQ(rigs.back().Get(), nullptr);
  EXPECT_NE(rigs.front().Get(), nullptr);
  // The pool manager's clock is moved by hand: 179 seconds is still below the limit of 180, and
  // two more make 181.
  client::TimedPoolManager::Instance().LateTick(179.0f);
  scene.h.Step();
  EXPECT_NE(rigs.front().Get(), nullptr);
  client::TimedPoolManager::Instance().LateTick(2.0f);
  scene.h.Step();
  EXPECT_EQ(GImageModel::CameraPool()->Count(), 0);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(rigs[i].Get(), nullptr) << i;
}

TEST_F(ModelViewTest, TheTunedCameraCountAndPoolTimeShapeThePool) {
  // The second value limits how many rigs wait and the third is their waiting time in seconds. The
  // widgets take them over on start, so they are set before the first step.
  GImageModel::TuningValues() = {2, 1, 10.0f};
  GImageModel& a = View("Img_A");
  GImageModel& b = View("Img_B");
  scene.h.Step();
  a.SetModel(&Model("A"));
  b.SetModel(&Model("B"));
  engine::Handle<engine::SceneObject> rigA(&Rig(a).GetSceneObject());
  engine::Handle<engine::SceneObject> rigB(&Rig(b).GetSceneObject());
  a.SetModel(nullptr);
  b.SetModel(nullptr);
  scene.h.Step();
  // There is room for one, so the rig given back first stays and the second is destroyed. After
  // 10.5 seconds the first has passed its limit of 10 as well.
  EXPECT_EQ(GImageModel::CameraPool()->Count(), 1);
  EXPECT_NE(rigA.Get(), nullptr);
  EXPECT_EQ(rigB.Get(), nullptr);
  client::TimedPoolManager::Instance().LateTick(10.5f);
  scene.h.Step();
  EXPECT_EQ(rigA.Get(), nullptr);
}

TEST_F(ModelViewTest, ARigWithoutItsCameraIsGivenBackWithAnError) {
  Write("ImgModelSupport/GUICamera.json", kRigWithoutCamera);
  // Makes the next load read the rewritten file instead of a cached one.
  scene.h.Engine().GetResources().ClearCache();
  GImageModel& view = View();
  engine::SceneObject& hero = Model();
  view.SetModel(&hero);
  EXPECT_NE(logged.find("Create GUICamera failed, Check resource!!!"), std::string::npos);
  // A failed build undoes its steps: the slot is free again, the id is -1, and the model is not
  // left hanging under a broken rig.
  EXPECT_FALSE(view.HasModel());
  EXPECT_EQ(view._ID, -1);
  EXPECT_EQ(GImageModel::ActiveCameras()[0].Get(), nullptr);
  EXPECT_EQ(hero.GetTransform().Parent(), nullptr);
}

TEST_F(ModelViewTest, GroundsShowOnlyForTheirType) {
  using GT = GImageModel::GROUND_TYPE;
  struct Case {
    GT type;
    bool show;
    bool groundActive;
    bool shadowActive;
  };
  // ShowGround switches the ground node and the ground type decides about the shadow below it.
  // ActiveSelf reads a node's own flag, so in the last case the shadow still counts as active
  // under an inactive ground.
  const Case cases[] = {
      {GT::None, true, false, false},
      {GT::Shadow, true, true, true},
      {GT::Shadow, false, false, true},
  };
  for (const Case& c : cases) {
    GImageModel& view = View();
    view.GroundType = c.type;
    view.SetModel(&Model());
    view.ShowGround(c.show);
    EXPECT_EQ(view._GroundT.Get()->GetSceneObject().ActiveSelf(), c.groundActive) << static_cast<int>(c.type) << c.show;
    ASSERT_NE(view._GroundShadow.Get(), nullptr);
    EXPECT_EQ(view._GroundShadow.Get()->GetSceneObject().ActiveSelf(), c.shadowActive) << static_cast<int>(c.type);
    // The first value moves the ground along y, the second turns it about y in degrees.
    view.SetGroundOffset(-0.2f, 15.0f);
    EXPECT_EQ(view._GroundT.Get()->LocalPosition(), glm::vec3(0.0f, -0.2f, 0.0f));
    EXPECT_TRUE(Near(view._GroundT.Get()->LocalEulerAngles().y, 15.0f));
    view.ShowGround(true);  // the next widget gets this rig back in its own state
    view.SetModel(nullptr);
  }
}

TEST_F(ModelViewTest, DragTurnsThePlatformAndATapReportsTheWidget) {
  GImageModel& view = View();
  std::vector<engine::SceneObject*> clicks;
  view.OnModelClick = [&](engine::SceneObject* o) { clicks.push_back(o); };
  // The handlers are called directly with event data, so neither layout nor ray casts play a part
  // in this test.
  ui::PointerEventData tap(scene.events);
  view.OnPointerClick(tap);
  EXPECT_TRUE(clicks.empty());  // nothing shown

  view.SetModel(&Model());
  view.OnPointerClick(tap);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], &view.GetSceneObject());

  ui::PointerEventData drag(scene.events);
  // One unit of horizontal movement turns the platform by one degree; the 4 units of vertical
  // movement must have no effect.
  drag.delta = {30.0f, 4.0f};
  drag.dragging = true;
  view.OnDrag(drag);
  view.OnPointerClick(drag);
  EXPECT_EQ(clicks.size(), 1u);  // the end of a drag is no tap
  // Turned 30 degrees about the downward axis: the platform's front swings to the left.
  const glm::vec3 front = view._PlatformT.Get()->LocalRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  // At 30 degrees the front points to (-0.5, 0, 0.866).
  EXPECT_TRUE(Near(front.x, -std::sin(glm::radians(30.0f)))) << front.x;
  EXPECT_TRUE(Near(front.z, std::cos(glm::radians(30.0f))));
}

TEST_F(ModelViewTest, AligningTurnsTheRigAlongTheFlatDirection) {
  GImageModel& view = View();
  view.AlignSystemWithModelForward({1.0f, 0.0f, 0.0f});  // no rig yet: nothing to turn
  view.SetModel(&Model());
  engine::Transform& rig = Rig(view);
  // The height is dropped before turning, so (1, 5, 0) counts as (1, 0, 0) and the rig stays
  // upright.
  view.AlignSystemWithModelForward({1.0f, 5.0f, 0.0f});
  EXPECT_TRUE(Near(rig.Forward().x, 1.0f)) << rig.Forward().x;
  EXPECT_TRUE(Near(rig.Up().y, 1.0f));
  const glm::quat turned = rig.Rotation();
  // Flattened, this is only about 0.007 long, too short to give a reliable direction, so the rig
  // keeps its rotation.
  view.AlignSystemWithModelForward({0.005f, 1.0f, 0.005f});  // too short once flattened
  EXPECT_EQ(rig.Rotation(), turned);
}

TEST_F(ModelViewTest, ADestroyedWidgetGivesEverythingBackAndIgnoresLaterModels) {
  GImageModel& view = View();
  engine::SceneObject& hero = Model();
  view.SetModel(&hero);
  // Destroys the component at once, without a step. Its clean-up has to free the slot, pool the
  // rig and detach the model, which stays alive.
  engine::Object::DestroyImmediate(&view);
  EXPECT_EQ(hero.GetTransform().Parent(), nullptr);
  EXPECT_EQ(GImageModel::ActiveCameras()[0].Get(), nullptr);
  EXPECT_EQ(GImageModel::CameraPool()->Count(), 1);
}

TEST_F(ModelViewTest, AWidgetWhoseRigWasDestroyedBuildsANewOneInItsOwnSlot) {
  GImageModel& a = View("Img_A");
  GImageModel& b = View("Img_B");
  a.SetModel(&Model("A"));
  b.SetModel(&Model("B"));
  ASSERT_EQ(a._ID, 0);
  engine::Object::DestroyImmediate(&Rig(a).GetSceneObject());  // its model went with it
  EXPECT_FALSE(a.HasModel());
  // The widget still owns slot 0, so the new rig is built there, at x = 2000. Slot 1 belongs to
  // the other widget, and the loop below checks that no further slot was taken.
  a.SetModel(&Model("Again"));
  EXPECT_TRUE(a.HasModel());
  EXPECT_EQ(a._ID, 0);
  EXPECT_FLOAT_EQ(Rig(a).LocalPosition().x, 2000.0f);
  for (int i = 2; i < GImageModel::_MAX_CAM_COUNT; ++i) EXPECT_EQ(GImageModel::ActiveCameras()[static_cast<std::size_t>(i)].Get(), nullptr) << i;
}

TEST_F(ModelViewTest, ThePostEffectFollowsTheMainCameraOnceAndIsSwitchedOffWithTheRig) {
  auto& eye = scene.h.CreateObject("MainCamera");
  // The reference effect is found through this static camera, so it must be set before a widget
  // with UsePostEffect builds its rig.
  client::Main::Main3DCamera = &eye.AddComponent<engine::Camera>();
  auto& reference = eye.AddComponent<client::PostProcessChain>();
  reference.SetEnableHsvAdjust(true);
  reference._hsv_adjust_paramters = {0.1f, 0.2f, 0.3f};
  reference.brightness_contrast_paramters = {1.0f, 1.1f, 0.9f};

  GImageModel& plain = View("Img_Plain");
  plain.SetModel(&Model("A"));
  // Without UsePostEffect the rig's camera gets no effect chain, even though the main camera has
  // one.
  EXPECT_EQ(plain._UICamera.Get()->GetSceneObject().GetComponent<client::PostProcessChain>(), nullptr);

  GImageModel& view = View("Img_Post");
  view.UsePostEffect = true;
  view.SetModel(&Model("B"));
  auto* chain = view._UICamera.Get()->GetSceneObject().GetComponent<client::PostProcessChain>();
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(view._PPChain.Get(), chain);
  EXPECT_EQ(view._PPChainRef.Get(), &reference);
  EXPECT_TRUE(chain->Enabled());
  EXPECT_TRUE(chain->EnableHsvAdjust());
  EXPECT_EQ(chain->_hsv_adjust_paramters, glm::vec3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(chain->brightness_contrast_paramters, glm::vec3(1.0f, 1.1f, 0.9f));

  // Copied when the rig is built, not followed afterwards.
  reference._hsv_adjust_paramters = {0.5f, 0.5f, 0.5f};
  // Changing from one model to another keeps the rig, so nothing is copied again and the old
  // values stay.
  view.SetModel(&Model("C"));
  EXPECT_EQ(chain->_hsv_adjust_paramters, glm::vec3(0.1f, 0.2f, 0.3f));

  // The chain stays on the pooled rig but is switched off, because the next widget to take that
  // rig may not want the effect. The widget's two handles are cleared along with it.
  view.SetModel(nullptr);
  EXPECT_FALSE(chain->EnableHsvAdjust());
  EXPECT_FALSE(chain->Enabled());
  EXPECT_EQ(view._PPChain.Get(), nullptr);
  EXPECT_EQ(view._PPChainRef.Get(), nullptr);
}

}  // namespace
