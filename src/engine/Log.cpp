#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
namespace {

struct Entry {
    Log::HandlerId id;
    std::shared_ptr<Log::Handler> handler;
    // Set for a handler of its joining thread only.
    std::thread::id thread;
};

struct LogState {
    std::mutex mutex;
    std::vector<Entry> handlers;
    Log::HandlerId nextId = 1;
    bool echo = false;
};

// Never freed: static objects may still log while the process exits.
LogState& State() {
    static auto* state = new LogState();
    return *state;
}

thread_local bool dispatching = false;

// What one dispatch needs, kept per thread so a line that fits the room of an earlier one is
// handed on without allocating. A dispatch never runs inside another on its thread.
thread_local bool dispatchGone = false;
struct Dispatch {
    std::vector<Entry> snapshot;
    std::string condition;
    std::string stackTrace;
};
struct KeptRoom {
    Dispatch dispatch;
    ~KeptRoom() { dispatchGone = true; }
};

Dispatch* KeptDispatch() {
    if (dispatchGone) return nullptr;
    static thread_local KeptRoom room;
    return &room.dispatch;
}

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

void Log::Info(std::string_view text) { Write(LogType::Log, text); }
void Log::Warning(std::string_view text) { Write(LogType::Warning, text); }
void Log::Error(std::string_view text) { Write(LogType::Error, text); }
void Log::Exception(std::string_view text, std::string_view stackTrace) {
    Write(LogType::Exception, text, stackTrace);
}
void Log::Assert(bool condition, std::string_view text) {
    if (!condition) Write(LogType::Assert, text);
}

void Log::Write(LogType type, std::string_view condition, std::string_view stackTrace) {
    LogState& state = State();
    // A thread that logs after its own room went (a static object destroyed late) uses one of
    // its own for the line.
    Dispatch* kept = KeptDispatch();
    Dispatch spare;
    Dispatch& room = kept != nullptr ? *kept : spare;
    bool echo = false;
    bool dispatch = false;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        echo = state.echo;
        dispatch = !dispatching && !state.handlers.empty();
        if (dispatch) room.snapshot.assign(state.handlers.begin(), state.handlers.end());
    }
    if (echo) {
        std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(condition.size()),
                     condition.data());
    }
    if (!dispatch) return;
    // A handler that logs would otherwise call itself without end.
    dispatching = true;
    room.condition.assign(condition);
    room.stackTrace.assign(stackTrace);
    const std::thread::id self = std::this_thread::get_id();
    for (const Entry& entry : room.snapshot) {
        if (entry.thread != std::thread::id() && entry.thread != self) continue;
        try {
            (*entry.handler)(room.condition, room.stackTrace, type);
        } catch (...) {
            // A failing handler must not stop the others nor reach the caller.
        }
    }
    // A handler that left keeps no share of itself here.
    room.snapshot.clear();
    dispatching = false;
}

Log::HandlerId Log::AddHandler(Handler handler, LogThreads threads) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    const HandlerId id = state.nextId++;
    const std::thread::id thread = threads == LogThreads::Joining ? std::this_thread::get_id() : std::thread::id();
    state.handlers.push_back({id, std::make_shared<Handler>(std::move(handler)), thread});
    return id;
}

bool Log::RemoveHandler(HandlerId id) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto it = std::find_if(state.handlers.begin(), state.handlers.end(),
                                 [id](const Entry& e) { return e.id == id; });
    if (it == state.handlers.end()) return false;
    state.handlers.erase(it);
    return true;
}

void Log::SetEchoToStderr(bool echo) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.echo = echo;
}

Log::Subscription& Log::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        Reset();
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void Log::Subscription::Reset() {
    if (id_ != 0) RemoveHandler(id_);
    id_ = 0;
}

}  // namespace engine
