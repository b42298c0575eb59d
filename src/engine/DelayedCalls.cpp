/*
 * Holds the calls components ask to have run later and runs the due ones in one pass. Cancelling
 * only marks an entry; RunDue skips marked entries and erases them after its loop, so indexes hold
 * while a running call adds or cancels others.
 */
#include "engine/DelayedCalls.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Time.h"
#include "HookGuard.h"

namespace engine {

void DelayedCalls::Add(Component& owner, std::string_view name, float delay, float rate, std::function<void()> call) {
    if (!call) return;
    // The handle tells whether the owner still lives; the bare address is only compared.
    calls_.push_back(Call{nextId_++, Handle<Component>(&owner), &owner, Name(name),
                          time_.GameTimeExact() + std::max(0.0f, delay), rate, time_.FrameCount(), std::move(call)});
}

void DelayedCalls::Cancel(const Component& owner, std::string_view name) {
    for (Call& c : calls_) {
        if (c.ownerIdentity == &owner && c.name.View() == name) c.cancelled = true;
    }
}

void DelayedCalls::CancelAll(const Component& owner) {
    for (Call& c : calls_) {
        if (c.ownerIdentity == &owner) c.cancelled = true;
    }
}

bool DelayedCalls::IsPending(const Component& owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.ownerIdentity == &owner && c.name.View() == name && c.owner;
    });
}

void DelayedCalls::RunDue() {
    const size_t count = calls_.size();
    for (size_t i = 0; i < count; ++i) {
        if (calls_[i].cancelled) continue;
        if (!calls_[i].owner) {
            calls_[i].cancelled = true;
            continue;
        }
        // A call does not run in the frame that added it, even with a delay of 0.
        if (calls_[i].addedFrame >= time_.FrameCount() || calls_[i].due > time_.GameTimeExact()) continue;
        // The call may add calls (and so move the list), but nothing leaves the list before the
        // pass ends: the function is lent out while it runs and the call keeps its index.
        std::function<void()> call = std::move(calls_[i].call);
        if (calls_[i].rate > 0.0) {
            // Counting from the due time keeps the rhythm: due at 2.0 with a rate of 0.5 and run
            // at 2.1, it is next due at 2.5.
            calls_[i].due += calls_[i].rate;
        } else {
            calls_[i].cancelled = true;
        }
        CallGuardedAs([this, i] { return std::string("delayed call ").append(calls_[i].name.View()); }, call);
        calls_[i].call = std::move(call);
    }
    auto keep = calls_.begin();
    for (auto it = calls_.begin(); it != calls_.end(); ++it) {
        if (!it->cancelled) {
            if (keep != it) *keep = std::move(*it);
            ++keep;
        }
    }
    calls_.erase(keep, calls_.end());
}

}  // namespace engine
