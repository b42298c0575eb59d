#include "engine/ui/InputScript.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_array()) {
        error = "the input file is not a JSON array of events";
        return std::nullopt;
    }
    InputScript script;
    for (size_t i = 0; i < json.size(); ++i) {
        const auto& e = json[i];
        const std::string where = "input event " + std::to_string(i);
        if (!e.is_object() || !e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<long long>() < 1 ||
            e["frame"].get<long long>() > 100000000) {
            error = where + " needs a whole \"frame\" of 1 or more";
            return std::nullopt;
        }
        ScriptedInputEvent ev;
        ev.frame = e["frame"].get<int>();
        const std::string type = e.value("type", std::string());
        if (type == "down") ev.kind = ScriptedInputEvent::Kind::Down;
        else if (type == "move") ev.kind = ScriptedInputEvent::Kind::Move;
        else if (type == "up") ev.kind = ScriptedInputEvent::Kind::Up;
        else if (type == "text") ev.kind = ScriptedInputEvent::Kind::Text;
        else {
            error = where + " has type '" + type + "'; expected down, move, up or text";
            return std::nullopt;
        }
        if (ev.kind == ScriptedInputEvent::Kind::Text) {
            if (!e.contains("text") || !e["text"].is_string()) {
                error = where + " needs a \"text\" string";
                return std::nullopt;
            }
            ev.text = e["text"].get<std::string>();
            ev.returnPressed = e.value("return", false);
        } else {
            if (e.contains("finger")) {
                if (!e["finger"].is_number_integer()) {
                    error = where + " has a \"finger\" that is not a whole number";
                    return std::nullopt;
                }
                ev.finger = e["finger"].get<int>();
            }
            if (e.contains("at")) {
                const auto& at = e["at"];
                if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number()) {
                    error = where + " has an \"at\" that is not [x, y]";
                    return std::nullopt;
                }
                ev.at = glm::vec2(at[0].get<float>(), at[1].get<float>());
            } else if (e.contains("object") && e["object"].is_string() && !e["object"].get<std::string>().empty()) {
                ev.object = e["object"].get<std::string>();
            } else {
                error = where + " needs \"at\" [x, y] or an \"object\" path";
                return std::nullopt;
            }
        }
        script.events_.push_back(std::move(ev));
    }
    return script;
}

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

void InputScript::Apply(Engine& engine, InputState& next, int frame) const {
    for (const ScriptedInputEvent& ev : events_) {
        if (ev.frame != frame) continue;
        if (ev.kind == ScriptedInputEvent::Kind::Text) {
            next.inputString += ev.text;
            next.returnPressed = next.returnPressed || ev.returnPressed;
            continue;
        }
        const std::optional<glm::vec2> at = ev.at ? ev.at : ScreenCentreOf(engine, ev.object);
        if (!at) continue;
        auto it = std::find_if(next.touches.begin(), next.touches.end(), [&](const Touch& t) { return t.fingerId == ev.finger; });
        if (ev.kind == ScriptedInputEvent::Kind::Down) {
            if (it != next.touches.end()) next.touches.erase(it);
            next.touches.push_back({ev.finger, *at, {0.0f, 0.0f}, TouchPhase::Began, TouchType::Direct});
            continue;
        }
        if (it == next.touches.end()) {
            Log::Error("Input file: finger " + std::to_string(ev.finger) + " moves or lifts at frame " + std::to_string(frame) +
                       " without being down; the event is skipped");
            continue;
        }
        it->deltaPosition = *at - it->position;
        it->position = *at;
        it->phase = ev.kind == ScriptedInputEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Moved;
    }
}

void InputScript::Install(Engine& engine) const {
    InputScript copy = *this;
    engine.GetInput().SetSource([copy, &engine](InputState& next, int frame) { copy.Apply(engine, next, frame); });
}

}  // namespace engine::ui
