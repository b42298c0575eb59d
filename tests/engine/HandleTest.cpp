#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/ObjectTable.h"
#include "engine/Transform.h"
#include "support/FrameHarness.h"

namespace {

class Marker : public engine::Component {};

}  // namespace

TEST(Handle, DestroyedObjectReadsAbsentThroughEveryHandle) {
    support::FrameHarness h;
    auto& parent = h.CreateObject("Parent");
    auto& child = h.CreateObject("Child", &parent.GetTransform());
    auto& marker = child.AddComponent<Marker>();

    const engine::Handle<engine::SceneObject> parentHandle(parent);
    const engine::Handle<engine::SceneObject> childHandle(child);
    const engine::Handle<Marker> markerHandle(marker);
    const engine::Handle<engine::Component> asComponent(markerHandle);
    const engine::ObjectRef asObject(childHandle);
    const engine::Handle<engine::Transform> transformHandle(&child.GetTransform());
    ASSERT_TRUE(markerHandle && asObject && transformHandle);
    EXPECT_EQ(engine::HandleCast<Marker>(asComponent).Get(), &marker);

    // Deferred: everything is still there until the end of the frame.
    engine::Object::Destroy(&parent);
    EXPECT_TRUE(parentHandle && childHandle && markerHandle);
    h.Step();
    for (const engine::ObjectRef& ref :
         {engine::ObjectRef(parentHandle), asObject, engine::ObjectRef(markerHandle), engine::ObjectRef(asComponent),
          engine::ObjectRef(transformHandle)}) {
        EXPECT_TRUE(ref.IsNull());
        EXPECT_TRUE(ref == nullptr);
    }
    EXPECT_EQ(h.Find("Parent"), nullptr);
    EXPECT_EQ(h.Describe(), "");
}

TEST(Handle, ReusedSlotDoesNotRevivePreviousHandles) {
    support::FrameHarness h;
    auto& first = h.CreateObject("First");
    const engine::Handle<engine::SceneObject> old(first);
    engine::Object::DestroyImmediate(&first);
    EXPECT_FALSE(old);
    h.Step();  // frees the memory, so the slot can be handed out again
    std::vector<engine::Handle<engine::SceneObject>> fresh;
    for (int i = 0; i < 8; ++i) fresh.emplace_back(h.CreateObject("New"));
    EXPECT_FALSE(old);
    EXPECT_EQ(old.Get(), nullptr);
    for (const auto& f : fresh) EXPECT_FALSE(f == old);
}

// Handles read the slot table in place; it moves in memory as it grows.
TEST(Handle, HandlesTakenBeforeTheTableGrowsStillReadTheirObjects) {
    support::FrameHarness h;
    auto& first = h.CreateObject("First");
    const engine::Handle<engine::SceneObject> early(first);
    auto& gone = h.CreateObject("Gone");
    const engine::Handle<engine::SceneObject> dead(gone);
    engine::Object::DestroyImmediate(&gone);
    const uint32_t before = engine::ObjectTable::SlotCount();
    std::vector<engine::SceneObject*> many;
    while (engine::ObjectTable::SlotCount() < 2 * before + 64) many.push_back(&h.CreateObject("Filler"));
    EXPECT_EQ(early.Get(), &first);
    EXPECT_EQ(dead.Get(), nullptr);
    const engine::Handle<engine::SceneObject> last(*many.back());
    EXPECT_EQ(last.Get(), many.back());
    EXPECT_EQ(engine::Object::Resolve(engine::ObjectTable::SlotCount(), 1), nullptr);
    EXPECT_EQ(engine::Object::Resolve(0, 1), nullptr);
}

TEST(Handle, DestroyingAComponentLeavesItsObject) {
    support::FrameHarness h;
    auto& object = h.CreateObject("A");
    auto& marker = object.AddComponent<Marker>();
    const engine::Handle<Marker> handle(marker);
    engine::Object::DestroyImmediate(&marker);
    EXPECT_FALSE(handle);
    EXPECT_EQ(object.GetComponent<Marker>(), nullptr);
    // The transform cannot go on its own.
    engine::Object::DestroyImmediate(&object.GetTransform());
    EXPECT_TRUE(object.GetTransform().IsAlive());
    EXPECT_TRUE(h.LogContains("Destroying the transform component is not permitted"));
}

// Callers keep pointers to objects found alive while this count stands still, so it has to move
// whenever, and only when, some handle starts reading null.
TEST(Handle, DestroyedCountMovesExactlyWhenHandlesGoNull) {
    support::FrameHarness h;
    auto& parent = h.CreateObject("Parent");
    auto& child = h.CreateObject("Child", &parent.GetTransform());
    auto& marker = child.AddComponent<Marker>();
    const engine::Handle<engine::SceneObject> childHandle(child);

    const uint64_t start = engine::ObjectTable::DestroyedCount();
    engine::Object::DestroyImmediate(&child.GetTransform());  // refused: nothing goes
    h.Step();
    EXPECT_EQ(engine::ObjectTable::DestroyedCount(), start);

    engine::Object::DestroyImmediate(&marker);
    EXPECT_EQ(engine::ObjectTable::DestroyedCount(), start + 1);

    engine::Object::Destroy(&parent);
    EXPECT_EQ(engine::ObjectTable::DestroyedCount(), start + 1);  // deferred: still alive
    EXPECT_TRUE(childHandle);
    h.Step();
    EXPECT_FALSE(childHandle);
    const uint64_t afterFrame = engine::ObjectTable::DestroyedCount();
    EXPECT_EQ(afterFrame, start + 5);  // the two objects and their transforms
    h.Step();                          // the memory is released: no second count
    EXPECT_EQ(engine::ObjectTable::DestroyedCount(), afterFrame);
}
