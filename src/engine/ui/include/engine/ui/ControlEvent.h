// The events of controls (a button's click, a toggle's change): listeners authored with the
// control (a target object path, a component type, one of the methods that type declares, and a
// fixed argument or the event's own) run first, then the listeners code added. Removing all
// listeners removes only the code ones: the authored ones belong to the control's design.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>
#include "engine/Component.h"

namespace engine::ui {

using EventArgument = std::variant<std::monostate, bool, int, float, std::string>;

struct PersistentCall {
    std::string target;  // object path, as the scene manager finds objects
    std::string type;    // registered component type name
    std::string method;
    bool dynamic = false;  // true: the event's own argument; false: `argument`
    EventArgument argument;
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
