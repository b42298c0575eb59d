/*
 * Draws jagged arcs between StartTransform and EndTransform, with one line renderer for each entry
 * in arcs and optional particle emitters along it. SetActive checks the layers and builds lines
 * and emitters once, Tick advances the wave phases and the play clock, and LateTick lays out the
 * shape. In a layer the path runs from jittered control points through interpolated, wave-shifted
 * vertices to the line, and from there to the particles. The per-layer vectors share the index of
 * arcs, so arcs must keep its size once Build has run.
 */
#include "fx/Voltwire_Arc.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/scene/CEngineUtil.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/MainCamera.h"
#include "engine/tween/CurveFields.h"
#include "fx/post/ShaderIDs.h"

namespace engine {

// The arc's enumerations are authored as their numbers; a number outside one is refused.
template <class E, int Last>
struct ArcEnumCodec {
  static constexpr FieldKind kKind = FieldKind::Int;
  static ComponentTypeId ReferencedType() { return kNoComponentType; }
  static nlohmann::json Write(const E& v, FieldWriter&) { return static_cast<int>(v); }
  static bool Read(const nlohmann::json& j, FieldReader&, E& out) {
    // Last is the highest number accepted: with 2, the values 0, 1 and 2 pass. A refusal leaves
    // out unchanged.
    if (!j.is_number_integer() || j.get<int>() < 0 || j.get<int>() > Last) return false;
    out = static_cast<E>(j.get<int>());
    return true;
  }
};
// These specializations must stand before the field lists below, since a specialization has to be
// declared before its first use.
template <>
struct FieldCodec<client::FadeTypes> : ArcEnumCodec<client::FadeTypes, 2> {};
template <>
struct FieldCodec<client::InterpolationType> : ArcEnumCodec<client::InterpolationType, 1> {};
template <>
struct FieldCodec<client::PropagationType> : ArcEnumCodec<client::PropagationType, 1> {};
template <>
struct FieldCodec<client::OscillationType> : ArcEnumCodec<client::OscillationType, 2> {};
template <>
struct FieldCodec<client::ArcsPlaybackType> : ArcEnumCodec<client::ArcsPlaybackType, 1> {};

}  // namespace engine

