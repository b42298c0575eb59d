// The memory figures the developer pages show: the process heap as the C library's allocator
// reports it (mallinfo2), the process's resident and virtual size (/proc/self/statm), and the
// script heap of whoever runs the game's scripts, which registers itself here.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

struct HeapFigures {
    uint64_t reserved = 0;   // taken from the system for the heap
    uint64_t allocated = 0;  // in use
    uint64_t unused = 0;     // reserved and free
};

struct ProcessFigures {
    uint64_t resident = 0;
    uint64_t virtualSize = 0;
};

struct ScriptHeapFigures {
    uint64_t size = 0;
    uint64_t used = 0;
};

class Profiler {
public:
    static HeapFigures Heap();
    // Zero when /proc/self/statm cannot be read.
    static ProcessFigures Process();

    // The script host's figures and its full collection; an unset source answers zero and collects
    // nothing. One host at a time: a second registration replaces the first, and a host that goes
    // clears only its own registration.
    using ScriptHeapSource = std::function<ScriptHeapFigures()>;
    using ScriptCollector = std::function<void()>;
    static void SetScriptHeap(const void* owner, ScriptHeapSource figures, ScriptCollector collect);
    static void ClearScriptHeap(const void* owner);
    static ScriptHeapFigures ScriptHeap();
    static void CollectScriptGarbage();
};

}  // namespace engine
