/*
 * Turns a JSON array of input events into scripted input steps and installs them on the engine's
 * input. Parse takes the events in order; ReadEvent checks one event's fields through EventReader
 * and then adds its steps, and the first bad event ends the parse with a message that names its
 * index. Install works on a copy of the steps, so a parsed script can be installed again. The copy
 * is given a locator that turns object paths into screen points when it is called, not while the
 * file is parsed.
 */
#include "engine/ui/InputScript.h"

#include <array>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

using Json = nlohmann::json;

// Reads one event's fields; the first wrong one sets `error`.
class EventReader {
public:
    // The event and the error string are held by reference, so a reader must not outlive either;
    // ReadEvent keeps it on its stack.
    EventReader(const Json& e, size_t index, std::string& error)
        : e_(e), where_("input event " + std::to_string(index)), error_(error) {}

    // Returns false so that a check can report and leave in one statement.
    bool Fail(const std::string& what) {
        error_ = where_ + " " + what;
        return false;
    }
    // A missing key counts as success and leaves out at the caller's default. The range is tested
    // as long long before narrowing, so 3000000000 is refused instead of wrapping into an int.
    bool Int(const char* key, int& out, int min, int max) {
        if (!e_.contains(key)) return true;
        const Json& v = e_[key];
        if (!v.is_number_integer() || v.get<long long>() < min || v.get<long long>() > max) {
            return Fail(std::string("has a \"") + key + "\" that is not a whole number from " + std::to_string(min) + " to " +
                        std::to_string(max));
        }
        out = v.get<int>();
        return true;
    }
    bool RequiredInt(const char* key, int& out, int min, int max) {
        if (!e_.contains(key)) return Fail(std::string("needs a whole \"") + key + "\"");
        return Int(key, out, min, max);
    }
    bool Number(const char* key, float& out) {
        if (!e_.contains(key) || !e_[key].is_number()) return Fail(std::string("needs a number \"") + key + "\"");
        out = e_[key].get<float>();
        return true;
    }
    // The key must exist: operator[] on a const JSON object does not add a missing one. Callers
    // test contains first.
    bool Point(const char* key, glm::vec2& out) {
        const Json& v = e_[key];
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
            return Fail(std::string("has an \"") + key + "\" that is not [x, y]");
        }
        out = glm::vec2(v[0].get<float>(), v[1].get<float>());
        return true;
    }
    // "at" wins when both forms are present. With an "object", out.at carries the optional offset
    // instead of a screen position.
    bool Place(ScreenPlace& out) {
        if (e_.contains("at")) return Point("at", out.at);
        if (e_.contains("object") && e_["object"].is_string() && !e_["object"].get<std::string>().empty()) {
            out.object = e_["object"].get<std::string>();
            return !e_.contains("offset") || Point("offset", out.at);
        }
        return Fail("needs \"at\" [x, y] or an \"object\" path");
    }

private:
    const Json& e_;
    std::string where_;
    std::string& error_;
};

// The bounds also keep sums small: the last frame plus the longest gesture is 100010000, which
// fits a 32-bit int.
constexpr int kMaxFrame = 100000000;
constexpr int kMaxKeyCode = 1000;
constexpr int kMaxGestureFrames = 10000;

