// A straight flight at constant speed, facing its destination.
#pragma once

#include "entity/CMotor.h"

namespace client {

class CLinearMotor : public CMotor {
 protected:
  bool OnMove(float dt) override;
};

}  // namespace client
