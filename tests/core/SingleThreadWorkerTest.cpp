/*
 * Checks a worker that runs queued actions one after another on its own thread. Each test queues
 * work, calls Stop and then reads the results, relying on Stop to return after the queue has
 * drained. Tasks given after Stop are dropped, so whatever must run has to be queued before it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "LogCapture.h"
#include "core/SingleThreadWorker.h"

namespace client {
namespace {

TEST(SingleThreadWorkerTest, StopRunsEveryQueuedActionInOrderFirst) {
  std::vector<int> order;  // only the worker thread writes it
  std::thread::id workerThread;
  {
    SingleThreadWorker worker;
    for (int i = 0; i < 50; ++i) {
      worker.StartTask([&order, &workerThread, i] {
        workerThread = std::this_thread::get_id();
        order.push_back(i);
      });
    }
    // An action that queues another while the worker drains: it runs too.
    worker.StartTask([&] { worker.StartTask([&order] { order.push_back(99); }); });
    worker.Stop();
    // The 50 numbers plus the nested 99 make 51. Asserting here ends the test before the loop
    // could index past a shorter vector.
    ASSERT_EQ(order.size(), 51u);
    for (int i = 0; i < 50; ++i) {
      EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    }
    EXPECT_EQ(order.back(), 99);
    EXPECT_NE(workerThread, std::this_thread::get_id());
    worker.StartTask([&order] { order.push_back(-1); });  // after Stop: never runs
  }
  // Checked again once the worker is destroyed, so a -1 run by its destructor would show.
  EXPECT_EQ(order.back(), 99);
}

TEST(SingleThreadWorkerTest, AThrowingActionIsLoggedAndTheNextStillRuns) {
  test::LogCapture capture;
  std::atomic<int> ran{0};
  SingleThreadWorker worker;
  worker.StartTask([] { throw std::runtime_error("extraction failed"); });
  worker.StartTask([&ran] { ++ran; });
  worker.Stop();
  EXPECT_EQ(ran.load(), 1);
  const auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("extraction failed"), std::string::npos);
}

TEST(SingleThreadWorkerTest, AcceptsTasksFromSeveralThreadsAndRefusesAnEmptyOne) {
  std::atomic<int> ran{0};
  SingleThreadWorker worker;
  EXPECT_THROW(worker.StartTask({}), std::invalid_argument);
  EXPECT_TRUE(worker.SetThreadPriority(1));
  std::vector<std::thread> producers;
  for (int t = 0; t < 4; ++t) {
    producers.emplace_back([&] {
      for (int i = 0; i < 100; ++i) {
        worker.StartTask([&ran] { ++ran; });
      }
    });
  }
  // Producers are joined before Stop, as a task queued after it would be lost and the total would
  // fall below 4 * 100.
  for (auto& producer : producers) {
    producer.join();
  }
  worker.Stop();
  EXPECT_EQ(ran.load(), 400);
}

}  // namespace
}  // namespace client
