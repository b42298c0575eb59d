// A routine run one stretch per frame by whoever drives it (the start-up chain runs the binding
// this way so that no single frame carries all of it).
#pragma once

#include <functional>
#include <utility>

namespace client {

class BindRoutine {
 public:
  // One stretch of work; answers true when it yielded and has more to do.
  using Step = std::function<bool()>;

  BindRoutine() = default;
  explicit BindRoutine(Step step) : step_(std::move(step)) {}

  // Runs the next stretch; false once the routine has ended (then it does nothing more).
  bool MoveNext() {
    if (done_ || !step_) {
      done_ = true;
      return false;
    }
    if (!step_()) {
      done_ = true;
    }
    return !done_;
  }
  bool Done() const { return done_ || !step_; }

 private:
  Step step_;
  bool done_ = false;
};

}  // namespace client
