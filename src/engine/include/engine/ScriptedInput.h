// Input written ahead of time, frame by frame, for runs without a player (tests, the client's
// input file): finger steps, gestures made of them (a tap, a drag over n frames, a two-finger
// pinch), key presses and typed text. A finger step may name a UI object instead of a screen
// point; a locator installed by the UI layer finds its centre when the frame comes. A move that
// gives no phase is Moved, and its delta is the way from the finger's previous sample.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <glm/vec2.hpp>
#include "engine/Input.h"

namespace engine {

// A place on the screen: a point, or the centre of a named object moved by `at`.
struct ScreenPlace {
    glm::vec2 at{0.0f};
    std::string object;
};

class ScriptedInput {
public:
    // The screen centre of an object path, or nothing (the step is skipped).
    using Locator = std::function<std::optional<glm::vec2>(std::string_view path)>;
    void SetLocator(Locator locator) { locator_ = std::move(locator); }

    void Down(int frame, int finger, ScreenPlace place);
    void Move(int frame, int finger, ScreenPlace place);
    void Up(int frame, int finger, ScreenPlace place);
    // The finger lifts where it is.
    void Up(int frame, int finger);
    // Down at `frame`, up one frame later.
    void Tap(int frame, int finger, ScreenPlace place);
    // Down at `frame`, `frames` even steps to `from.at + by`, up the frame after the last step.
    void Drag(int frame, int finger, ScreenPlace from, glm::vec2 by, int frames);
    // Two fingers `fromDistance` apart across `centre` (along x) come to `toDistance` in
    // `frames` even steps and lift the frame after.
    void Pinch(int frame, glm::vec2 centre, float fromDistance, float toDistance, int frames, int fingerA, int fingerB);
    void KeyDown(int frame, int keyCode);
    void KeyUp(int frame, int keyCode);
    // Down at `frame`, up `holdFrames` later.
    void KeyPress(int frame, int keyCode, int holdFrames = 1);
    void Text(int frame, std::string text, bool returnPressed);
    void Scroll(int frame, float wheel);

    // Writes the steps of `frame` into the next state; the last frame with a step.
    void Apply(InputState& next, int frame) const;
    int LastFrame() const { return steps_.empty() ? 0 : steps_.rbegin()->first; }
    // How many steps the gestures made: one a finger and a frame, one a key change, text or turn.
    size_t StepCount() const { return steps_.size(); }
    // Makes the input follow the steps from the next frame on (a copy of them, or these).
    void Install(Input& input) const&;
    void Install(Input& input) &&;

private:
    enum class Kind { Down, Move, Up, UpInPlace, KeyDown, KeyUp, Text, Scroll };
    // The object a finger step aims at is shared by all steps of its gesture: a drag makes a
    // step per frame, and a long path must not be copied into each.
    using ObjectPath = std::shared_ptr<const std::string>;
    struct Step {
        Kind kind = Kind::Down;
        int finger = 0;
        glm::vec2 at{0.0f};
        ObjectPath object;  // null for a screen point
        int keyCode = 0;
        float wheel = 0.0f;
        bool returnPressed = false;
        std::string text;
    };
    static ObjectPath PathOf(const ScreenPlace& place);
    void Add(int frame, Step step) { steps_.emplace(frame, std::move(step)); }
    void AddFinger(int frame, Kind kind, int finger, glm::vec2 at, ObjectPath object);
    void AddKey(int frame, Kind kind, int keyCode);
    std::optional<glm::vec2> Locate(const Step& step) const;
    void ApplyFinger(InputState& next, const Step& step, int frame) const;

    std::multimap<int, Step> steps_;
    Locator locator_;
};

}  // namespace engine
