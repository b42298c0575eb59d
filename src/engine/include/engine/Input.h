// The engine's input service: one snapshot per frame of what the player's fingers, mouse and
// keyboard did, taken first thing in the frame so every later pass of the frame reads the same
// state. Headless, the state comes from a source (a scripted test, an input file) that writes the
// next frame before the snapshot; what the source leaves alone carries over (a held button stays
// held, a finger that did not lift stays down and stationary).
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>
#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
// Indirect touches come from a remote surface (a track pad) and do not point at the screen.
enum class TouchType { Direct = 0, Indirect = 1, Stylus = 2 };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
    TouchType type = TouchType::Direct;
};

struct InputState {
    std::vector<Touch> touches;
    bool mousePresent = true;
    glm::vec2 mousePosition{0.0f};
    std::array<bool, 3> mouseButtons{};  // left, right, middle
    glm::vec2 mouseScrollDelta{0.0f};
    // Text typed this frame, UTF-8; '\b' erases one character.
    std::string inputString;
    bool returnPressed = false;
};

class Input {
public:
    // Called before each snapshot with the state the next frame will see; it may change it.
    using Source = std::function<void(InputState& next, int frame)>;
    void SetSource(Source source) { source_ = std::move(source); }

    // The state the next snapshot takes (scripted input writes here between frames).
    InputState& Next() { return next_; }
    // Takes the frame's snapshot: runs the source, then makes the written state current.
    void BeginFrame(int frame);

    int TouchCount() const { return static_cast<int>(current_.touches.size()); }
    // The touch at `index`; a default touch outside the list.
    Touch GetTouch(int index) const;
    bool MousePresent() const { return current_.mousePresent; }
    glm::vec2 MousePosition() const { return current_.mousePosition; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    glm::vec2 MouseScrollDelta() const { return current_.mouseScrollDelta; }
    const std::string& InputString() const { return current_.inputString; }
    bool ReturnPressed() const { return current_.returnPressed; }
    const InputState& Current() const { return current_; }

private:
    Source source_;
    InputState next_;
    InputState current_;
    std::array<bool, 3> previousButtons_{};
};

}  // namespace engine
