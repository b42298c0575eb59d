/*
 * Handlers that record what they hear are hung on the process-wide log and on local events, and
 * the records are compared in order. A log handler is held either by an id, given back to
 * RemoveHandler, or by a Subscription that ends with its scope. Handlers that capture locals by
 * reference must leave before the test returns, since the log outlives those locals. The event
 * tests change the handler list from inside a raise.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Event.h"
#include "engine/Log.h"

namespace {

// Owns copies of both strings: the handlers get them by reference, while the lines are compared
// long after the calls.
struct Line {
    std::string condition;
    std::string stack;
    engine::LogType type;
    bool operator==(const Line& o) const { return condition == o.condition && stack == o.stack && type == o.type; }
};

}  // namespace

TEST(Log, HandlersJoinAndLeaveAndSeeEveryKind) {
    std::vector<Line> first, second;
    auto id = engine::Log::AddHandler([&](const std::string& c, const std::string& s, engine::LogType t) {
        first.push_back({c, s, t});
    });
    {
        engine::Log::Subscription sub([&](const std::string& c, const std::string& s, engine::LogType t) {
            second.push_back({c, s, t});
            engine::Log::Error("logged from a handler");  // must not come back to the handlers
        });
        engine::Log::Info("info");
        engine::Log::Warning("warn");
        engine::Log::Error("err");
        engine::Log::Exception("exc", "at frame 1");
        engine::Log::Assert(true, "holds");
        engine::Log::Assert(false, "broken");
    }
    // The Subscription ended with the block above, so this line reaches the first handler and is
    // missing from second.
    engine::Log::Info("after");
    EXPECT_TRUE(engine::Log::RemoveHandler(id));
    // An id is good for one removal; a second try with it reports false and changes nothing.
    EXPECT_FALSE(engine::Log::RemoveHandler(id));
    engine::Log::Info("unheard");

    // Two calls leave no entry: the assert that held, and the error logged inside the handler,
    // which neither handler hears although it was raised five times.
    const std::vector<Line> expected = {{"info", "", engine::LogType::Log},
                                        {"warn", "", engine::LogType::Warning},
                                        {"err", "", engine::LogType::Error},
                                        {"exc", "at frame 1", engine::LogType::Exception},
                                        {"broken", "", engine::LogType::Assert}};
    EXPECT_EQ(second, expected);
    std::vector<Line> expectedFirst = expected;
    expectedFirst.push_back({"after", "", engine::LogType::Log});
    EXPECT_EQ(first, expectedFirst);
}

TEST(Log, AHandlerOfItsOwnThreadHearsNoWorkerThread) {
    std::vector<Line> own, all;
    std::thread::id ownThread;
    engine::Log::Subscription mine(
        [&](const std::string& c, const std::string& s, engine::LogType t) {
            // No lock is needed here, because with Joining this handler runs on the subscribing
            // thread alone.
            own.push_back({c, s, t});
            ownThread = std::this_thread::get_id();
        },
        engine::LogThreads::Joining);
    // Declared before the subscription that uses it, so it is destroyed after that subscription
    // has ended. The default kind of handler runs on whichever thread logs, hence the lock.
    std::mutex allMutex;
    engine::Log::Subscription every([&](const std::string& c, const std::string& s, engine::LogType t) {
        std::lock_guard<std::mutex> lock(allMutex);
        all.push_back({c, s, t});
    });
    engine::Log::Warning("main before");
    std::thread worker([] { engine::Log::Error("from a worker"); });
    // Joining before the next log call fixes the order of the three lines in all.
    worker.join();
    engine::Log::Exception("main after", "trace");

    EXPECT_EQ(own, (std::vector<Line>{{"main before", "", engine::LogType::Warning},
                                      {"main after", "trace", engine::LogType::Exception}}));
    EXPECT_EQ(ownThread, std::this_thread::get_id());
    EXPECT_EQ(all, (std::vector<Line>{{"main before", "", engine::LogType::Warning},
                                      {"from a worker", "", engine::LogType::Error},
                                      {"main after", "trace", engine::LogType::Exception}}));
}

TEST(Event, AHandlerMayRemoveItselfOrClearTheEventWhileRaised) {
    engine::Event<int> event;
    std::vector<std::string> seen;
    engine::Event<int>::Token self = 0;
    // Captured on the heap: a handler destroyed during its own call would read freed memory.
    const std::string mark(40, 'x');
    // The token is captured by reference because Add returns it only after the closure is built.
    // The closure reads mark after removing itself, so the event has to keep a running handler
    // alive until its call returns.
    self = event.Add([&, mark](int v) {
        event.Remove(self);
        seen.push_back(mark.substr(0, 1) + std::to_string(v));
    });
    event.Add([&](int) {
        event.Clear();
        seen.push_back("clear");
    });
    event.Add([&](int) { seen.push_back("after the clear"); });
    event.Raise(1);
    // With 1 raised, the first handler notes "x1" and the second clears the event, so the third is
    // skipped although it was registered when the raise began.
    EXPECT_EQ(seen, (std::vector<std::string>{"x1", "clear"}));
    EXPECT_EQ(event.Count(), 0u);
    event.Raise(2);
    EXPECT_EQ(seen.size(), 2u);
}

TEST(Event, HandlersMayLeaveWhileRaised) {
    engine::Event<int> event;
    std::vector<int> seen;
    engine::Event<int>::Token second = 0;
    event.Add([&](int v) {
        seen.push_back(v);
        event.Remove(second);  // the later handler is skipped in this very raise
        // A handler added during a raise waits for the next one. Raise(1) gives 1 and adds one;
        // Raise(2) gives 2, then 102 from that one, while the handler added in the second raise
        // stays silent. Removing the stale token again does no harm.
        event.Add([&](int w) { seen.push_back(100 + w); });
    });
    second = event.Add([&](int v) { seen.push_back(-v); });
    event.Raise(1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    event.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 102}));
}

TEST(Log, AHandlerThatLeftIsLetGoAfterTheLineItHeard) {
    // The handler's own state is shared with the test: once it has left, nothing else holds it.
    const auto heard = std::make_shared<std::vector<std::string>>();
    const auto id = engine::Log::AddHandler([heard](const std::string& c, const std::string&, engine::LogType) {
        heard->push_back(c);
    });
    const std::string longLine(200, 'x');
    engine::Log::Info(longLine);
    engine::Log::Info("short");
    EXPECT_EQ(*heard, (std::vector<std::string>{longLine, "short"})) << "a shorter line after a long one is whole";
    EXPECT_TRUE(engine::Log::RemoveHandler(id));
    // The count was 2 while the handler was registered. A copy of the handler kept anywhere in the
    // log, such as a list saved for the last line, would hold it above 1.
    EXPECT_EQ(heard.use_count(), 1);
    engine::Log::Info("unheard");
    EXPECT_EQ(heard->size(), 2u);
}
