/*
 * Records touches, keys, text and wheel turns by frame number and plays them back into an
 * InputState. The recording methods break each gesture into steps in steps_, keyed by frame; Apply
 * replays the steps of one frame, and Install makes the script the source of an Input. A finger's
 * steps build on each other: a press adds the touch that later moves and lifts look up by finger
 * id. A place given by a UI object is resolved through locator_ when its step is applied, so the
 * object may move after recording.
 */
#include "engine/ScriptedInput.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

// A null path marks a plain point. With a path, place.at is an offset, which Locate adds to the
// object's centre.
ScriptedInput::ObjectPath ScriptedInput::PathOf(const ScreenPlace& place) {
    return place.object.empty() ? nullptr : std::make_shared<const std::string>(place.object);
}

void ScriptedInput::AddFinger(int frame, Kind kind, int finger, glm::vec2 at, ObjectPath object) {
    Step step;
    step.kind = kind;
    step.finger = finger;
    step.at = at;
    step.object = std::move(object);
    Add(frame, std::move(step));
}

void ScriptedInput::Down(int frame, int finger, ScreenPlace place) { AddFinger(frame, Kind::Down, finger, place.at, PathOf(place)); }

void ScriptedInput::Move(int frame, int finger, ScreenPlace place) { AddFinger(frame, Kind::Move, finger, place.at, PathOf(place)); }

void ScriptedInput::Up(int frame, int finger, ScreenPlace place) { AddFinger(frame, Kind::Up, finger, place.at, PathOf(place)); }

// Carries no place: ApplyFinger lifts the finger wherever its touch is by then.
void ScriptedInput::Up(int frame, int finger) { AddFinger(frame, Kind::UpInPlace, finger, {}, nullptr); }

void ScriptedInput::Tap(int frame, int finger, ScreenPlace place) {
    const ObjectPath object = PathOf(place);
    AddFinger(frame, Kind::Down, finger, place.at, object);
    // The lift waits a frame because in the same frame it would overwrite the Began phase with
    // Ended, and the press would never be seen.
    AddFinger(frame + 1, Kind::Up, finger, place.at, object);
}

void ScriptedInput::Drag(int frame, int finger, ScreenPlace from, glm::vec2 by, int frames) {
    // At least one step, which also keeps the division below from dividing by zero.
    const int steps = std::max(frames, 1);
    const ObjectPath object = PathOf(from);
    AddFinger(frame, Kind::Down, finger, from.at, object);
    for (int i = 1; i <= steps; ++i) {
        // Each step is measured from the start, so rounding does not add up. Frame 10, by (30, 0)
        // over 3 frames: down at 10, offsets 10, 20 and 30 at frames 11 to 13, lift at 14.
        AddFinger(frame + i, Kind::Move, finger, from.at + by * (static_cast<float>(i) / static_cast<float>(steps)), object);
    }
    Up(frame + steps + 1, finger);
}

void ScriptedInput::Pinch(int frame, glm::vec2 centre, float fromDistance, float toDistance, int frames, int fingerA,
                          int fingerB) {
    const int steps = std::max(frames, 1);
    // The fingers sit on a horizontal line, half the distance to each side: 200 puts them at
    // centre.x - 100 and + 100.
    const auto place = [&](float distance, float side) { return ScreenPlace{centre + glm::vec2(side * distance * 0.5f, 0.0f), {}}; };
    Down(frame, fingerA, place(fromDistance, -1.0f));
    Down(frame, fingerB, place(fromDistance, 1.0f));
    for (int i = 1; i <= steps; ++i) {
        const float d = fromDistance + (toDistance - fromDistance) * (static_cast<float>(i) / static_cast<float>(steps));
        Move(frame + i, fingerA, place(d, -1.0f));
        Move(frame + i, fingerB, place(d, 1.0f));
    }
    Up(frame + steps + 1, fingerA);
    Up(frame + steps + 1, fingerB);
}

void ScriptedInput::AddKey(int frame, Kind kind, int keyCode) {
    Step step;
    step.kind = kind;
    step.keyCode = keyCode;
    Add(frame, std::move(step));
}

