// The motions a floating combat text runs while it lives: a fade, a straight move, a scale, a
// half-circle arc and a parabola. They are authored with the client as entries of a text style's
// motion list (see GBMFontAndMotionTextModel); each entry names its kind by its model's name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/FieldList.h"
#include "engine/tween/Ease.h"

namespace engine {
class Random;
}

namespace client {

class GMotionModel {
 public:
  enum class MotionType { Alpha = 0, Linear = 1, Scale = 2, Curve = 3, ParaCurve = 4 };

  virtual ~GMotionModel() = default;
  virtual MotionType GetMotionType() const = 0;

  float _Duration = 0.0f;
  float _Delay = 0.0f;
  engine::tween::Ease _EaseType = engine::tween::Ease::Linear;
};

class GMotionAlphaModel final : public GMotionModel {
 public:
  MotionType GetMotionType() const override { return MotionType::Alpha; }
  float _Alpha = 0.0f;
};

class GMotionLinearModel final : public GMotionModel {
 public:
  MotionType GetMotionType() const override { return MotionType::Linear; }
  // Where a move that starts at `start` ends.
  glm::vec3 Destination(const glm::vec3& start) const { return _IsOffsetMode ? start + _Offset : _Dest; }

  bool _IsOffsetMode = true;
  glm::vec3 _Dest{0.0f};
  glm::vec3 _Offset{0.0f};
};

class GMotionScaleModel final : public GMotionModel {
 public:
  MotionType GetMotionType() const override { return MotionType::Scale; }
  float GetScale(float v) const { return v * _Scale; }
  float _Scale = 1.0f;
};

class GMotionCurveModel final : public GMotionModel {
 public:
  enum class CurveDirection { Left = 0, Right = 1 };

  MotionType GetMotionType() const override { return MotionType::Curve; }
  // The half circle from `p`: it leaves upwards and ends two radii to the side at p's height.
  std::vector<glm::vec3> GetCurvePath(const glm::vec3& p) const;

  CurveDirection _FloatingDirection = CurveDirection::Right;
  float _Radius = 0.0f;
  int _Density = 0;
};

class GMotionParaCurveModel final : public GMotionModel {
 public:
  MotionType GetMotionType() const override { return MotionType::ParaCurve; }
  // The parabola from `p`, its start shifted by a draw of `random` in _RandomRange.
  std::vector<glm::vec3> GetParaCurvePath(const glm::vec3& p, engine::Random& random) const;
  // The same with the shift already drawn.
  std::vector<glm::vec3> GetParaCurvePath(const glm::vec3& p, float shift) const;

  float _StartX = 0.0f;
  float _EndX = 0.0f;
  int _Density = 0;
  float _K = 0.0f;
  glm::vec2 _RandomRange{0.0f};
  GMotionCurveModel::CurveDirection _Direction = GMotionCurveModel::CurveDirection::Right;
};

// One authored entry of a motion list: the kind by its model's name ("GMotionAlphaModel", ...)
// and the fields of every kind, of which the kind reads its own.
struct GMotionEntry {
  std::string Type;
  float _Duration = 0.0f;
  float _Delay = 0.0f;
  int _EaseType = static_cast<int>(engine::tween::Ease::Linear);
  float _Alpha = 0.0f;
  bool _IsOffsetMode = true;
  glm::vec3 _Dest{0.0f};
  glm::vec3 _Offset{0.0f};
  float _Scale = 1.0f;
  int _FloatingDirection = static_cast<int>(GMotionCurveModel::CurveDirection::Right);
  float _Radius = 0.0f;
  int _Density = 0;
  float _StartX = 0.0f;
  float _EndX = 0.0f;
  float _K = 0.0f;
  glm::vec2 _RandomRange{0.0f};
  int _Direction = static_cast<int>(GMotionCurveModel::CurveDirection::Right);

  // The model of the entry's kind; null (logged) for a kind that does not exist.
  std::unique_ptr<GMotionModel> MakeModel() const;

  static void DeclareFields(engine::RecordFieldList<GMotionEntry>& fields);
};

}  // namespace client
