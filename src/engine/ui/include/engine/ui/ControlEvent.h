// The events of controls (a button's click, a toggle's change): listeners authored with the
// control (a target object path, a component type, one of the methods that type declares, and a
// fixed argument or the event's own) run first, then the listeners code added. Removing all
// listeners removes only the code ones: the authored ones belong to the control's design.
// Templates author them as a field holding a list of calls:
//
//   "onClick": [{"target": {"object": "Tog_Sound"}, "type": "Toggle", "method": "SetIsOn",
//                "argument": true}]
//
// A target given as a reference is bound to that object of the instance; one given as a text is
// an object path looked up when the event fires. "dynamic": true passes the event's own value.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>
#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"

namespace engine::ui {

using EventArgument = std::variant<std::monostate, bool, int, float, std::string>;

struct PersistentCall {
    std::string target;  // object path, as the scene manager finds objects
    std::string type;    // registered component type name
    std::string method;
    bool dynamic = false;  // true: the event's own argument; false: `argument`
    EventArgument argument;
    // Set when the call was authored against an object of its template rather than a path.
    bool byReference = false;
    Handle<SceneObject> targetObject{};
};

// Methods that authored listeners may call, declared by each type beside its fields.
class ControlMethods {
public:
    using Method = std::function<void(Component&, const EventArgument&)>;
    static void Add(std::string type, std::string method, Method call);
    static const Method* Find(std::string_view type, std::string_view method);
};

namespace detail {
// Runs one authored call; a missing object, type or method is logged and skipped.
void InvokePersistent(const PersistentCall& call, const EventArgument& eventArgument);
void InvokeGuarded(std::string_view what, const std::function<void()>& call);
template <class T>
EventArgument ToArgument(const T& v) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string>) {
        return v;
    } else {
        return std::monostate{};
    }
}
}  // namespace detail

template <class... Args>
class ControlEvent {
public:
    using Listener = std::function<void(Args...)>;
    using Token = uint64_t;

    Token AddListener(Listener listener) {
        runtime_.emplace_back(next_, std::move(listener));
        return next_++;
    }
    void RemoveListener(Token token) {
        std::erase_if(runtime_, [token](const auto& e) { return e.first == token; });
    }
    void RemoveAllListeners() { runtime_.clear(); }
    void AddPersistentListener(PersistentCall call) { persistent_.push_back(std::move(call)); }
    const std::vector<PersistentCall>& PersistentCalls() const { return persistent_; }
    void SetPersistentCalls(std::vector<PersistentCall> calls) { persistent_ = std::move(calls); }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    int ListenerCount() const { return static_cast<int>(runtime_.size()); }

    void Invoke(Args... args) const {
        EventArgument eventArgument;
        if constexpr (sizeof...(Args) == 1) eventArgument = detail::ToArgument(args...);
        for (const PersistentCall& call : persistent_) detail::InvokePersistent(call, eventArgument);
        const auto listeners = runtime_;  // a listener may add or remove listeners
        for (const auto& entry : listeners) {
            const Listener& listener = entry.second;
            detail::InvokeGuarded("control event listener", [&] { listener(args...); });
        }
    }

private:
    std::vector<PersistentCall> persistent_;
    std::vector<std::pair<Token, Listener>> runtime_;
    Token next_ = 1;
};

}  // namespace engine::ui

namespace engine {

namespace detail {
bool ReadPersistentCalls(const nlohmann::json& j, FieldReader& r, std::vector<ui::PersistentCall>& out);
nlohmann::json WritePersistentCalls(const std::vector<ui::PersistentCall>& calls, FieldWriter& w);
}  // namespace detail

// An event field carries only its authored calls; listeners added by code stay as they are.
template <class... Args>
struct FieldCodec<ui::ControlEvent<Args...>, void> {
    static constexpr FieldKind kKind = FieldKind::RecordList;
    static ComponentTypeId ReferencedType() { return kNoComponentType; }
    static nlohmann::json Write(const ui::ControlEvent<Args...>& v, FieldWriter& w) {
        return detail::WritePersistentCalls(v.PersistentCalls(), w);
    }
    static bool Read(const nlohmann::json& j, FieldReader& r, ui::ControlEvent<Args...>& out) {
        std::vector<ui::PersistentCall> calls;
        if (!detail::ReadPersistentCalls(j, r, calls)) return false;
        out.SetPersistentCalls(std::move(calls));
        return true;
    }
};

namespace ui {

// Declares an event member as a template field. Reading replaces only the authored calls, so
// listeners code has already added are kept.
template <class T, class... Args>
void AddEventField(FieldList<T>& fields, std::string name, ControlEvent<Args...> T::*member) {
    fields.template Add<ControlEvent<Args...>>(
        std::move(name), [member](const T& owner) { return owner.*member; },
        [member](T& owner, const ControlEvent<Args...>& read) { (owner.*member).SetPersistentCalls(read.PersistentCalls()); });
}

}  // namespace ui

}  // namespace engine
