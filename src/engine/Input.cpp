/*
 * Keeps one frame's input steady while the next is gathered: BeginFrame publishes next_ as
 * current_, which the queries here read. It has to run once a frame, because the button Down and
 * Up queries compare two successive frames.
 */
#include "engine/Input.h"

#include <algorithm>

namespace engine {

void Input::BeginFrame(int frame) {
    if (source_) source_(next_, frame);
    // Must come before current_ is overwritten, or no button would ever seem to change.
    previousButtons_ = current_.mouseButtons;
    previousKeys_ = current_.keys;
    current_ = next_;
    // What lasts one frame is spent; held fingers and buttons stay as they are.
    std::erase_if(next_.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : next_.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    next_.mouseScrollDelta = glm::vec2(0.0f);
    next_.inputString.clear();
    next_.returnPressed = false;
}

float Input::GetAxis(std::string_view name) const {
    if (name == "Mouse ScrollWheel") return current_.mouseScrollDelta.y;
    return 0.0f;
}

Touch Input::GetTouch(int index) const {
    // An index out of range gives a default Touch.
    if (index < 0 || index >= TouchCount()) return {};
    return current_.touches[static_cast<size_t>(index)];
}

bool Input::GetMouseButton(int button) const {
    return button >= 0 && button < 3 && current_.mouseButtons[static_cast<size_t>(button)];
}

bool Input::GetMouseButtonDown(int button) const {
    // For a button held over frames 4 and 5, this is true only in 4.
    return button >= 0 && button < 3 && current_.mouseButtons[static_cast<size_t>(button)] &&
           !previousButtons_[static_cast<size_t>(button)];
}

bool Input::GetMouseButtonUp(int button) const {
    return button >= 0 && button < 3 && !current_.mouseButtons[static_cast<size_t>(button)] &&
           previousButtons_[static_cast<size_t>(button)];
}

}  // namespace engine
