/*
 * Builds small region files in memory, reads them back and checks which region a map position
 * falls in. The bytes come from FileMapRegion::Encode, so a test starts from a valid file and then
 * cuts or patches it. The later tests take the same bytes through the disk: the fixture writes the
 * files, the scene manager looks up the host's region in them, and the debug display turns their
 * cells into meshes. The last tests check the rectangle, byte and matrix helpers on their own.
 */
#include "WorldFixture.h"

#include <filesystem>
#include <fstream>
#include <limits>

#include "nilo/Nilo.h"
#include "world/FileMapRegion.h"

namespace {

using client::FileMapRegion;
using client::FileRegion;

std::vector<uint8_t> File(std::vector<FileRegion> regions, float w = 1000, float l = 800, float g = 10) {
  return FileMapRegion::Encode(w, l, g, regions);
}

TEST(FileMapRegion, CellKeysRowsAndColumns) {
  FileMapRegion map;
  std::string error;
  ASSERT_TRUE(map.ReadFromMemory(File({}), true, error)) << error;
  struct Case {
    float x, z;
    int32_t row, col;
    uint32_t key;
  };
  // A key is row * 65536 + column, with columns counted from x = -500 and rows from z = 400
  // towards smaller z. For (5, 0) the column is 505 / 10 = 50 and the row 400 / 10 = 40, so the
  // key is 40 * 65536 + 50 = 2621490.
  const Case cases[] = {{-500, 400, 0, 0, 0}, {-495, 385, 1, 0, 65536}, {5, 0, 40, 50, 2621490}};
  for (const Case& c : cases) {
    int32_t row = -1, col = -1;
    EXPECT_EQ(map.ConvertPosition(c.x, c.z, row, col), c.key) << c.x << "," << c.z;
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(col, c.col);
  }
  std::vector<glm::vec3> corners;
  // Row 1, column 2 covers x from -480 to -470 and z from 390 down to 380. The corners come with
  // the larger z first, and the smaller x first within each pair.
  map.GetGridPositions(1, 2, corners, 0);
  EXPECT_EQ(corners, (std::vector<glm::vec3>{{-480, 0, 390}, {-470, 0, 390}, {-480, 0, 380}, {-470, 0, 380}}));
  EXPECT_EQ(map.InWhichLightRegion(5, 0), 0) << "no region loaded";
}

TEST(FileMapRegion, LowestIdWinsAndIdZeroIsSkippedOnRequest) {
  const uint32_t key = 2621490;  // (5, 0)
  // Regions 7 and 3 share the cell and 7 is written first, so an answer of 3 comes from the id and
  // not from the order in the file.
  const auto bytes = File({{7, 1, {key}}, {3, 2, {key, 1}}, {0, 1, {5}}});
  FileMapRegion scene, display;
  std::string error;
  // The second argument decides whether region 0 is left out: true keeps regions 3 and 7, false
  // keeps 0, 3 and 7.
  ASSERT_TRUE(scene.ReadFromMemory(bytes, true, error)) << error;
  ASSERT_TRUE(display.ReadFromMemory(bytes, false, error)) << error;
  EXPECT_EQ(scene.InWhichLightRegion(5, 0), 3);
  EXPECT_EQ(scene.RegionMap().size(), 2u);
  EXPECT_EQ(display.RegionMap().size(), 3u);
  EXPECT_EQ(display.Regions().front().Id, 0) << "ordered by id";
  int32_t id = 0;
  // A miss overwrites id with the largest int32, so a caller must go by the return value;
  // InWhichLightRegion turns a miss into 0 instead.
  EXPECT_FALSE(scene.IsPosInAnyRegion(99, id));
  EXPECT_EQ(id, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(scene.InWhichLightRegion(-2000, 0), 0) << "outside the map";
}

// The bytes of `file` with the 32-bit little-endian word at byte `at` replaced.
std::vector<uint8_t> WithWord(std::vector<uint8_t> file, size_t at, uint32_t word) {
  // The low byte goes first. `file` is a copy, so the caller's good bytes stay usable for the next
  // case.
  for (size_t i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(word >> (8 * i));
  return file;
}

TEST(FileMapRegion, DamagedFilesFailWithAReason) {
  // 1000 x 800 metres in 10-metre cells: 100 columns, 80 rows. The records follow the 24-byte
  // header: region 1 (id, count 2, keys at 32 and 36), then region 2 (id, count at 44, key at 48).
  const uint32_t lastCell = 79u << 16 | 99u;
  const auto good = File({{1, 2, {1, 2}}, {2, 1, {lastCell}}});
  std::vector<uint8_t> trailing = good;
  trailing.insert(trailing.end(), {0, 0, 0, 0});
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // Apart from the cut ones, the cases keep a readable layout and break one rule. Flipping bit 30
  // turns row 79 into 79 + 16384 = 16463, and bit 12 turns column 99 into 99 + 4096 = 4195. A
  // count of 0 at byte 44 leaves region 2's four key bytes unread.
  const Case bad[] = {
      {"empty", {}},
      {"cut header", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
      {"short last record", std::vector<uint8_t>(good.begin(), good.end() - 2)},
      {"one id twice", File({{4, 1, {1}}, {4, 1, {2}}})},
      {"no cell size", File({{1, 1, {1}}}, 100, 100, 0)},
      {"no width", File({{1, 1, {1}}}, 0, 100, 10)},
      {"negative length", File({{1, 1, {1}}}, 100, -100, 10)},
      {"infinite width", File({{1, 1, {1}}}, inf, 100, 10)},
      {"row past the grid", File({{1, 1, {80u << 16}}})},
      {"column past the grid", File({{1, 1, {100u}}})},
      {"a flipped row bit in a key", WithWord(good, 48, lastCell ^ (1u << 30))},
      {"a flipped column bit in a key", WithWord(good, 48, lastCell ^ (1u << 12))},
      {"a key twice in one record", WithWord(good, 36, 1)},
      {"a flipped count leaves bytes over", WithWord(good, 44, 0)},
      {"bytes after the last record", trailing},
  };
  // The unpatched bytes must load first; otherwise the failures below would say nothing about the
  // damage.
  FileMapRegion check;
  std::string error;
  ASSERT_TRUE(check.ReadFromMemory(good, true, error)) << error;
  // The column is (495 + 500) / 10 = 99 and the row (400 + 395) / 10 = 79, which is lastCell.
  EXPECT_EQ(check.InWhichLightRegion(495, -395), 2) << "the last cell of the grid is inside it";
  for (const Case& c : bad) {
    FileMapRegion map;
    error.clear();
    EXPECT_FALSE(map.ReadFromMemory(c.bytes, true, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(map.InWhichLightRegion(0, 0), 0) << c.what;
  }
}

using SceneRegionTest = worldtest::ResFolderFixture;

TEST_F(SceneRegionTest, HostRegionsFromTheScenesFilesAndZeroWhenDamaged) {
  const uint32_t key = 2621490;
  // Both regions hold the host's cell. By the lowest-id rule region 0 would win, so the answer 2
  // further down shows that it was not loaded.
  Write("Field.lightregion", File({{0, 1, {key}}, {2, 1, {key}}}));
  auto damaged = File({{5, 1, {key}}});
  // One byte less cuts the last key short, which makes the whole file unreadable.
  damaged.pop_back();
  Write("Field.blockregion", damaged);
  auto& regions = client::ScenesRegionManager::Instance();
  regions.Init("Field");
  EXPECT_TRUE(regions.HasStaticLightMapRegion());
  EXPECT_FALSE(regions.HasBlockLoadingRegionFile());
  EXPECT_TRUE(h.LogContains("Field.blockregion could not be read"));
  EXPECT_EQ(regions.CurLightmapRegionID(), 0) << "no host player";
  auto& host = h.CreateObject("Host").GetTransform();
  host.SetPosition({5, 0, 0});
  client::Main::HostPalyer = &host;
  EXPECT_EQ(regions.CurLightmapRegionID(), 2) << "region 0 was skipped";
  EXPECT_EQ(regions.CurBlockReigionID(), 0);
  regions.Clear();
  EXPECT_EQ(regions.CurLightmapRegionID(), 0);
}

}  // namespace

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "world/MapRegionRenderer.h"
#include "core/scene/CEngineUtil.h"

namespace {

TEST_F(SceneRegionTest, DisplayDrawsEveryRegionInMeshesOfAtMostSixtyThousandVertices) {
  FileRegion big{2, 0, {}};
  // 15001 cells of four vertices make 60004, one cell more than a mesh of 60000 can take. Rows 0
  // to 150 and columns 0 to 99 lie well inside the 2000 x 1000 grid.
  for (uint32_t c = 0; c < 15001; ++c) big.RegionGridSet.insert((c / 100) << 16 | (c % 100));
  Write("Big.blockregion", File({{0, 1, {7}}, big}, 1000, 2000, 1));
  auto& display = client::MapRegionRenderer::Instance();
  display.OnDebugCmd("blockregion Big");
  const auto& objects = display.DisplayObjects();
  ASSERT_EQ(objects.size(), 3u) << "region 0 is drawn too, and 15001 cells need two meshes";
  // The first number is the region id; the second counts meshes across all regions, so region 2
  // starts at 1.
  const char* names[] = {"MapRegionGameObj_0_0", "MapRegionGameObj_2_1", "MapRegionGameObj_2_2"};
  const size_t counts[] = {4, 60000, 4};
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_NE(objects[i].Get(), nullptr);
    EXPECT_EQ(objects[i]->Name(), names[i]);
    const auto& mesh = objects[i]->GetComponent<engine::MeshFilter>()->SharedMesh();
    EXPECT_EQ(mesh->Vertices().size(), counts[i]);
    // A cell is two triangles, six indices on four vertices: the full mesh has 60000 / 4 * 6 =
    // 90000.
    EXPECT_EQ(mesh->Triangles().size(), counts[i] / 4 * 6);
    const auto* renderer = objects[i]->GetComponent<engine::MeshRenderer>();
    EXPECT_FALSE(renderer->UseLightProbes());
    EXPECT_EQ(renderer->SharedMaterial()->Shader(), "Legacy Shaders/Bumped Diffuse");
  }
  const auto& first = objects[0]->GetComponent<engine::MeshFilter>()->SharedMesh();
  EXPECT_EQ(first->Triangles(), (std::vector<uint32_t>{0, 1, 2, 3, 2, 1}));
  EXPECT_NEAR(first->Vertices()[0].y, client::CEngineUtil::InvalidHeight + 0.1f, 1e-3f)
      << "a little above the ground, which this test has none of";
  EXPECT_EQ(client::MapRegionRenderer::GetMeshColor(3), glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(client::MapRegionRenderer::GetMeshColor(9), glm::vec4(0.5f, 0.5f, 1, 1));

  // A failed read leaves the display as it was; so do names with a folder in them.
  for (const char* cmd : {"blockregion Missing", "obstacleset ../Big", "lightregion /etc/x", "regionset C:x"}) {
    h.ClearLog();
    display.OnDebugCmd(cmd);
    EXPECT_EQ(display.DisplayObjects().size(), 3u) << cmd;
    EXPECT_FALSE(h.LogContains("ShowFileMapRegion, Failed to load ")) << cmd;
  }
  display.OnDebugCmd("blockregion 0");
  h.Step();
  EXPECT_TRUE(display.DisplayObjects().empty());
  // `objects` refers to the display's own list, so it empties with it.
  EXPECT_EQ(objects.size(), 0u);
}

}  // namespace

#include "world/RegionUtility.h"

namespace {

TEST(RegionUtility, LargestRectangleOfOnes) {
  std::vector<std::vector<int>> m = {
      {0, 1, 1, 0, 0},
      {1, 1, 1, 1, 0},
      {1, 1, 1, 1, 1},
      {0, 1, 1, 0, 1},
  };
  // Two rectangles have size 8: rows 1-2 with columns 0-3, and rows 0-3 with columns 1-2. The wide
  // one is expected, so a later find of equal size must not replace it. X counts columns and Y
  // rows.
  const client::Area a = client::RegionUtility::GetMaxRectangle(4, 5, m);
  EXPECT_EQ(a.Size, 8);
  EXPECT_EQ(a.XMin, 0);
  EXPECT_EQ(a.XMax, 3);
  EXPECT_EQ(a.YMin, 1);
  EXPECT_EQ(a.YMax, 2);
  EXPECT_EQ(a.ToString(), "Size 8 XMin 0 XMax 3");
  EXPECT_EQ(m[2][1], 3) << "ones become column heights in place";
  std::vector<std::vector<int>> zeros(3, std::vector<int>(3, 0));
  EXPECT_EQ(client::RegionUtility::GetMaxRectangle(3, 3, zeros).Size, 0);
}

TEST(RegionUtility, RecordsFromBytesAndPointsInRectangles) {
  const auto bytes = FileMapRegion::Encode(1000, 800, 10, {});
  const auto header = client::RegionUtility::ByteToStruct<client::SMapRegionHeader>(bytes);
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(header->fWorldWid, 1000.0f);
  EXPECT_EQ(client::RegionUtility::StructToBytes(*header, 24), bytes);
  // With no regions the file is just the 24-byte header, so 23 bytes are one too few and give no
  // value.
  EXPECT_FALSE(client::RegionUtility::ByteToStruct<client::SMapRegionHeader>(std::span(bytes).first(23)).has_value());
  const client::Rect rc{0, 0, 10, 5};
  EXPECT_TRUE(client::RegionUtility::IsPointInRect({0, 0}, rc));
  // The rectangle includes its lower edges but not its upper ones, so neighbouring rectangles
  // never share a point.
  EXPECT_FALSE(client::RegionUtility::IsPointInRect({10, 0}, rc));
  EXPECT_FALSE(client::RegionUtility::IsPointInRect({5, 5}, rc));
  glm::mat4 m;
  // The direction has length 2 and the up vector length 3, so the unit axes expected below also
  // check that both are normalised.
  client::RegionUtility::varn_TransformMatrix({0, 0, 2}, {0, 3, 0}, {1, 2, 3}, m);
  EXPECT_EQ(glm::vec3(m[0]), glm::vec3(1, 0, 0)) << "right = up x dir";
  EXPECT_EQ(glm::vec3(m[2]), glm::vec3(0, 0, 1));
  EXPECT_EQ(m[3], glm::vec4(1, 2, 3, 1));
}

}  // namespace
