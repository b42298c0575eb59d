/*
 * Drives DownloadMan against local HTTP peers and checks how tasks move from paused to finished or
 * failed. A test usually serves some bytes, adds a task keyed by their MD5, starts it and waits
 * for the worker to end before it reads the state, the error record and the file on disk.
 * Downloads run on the manager's worker, so end events are gathered under a lock. The peers are
 * shared between tests, while each test that downloads has its own scratch folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "support/HttpPeers.h"
#include "core/Util.h"
#include "update/DownloadMan.h"

namespace client {
namespace {

using test::HttpPeers;
using test::ScratchFolder;

// Waits for the worker to end, bounded so a hang fails the test instead of stalling CI.
bool WorkerEnds(const DownloadMan& man) {
  // At most 2000 waits of 10 ms, about 20 s. The state is read once more after the loop, so a
  // worker that ends during the last wait still counts.
  for (int i = 0; i < 2000 && man.IsWorkerRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return !man.IsWorkerRunning();
}

// Gets the digest by writing the text to a probe file and hashing that file. Later calls overwrite
// the probe, which is fine because the digest is returned as a string.
std::string Md5Of(const std::string& text, const ScratchFolder& scratch) {
  const std::string path = scratch / "md5-probe";
  HttpPeers::WriteFile(path, text);
  return Util::md5file(path);
}

// Keeps a copy of each task as it was when it ended. The handler holds a pointer to this recorder
// and is not taken off again, so no task may end once the recorder is gone; the tests wait for the
// worker or call Dispose first.
class EndRecorder {
 public:
  explicit EndRecorder(DownloadMan& man) {
    man.AddTaskEndEvent([this](const DownloadMan::TaskEndArgs& args) {
      std::lock_guard lock(lock_);
      ended_.push_back(args.TaskInfo);
    });
  }
  std::vector<DownloadTaskInfo> Ended() {
    std::lock_guard lock(lock_);
    return ended_;
  }

 private:
  std::mutex lock_;
  std::vector<DownloadTaskInfo> ended_;
};

TEST(DownloadManTest, TaskStatesFollowAddStartAndTheWorker) {
  REQUIRE_PEERS();
  auto& peers = HttpPeers::Get();
  ScratchFolder scratch;
  peers.Serve("packs/a.jup", "pack a");
  const std::string md5 = Md5Of("pack a", scratch);
  DownloadMan man((scratch.Path() / "packs").string());

  const DownloadTaskInfo first = man.AddTask(md5, peers.Url("packs/a.jup"), "", "a.jup", 6);
  EXPECT_EQ(first.status, DownloadTaskStatus::Paused);
  EXPECT_EQ(first.localPath, (scratch.Path() / "packs" / "a.jup").string());
  // The digest is the task's identity. A second add with another address, name and size gives back
  // the first task unchanged, so the size stays 6 and not 9.
  const DownloadTaskInfo again = man.AddTask(md5, peers.Url("packs/other.jup"), "h", "b.jup", 9);
  EXPECT_EQ(again.url, first.url);
  EXPECT_EQ(again.localPath, first.localPath);
  EXPECT_EQ(again.totalSize, 6);

  EXPECT_FALSE(man.StartTask("no such md5"));
  DownloadTaskErrorInfo error;
  // A task that has not failed has no error record, so the lookup returns false.
  EXPECT_FALSE(man.GetTaskErrorInfo(md5, error));
  EXPECT_FALSE(man.IsWorkerRunning());
  ASSERT_TRUE(man.StartTask(md5));
  // Waiting or Downloading: a second start is refused.
  EXPECT_FALSE(man.StartTask(md5));
  ASSERT_TRUE(WorkerEnds(man));
  DownloadTaskInfo info;
  ASSERT_TRUE(man.FindTask(md5, info));
  EXPECT_EQ(info.status, DownloadTaskStatus::Finished);
  EXPECT_EQ(info.finishedSize, 6);
  EXPECT_EQ(HttpPeers::ReadFile(info.localPath), "pack a");
  // A finished task cannot be started again, unlike a failed one.
  EXPECT_FALSE(man.StartTask(md5));
  EXPECT_FALSE(man.FindTask("no such md5", info));
}

TEST(DownloadManTest, AWrongDigestFailsAndDeletesTheFileAndARetryCanSucceed) {
  REQUIRE_PEERS();
  auto& peers = HttpPeers::Get();
  ScratchFolder scratch;
  const std::string md5 = Md5Of("the right bytes", scratch);
  // Both texts are 15 bytes long, so the size matches and only the digest can tell that the
  // content is wrong.
  peers.Serve("packs/retry.jup", "the wrong bytes");
  DownloadMan man(scratch / "packs");
  EndRecorder ends(man);
  man.AddTask(md5, peers.Url("packs/retry.jup"), "", "retry.jup", 15);
  ASSERT_TRUE(man.StartTask(md5));
  ASSERT_TRUE(WorkerEnds(man));
  DownloadTaskInfo info;
  ASSERT_TRUE(man.FindTask(md5, info));
  EXPECT_EQ(info.status, DownloadTaskStatus::Failed);
  EXPECT_FALSE(std::filesystem::exists(info.localPath));
  DownloadTaskErrorInfo error;
  ASSERT_TRUE(man.GetTaskErrorInfo(md5, error));
  EXPECT_EQ(error.errorCode, DownloadTaskErrorCode::Md5Dismatch);
  EXPECT_EQ(error.errorMessage, "Md5Dismatch");
  // A failure raises the end event too, and raises it once.
  ASSERT_EQ(ends.Ended().size(), 1u);

  // The server is mended; the same digest written in capitals now matches.
  peers.Serve("packs/retry.jup", "the right bytes");
  std::string upper = md5;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A separate manager and folder leave the failed task in the first one untouched for its retry
  // below.
  DownloadMan shouting(scratch / "packs2");
  shouting.AddTask(upper, peers.Url("packs/retry.jup"), "", "retry.jup", 15);
  ASSERT_TRUE(shouting.StartTask(upper));
  ASSERT_TRUE(WorkerEnds(shouting));
  ASSERT_TRUE(shouting.FindTask(upper, info));
  EXPECT_EQ(info.status, DownloadTaskStatus::Finished);

  ASSERT_TRUE(man.StartTask(md5));  // Failed can start again
  ASSERT_TRUE(WorkerEnds(man));
  ASSERT_TRUE(man.FindTask(md5, info));
  EXPECT_EQ(info.status, DownloadTaskStatus::Finished);
  // The successful retry also clears the error left by the first attempt.
  EXPECT_FALSE(man.GetTaskErrorInfo(md5, error));
}

TEST(DownloadManTest, ANetworkFailureKeepsItsStatusNumber) {
  REQUIRE_PEERS();
  ScratchFolder scratch;
  DownloadMan man(scratch / "packs");
  // Pinned to the loopback address under the certificate's own name.
  const std::string url = "https://update.test:" + std::to_string(HttpPeers::Get().Nginx().Port()) + "/packs/none.jup";
  // No test file is put at this path, so the server answers 404. The digest serves just as the
  // task's key here, as there is no file to compare it with.
  man.AddTask("0123456789abcdef0123456789abcdef", url, "update.test", "none.jup", 1, "127.0.0.1");
  ASSERT_TRUE(man.StartTask("0123456789abcdef0123456789abcdef"));
  ASSERT_TRUE(WorkerEnds(man));
  DownloadTaskErrorInfo error;
  ASSERT_TRUE(man.GetTaskErrorInfo("0123456789abcdef0123456789abcdef", error));
  EXPECT_EQ(error.errorCode, DownloadTaskErrorCode::NetworkError);
  EXPECT_EQ(error.innerErrorCode, 404);
}

TEST(DownloadManTest, ACorrectFileWithoutFingerPrintIsNotFetched) {
  REQUIRE_PEERS();
  auto& peers = HttpPeers::Get();
  ScratchFolder scratch;
  const std::string md5 = Md5Of("already here", scratch);
  peers.Serve("packs/present-unique-name.jup", "already here");
  // The file is in place before the task starts, and its name differs from the one in the address.
  // Finding the address's name in the access log would therefore mean a real request.
  HttpPeers::WriteFile(scratch / "packs/present.jup", "already here");
  DownloadMan man(scratch / "packs");
  EndRecorder ends(man);
  man.AddTask(md5, peers.Url("packs/present-unique-name.jup"), "", "present.jup", 0);
  ASSERT_TRUE(man.StartTask(md5));
  ASSERT_TRUE(WorkerEnds(man));
  DownloadTaskInfo info;
  ASSERT_TRUE(man.FindTask(md5, info));
  EXPECT_EQ(info.status, DownloadTaskStatus::Finished);
  // The task was added with size 0. Both sizes now come from the file on disk, 12 bytes for
  // "already here", and the end event is still raised.
  EXPECT_EQ(info.totalSize, 12);
  EXPECT_EQ(info.finishedSize, 12);
  ASSERT_EQ(ends.Ended().size(), 1u);
  EXPECT_EQ(peers.Nginx().AccessLog().find("present-unique-name"), std::string::npos);
}

TEST(DownloadManTest, TasksRunInStartOrderAndDisposePausesTheRest) {
  REQUIRE_PEERS();
  auto& peers = HttpPeers::Get();
  ScratchFolder scratch;
  peers.Serve("packs/one.jup", "one");
  peers.Serve("packs/two.jup", "two");
  {
    DownloadMan man(scratch / "order");
    EndRecorder ends(man);
    const std::string one = Md5Of("one", scratch), two = Md5Of("two", scratch);
    man.AddTask(one, peers.Url("packs/one.jup"), "", "one.jup", 3);
    man.AddTask(two, peers.Url("packs/two.jup"), "", "two.jup", 3);
    // Started in the opposite order to the adds, so the end order shows which of the two the
    // worker follows.
    ASSERT_TRUE(man.StartTask(two));
    ASSERT_TRUE(man.StartTask(one));
    ASSERT_TRUE(WorkerEnds(man));
    const auto ended = ends.Ended();
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[0].md5, two);
    EXPECT_EQ(ended[1].md5, one);
  }
  DownloadMan man(scratch / "dispose");
  EndRecorder ends(man);
  // The keys here are plain words, not digests; neither download is meant to complete.
  man.AddTask("slow", peers.Url("fault/trickle/10"), "", "slow.jup", 1000);
  man.AddTask("after", peers.Url("packs/after-dispose.jup"), "", "after.jup", 3);
  ASSERT_TRUE(man.StartTask("slow"));
  ASSERT_TRUE(man.StartTask("after"));
  // Waits up to 2.5 s for the slow request to reach the server, so that Dispose is called with one
  // task under way and the other still queued.
  for (int i = 0; i < 500 && peers.Faults().Requests().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  man.Dispose();
  // The worker has already stopped when Dispose returns, and the tasks can no longer be looked up.
  EXPECT_FALSE(man.IsWorkerRunning());
  DownloadTaskInfo info;
  EXPECT_FALSE(man.FindTask("after", info));
  // The waiting task never reached the server.
  EXPECT_EQ(peers.Nginx().AccessLog().find("after-dispose"), std::string::npos);
  for (const auto& end : ends.Ended()) EXPECT_NE(end.md5, "after");
}

TEST(DownloadManTest, SpeedIsBytesPerMillisecond) {
  DownloadMan man("unused");
  const struct {
    std::int64_t bytes;
    int ms;
    // 102400 bytes in 100 ms gives 1024. No elapsed time or a negative byte count gives 0 instead
    // of a division by zero or a negative speed.
    float speed;
  } cases[] = {{0, 100, 0.0f}, {5000, 0, 0.0f}, {102400, 100, 1024.0f}, {-5, 10, 0.0f}};
  for (const auto& c : cases) {
    man.UpdateDownloadSpeedKBS(c.bytes, c.ms);
    EXPECT_FLOAT_EQ(man.GetDownloadSpeedKBS(), c.speed) << c.bytes << " in " << c.ms;
  }
  // Digests compare without regard to case, and a shorter one that is a prefix of the other still
  // differs.
  EXPECT_EQ(DownloadMan::CompareMd5("ABCdef", "abcDEF"), 0);
  EXPECT_NE(DownloadMan::CompareMd5("abc", "abd"), 0);
  EXPECT_NE(DownloadMan::CompareMd5("abc", "abcd"), 0);
  // Starts at 7 so that the 0 afterwards proves the call resets the size when the file cannot be
  // read.
  std::int64_t size = 7;
  EXPECT_EQ(DownloadMan::CalcFileMd5AndSize("/no/such/file", size), "");
  EXPECT_EQ(size, 0);
}

}  // namespace
}  // namespace client