void ScriptedInput::KeyDown(int frame, int keyCode) { AddKey(frame, Kind::KeyDown, keyCode); }

void ScriptedInput::KeyUp(int frame, int keyCode) { AddKey(frame, Kind::KeyUp, keyCode); }

void ScriptedInput::KeyPress(int frame, int keyCode, int holdFrames) {
    KeyDown(frame, keyCode);
    // A hold of 0 or less still lasts one frame; otherwise press and release would fall in the
    // same frame and cancel out.
    KeyUp(frame + std::max(holdFrames, 1), keyCode);
}

void ScriptedInput::Text(int frame, std::string text, bool returnPressed) {
    Step step;
    step.kind = Kind::Text;
    step.text = std::move(text);
    step.returnPressed = returnPressed;
    Add(frame, std::move(step));
}

void ScriptedInput::Scroll(int frame, float wheel) {
    Step step;
    step.kind = Kind::Scroll;
    step.wheel = wheel;
    Add(frame, std::move(step));
}

std::optional<glm::vec2> ScriptedInput::Locate(const Step& step) const {
    if (!step.object) return step.at;
    if (!locator_) {
        Log::Error("Scripted input: no way to find UI object '" + *step.object + "'; the step is skipped");
        return std::nullopt;
    }
    const std::optional<glm::vec2> centre = locator_(*step.object);
    // An object the locator does not find skips the step, with no message from here.
    if (!centre) return std::nullopt;
    return *centre + step.at;
}

void ScriptedInput::ApplyFinger(InputState& next, const Step& step, int frame) const {
    auto it = std::find_if(next.touches.begin(), next.touches.end(), [&](const Touch& t) { return t.fingerId == step.finger; });
    if (step.kind == Kind::Down) {
        const std::optional<glm::vec2> at = Locate(step);
        if (!at) return;
        // Pressing a finger that is already down replaces its touch instead of listing the id
        // twice.
        if (it != next.touches.end()) next.touches.erase(it);
        next.touches.push_back({step.finger, *at, {0.0f, 0.0f}, TouchPhase::Began, TouchType::Direct});
        return;
    }
    if (it == next.touches.end()) {
        Log::Error("Scripted input: finger " + std::to_string(step.finger) + " moves or lifts at frame " + std::to_string(frame) +
                   " without being down; the step is skipped");
        return;
    }
    // A lift in place ends up with a zero delta, since it is given the position the touch already
    // has.
    const std::optional<glm::vec2> at = step.kind == Kind::UpInPlace ? std::optional<glm::vec2>(it->position) : Locate(step);
    if (!at) return;
    // Must come before the position is overwritten: going from 110 to 120 gives a delta of 10.
    it->deltaPosition = *at - it->position;
    it->position = *at;
    it->phase = step.kind == Kind::Move ? TouchPhase::Moved : TouchPhase::Ended;
}

void ScriptedInput::Apply(InputState& next, int frame) const {
    const auto [first, last] = steps_.equal_range(frame);
    for (auto it = first; it != last; ++it) {
        const Step& step = it->second;
        switch (step.kind) {
            case Kind::KeyDown:
                next.keys.insert(step.keyCode);
                break;
            case Kind::KeyUp:
                next.keys.erase(step.keyCode);
                break;
            case Kind::Text:
                next.inputString += step.text;
                // Once set by one step, the flag is not cleared by a later step of the same frame.
                next.returnPressed = next.returnPressed || step.returnPressed;
                break;
            case Kind::Scroll:
                next.mouseScrollDelta.y += step.wheel;
                break;
            default:
                ApplyFinger(next, step, frame);
                break;
        }
    }
}

// Installs a copy, so this script can still be extended or installed again.
void ScriptedInput::Install(Input& input) const& { ScriptedInput(*this).Install(input); }

void ScriptedInput::Install(Input& input) && {
    // The closure owns the script, so it does not depend on the lifetime of the object it was made
    // from.
    input.SetSource([steps = std::move(*this)](InputState& next, int frame) { steps.Apply(next, frame); });
}

}  // namespace engine
