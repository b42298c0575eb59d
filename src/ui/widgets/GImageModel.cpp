/*
 * Shows a 3D model inside a UI widget by letting a separate camera rig draw it into a texture that
 * the widget displays. Setting a model loads the shared resources, claims one of a fixed number of
 * slots, takes a rig from a pool or builds one, and hangs the model on the rig's platform. The
 * posing methods then move parts of that rig and do nothing while there is none. Clearing detaches
 * the model and gives rig and slot back, so what one widget changes on a rig must be set again or
 * switched off for the next.
 */
#include "ui/widgets/GImageModel.h"

#include <cmath>
#include <cstdio>
#include <string>

#include <glm/geometric.hpp>

#include "assets/CAssetBundleManager.h"
#include "assets/TimedPoolManager.h"
#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "engine/Engine.h"
#include "engine/FieldList.h"
#include "engine/ObjectTemplate.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/bundles/Material.h"
#include "engine/bundles/TemplateAsset.h"
#include "engine/physics/LayerMask.h"
#include "engine/ui/RectTransform.h"
#include "fx/post/PostProcessChain.h"
#include "fx/post/ShaderIDs.h"

namespace client {

namespace {

using RigPool = EngineTimedPool<engine::Handle<engine::SceneObject>>;

// The texture a rig's camera draws into travels with the rig, so a pooled rig keeps its own.
class GImageModelRigTexture final : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }
  // Owned here while the camera is given a plain pointer, so the texture must live as long as the
  // rig.
  std::unique_ptr<engine::RenderTexture> Texture;
};

// State common to all the widgets, created on first use and put back to its defaults by
// ResetShared.
struct Shared {
  bool ResourceInited = false;
  // The index is the owner's _ID. A handle whose widget is gone reads as null, which makes its
  // slot free again.
  std::array<engine::Handle<GImageModel>, GImageModel::_MAX_CAM_COUNT> ActiveCameras;
  std::shared_ptr<RigPool> CameraPool;
  std::shared_ptr<const engine::ObjectTemplate> imageModelCameraSrc;
  // Width, height and depth of the model texture; read from the texture template when packaged.
  bool renderTextureLoaded = false;
  int textureWidth = 512;
  int textureHeight = 512;
  std::shared_ptr<const engine::TemplateAsset> pbWater;
  // No asset path exists for a separate shadow ground; a rig's own "Shadow" child serves.
  std::shared_ptr<const engine::TemplateAsset> pbShadow;
};

Shared& Statics() {
  static Shared shared;
  return shared;
}

engine::Transform* Child(engine::Transform* parent, std::string_view name) {
  return parent != nullptr ? parent->Find(name) : nullptr;
}

// Children carry their own layer, so setting it on the root alone would leave the rest of the
// model on the old one.
void SetLayerRecursively(engine::Transform& t, int layer) {
  t.GetSceneObject().SetLayer(layer);
  for (std::size_t i = 0; i < t.ChildCount(); ++i) SetLayerRecursively(*t.GetChild(i), layer);
}

}  // namespace

GImageModel::~GImageModel() = default;

GImageModel::Tuning& GImageModel::TuningValues() {
  static Tuning tuning;
  return tuning;
}

float& GImageModel::RotateSensitivity() {
  static float sensitivity = 1.0f;
  return sensitivity;
}

const std::array<engine::Handle<GImageModel>, GImageModel::_MAX_CAM_COUNT>& GImageModel::ActiveCameras() {
  return Statics().ActiveCameras;
}

EngineTimedPool<engine::Handle<engine::SceneObject>>* GImageModel::CameraPool() { return Statics().CameraPool.get(); }

void GImageModel::ResetShared() {
  Shared& s = Statics();
  // The manager has to let go of the pool before the last line drops this reference. Clearing the
  // state also resets ResourceInited, so the next SafeInit loads everything again.
  if (s.CameraPool) TimedPoolManager::Instance().ReleasePool(s.CameraPool);
  s = Shared{};
}

