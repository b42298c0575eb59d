// The enumerations the package's assets author by number, and the small value records every part
// of it shares: the normalised curve with its wrap, the flip-book frames and a pose to aim with.
#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/FieldList.h"
#include "engine/tween/AnimationCurve.h"

namespace client::Qelvo {

class EffectNode;

enum class ERenderType { Sprite = 0, Ribbon = 1, Cone = 2, CustomMesh = 3 };
enum class STYPE { BILLBOARD = 0, BILLBOARD_SELF = 1, XY = 2, BILLBOARD_Y = 3 };
enum class ORIPOINT {
  CENTER = 0, LEFT_UP = 1, LEFT_BOTTOM = 2, RIGHT_BOTTOM = 3, RIGHT_UP = 4,
  BOTTOM_CENTER = 5, TOP_CENTER = 6, LEFT_CENTER = 7, RIGHT_CENTER = 8
};
enum class UV_STRETCH { Vertical = 0, Horizontal = 1 };
enum class RSTYPE { NONE = 0, SIMPLE = 1, CURVE = 2, CURVE01 = 3, RANDOM = 4 };
enum class WRAP_TYPE { CLAMP = 0, LOOP = 1, REVERSE = 2 };
enum class COLOR_GRADUAL_TYPE { CLAMP = 0, LOOP = 1, REVERSE = 2, CURVE = 3 };
enum class COLOR_CHANGE_TYPE { Constant = 0, Gradient = 1 };
enum class EMITTYPE { POINT = 0, BOX = 1, SPHERE = 2, CIRCLE = 3, LINE = 4, Mesh = 5 };
enum class EEmitWay { ByRate = 0, ByDistance = 1, ByCurve = 2 };
enum class DIRECTION_TYPE { Planar = 0, Cone = 1, Sphere = 2, Cylindrical = 3, Spline = 4 };
enum class MAGTYPE { Fixed = 0, Curve_OBSOLETE = 1, Curve01 = 2 };
enum class GAFTTYPE { Planar = 0, Spherical = 1 };
enum class BOMBTYPE { Planar = 0, Spherical = 1, Cylindrical = 2 };
enum class BOMBDECAYTYPE { None = 0, Linear = 1, Exponential = 2 };
enum class AFFECTORTYPE {
  RotateAffector = 0, UVAffector = 1, UVRotAffector = 2, ScaleAffector = 3, ColorAffector = 4,
  GravityAffector = 5, BombAffector = 6, AirFieldAffector = 7, JetAffector = 8, VortexAffector = 9,
  TurbulenceAffector = 10, DragAffector = 11, SineAffector = 12, UVScaleAffector = 13
};

// Folds a normalised time past 1 back into [0, 1]: held, repeated, or every second cycle backwards.
float WrapTime(float u, WRAP_TYPE wrap);

// A curve authored over [0, 1] and stretched over a length of time (or a node's life when the
// length is negative), scaled by a maximum.
struct XCurveParam {
  float MaxValue = 1.0f;
  float TimeLen = 1.0f;
  WRAP_TYPE WrapType = WRAP_TYPE::CLAMP;
  engine::tween::AnimationCurve Curve01;

  float Evaluate(float t, const EffectNode* node = nullptr) const;
  bool HasCurve() const { return Curve01.KeyCount() > 0; }

  static void DeclareFields(engine::RecordFieldList<XCurveParam>& f);
};

// The frames of a flip-book: the cells of a UV rectangle, row by row from its top left.
class UVAnimation {
 public:
  void BuildFromCells(const glm::vec2& topLeft, const glm::vec2& dimensions, int cols, int rows);
  int FrameCount() const { return static_cast<int>(frames_.size()); }
  const glm::vec2& Frame(int index) const { return frames_[static_cast<size_t>(index)]; }
  const glm::vec2& CellSize() const { return cell_; }

 private:
  std::vector<glm::vec2> frames_;
  glm::vec2 cell_{1.0f};
};

// A position and a rotation that render objects aim without a scene object of their own.
struct XTransform {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  void LookAt(const glm::vec3& forward, const glm::vec3& up);
};

// The rotation turning direction `from` onto `to` (identity when either is zero).
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);

}  // namespace client::Qelvo
