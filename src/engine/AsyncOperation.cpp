/*
 * Tracks one operation's progress, which only rises and stays within 0 to 1, and its single
 * completion, which runs the waiting callbacks; one registered afterwards runs at once.
 */
#include "engine/AsyncOperation.h"

#include <algorithm>

namespace engine {

void AsyncOperation::SetProgress(float progress) {
    if (done_) return;
    progress_ = std::max(progress_, std::clamp(progress, 0.0f, 1.0f));
}

void AsyncOperation::Complete() {
    if (done_) return;
    done_ = true;
    progress_ = 1.0f;
    std::vector<Callback> callbacks;
    // The list is detached before the loop, so a callback may register another without touching
    // the list being walked.
    callbacks.swap(callbacks_);
    for (auto& callback : callbacks) callback(*this);
}

void AsyncOperation::OnCompleted(Callback callback) {
    if (!callback) return;
    if (done_) {
        callback(*this);
    } else {
        callbacks_.push_back(std::move(callback));
    }
}

}  // namespace engine
