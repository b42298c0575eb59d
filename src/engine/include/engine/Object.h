// The root of every engine object that game code can hold: scene objects and their components.
// Each object owns one slot of a process-wide table; destroying the object bumps the slot's
// generation, so every Handle taken earlier reads as null from then on.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) {
        name_ = std::move(name);
        ++nameVersion_;
    }
    // Changes whenever any object is renamed, so an index by name knows when it is stale.
    static uint64_t NameVersion() { return nameVersion_; }

    // A number unique among all objects of the process, never reused.
    int InstanceId() const { return instanceId_; }
    // False once the object has been destroyed (its memory may live until the end of the frame).
    // Asked of every component in every walk of the scene, so it reads a flag of its own rather
    // than the slot table (the two change together, in MarkDestroyed).
    bool IsAlive() const { return !destroyed_; }

    uint32_t SlotIndex() const { return slot_; }
    uint32_t SlotGeneration() const { return generation_; }

    // The live object in a slot for a generation, or null. Every handle read comes here, so it
    // reads the table in place.
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        if (slot == 0 || slot >= slotCount_) return nullptr;
        const Slot& s = slotTable_[slot];
        return s.generation == generation ? s.object : nullptr;
    }

    // Destroys the object (a scene object with its subtree) at the end of the current frame.
    static void Destroy(Object* object);
    // Destroys it now: callbacks run at once and handles read null on return.
    static void DestroyImmediate(Object* object);

protected:
    // Invalidates every handle to this object. Called once when its destruction completes.
    void MarkDestroyed();
    virtual void DestroyDeferred() = 0;
    virtual void DestroyNow() = 0;

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    friend struct SlotTable;
    // The start and length of the slot table, set again whenever the table grows.
    static inline const Slot* slotTable_ = nullptr;
    static inline uint32_t slotCount_ = 0;
    static inline uint64_t nameVersion_ = 0;

    std::string name_;
    uint32_t slot_;
    uint32_t generation_;
    int instanceId_;
    bool destroyed_ = false;
};

}  // namespace engine
