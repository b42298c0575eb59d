#include "engine/ui/ControlEvent.h"

#include <map>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace engine::ui {
namespace {

std::map<std::pair<std::string, std::string>, ControlMethods::Method, std::less<>>& Table() {
    static std::map<std::pair<std::string, std::string>, ControlMethods::Method, std::less<>> table;
    return table;
}

}  // namespace

void ControlMethods::Add(std::string type, std::string method, Method call) {
    Table()[{std::move(type), std::move(method)}] = std::move(call);
}

const ControlMethods::Method* ControlMethods::Find(std::string_view type, std::string_view method) {
    const auto it = Table().find(std::pair<std::string, std::string>(type, method));
    return it != Table().end() ? &it->second : nullptr;
}

namespace detail {

void InvokeGuarded(std::string_view what, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Exception(std::string(what) + ": " + e.what());
    } catch (...) {
        Log::Exception(std::string(what) + ": unknown exception");
    }
}

void InvokePersistent(const PersistentCall& call, const EventArgument& eventArgument) {
    Engine* engine = Engine::Current();
    SceneObject* object = engine != nullptr ? engine->GetSceneManager().FindObject(call.target) : nullptr;
    if (object == nullptr) {
        // The target went away with its panel: the other listeners still run.
        Log::Warning("Control event: no object '" + call.target + "' for " + call.type + "." + call.method);
        return;
    }
    const ComponentTypeId type = ComponentTypeRegistry::Instance().Find(call.type);
    Component* component = type != kNoComponentType ? object->GetComponent(type) : nullptr;
    const ControlMethods::Method* method = ControlMethods::Find(call.type, call.method);
    if (component == nullptr || method == nullptr) {
        Log::Error("Control event: '" + call.target + "' has no " + call.type + "." + call.method);
        return;
    }
    InvokeGuarded(call.type + "." + call.method, [&] { (*method)(*component, call.dynamic ? eventArgument : call.argument); });
}

}  // namespace detail

}  // namespace engine::ui