void GImageModel::DeclareFields(engine::FieldList<GImageModel>& fields) {
  // Goes through an int so that a number outside 0 to 2 becomes 0: a stored 5 does not turn into
  // an undeclared mode.
  fields.Add<int>("FitMode", [](const GImageModel& m) { return static_cast<int>(m.FitMode); },
                  [](GImageModel& m, const int& v) { m.FitMode = static_cast<FIT_MODE>(v >= 0 && v <= 2 ? v : 0); });
  fields.Add<int>("GroundType", [](const GImageModel& m) { return static_cast<int>(m.GroundType); },
                  [](GImageModel& m, const int& v) { m.GroundType = static_cast<GROUND_TYPE>(v >= 0 && v <= 2 ? v : 0); });
  fields.Add("UsePostEffect", &GImageModel::UsePostEffect)
      .Add("FlipX", &GImageModel::FlipX)
      .Add("FlipMaskX", &GImageModel::FlipMaskX);
}

// ---- life cycle ----

void GImageModel::Start() {
  // The camera count and pool time take effect when SafeInit makes the shared pool, so the values
  // of the widget that gets there first apply to all until ResetShared.
  const Tuning& tuning = TuningValues();
  NUM_MAX_RT = tuning.RTNum;
  NUM_MAX_CAM = tuning.CameraNum;
  CAM_POOL_TIME = tuning.CameraPoolTime;
  UpdateVisibility();
  FitTexture();
}

void GImageModel::OnEnable() {
  engine::ui::RawImage::OnEnable();
  // The rig is not part of the widget's own hierarchy, so its camera must be switched by hand;
  // otherwise it would go on drawing for a hidden widget.
  if (engine::Camera* cam = _UICamera.Get()) cam->SetEnabled(true);
}

void GImageModel::OnDisable() {
  engine::ui::RawImage::OnDisable();
  if (engine::Camera* cam = _UICamera.Get()) cam->SetEnabled(false);
}

void GImageModel::OnDestroy() {
  UnLoadModel();
  ClearCameraAndRenderTexture();
  // Makes a later SetModel return at once, so a destroyed widget cannot claim a new rig and slot.
  _IsDestroyed = true;
}

// ---- the model ----

void GImageModel::SetModel(engine::SceneObject* obj_model) {
  // Null gives back the model, rig and slot; the model already shown just refreshes visibility;
  // another one replaces the current model on the same rig.
  if (_IsDestroyed) return;
  if (obj_model == nullptr) {
    UnLoadModel();
    ClearCameraAndRenderTexture();
  } else if (_ModelT.Get() != &obj_model->GetTransform()) {
    if (!SafeInit()) {
      NiloDebuger::LogError("IM: Failed to init resources, all functions disabled!");
      return;
    }
    if (_UICamera.Get() == nullptr) CreateCameraAndRenderTexture();
    // Checked before the old model is released, so a failed setup returns without touching the one
    // held.
    if (_UICamera.Get() == nullptr || _PlatformT.Get() == nullptr) return;
    UnLoadModel();
    engine::Transform& model = obj_model->GetTransform();
    model.SetParent(_PlatformT.Get(), false);
    // The whole model moves to the UI layer and is not put back on its former layer when it is
    // released.
    SetLayerRecursively(model, engine::LayerMask::NameToLayer("UI"));
    if (engine::Transform* stage = _StageT.Get()) stage->SetLocalPosition({0.0f, STAGE_Y_POS, 0.0f});
    model.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    _ModelT = &model;
  }
  UpdateVisibility();
}

// Lets the model go without destroying it; that stays with the caller. It is detached only while
// it still hangs on this platform, since other code may have moved it elsewhere in the meantime.
void GImageModel::UnLoadModel() {
  engine::Transform* model = _ModelT.Get();
  if (model != nullptr && _PlatformT.Get() != nullptr && model->Parent() == _PlatformT.Get()) {
    model->SetParent(nullptr, true);
  }
  _ModelT = nullptr;
}

