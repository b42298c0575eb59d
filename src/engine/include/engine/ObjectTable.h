// The process-wide table of live objects, walked whole by those who must see everything the
// engine holds (the memory census).
#pragma once

#include <cstdint>

#include "engine/Object.h"

namespace engine::ObjectTable {

uint32_t SlotCount();
// The live object in a slot, or null.
Object* LiveAt(uint32_t slot);

// Every live object, in slot order (not creation order). `fn` must not create or destroy objects.
template <class Fn>
void ForEachLive(Fn&& fn) {
    for (uint32_t slot = 1, count = SlotCount(); slot < count; ++slot) {
        if (Object* object = LiveAt(slot)) fn(*object);
    }
}

// How many objects have been destroyed so far (their handles read null). While it stays the same,
// an object found alive earlier is still alive: a caller may keep its pointer instead of asking
// the table again.
uint64_t DestroyedCount();
// How many objects have been made so far, of every kind.
uint64_t MadeCount();

// A block of `count` instance ids that no object will take: for things the engine holds that are
// not objects themselves (the nodes of a template) but must be told apart.
int ReserveInstanceIds(int count);

}  // namespace engine::ObjectTable
