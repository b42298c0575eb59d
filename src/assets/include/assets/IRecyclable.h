// A component that takes part in the recycling of entity models and bare entity objects: it puts
// itself back to its fresh state when its object goes into the model cache (an entity component
// clears its entity, a body-part collector reverts the parts), and a component that must not come
// along with a recycled object (a motor) says so.
#pragma once

namespace client {

class IRecyclable {
 public:
  virtual ~IRecyclable() = default;
  virtual void OnRecycle() = 0;
  // True for components that are destroyed when a bare entity object is recycled.
  virtual bool DestroyOnRecycle() const { return false; }
};

}  // namespace client
