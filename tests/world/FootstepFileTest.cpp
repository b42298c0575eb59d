/*
 * Builds footstep grids as bytes, loads them from memory or from disk, and reads ids back by world
 * position. Several tests load into one FootstepFile again and again, because a load replaces the
 * grid before it and a failed load has to leave none behind. The bytes are produced by the same
 * class's Encode, so the cell pattern and the patched headers are what tie the tests to the
 * layout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <filesystem>
#include <fstream>

#include "../core/LogCapture.h"
#include "WorldFixture.h"
#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "world/FootstepFile.h"
#include "world/WorldServices.h"

namespace {

using client::FootstepFile;

// Cells are stored row by row with x running fastest: in a 4 by 4 grid, cell (1, 1) is byte 5 and
// holds 11. The upper bounds are worked out from count and step, so the header agrees with itself.
std::vector<std::uint8_t> Grid(std::int32_t countX, std::int32_t countZ, float minX = 0, float minZ = 0, float step = 2) {
  std::vector<std::uint8_t> cells(static_cast<std::size_t>(countX) * countZ);
  // Each cell holds its x index plus ten times its z index (mod 250), so a swapped axis shows.
  for (std::int32_t z = 0; z < countZ; ++z)
    for (std::int32_t x = 0; x < countX; ++x)
      cells[static_cast<std::size_t>(z) * countX + x] = static_cast<std::uint8_t>((x + 10 * z) % 250);
  return FootstepFile::Encode(minX, minZ, minX + countX * step, minZ + countZ * step, countX, countZ, step, cells);
}

// Folds the success flag into the result; -1 cannot be mistaken for an id, since ids are unsigned
// bytes.
int Id(const FootstepFile& f, float x, float z) {
  std::uint8_t id = 0;
  return f.FootstepID(x, z, id) ? id : -1;
}

TEST(FootstepFile, CellsRoundUpAndClampToTheEdges) {
  FootstepFile f;
  ASSERT_TRUE(f.LoadFromMemory(Grid(10, 3)));
  // With a step of 2, x 0.5 is 0.25 steps and rounds up to cell 1, 2.1 rounds up to 2, and 100
  // would be cell 50 but stops at the last one, 9.
  const std::pair<float, int> cases[] = {{0, 0}, {0.5f, 1}, {2, 1}, {2.1f, 2}, {100, 9}, {-5, 0}};
  for (const auto& [x, ix] : cases) EXPECT_EQ(Id(f, x, 0), ix) << "x " << x;
  EXPECT_EQ(Id(f, 0, 3), 20) << "z 3 rounds up to row 2";
  EXPECT_EQ(Id(f, 100, 100), 9 + 20);
  std::uint8_t id = 0;
  // The height is ignored: x 2.1 is column 2 and z 0.5 is row 1, giving 12. Were y taken for z, 50
  // would clamp to row 2 and give 22.
  EXPECT_TRUE(f.FootstepID(glm::vec3(2.1f, 50, 0.5f), id));
  EXPECT_EQ(id, 2 + 10);
  EXPECT_TRUE(f.FootstepID(glm::vec2(2.1f, 0.5f), id));
  EXPECT_EQ(id, 2 + 10);
  f.Clear();
  EXPECT_EQ(Id(f, 0, 0), -1);
}

TEST(FootstepFile, ALargerGridGrowsTheCellsAndASmallerOneReusesThem) {
  FootstepFile f;
  EXPECT_EQ(f.MaxSizeX(), 1024);
  ASSERT_TRUE(f.LoadFromMemory(Grid(2000, 10)));
  EXPECT_EQ(f.MaxSizeX(), 2000);
  EXPECT_EQ(f.MaxSizeZ(), 10);
  EXPECT_EQ(Id(f, 2 * 1999, 2 * 9), (1999 + 90) % 250);
  ASSERT_TRUE(f.LoadFromMemory(Grid(5, 4)));
  EXPECT_EQ(f.MaxSizeX(), 2000) << "reused";
  // Clamping follows the loaded 5 by 4 grid and not the larger storage kept from before, so the
  // far corner is cell (4, 3).
  EXPECT_EQ(Id(f, 100, 100), 4 + 30);
  ASSERT_TRUE(f.LoadFromMemory(Grid(3, 20)));
  EXPECT_EQ(f.MaxSizeZ(), 20) << "grown again along z";
  EXPECT_EQ(Id(f, 4, 38), (2 + 190) % 250);
}

TEST(FootstepFile, ShortFilesAndBadHeadersLeaveNoGrid) {
  client::NiloDebuger::SetGameLogLevel(client::LogLevel::All);
  const auto good = Grid(4, 4);
  // The header's last field ends at byte 28, so 27 bytes cut it short; the third entry has a whole
  // header but lacks the last of its 16 cells.
  std::vector<std::vector<std::uint8_t>> bad = {
      {}, {good.begin(), good.begin() + 27}, {good.begin(), good.end() - 1}};
  // NaN needs its own case because every ordered comparison with it is false, so a test for step
  // <= 0 lets it pass. The two huge counts multiply to a value that wraps to 1 in 32 bits, which
  // the 16 cell bytes would seem to cover.
  for (const auto& [countX, countZ, step] :
       std::vector<std::tuple<std::int32_t, std::int32_t, float>>{{0, 4, 2}, {4, -1, 2}, {4, 4, 0}, {4, 4, -1}, {4, 4, NAN},
                                                                   {0x7fffffff, 0x7fffffff, 2}}) {
    auto forged = good;
    std::memcpy(forged.data() + 16, &countX, 4);
    std::memcpy(forged.data() + 20, &countZ, 4);
    std::memcpy(forged.data() + 24, &step, 4);
    bad.push_back(forged);
  }
  FootstepFile f;
  for (std::size_t i = 0; i < bad.size(); ++i) {
    // A good grid goes in first, so the checks below prove that the failed load dropped it. The
    // log capture starts after this line and sees the bad load alone.
    ASSERT_TRUE(f.LoadFromMemory(good));
    client::test::LogCapture log;
    EXPECT_FALSE(f.LoadFromMemory(bad[i])) << "case " << i;
    EXPECT_FALSE(f.IsInited()) << "case " << i;
    EXPECT_EQ(Id(f, 0, 0), -1) << "case " << i;
    EXPECT_EQ(f.MaxSizeX(), 1024) << "nothing allocated for case " << i;
    const auto lines = log.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("footstep grid") != std::string::npos; }))
        << "case " << i;
  }
}

using FootstepLoadTest = worldtest::ResFolderFixture;

TEST_F(FootstepLoadTest, LoadReadsUnderTheMapsFolderOnly) {
  Write("Field.footstepregion", Grid(4, 4));
  // This file exists outside the maps folder, so the refusal below must come from its name and not
  // from a missing file.
  Write("../Outside.footstepregion", Grid(4, 4));
  FootstepFile f;
  EXPECT_TRUE(f.Load("Field.footstepregion"));
  EXPECT_EQ(Id(f, 2, 2), 1 + 10);
  EXPECT_TRUE(f.Load("")) << "no grid wanted";
  EXPECT_FALSE(f.IsInited());
  EXPECT_FALSE(f.Load("Missing.footstepregion"));
  EXPECT_FALSE(h.LogContains(dir_.string() + "/Maps/Missing.footstepregion not exist"));
  for (const char* outside :
       {"../Outside.footstepregion", "/etc/passwd", "C:\\Outside.footstepregion", "a/../../Outside.footstepregion"}) {
    EXPECT_FALSE(f.Load(outside)) << outside;
    EXPECT_FALSE(f.IsInited()) << outside;
  }
  EXPECT_TRUE(h.LogContains("is not a name under the maps folder"));
}

}  // namespace
