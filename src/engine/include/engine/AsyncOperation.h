// An operation that completes on a later frame (scene loads here; bundle opens and asset loads in
// the asset layer): progress from 0 to 1, a done flag that step routines can wait for, and
// completion callbacks.
#pragma once

#include <functional>
#include <vector>

namespace engine {

class AsyncOperation {
public:
    using Callback = std::function<void(AsyncOperation&)>;

    virtual ~AsyncOperation() = default;

    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }

    // For the producer of the operation. Progress is clamped to [0, 1] and never goes back.
    void SetProgress(float progress);
    // Marks the operation done (progress 1) and runs the completion callbacks once.
    void Complete();

    // Runs `callback` at completion, or at once when the operation is already done.
    void OnCompleted(Callback callback);

private:
    float progress_ = 0.0f;
    bool done_ = false;
    std::vector<Callback> callbacks_;
};

}  // namespace engine
