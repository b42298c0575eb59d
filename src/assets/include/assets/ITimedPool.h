// A pool whose waiting objects expire after a life time; the timed pool manager ticks every
// registered one once per frame from the late tick.
#pragma once

namespace client {

class ITimedPool {
 public:
  virtual ~ITimedPool() = default;
  virtual void Tick(float deltaTime) = 0;
  virtual void Clear() = 0;
  virtual void SetValid(bool isValid) = 0;
  virtual bool IsValid() const = 0;
};

}  // namespace client
