/*
 * Gives components pooled memory and passes their requests on to the owner object and the engine:
 * enabling, routines, delayed calls and destruction. Allocation and release share one process-wide
 * pool, guarded by a mutex, which picks a free list from the size alone. Routines and delayed
 * calls are filed under the component's address, so they can be stopped together. The enable,
 * disable and destroy hooks are run by the engine; the code here decides whether to ask for them.
 */
#include "engine/Component.h"

#include "engine/AddressSanitizer.h"
#include "engine/DelayedCalls.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

#if defined(ENGINE_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#define COMPONENT_POOL_POISON(at, size) ASAN_POISON_MEMORY_REGION(at, size)
#define COMPONENT_POOL_UNPOISON(at, size) ASAN_UNPOISON_MEMORY_REGION(at, size)
#else
#define COMPONENT_POOL_POISON(at, size) ((void)(at), (void)(size))
#define COMPONENT_POOL_UNPOISON(at, size) ((void)(at), (void)(size))
#endif

namespace engine {

namespace {

// Slabs of equal slots, one list per size rounded up to 16 bytes. A freed slot goes back to its
// size's list and is handed out again first; slabs are kept for the life of the process, as a
// scene that once held many components tends to hold as many again. Free slots are poisoned in
// sanitizer builds, so a use after destruction is still caught.
class ComponentPool {
public:
    // Slot sizes are multiples of this, so each slot keeps the alignment an ordinary object may
    // need.
    static constexpr std::size_t kGranule = alignof(std::max_align_t);
    // Larger requests bypass the pool. With a 16-byte granule there are 128 kinds: 2048 bytes is
    // kind 127, while 2049 bytes gives 128 and goes to the global operator new.
    static constexpr std::size_t kLargest = 2048;
    static constexpr std::size_t kSlabBytes = 64 * 1024;

    void* Allocate(std::size_t size) {
        const std::size_t kind = KindOf(size);
        if (kind >= kinds_.size()) return ::operator new(size);
        std::lock_guard lock(mutex_);
        Kind& k = kinds_[kind];
        if (k.free == nullptr) Grow(k, (kind + 1) * kGranule);
        Slot* slot = k.free;
        // The link has to be readable before the list can move on. Afterwards just the requested
        // size is opened, so the unused tail of the slot stays poisoned.
        COMPONENT_POOL_UNPOISON(slot, sizeof(Slot));
        k.free = slot->next;
        COMPONENT_POOL_UNPOISON(slot, size);
        return slot;
    }

    void Free(void* at, std::size_t size) noexcept {
        if (at == nullptr) return;
        const std::size_t kind = KindOf(size);
        if (kind >= kinds_.size()) {
            ::operator delete(at);
            return;
        }
        std::lock_guard lock(mutex_);
        Kind& k = kinds_[kind];
        Slot* slot = static_cast<Slot*>(at);
        COMPONENT_POOL_UNPOISON(slot, sizeof(Slot));
        // The link overwrites the first bytes of the dead object, so it must be written before the
        // whole slot is poisoned.
        slot->next = k.free;
        k.free = slot;
        COMPONENT_POOL_POISON(slot, (kind + 1) * kGranule);
    }

private:
    struct Slot {
        Slot* next;
    };
    struct Kind {
        Slot* free = nullptr;
    };

    // With a 16-byte granule, sizes 1 to 16 give kind 0 and 17 to 32 give kind 1. Zero is handled
    // apart because size - 1 would wrap round.
    static std::size_t KindOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }

    // Threads the new slab's slots in address order, so consecutive allocations sit side by side.
    void Grow(Kind& k, std::size_t slotBytes) {
        // For 48-byte slots, 65536 / 48 gives 1365 slots and a slab of 65520 bytes.
        const std::size_t count = std::max<std::size_t>(1, kSlabBytes / slotBytes);
        slabs_.push_back(std::make_unique<std::byte[]>(count * slotBytes));
        std::byte* base = slabs_.back().get();
        for (std::size_t i = count; i-- > 0;) {
            Slot* slot = reinterpret_cast<Slot*>(base + i * slotBytes);
            slot->next = k.free;
            k.free = slot;
        }
        COMPONENT_POOL_POISON(base, count * slotBytes);
    }

    std::mutex mutex_;
    std::array<Kind, kLargest / kGranule> kinds_{};
    std::vector<std::unique_ptr<std::byte[]>> slabs_;
};

ComponentPool& Pool() {
    // Never destroyed: components owned by statics may be freed after the pool would be.
    static ComponentPool* const pool = new ComponentPool();
    return *pool;
}

}  // namespace

void* Component::operator new(std::size_t size) { return Pool().Allocate(size); }

// The size picks the free list again, so it must equal the one allocated. Deleting through a base
// pointer passes the right size only because destruction is virtual.
void Component::operator delete(void* at, std::size_t size) noexcept { Pool().Free(at, size); }

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

Engine& Component::GetEngine() const { return owner_->GetEngine(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroying_) return;
    enabled_ = enabled;
    SceneObject::HierarchyChanged();
    // On an inactive object, or before Awake, only the flag changes and no hook runs from here.
    if (!owner_->ActiveInHierarchy() || !awoken_) return;
    if (enabled) {
        GetEngine().EnableNow(*this);
    } else {
        GetEngine().DisableNow(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return IsAlive() && enabled_ && !destroying_ && owner_->ActiveInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
    if (destroying_ || !IsAlive()) {
        Log::Error("Routine '" + Name() + "' couldn't be started because the component is destroyed");
        return 0;
    }
    return GetEngine().GetRoutines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { GetEngine().GetRoutines().Stop(id); }

void Component::StopAllRoutines() { GetEngine().GetRoutines().StopAllOf(this); }

void Component::Invoke(std::string_view name, float delay, std::function<void()> call) {
    // A rate of 0 makes the call run once; the queue marks it cancelled as it runs it.
    GetEngine().GetDelayedCalls().Add(*this, name, delay, 0.0f, std::move(call));
}

void Component::InvokeRepeating(std::string_view name, float delay, float rate, std::function<void()> call) {
    GetEngine().GetDelayedCalls().Add(*this, name, delay, rate, std::move(call));
}

void Component::CancelInvoke(std::string_view name) { GetEngine().GetDelayedCalls().Cancel(*this, name); }

void Component::CancelInvoke() { GetEngine().GetDelayedCalls().CancelAll(*this); }

bool Component::IsInvoking(std::string_view name) const {
    return GetEngine().GetDelayedCalls().IsPending(*this, name);
}

void Component::DestroyDeferred() {
    if (dynamic_cast<Transform*>(this) != nullptr) {
        Log::Error("Destroying the transform component is not permitted. Destroy the scene object instead.");
        return;
    }
    // A repeated request is dropped, so the component is queued once however often this is called
    // in a frame.
    if (pendingDestroy_ || destroying_) return;
    pendingDestroy_ = true;
    GetEngine().DestroyLater(*this);
}

void Component::DestroyNow() {
    // Unlike the deferred form, this lets a transform through once its object is itself being
    // destroyed.
    if (dynamic_cast<Transform*>(this) != nullptr && !owner_->destroying_) {
        Log::Error("Destroying the transform component is not permitted. Destroy the scene object instead.");
        return;
    }
    GetEngine().DestroyComponentNow(*this);
}

}  // namespace engine
