// The long-press count of items and buttons: a press by one pointer, timed in unscaled seconds;
// once it has lasted more than one second it fires once, and the release after it clicks nothing.
// The press is kept by pointer id, since the input module owns the pointer's record.
#pragma once

#include <optional>

namespace engine {
class Engine;
}

namespace client {

class LongPressTimer {
 public:
  void Start(int pointerId) {
    pointer_ = pointerId;
    time_ = 0.0f;
  }
  // Only the pointer that pressed ends the count.
  void Release(int pointerId) {
    if (pointer_ && *pointer_ == pointerId) pointer_.reset();
  }
  void Stop() {
    pointer_.reset();
    time_ = 0.0f;
  }
  bool IsTiming() const { return pointer_.has_value(); }
  // Adds the frame's unscaled time; true on the frame the press becomes a long press.
  bool Tick(engine::Engine& engine);

 private:
  std::optional<int> pointer_;
  float time_ = 0.0f;
};

}  // namespace client
