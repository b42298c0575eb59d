// Scripted input read from a JSON file, for runs without a player: an array of events, each at a
// frame (1 is the first frame). Finger steps ("down", "move", "up", "tap") go to a screen point
// ("at") or to the centre of a UI object's rectangle that frame ("object", moved by "offset");
// "drag" goes from such a place "by" [dx, dy] over "frames"; "pinch" brings two fingers across the
// point "at" from the distance "from" to "to" over "frames"; "key" presses a key code for "hold"
// frames ("keydown" and "keyup" are the halves); "scroll" turns the wheel; "text" types:
//
//   [{"frame": 40, "type": "tap", "object": "UIRootCanvas/PanelRoot/Settings/Sound"},
//    {"frame": 50, "type": "drag", "at": [600, 100], "by": [200, 0], "frames": 10, "finger": 2},
//    {"frame": 70, "type": "pinch", "at": [640, 360], "from": 400, "to": 200, "frames": 8},
//    {"frame": 90, "type": "key", "key": 27},
//    {"frame": 99, "type": "text", "text": "hello", "return": true}]
//
// Finger steps use the finger given (0 by default; a pinch's "fingers" are [0, 1] by default).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <glm/vec2.hpp>
#include "engine/ScriptedInput.h"

namespace engine {
class Engine;
struct InputState;
}

namespace engine::ui {

class InputScript {
public:
    // Gestures are expanded into steps when the file is read; this bounds what one file can make
    // (ten of the longest drags), so that a short file of long drags cannot take the machine's
    // memory. A file past it is refused.
    static constexpr size_t kMaxSteps = 100000;

    // Null and `error` set for text that is not such an array, or an event with a wrong field.
    static std::optional<InputScript> Parse(std::string_view json, std::string& error);
    // Makes the engine's input follow the script, finding UI objects in the engine's scenes.
    void Install(Engine& engine) const;
    const ScriptedInput& Steps() const { return steps_; }

private:
    ScriptedInput steps_;
};

// The screen point at the centre of the named UI object's rectangle, or nothing (logged) when
// there is no such object.
std::optional<glm::vec2> ScreenCentreOf(Engine& engine, std::string_view path);

}  // namespace engine::ui
