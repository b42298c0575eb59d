#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/Profiler.h"

namespace {

TEST(Profiler, HeapFiguresFollowALargeAllocationAndAddUp) {
    const engine::HeapFigures before = engine::Profiler::Heap();
    EXPECT_GE(before.reserved, before.unused);
    // 64 * 1048576 = 67108864 bytes, large enough to stand out from other allocations. The checks
    // use at-least comparisons because those may add to the figures.
    constexpr size_t kBlock = 64u << 20;
    // Written to, so the allocator cannot leave it out.
    std::unique_ptr<char[]> block(new char[kBlock]);
    std::memset(block.get(), 1, kBlock);
    const engine::HeapFigures during = engine::Profiler::Heap();
    EXPECT_GE(during.allocated, before.allocated + kBlock);
    EXPECT_GE(during.reserved, before.reserved + kBlock);
    const engine::ProcessFigures process = engine::Profiler::Process();
    EXPECT_GE(process.resident, kBlock);
    EXPECT_GE(process.virtualSize, process.resident);
    block.reset();
    EXPECT_LT(engine::Profiler::Heap().allocated, during.allocated);
}

TEST(Profiler, ScriptHeapBelongsToItsHostUntilItGoes) {
    int first = 0;
    int second = 0;
    // Only the addresses of these two serve as keys; their equal values play no part.
    const int hostA = 0;
    const int hostB = 0;
    EXPECT_EQ(engine::Profiler::ScriptHeap().size, 0u);
    engine::Profiler::CollectScriptGarbage();  // nothing registered: nothing to call

    engine::Profiler::SetScriptHeap(&hostA, [] { return engine::ScriptHeapFigures{10, 7}; }, [&] { ++first; });
    EXPECT_EQ(engine::Profiler::ScriptHeap().used, 7u);
    // A later registration replaces the earlier one, so the collection below raises second and
    // leaves first at 0.
    engine::Profiler::SetScriptHeap(&hostB, [] { return engine::ScriptHeapFigures{20, 9}; }, [&] { ++second; });
    engine::Profiler::CollectScriptGarbage();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    engine::Profiler::ClearScriptHeap(&hostA);  // not the registered host: stays
    EXPECT_EQ(engine::Profiler::ScriptHeap().size, 20u);
    // The callbacks capture first and second by reference, so they must be unregistered before the
    // test returns.
    engine::Profiler::ClearScriptHeap(&hostB);
    EXPECT_EQ(engine::Profiler::ScriptHeap().size, 0u);
    engine::Profiler::CollectScriptGarbage();
    EXPECT_EQ(second, 1);
}

}  // namespace
