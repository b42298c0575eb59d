#include "fx/qelvo/QelvoTypes.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/Transform.h"
#include "engine/tween/CurveFields.h"
#include "fx/qelvo/EffectNode.h"

namespace client::Qelvo {

float WrapTime(float u, WRAP_TYPE wrap) {
  if (!(u > 1.0f)) return u;
  switch (wrap) {
    case WRAP_TYPE::LOOP:
      return u - std::floor(u);
    case WRAP_TYPE::REVERSE: {
      const float whole = std::floor(u);
      const bool odd = static_cast<long long>(whole) % 2 != 0;
      return odd ? std::ceil(u) - u : u - whole;
    }
    case WRAP_TYPE::CLAMP:
    default:
      return 1.0f;
  }
}

float XCurveParam::Evaluate(float t, const EffectNode* node) const {
  float length = TimeLen;
  if (node != nullptr && TimeLen < 0.0f) length = node->GetLifeTime();
  // A zero length would divide by zero; the curve's end then holds.
  const float u = length != 0.0f ? t / length : 1.0f;
  return Curve01.Evaluate(WrapTime(u, WrapType)) * MaxValue;
}

void XCurveParam::DeclareFields(engine::RecordFieldList<XCurveParam>& f) {
  f.Add("MaxValue", &XCurveParam::MaxValue)
      .Add("TimeLen", &XCurveParam::TimeLen)
      .Add("WrapType", &XCurveParam::WrapType)
      .Add("Curve01", &XCurveParam::Curve01);
}

void UVAnimation::BuildFromCells(const glm::vec2& topLeft, const glm::vec2& dimensions, int cols, int rows) {
  frames_.clear();
  if (cols < 1) cols = 1;
  if (rows < 1) rows = 1;
  cell_ = glm::vec2(dimensions.x / static_cast<float>(cols), dimensions.y / static_cast<float>(rows));
  frames_.reserve(static_cast<size_t>(cols * rows));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      frames_.push_back(topLeft + glm::vec2(cell_.x * static_cast<float>(c), cell_.y * static_cast<float>(r)));
    }
  }
}

void XTransform::LookAt(const glm::vec3& forward, const glm::vec3& up) {
  if (glm::dot(forward, forward) < 1e-12f) return;
  rotation = engine::Transform::LookRotation(forward, up);
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
  const float a = glm::dot(from, from);
  const float b = glm::dot(to, to);
  if (a < 1e-12f || b < 1e-12f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::rotation(from / std::sqrt(a), to / std::sqrt(b));
}

}  // namespace client::Qelvo