void GImageModel::UpdateVisibility() {
  // Without a model the widget is fully transparent instead of showing an empty texture. With one
  // it becomes plain white, so a tint from SetColor has to be set after SetModel.
  engine::ui::RawImage::SetColor(HasModel() ? glm::vec4(1.0f) : glm::vec4(0.0f));
}

bool GImageModel::SafeInit() {
  Shared& s = Statics();
  if (s.ResourceInited) return true;
  engine::Resources& resources = GetEngine().GetResources();
  if (!s.renderTextureLoaded) {
    // The texture template names the size the model cameras draw at; without one they keep 512.
    if (auto text = resources.LoadText(kRenderTextureSrcPath)) {
      int w = 0;
      int h = 0;
      // Both numbers are taken or neither: "1024 768" is used, while "1024", "0 512" or "5000 512"
      // leave the defaults in place.
      if (std::sscanf(text->c_str(), "%d %d", &w, &h) == 2 && w > 0 && h > 0 && w <= 4096 && h <= 4096) {
        s.textureWidth = w;
        s.textureHeight = h;
      }
    }
    // Set even when no text was found, so a missing file is not looked up again.
    s.renderTextureLoaded = true;
  }
  if (!s.imageModelCameraSrc) s.imageModelCameraSrc = resources.LoadTemplate(kCameraSrcPath);
  if (!s.CameraPool) {
    s.CameraPool = TimedPoolManager::Instance().GetEngineTimedPool<engine::Handle<engine::SceneObject>>(
        NUM_MAX_CAM, CAM_POOL_TIME, {}, [](engine::Handle<engine::SceneObject>& rig) {
          // Runs for a rig the pool gives up. The handle is tested because a scene teardown may
          // have destroyed the rig already.
          if (engine::SceneObject* o = rig.Get()) engine::Object::Destroy(o);
        });
    s.CameraPool->SetValid(true);
  }
  // A missing camera template does not count as failure here; it shows up in CreateCam, when a rig
  // has to be built.
  s.ResourceInited = s.CameraPool != nullptr;
  return s.ResourceInited;
}

void GImageModel::CreateCameraAndRenderTexture() {
  if (_UICamera.Get() != nullptr) return;
  Shared& s = Statics();
  int slot = -1;
  // A widget whose rig was destroyed under it (a scene teardown) still holds its slot: it builds
  // the new rig there rather than holding two.
  if (_ID >= 0 && _ID < _MAX_CAM_COUNT && s.ActiveCameras[static_cast<std::size_t>(_ID)].Get() == this) slot = _ID;
  for (int i = 0; i < _MAX_CAM_COUNT && slot < 0; ++i) {
    if (s.ActiveCameras[static_cast<std::size_t>(i)].Get() == nullptr) {
      slot = i;
      break;
    }
  }
  if (slot < 0) {
    NiloDebuger::LogWarning("GImageModle has no empty slot, number > 12");
    return;
  }
  _ID = slot;
  s.ActiveCameras[static_cast<std::size_t>(slot)] = this;
  CreateCam();
  // CreateCam reports failure by leaving the camera unset. The cleanup then returns a
  // half-prepared rig and frees the slot claimed above.
  if (_UICamera.Get() == nullptr) {
    NiloDebuger::LogError("Create GUICamera failed, Check resource!!!");
    ClearCameraAndRenderTexture();
  }
}