// Steps are added after all the fields the event needs have passed, so a refused event leaves none
// behind. On false, error holds the reason.
bool ReadEvent(const Json& e, size_t index, ScriptedInput& steps, std::string& error) {
    EventReader r(e, index, error);
    int frame = 0;
    // The tests run left to right, so e["frame"] is read only from an object that has the key, and
    // as a number only when it is one.
    if (!e.is_object() || !e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<long long>() < 1 ||
        e["frame"].get<long long>() > kMaxFrame) {
        return r.Fail("needs a whole \"frame\" of 1 or more");
    }
    frame = e["frame"].get<int>();
    // A missing or non-string type becomes an empty string, matches no branch and ends at the last
    // Fail, which lists the accepted types.
    const std::string type = e.contains("type") && e["type"].is_string() ? e["type"].get<std::string>() : std::string();
    int finger = 0;
    // Read ahead of the type branches, so a malformed "finger" fails an event even if its type
    // does not use one.
    if (!r.Int("finger", finger, -1000000, 1000000)) return false;
    if (type == "down" || type == "move" || type == "up" || type == "tap") {
        ScreenPlace place;
        if (!r.Place(place)) return false;
        if (type == "down") steps.Down(frame, finger, place);
        else if (type == "move") steps.Move(frame, finger, place);
        else if (type == "up") steps.Up(frame, finger, place);
        else steps.Tap(frame, finger, place);
        return true;
    }
    if (type == "drag") {
        ScreenPlace from;
        glm::vec2 by{0.0f};
        int frames = 10;
        if (!r.Place(from)) return false;
        if (!e.contains("by")) return r.Fail("needs a \"by\" [dx, dy]");
        if (!r.Point("by", by)) return false;
        if (!r.Int("frames", frames, 1, kMaxGestureFrames)) return false;
        steps.Drag(frame, finger, from, by, frames);
        return true;
    }
    if (type == "pinch") {
        glm::vec2 centre{0.0f};
        float from = 0.0f;
        float to = 0.0f;
        int frames = 10;
        std::array<int, 2> fingers{0, 1};
        if (!e.contains("at")) return r.Fail("needs an \"at\" [x, y]");
        if (!r.Point("at", centre)) return false;
        // The short circuit stops at the first failing field, so error keeps that field's message.
        if (!r.Number("from", from) || !r.Number("to", to) || !r.Int("frames", frames, 1, kMaxGestureFrames)) return false;
        if (e.contains("fingers")) {
            const Json& f = e["fingers"];
            if (!f.is_array() || f.size() != 2 || !f[0].is_number_integer() || !f[1].is_number_integer() || f[0] == f[1]) {
                return r.Fail("has \"fingers\" that are not two different whole numbers");
            }
            fingers = {f[0].get<int>(), f[1].get<int>()};
        }
        steps.Pinch(frame, centre, from, to, frames, fingers[0], fingers[1]);
        return true;
    }
    if (type == "key" || type == "keydown" || type == "keyup") {
        int key = 0;
        int hold = 1;
        // "hold" is range-checked for all three key types, but only "key" passes it on.
        if (!r.RequiredInt("key", key, 0, kMaxKeyCode) || !r.Int("hold", hold, 1, kMaxGestureFrames)) return false;
        if (type == "key") steps.KeyPress(frame, key, hold);
        else if (type == "keydown") steps.KeyDown(frame, key);
        else steps.KeyUp(frame, key);
        return true;
    }
    if (type == "scroll") {
        float wheel = 0.0f;
        if (!r.Number("wheel", wheel)) return false;
        steps.Scroll(frame, wheel);
        return true;
    }
    if (type == "text") {
        if (!e.contains("text") || !e["text"].is_string()) return r.Fail("needs a \"text\" string");
        // "return" is optional, and anything but a JSON true counts as false, not as an error.
        const bool returnPressed = e.contains("return") && e["return"].is_boolean() && e["return"].get<bool>();
        steps.Text(frame, e["text"].get<std::string>(), returnPressed);
        return true;
    }
    return r.Fail("has type '" + type + "'; expected down, move, up, tap, drag, pinch, key, keydown, keyup, scroll or text");
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    // With exceptions turned off, malformed JSON gives a discarded value, which is not an array
    // either, so both cases end in the message below.
    const Json json = Json::parse(text, nullptr, false);
    if (!json.is_array()) {
        error = "the input file is not a JSON array of events";
        return std::nullopt;
    }
    InputScript script;
    for (size_t i = 0; i < json.size(); ++i) {
        if (!ReadEvent(json[i], i, script.steps_, error)) return std::nullopt;
        // Tested after each event, so a file of many long gestures stops soon after passing the
        // limit instead of being expanded in full.
        if (script.steps_.StepCount() > InputScript::kMaxSteps) {
            error = "input event " + std::to_string(i) + " takes the file past " + std::to_string(InputScript::kMaxSteps) +
                    " input steps (a drag or a pinch makes one a frame and finger, a tap or key press two)";
            return std::nullopt;
        }
    }
    return script;
}

// Takes the middle of the rectangle in its own space, moves it to world space and projects it with
// the camera of the canvas above. A local rectangle from (0, 0) to (100, 40) is hit at (50, 20),
// wherever its pivot lies. Without a canvas a null camera is passed on. A path that finds no
// object, or one without a RectTransform, is logged and gives no point.
std::optional<glm::vec2> ScreenCentreOf(Engine& engine, std::string_view path) {
    SceneObject* object = engine.GetSceneManager().FindObject(path);
    const auto* rect = object != nullptr ? dynamic_cast<const RectTransform*>(&object->GetTransform()) : nullptr;
    if (rect == nullptr) {
        Log::Error("Input file: no UI object '" + std::string(path) + "'; the event is skipped");
        return std::nullopt;
    }
    const Canvas* canvas = object->GetComponentInParent<Canvas>();
    const Camera* camera = canvas != nullptr ? canvas->EventCamera() : nullptr;
    const glm::vec2 centre = rect->GetRect().Center();
    return RectTransformUtility::WorldToScreenPoint(camera, rect->TransformPoint({centre.x, centre.y, 0.0f}));
}

// The locator captures the engine by reference, so the engine must outlive the installed steps. It
// has to be set before the copy is moved from.
void InputScript::Install(Engine& engine) const {
    ScriptedInput steps = steps_;
    steps.SetLocator([&engine](std::string_view path) { return ScreenCentreOf(engine, path); });
    std::move(steps).Install(engine.GetInput());
}

}  // namespace engine::ui
