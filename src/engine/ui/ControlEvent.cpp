/*
 * Turns saved control callbacks into calls on components. One table maps a component type name and
 * a method name to a function; InvokePersistent finds the target object, then its component and
 * the table entry, and runs the function with exceptions caught and logged. The two functions at
 * the end convert the same call records from and to JSON, where a target is either an object name
 * or a reference resolved by the field reader or writer. Names are looked up at each invocation,
 * so an entry must be in the table by the time an event needs it.
 */
#include "engine/ui/ControlEvent.h"

#include <map>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace engine::ui {
namespace {

// Built on first use, so registration code in other source files can run before this one's statics
// are set up.
std::map<std::pair<std::string, std::string>, ControlMethods::Method, std::less<>>& Table() {
    static std::map<std::pair<std::string, std::string>, ControlMethods::Method, std::less<>> table;
    return table;
}

}  // namespace

// Adding the same type and method again replaces the earlier function.
void ControlMethods::Add(std::string type, std::string method, Method call) {
    Table()[{std::move(type), std::move(method)}] = std::move(call);
}

// The match is on the exact type name: a method added under a base type is not found under a
// derived one. The pointer stays good while other entries are added, because map nodes do not
// move.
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
    // A reference is followed through its handle; a name is searched for on each call, so an
    // object created after loading can still be hit.
    SceneObject* object = call.byReference ? call.targetObject.Get()
                          : engine != nullptr          ? engine->GetSceneManager().FindObject(call.target)
                                                       : nullptr;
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
    // A dynamic call passes on the value the event was raised with; any other passes the argument
    // stored with the call.
    InvokeGuarded(call.type + "." + call.method, [&] { (*method)(*component, call.dynamic ? eventArgument : call.argument); });
}

}  // namespace detail

}  // namespace engine::ui

namespace engine::detail {

namespace {

bool ReadArgument(const nlohmann::json& j, ui::EventArgument& out) {
    if (j.is_null()) out = std::monostate{};
    else if (j.is_boolean()) out = j.get<bool>();
    else if (j.is_number_integer()) out = j.get<int>();
    else if (j.is_number()) out = j.get<float>();
    else if (j.is_string()) out = j.get<std::string>();
    else return false;
    return true;
}

nlohmann::json WriteArgument(const ui::EventArgument& a) {
    return std::visit(
        [](const auto& v) -> nlohmann::json {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) {
                return nullptr;
            } else {
                return v;
            }
        },
        a);
}

}  // namespace

bool ReadPersistentCalls(const nlohmann::json& j, FieldReader& r, std::vector<ui::PersistentCall>& out) {
    if (!j.is_array()) return false;
    // Calls gather in a local list, so a malformed entry anywhere leaves the caller's list as it
    // was.
    std::vector<ui::PersistentCall> calls;
    for (const auto& e : j) {
        if (!e.is_object()) return false;
        const auto type = e.find("type");
        const auto method = e.find("method");
        const auto target = e.find("target");
        // The target only has to be present here; whether it is a name or a reference is settled
        // below.
        if (type == e.end() || !type->is_string() || method == e.end() || !method->is_string() || target == e.end()) {
            return false;
        }
        ui::PersistentCall call;
        call.type = type->get<std::string>();
        call.method = method->get<std::string>();
        if (target->is_string()) {
            call.target = target->get<std::string>();
        } else {
            bool ok = true;
            SceneObject* object = r.ResolveObject(*target, ok);
            if (!ok || object == nullptr) return false;
            call.byReference = true;
            call.targetObject = object;
            // InvokePersistent follows the handle for this call; the name serves its log messages.
            call.target = object->Name();
        }
        if (const auto dynamic = e.find("dynamic"); dynamic != e.end()) {
            if (!dynamic->is_boolean()) return false;
            call.dynamic = dynamic->get<bool>();
        }
        if (const auto argument = e.find("argument"); argument != e.end() && !ReadArgument(*argument, call.argument)) {
            return false;
        }
        calls.push_back(std::move(call));
    }
    out = std::move(calls);
    return true;
}

nlohmann::json WritePersistentCalls(const std::vector<ui::PersistentCall>& calls, FieldWriter& w) {
    nlohmann::json out = nlohmann::json::array();
    for (const ui::PersistentCall& call : calls) {
        nlohmann::json e = {{"type", call.type}, {"method", call.method}};
        e["target"] = call.byReference ? w.ReferToObject(call.targetObject.Get()) : nlohmann::json(call.target);
        // A false flag and an empty argument are left out, and the reader then keeps the initial
        // values of a new call.
        if (call.dynamic) e["dynamic"] = true;
        if (!std::holds_alternative<std::monostate>(call.argument)) e["argument"] = WriteArgument(call.argument);
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace engine::detail