// Takes a pooled rig if one is still alive, else builds one. The settings below are applied in
// both cases, because a pooled rig comes back as its last user left it.
void GImageModel::CreateCam() {
  Shared& s = Statics();
  engine::SceneObject* rig = s.CameraPool ? s.CameraPool->Get().Get() : nullptr;
  bool fresh = false;
  if (rig == nullptr) {
    if (!s.imageModelCameraSrc) return;
    rig = &s.imageModelCameraSrc->Instantiate(GetEngine());
    auto& holder = rig->AddComponent<GImageModelRigTexture>();
    holder.Texture = std::make_unique<engine::RenderTexture>(s.textureWidth, s.textureHeight, 24,
                                                             engine::RenderTextureFormat::ARGB32, "ModelTexture");
    fresh = true;
  }
  rig->SetActive(true);
  engine::Transform& root = rig->GetTransform();
  // Stored before the checks that follow, so that ClearCameraAndRenderTexture can find the rig if
  // one of them returns early.
  _IMRootT = &root;
  root.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // Each slot has its own place, 200 units from the next: slot 0 is at x 2000 and slot 3 at 2600,
  // so the models of different widgets do not stand in one another.
  root.SetLocalPosition({2000.0f + 200.0f * static_cast<float>(_ID), 0.0f, 0.0f});

  engine::Transform* stage = Child(&root, "Stage");
  if (stage == nullptr) return;
  _StageT = stage;
  engine::Transform* platform = Child(stage, "Platform");
  if (platform == nullptr) return;
  _PlatformT = platform;
  platform->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  engine::Transform* ground = Child(stage, "Ground");
  if (ground == nullptr) return;
  _GroundT = ground;
  engine::Transform* camT = Child(&root, "UICamera");
  if (camT == nullptr) return;
  engine::Camera* cam = camT->GetSceneObject().GetComponent<engine::Camera>();
  if (cam == nullptr) return;
  _UICameraT = camT;
  _UICamera = cam;

  cam->SetOrthographic(true);
  cam->SetOrthographicSize(DEFAULT_CAM_SIZE);
  cam->SetFarClipPlane(VIEW_DIST);
  cam->SetRenderingPath(engine::RenderingPath::Forward);
  cam->SetClearFlags(engine::CameraClearFlags::Skybox);
  auto* holder = rig->GetComponent<GImageModelRigTexture>();
  // Needed once per rig, as a pooled rig's camera keeps its target.
  if (fresh && holder != nullptr) cam->SetTargetTexture(holder->Texture.get());
  // A model may be set while the widget is disabled; the camera then stays off until OnEnable.
  cam->SetEnabled(IsActiveAndEnabled());
  SetRenderTexture(cam->TargetTexture());

  SetupGround();
  _CameraDist = STAGE_DIST;
  camT->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // Reads the camera's rotation and distance, so both have to be set first.
  PlaceCamera();
  SetupPostEffect();
}

void GImageModel::SetupGround() {
  engine::Transform* ground = _GroundT.Get();
  if (ground == nullptr) return;
  _GroundShadow = Child(ground, "Shadow");
  _GroundWater = Child(ground, "Water");
  Shared& s = Statics();
  if (GroundType == GROUND_TYPE::Water && _GroundWater.Get() == nullptr) {
    if (!s.pbWater) {
      s.pbWater = CAssetBundleManager::SyncLoadAssetFromBundle<engine::TemplateAsset>(WaterPath, WaterBundlePath, false);
    }
    if (s.pbWater) {
      engine::SceneObject& water = s.pbWater->Template().Instantiate(GetEngine(), ground, false);
      // The name matters: once the rig is pooled, the next widget finds this child as "Water" and
      // does not create a second one.
      water.SetName("Water");
      _GroundWater = &water.GetTransform();
    }
  }
  // Both children are switched explicitly, on or off, because a pooled rig may still show the
  // ground of its last user.
  if (engine::Transform* w = _GroundWater.Get()) w->GetSceneObject().SetActive(GroundType == GROUND_TYPE::Water);
  if (engine::Transform* sh = _GroundShadow.Get()) sh->GetSceneObject().SetActive(GroundType == GROUND_TYPE::Shadow);
}

