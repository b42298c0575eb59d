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
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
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

// Code listeners live in a deque so that one added while the event runs leaves every other in
// place (the one running among them), and its first block, made with the control, has room for
// ten: listening, firing and letting go take nothing from the heap. While the event runs, a
// removal only marks its listener; the outermost run sweeps the marked ones out. Each run calls
// the listeners there were when it began, as a copy of the list would: one removed meanwhile still
// hears this run, one added meanwhile waits for the next (a run started inside a listener is
// "next" and hears it). A listener may destroy the control: the runs stop there, and the
// listeners are let go when the outermost run has returned.
template <class... Args>
class ControlEvent {
public:
    using Listener = std::function<void(Args...)>;
    using Token = uint64_t;

    ControlEvent() = default;
    ControlEvent(const ControlEvent& other) : persistent_(other.persistent_), next_(other.next_) { CopyLive(other); }
    ControlEvent& operator=(const ControlEvent& other) {
        if (this != &other) {
            persistent_ = other.persistent_;
            next_ = other.next_;
            RemoveAllListeners();
            CopyLive(other);
        }
        return *this;
    }
    ~ControlEvent() {
        if (run_ == nullptr) return;
        Run* outermost = run_;
        for (Run* r = run_; r != nullptr; r = r->outer) {
            r->gone = true;
            outermost = r;
        }
        outermost->kept.emplace(std::move(runtime_));
    }

    Token AddListener(Listener listener) {
        runtime_.push_back(Entry{next_, std::move(listener), kLive});
        return next_++;
    }
    void RemoveListener(Token token) {
        if (run_ == nullptr) {
            std::erase_if(runtime_, [token](const Entry& e) { return e.token == token; });
            return;
        }
        for (Entry& e : runtime_) {
            if (e.token == token && e.removedAt == kLive) e.removedAt = runs_;
        }
    }
    void RemoveAllListeners() {
        if (run_ == nullptr) {
            runtime_.clear();
            return;
        }
        for (Entry& e : runtime_) {
            if (e.removedAt == kLive) e.removedAt = runs_;
        }
    }
    void AddPersistentListener(PersistentCall call) { persistent_.push_back(std::move(call)); }
    const std::vector<PersistentCall>& PersistentCalls() const { return persistent_; }
    void SetPersistentCalls(std::vector<PersistentCall> calls) { persistent_ = std::move(calls); }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    int ListenerCount() const {
        return static_cast<int>(std::count_if(runtime_.begin(), runtime_.end(), [](const Entry& e) { return e.removedAt == kLive; }));
    }

    void Invoke(Args... args) const {
        EventArgument eventArgument;
        if constexpr (sizeof...(Args) == 1) eventArgument = detail::ToArgument(args...);
        Run run{false, run_, std::nullopt};
        run_ = &run;
        const uint64_t serial = ++runs_;
        for (size_t i = 0, n = persistent_.size(); i < n && !run.gone; ++i) detail::InvokePersistent(persistent_[i], eventArgument);
        // Adds only append while a run lasts, so the first `count` are the ones there were.
        const size_t count = run.gone ? 0 : runtime_.size();
        for (size_t i = 0; i < count && !run.gone; ++i) {
            const Entry& entry = runtime_[i];
            if (entry.removedAt != kLive && entry.removedAt < serial) continue;
            const Listener& listener = entry.listener;
            detail::InvokeGuarded("control event listener", [&] { listener(args...); });
        }
        if (run.gone) return;
        run_ = run.outer;
        if (run_ == nullptr) std::erase_if(runtime_, [](const Entry& e) { return e.removedAt != kLive; });
    }

private:
    static constexpr uint64_t kLive = UINT64_MAX;
    struct Entry {
        Token token;
        Listener listener;
        uint64_t removedAt;  // kLive, or the last run begun when it was removed
    };
    struct Run {
        bool gone;
        Run* outer;
        std::optional<std::deque<Entry>> kept;  // the listeners of a control destroyed meanwhile
    };

    void CopyLive(const ControlEvent& other) {
        for (const Entry& e : other.runtime_) {
            if (e.removedAt == kLive) runtime_.push_back(Entry{e.token, e.listener, kLive});
        }
    }

    std::vector<PersistentCall> persistent_;
    mutable std::deque<Entry> runtime_;
    mutable uint64_t runs_ = 0;
    mutable Run* run_ = nullptr;  // the innermost run going on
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
