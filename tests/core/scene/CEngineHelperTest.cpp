/*
 * Runs CEngineHelper and EngineFuncWrap on scenes made by FrameHarness: child searches, the error
 * texts for a missing required child, colour unpacking, log handlers, the call-count report and
 * static batching. Model supplies the three-level chain that the search tests walk. EngineFuncWrap
 * is a single shared instance and the batch list is static, so the tests that use them clear them
 * at the end; otherwise counts, folders or batches would leak into the next test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/scene/CEngineHelper.h"
#include "core/scene/EngineFuncWrap.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "support/FrameHarness.h"

using client::CEngineHelper;

namespace {

// A chain Model, Body, Hand for the search tests. It holds references only, so the harness passed
// in must outlive it.
struct Model {
  explicit Model(support::FrameHarness& h)
      : root(h.CreateObject("Model")),
        body(h.CreateObject("Body", &root.GetTransform())),
        hand(h.CreateObject("Hand", &body.GetTransform())) {
    // Only the hand has a collider, so a typed search can succeed at Body/Hand and fail at Body.
    hand.AddComponent<engine::BoxCollider>();
  }
  // Members are initialised in this order, and each object needs its parent's transform, so the
  // order must stay.
  engine::SceneObject& root;
  engine::SceneObject& body;
  engine::SceneObject& hand;
};

// Returns an empty list when the file cannot be opened; a final line end adds no empty entry.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(CEngineHelper, ChildSearches) {
  support::FrameHarness h;
  Model m(h);
  const std::string_view path[] = {"Body", "Hand"};
  EXPECT_EQ(CEngineHelper::FindChild(&m.root, path), &m.hand);
  EXPECT_EQ(CEngineHelper::FindChild(&m.root, "Body/Hand"), &m.hand);
  // One missing step in the middle ends the search with null, even though Hand exists.
  const std::string_view broken[] = {"Body", "Foot", "Hand"};
  EXPECT_EQ(CEngineHelper::FindChild(&m.root, broken), nullptr);
  EXPECT_EQ(CEngineHelper::FindChild(&m.root, "Hand"), nullptr);  // not a direct child
  EXPECT_EQ(CEngineHelper::FindChildRecursively(&m.root, "Hand"), &m.hand);
  // The recursive search counts the starting object itself as a match.
  EXPECT_EQ(CEngineHelper::FindChildRecursively(&m.root, "Model"), &m.root);
  EXPECT_EQ(CEngineHelper::FindChildRecursively(nullptr, "Model"), nullptr);
  EXPECT_NE(CEngineHelper::FindChild<engine::BoxCollider>(&m.root, "Body/Hand"), nullptr);
  // Body exists but has no collider, and the one on its child Hand must not be returned instead.
  EXPECT_EQ(CEngineHelper::FindChild<engine::BoxCollider>(&m.root, "Body"), nullptr);
  EXPECT_NE(CEngineHelper::FindChildComponent<engine::BoxCollider>(&m.root, path), nullptr);
  EXPECT_NE(CEngineHelper::FindChildComponentRecursively<engine::BoxCollider>(&m.root, "Hand"), nullptr);
}

TEST(CEngineHelper, RequireChildRaisesTheSystemsTexts) {
  support::FrameHarness h;
  Model m(h);
  engine::SceneObject* child = nullptr;
  engine::BoxCollider* box = nullptr;
  const std::string_view good[] = {"Body", "Hand"};
  const std::string_view bad[] = {"Body", "Foot"};
  EXPECT_NO_THROW(CEngineHelper::RequireChild(&m.root, child, good));
  EXPECT_EQ(child, &m.hand);
  EXPECT_NO_THROW(CEngineHelper::RequireChild(&m.root, box, "Body/Hand"));
  EXPECT_NE(box, nullptr);

  // Each call is wrapped so that it runs inside the try block below, not while the table is built.
  struct Case {
    std::function<void()> call;
    std::string message;
  };
  // The text depends on the form of the call: a single name is quoted in full, a component path
  // reports just its last step, and an empty path leaves that place blank.
  const Case cases[] = {
      {[&] { CEngineHelper::RequireChild(&m.root, child, "Foot"); }, "Child with name Foot not found in Model"},
      {[&] { CEngineHelper::RequireChild(&m.root, child, bad); }, "Child not found in Model"},
      {[&] { CEngineHelper::RequireChild(&m.root, box, "Body"); },
       "Component with child name Body and type BoxCollider not found in Model"},
      {[&] { CEngineHelper::RequireChild(&m.root, box, bad); },
       "Component with type BoxCollider (last child name: Foot) not found in Model"},
      {[&] { CEngineHelper::RequireChild(&m.root, box, std::span<const std::string_view>{}); },
       "Component with type BoxCollider (last child name: ) not found in Model"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      // Reached only when the call returns without throwing; the loop still goes on to the other
      // rows.
      ADD_FAILURE() << "no error for: " << c.message;
    } catch (const client::RequireChildError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

TEST(CEngineHelper, ArgbColourPacking) {
  // All four bytes differ, so a swapped channel would show: alpha 80, red FF, green 10, blue 01.
  const uint32_t argb = 0x80FF1001u;
  EXPECT_EQ(CEngineHelper::GetAlpha(argb), 0x80);
  EXPECT_EQ(CEngineHelper::GetRed(argb), 0xFF);
  EXPECT_EQ(CEngineHelper::GetGreen(argb), 0x10);
  EXPECT_EQ(CEngineHelper::GetBlue(argb), 0x01);
  const glm::u8vec4 colour = CEngineHelper::UInt32ToColor32(argb);
  EXPECT_TRUE(CEngineHelper::Color32Equal(colour, 0xFF, 0x10, 0x01, 0x80));
  EXPECT_FALSE(CEngineHelper::Color32Equal(colour, 0xFF, 0x10, 0x01, 0x81));
  // The hex text drops alpha, uses lower case and pads each channel to two digits.
  EXPECT_EQ(CEngineHelper::RGBHexString(colour), "ff1001");
  EXPECT_EQ(CEngineHelper::RGBHexString({0, 0, 0, 255}), "000000");
}

TEST(CEngineHelper, LogCallbacksJoinAndLeave) {
  std::vector<std::string> heard;
  // The handler writes to a local list by reference, so it must be unregistered before that list
  // goes away.
  const engine::Log::HandlerId id = CEngineHelper::RegisterLogCallback(
      [&](const std::string& condition, const std::string&, engine::LogType) { heard.push_back(condition); });
  engine::Log::Error("first");
  CEngineHelper::UnregisterLogCallback(id);
  engine::Log::Error("second");
  EXPECT_EQ(heard, std::vector<std::string>{"first"});
}

TEST(EngineFuncWrap, ReportOfCallCounts) {
  support::FrameHarness h;
  client::EngineFuncWrap& wrap = client::EngineFuncWrap::Instance();
  // Clears counts left in the shared instance, so the first report holds nothing but its opening
  // and closing lines.
  wrap.Dispose();
  wrap.SetReportFolder(h.RunDir() / "report");
  wrap.OnDebugCmd("count");
  const std::filesystem::path report = h.RunDir() / "report" / "StatisticsInfo.txt";
  EXPECT_EQ(ReadLines(report), (std::vector<std::string>{"StatisticsInfo Created!", "UpdateLog Destroyed!"}));

  // The keys arrive out of order and one repeats; the report sorts them by name and shows b.Find
  // with 2.
  for (const char* key : {"b.Find", "a.GetComponent", "b.Find"}) client::EngineFuncWrap::AddStatisticsCount(key);
  EXPECT_EQ(client::EngineFuncWrap::GetStatisticsCount("b.Find"), 2);
  EXPECT_EQ(client::EngineFuncWrap::GetStatisticsCount("none"), 0);
  // Writing again replaces the earlier report, hence a single opening line.
  wrap.WriteDownStatisticsInfoFile();
  EXPECT_EQ(ReadLines(report), (std::vector<std::string>{"StatisticsInfo Created!", "a.GetComponent Call Times = 1",
                                                         "b.Find Call Times = 2", "UpdateLog Destroyed!"}));
  EXPECT_FALSE(wrap.IsFileOpen());

  // A file that cannot be made leaves nothing open.
  std::filesystem::create_directories(h.RunDir() / "blocked" / "StatisticsInfo.txt" / "inner");
  // A folder that is not empty already has this name, so no file can be created there.
  EXPECT_FALSE(wrap.CreateFile(h.RunDir() / "blocked" / "StatisticsInfo.txt"));
  EXPECT_FALSE(wrap.IsFileOpen());
  // A line written while no file is open must be ignored without an error.
  wrap.LogWriteLine("dropped");
  wrap.Dispose();
  EXPECT_EQ(client::EngineFuncWrap::GetStatisticsCount("b.Find"), 0);
  // Otherwise the shared instance would still point into this test's run folder.
  wrap.SetReportFolder({});
}

namespace {

// Every call creates a new material, so two with the same name are still separate objects.
std::shared_ptr<engine::Material> MaterialNamed(const std::string& name) {
  return std::make_shared<engine::Material>(name, "Standard");
}

engine::MeshRenderer& RendererOn(engine::SceneObject& object, std::shared_ptr<engine::Material> material) {
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.SetSharedMaterial(std::move(material));
  return renderer;
}

TEST(CEngineHelperBatching, OnlyMaterialsUsedTwiceAreBatched) {
  support::FrameHarness h;
  auto& root = h.CreateObject("Town");
  auto& a = h.CreateObject("A", &root.GetTransform());
  auto& b = h.CreateObject("B", &root.GetTransform());
  RendererOn(a, MaterialNamed("Stone"));
  RendererOn(b, MaterialNamed("Wood"));
  CEngineHelper::StaticBatching(&root);
  EXPECT_EQ(root.GetTransform().Find("Batch0"), nullptr) << "every material used once: no batch";
  // Each material gets an entry, even when it is used too rarely to be batched.
  EXPECT_EQ(CEngineHelper::_BatchInfos.size(), 2u);

  // Two copies of one material share the first renderer's after batching.
  auto& c = h.CreateObject("C", &root.GetTransform());
  const auto stoneCopy = MaterialNamed("Stone");
  auto& cRenderer = RendererOn(c, stoneCopy);
  // Stone now has two users, A and C, and Wood still has one, so exactly one batch is expected.
  CEngineHelper::StaticBatching(&root);
  engine::Transform* batch = root.GetTransform().Find("Batch0");
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(a.GetTransform().Parent(), batch);
  EXPECT_EQ(c.GetTransform().Parent(), batch);
  EXPECT_EQ(b.GetTransform().Parent(), &root.GetTransform()) << "a group of one stays in place";
  // The comparison is by pointer: C must give up its own copy and use A's material object.
  EXPECT_EQ(cRenderer.SharedMaterial(), a.GetComponent<engine::MeshRenderer>()->SharedMaterial());
  EXPECT_TRUE(cRenderer.IsPartOfStaticBatch());
  EXPECT_EQ(root.GetTransform().Find("Batch1"), nullptr);
  CEngineHelper::StopStaticBatching();
  EXPECT_TRUE(CEngineHelper::_BatchInfos.empty());
}

TEST(CEngineHelperBatching, ARendererOnTheRootStaysWhereItIs) {
  support::FrameHarness h;
  auto& root = h.CreateObject("Hall");
  auto& child = h.CreateObject("Pillar", &root.GetTransform());
  // Root and child together make the group of two that batching needs, although only the child can
  // be moved.
  RendererOn(root, MaterialNamed("Marble"));
  RendererOn(child, MaterialNamed("Marble"));
  CEngineHelper::StaticBatching(&root);
  engine::Transform* batch = root.GetTransform().Find("Batch0");
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(batch->Parent(), &root.GetTransform()) << "the root cannot go under its own child";
  EXPECT_EQ(root.GetTransform().Parent(), nullptr);
  EXPECT_EQ(child.GetTransform().Parent(), batch);
  CEngineHelper::StopStaticBatching();
}

}  // namespace
