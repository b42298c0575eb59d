// A 3-D model shown inside a panel. The widget borrows a camera rig that sits far off to the side
// of the world (a stage with a turning platform, a ground and a camera drawing into a render
// texture) and shows that texture. At most `_MAX_CAM_COUNT` widgets hold a rig at once, each in
// its own slot 200 units from the next so the rigs never see each other; a rig a widget gives
// back waits in a timed pool for the next widget.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include <glm/vec3.hpp>

#include "assets/EngineTimedPool.h"
#include "engine/Handle.h"
#include "engine/physics/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"

namespace client {

class PostProcessChain;

class GImageModel : public engine::ui::RawImage,
                    public engine::ui::DragHandler,
                    public engine::ui::PointerDownHandler,
                    public engine::ui::PointerClickHandler {
 public:
  enum class FIT_MODE : int { None = 0, Width = 1, Height = 2 };
  enum class GROUND_TYPE : int { None = 0, Water = 1, Shadow = 2 };

  static constexpr float STAGE_DIST = 5.0f;
  static constexpr float STAGE_Y_POS = -1.1f;
  static constexpr float VIEW_DIST = 100.0f;
  static constexpr float DEFAULT_CAM_SIZE = 1.2f;
  static constexpr int _MAX_CAM_COUNT = 12;
  static constexpr std::string_view WaterPath = "Assets/Outputs/Scenes/SkySphere/ReflectionQuad.prefab";
  static constexpr std::string_view WaterBundlePath = "scenes";
  static constexpr std::string_view kRenderTextureSrcPath = "ImgModelSupport/ModelTexture";
  static constexpr std::string_view kCameraSrcPath = "ImgModelSupport/GUICamera";

  GImageModel() = default;
  ~GImageModel() override;

  FIT_MODE FitMode = FIT_MODE::None;
  bool UsePostEffect = false;
  bool FlipX = false;
  GROUND_TYPE GroundType = GROUND_TYPE::None;
  bool FlipMaskX = false;

  std::function<void(engine::SceneObject*)> OnModelClick;

  int _ID = -1;
  engine::Handle<engine::Camera> _UICamera;
  engine::Handle<engine::Transform> _UICameraT;
  engine::Handle<engine::Transform> _ModelT;
  engine::Handle<engine::Transform> _GroundT;
  engine::Handle<engine::Transform> _StageT;
  engine::Handle<engine::Transform> _PlatformT;
  engine::Handle<engine::Transform> _IMRootT;
  float _CameraDist = STAGE_DIST;
  float _GroundOffsetY = 0.0f;
  float _GroundRotX = 0.0f;
  engine::Handle<PostProcessChain> _PPChain;
  engine::Handle<PostProcessChain> _PPChainRef;
  bool _IsDestroyed = false;
  int NUM_MAX_RT = 2;
  int NUM_MAX_CAM = 5;
  float CAM_POOL_TIME = 180.0f;
  engine::Handle<engine::Transform> _GroundShadow;
  engine::Handle<engine::Transform> _GroundWater;

  // The game tuning values the widgets take when they start ("GImageModelRTNum",
  // "GImageModelCameraNum", "GImageModelCameraPoolTime"); start-up writes them once read.
  struct Tuning {
    int RTNum = 2;
    int CameraNum = 5;
    float CameraPoolTime = 180.0f;
  };
  static Tuning& TuningValues();
  // Degrees the platform turns per pixel dragged.
  static float& RotateSensitivity();

  bool HasModel() const { return _ModelT.Get() != nullptr; }
  void SetModel(engine::SceneObject* obj_model);
  void UnLoadModel();
  using engine::ui::RawImage::SetColor;
  void SetColor(float r, float g, float b);
  void SetLookAtPos(float posx, float posy, float posz);
  void SetLookAtRot(float rotx, float roty, float rotz);
  void FixModelAxisX(float offset_x);
  void SetCameraAngle(float x, float y, float z);
  void SetCameraDist(float z_dist);
  void SetCameraSize(float camSize);
  void SetCameraType(bool is_2D);
  void SetCameraFarClip(float far_plane);
  void SetGroundOffset(float g_offY, float g_rotX);
  void ShowGround(bool is_show);
  void AlignSystemWithModelForward(const glm::vec3& dir);

  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnPointerClick(engine::ui::PointerEventData& eventData) override;

  // The texture rectangle of a widget w x h (x, y, width, height), and of its alpha mask, which
  // takes the inverted ratios.
  static engine::ui::Rect FitRect(FIT_MODE mode, bool flipX, float w, float h);
  static engine::ui::Rect MaskRect(FIT_MODE mode, bool flipX, float w, float h);

  // Which widget holds each slot, and the pool of idle rigs (null until the first widget needs it).
  static const std::array<engine::Handle<GImageModel>, _MAX_CAM_COUNT>& ActiveCameras();
  static EngineTimedPool<engine::Handle<engine::SceneObject>>* CameraPool();
  // Forgets the shared state (a new engine in the tests): idle rigs are destroyed.
  static void ResetShared();

  static void DeclareFields(engine::FieldList<GImageModel>& fields);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool SafeInit();
  void CreateCameraAndRenderTexture();
  void CreateCam();
  void SetupGround();
  void SetupPostEffect();
  void CleanPostEffect();
  void ClearCameraAndRenderTexture();
  void PlaceCamera();
  void UpdateVisibility();
  void FitTexture();

  std::unique_ptr<engine::RenderTexture> ownTexture_;
};

}  // namespace client
