// Reading and building a template must take memory in proportion to its text. This program
// counts every byte the C++ allocator hands out, which is why it stands apart from the other
// template tests.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/Engine.h"
#include "engine/ObjectTemplate.h"
#include "engine/Transform.h"
#include "support/FrameHarness.h"

namespace {

std::atomic<size_t> liveBytes{0};
std::atomic<size_t> peakBytes{0};

void* Count(size_t size) {
    // The size is kept in front of the block so that delete can take it off again.
    auto* block = static_cast<size_t*>(std::malloc(size + sizeof(std::max_align_t)));
    if (block == nullptr) throw std::bad_alloc();
    *block = size;
    const size_t now = liveBytes += size;
    size_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    return reinterpret_cast<char*>(block) + sizeof(std::max_align_t);
}

void Uncount(void* p) {
    if (p == nullptr) return;
    auto* block = reinterpret_cast<size_t*>(static_cast<char*>(p) - sizeof(std::max_align_t));
    liveBytes -= *block;
    std::free(block);
}

}  // namespace

void* operator new(size_t size) { return Count(size); }
void* operator new[](size_t size) { return Count(size); }
void operator delete(void* p) noexcept { Uncount(p); }
void operator delete[](void* p) noexcept { Uncount(p); }
void operator delete(void* p, size_t) noexcept { Uncount(p); }
void operator delete[](void* p, size_t) noexcept { Uncount(p); }

TEST(ObjectTemplateMemory, LongNamesDeepDownCostTheirLengthOnce) {
    // 200 nested objects with 3 KB names: a path spelled out at every level would hold
    // 200 * 200 / 2 names at once, about 60 MB, for a 600 KB text.
    constexpr int kDepth = 200;
    const std::string name(3000, 'n');
    std::string text = R"({"name": "Root")";
    for (int i = 0; i < kDepth; ++i) text += R"(, "children": [{"name": ")" + name + "\"";
    for (int i = 0; i < kDepth; ++i) text += "}]";
    text += "}";

    support::FrameHarness h;
    const size_t before = liveBytes.load();
    peakBytes = before;
    std::string error;
    const auto tmpl = engine::ObjectTemplate::Parse(text, error);
    ASSERT_TRUE(tmpl.has_value()) << error;
    engine::SceneObject& root = tmpl->Instantiate(h.Engine());
    const size_t used = peakBytes.load() - before;
    EXPECT_LT(used, 16 * text.size()) << "bytes at the peak, for a text of " << text.size();
    const engine::Transform* t = &root.GetTransform();
    int depth = 0;
    while (t->ChildCount() == 1) {
        t = t->GetChild(0);
        ++depth;
    }
    EXPECT_EQ(depth, kDepth);
}
