// Delayed calls of components by name: once after a delay or repeating at a rate, in scaled
// game time, cancellable by name; dropped when their component is destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Handle.h"
#include "engine/ShortString.h"

namespace engine {

class Component;
class Time;

class DelayedCalls {
public:
    explicit DelayedCalls(const Time& time) : time_(time) {}

    void Add(Component& owner, std::string_view name, float delay, float rate, std::function<void()> call);
    void Cancel(const Component& owner, std::string_view name);
    void CancelAll(const Component& owner);
    bool IsPending(const Component& owner, std::string_view name) const;
    size_t Count() const { return calls_.size(); }

    // The engine's delayed-call pass: runs every call that is due (a call added during the pass
    // waits for a later frame).
    void RunDue();

private:
    // Components invoke a few short known names over and over: a call keeps its name inside
    // itself, so a call made in any frame needs no heap for it.
    using Name = ShortString<32>;
    struct Call {
        uint64_t id;
        Handle<Component> owner;
        const Component* ownerIdentity;
        Name name;
        double due;
        double rate;
        int addedFrame;
        std::function<void()> call;
        bool cancelled = false;
    };
    const Time& time_;
    std::vector<Call> calls_;
    uint64_t nextId_ = 1;
};

}  // namespace engine
