// The authored settings of one spring-bone chain of a fashion asset: where the simulation sits,
// where the chain starts, and the chain's physical settings, applied to the spring-bone component
// when the fashion is put on.
#pragma once

#include <string>

#include "engine/animation/DynamicBone.h"

namespace client {

struct DynamicBoneInfo {
  std::string HangPath;  // object that carries the simulation, relative to the model root
  std::string rootPath;  // the chain's first bone, relative to the model root
  engine::DynamicBoneSettings settings;
  // Authored but not used: the distance comes from the graphics quality when the chain is applied.
  float m_DistanceToObject = 20.0f;
};

}  // namespace client
