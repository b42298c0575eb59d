// Scripted pointer input read from a JSON file, for runs without a player: an array of events,
// each at a frame (1 is the first frame), a pointer step ("down", "move", "up") at a screen point
// or at the centre of a UI object's rectangle that frame, or typed text:
//
//   [{"frame": 40, "type": "down", "object": "UIRootCanvas/PanelRoot/Settings/Sound"},
//    {"frame": 41, "type": "up", "object": "UIRootCanvas/PanelRoot/Settings/Sound"},
//    {"frame": 50, "type": "down", "at": [600, 100], "finger": 2},
//    {"frame": 60, "type": "text", "text": "hello", "return": true}]
//
// Pointer steps become touches of the finger given (0 by default).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <glm/vec2.hpp>

namespace engine {
class Engine;
struct InputState;
}

namespace engine::ui {

struct ScriptedInputEvent {
    enum class Kind { Down, Move, Up, Text };
    int frame = 0;
    Kind kind = Kind::Down;
    int finger = 0;
    std::optional<glm::vec2> at;
    std::string object;
    std::string text;
    bool returnPressed = false;
};

class InputScript {
public:
    // Null and `error` set for text that is not such an array, or an event with a wrong field.
    static std::optional<InputScript> Parse(std::string_view json, std::string& error);
    const std::vector<ScriptedInputEvent>& Events() const { return events_; }
    // Makes the engine's input follow the script.
    void Install(Engine& engine) const;
    // Writes the events of `frame` into the next input state.
    void Apply(Engine& engine, InputState& next, int frame) const;

private:
    std::vector<ScriptedInputEvent> events_;
};

// The screen point at the centre of the named UI object's rectangle, or nothing (logged) when
// there is no such object.
std::optional<glm::vec2> ScreenCentreOf(Engine& engine, std::string_view path);

}  // namespace engine::ui
