// The engine log: info, warnings, errors, exceptions and asserts, echoed to stderr on request and
// raised as the log-message event (condition, stack trace, kind) that the game's log files join.
// Process-wide and safe to call from any thread; handlers run on the calling thread. A handler
// that joins for its own thread only (the log-message event of components, whose lists are not
// guarded) hears the messages of that thread and none of the worker threads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

// The kinds of a log message, in the engine's numbering.
enum class LogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

// Which messages a handler hears: those of every thread, or only those of the thread that joined.
enum class LogThreads { All, Joining };

class Log {
public:
    using Handler = std::function<void(const std::string& condition, const std::string& stackTrace,
                                       LogType type)>;
    using HandlerId = uint64_t;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Exception(std::string_view text, std::string_view stackTrace = {});
    // Logs `text` as an assert failure when `condition` is false.
    static void Assert(bool condition, std::string_view text);
    static void Write(LogType type, std::string_view condition, std::string_view stackTrace = {});

    // Several handlers may join and leave; a handler that logs does not reach the handlers again.
    static HandlerId AddHandler(Handler handler, LogThreads threads = LogThreads::All);
    static bool RemoveHandler(HandlerId id);

    // Echo of every message to stderr, as "[Kind] text" (off by default).
    static void SetEchoToStderr(bool echo);

    // Keeps a handler joined for its own lifetime.
    class Subscription {
    public:
        Subscription() = default;
        explicit Subscription(Handler handler, LogThreads threads = LogThreads::All)
            : id_(AddHandler(std::move(handler), threads)) {}
        ~Subscription() { Reset(); }
        Subscription(Subscription&& other) noexcept : id_(other.id_) { other.id_ = 0; }
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        void Reset();

    private:
        HandlerId id_ = 0;
    };
};

}  // namespace engine