namespace client {

void ArcColorOptions::DeclareFields(engine::RecordFieldList<ArcColorOptions>& fields) {
  fields.Add("startColor", &ArcColorOptions::startColor)
      .Add("onlyStartColor", &ArcColorOptions::onlyStartColor)
      .Add("endColor", &ArcColorOptions::endColor)
      .Add("coreColor", &ArcColorOptions::coreColor)
      .Add("coreCurve", &ArcColorOptions::coreCurve)
      .Add("coreJitter", &ArcColorOptions::coreJitter)
      .Add("fade", &ArcColorOptions::fade)
      .Add("fadePoint", &ArcColorOptions::fadePoint);
}

void ArcSizeOptions::DeclareFields(engine::RecordFieldList<ArcSizeOptions>& fields) {
  fields.Add("interpolation", &ArcSizeOptions::interpolation)
      .Add("startWidthCurve", &ArcSizeOptions::startWidthCurve)
      .Add("onlyStartWidth", &ArcSizeOptions::onlyStartWidth)
      .Add("endWidthCurve", &ArcSizeOptions::endWidthCurve)
      .Add("segmentLength", &ArcSizeOptions::segmentLength)
      .Add("numberOfSmoothingSegments", &ArcSizeOptions::numberOfSmoothingSegments)
      .Add("minNumberOfSegments", &ArcSizeOptions::minNumberOfSegments);
}

void ArcPropagationOptions::DeclareFields(engine::RecordFieldList<ArcPropagationOptions>& fields) {
  fields.Add("propagationType", &ArcPropagationOptions::propagationType)
      .Add("globalSpeed", &ArcPropagationOptions::globalSpeed);
}

void OscillationInfo::DeclareFields(engine::RecordFieldList<OscillationInfo>& fields) {
  fields.Add("type", &OscillationInfo::type)
      .Add("wavelength", &OscillationInfo::wavelength)
      .Add("amplitude", &OscillationInfo::amplitude)
      .Add("phase", &OscillationInfo::phase)
      .Add("phaseMovementSpeed", &OscillationInfo::phaseMovementSpeed);
}

void EaseInOutOptions::DeclareFields(engine::RecordFieldList<EaseInOutOptions>& fields) {
  fields.Add("useEaseInOut", &EaseInOutOptions::useEaseInOut)
      .Add("easeInOutCurve", &EaseInOutOptions::easeInOutCurve)
      .Add("distance", &EaseInOutOptions::distance);
}

void ParticleRandomizationOptions::DeclareFields(engine::RecordFieldList<ParticleRandomizationOptions>& fields) {
  fields.Add("sizeRndCoef", &ParticleRandomizationOptions::sizeRndCoef)
      .Add("velocityRndCoef", &ParticleRandomizationOptions::velocityRndCoef)
      .Add("rotationRndCoef", &ParticleRandomizationOptions::rotationRndCoef)
      .Add("lifetimeRndCoef", &ParticleRandomizationOptions::lifetimeRndCoef);
}

void ParticleEmissionOptions::DeclareFields(engine::RecordFieldList<ParticleEmissionOptions>& fields) {
  fields.Add("emit", &ParticleEmissionOptions::emit)
      .Add("particleTemplate", &ParticleEmissionOptions::particleTemplate)
      .Add("particlesPerMeter", &ParticleEmissionOptions::particlesPerMeter)
      .Add("emissionDuringLifetime", &ParticleEmissionOptions::emissionDuringLifetime)
      .Add("radiusCoefDuringLifetime", &ParticleEmissionOptions::radiusCoefDuringLifetime)
      .Add("directionDuringLifetime", &ParticleEmissionOptions::directionDuringLifetime)
      .Add("randomizationOptions", &ParticleEmissionOptions::randomizationOptions);
}

void Voltwire_Arc::LineRendererInfo::DeclareFields(engine::RecordFieldList<LineRendererInfo>& fields) {
  fields.Add("colorOptions", &LineRendererInfo::colorOptions)
      .Add("sizeOptions", &LineRendererInfo::sizeOptions)
      .Add("propagationOptions", &LineRendererInfo::propagationOptions)
      .Add("emissionOptions", &LineRendererInfo::emissionOptions)
      .Add("oscillations", &LineRendererInfo::oscillations);
}

namespace {

constexpr float kPi = 3.14159265358979f;
// Below this the two ends coincide and the arc has no direction to draw along.
constexpr float kMinArcLength = 1e-5f;

// The enabled cameras of this frame: gathered once a frame for every arc, not once a layer.
// Handles, so a camera destroyed during the frame drops out instead of dangling.
const std::vector<engine::Camera*>& FrameCameras(engine::Engine& engine) {
  // The returned list is a single static buffer refilled on each call, so a caller should use it
  // at once and not keep it.
  static const engine::Engine* cachedEngine = nullptr;
  static int cachedFrame = -1;
  static std::vector<engine::Handle<engine::Camera>> handles;
  static std::vector<engine::Camera*> cameras;
  const int frame = engine.GetTime().FrameCount();
  const bool stale = std::any_of(handles.begin(), handles.end(), [](const auto& h) { return !h; });
  // An empty list counts as out of date too, so while no camera is enabled each call looks again.
  if (cachedEngine != &engine || cachedFrame != frame || stale || handles.empty()) {
    handles.assign(0, {});
    for (engine::Camera* camera : engine::AllEnabledCameras(engine)) handles.emplace_back(camera);
    cachedEngine = &engine;
    cachedFrame = frame;
  }
  cameras.clear();
  for (const auto& handle : handles) {
    if (engine::Camera* camera = handle.Get()) cameras.push_back(camera);
  }
  return cameras;
}

float Random01() { return engine::Engine::Current()->GetRandom().Value(); }

// A rotation spread evenly over all orientations.
glm::quat RandomRotation() {
  // Three uniform numbers make a quaternion of length 1, as a * a + b * b = 1. Picking three
  // uniform angles instead would crowd the directions near the poles.
  const float u1 = Random01(), u2 = Random01(), u3 = Random01();
  const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
  return glm::normalize(glm::quat(a * std::cos(2 * kPi * u2), a * std::sin(2 * kPi * u2), b * std::sin(2 * kPi * u3),
                                  b * std::cos(2 * kPi * u3)));
}

}  // namespace

void Voltwire_Arc::DeclareFields(engine::FieldList<Voltwire_Arc>& fields) {
  fields.Add("arcs", &Voltwire_Arc::arcs)
      .Add("easeInOutOptions", &Voltwire_Arc::easeInOutOptions)
      .Add("lifetime", &Voltwire_Arc::lifetime)
      .Add("playbackType", &Voltwire_Arc::playbackType)
      .Add("sizeMultiplier", &Voltwire_Arc::sizeMultiplier);
}

void Voltwire_Arc::RegisterType() {
  static const bool registered =
      (ReusableFx::RegisterScript<Voltwire_Arc>("Voltwire_Arc"), true);
  (void)registered;
}

// Checks the layers before building, so a refused arc gets no lines or emitters. Lines, emitters
// and the base class are switched together at the end.
void Voltwire_Arc::SetActive(bool active) {
  if (arcs.empty()) {
    engine::Log::Error("arcs of Voltwire_Arc " + GetSceneObject().Name() + " is null");
    SetEnabled(false);
    return;
  }
  if (active) {
    for (LineRendererInfo& layer : arcs) {
      ArcSizeOptions& size = layer.sizeOptions;
      // A layer without width keys would have no width to evaluate, so it gets one key of 0.5. A
      // layer with keys only in the end curve is left as authored.
      if (size.startWidthCurve.KeyCount() == 0 && (size.onlyStartWidth || size.endWidthCurve.KeyCount() == 0)) {
        size.startWidthCurve.AddKey(0.0f, 0.5f);
        if (!size.onlyStartWidth) size.endWidthCurve.AddKey(0.0f, 0.5f);
      }
      for (const OscillationInfo& wave : layer.oscillations) {
        // OscillationShift divides by the wavelength, so one near zero disables the script here.
        if (std::abs(wave.wavelength) < 0.00001f) {
          SetEnabled(false);
          return;
        }
      }
    }
    _ElapsedTime = 0.0f;
    // Only the first successful activation builds; later ones reuse the same lines and emitters
    // and just restart the clock.
    if (!_IsValid) Build();
  } else if (!_IsValid) {
    // Nothing has been built yet, so there is nothing to switch off.
    return;
  }
  for (const auto& emitters : _EmitterSystems) {
    for (const auto& emitter : emitters) {
      if (emitter) emitter->Emission().enabled = active;
    }
  }
  for (const auto& line : _LineRenderers) {
    if (line) line->SetEnabled(active);
  }
  ReusableFx::SetActive(active);
}

void Voltwire_Arc::Build() {
  const ShaderIDs& ids = ShaderIDs::Get();
  _EmitterSystems.assign(arcs.size(), {});
  _LineRenderers.clear();
  for (size_t i = 0; i < arcs.size(); ++i) {
    const LineRendererInfo& layer = arcs[i];
    for (const ParticleEmissionOptions& options : layer.emissionOptions) {
      engine::ParticleSystem* system = nullptr;
      if (options.particleTemplate) {
        if (engine::SceneObject* copy = CEngineUtil::Instantiate(options.particleTemplate.Get())) {
          system = copy->GetComponent<engine::ParticleSystem>();
          // The copy stays quiet until SetActive turns its emission on along with the lines.
          if (system != nullptr) system->Emission().enabled = false;
          copy->GetTransform().SetParent(&GetTransform(), false);
          copy->GetTransform().SetLocalPosition(glm::vec3(0.0f));
          copy->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
      }
      // Added even when null, so that index k matches index k in emissionOptions, which DrawLayer
      // relies on.
      _EmitterSystems[i].emplace_back(system);
    }
    engine::SceneObject& lineObject = GetEngine().CreateObject("ArcLineRenderer", &GetTransform());
    auto& line = lineObject.AddComponent<engine::LineRenderer>();
    // Each line writes its colours every frame, so it draws with its own copy: arcs sharing a
    // bundle material must not overwrite each other's.
    if (layer.material != nullptr) {
      auto material = engine::Material::CopyOf(*layer.material);
      material->SetFloat(ids.ARCAlphaFadeOut, 1.0f);
      line.SetSharedMaterial(std::move(material));
    }
    line.SetShadowCasting(engine::ShadowCastingMode::Off);
    line.SetReceiveShadows(false);
    line.SetPositionCount(0);
    _LineRenderers.emplace_back(&line);
  }
  _ArcPoints.assign(arcs.size(), {});
  _ShiftVectors.assign(arcs.size(), {});
  _SegmentNums.assign(arcs.size(), 0);
  _VertexCounts.assign(arcs.size(), 0);
  _Vertices.assign(arcs.size(), {});
  // Makes the next LateTick with separate ends call RebuildSegments, which sizes the inner vectors
  // left empty above.
  segmentsBuilt_ = false;
  _IsValid = true;
}

void Voltwire_Arc::Update() { Tick(GetEngine().GetTime().DeltaTime()); }
void Voltwire_Arc::LateUpdate() { LateTick(GetEngine().GetTime().DeltaTime()); }

void Voltwire_Arc::Tick(float delta) {
  if (!_IsValid || !EndsPresent()) return;
  for (LineRendererInfo& layer : arcs) {
    for (OscillationInfo& wave : layer.oscillations) {
      // Phases are in degrees and are brought back by one turn when they leave 0..360: 350 plus a
      // step of 20 becomes 10.
      wave.phase += wave.phaseMovementSpeed * delta;
      if (wave.phase > 360.0f) wave.phase -= 360.0f;
      else if (wave.phase < 0.0f) wave.phase += 360.0f;
    }
  }
  _ElapsedTime += delta;
  if (_ElapsedTime > lifetime) {
    // Subtracting instead of setting zero keeps the surplus: with a lifetime of 2, a clock at 2.1
    // goes on from 0.1.
    if (playbackType == ArcsPlaybackType::loop) _ElapsedTime -= lifetime;
    else SetActive(false);
  }
}

// Works out the segment and vertex counts for the given length, resizes the buffers to match and
// rolls fresh shifts. The old vertices are lost.
void Voltwire_Arc::RebuildSegments(float length) {
  // Set before the loops, because Jitter reads it through ShiftCoef.
  _ArcShapeLength = length;
  int largest = 0;
  for (size_t i = 0; i < arcs.size(); ++i) {
    const ArcSizeOptions& size = arcs[i].sizeOptions;
    // A zero segment length would ask for endless segments; it adds none instead.
    const float extra = size.segmentLength > 0.0f ? std::floor(length / size.segmentLength) : 0.0f;
    // The cap keeps the float within the range of int before the cast, and at least two segments
    // remain. A length of 5 with segment length 0.8 and a minimum of 3 gives 3 + 6 = 9.
    const int s = std::max(size.minNumberOfSegments + static_cast<int>(std::min(extra, 100000.0f)), 2);
    _SegmentNums[i] = s;
    // Each segment is cut into its smoothing pieces, plus one closing vertex: 9 segments with 2
    // smoothing segments give 9 * 3 + 1 = 28.
    _VertexCounts[i] = s * (std::max(size.numberOfSmoothingSegments, 0) + 1) + 1;
    // Zero doubles as the mark for a vertex not drawn yet, which StoredArc looks for.
    _Vertices[i].assign(static_cast<size_t>(_VertexCounts[i]), glm::vec3(0.0f));
    if (_LineRenderers[i]) _LineRenderers[i]->SetPositionCount(_VertexCounts[i]);
    largest = std::max(largest, s);
  }
  // A second loop, since the arrays here are sized by the largest segment count over the layers,
  // known only after the first.
  for (size_t i = 0; i < arcs.size(); ++i) {
    _ArcPoints[i].assign(static_cast<size_t>(largest + 2), glm::vec3(0.0f));
    _ShiftVectors[i].assign(static_cast<size_t>(largest + 2), glm::vec3(0.0f));
    Jitter(i, true, 0.0f);
  }
  segmentsBuilt_ = true;
}

// Moves the s + 1 control point shifts of a layer, ends included. A reroll replaces each shift
// with a new random one; otherwise the old shift wanders on by a step that grows with dt. The ease
// coefficient scales both, so a curve that is 0 at its ends holds the arc to its two transforms.
void Voltwire_Arc::Jitter(size_t layer, bool reroll, float dt) {
  const int s = _SegmentNums[layer];
  for (int i = 0; i <= s; ++i) {
    const float e = ShiftCoef(static_cast<float>(i) / static_cast<float>(s));
    glm::vec3& shift = _ShiftVectors[layer][static_cast<size_t>(i)];
    if (reroll) shift = CEngineUtil::RandomVector3(0.3f * std::abs(e));
    else shift += CEngineUtil::RandomVector3(6.0f * dt) * e;
  }
}

glm::vec3 Voltwire_Arc::PointOnArc(size_t layer, float t) const {
  const int s = _SegmentNums[layer];
  const auto& points = _ArcPoints[layer];
  if (std::abs(t - 1.0f) < 0.00001f) return points[static_cast<size_t>(s)];
  const float at = static_cast<float>(s) * t;
  // Limited to s - 1 so that point k + 1 is still one of this layer's control points.
  const int k = std::clamp(static_cast<int>(std::floor(at)), 0, s - 1);
  const glm::vec3& a = points[static_cast<size_t>(k)];
  const glm::vec3& b = points[static_cast<size_t>(k + 1)];
  return a + (b - a) * (at - static_cast<float>(k));
}

// Reads the vertices as last drawn, waves included, so that particles sit on the visible line.
// With 11 vertices, u = 0.25 falls halfway between vertices 2 and 3. Indices are clamped, so a u
// slightly past either end stays inside the buffer.
glm::vec3 Voltwire_Arc::StoredArc(size_t layer, float u) const {
  const auto& vertices = _Vertices[layer];
  const int last = static_cast<int>(vertices.size()) - 1;
  const float a = static_cast<float>(last) * u;
  const auto at = [&](float index) {
    const glm::vec3& v = vertices[static_cast<size_t>(std::clamp(static_cast<int>(index), 0, last))];
    // A vertex not drawn yet (the arc still growing) is taken from the control points.
    return v == glm::vec3(0.0f) ? PointOnArc(layer, u) : v;
  };
  const glm::vec3 low = at(std::floor(a));
  const glm::vec3 high = at(std::ceil(a));
  return low + (high - low) * (a - std::floor(a));
}

glm::vec3 Voltwire_Arc::OscillationShift(size_t layer, const glm::vec3& d, float x, bool visible) const {
  if (!visible) return glm::vec3(0.0f);
  // The shift goes sideways, level with the ground and at right angles to the arc. A piece that
  // has no length or runs straight up has no such direction and gets no shift.
  const glm::vec3 side3 = glm::cross(d, glm::vec3(0.0f, 1.0f, 0.0f));
  if (glm::dot(side3, side3) < 1e-12f) return glm::vec3(0.0f);
  const glm::vec3 side = glm::normalize(side3);
  float sum = 0.0f;
  for (const OscillationInfo& wave : arcs[layer].oscillations) {
    const float wl = wave.wavelength;
    // The phase in radians plus the part of the current wave already covered. At x = 5 with a
    // wavelength of 2 the remainder is 1, half a wave, which adds pi.
    const float theta = wave.phase * kPi / 180.0f + (x - wl * std::trunc(x / wl)) / wl * 2.0f * kPi;
    const float degrees = theta * 180.0f / kPi;
    switch (wave.type) {
      case OscillationType::sine_wave: sum += wave.amplitude * std::sin(theta); break;
      case OscillationType::rectangular:
        // The first half of the turn shifts to one side, the second half to the other.
        sum += std::fmod(degrees, 360.0f) <= 180.0f ? wave.amplitude : -wave.amplitude;
        break;
      case OscillationType::zigzag:
        // At 0, 45, 90 and 135 degrees the factor is 1, 0, -1 and 0. The pattern repeats after 180
        // degrees, so it runs twice in a wavelength.
        sum += wave.amplitude * (std::abs(std::fmod(degrees, 180.0f) / 45.0f - 2.0f) - 1.0f);
        break;
    }
  }
  return side * (sum * sizeMultiplier);
}

// Gives the strength of shifts at a share t of the arc. Half the taper distance at each end covers
// half of the curve, and the stretch between uses its middle value. With length 10 and distance 4,
// 1 unit from the start reads the curve at 0.25, 5 units at 0.5 and 9 units at 0.75.
float Voltwire_Arc::ShiftCoef(float t) const {
  if (!easeInOutOptions.useEaseInOut) return 1.0f;
  const float length = _ArcShapeLength;
  const float a = length * t;
  const float d = easeInOutOptions.distance;
  const auto& curve = easeInOutOptions.easeInOutCurve;
  // Without a taper distance the whole arc is its middle.
  if (d <= 0.0f || (d / 2.0f < a && a < length - d / 2.0f)) return curve.Evaluate(0.5f);
  if (a < d / 2.0f) return curve.Evaluate(a / d);
  return curve.Evaluate(1.0f - (length - a) / d);
}

void Voltwire_Arc::LateTick(float) {
  if (!_IsValid || !EndsPresent()) return;
  // The frame time is taken from the engine; the argument is ignored.
  const float dt = GetEngine().GetTime().DeltaTime();
  const glm::vec3 start = StartTransform->Position();
  const glm::vec3 end = EndTransform->Position();
  const float length = glm::distance(start, end);
  if (length < kMinArcLength) {
    for (const auto& line : _LineRenderers) {
      // Empties the lines but keeps the segment buffers, so the arc can come back when the ends
      // part again.
      if (line) line->SetPositionCount(0);
    }
    return;
  }
  // Small changes in length keep the present segments and shifts; only a large enough relative
  // change rebuilds them. Going from 10 to 12 counts as 2 / 12, about 0.17. The early return above
  // keeps the division away from zero.
  if (!segmentsBuilt_ || std::abs((_ArcShapeLength - length) / length) >= REINIT_THRESHOLD) RebuildSegments(length);
  // The share of the lifetime that has passed, at which the colour, width and emission curves are
  // read. A lifetime of 0 uses their end.
  const float f = lifetime > 0.0f ? _ElapsedTime / lifetime : 1.0f;
  // The waves and the spray run along the arc as it is now: the stored length follows only on a
  // rebuild, and an arc stretched short of one would squeeze its waves and thin its sparks.
  for (size_t i = 0; i < arcs.size(); ++i) DrawLayer(i, length, f, dt, start, end);
}

// The steps depend on each other: jitter feeds the control points, these feed the vertices, and
// the emitters read the finished vertices.
void Voltwire_Arc::DrawLayer(size_t layer, float length, float f, float dt, const glm::vec3& start,
                             const glm::vec3& end) {
  const LineRendererInfo& info = arcs[layer];
  engine::LineRenderer* line = _LineRenderers[layer].Get();
  if (line == nullptr) return;
  const ShaderIDs& ids = ShaderIDs::Get();

  const ArcColorOptions& colors = info.colorOptions;
  if (const auto& material = line->SharedMaterial()) {
    const glm::vec4 startColor = colors.startColor.Evaluate(f);
    material->SetVector(ids.ARCStartColor, startColor);
    material->SetVector(ids.ARCEndColor, colors.onlyStartColor ? startColor : colors.endColor.Evaluate(f));
    material->SetVector(ids.ARCCoreColor, colors.coreColor.Evaluate(f));
    float core = colors.coreCurve.Evaluate(f);
    // Centred on zero: a jitter of 0.4 moves the value by up to 0.2 either way.
    if (colors.coreJitter > 0.0f) core += (Random01() - 0.5f) * colors.coreJitter;
    material->SetFloat(ids.ARCCoreCoef, core);
    // Stays 0 for a fade that is neither kind of point. A relative point is passed on as it is,
    // while a world distance is divided by the arc length: 2 units on an arc of 8 give 0.25.
    float fade = 0.0f;
    if (colors.fade == FadeTypes::relativePoint) fade = colors.fadePoint;
    else if (colors.fade == FadeTypes::worldspacePoint) fade = std::clamp(colors.fadePoint / _ArcShapeLength, 0.0f, 1.0f);
    material->SetFloat(ids.ARCFadeLevel, fade);
  }

  const ArcSizeOptions& size = info.sizeOptions;
  const float w0 = size.startWidthCurve.Evaluate(f);
  const float w1 = size.onlyStartWidth ? w0 : size.endWidthCurve.Evaluate(f);
  line->SetWidth(w0, w1);

  const int v = _VertexCounts[layer];
  const int s = _SegmentNums[layer];
  int n = v;
  if (info.propagationOptions.propagationType == PropagationType::globalSpaceSpeed) {
    // The share of the vertices reached so far. At speed 10, after 0.2 s on an arc of length 8,
    // that is a quarter: 7 of 28 vertices.
    const float grown = info.propagationOptions.globalSpeed * static_cast<float>(v) * _ElapsedTime / _ArcShapeLength;
    n = static_cast<int>(std::ceil(std::clamp(grown, 0.0f, static_cast<float>(v))));
  }
  // Set before the SetPosition calls below, which write indices up to n - 1.
  line->SetPositionCount(n);

  // The chance of a reroll is 1 - 5 * dt: about 90% for a frame of 0.02 s. From 0.2 s on the
  // shifts only drift.
  Jitter(layer, Random01() > 5.0f * dt, dt);
  for (int i = 0; i <= s; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(s);
    // The base line is taken from this frame's ends, so the arc follows them even when the
    // segments are not rebuilt.
    _ArcPoints[layer][static_cast<size_t>(i)] =
        start + (end - start) * t + _ShiftVectors[layer][static_cast<size_t>(i)] * sizeMultiplier;
  }

  // Waves only matter where someone can see them.
  const bool visible = !info.oscillations.empty() && line->IsVisibleToAny(FrameCameras(GetEngine()));
  const float fv = static_cast<float>(v);
  auto& vertices = _Vertices[layer];
  glm::vec3 d{0.0f};
  // Each point found as next becomes p in the following round, so it is worked out only once.
  glm::vec3 next = PointOnArc(layer, 0.0f);
  for (int i = 0; i + 1 < n; ++i) {
    const float t = static_cast<float>(i) / fv;
    const glm::vec3 p = next;
    next = PointOnArc(layer, static_cast<float>(i + 1) / fv);
    // After the loop d still holds the last direction, which the closing vertex uses because it
    // has no successor.
    d = next - p;
    vertices[static_cast<size_t>(i)] = p + OscillationShift(layer, d, t * length, visible) * ShiftCoef(t);
    line->SetPosition(i, vertices[static_cast<size_t>(i)]);
  }
  if (n >= 1 && n <= v) {
    // The closing vertex is placed at n / v and not (n - 1) / v, so a full line with n = v ends
    // exactly at t = 1, the last control point. With n = 0 there is no vertex to place.
    const float t = static_cast<float>(n) / fv;
    vertices[static_cast<size_t>(n - 1)] =
        PointOnArc(layer, t) + OscillationShift(layer, d, t * length, visible) * ShiftCoef(t);
    line->SetPosition(n - 1, vertices[static_cast<size_t>(n - 1)]);
  }

  for (size_t k = 0; k < info.emissionOptions.size(); ++k) {
    const ParticleEmissionOptions& options = info.emissionOptions[k];
    engine::ParticleSystem* emitter = _EmitterSystems[layer][k].Get();
    // Runs after the vertices are written, since EmitAlong takes its positions from them.
    if (options.emit && emitter != nullptr) EmitAlong(layer, options, *emitter, n, length, f, w0, w1, dt);
  }
}

void Voltwire_Arc::EmitAlong(size_t layer, const ParticleEmissionOptions& options, engine::ParticleSystem& emitter,
                             int n, float length, float f, float w0, float w1, float dt) {
  // The share of the line now shown, which limits both the number of particles and where they
  // appear.
  const float h = static_cast<float>(n) / static_cast<float>(_VertexCounts[layer]);
  // Adding a random 0..1 before cutting off the fraction rounds by chance: an expected 0.3
  // particles gives one in about 30% of the frames, so low rates still come out right on average.
  const int count = static_cast<int>(Random01() + h * length * options.particlesPerMeter * dt *
                                     options.emissionDuringLifetime.Evaluate(f));
  const auto& main = emitter.Main();
  // Arc points are world positions, so for a system simulated in local space the emitter's own
  // position is taken off.
  const glm::vec3 offset = main.simulationSpace == engine::ParticleSystemSimulationSpace::Local
                               ? -emitter.GetTransform().Position()
                               : glm::vec3(0.0f);
  const ParticleRandomizationOptions& rnd = options.randomizationOptions;
  const float radius = options.radiusCoefDuringLifetime.Evaluate(f);
  const float g = options.directionDuringLifetime.Evaluate(f);
  for (int i = 0; i < count; ++i) {
    // Keeps a margin of 0.001 at both ends of the shown part, so the tangent sample just ahead
    // does not pass its end.
    const float u = (h - 0.002f) * Random01() + 0.001f;
    const glm::vec3 q = StoredArc(layer, u);
    const glm::vec3 towards = StoredArc(layer, u + 0.001f) - q;
    // Two samples at the same place give no direction; the particle then gets no push along the
    // arc instead of NaN.
    const glm::vec3 tangent = glm::dot(towards, towards) > 0.0f ? glm::normalize(towards) : glm::vec3(0.0f);
    const glm::vec3 r = RandomRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    engine::ParticleEmitParams params;
    // The particle starts off the line by a distance that follows the line's width, blended
    // between w0 and w1 at u. With widths 1 and 3, u = 0.5 gives 2 times the radius coefficient.
    params.position = q + r * (radius * (w0 + (w1 - w0) * u)) + offset;
    params.angularVelocity = rnd.rotationRndCoef * (1.0f + 2.0f * Random01());
    // The coefficient sets how far a value may drop below the template's: 0 keeps it and 0.4 gives
    // 60% to 100% of it. Speed, rotation and size below follow the same pattern.
    params.startLifetime = main.startLifetimeMultiplier * (1.0f - rnd.lifetimeRndCoef + rnd.lifetimeRndCoef * Random01());
    // At g = 0 the particle flies in its random direction, at 1 along the arc and at -1 back along
    // it; values between mix the two.
    params.velocity = (r * (1.0f - std::clamp(std::abs(g), 0.0f, 1.0f)) + tangent * g) * main.startSpeedMultiplier *
                      (1.0f - rnd.velocityRndCoef + rnd.velocityRndCoef * Random01());
    params.rotation = main.startRotationMultiplier * (1.0f - rnd.rotationRndCoef + rnd.rotationRndCoef * Random01());
    params.startSize = main.startSizeMultiplier * (1.0f - rnd.sizeRndCoef + rnd.sizeRndCoef * Random01());
    params.startColor = main.startColor;
    emitter.Emit(params, 1);
  }
}

}  // namespace client