// Copies the main 3D camera's settings at the moment the rig is set up; later changes there are
// not followed. Without a main camera or a chain on it, the model is drawn without the effect.
void GImageModel::SetupPostEffect() {
  if (!UsePostEffect) return;
  engine::Camera* mainCam = Main::Main3DCamera.Get();
  PostProcessChain* ref = mainCam != nullptr ? mainCam->GetSceneObject().GetComponent<PostProcessChain>() : nullptr;
  if (ref == nullptr) return;
  _PPChainRef = ref;
  engine::Camera* cam = _UICamera.Get();
  PostProcessChain* chain = nullptr;
  if (cam != nullptr) {
    chain = cam->GetSceneObject().GetComponent<PostProcessChain>();
    // A pooled rig may already carry a chain from earlier use, so one is added just when none is
    // found.
    if (chain == nullptr) chain = &cam->GetSceneObject().AddComponent<PostProcessChain>();
  }
  _PPChain = chain;
  if (chain == nullptr) {
    CleanPostEffect();
    return;
  }
  chain->SetEnabled(ref->Enabled());
  chain->SetEnableHsvAdjust(ref->EnableHsvAdjust());
  chain->_hsv_adjust_paramters = ref->_hsv_adjust_paramters;
  chain->brightness_contrast_paramters = ref->brightness_contrast_paramters;
}

// The chain is switched off but stays on the camera, so a later widget that does not ask for the
// effect gets the rig without it.
void GImageModel::CleanPostEffect() {
  if (PostProcessChain* chain = _PPChain.Get()) {
    chain->SetEnableHsvAdjust(false);
    chain->SetEnabled(false);
  }
  _PPChain = nullptr;
  _PPChainRef = nullptr;
}

void GImageModel::ClearCameraAndRenderTexture() {
  // Done first: the texture belongs to the rig, which may be destroyed or handed to another widget
  // below.
  SetRenderTexture(nullptr);
  CleanPostEffect();
  if (engine::Transform* root = _IMRootT.Get()) {
    // Whatever still hangs on the platform is detached, or it would go into the pool with the rig
    // and appear in the next widget.
    if (engine::Transform* platform = _PlatformT.Get()) {
      while (platform->ChildCount() > 0) platform->GetChild(0)->SetParent(nullptr, true);
    }
    engine::SceneObject& rig = root->GetSceneObject();
    rig.SetActive(false);
    Shared& s = Statics();
    if (s.CameraPool) {
      s.CameraPool->Pool(engine::Handle<engine::SceneObject>(&rig));
    } else {
      engine::Object::Destroy(&rig);
    }
  }
  // The pooled rig lives on, so these handles would not become null by themselves, and posing
  // calls would then move a rig that another widget is using.
  _IMRootT = nullptr;
  _UICamera = nullptr;
  _UICameraT = nullptr;
  _StageT = nullptr;
  _PlatformT = nullptr;
  _GroundT = nullptr;
  _GroundShadow = nullptr;
  _GroundWater = nullptr;
  _ModelT = nullptr;
  if (_ID >= 0 && _ID < _MAX_CAM_COUNT) {
    auto& slot = Statics().ActiveCameras[static_cast<std::size_t>(_ID)];
    // The slot may belong to another widget by now, as after ResetShared, so it is cleared just
    // when it names this one or nobody.
    if (slot.Get() == this || slot.Get() == nullptr) slot = nullptr;
  }
  _ID = -1;
}

// ---- posing ----

void GImageModel::PlaceCamera() {
  engine::Transform* camT = _UICameraT.Get();
  if (camT == nullptr) return;
  // Puts the camera behind the rig's origin along its own view axis, so changing the angle orbits
  // that point. At distance 10, no rotation gives (0, 0, -10) and 90 degrees about y gives (-10,
  // 0, 0).
  camT->SetLocalPosition(camT->LocalRotation() * glm::vec3(0.0f, 0.0f, -_CameraDist));
}

