#include "NiloTestRoots.h"

#include "nilo/Nilo.h"

#include <cstdio>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

class NiloServicesTest : public nilotest::RootsTest {};

TEST_F(NiloServicesTest, DeletesFilesOnlyInsideTheRoots) {
  nilotest::WriteText(doc_ / "Voice/a.amr", "a");
  nilotest::WriteText(doc_ / "Voice/b.amr", "b");
  nilotest::WriteText(doc_ / "Voice/keep/c.amr", "c");
  nilotest::WriteText(run_ / "elsewhere/d.txt", "d");
  EXPECT_TRUE(nilo::NILO_HasFilesInDirectory((doc_ / "Voice").string()));
  EXPECT_TRUE(nilo::NILO_DeleteFilesInDirectory((doc_ / "Voice").string()));
  EXPECT_FALSE(nilo::NILO_HasFilesInDirectory((doc_ / "Voice").string()));
  EXPECT_TRUE(fs::exists(doc_ / "Voice/keep/c.amr")) << "sub-folders stay";

  EXPECT_FALSE(nilo::NILO_DeleteFilesInDirectory((run_ / "elsewhere").string()));
  EXPECT_FALSE(nilo::NILO_DeleteFilesInDirectory((doc_ / "../elsewhere").string()));
  EXPECT_TRUE(fs::exists(run_ / "elsewhere/d.txt"));
  EXPECT_FALSE(nilo::NILO_DeleteFilesInDirectory((doc_ / "missing").string()));
}

TEST_F(NiloServicesTest, LogLinesFromManyThreadsStayWhole) {
  constexpr int kThreads = 8, kLines = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int n = 0; n < kLines; ++n)
        nilo::NILO_LogString("thread " + std::to_string(t) + " line " + std::to_string(n) + " " + std::string(40, 'x'));
    });
  for (auto& th : threads) th.join();
  std::istringstream log(nilotest::ReadText(tmp_ / "nilo.log"));
  // Each line: the 20-character time stamp, then exactly one record.
  const std::string tail = " " + std::string(40, 'x');
  int count = 0;
  for (std::string line; std::getline(log, line);) {
    int thread = -1, n = -1, used = 0;
    const bool parsed = line.size() > 20 && std::sscanf(line.c_str() + 20, "thread %d line %d%n", &thread, &n, &used) == 2;
    EXPECT_TRUE(parsed && line.substr(20 + static_cast<std::size_t>(used)) == tail && thread >= 0 && thread < kThreads)
        << line;
    ++count;
  }
  EXPECT_EQ(count, kThreads * kLines);
}

TEST_F(NiloServicesTest, MemoryDumpWritesTheFigures) {
  EXPECT_GT(nilo::NILO_GetMemoryFigures().residentBytes, 0);
  nilo::NILO_DumpMemoryStats();
  EXPECT_NE(nilotest::ReadText(tmp_ / "nilo.log").find("memory: resident "), std::string::npos);
}

TEST_F(NiloServicesTest, InitRefusesAnEmptyRootAndKeepsTheOldOnes) {
  EXPECT_FALSE(nilo::NILO_Init(res_.string(), "", upd_.string(), tmp_.string()));
  const auto roots = nilo::NILO_GetRoots();
  ASSERT_TRUE(roots);
  EXPECT_EQ(roots->resource, res_.string()) << "file:// dropped";
  EXPECT_EQ(roots->update, upd_.string()) << "trailing separator dropped";
}

}  // namespace
