#include "engine/Profiler.h"
#include "engine/AddressSanitizer.h"

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <utility>

#if defined(ENGINE_ADDRESS_SANITIZER)
// The sanitizer runtime's allocator figures (its header is not always installed).
extern "C" {
size_t __sanitizer_get_heap_size();
size_t __sanitizer_get_current_allocated_bytes();
size_t __sanitizer_get_free_bytes();
}
#endif

namespace engine {
namespace {

struct ScriptHost {
    const void* owner = nullptr;
    Profiler::ScriptHeapSource figures;
    Profiler::ScriptCollector collect;
};

// Main-thread state, like the pages that read it.
ScriptHost& Host() {
    static ScriptHost host;
    return host;
}

}  // namespace

HeapFigures Profiler::Heap() {
#if defined(ENGINE_ADDRESS_SANITIZER)
    // The sanitizer's allocator stands in for the C library's, whose figures then read zero.
    HeapFigures sanitized;
    sanitized.reserved = __sanitizer_get_heap_size();
    sanitized.allocated = __sanitizer_get_current_allocated_bytes();
    sanitized.unused = __sanitizer_get_free_bytes();
    return sanitized;
#else
    const struct mallinfo2 info = mallinfo2();
    HeapFigures figures;
    // Large blocks are mapped apart from the arena: they count as reserved and in use.
    figures.reserved = static_cast<uint64_t>(info.arena) + static_cast<uint64_t>(info.hblkhd);
    figures.allocated = static_cast<uint64_t>(info.uordblks) + static_cast<uint64_t>(info.hblkhd);
    figures.unused = static_cast<uint64_t>(info.fordblks);
    return figures;
#endif
}

ProcessFigures Profiler::Process() {
    std::ifstream statm("/proc/self/statm");
    uint64_t sizePages = 0;
    uint64_t residentPages = 0;
    if (!(statm >> sizePages >> residentPages)) return {};
    const long page = sysconf(_SC_PAGESIZE);
    const uint64_t pageBytes = page > 0 ? static_cast<uint64_t>(page) : 4096u;
    return ProcessFigures{residentPages * pageBytes, sizePages * pageBytes};
}

void Profiler::SetScriptHeap(const void* owner, ScriptHeapSource figures, ScriptCollector collect) {
    Host() = ScriptHost{owner, std::move(figures), std::move(collect)};
}

void Profiler::ClearScriptHeap(const void* owner) {
    if (Host().owner == owner) Host() = ScriptHost{};
}

ScriptHeapFigures Profiler::ScriptHeap() {
    const ScriptHost& host = Host();
    return host.figures ? host.figures() : ScriptHeapFigures{};
}

void Profiler::CollectScriptGarbage() {
    const ScriptHost& host = Host();
    if (host.collect) host.collect();
}

}  // namespace engine
