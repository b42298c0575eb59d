// An animated electric arc between two transforms: one or more jagged line layers (each with its
// own material, colours, widths and wave shapes) whose points jitter every frame, optionally grow
// from the start at a speed, fade along their length and spray particles along the arc. The effect
// slot gives it its ends (SetData) and starts it with SetActive(true); it then runs itself.
// Templates author the layers as records ("arcs": [{ "colorOptions": {...}, "oscillations":
// [...] }]); a layer's material is given by the effect that builds the arc.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/bundles/Material.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Gradient.h"
#include "fx/ReusableFx.h"

namespace client {

enum class FadeTypes : int { none = 0, worldspacePoint = 1, relativePoint = 2 };
enum class InterpolationType : int { CatmullRom_Splines = 0, Linear = 1 };
enum class PropagationType : int { instant = 0, globalSpaceSpeed = 1 };
enum class OscillationType : int { sine_wave = 0, rectangular = 1, zigzag = 2 };
enum class ArcsPlaybackType : int { once = 0, loop = 1 };

struct ArcColorOptions {
  engine::tween::Gradient startColor;
  bool onlyStartColor = true;
  engine::tween::Gradient endColor;
  engine::tween::Gradient coreColor;
  engine::tween::AnimationCurve coreCurve;
  float coreJitter = 0.0f;
  FadeTypes fade = FadeTypes::none;
  float fadePoint = 0.0f;

  static void DeclareFields(engine::RecordFieldList<ArcColorOptions>& fields);
};

struct ArcSizeOptions {
  InterpolationType interpolation = InterpolationType::CatmullRom_Splines;
  engine::tween::AnimationCurve startWidthCurve;
  bool onlyStartWidth = true;
  engine::tween::AnimationCurve endWidthCurve;
  float segmentLength = 10.0f;
  int numberOfSmoothingSegments = 0;
  int minNumberOfSegments = 1;

  static void DeclareFields(engine::RecordFieldList<ArcSizeOptions>& fields);
};

struct ArcPropagationOptions {
  PropagationType propagationType = PropagationType::instant;
  float globalSpeed = 1.0f;  // world units per second

  static void DeclareFields(engine::RecordFieldList<ArcPropagationOptions>& fields);
};

struct OscillationInfo {
  OscillationType type = OscillationType::sine_wave;
  float wavelength = 1.0f;  // world units
  float amplitude = 0.0f;
  float phase = 0.0f;               // degrees, advanced while the arc plays
  float phaseMovementSpeed = 0.0f;  // degrees per second

  static void DeclareFields(engine::RecordFieldList<OscillationInfo>& fields);
};

struct EaseInOutOptions {
  bool useEaseInOut = false;
  engine::tween::AnimationCurve easeInOutCurve;
  float distance = 0.0f;  // world units

  static void DeclareFields(engine::RecordFieldList<EaseInOutOptions>& fields);
};

struct ParticleRandomizationOptions {
  float sizeRndCoef = 0.0f;
  float velocityRndCoef = 0.0f;
  float rotationRndCoef = 0.0f;
  float lifetimeRndCoef = 0.0f;

  static void DeclareFields(engine::RecordFieldList<ParticleRandomizationOptions>& fields);
};

struct ParticleEmissionOptions {
  bool emit = false;
  engine::Handle<engine::SceneObject> particleTemplate;
  float particlesPerMeter = 0.0f;
  engine::tween::AnimationCurve emissionDuringLifetime;
  engine::tween::AnimationCurve radiusCoefDuringLifetime;
  engine::tween::AnimationCurve directionDuringLifetime;
  ParticleRandomizationOptions randomizationOptions;

  static void DeclareFields(engine::RecordFieldList<ParticleEmissionOptions>& fields);
};

class Voltwire_Arc : public ReusableFx {
 public:
  // One line layer of the arc.
  struct LineRendererInfo {
    std::shared_ptr<engine::Material> material;
    ArcColorOptions colorOptions;
    ArcSizeOptions sizeOptions;
    ArcPropagationOptions propagationOptions;
    std::vector<ParticleEmissionOptions> emissionOptions;
    std::vector<OscillationInfo> oscillations;

    static void DeclareFields(engine::RecordFieldList<LineRendererInfo>& fields);
  };

  // The relative length change that rebuilds the segments.
  static constexpr float REINIT_THRESHOLD = 0.5f;

  Voltwire_Arc() { RegisterType(); }

  engine::Handle<engine::Transform> StartTransform;
  engine::Handle<engine::Transform> EndTransform;
  std::vector<LineRendererInfo> arcs;
  EaseInOutOptions easeInOutOptions;
  float lifetime = 1.0f;
  ArcsPlaybackType playbackType = ArcsPlaybackType::once;
  float sizeMultiplier = 1.0f;

  void SetData(engine::Transform* from, engine::Transform* to) {
    StartTransform = from;
    EndTransform = to;
  }
  void SetActive(bool active) override;
  void Tick(float delta) override;
  void LateTick(float delta) override;

  // What the last drawing step built, per layer.
  int SegmentNum(size_t layer) const { return _SegmentNums.at(layer); }
  int VertexCount(size_t layer) const { return _VertexCounts.at(layer); }
  const std::vector<glm::vec3>& Vertices(size_t layer) const { return _Vertices.at(layer); }
  engine::LineRenderer* LayerLine(size_t layer) const { return _LineRenderers.at(layer).Get(); }
  engine::ParticleSystem* LayerEmitter(size_t layer, size_t option) const {
    return _EmitterSystems.at(layer).at(option).Get();
  }
  float ElapsedTime() const { return _ElapsedTime; }
  float ArcShapeLength() const { return _ArcShapeLength; }

  static void DeclareFields(engine::FieldList<Voltwire_Arc>& fields);
  static void RegisterType();

 protected:
  void Update() override;
  void LateUpdate() override;

 private:
  void Build();
  bool EndsPresent() const { return StartTransform && EndTransform; }
  void RebuildSegments(float length);
  void Jitter(size_t layer, bool reroll, float dt);
  glm::vec3 PointOnArc(size_t layer, float t) const;
  glm::vec3 StoredArc(size_t layer, float u) const;
  glm::vec3 OscillationShift(size_t layer, const glm::vec3& d, float x, bool visible) const;
  float ShiftCoef(float t) const;
  // `length` is this frame's distance between the ends, which the stored one only follows on a rebuild.
  void DrawLayer(size_t layer, float length, float f, float dt, const glm::vec3& start, const glm::vec3& end);
  void EmitAlong(size_t layer, const ParticleEmissionOptions& options, engine::ParticleSystem& emitter, int n,
                 float length, float f, float w0, float w1, float dt);

  bool _IsValid = false;
  bool segmentsBuilt_ = false;
  float _ElapsedTime = 0.0f;
  float _ArcShapeLength = 0.0f;
  std::vector<std::vector<glm::vec3>> _ArcPoints;
  std::vector<std::vector<glm::vec3>> _ShiftVectors;
  std::vector<int> _SegmentNums;
  std::vector<int> _VertexCounts;
  std::vector<std::vector<glm::vec3>> _Vertices;
  std::vector<std::vector<engine::Handle<engine::ParticleSystem>>> _EmitterSystems;
  std::vector<engine::Handle<engine::LineRenderer>> _LineRenderers;
};

}  // namespace client
