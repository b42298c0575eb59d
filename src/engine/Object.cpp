#include "engine/Object.h"
#include "engine/ObjectTable.h"

#include <vector>

namespace engine {

// Main thread only, like every scene object. Slots are reused only after the memory of their
// last object is released; the generation tells the new tenant from the old one. The tables are
// never freed, so objects held by other static objects can still leave them at process exit.
struct SlotTable {
    static std::vector<Object::Slot>& Slots() {
        static auto* slots = [] {
            auto* made = new std::vector<Object::Slot>(1);  // slot 0 stays empty
            Published(*made);
            return made;
        }();
        return *slots;
    }
    static void Published(const std::vector<Object::Slot>& slots) {
        Object::slotTable_ = slots.data();
        Object::slotCount_ = static_cast<uint32_t>(slots.size());
    }
};

namespace {

std::vector<uint32_t>& FreeSlots() {
    static auto* free = new std::vector<uint32_t>();
    return *free;
}
int nextInstanceId = 1;
uint64_t destroyedCount = 0;
uint64_t madeCount = 0;

auto& Slots() { return SlotTable::Slots(); }

}  // namespace

Object::Object() : instanceId_(nextInstanceId++) {
    ++madeCount;
    auto& slots = Slots();
    auto& free = FreeSlots();
    if (free.empty()) {
        slot_ = static_cast<uint32_t>(slots.size());
        slots.push_back(Slot{});
        SlotTable::Published(slots);
    } else {
        slot_ = free.back();
        free.pop_back();
    }
    slots[slot_].object = this;
    generation_ = slots[slot_].generation;
}

Object::~Object() {
    MarkDestroyed();
    FreeSlots().push_back(slot_);
}

void Object::MarkDestroyed() {
    destroyed_ = true;
    Slot& s = Slots()[slot_];
    if (s.object == this && s.generation == generation_) {
        s.object = nullptr;
        ++destroyedCount;
        ++s.generation;
        if (s.generation == 0) s.generation = 1;
    }
}

void Object::Destroy(Object* object) {
    if (object != nullptr && object->IsAlive()) object->DestroyDeferred();
}

void Object::DestroyImmediate(Object* object) {
    if (object != nullptr && object->IsAlive()) object->DestroyNow();
}

}  // namespace engine

namespace engine::ObjectTable {

uint64_t DestroyedCount() { return destroyedCount; }

uint64_t MadeCount() { return madeCount; }

uint32_t SlotCount() { return static_cast<uint32_t>(Slots().size()); }

Object* LiveAt(uint32_t slot) { return Slots()[slot].object; }

int ReserveInstanceIds(int count) {
    const int first = nextInstanceId;
    nextInstanceId += count;
    return first;
}

}  // namespace engine::ObjectTable