void GImageModel::SetColor(float r, float g, float b) {
  // Keeps the alpha, which UpdateVisibility uses to hide a widget without a model.
  engine::ui::RawImage::SetColor({r, g, b, Color().a});
}

void GImageModel::SetLookAtPos(float posx, float posy, float posz) {
  // Moves the stage, not the camera. Setting a different model puts the stage back to its standard
  // height, so this has to be called after SetModel.
  if (engine::Transform* stage = _StageT.Get()) stage->SetLocalPosition({posx, posy, posz});
}

void GImageModel::SetLookAtRot(float rotx, float roty, float rotz) {
  if (engine::Transform* model = _ModelT.Get()) {
    // A picture mirrored left to right shows turns about y and z reversed, so their signs are
    // swapped to look as asked; a turn about x looks the same either way.
    model->SetLocalEulerAngles(FlipX ? glm::vec3(rotx, -roty, -rotz) : glm::vec3(rotx, roty, rotz));
  }
}

void GImageModel::FixModelAxisX(float offset_x) {
  if (engine::Transform* model = _ModelT.Get()) model->SetLocalPosition({offset_x, 0.0f, 0.0f});
}

void GImageModel::SetCameraAngle(float x, float y, float z) {
  if (engine::Transform* camT = _UICameraT.Get()) {
    camT->SetLocalEulerAngles({x, y, z});
    PlaceCamera();
  }
}

void GImageModel::SetCameraDist(float z_dist) {
  // The distance is relative to STAGE_DIST: 0 gives the standard place and a negative number comes
  // closer.
  _CameraDist = z_dist + STAGE_DIST;
  PlaceCamera();
}

void GImageModel::SetCameraSize(float camSize) {
  engine::Camera* cam = _UICamera.Get();
  if (cam == nullptr) return;
  // The same number is an orthographic size or a field of view, depending on the current
  // projection, so SetCameraType has to come first.
  if (cam->Orthographic()) {
    cam->SetOrthographicSize(camSize);
  } else {
    cam->SetFieldOfView(camSize);
  }
}

void GImageModel::SetCameraType(bool is_2D) {
  if (engine::Camera* cam = _UICamera.Get()) cam->SetOrthographic(is_2D);
}

void GImageModel::SetCameraFarClip(float far_plane) {
  if (engine::Camera* cam = _UICamera.Get()) cam->SetFarClipPlane(far_plane);
}

void GImageModel::SetGroundOffset(float g_offY, float g_rotX) {
  _GroundOffsetY = g_offY;
  _GroundRotX = g_rotX;
  if (engine::Transform* ground = _GroundT.Get()) {
    ground->SetLocalPosition({0.0f, g_offY, 0.0f});
    ground->SetLocalEulerAngles({0.0f, g_rotX, 0.0f});
  }
}

void GImageModel::ShowGround(bool is_show) {
  if (engine::Transform* ground = _GroundT.Get()) {
    ground->GetSceneObject().SetActive(is_show && GroundType != GROUND_TYPE::None);
  }
}

void GImageModel::AlignSystemWithModelForward(const glm::vec3& dir) {
  engine::Transform* root = _IMRootT.Get();
  if (_UICamera.Get() == nullptr || root == nullptr) return;
  const glm::vec3 flat(dir.x, 0.0f, dir.z);
  // The height part is dropped, so (0, 5, 0) leaves no direction to face. Such a vector is
  // ignored, since normalising a zero length would give invalid numbers.
  if (glm::length(flat) <= 0.01f) return;
  root->SetRotation(engine::Transform::LookRotation(glm::normalize(flat), root->Up()));
}

// ---- pointer ----

