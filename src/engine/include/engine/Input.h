// The engine's input service: one snapshot per frame of what the player's fingers, mouse and
// keyboard did, taken first thing in the frame so every later pass of the frame reads the same
// state. Headless, the state comes from a source (a scripted test, an input file) that writes the
// next frame before the snapshot; what the source leaves alone carries over (a held button stays
// held, a finger that did not lift stays down and stationary).
#pragma once
#include <array>
#include <functional>
#include <set>
#include <string>
#include <string_view>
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
    // Seconds since the finger's previous sample, and the taps counted at this spot.
    float deltaTime = 0.0f;
    int tapCount = 1;
};

// The key codes the client reads, by the engine's numbering.
namespace KeyCode {
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Alpha0 = 48;
constexpr int Alpha9 = 57;
constexpr int BackQuote = 96;
constexpr int A = 97;
constexpr int D = 100;
constexpr int S = 115;
constexpr int W = 119;
constexpr int UpArrow = 273;
constexpr int DownArrow = 274;
constexpr int RightArrow = 275;
constexpr int LeftArrow = 276;
constexpr int Home = 278;
constexpr int End = 279;
constexpr int F1 = 282;
constexpr int LeftAlt = 308;
}  // namespace KeyCode

struct InputState {
    std::vector<Touch> touches;
    bool mousePresent = true;
    glm::vec2 mousePosition{0.0f};
    std::array<bool, 3> mouseButtons{};  // left, right, middle
    glm::vec2 mouseScrollDelta{0.0f};
    // Text typed this frame, UTF-8; '\b' erases one character.
    std::string inputString;
    bool returnPressed = false;
    // Keys held down, by key code.
    std::set<int> keys;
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
    bool GetKey(int keyCode) const { return current_.keys.contains(keyCode); }
    bool GetKeyDown(int keyCode) const { return current_.keys.contains(keyCode) && !previousKeys_.contains(keyCode); }
    bool GetKeyUp(int keyCode) const { return !current_.keys.contains(keyCode) && previousKeys_.contains(keyCode); }
    // A named axis: "Mouse ScrollWheel" is the wheel's vertical turn this frame; an unknown
    // name reads 0.
    float GetAxis(std::string_view name) const;
    const std::string& InputString() const { return current_.inputString; }
    bool ReturnPressed() const { return current_.returnPressed; }
    const InputState& Current() const { return current_; }

private:
    Source source_;
    InputState next_;
    InputState current_;
    std::array<bool, 3> previousButtons_{};
    std::set<int> previousKeys_;
};

}  // namespace engine
