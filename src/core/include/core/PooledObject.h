// Base of every object that an ObjectPool hands out and takes back: timers, received messages,
// connection events, camera shakes, bundle records and entity effects.
#pragma once

namespace client {

class PooledObject {
 public:
  virtual ~PooledObject() = default;

  // Brings the object back to its fresh state before it waits in the pool again; an exception
  // means the reset failed and the pool lets the object go instead.
  virtual void OnResetState() {}
  // Frees what the object holds when it leaves the pool for good.
  virtual void OnReleaseResources() {}
};

}  // namespace client