void GImageModel::OnDrag(engine::ui::PointerEventData& eventData) {
  // The drag turns the platform, not the model, so it adds to the rotation from SetLookAtRot. It
  // carries over to the next model on the same rig and is reset when a rig is set up.
  engine::Transform* platform = _PlatformT.Get();
  if (platform == nullptr || _ModelT.Get() == nullptr) return;
  // A turn about the world's downward axis: a drag to the right turns the model's front left.
  platform->Rotate({0.0f, -eventData.delta.x * RotateSensitivity(), 0.0f}, true);
}

void GImageModel::OnPointerDown(engine::ui::PointerEventData& /*eventData*/) {}

void GImageModel::OnPointerClick(engine::ui::PointerEventData& eventData) {
  // A click that ends a drag is ignored, so turning the model does not also select it.
  if (eventData.dragging || !HasModel()) return;
  if (OnModelClick) OnModelClick(&GetSceneObject());
}

// ---- fitting ----

engine::ui::Rect GImageModel::FitRect(FIT_MODE mode, bool flipX, float w, float h) {
  // Keeps the picture's proportions by widening the texture range about its centre. A 200 by 400
  // widget in Width mode gets height 2 and y -0.5, covering -0.5 to 1.5. The flip starts at the
  // opposite edge with a negative width, so x 0 and width 1 become 1 and -1. A zero divisor leaves
  // the full range.
  engine::ui::Rect r{0.0f, 0.0f, 1.0f, 1.0f};
  if (mode == FIT_MODE::Width && w != 0.0f) {
    r.height = h / w;
    r.y = 0.5f - 0.5f * h / w;
  } else if (mode == FIT_MODE::Height && h != 0.0f) {
    r.width = w / h;
    r.x = 0.5f - 0.5f * w / h;
  }
  if (flipX) {
    r.width = -r.width;
    r.x = 1.0f - r.x;
  }
  return r;
}

engine::ui::Rect GImageModel::MaskRect(FIT_MODE mode, bool flipX, float w, float h) {
  // The inverse of FitRect, so the mask covers the widget once whatever the fit. For 200 by 400 in
  // Width mode the height is 0.5 and y is 0.25, which takes -0.5 to 0 and 1.5 to 1. The flip
  // cancels the one in FitRect in the same way.
  engine::ui::Rect r{0.0f, 0.0f, 1.0f, 1.0f};
  if (mode == FIT_MODE::Width && h != 0.0f) {
    r.height = w / h;
    r.y = (1.0f - w / h) * 0.5f;
  } else if (mode == FIT_MODE::Height && w != 0.0f) {
    r.width = h / w;
    r.x = (1.0f - h / w) * 0.5f;
  }
  if (flipX) {
    r.width = -r.width;
    r.x = 1.0f - r.x;
  }
  return r;
}

void GImageModel::FitTexture() {
  const engine::ui::RectTransform* rt = GetRectTransform();
  const engine::ui::Rect size = rt != nullptr ? rt->GetRect() : engine::ui::Rect{};
  SetUvRect(FitRect(FitMode, FlipX, size.width, size.height));
  const std::shared_ptr<const engine::Material>& material = GetMaterial();
  const int alphaTex = ShaderIDs::Get().UIAlphaTex;
  // A material without the mask property needs no placement and stays shared.
  if (!material || !material->HasProperty(alphaTex)) return;
  const engine::ui::Rect mask = MaskRect(FitMode, FlipX, size.width, size.height);
  // The widget's material may be shared with other widgets: the mask placement goes on a copy.
  std::shared_ptr<engine::Material> own = engine::Material::CopyOf(*material);
  // Mirroring turns a coordinate m into 1 - m, so the scale changes sign and the offset becomes 1
  // minus itself.
  const float offX = FlipMaskX ? 1.0f - mask.x : mask.x;
  const float scaleX = FlipMaskX ? -mask.width : mask.width;
  // The order is scale x, scale y, offset x, offset y.
  own->SetVector("_AlphaTex_ST", {scaleX, mask.height, offX, mask.y});
  SetMaterial(std::move(own));
}

}  // namespace client
